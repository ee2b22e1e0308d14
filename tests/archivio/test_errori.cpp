/*
 * Tests how a failed archive call is told to the user and how read results are sorted into found,
 * absent and failed. The result code travels in the global gEsitoArchivio: SegnalaErroreArchivio
 * reads it from there, beeps, shows a box for certain codes and then a report naming operation,
 * archive and position. Inside a transaction, or through one LettureRapporto, only the first
 * failure is told. Each test puts the global back to 0 at its end so the next does not inherit a
 * code.
 */
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"
#include "support/risponditore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SegnalaErroreArchivio, BoxEOrdinePerOgniCodice)
{
    const QString cr(QChar(13));
    // Code 0 must stay silent. A positive code prints with two spaces before it and -3 with one,
    // the minus taking the place of the second. Operations 0 and 8 and archive 34 have no name, so
    // their line ends after the label while the report still appears.
    struct Caso {
        int codice, operazione, archivio, posizione;
        QStringList sequenza; // beeps and prompts in order
        QString titoloProprio; // title of the code's own box, if any
        int stileProprio;
    } casi[] = {
        { 0, 4, 1, 10, {}, {}, 0 },
        { 1, 5, 3, 113,
            { RisponditoreProva::kBeep,
                "Errore:  1" + cr + "Operazione: lettura dati" + cr + "Archivio: azienda" + cr
                    + "Posizione:  113" },
            {}, 0 },
        { 11, 4, 8, 660,
            { RisponditoreProva::kBeep, "DISCO PIENO",
                "Errore:  11" + cr + "Operazione: registrazione dati" + cr
                    + "Archivio: mov. contabili" + cr + "Posizione:  660" },
            "Errore", 16 },
        { 12, 1, 33, 6003,
            { RisponditoreProva::kBeep, "OUT OF MEMORY",
                "Errore:  12" + cr + "Operazione: creazione archivi" + cr + "Archivio: facil." + cr
                    + "Posizione:  6003" },
            "Zelvo", 16 },
        { 18, 0, 34, 10669,
            { RisponditoreProva::kBeep, "TROPPI FILE APERTI",
                "Errore:  18" + cr + "Operazione: " + cr + "Archivio: " + cr
                    + "Posizione:  10669" },
            "Errore", 16 },
        { -3, 8, 12, 5,
            { RisponditoreProva::kBeep,
                "Errore: -3" + cr + "Operazione: " + cr + "Archivio: documenti" + cr
                    + "Posizione:  5" },
            {}, 0 },
    };
    for (const Caso& c : casi) {
        RisponditoreProva r;
        gEsitoArchivio = c.codice;
        SegnalaErroreArchivio(c.operazione, c.archivio, c.posizione);
        EXPECT_EQ(r.sequenza(), c.sequenza) << c.codice;
        // A silent case has no boxes, and last() below needs at least one.
        if (c.sequenza.isEmpty()) continue;
        EXPECT_EQ(r.boxes().last().stile, 48);
        EXPECT_EQ(
            r.boxes().last().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
        // The code's own box precedes the report. For codes without one, the first and last box
        // are the same.
        if (!c.titoloProprio.isEmpty()) {
            EXPECT_EQ(r.boxes().first().titolo, c.titoloProprio);
            EXPECT_EQ(r.boxes().first().stile, c.stileProprio);
        }
        EXPECT_EQ(gEsitoArchivio, c.codice) << "the code stays for the caller";
    }
    gEsitoArchivio = 0;
}

TEST(SegnalaErroreArchivio, UnUnitaFallitaSegnalaSoloLaPrimaVolta)
{
    QTemporaryDir dir;
    // The name ends in "zz", the archive code that the injected fault is given below.
    const QString nome = dir.path() + QStringLiteral("/1999ABzz");
    ASSERT_EQ(VmxCreate(nome, 8, 0, 0, 0, QStringLiteral("$,$")), 0);
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("zz"), vmx::DISCO_PIENO);
    RisponditoreProva r;
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    const vmx::Valori v { QStringLiteral("a"), QStringLiteral("b") };
    for (int posizione : { 1, 2, 3 }) {
        // The result has to be stored before the call, because the report takes the code from the
        // global and not from an argument.
        gEsitoArchivio = VmxPut(h, QStringLiteral("00000001"), v, 0);
        SegnalaErroreArchivio(4, 8, posizione);
    }
    // The end of the unit still returns the failure, so silencing the second and third report does
    // not hide it from the caller.
    EXPECT_EQ(vmx::FineTransazione(), vmx::DISCO_PIENO);
    EXPECT_EQ(r.testi().size(), 2) << "the full-disk box and one report";
    EXPECT_EQ(r.beeps(), 1);
    vmx::prova::Azzera();
    // Closes the archive before dir goes out of scope and removes the folder.
    vmx::ChiudiTutto();
    gEsitoArchivio = 0;
}

TEST(LetturaChiave, TrovataAssenteOFallitaUnaSolaVolta)
{
    // A missing key is an answer, not an error, so it shows no box. A failure shows the report,
    // plus one more box for codes that have their own: two for ERRORE_DISCO, one for ASSENTE.
    struct Caso {
        int codice;
        EsitoChiave atteso;
        int boxes;
    } casi[] = {
        { vmx::OK, EsitoChiave::Trovata, 0 },
        { vmx::NON_TROVATO, EsitoChiave::Assente, 0 },
        { vmx::ERRORE_DOS, EsitoChiave::Fallita, 2 },
        { vmx::ERRORE_DISCO, EsitoChiave::Fallita, 2 },
        { vmx::ASSENTE, EsitoChiave::Fallita, 1 },
    };
    for (const Caso& c : casi) {
        RisponditoreProva r;
        EXPECT_EQ(LetturaChiave(c.codice, 1, 773), c.atteso) << c.codice;
        EXPECT_EQ(r.boxes().size(), c.boxes) << c.codice;
        // The code reaches the global in every case, even for a found or an absent key.
        EXPECT_EQ(gEsitoArchivio, c.codice);
    }
    // A report: the first failure is told, the rest of its reads say nothing more.
    RisponditoreProva r;
    LettureRapporto letture;
    EXPECT_EQ(letture.Esito(vmx::OK, 1, 773), EsitoChiave::Trovata);
    EXPECT_FALSE(letture.Fallita());
    // Without the memory in letture these reads would open 2600 boxes, two for each.
    for (int i = 0; i < 1300; ++i)
        EXPECT_EQ(letture.Esito(vmx::ERRORE_DISCO, 1, 773), EsitoChiave::Fallita);
    // After a failure, single results are still told apart; only Fallita() stays true for the rest
    // of the report.
    EXPECT_EQ(letture.Esito(vmx::NON_TROVATO, 1, 773), EsitoChiave::Assente);
    EXPECT_TRUE(letture.Fallita());
    EXPECT_EQ(r.boxes().size(), 2) << "ERRORE DISCO and the archive box, once";
    gEsitoArchivio = 0;
}
