/*
 * Creates a company through the real menu entries and modal windows, then checks the globals, the
 * open archives and the files on disk. Each modal window is driven by a handler given to
 * modali.quandoAperta before the action that opens it, because trigger() and MDIForm_Load return
 * only after that window has been dealt with. The first test follows the plain path up to choosing
 * the new company. The other two first leave an original aside with ripristinoUcciso and have a
 * child process hold that archive, so that creation is refused until the original can go back.
 */
#include "archivio/APRIAZ.h"
#include "archivio/aziende.h"
#include "manutenzione/BACK1.h"
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "shell/SCELTA.h"
#include "shell/ambiente.h"
#include "shell/menu.h"
#include "support/figlio.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// Reads from the beginning until VmxGet returns anything but 0, so a read error ends the list just
// as the end of the archive does. R must be the record type of the archive behind the handle.
template <class R> QStringList chiavi(qint32 handle)
{
    QStringList out;
    R r;
    QString valore, chiave;
    VmxBOF(handle, 0);
    while (VmxGet(handle, 0, 2, QString(), valore, chiave, r) == 0) out << chiave;
    return out;
}

// Another workstation keeping the archive `percorso` (a path without its extension) open.
std::unique_ptr<QProcess> altraPostazione(const QString& percorso)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), percorso);
    auto altra = avviaFiglio(QStringLiteral("UtilitaFiglio.TieneAperto"), env);
    // Waiting for the line means the archive is already held when the caller goes on. The caller
    // must keep the returned process alive for as long as the archive has to stay held: destroying
    // a QProcess kills its child.
    if (!attendiRiga(altra.get(), "APERTO")) return nullptr;
    return altra;
}

// The new company's name typed from the year box, then Enter: refused while the original of
// `archivio` cannot go back.
void rifiutata(APRIAZ* nuova, const QString& nome, const QString& archivio)
{
    QTest::keyClick(nuova->text5, Qt::Key_Tab);
    QTest::keyClicks(nuova->text1, nome);
    // Created after the name is typed, so the sequence holds only what Return brings up. It also
    // takes these boxes in place of the fixture's risposte, which a caller can still expect to be
    // empty afterwards.
    RisponditoreProva box;
    QTest::keyClick(nuova->text1, Qt::Key_Return);
    EXPECT_EQ(box.sequenza(),
        RifiutoPerArchivioInUso(QStringLiteral("L'azienda non può essere creata"), archivio));
    EXPECT_EQ(box.ultimo().stile, vbExclamation);
    EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
    // The window stays open with the name still in it, so the caller can either press Return again
    // or leave with Escape.
    EXPECT_TRUE(nuova->isVisible());
}

} // namespace

class PercorsoNuovaAzienda : public ProvaShell { };

// From a new installation: start-up, "Nuova azienda" from the menu, and the new company, with the
// year given, in the company choice.
TEST_F(PercorsoNuovaAzienda, LaNuovaAziendaSiSceglieConIlSuoPrimoAnno)
{
    MDIForm1 f;
    // Loading the main window opens the company choice; Return accepts the entry proposed there,
    // which is AB.
    modali.quandoAperta([](QWidget* scelta) { QTest::keyClick(scelta, Qt::Key_Return); });
    f.MDIForm_Load();
    ASSERT_EQ(gCodAzienda, QStringLiteral("AB"));

    modali.quandoAperta([](QWidget* w) {
        auto* nuova = qobject_cast<APRIAZ*>(w);
        ASSERT_NE(nuova, nullptr);
        // Without the selection, the typed digits would be added to whatever year the box already
        // shows.
        nuova->text5->selectAll();
        QTest::keyClicks(nuova->text5, QStringLiteral("2024"));
        nuova->text1->setFocus();
        QTest::keyClicks(nuova->text1, QStringLiteral("Nuova Ditta Srl"));
        QTest::keyClicks(nuova->text3, QStringLiteral("Bologna"));
        QTest::keyClick(nuova->text1, Qt::Key_Return);
        EXPECT_FALSE(nuova->isVisible());
    });
    menu::Voce(QStringLiteral("ma3"))->trigger();
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB")) << "the company in use stays";
    EXPECT_EQ(f.Pannello(8), kProva);

    // Filled inside the handler and compared after trigger() returns, so a mismatch does not cut
    // the choice short.
    QStringList aziende, anni;
    modali.quandoAperta([&](QWidget* w) {
        auto* scelta = qobject_cast<SCELTA*>(w);
        ASSERT_NE(scelta, nullptr);
        for (int i = 0; i < scelta->Combo1->count(); ++i) aziende << scelta->Combo1->itemText(i);
        scelta->Combo1->setFocus();
        // The new company is the last of the three names, so End selects it. The years are read
        // only after this, when Combo2 lists those of the new company.
        QTest::keyClick(scelta->Combo1, Qt::Key_End);
        for (int i = 0; i < scelta->Combo2->count(); ++i) anni << scelta->Combo2->itemText(i);
        scelta->Combo2->setFocus();
        QTest::keyClick(scelta->Combo2, Qt::Key_Home);
        QTest::keyClick(scelta, Qt::Key_Return);
    });
    menu::Voce(QStringLiteral("ma1"))->trigger();
    EXPECT_EQ(aziende, (QStringList { kAltra, kProva, QStringLiteral("Nuova Ditta Srl") }));
    EXPECT_EQ(anni, QStringList { QStringLiteral("2024") });
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();

    // AD is the code the new company receives; the last test relies on it to prepare an archive
    // for that same slot.
    EXPECT_EQ(gCodAzienda, QStringLiteral("AD"));
    EXPECT_EQ(gAnnoLavoro, QStringLiteral("2024"));
    EXPECT_EQ(rDataz.ragsoc, QStringLiteral("Nuova Ditta Srl"));
    EXPECT_EQ(rDataz.citta, QStringLiteral("Bologna"));
    EXPECT_EQ(f.Pannello(8), QStringLiteral("Nuova Ditta Srl"));
    // The handles now belong to the chosen company, so these are the records a new one starts
    // with: 22, 71, and a single one with key 1.
    EXPECT_EQ(chiavi<RecPc>(hPc).size(), 22);
    EXPECT_EQ(chiavi<RecPr>(hPr).size(), 71);
    EXPECT_EQ(chiavi<RecCt>(hCt), QStringList { QStringLiteral("1") });
}

// A restore that kept the registry's original aside, with another workstation keeping the
// registry open: no new company until the original is back, and then one that stays.
TEST_F(PercorsoNuovaAzienda, UnaNuovaAziendaAspettaCheIlRegistroMessoDaParteTorni)
{
    MDIForm1 f;
    modali.quandoAperta([](QWidget* scelta) { QTest::keyClick(scelta, Qt::Key_Return); });
    f.MDIForm_Load();
    ASSERT_EQ(gCodAzienda, QStringLiteral("AB"));
    ripristinoUcciso({ QStringLiteral("dataz.isd") });
    // Listed after the interrupted restore, so the files it left behind are included and the later
    // comparison shows only what the refused creation would add or remove.
    const QStringList file = QDir(inst.cartella()).entryList(QDir::Files, QDir::Name);
    auto altra = altraPostazione(inst.cartella() + QStringLiteral("dataz"));
    ASSERT_TRUE(altra);

    const QString nome = QStringLiteral("Nuova Ditta Srl");
    modali.quandoAperta([&](QWidget* w) {
        auto* nuova = qobject_cast<APRIAZ*>(w);
        ASSERT_NE(nuova, nullptr);
        rifiutata(nuova, nome, QStringLiteral("dataz"));
        // CercaRagioneSociale returns 0 when the name is found, so a nonzero result means it is
        // not in the registry.
        EXPECT_NE(CercaRagioneSociale(nome), 0) << "nothing registered";
        EXPECT_EQ(QDir(inst.cartella()).entryList(QDir::Files, QDir::Name), file)
            << "no archive created";
        EXPECT_TRUE(conCopia(QStringLiteral("dataz")));

        // The other workstation ends.
        altra->kill();
        // kill() does not wait for the process to end; Return must come only once the archive has
        // been released.
        altra->waitForFinished();
        QTest::keyClick(nuova->text1, Qt::Key_Return);
        EXPECT_FALSE(nuova->isVisible());
    });
    menu::Voce(QStringLiteral("ma3"))->trigger();
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_FALSE(conCopia(QStringLiteral("dataz"))) << "the original went back first";
    EXPECT_FALSE(QFileInfo::exists(inst.cartella() + QStringLiteral("ripristino.in-corso")));
    EXPECT_FALSE(QFileInfo::exists(inst.cartella() + QStringLiteral("dataz.isd.originale")));
    ASSERT_EQ(CercaRagioneSociale(nome), 0);

    modali.quandoAperta([&](QWidget* w) {
        auto* backup = qobject_cast<BACK1*>(w);
        ASSERT_NE(backup, nullptr);
        QTest::keyClick(backup->Combo2, Qt::Key_Return);
        // risposte was empty before the backup, so this is the only message it produced.
        EXPECT_EQ(risposte.testi(), QStringList { QStringLiteral("Operazione effettuata") });
        QTest::keyClick(backup, Qt::Key_Escape);
    });
    menu::Voce(QStringLiteral("back10"))->trigger();

    // The program ends, and the next start reads the registry afresh.
    EXPECT_THROW(f.Esci(), FineProgramma);
    // With the registry closed, the second main window has to open it again, and the names listed
    // below come from disk.
    EXPECT_FALSE(aperto(hDataz));
    QStringList aziende;
    modali.quandoAperta([&](QWidget* w) {
        auto* scelta = qobject_cast<SCELTA*>(w);
        ASSERT_NE(scelta, nullptr);
        for (int i = 0; i < scelta->Combo1->count(); ++i) aziende << scelta->Combo1->itemText(i);
        QTest::keyClick(scelta->Combo1, Qt::Key_End);
        QTest::keyClick(scelta, Qt::Key_Return);
    });
    MDIForm1 dopo;
    dopo.MDIForm_Load();
    EXPECT_EQ(aziende, (QStringList { kAltra, kProva, nome }));
    EXPECT_EQ(rDataz.ragsoc, nome);
    // No year was typed this time, so the company was created with the one already proposed.
    EXPECT_EQ(gAnnoLavoro, kAnno);
    EXPECT_TRUE(vmx::Esiste(nomeArchivio(catalogo::ct, gCodAzienda, kAnno)));
}

// An original kept aside for the very slot the new company would take, held by another
// workstation: the new company waits for it like for the registry.
TEST_F(PercorsoNuovaAzienda, UnaNuovaAziendaAspettaOgniOriginaleMessoDaParte)
{
    MDIForm1 f;
    modali.quandoAperta([](QWidget* scelta) { QTest::keyClick(scelta, Qt::Key_Return); });
    f.MDIForm_Load();
    ASSERT_EQ(gCodAzienda, QStringLiteral("AB"));
    const QString archivio = kAnno + QStringLiteral("ADpc");
    // Copying AB's archive gives the AD slot a real file for the restore to put aside.
    ASSERT_TRUE(QFile::copy(inst.cartella() + kAnno + QStringLiteral("ABpc.isd"),
        inst.cartella() + archivio + QStringLiteral(".isd")));
    ripristinoUcciso({ archivio + QStringLiteral(".isd") });
    auto altra = altraPostazione(inst.cartella() + archivio);
    ASSERT_TRUE(altra);

    const QString nome = QStringLiteral("Nuova Ditta Srl");
    modali.quandoAperta([&](QWidget* w) {
        auto* nuova = qobject_cast<APRIAZ*>(w);
        ASSERT_NE(nuova, nullptr);
        rifiutata(nuova, nome, archivio);
        // The other process still holds the archive, so the window is left without a second
        // attempt.
        QTest::keyClick(nuova, Qt::Key_Escape);
    });
    menu::Voce(QStringLiteral("ma3"))->trigger();
    EXPECT_NE(CercaRagioneSociale(nome), 0) << "nothing registered";
    EXPECT_TRUE(conCopia(archivio));
    // Looks for ADct because the ADpc file is there already, put by the test itself.
    EXPECT_EQ(QDir(inst.cartella()).entryList({ QStringLiteral("*ADct.isd") }), QStringList());
}
