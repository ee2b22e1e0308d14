#pragma once
// The balance-sheet tests' company: an empty chart of accounts and journal of the year 2001 in a
// temporary data directory, written record by record by each test, with pc open as the company
// choice leaves it. The clock stands on 14 January 2026, so today's date lies outside the year.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/globali_shell.h"
#include "shell/stampa.h"
#include "support/risponditore.h"
#include "support/stampa.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct VoceProva {
    const char* numero;
    const char* codice; // mastro, conto and own number
    const char* descrizione;
    const char* livello;
    const char* natura;
    double saldo = 0;
    double saldoiniz = 0;
};

// A chart with the three predefined conti, two sub-accounts of mastro 00001 before the
// customers' conto and one after it, one of mastro 00002, customers, a supplier and an agent,
// and an income-statement mastro each for costs and revenues.
inline const VoceProva kPianoProva[] = {
    { "00001", "000010000000000", "ATTIVITA'", "m", "p" },
    { "00002", "000020000000000", "PASSIVITA'", "m", "p" },
    { "00003", "000010000300000", "Cassa", "cc", "p" },
    { "00004", "000010000400000", "Banche", "cc", "p" },
    { "00005", "000010000500000", "Crediti clienti", "cc", "p" },
    { "00006", "000020000600000", "Debiti verso fornitori", "cc", "p" },
    { "00007", "000020000700000", "Agenti", "cc", "p" },
    { "00008", "000080000000000", "COSTI", "m", "e" },
    { "00009", "000080000900000", "Spese generali", "cc", "e" },
    { "00010", "000010000300010", "Cassa contanti", "s", "p" },
    { "00011", "000010000400011", "Banca Popolare", "s", "p" },
    { "00012", "000080000900012", "Cancelleria", "s", "e" },
    { "00013", "000130000000000", "RICAVI", "m", "e" },
    { "00014", "000130001400000", "Vendite", "cc", "e" },
    { "00015", "000130001400015", "Vendite merci", "s", "e" },
    { "00016", "000020001600000", "Debiti diversi", "cc", "p" },
    { "00017", "000020001600017", "Erario", "s", "p" },
    { "00018", "000010001800000", "Crediti diversi", "cc", "p" },
    { "00019", "000010001800019", "Anticipi", "s", "p" },
    { "00050", "000010000500050", "Bianchi Srl", "c", "p" },
    { "00051", "000010000500051", "Rossi Spa", "c", "p" },
    { "00052", "000020000600052", "Verdi Snc", "f", "p" },
    { "00053", "000020000700053", "Neri Agente", "ag", "p" },
};

class BilancioProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dati.isValid());
        gPercorsoDati = dati.path() + QLatin1Char('/');
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = QStringLiteral("2001");
        gOggi = QStringLiteral("14/01/2026");
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        gCambioEuro = 1936.27;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        orologio::Imposta(QDateTime(QDate(2026, 1, 14), QTime(9, 30)));
        for (const Archivio* a : { &catalogo::pc, &catalogo::mc })
            ASSERT_EQ(
                VmxCreate(nomeArchivio(*a), a->lunghezzaChiave, 0, 0, 0, QLatin1String(a->spec)),
                0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    }
    void TearDown() override
    {
        delete ANTEP::Caricata();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vmx::prova::Azzera();
        vmx::ChiudiTutto();
        rDataz = RecDataz();
        gCambioEuro = 1.0;
        orologio::Ripristina();
    }

    static void scriviConto(const VoceProva& v)
    {
        RecPc r;
        r.descrizione = QString::fromUtf8(v.descrizione);
        r.livello = QString::fromLatin1(v.livello);
        r.natura = QString::fromLatin1(v.natura);
        r.codice = QString::fromLatin1(v.codice);
        r.mastro = r.codice.left(5);
        r.conto = r.codice.mid(5, 5);
        r.saldoiniz = v.saldoiniz;
        r.saldo = v.saldo;
        ASSERT_EQ(VmxPut(hPc, QString::fromLatin1(v.numero), r, 0), 0) << v.numero;
    }
    // The company's empty EEC scheme archive.
    static void creaCe()
    {
        ASSERT_EQ(VmxCreate(nomeArchivio(catalogo::ce), catalogo::ce.lunghezzaChiave, 0, 0, 0,
                      QLatin1String(catalogo::ce.spec)),
            0);
    }
    // The small chart, every balance zero.
    static void pianoProva()
    {
        for (const VoceProva& v : kPianoProva) scriviConto(v);
    }
    // Sets the stored balance of an account of the small chart.
    static void saldo(const char* numero, double saldo)
    {
        for (VoceProva v : kPianoProva) {
            if (qstrcmp(v.numero, numero) != 0) continue;
            v.saldo = saldo;
            scriviConto(v);
            return;
        }
        FAIL() << numero;
    }

    // One journal line, numbered after the ones written before; its account-and-date field as a
    // registration composes it unless given.
    void riga(const char* datareg, const char* conto, double dare, double avere,
        const char* tipo = "mg", const char* contodata = nullptr)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h), 0);
        RecMc r;
        r.datareg = QString::fromLatin1(datareg);
        r.conto = QString::fromLatin1(conto);
        r.dare = dare;
        r.avere = avere;
        r.contodata = contodata ? QString::fromLatin1(contodata) : r.conto + r.datareg;
        r.tipo = QString::fromLatin1(tipo);
        r.numreg = chiaveMc(++m_righe);
        r.datanumero = r.datareg + r.numreg.right(6);
        EXPECT_EQ(VmxPut(h, chiaveMc(m_righe), r, 1), 0);
        VmxClose(h);
    }

    static QList<QStringList> pagine(const VsPrinter& vs)
    {
        QList<QStringList> tutte;
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }

    QTemporaryDir dati;
    CasaProvvisoria casa;
    RisponditoreProva risponditore;
    int m_righe = 0;
};

inline const QString kRegola = QString(95, QChar(0xAF));
inline const QString kRegolaBreve = QString(45, QChar(0xAF));

// The five heading lines of a page: blanks before the title as the page asks.
inline QStringList intestazioneBilancio(
    const QString& data, const QString& titolo, int spazi, int pagina)
{
    return { kRegola,
        QStringLiteral("Data: ") + data + QString(spazi, QLatin1Char(' ')) + titolo
            + QString(29, QLatin1Char(' ')) + QStringLiteral("Pag. ") + Str(pagina),
        QStringLiteral("ROSSI MARIO S.P.A."), kRegola, QStringLiteral(" ") };
}

// An account or closing line: the label in 30 columns, the amount right-aligned in 15.
inline QString voceBilancio(const QString& etichetta, const QString& importo)
{
    return etichetta.leftJustified(30) + importo.rightJustified(15);
}
