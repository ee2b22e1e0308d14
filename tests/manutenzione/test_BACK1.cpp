/*
 * Drives the backup window through its own controls and checks what comes of it: the proposed file
 * name, the entries of the zip, the message boxes and beeps, and the working company's archives
 * being open afterwards. The usual path is to build the window, choose a company, year or file
 * name, press the button through ok(), then list the zip with nomiVoci(). The responder records
 * boxes and beeps in the order they come, and the tests compare that record whole. It keeps adding
 * up within a test, so a case that needs a fresh record declares a responder of its own in an
 * inner scope.
 */
#include "manutenzione/BACK1.h"
#include "manutenzione/ambiente.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/file/filezip.h"
#include "shell/menu.h"
#include "support/danni.h"
#include "support/ripristinosospeso.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps the order of the rows and any duplicates, so comparing the result with a list also checks
// how the combo is sorted and that equal names are not merged.
QStringList voci(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

const QString kFatto = QStringLiteral("Operazione effettuata");
const QString kNonFatto = QStringLiteral("Il backup non è stato effettuato");
const QString kVietati = QStringLiteral("Nel nome del file di backup non è possibile utilizzare i "
                                        "seguenti caratteri:  . * ? < > / | \"");

// Drops the folder part of each entry: "dati/1999ABct.isd" would give "1999ABct.isd", and a name
// with no slash comes back whole. The tests therefore say nothing about the folder an entry is
// stored under. A listing that fails is recorded as a test failure, but the function still
// returns, so the checks of the caller go on.
QStringList nomiVoci(const QString& zip)
{
    QList<filezip::VoceZip> elenco;
    EXPECT_EQ(filezip::Elenco(zip, elenco), filezip::EsitoZip::Riuscito) << zip.toStdString();
    QStringList out;
    for (const filezip::VoceZip& v : elenco) out << v.nome.section(QLatin1Char('/'), -1);
    return out;
}

} // namespace

class FinestraBackup : public ProvaManutenzione {
protected:
    // Builds the text the window is expected to propose, which has no extension. To look for the
    // file on disk the caller passes the name with ".zip" added.
    QString proposta(const QString& resto) const { return home.path() + QLatin1Char('/') + resto; }

    // click() runs the handler before it returns, so the boxes, the zip and the reopened archives
    // can be checked on the next line without waiting for events.
    void ok(BACK1& f) { f.Command1->click(); }
};

TEST_F(FinestraBackup, SiApreSullAziendaELAnnoDiLavoro)
{
    BACK1 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Backup archivi"));
    EXPECT_EQ(voci(f.Combo1), (QStringList { kNome, QStringLiteral("Azienda AAAAAAAAA") }));
    EXPECT_EQ(f.Combo1->currentText(), kNome);
    // The years are expected in ascending order, with the working year selected although it is not
    // the first row.
    EXPECT_EQ(voci(f.Combo2), (QStringList { QStringLiteral("1998"), QStringLiteral("1999") }));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("1999"));
    EXPECT_EQ(f.text1->text(), proposta(QStringLiteral("backup archivi ALFA SRL 1999")));
    EXPECT_TRUE(f.Check1->isChecked());
    EXPECT_FALSE(f.Check2->isChecked());
    EXPECT_FALSE(f.Check3->isChecked());
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_TRUE(f.Command1->isDefault() || f.Command1->autoDefault());
    EXPECT_TRUE(cinqueAperti());
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

// With equal names the text of the combo cannot tell which company is chosen. The test tells them
// apart by what depends on the code: the list of years, and the archive names, made of year, code
// and type, as in 1999ABct.isd against 2000ACct.isd.
TEST_F(FinestraBackup, DueAziendeConLoStessoNomeSiDistinguonoPerCodice)
{
    // AC, written after AB in the registry, bears the same name and has a year of its own.
    rinomina(QStringLiteral("AC"), kNome);
    creaAnno(QStringLiteral("AC"), QStringLiteral("2000"));
    BACK1 f;
    EXPECT_EQ(voci(f.Combo1), (QStringList { kNome, kNome }));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("1999")) << "the working company's years";
    EXPECT_EQ(voci(f.Combo2), (QStringList { QStringLiteral("1998"), QStringLiteral("1999") }));

    f.text1->setText(proposta(QStringLiteral("ab")));
    ok(f);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    EXPECT_TRUE(nomiVoci(proposta(QStringLiteral("ab.zip"))).contains("1999ABct.isd"));

    // Moves to the other of the two rows whichever one is selected: 1 - 0 is 1 and 1 - 1 is 0. The
    // test thus does not depend on how two equal names are ordered.
    f.Combo1->setCurrentIndex(1 - f.Combo1->currentIndex());
    EXPECT_EQ(voci(f.Combo2), QStringList { QStringLiteral("2000") });
    // Changing company leaves no year selected, so one has to be picked before the backup can run.
    f.Combo2->setCurrentIndex(0);
    f.text1->setText(proposta(QStringLiteral("ac")));
    ok(f);
    const QStringList ac = nomiVoci(proposta(QStringLiteral("ac.zip")));
    EXPECT_TRUE(ac.contains("2000ACct.isd"));
    EXPECT_FALSE(ac.contains("1999ABct.isd"));
}

// The proposal follows the last control touched. Ticking Check3 proposes the name for the whole
// directory, and unticking it gives a company name without the word "archivi". Choosing a year
// while it is ticked brings back the company and year name but leaves the tick on.
TEST_F(FinestraBackup, TuttaLaCartellaCambiaIlNomeProposto)
{
    BACK1 f;
    f.Check3->click();
    EXPECT_EQ(f.text1->text(), proposta(QStringLiteral("backup archivi directory Zelvo")));
    f.Check3->click();
    EXPECT_EQ(f.text1->text(), proposta(QStringLiteral("backup ALFA SRL 1999")));
    f.Check3->click();
    f.Combo2->setCurrentIndex(0);
    EXPECT_EQ(f.text1->text(), proposta(QStringLiteral("backup archivi ALFA SRL 1998")));
    EXPECT_TRUE(f.Check3->isChecked());

    // What is saved follows the tick and not the file name: the zip is called after 1998, yet it
    // must also hold an archive of 1999, those of the company and those with no company code.
    ok(f);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    const QStringList tutti
        = nomiVoci(proposta(QStringLiteral("backup archivi ALFA SRL 1998.zip")));
    for (const char* atteso : { "1998ABct.isd", "1999ABmc.isd", "ABax.isd", "dataz.isd", "gg.isd" })
        EXPECT_TRUE(tutti.contains(QLatin1String(atteso))) << atteso;
}

// The name refused here is the window's own proposal, since it copies the dots of the company's
// name. The user has to change it before a backup can be made.
TEST_F(FinestraBackup, UnNomeConIPuntiVieneRifiutato)
{
    rinomina(QStringLiteral("AB"), QStringLiteral("ALFA S.R.L."));
    BACK1 f;
    EXPECT_EQ(f.text1->text(), proposta(QStringLiteral("backup archivi ALFA S.R.L. 1999")));
    ok(f);
    // sequenza() holds beeps and boxes together, so this also fixes their order: the beep comes
    // before the message.
    EXPECT_EQ(risposte.sequenza(), (QStringList { RisponditoreProva::kBeep, kVietati }));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_TRUE(cinqueAperti());
    EXPECT_TRUE(QDir(home.path()).entryList({ QStringLiteral("*.zip") }).isEmpty());
}

// The ban on dots covers the file name only: "salva.2002/alfa" passes and becomes
// salva.2002/alfa.zip. The folder is made beforehand because the backup does not create a missing
// one.
TEST_F(FinestraBackup, UnaCartellaConIPuntiVaBeneEUnNomeSenzaCartellaFinisceNellaHome)
{
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("salva.2002")));
    BACK1 f;
    f.text1->setText(proposta(QStringLiteral("salva.2002/alfa")));
    f.Check2->click();
    ok(f);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    EXPECT_EQ(risposte.ultimo().stile, vbInformation);
    EXPECT_TRUE(risposte.ultimo().titolo.isEmpty());
    const QStringList salvati = nomiVoci(proposta(QStringLiteral("salva.2002/alfa.zip")));
    // With Check2 ticked the zip must hold civa.isd, which has no year in its name, beside the
    // archives of 1999. The other year of the same company must stay out.
    EXPECT_TRUE(salvati.contains("1999ABpc.isd"));
    EXPECT_TRUE(salvati.contains("civa.isd"));
    EXPECT_FALSE(salvati.contains("1998ABpc.isd"));

    f.text1->setText(QStringLiteral("archivio"));
    // Unticked after the name is set, so that the tick found below can only come from pressing the
    // button, not from typing the name.
    f.Check1->setChecked(false);
    ok(f);
    EXPECT_TRUE(QFileInfo::exists(proposta(QStringLiteral("archivio.zip"))));
    EXPECT_TRUE(f.Check1->isChecked()) << "a name beginning with a ticks Multivolume";
    EXPECT_EQ(f.ProgressBar1->value(), 0);
    EXPECT_TRUE(cinqueAperti());
}

// With no year to choose, the proposal ends in the blank that would come before the year. Pressing
// the button then gives a beep and no box.
TEST_F(FinestraBackup, UnAziendaSenzaAnniFaSoloUnBeep)
{
    BACK1 f;
    f.Combo1->setCurrentIndex(1); // Azienda AAAAAAAAA
    EXPECT_TRUE(voci(f.Combo2).isEmpty());
    EXPECT_EQ(f.text1->text(), proposta(QStringLiteral("backup archivi Azienda AAAAAAAAA ")));
    ok(f);
    EXPECT_EQ(risposte.sequenza(), QStringList { RisponditoreProva::kBeep });
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(FinestraBackup, UnNomeVuotoFaUnBeepERiportaIlFuoco)
{
    BACK1 f;
    // focusWidget() answers for the active window only, so the window must be shown and active
    // before the focus is checked.
    mostraAttiva(&f);
    f.text1->clear();
    // Takes the focus away from the text field first; otherwise the last check could pass without
    // the handler having moved it.
    f.Command1->setFocus();
    ok(f);
    EXPECT_EQ(risposte.sequenza(), QStringList { RisponditoreProva::kBeep });
    EXPECT_EQ(QApplication::focusWidget(), f.text1);
}

TEST_F(FinestraBackup, IlBackupDiUnAltraAziendaLasciaStareLAziendaDiLavoro)
{
    creaAnno(QStringLiteral("AC"), QStringLiteral("1998"));
    RecPr segno;
    // A mark written through the open handle into the working year's pr. Reading it back through
    // hPr at the end shows that the handle is on that same file again, and not on the pr of the
    // company just saved.
    segno.numero = 4242;
    ASSERT_EQ(VmxPut(hPr, QStringLiteral("mc"), segno, 2), 0);
    // A copy taken before the window exists, to compare with the global record after another
    // company has been chosen and saved.
    const RecDataz prima = rDataz;
    BACK1 f;
    f.Combo1->setCurrentIndex(1);
    ASSERT_EQ(f.Combo2->currentText(), QString());
    f.Combo2->setCurrentIndex(0);
    ok(f);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    const QStringList salvati
        = nomiVoci(proposta(QStringLiteral("backup archivi Azienda AAAAAAAAA 1998.zip")));
    EXPECT_TRUE(salvati.contains("1998ACct.isd"));
    EXPECT_FALSE(salvati.contains("1998ABct.isd"));
    EXPECT_EQ(rDataz.ragsoc, prima.ragsoc);
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_EQ(gAnnoLavoro, QStringLiteral("1999"));
    // Fatal, unlike the checks above, because the read that follows goes through hPr and means
    // nothing if that handle is closed.
    ASSERT_TRUE(cinqueAperti());
    RecPr letto;
    QString v, k;
    ASSERT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("mc"), v, k, letto), 0);
    EXPECT_EQ(letto.numero, 4242) << "pr of the working year is open again";
}

// Company AC is left as a killed restore leaves it, with two originals still set aside. The first
// attempt meets an original that cannot go back, and must refuse without writing a zip. Once the
// obstacle's scope has ended, the same key press must put the originals back and save those.
TEST_F(FinestraBackup, GliOriginaliDiUnRipristinoInterrottoTornanoPrimaDelBackupOLoImpediscono)
{
    creaAnno(QStringLiteral("AC"), QStringLiteral("1998"));
    RipristinoUcciso(
        cartella(), { QStringLiteral("1998ACct.isd"), QStringLiteral("1998ACpr.isd") });
    const QString zip = proposta(QStringLiteral("backup archivi Azienda AAAAAAAAA 1998.zip"));
    BACK1 f;
    // A fatal check inside the helper would only leave the helper. This wrapper stops the test
    // too, so that Return is not sent with the wrong company or year chosen.
    ASSERT_NO_FATAL_FAILURE(
        scegliDaTastiera(f, QStringLiteral("Azienda AAAAAAAAA"), QStringLiteral("1998")));
    {
        RisponditoreProva box;
        // pr's original cannot be read back, a folder standing in its place.
        const Ostacolo cartellaAlPosto(
            cartella() + QStringLiteral("1998ACpr.isd.originale"), Ostacolo::Tipo::Cartella);
        QTest::keyClick(f.Combo2, Qt::Key_Return);
        EXPECT_EQ(box.sequenza(),
            RifiutoPerOriginale(QStringLiteral("Il backup non può essere effettuato"),
                QStringLiteral("1998ACpr.isd")));
        EXPECT_EQ(box.ultimo().stile, vbExclamation);
        EXPECT_FALSE(QFileInfo::exists(zip));
        // The refused backup must leave pr as the interrupted restore left it, still with the copy
        // in place.
        EXPECT_TRUE(ConCopia(cartella() + QStringLiteral("1998ACpr")));
        EXPECT_TRUE(cinqueAperti());
    }

    RisponditoreProva box;
    QTest::keyClick(f.Combo2, Qt::Key_Return);
    EXPECT_EQ(box.testi(), QStringList { kFatto });
    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
    QTemporaryDir estratti;
    QStringList letti;
    // Looks inside the zip and not at the data folder: each entry is extracted and must not be the
    // copy the killed restore had put in. ConCopia takes a name without extension, so chopped(4)
    // turns "1998ACpr.isd" into "1998ACpr".
    for (const filezip::VoceZip& v : std::as_const(voci)) {
        const QString file = v.nome.section(QLatin1Char('/'), -1);
        ASSERT_TRUE(filezip::Estrai(zip, v.indice, estratti.filePath(file)));
        letti << file;
        EXPECT_FALSE(ConCopia(estratti.filePath(file.chopped(4)))) << file.toStdString();
    }
    EXPECT_TRUE(letti.contains(QStringLiteral("1998ACct.isd")));
    EXPECT_TRUE(letti.contains(QStringLiteral("1998ACpr.isd")));
    EXPECT_FALSE(QFileInfo::exists(cartella() + QStringLiteral("ripristino.in-corso")));
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(FinestraBackup, UnaCartellaInesistenteNonLasciaZipERiapreGliArchivi)
{
    BACK1 f;
    f.text1->setText(proposta(QStringLiteral("manca/alfa")));
    ok(f);
    // Two boxes are expected in this order: first why the file cannot be created, then that no
    // backup was made.
    EXPECT_EQ(risposte.testi(),
        (QStringList { QStringLiteral("Non è possibile creare il file di backup (unità non "
                                      "pronta, disco protetto, disco non valido)"),
            kNonFatto }));
    EXPECT_EQ(risposte.boxes().first().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_TRUE(risposte.ultimo().titolo.isEmpty());
    // AllEntries lists folders as well as files, so this also checks that the folder "manca" was
    // not created.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(cinqueAperti());
}

// The closing box names every archive the restore would refuse, a sound SQLite file of another
// kind under an archive's name as well as a damaged one, and says what to do about each.
TEST_F(FinestraBackup, OgniArchivioCheIlRipristinoRifiutaVieneNominatoEGliArchiviSiRiaprono)
{
    const QString zip = proposta(QStringLiteral("alfa.zip"));
    // None of these four is among the archives the program keeps open through its handles (dataz,
    // civa, ct, pc, pr), so the cases can overwrite them on disk while the program runs.
    const QStringList toccati { "1999ABmc.isd", "1999ABtt.isd", "1999ABff.isd", "1999ABsd.isd" };
    QMap<QString, QByteArray> originali;
    for (const QString& f : toccati) originali.insert(f, LeggiFile(cartella() + f));
    const auto alPosto = [this](const char* da, const char* a) {
        ScriviFile(cartella() + QLatin1String(a), LeggiFile(cartella() + QLatin1String(da)));
    };
    // A journal SQLite cannot read.
    const auto mcIlleggibile = [this] {
        ScriviFile(cartella() + QStringLiteral("1999ABmc.isd"), QByteArray(8192, '\x7f'));
    };
    const QString rifiuto = QStringLiteral(
        "\r\rSono stati copiati così come si trovano sul disco e il ripristino non li accetta: ");

    struct Caso {
        const char* nome;
        std::function<void()> cambia;
        QString testo;
    };
    // Each case spoils some archives and gives the whole text of the closing box. The names are
    // expected in alphabetical order, not in the order of the damage: the second case changes tt
    // before ff, and the box lists ff first. When both kinds of trouble occur, each has its own
    // list and the advice covers both.
    const Caso casi[] = {
        { "danneggiati",
            [&] {
                mcIlleggibile();
                AzzeraPagina(cartella() + QStringLiteral("1999ABtt.isd"), 2);
            },
            QStringLiteral("Il backup è stato effettuato, ma questi archivi sono "
                           "danneggiati:\r1999ABmc.isd\r1999ABtt.isd")
                + rifiuto
                + QStringLiteral(
                    "riparare gli archivi con \"Ripara archivi\" e ripetere il backup.") },
        { "di altro tipo",
            [&] {
                alPosto("1999ABst.isd", "1999ABtt.isd");
                DatabaseEstraneo(cartella() + QStringLiteral("1999ABff.isd"));
            },
            QStringLiteral("Il backup è stato effettuato, ma questi archivi non sono del tipo che "
                           "il loro nome indica:\r1999ABff.isd\r1999ABtt.isd")
                + rifiuto
                + QStringLiteral("sostituirli con gli archivi giusti e ripetere il backup.") },
        { "danneggiato e di altro tipo",
            [&] {
                mcIlleggibile();
                alPosto("1999ABst.isd", "1999ABtt.isd");
            },
            QStringLiteral("Il backup è stato effettuato, ma questi archivi sono "
                           "danneggiati:\r1999ABmc.isd\r\re questi non sono del tipo che il loro "
                           "nome indica:\r1999ABtt.isd")
                + rifiuto
                + QStringLiteral("riparare gli archivi danneggiati con \"Ripara archivi\", "
                                 "sostituire quelli di altro tipo con gli archivi giusti e "
                                 "ripetere il backup.") },
        // The same layout under another year's name is that archive, as the restore sees it.
        { "dell'anno prima", [&] { alPosto("1998ABsd.isd", "1999ABsd.isd"); }, kFatto },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Writes back all four files and not just those the previous case touched, so the cases do
        // not depend on their order.
        for (auto it = originali.cbegin(); it != originali.cend(); ++it)
            ScriviFile(cartella() + it.key(), it.value());
        c.cambia();
        // An earlier file under the same name, which is no zip. Listing the entries below succeeds
        // only if the backup has replaced it.
        ScriviFile(zip, "backup precedente");
        RisponditoreProva box;
        BACK1 f;
        f.text1->setText(proposta(QStringLiteral("alfa")));
        ok(f);
        EXPECT_EQ(box.testi(), QStringList { c.testo });
        EXPECT_EQ(box.ultimo().stile, c.testo == kFatto ? vbInformation : vbExclamation);
        EXPECT_TRUE(box.ultimo().titolo.isEmpty());
        EXPECT_EQ(box.beeps(), 1);
        // The archives the box complains about must be in the zip all the same: the warning does
        // not leave them out.
        for (const QString& f : toccati) EXPECT_TRUE(nomiVoci(zip).contains(f)) << f.toStdString();
        EXPECT_TRUE(cinqueAperti());
    }
}

// Makes the closing of civa fail. The backup must still end with the usual message, after two
// boxes about the failure, and the five archives must be open again, the one that did not close
// properly included.
TEST_F(FinestraBackup, GliArchiviSiRiapronoAncheDopoUnaChiusuraFallita)
{
    vmx::prova::Fallisci(vmx::Chiamata::Close, QStringLiteral("civa"), vmx::ERRORE_DISCO);
    BACK1 f;
    ok(f);
    QStringList testi = risposte.testi();
    // Fatal because the lines below index the second and third box.
    ASSERT_EQ(testi.size(), 3);
    EXPECT_TRUE(testi[1].endsWith(QStringLiteral(" 86"))) << testi[1].toStdString();
    EXPECT_EQ(testi[2], kFatto);
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(FinestraBackup, AnnullaChiudeLaFinestra)
{
    BACK1 f;
    // Shown first, since a window that was never shown is not visible either and the check below
    // would prove nothing.
    f.show();
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(risposte.boxes().isEmpty());
}
