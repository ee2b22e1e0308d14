#pragma once
// The sales documents' fixture: the seeded company with two customers, a VAT code "20", and the
// grid of a document filled from a short table.

#include "archivi.h"

#include "piattaforma/runtime.h"
#include "primanota/vendite/documento.h"
#include "support/azienda.h"

#include <array>
#include <functional>
#include <ostream>

namespace provavendite {

struct Riga {
    int r;
    const char* conto;
    double imponibile;
    const char* codiva;
    double iva;
};

// Fills the grid as the boxes would show the amounts; returns the total of the rows.
inline double griglia(
    const QList<Riga>& righe, std::array<vendite::RigaDocumento, vendite::kRighe>& g)
{
    double totale = 0;
    for (const Riga& r : righe) {
        vendite::RigaDocumento& d = g[r.r];
        d.contropartita = QString::fromLatin1(r.conto);
        d.valoreImponibile = r.imponibile;
        d.imponibile = r.imponibile == 0 ? QString() : Str(r.imponibile).trimmed();
        d.codiva = QString::fromLatin1(r.codiva);
        d.valoreIva = r.iva;
        d.importoiva = r.iva == 0 ? QString() : Str(r.iva).trimmed();
        totale += r.imponibile + r.iva;
    }
    return totale;
}

// One refusal of a table of checks: what changes in a good document, and what the user meets.
template <class Documento> struct Controllo {
    const char* nome;
    std::function<void(Documento&)> cambia;
    const char* messaggio; // empty: a beep only
    const char* titolo;
    vendite::Campo campo;
    int riga;
};

template <class Documento> void PrintTo(const Controllo<Documento>& c, std::ostream* os)
{
    *os << c.nome;
}

// The refusal as the user met it: one beep, its message in its box (none for a beep only), and
// the focus on its box.
template <class Documento>
void verificaRifiuto(const Controllo<Documento>& c, const vendite::EsitoDocumento& esito,
    const RisponditoreProva& risponditore)
{
    EXPECT_FALSE(esito.riuscita);
    EXPECT_EQ(esito.campo, c.campo);
    EXPECT_EQ(esito.riga, c.riga);
    EXPECT_EQ(risponditore.beeps(), 1);
    if (*c.messaggio) {
        ASSERT_EQ(risponditore.boxes().size(), 1);
        EXPECT_EQ(risponditore.boxes()[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(risponditore.boxes()[0].titolo, QString::fromUtf8(c.titolo));
    } else {
        EXPECT_TRUE(risponditore.boxes().isEmpty())
            << risponditore.testi().join('\n').toStdString();
    }
}

// A customer Rossi (00050, under Crediti / Crediti clienti) paying at sight, Neri (00051) without
// payment terms, and a VAT code "20" at 20 % beside the installation's codes.
class DocumentoVendita : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        RecCiva venti;
        venti.codiva = QStringLiteral("20");
        venti.aliquota = 20;
        venti.descrizione = QStringLiteral("Aliquota 20%");
        ASSERT_EQ(VmxPut(hCiva, QStringLiteral("20"), venti, 0), 0);
        cliente(QStringLiteral("00050"), QStringLiteral("Rossi"),
            QStringLiteral("Rimessa diretta a vista"));
        cliente(QStringLiteral("00051"), QStringLiteral("Neri"), QString());
    }
    void TearDown() override
    {
        vmx::prova::Azzera();
        VmxClose(hCiva);
        AziendaScelta::TearDown();
    }

    static void cliente(const QString& numero, const QString& nome, const QString& pagamento)
    {
        RecPc c;
        c.descrizione = nome;
        c.livello = QStringLiteral("c");
        c.natura = QStringLiteral("p");
        c.mastro = QStringLiteral("00001");
        c.conto = QStringLiteral("00005");
        c.pagamento = pagamento;
        ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
    }

    // Everything a sales document may write, as text.
    static QStringList tutto()
    {
        QStringList out = istantanea();
        for (const auto& [k, r] : records<RecIv>(catalogo::iv))
            out << QStringLiteral("iv|") + k + QLatin1Char('|') + r.regnum;
        for (const auto& [k, r] : records<RecIc>(catalogo::ic))
            out << QStringLiteral("ic|") + k + QLatin1Char('|') + r.regnum;
        for (const auto& [k, r] : records<RecSd>(catalogo::sd))
            out << QStringLiteral("sd|") + k + QLatin1Char('|') + r.nfatt;
        return out;
    }

    // (account, debit, credit) of every journal line.
    static QStringList righeMc()
    {
        QStringList out;
        for (const auto& [k, m] : records<RecMc>(catalogo::mc))
            out << m.conto + QLatin1Char(' ') + Str(m.dare) + QLatin1Char(' ') + Str(m.avere);
        return out;
    }
};

} // namespace provavendite
