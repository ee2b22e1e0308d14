#include "conti/ivaprova.h"

#include "iva/tabellaiva.h"
#include "support/risponditore.h"
#include "support/tenuta.h"

#include <gtest/gtest.h>

namespace {

class TabellaInMemoria : public TabellaIvaProva {
protected:
    static RecCiva codice(const char* c, double aliquota, qint16 indetraibile = 0)
    {
        RecCiva r;
        r.codiva = QString::fromLatin1(c);
        r.aliquota = aliquota;
        r.indetraibile = indetraibile;
        r.descrizione = QStringLiteral("Descrizione ") + r.codiva;
        return r;
    }
};

TEST_F(TabellaInMemoria, CaricaESommaPerCodice)
{
    riga(0, codice("20", 20));
    riga(1, codice("4a", 4));
    riga(2, codice("ES", 0, 100));
    RecCiva senzaCodice = codice("", 10);
    riga(3, senzaCodice); // rate and description of a row with no code are not taken

    TabellaIva tabella;
    tabella.Carica(777);
    EXPECT_EQ(tabella[0].codice, QStringLiteral("20"));
    EXPECT_EQ(tabella[2].indetraibile, 100);
    EXPECT_EQ(tabella[2].descrizione, QStringLiteral("Descrizione ES"));
    EXPECT_EQ(tabella[3].aliquota, 0);
    EXPECT_TRUE(tabella[3].descrizione.isEmpty());

    const struct {
        const char* codice;
        bool preso;
        int riga;
    } casi[] = { { "20", true, 0 }, { "4A", true, 1 }, { "es", true, 2 }, { "", false, -1 },
        { "21", false, -1 }, { " 20", false, -1 } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.codice);
        EXPECT_EQ(tabella.Aggiungi(QString::fromLatin1(caso.codice), 1000, 200), caso.preso);
        EXPECT_EQ(tabella.Riga(QString::fromLatin1(caso.codice)), caso.riga);
    }
    EXPECT_EQ(tabella[1].imponibile, 1000);
    EXPECT_EQ(tabella[1].imposta, 200);
    EXPECT_EQ(tabella[3].imponibile, 0); // an empty code does not fall into empty rows

    tabella.Azzera();
    EXPECT_EQ(tabella[0].imponibile, 0);
    EXPECT_EQ(tabella[0].codice, QStringLiteral("20"));
}

// A row that cannot be read is reported at its own position and stays empty: it never takes
// the row read before it.
TEST_F(TabellaInMemoria, RigaIlleggibile)
{
    riga(4, codice("10", 10));
    riga(5, codice("19", 19));
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("civa"), 14, 5);
    TabellaIva tabella;
    tabella.Carica(807);
    vmx::prova::Azzera();
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  812")));
    EXPECT_EQ(tabella[4].codice, QStringLiteral("10"));
    EXPECT_TRUE(tabella[5].codice.isEmpty());
    EXPECT_EQ(tabella[5].aliquota, 0);
}

// The table held by another workstation longer than the program waits: a settlement's load
// tells it once, not once a row, and says the table was not read.
TEST_F(TabellaInMemoria, UnaTabellaTenutaAltroveSiSegnalaUnaVolta)
{
    riga(0, codice("20", 20));
    vmx::prova::AttesaOccupato(100);
    TabellaIva tabella;
    EsitoChiave letta = EsitoChiave::Trovata;
    {
        Tenuta altra(nomeArchivio(catalogo::civa), "BEGIN EXCLUSIVE");
        letta = tabella.Carica(807);
    }
    EXPECT_EQ(letta, EsitoChiave::Fallita);
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList { QStringLiteral("lettura dati/codici iva/807") });
    EXPECT_TRUE(tabella[0].codice.isEmpty());
}

} // namespace
