/*
 * Runs the main window's start-up, MDIForm_Load, against real archives on disk and checks what it
 * leaves in the globals, the window and the data folder. A start-up test usually alters the
 * installation first (parameter record, rr, locks, remains of a restore), then calls avvia, which
 * answers the modal company choice, or avviaFinoAllaFine, which expects FineProgramma to be
 * thrown. The handler for the choice has to be registered before the start-up call, because the
 * choice opens inside it. Message boxes are collected by a RisponditoreProva and compared with the
 * expected text. A few tests need no installation and check the window or the font rule alone.
 */
#include "archivio/parametri.h"
#include "piattaforma/colori.h"
#include "piattaforma/controlli/barrastato.h"
#include "piattaforma/vmx/attesa.h"
#include "shell/AGENDA.h"
#include "shell/MDIForm1.h"
#include "shell/Parges.h"
#include "shell/SCELTA.h"
#include "shell/ambiente.h"
#include "shell/carattere.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/altraversione.h"
#include "support/disco.h"
#include "support/fileblocchi.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

// Expected word for word as the last message when the company registry cannot be opened, whether
// the folder is missing, holds no registry or has lost it.
const QString kNonProseguire = QStringLiteral(
    "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma in rete "
    "verificare il percorso, inserito nei parametri, della directory di Zelvo95 sul server e "
    "verificare che sia stata effettuata la condivisione e che il disco rigido del server sia "
    "connesso alla rete.");
// Expected when neither the font asked for nor Courier New is available.
const QString kAttenzione
    = QStringLiteral("Prima di effettuare una stampa selezionare il carattere di stampa");

// What the company choice showed on opening, kept so that a test can check it after the window has
// closed. The lists are appended to, so a second avvia in the same test would add its entries to
// the first ones.
struct Scelta {
    QStringList aziende;
    QString azienda;
    QStringList anni;
    QString anno;
};

} // namespace

class AvvioMDIForm1 : public ProvaShell {
protected:
    // Runs the start-up; the company choice, when it comes, is read and confirmed with Enter.
    void avvia(MDIForm1& f)
    {
        // Registered before MDIForm_Load, which does not go on until the choice is answered. The
        // combos are read before Enter is sent, while they still show what the start-up proposed.
        // A failed ASSERT in here leaves just the lambda, not the test.
        modali.quandoAperta([this](QWidget* w) {
            auto* s = qobject_cast<SCELTA*>(w);
            ASSERT_NE(s, nullptr);
            for (int i = 0; i < s->Combo1->count(); ++i) scelta.aziende << s->Combo1->itemText(i);
            for (int i = 0; i < s->Combo2->count(); ++i) scelta.anni << s->Combo2->itemText(i);
            scelta.azienda = s->Combo1->currentText();
            scelta.anno = s->Combo2->currentText();
            QTest::keyClick(s, Qt::Key_Return);
        });
        f.MDIForm_Load();
    }

    // Runs a start-up that must end the program before the company choice.
    int avviaFinoAllaFine(MDIForm1& f)
    {
        // The end of the program arrives as an exception, so the test process survives and can
        // check the exit code.
        try {
            f.MDIForm_Load();
        } catch (const FineProgramma& fine) {
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is left on";
            return fine.codice;
        }
        // ADD_FAILURE does not stop the test; the -1 also fails the caller's comparison with the
        // expected exit code 1.
        ADD_FAILURE() << "the program did not end";
        return -1;
    }

    // Rewrites the parameter record, key "1", in place: the record is read first, so the fields
    // that modifica leaves alone keep their stored values. Called before the start-up, it decides
    // what MDIForm_Load reads; called later, it changes the archive behind the running program's
    // back. A failed ASSERT returns from this helper alone and the test goes on.
    void modificaParametri(const std::function<void(RecParam&)>& modifica)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::param), 0, 3, h), 0);
        RecParam p;
        QString v, k;
        ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("1"), v, k, p), 0);
        modifica(p);
        ASSERT_EQ(VmxPut(h, QStringLiteral("1"), p, 2), 0);
        VmxClose(h);
    }

    // Filled by avvia; it stays empty in tests that register their own handler for the choice.
    Scelta scelta;
};

// The reference case: an untouched installation starts without a single message box, and the other
// tests depart from the values checked here.
TEST_F(AvvioMDIForm1, InstallazioneNuovaFinisceNellaSceltaDellAziendaDiProva)
{
    MDIForm1 f;
    avvia(f);

    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(modali.finestre(), QStringList { QStringLiteral("Scelte iniziali") });
    // The order counts: kProva is second in the list and yet is the entry proposed, so the choice
    // does not simply take the first one.
    EXPECT_EQ(scelta.aziende, (QStringList { kAltra, kProva }));
    EXPECT_EQ(scelta.azienda, kProva);
    EXPECT_EQ(scelta.anni, QStringList { kAnno });
    EXPECT_EQ(scelta.anno, kAnno);
    EXPECT_TRUE(risposte.boxes().isEmpty())
        << risposte.testi().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(gPercorsoDati, inst.cartella());
    EXPECT_EQ(gOggi, QStringLiteral("07/03/2025"));
    EXPECT_EQ(gUtente, QStringLiteral("amministratore"));
    // The months are indexed from 1, so gMesi[1] is January and gMesi[12] December.
    EXPECT_EQ(gMesi[1], QStringLiteral("Gennaio"));
    EXPECT_EQ(gMesi[8], QStringLiteral("Agosto"));
    EXPECT_EQ(gMesi[12], QStringLiteral("Dicembre"));
    EXPECT_TRUE(gNomeTrovato.isEmpty());
    EXPECT_EQ(aiuto::File(), inst.cartella() + QStringLiteral("zelvo95.hlp"));

    EXPECT_EQ(gCambioEuro, 1936.27);
    EXPECT_EQ(gCarattereStampa, QStringLiteral("Courier New"));
    EXPECT_EQ(gDimensioneCarattere, 10);
    EXPECT_EQ(gRighePagina, 65);
    EXPECT_EQ(rParam.maxricerca, 30);
    EXPECT_TRUE(f.Toolbar1->isVisible());
    EXPECT_TRUE(f.StatusBar1->isVisible());
    EXPECT_EQ(f.area()->background().color(), QColor(0xC0, 0xC0, 0xC0));

    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_EQ(gAnnoLavoro, kAnno);
    EXPECT_EQ(f.Pannello(8), kProva);
    EXPECT_EQ(f.Pannello(4), QString());
    // The registry, the VAT codes and the chosen company's archives stay open after the start-up,
    // while the parameter archive is closed again: its values live on in rParam and the globals.
    EXPECT_TRUE(aperto(hDataz));
    EXPECT_TRUE(aperto(hCiva));
    EXPECT_TRUE(aperto(hCt));
    EXPECT_TRUE(aperto(hPc));
    EXPECT_TRUE(aperto(hPr));
    EXPECT_FALSE(aperto(hParam));
    EXPECT_TRUE(f.area()->subWindowList().isEmpty()) << "no agenda unless the parameters ask";
}

// rr in the program's folder: what it holds, and the data directory that follows.
struct CasoRr {
    const char* nome;
    std::optional<QByteArray> rr; // nullopt: no file; <dati> is the data folder, no final "/"
    bool altrove; // the data are in a folder of their own, which rr names
};

class RrDelProgramma : public AvvioMDIForm1, public ::testing::WithParamInterface<CasoRr> { };

// Whatever rr holds, the same data folder must be reached. No file, an empty file, "mono" or a
// blank first line mean the program's own folder; otherwise the first field of the first line
// counts, with a "/" added if it lacks one. So "<dati>/,altro" gives the data folder and "altro"
// is ignored.
TEST_P(RrDelProgramma, DecideLaCartellaDeiDati)
{
    const CasoRr& caso = GetParam();
    QTemporaryDir programmaAltrove;
    // When the data are elsewhere the program gets an empty folder of its own, so they can be
    // found through rr alone.
    const QString cartellaProgramma
        = caso.altrove ? programmaAltrove.path() + QLatin1Char('/') : inst.cartella();
    programma::ImpostaCartella(cartellaProgramma);
    QString dati = inst.cartella();
    // Drops the final "/" so that the cases themselves decide whether the path has one: with data
    // in /tmp/x/, "<dati>/" becomes /tmp/x/ and "<dati>" becomes /tmp/x.
    dati.chop(1);
    // nullopt writes no file, while an empty string writes an empty one: two different cases with
    // the same outcome.
    if (caso.rr) {
        QByteArray contenuto = *caso.rr;
        contenuto.replace("<dati>", dati.toUtf8());
        scriviFile(cartellaProgramma + QStringLiteral("rr"), contenuto);
    }
    // Names formed without the separator would find this one beside the data folder.
    scriviFile(dati + QStringLiteral("dataz.isd"), "not an archive");

    MDIForm1 f;
    avvia(f);
    EXPECT_EQ(gPercorsoDati, inst.cartella());
    EXPECT_EQ(scelta.azienda, kProva);
    EXPECT_EQ(scelta.anno, kAnno);
    EXPECT_EQ(aiuto::File(), cartellaProgramma + QStringLiteral("zelvo95.hlp"))
        << "the help file lies beside the program, not with the data";
}

// The last argument turns nome into the suffix of the test's name, so the names must be unique and
// made of letters, digits or underscores. The same holds for the other suites here.
INSTANTIATE_TEST_SUITE_P(Casi, RrDelProgramma,
    ::testing::Values(CasoRr { "assente", std::nullopt, false }, CasoRr { "vuoto", "", false },
        CasoRr { "mono", "mono\r\n", false },
        CasoRr { "primaRigaVuota", "\r\n/altrove/\r\n", false },
        CasoRr { "percorsoConSeparatore", "<dati>/\r\n", true },
        CasoRr { "percorsoSenzaSeparatore", "<dati>\r\n", true },
        CasoRr { "soloIlPrimoCampo", "<dati>/,altro\r\n", true }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AvvioMDIForm1, CartellaDeiDatiInesistenteFermaIlProgramma)
{
    // The keyword depends on case: "mono" keeps the program's own folder, as shown above, while
    // "MONO" ends the program just like a path that does not exist.
    for (const QByteArray& rr : { QByteArray("/non/esiste/zelvo/\r\n"), QByteArray("MONO\r\n") }) {
        SCOPED_TRACE(rr.toStdString());
        // A new collector for each pass, so that the count of two messages below does not include
        // those of the pass before.
        RisponditoreProva box;
        scriviFile(inst.cartella() + QStringLiteral("rr"), rr);
        MDIForm1 f;
        EXPECT_EQ(avviaFinoAllaFine(f), 1);
        EXPECT_EQ(segnalazioni(box), QStringList { QStringLiteral("apertura file/azienda/113") })
            << "the registry's open is reported first, as in a directory without it";
        EXPECT_EQ(box.testi().size(), 2);
        EXPECT_EQ(box.testi().last(), kNonProseguire);
        EXPECT_EQ(box.ultimo().stile, vbCritical);
        EXPECT_EQ(box.ultimo().titolo, QString());
    }
    EXPECT_TRUE(modali.finestre().isEmpty());
}

// rr may name a folder that holds no registry (a blank line: the program's own folder): the
// start-up stops there without making a file in it or sweeping away what looks left over.
TEST_F(AvvioMDIForm1, UnaCartellaSenzaRegistroNonVieneToccata)
{
    QTemporaryDir dirProgramma;
    QTemporaryDir dirAltra;
    const QString cartellaProgramma = dirProgramma.path() + QLatin1Char('/');
    const QString cartellaAltra = dirAltra.path() + QLatin1Char('/');
    programma::ImpostaCartella(cartellaProgramma);
    const struct {
        const char* nome;
        QByteArray rr;
        QString cartella;
    } casi[] = {
        { "riga vuota", "\r\n/altrove/\r\n", cartellaProgramma },
        { "altra cartella", cartellaAltra.toUtf8() + "\r\n", cartellaAltra },
    };
    // The first and last names have the forms that a start-up in a real data folder sweeps away,
    // as LAvvioConcludeOAnnullaQuelloCheUnProcessoUccisoHaLasciato shows; here they must survive
    // because no registry marks the folder as the program's.
    const QStringList avanzi { QStringLiteral("2025ABmc.isd.ripristino"),
        QStringLiteral("ripristino.in-corso.nuovo"), QStringLiteral("2025ABmc.isd-mj0A1B2C9D3") };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        scriviFile(cartellaProgramma + QStringLiteral("rr"), c.rr);
        for (const QString& a : avanzi) scriviFile(c.cartella + a, "dell'utente");
        // Hidden and system files are listed too, so a file created under a dotted name would also
        // show up as a difference.
        const auto file = [&c] {
            return QDir(c.cartella).entryList(QDir::Files | QDir::Hidden | QDir::System);
        };
        // Taken after rr and the leftovers are written, so what differs later comes from the
        // start-up.
        const QStringList prima = file();
        RisponditoreProva box;
        MDIForm1 f;
        EXPECT_EQ(avviaFinoAllaFine(f), 1);
        EXPECT_EQ(box.testi().last(), kNonProseguire);
        EXPECT_EQ(file(), prima);
    }
}

// A workstation of another version at work in the data directory, whose locks this build may not
// see: the program says so and ends before it opens or writes anything there, even the originals
// a restore cut short kept aside.
TEST_F(AvvioMDIForm1, UnAltraVersioneAlLavoroNellaCartellaFermaIlProgramma)
{
    // Leaves a restore cut short, which a start-up that went ahead would complete by putting cpag
    // back. That would change the folder, so the comparison of its contents has something to
    // catch.
    RipristinoUcciso(inst.cartella(), { QStringLiteral("cpag.isd") });
    vmx::ChiudiTutto();
    // One "name=hex" entry per file, sorted by name: a file x holding "A" gives "x=41". Comparing
    // two such lists reveals files created, removed or altered, even when the size stays the same.
    const auto contenuto = [this] {
        QStringList out;
        const QDir d(inst.cartella());
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            out << f + QLatin1Char('=') + QString::fromLatin1(leggiFile(d.filePath(f)).toHex());
        return out;
    };
    const QStringList prima = contenuto();
    const struct {
        const char* nome;
        QList<Marchio> marchi;
    } casi[] = {
        { "an earlier build", { apertoPrima(QStringLiteral("dataz")) } },
        { "a later protocol", { versione(kVersioneQui + 1) } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The other workstation has to be at work for the whole start-up; it is ended explicitly
        // at the bottom of the loop.
        auto altra = altraVersione(inst.cartella(), c.marchi);
        ASSERT_TRUE(altra);
        RisponditoreProva box;
        MDIForm1 f;
        EXPECT_EQ(avviaFinoAllaFine(f), 1);
        // A single message: the registry is not even tried, otherwise its open error would be
        // reported as well.
        ASSERT_EQ(box.boxes().size(), 1) << box.testi().join('|').toStdString();
        EXPECT_EQ(box.ultimo().prompt, kAltraVersione);
        EXPECT_EQ(box.ultimo().stile, vbCritical);
        EXPECT_EQ(box.ultimo().titolo, kTitoloAltraVersione);
        EXPECT_TRUE(modali.finestre().isEmpty());
        EXPECT_FALSE(vmx::ApertoQui(nomeArchivio(catalogo::dataz)));
        EXPECT_EQ(contenuto(), prima);
        // Ended before the next pass, so that two workstations do not overlap, and before the last
        // start-up, which must succeed in this same folder.
        fineAltraVersione(*altra);
    }
    RisponditoreProva box;
    MDIForm1 f;
    avvia(f);
    EXPECT_EQ(scelta.azienda, kProva) << "once it has gone the program starts there";
}

// A lock file the program cannot open hides every other workstation from it, and it from them:
// the program names the file and why, and ends before it opens or writes anything there.
TEST_F(AvvioMDIForm1, UnFileDeiBlocchiCheNonSiApreFermaIlProgramma)
{
    vmx::ChiudiTutto();
    const QString lck = inst.cartella() + QStringLiteral("zelvo.lck");
    // The obstacles are tried one at a time on the same path; c.perche is the reason that the
    // message must give for each.
    for (const OstacoloFileBlocchi& c : kOstacoliFileBlocchi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(MettiOstacolo(c, lck));
        RisponditoreProva box;
        MDIForm1 f;
        EXPECT_EQ(avviaFinoAllaFine(f), 1);
        ASSERT_EQ(box.boxes().size(), 1) << box.testi().join('|').toStdString();
        EXPECT_EQ(box.ultimo().prompt,
            FileBlocchiIlleggibile(lck, c.perche) + QStringLiteral(" Il programma viene chiuso."));
        EXPECT_EQ(box.ultimo().stile, vbCritical);
        EXPECT_TRUE(modali.finestre().isEmpty());
        EXPECT_FALSE(vmx::ApertoQui(nomeArchivio(catalogo::dataz)));
        // Checked with ASSERT because an obstacle left in place would make the next pass, or the
        // final start-up, fail for the wrong reason.
        ASSERT_TRUE(TogliOstacolo(lck));
    }
    RisponditoreProva box;
    MDIForm1 f;
    avvia(f);
    EXPECT_EQ(scelta.azienda, kProva) << "once the file opens the program starts";
}

// The folder exists but the registry is gone: the outcome is the same as for a missing folder,
// error 113 and then the closing message.
TEST_F(AvvioMDIForm1, SenzaRegistroAziendeIlProgrammaFinisce)
{
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::dataz)), 0);
    // Read before the start-up, so that the comparison at the end shows that its bytes were left
    // alone.
    const QByteArray www = leggiFile(inst.cartella() + QStringLiteral("www"));

    MDIForm1 f;
    EXPECT_EQ(avviaFinoAllaFine(f), 1);
    EXPECT_EQ(segnalazioni(), QStringList { QStringLiteral("apertura file/azienda/113") });
    EXPECT_EQ(risposte.testi().last(), kNonProseguire);
    EXPECT_EQ(risposte.ultimo().stile, vbCritical);
    EXPECT_TRUE(modali.finestre().isEmpty());
    EXPECT_EQ(leggiFile(inst.cartella() + QStringLiteral("www")), www) << "nothing is written";
}

// Unlike the registry, these two archives are not essential: the start-up reports them and goes on
// to the choice.
TEST_F(AvvioMDIForm1, CodiciIvaEParametriMancantiSonoSoloSegnalati)
{
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::civa)), 0);
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::param)), 0);

    MDIForm1 f;
    avvia(f);
    // Three reports for two archives: the parameters fail once on opening (109) and again on
    // reading (110), since the read is still attempted.
    EXPECT_EQ(segnalazioni(),
        (QStringList { QStringLiteral("apertura file/codici iva/112"),
            QStringLiteral("apertura file/parametri/109"),
            QStringLiteral("lettura dati/parametri/110") }));
    EXPECT_EQ(scelta.azienda, kProva);
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
}

// Here the parameter archive opens but record "1" is missing, so 110 is reported without 109. The
// program then works as with an empty record: bars hidden, black background, and the replacements
// for zero values (rate 1, 30 search results, 65 lines, size 10).
TEST_F(AvvioMDIForm1, RecordDeiParametriIlleggibile)
{
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::param), 0, 3, h), 0);
    ASSERT_EQ(VmxDelete(h, QStringLiteral("1")), 0);
    VmxClose(h);

    MDIForm1 f;
    avvia(f);
    EXPECT_EQ(segnalazioni(), QStringList { QStringLiteral("lettura dati/parametri/110") });
    EXPECT_FALSE(f.Toolbar1->isVisible());
    EXPECT_FALSE(f.StatusBar1->isVisible());
    EXPECT_EQ(f.area()->background().color(), QColor(Qt::black));
    EXPECT_EQ(gCambioEuro, 1.0);
    EXPECT_EQ(rParam.maxricerca, 30);
    EXPECT_EQ(gCarattereStampa, QStringLiteral("Courier New")) << "the empty font is replaced";
    EXPECT_EQ(gDimensioneCarattere, 10);
    EXPECT_EQ(gRighePagina, 65);
    EXPECT_TRUE(f.area()->subWindowList().isEmpty());
}

// What the parameter record's values become in the running program.
struct CasoParametri {
    const char* nome;
    // Applied to the stored record before the window exists; verifica then looks at the running
    // program once the choice has been confirmed.
    std::function<void(RecParam&)> modifica;
    std::function<void(const MDIForm1&)> verifica;
};

class ParametriApplicati : public AvvioMDIForm1,
                           public ::testing::WithParamInterface<CasoParametri> { };

TEST_P(ParametriApplicati, AllAvvio)
{
    modificaParametri(GetParam().modifica);
    MDIForm1 f;
    avvia(f);
    GetParam().verifica(f);
}

INSTANTIATE_TEST_SUITE_P(Casi, ParametriApplicati,
    ::testing::Values(CasoParametri { "barreNascosteConValoriDiversiDaUno",
                          [](RecParam& p) {
                              // 2 is not zero and still hides the toolbar: the flag is compared
                              // with 1, not tested for being nonzero.
                              p.toolbar = 2;
                              p.barrastato = 0;
                          },
                          [](const MDIForm1& f) {
                              EXPECT_FALSE(f.Toolbar1->isVisible());
                              EXPECT_FALSE(f.StatusBar1->isVisible());
                          } },
        CasoParametri { "cambioZeroDiventaUno", [](RecParam& p) { p.cambio = 0; },
            [](const MDIForm1&) {
                EXPECT_EQ(gCambioEuro, 1.0);
                EXPECT_EQ(rParam.cambio, 0.0) << "rParam keeps the stored rate";
            } },
        CasoParametri { "righeEDimensioneZeroPrendonoIPredefiniti",
            [](RecParam& p) {
                p.righe = 0;
                p.dimensione = 0;
            },
            [](const MDIForm1&) {
                EXPECT_EQ(gRighePagina, 65);
                EXPECT_EQ(gDimensioneCarattere, 10);
            } },
        CasoParametri { "valoriComeRegistrati",
            [](RecParam& p) {
                p.righe = 72;
                p.dimensione = 8;
                p.maxricerca = 12;
                // The low byte is red: 0x0000FF gives red and 0x00FF00 would give green, the
                // reverse of the usual RRGGBB order.
                p.colore = 0x0000FF;
            },
            [](const MDIForm1& f) {
                EXPECT_EQ(gRighePagina, 72);
                EXPECT_EQ(gDimensioneCarattere, 8);
                EXPECT_EQ(rParam.maxricerca, 12);
                EXPECT_EQ(f.area()->background().color(), QColor(Qt::red));
            } },
        CasoParametri { "maxricercaZeroDiventaTrenta", [](RecParam& p) { p.maxricerca = 0; },
            [](const MDIForm1&) { EXPECT_EQ(rParam.maxricerca, 30); } }),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AvvioMDIForm1, AgendaApertaQuandoIParametriLaChiedono)
{
    modificaParametri([](RecParam& p) { p.agenda = 1; });
    MDIForm1 f;
    avvia(f);
    EXPECT_TRUE(f.area()->subWindowList().isEmpty()) << "the agenda is no child of the area";
    // Looked up by name through the menu module, because the list of the area's subwindows does
    // not contain it.
    auto* agenda = qobject_cast<AGENDA*>(menu::ApertaAParte(QStringLiteral("AGENDA")));
    ASSERT_NE(agenda, nullptr);
    EXPECT_TRUE(agenda->isWindow());
    EXPECT_EQ(agenda->windowTitle(), QStringLiteral("Agenda"));
    EXPECT_TRUE(agenda->isVisible());
    // The agenda opens on the working date, the same 7 March 2025 that gOggi holds as
    // "07/03/2025".
    EXPECT_EQ(agenda->GiornoCorrente, DataSeriale(QDate(2025, 3, 7)));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    // Closed by hand because it is a window of its own, which the area does not hold.
    agenda->close();
}

// With an empty printer list the program ends with code 1 and one message, before the company
// choice opens.
TEST_F(AvvioMDIForm1, SenzaStampanteIlProgrammaFinisce)
{
    stampanti::prova::ImpostaElenco({});
    MDIForm1 f;
    EXPECT_EQ(avviaFinoAllaFine(f), 1);
    EXPECT_EQ(risposte.testi(), QStringList { QStringLiteral("Stampante non collegata") });
    EXPECT_EQ(risposte.ultimo().stile, vbCritical);
    EXPECT_EQ(risposte.ultimo().titolo, QString());
    EXPECT_TRUE(modali.finestre().isEmpty());
}

// The print font of the parameters against the fonts installed.
struct CasoCarattere {
    const char* nome;
    const char* parametro;
    const char* risultato;
};

class CarattereDiStampaAllAvvio : public AvvioMDIForm1,
                                  public ::testing::WithParamInterface<CasoCarattere> { };

// A font that is found keeps the name given in the parameters, even "Times New Roman", which is
// not renamed to its Liberation twin. A missing or empty one becomes Courier New without a
// message.
TEST_P(CarattereDiStampaAllAvvio, PresenteOCourierNew)
{
    const CasoCarattere& caso = GetParam();
    modificaParametri([&](RecParam& p) { p.carattere = QString::fromUtf8(caso.parametro); });
    MDIForm1 f;
    avvia(f);
    EXPECT_EQ(gCarattereStampa, QString::fromUtf8(caso.risultato));
    EXPECT_TRUE(risposte.testi().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Casi, CarattereDiStampaAllAvvio,
    ::testing::Values(CasoCarattere { "presente", "Liberation Serif", "Liberation Serif" },
        CasoCarattere { "gemelloLiberation", "Times New Roman", "Times New Roman" },
        CasoCarattere { "assenteDiventaCourierNew", "Carattere Inesistente", "Courier New" },
        CasoCarattere { "vuotoDiventaCourierNew", "", "Courier New" }),
    [](const auto& info) { return std::string(info.param.nome); });

// Passes its own test for installed fonts, so the outcome does not depend on the machine and the
// case with no Courier New can be reached.
TEST(CarattereDiStampa, SenzaIlCarattereNeCourierNewAvvisa)
{
    RisponditoreProva box;
    QStringList chiesti;
    auto nessuno = [&chiesti](const QString& f) {
        chiesti << f;
        return false;
    };
    EXPECT_EQ(CarattereDiStampa(QStringLiteral("Verdana"), nessuno), QStringLiteral("Verdana"))
        << "the parameters' font stays in use";
    // The order of the questions is part of the rule: the parameters' font first, Courier New only
    // if that is missing.
    EXPECT_EQ(chiesti, (QStringList { "Verdana", "Courier New" }));
    ASSERT_EQ(box.testi(), QStringList { kAttenzione });
    EXPECT_EQ(box.ultimo().stile, vbInformation);
    EXPECT_EQ(box.ultimo().titolo, QStringLiteral("ATTENZIONE"));

    auto soloCourier = [](const QString& f) { return f == QLatin1String("Courier New"); };
    EXPECT_EQ(
        CarattereDiStampa(QStringLiteral("Verdana"), soloCourier), QStringLiteral("Courier New"));
    // Still the one message from the first call: falling back to Courier New is silent.
    EXPECT_EQ(box.testi().size(), 1);
}

// Built without MDIForm_Load: what is checked here is ready as soon as the constructor has run.
TEST(MDIForm1, BarreEPannelli)
{
    MDIForm1 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zelvo III - Contabilità Dezidizud"));
    EXPECT_EQ(MDIForm1::Principale(), &f);
    EXPECT_EQ(f.Toolbar1->objectName(), QStringLiteral("Toolbar1"));
    ASSERT_EQ(f.StatusBar1->pannelli(), 8);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(f.Pannello(n), QString()) << n;

    f.ImpostaPannello(2, QStringLiteral("F5 ricerca facilitata"));
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F5 ricerca facilitata"));
    EXPECT_EQ(f.StatusBar1->pannello(2)->text(), QStringLiteral("F5 ricerca facilitata"));
    // Panels are numbered from 1 to 8. Writing to number 9 is ignored and reading it gives an
    // empty string, so callers need no range check.
    f.ImpostaPannello(9, QStringLiteral("nessuno"));
    EXPECT_EQ(f.Pannello(9), QString());

    // Widths mean something only after the layout has run, hence the fixed size and the wait until
    // the window is really on screen.
    f.resize(1200, 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_GT(f.StatusBar1->pannello(8)->width(), 10 * f.StatusBar1->pannello(7)->width())
        << "the text panels are far wider than the gaps";

    QSignalSpy doppio(f.StatusBar1, &BarraStato::pannelloDoppioClic);
    // Has to exist before the double click, since panel 3 answers it with a message box.
    RisponditoreProva r;
    QTest::mouseDClick(f.StatusBar1->pannello(3), Qt::LeftButton);
    ASSERT_EQ(doppio.size(), 1);
    EXPECT_EQ(doppio.first().first().toInt(), 3);
    EXPECT_EQ(r.boxes().size(), 1) << "the company code";
}

// In a folder with a registry the start-up cleans up without a word: the original of cpag goes
// back to its place, and the temporary files and the restore's marker disappear.
TEST_F(AvvioMDIForm1, LAvvioConcludeOAnnullaQuelloCheUnProcessoUccisoHaLasciato)
{
    const QString cartella = inst.cartella();
    ripristinoUcciso({ QStringLiteral("cpag.isd") });
    // Confirms that an original really is set aside; without this the later EXPECT_FALSE would
    // prove nothing.
    ASSERT_TRUE(conCopia(QStringLiteral("cpag")));
    vmx::ChiudiTutto();
    // One hidden name, one belonging to the archive being put back and one belonging to the
    // registry itself.
    const QStringList avanzi { QStringLiteral(".2025ABzz.isd.ripristino"),
        QStringLiteral("cpag.isd.ripristino"), QStringLiteral("dataz.isd-mj0A1B2C9D3") };
    for (const QString& a : avanzi) {
        QFile f(cartella + a);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("avanzo");
    }

    MDIForm1 f;
    avvia(f);
    EXPECT_TRUE(risposte.boxes().isEmpty())
        << risposte.testi().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(conCopia(QStringLiteral("cpag")));
    for (const QString& a : avanzi)
        EXPECT_FALSE(QFileInfo::exists(cartella + a)) << a.toStdString();
    EXPECT_TRUE(
        QDir(cartella)
            .entryList({ QStringLiteral("*.originale"), QStringLiteral("ripristino.in-corso") })
            .isEmpty());
}

// A restore cut short kept the parameters' original aside, and another workstation held the
// archive while the program started: what the program takes from the parameters comes from the
// original once the company choice has put it back.
TEST_F(AvvioMDIForm1, IParametriSiRileggonoQuandoLOriginaleTorna)
{
    const QString cartella = inst.cartella();
    RecParam originale;
    // Changes nothing: it borrows the helper to get a copy of the stored record.
    modificaParametri([&](RecParam& p) { originale = p; });
    // The restored copy gets a different minimoiva and a red background, so the values in use tell
    // which of the two records was read.
    ripristinoUcciso({ QStringLiteral("param.isd") }, [&](qint32 copia) {
        RecParam p = originale;
        p.minimoiva = originale.minimoiva + 50000;
        p.colore = 0x0000FF;
        ASSERT_EQ(VmxPut(copia, QStringLiteral("1"), p, 2), 0);
    });
    vmx::ChiudiTutto();
    vmx::prova::AttesaOccupato(200);
    // Holds the parameter archive for the whole start-up; it is released inside the handler, while
    // the choice is open.
    auto altra = std::make_unique<Tenuta>(cartella + QStringLiteral("param"));

    MDIForm1 f;
    double allaScelta = 0;
    const int pause = vmx::prova::PauseFatte();
    // If the handler never ran, this would stay -1 and the check for zero pauses would fail.
    int pauseAllAvvio = -1;
    modali.quandoAperta([&](QWidget* w) {
        auto* s = qobject_cast<SCELTA*>(w);
        ASSERT_NE(s, nullptr);
        // Captured while the choice is open, since confirming it replaces rParam with the
        // original's values.
        allaScelta = rParam.minimoiva;
        pauseAllAvvio = vmx::prova::PauseFatte() - pause;
        // Released before Enter is sent, because confirming the choice is what puts the original
        // back.
        altra.reset();
        mostraAttiva(s);
        QTest::keyClick(s->Combo1, Qt::Key_Return);
    });
    f.MDIForm_Load();
    EXPECT_EQ(allaScelta, originale.minimoiva + 50000) << "start-up could not put it back";
    EXPECT_EQ(pauseAllAvvio, 0) << "start-up only tries: the choice is where the user waits";
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_FALSE(conCopia(QStringLiteral("param")));
    EXPECT_EQ(rParam.minimoiva, originale.minimoiva);
    // Both the record and the background are checked: it is not enough to read the parameters
    // again, they must also be applied to the window.
    EXPECT_EQ(rParam.colore, originale.colore);
    EXPECT_EQ(f.area()->background().color(), ColoreDaLong(originale.colore));
}

// Another workstation saved other parameters, then a restore of its own was cut short and kept
// them aside: once the parameters window, opened from the menu, puts them back, the main window
// works with them as it would had it just started.
TEST_F(AvvioMDIForm1, IParametriRimessiAlLoroPostoSiUsanoComeAllAvvio)
{
    MDIForm1 f;
    avvia(f);
    ASSERT_EQ(f.area()->background().color(), QColor(0xC0, 0xC0, 0xC0));
    ASSERT_EQ(gRighePagina, 65);
    ASSERT_TRUE(f.StatusBar1->isVisible());
    RecParam originale;
    // Three sets of values keep the sources apart: grey and 65 lines at the start, red and 72 in
    // the original, green and 50 in the restored copy. Red and 72 at the end can come only from
    // the original.
    modificaParametri([&](RecParam& p) {
        p.colore = 0x0000FF;
        p.righe = 72;
        p.barrastato = 0;
        originale = p;
    });
    ripristinoUcciso({ QStringLiteral("param.isd") }, [&](qint32 copia) {
        RecParam p = originale;
        p.colore = 0x00FF00;
        p.righe = 50;
        ASSERT_EQ(VmxPut(copia, QStringLiteral("1"), p, 2), 0);
    });
    ASSERT_TRUE(conCopia(QStringLiteral("param")));

    mostraAttiva(&f);
    // Alt+R goes to the native window so that it passes through shortcut handling and opens the
    // menu; P then picks the entry in the popup.
    QTest::keyClick(f.windowHandle(), Qt::Key_R, Qt::AltModifier);
    QWidget* varie = QApplication::activePopupWidget();
    ASSERT_NE(varie, nullptr);
    QTest::keyClick(varie, Qt::Key_P);
    QMdiSubWindow* finestra = f.area()->activeSubWindow();
    ASSERT_NE(finestra, nullptr);
    auto* parametri = qobject_cast<Parges*>(finestra->widget());
    ASSERT_NE(parametri, nullptr);
    // Opening the window is enough to put the original back; nothing has been saved in it yet.
    EXPECT_FALSE(conCopia(QStringLiteral("param")));
    EXPECT_EQ(parametri->Label22->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(f.area()->background().color(), QColor(Qt::red));
    EXPECT_EQ(gRighePagina, 72);
    EXPECT_FALSE(f.StatusBar1->isVisible());
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}

// A restore cut short kept originals aside on a small disk, full when the program starts: the
// company choice says the disk is full and the originals stay aside; once there is room, choosing
// the company again puts them back.
TEST_F(AvvioMDIForm1, UnDiscoPienoTieneDaParteGliOriginaliELoDice)
{
    // 8 << 20 is 8388608 bytes, small enough to be filled quickly.
    const FileSystemPiccolo disco(8 << 20);
    if (!disco.montato()) GTEST_SKIP() << "no small filesystem can be mounted here";
    const QString cartella = disco.cartella();
    ASSERT_EQ(CreaInstallazione(cartella), QString());
    programma::ImpostaCartella(cartella);
    const QStringList file { QStringLiteral("cpag"), kAnno + QStringLiteral("ABpc") };
    RipristinoUcciso(
        cartella, { file[0] + QStringLiteral(".isd"), file[1] + QStringLiteral(".isd") });
    vmx::ChiudiTutto();
    const auto rimasti = [&] {
        return QDir(cartella).entryList(
            { QStringLiteral("*.originale"), QStringLiteral("ripristino.in-corso") });
    };
    const QStringList daParte = rimasti();
    // Two originals plus the restore's marker file.
    ASSERT_EQ(daParte.size(), 3);

    // Filled only now, because the installation and the interrupted restore had to be written
    // first.
    disco.riempi();
    MDIForm1 f;
    int scelte = 0;
    modali.quandoAperta([&](QWidget* w) {
        auto* s = qobject_cast<SCELTA*>(w);
        ASSERT_NE(s, nullptr);
        ++scelte;
        mostraAttiva(s);
        QTest::keyClick(s->Combo1, Qt::Key_Return);
        EXPECT_TRUE(s->isVisible()) << "the company is refused";
        EXPECT_EQ(risposte.sequenza(),
            RifiutoPerDiscoPieno(QStringLiteral("L'azienda non può essere aperta")));
        EXPECT_EQ(rimasti(), daParte) << "the originals stay aside for the next try";
        for (const QString& a : file) EXPECT_TRUE(ConCopia(cartella + a)) << a.toStdString();

        // Room is made while the same choice is still open, so the second Enter is a new try in
        // that window and scelte stays at 1.
        disco.svuota();
        QTest::keyClick(s->Combo1, Qt::Key_Return);
        EXPECT_FALSE(s->isVisible());
    });
    f.MDIForm_Load();
    EXPECT_EQ(scelte, 1);
    EXPECT_EQ(risposte.testi().size(), 1) << risposte.testi().join('|').toStdString();
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    for (const QString& a : file) EXPECT_FALSE(ConCopia(cartella + a)) << a.toStdString();
    EXPECT_TRUE(rimasti().isEmpty());
    // Closes the archives that live on the small filesystem before disco goes out of scope.
    vmx::ChiudiTutto();
}

TEST_F(AvvioMDIForm1, GliOriginaliCheNonTornanoAllAvvioTengonoChiusaLaLoroAzienda)
{
    const QString cartella = inst.cartella();
    // A second company with the same year, so that the choice still has something to open once the
    // first is refused.
    creaAnno(QStringLiteral("AC"), kAnno);
    const QString ct = kAnno + QStringLiteral("ABct");
    ripristinoUcciso({ ct + QStringLiteral(".isd") });
    vmx::ChiudiTutto();
    // A folder in place of the original kept aside: nothing can read it back.
    const QString accanto = cartella + ct + QStringLiteral(".isd.originale");
    // Moved away first because the folder created next needs that very name.
    ASSERT_TRUE(QFile::rename(accanto, copie.filePath(QStringLiteral("originale"))));
    ASSERT_TRUE(QDir().mkdir(accanto));

    MDIForm1 f;
    QStringList scelte;
    modali.quandoAperta([&](QWidget* w) {
        auto* s = qobject_cast<SCELTA*>(w);
        ASSERT_NE(s, nullptr);
        mostraAttiva(s);
        scelte << s->Combo1->currentText();
        QTest::keyClick(s->Combo1, Qt::Key_Return);
        EXPECT_TRUE(s->isVisible()) << "the company is refused";
        EXPECT_FALSE(aperto(hCt));
        // kAltra stands just above kProva in the list, so one Up selects it. Its archives were not
        // part of the restore, and it opens although the other company is still blocked.
        QTest::keyClick(s->Combo1, Qt::Key_Up);
        scelte << s->Combo1->currentText();
        QTest::keyClick(s->Combo1, Qt::Key_Return);
        EXPECT_FALSE(s->isVisible());
    });
    f.MDIForm_Load();
    EXPECT_EQ(scelte, (QStringList { kProva, kAltra }));
    EXPECT_EQ(risposte.sequenza(),
        (QStringList { RisponditoreProva::kBeep,
            QStringLiteral("L'azienda non può essere aperta: alcuni archivi originali, messi da "
                           "parte da un ripristino non riuscito, non sono ancora stati rimessi al "
                           "loro posto. Il file 2025ABct.isd.originale non può essere rimesso al "
                           "posto di 2025ABct.isd.") }));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(gCodAzienda, QStringLiteral("AC"));
    // The failed attempt leaves the situation as it was: the original is still pending and the
    // marker stays.
    EXPECT_TRUE(conCopia(ct)) << "nothing was put back over the restored archive";
    EXPECT_TRUE(QFileInfo::exists(cartella + QStringLiteral("ripristino.in-corso")));
}

TEST(MDIForm1, LaFinestraPrincipaleNonEsistePiu)
{
    {
        // The inner block destroys the window before the check: Principale must go back to null
        // rather than keep pointing at it.
        MDIForm1 f;
    }
    EXPECT_EQ(MDIForm1::Principale(), nullptr);
}
