/*
 * Exercises the repair form VALL3 on real archives damaged on purpose. Two table tests cover the
 * helpers that cut a report into lines and read the group number out of a line. The fixture then
 * fills a journal and keeps a snapshot of it in prima. A typical form test damages a file, browses
 * to it so that the report fills List1, repairs the chosen row and browses again to see what the
 * file has become. Comparing with prima shows whether the records survived, and cinqueAperti()
 * whether the program's own archives are open again.
 */
#include "manutenzione/VALL3.h"
#include "manutenzione/ambiente.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/vmx/utilitaarchivi.h"
#include "support/danni.h"
#include "support/figlio.h"
#include "support/tastiera.h"

#include <QCryptographicHash>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

QStringList righe(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

// Digest of the whole file, used to show that not one byte changed. A file that cannot be opened
// gives an empty array.
QByteArray impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

constexpr int kRighe = 1500;

} // namespace

// A comma ends a line rather than separating two: in "uno,due,tre" the text after the last comma
// is dropped, an empty piece between two commas is kept, and a report without a comma gives no
// lines.
TEST(VALL3Rapporto, LeRigheSonoIlTestoPrimaDiOgniVirgola)
{
    struct Caso {
        const char* report;
        QStringList righe;
    } casi[] = {
        { "a: uno,b: due,", { "a: uno", "b: due" } },
        { "uno,due,tre", { "uno", "due" } },
        { "uno,,due,", { "uno", "", "due" } },
        { "nessuna virgola", {} },
        { "", {} },
    };
    for (const Caso& c : casi)
        EXPECT_EQ(VALL3::RigheRapporto(QString::fromUtf8(c.report)), c.righe) << c.report;
}

// The mark is found in any case and the number is read leniently: blanks are skipped, so "1 2" is
// 12, and reading stops at a letter, so "3abc" is 3. Halves round to the even neighbour, 2.5 to 2
// and 3.5 to 4. A mark without a number gives 0, which is a valid group; a line without the mark
// gives no value at all.
TEST(VALL3Rapporto, IlGruppoSiLeggeDopoGrp)
{
    struct Caso {
        const char* riga;
        std::optional<qint32> gruppo;
    } casi[] = {
        { "x.isd: indice Grp=10", 10 },
        { "grp=  7", 7 },
        { "GRP=3abc", 3 },
        { "Grp=1 2", 12 },
        { "Grp=2.5", 2 },
        { "Grp=3.5", 4 },
        { "Grp=", 0 },
        { "Grp=abcde7", 0 },
        { "x.isd: archivio corretto", std::nullopt },
    };
    for (const Caso& c : casi)
        EXPECT_EQ(VALL3::GruppoDellaRiga(QString::fromUtf8(c.riga)), c.gruppo) << c.riga;
}

class Riparazione : public ProvaManutenzione {
protected:
    void SetUp() override
    {
        ProvaManutenzione::SetUp();
        mc = nomeArchivio(catalogo::mc);
        fileMc = mc + QStringLiteral(".isd");
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(mc, 0, 3, h), 0);
        // One transaction holds all the writes, so they are committed together rather than one by
        // one.
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int i = 1; i <= kRighe; ++i) {
            RecMc r;
            // Dates cycle through the months, on the 15th: i=1 gives 19990215 and i=12 gives
            // 19990115. Accounts cycle from 10000 to 10049. The number is i padded to eight
            // digits, so record 7 is 00000007, the form in which the swapped-keys test looks it
            // up.
            r.datareg = QStringLiteral("1999%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')) + "15";
            r.conto = QStringLiteral("%1").arg(10000 + i % 50);
            r.numreg = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            r.descrizione = QStringLiteral("Registrazione di prova numero %1").arg(i);
            r.dare = i;
            ASSERT_EQ(VmxPut(h, chiaveMc(i), r, 1), 0);
        }
        ASSERT_EQ(vmx::FineTransazione(), 0);
        VmxClose(h);
        // Taken after the journal is closed and before any damage is done.
        prima = record(mc);
    }

    // "&Sfoglia" with the file chosen in the dialog.
    void sfoglia(VALL3& f, const QString& file)
    {
        // The answer is laid down before the click, because the dialog opens and is answered
        // inside click().
        modali.sceglieFile(file);
        f.Command1->click();
    }
    void ripara(VALL3& f, int riga)
    {
        // The repair acts on the current row, so the row is set first. Rows count from 0 and move
        // up when a repaired line goes.
        f.List1->setCurrentRow(riga);
        f.Command2->click();
    }

    QString mc, fileMc;
    QList<std::pair<QString, vmx::Valori>> prima;
};

TEST_F(Riparazione, UnIndiceDanneggiatoSiRiparaEScompareDallElenco)
{
    // Damage to an index leaves the records whole, so the repair can bring back everything in
    // prima. The group in the report is the number of the field, 8 for ix8.
    RovinaFoglia(fileMc, QStringLiteral("ix8"));
    VALL3 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Riparazione archivi danneggiati"));
    sfoglia(f, fileMc);
    ASSERT_EQ(modali.richiesteFile().size(), 1);
    EXPECT_EQ(modali.richiesteFile()[0].cartella, cartella());
    EXPECT_EQ(modali.richiesteFile()[0].filtro, QStringLiteral("Archivio(*.isd)|*.isd"));
    EXPECT_EQ(f.text1->text(), fileMc);
    EXPECT_EQ(righe(f.List1),
        QStringList { QStringLiteral("1999ABmc.isd: indice del campo 8 danneggiato Grp=8") });
    EXPECT_TRUE(cinqueAperti());

    ripara(f, 0);
    EXPECT_EQ(f.List1->count(), 0) << "the repaired line goes";
    EXPECT_TRUE(cinqueAperti());
    // Browsing again reads the file anew: the emptied list alone would only show that the form
    // dropped a line.
    sfoglia(f, fileMc);
    EXPECT_EQ(righe(f.List1), QStringList { QStringLiteral("1999ABmc.isd: archivio corretto") });
    EXPECT_EQ(record(mc), prima);
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(Riparazione, UnaPaginaDiRecordSiSalvaMaLaRigaResta)
{
    // The damage returns how many records it took away. With zero the comparisons below would
    // prove nothing about a loss.
    const int persi = RovinaFoglia(fileMc, QStringLiteral("dati"));
    ASSERT_GT(persi, 0);
    VALL3 f;
    sfoglia(f, fileMc);
    EXPECT_EQ(
        righe(f.List1), QStringList { QStringLiteral("1999ABmc.isd: record danneggiati Grp=0") });
    ripara(f, 0);
    EXPECT_EQ(f.List1->count(), 1) << "records were lost: the line stays";
    // The size rules out any further loss, and the search in prima rules out records that came
    // back altered.
    const auto dopo = record(mc);
    EXPECT_EQ(dopo.size(), prima.size() - persi);
    for (const auto& r : dopo) EXPECT_TRUE(prima.contains(r)) << r.first.toStdString();
    const QDir tenuti(utilita::CartellaDanneggiati(cartella()));
    const QStringList cartelle = tenuti.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(cartelle.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(tenuti.filePath(cartelle[0] + QStringLiteral("/1999ABmc.isd"))));

    // The line stayed because of the lost records, yet the file itself is well formed again, so a
    // new report finds it correct.
    sfoglia(f, fileMc);
    EXPECT_EQ(righe(f.List1), QStringList { QStringLiteral("1999ABmc.isd: archivio corretto") });
}

// Two journal lines whose stored keys another program swapped, and an index taken away: the
// index alone does not mend the journal, so its line stays and the walk along the keys still
// stops; the repair of the keys mends the journal, whose line goes, and the walk is whole.
TEST_F(Riparazione, LeChiaviScambiateSiRiparanoEUnIndiceDaSoloNonBasta)
{
    // The swap goes through 'x' so that no two rows hold the same chiave at any step: row 7 takes
    // 'x', row 700 takes 00000007, then row 7 takes 00000700. The rows are found by chiavet, which
    // does not change.
    ASSERT_TRUE(EseguiSql(fileMc,
        "UPDATE dati SET chiave='x' WHERE chiavet='00000007';"
        "UPDATE dati SET chiave='00000007' WHERE chiavet='00000700';"
        "UPDATE dati SET chiave='00000700' WHERE chiavet='00000007'; DROP INDEX ix8;"));
    ASSERT_LT(record(mc).size(), prima.size()) << "the walk stops";
    const QString chiavi
        = QStringLiteral("1999ABmc.isd: chiavi registrate diverse dalle chiavi dei record Grp=0");
    const QString indice = QStringLiteral("1999ABmc.isd: indice del campo 8 mancante Grp=8");
    VALL3 f;
    sfoglia(f, fileMc);
    ASSERT_EQ(righe(f.List1), (QStringList { chiavi, indice }));

    ripara(f, 1);
    EXPECT_EQ(righe(f.List1), (QStringList { chiavi, indice })) << "not mended: the line stays";
    EXPECT_LT(record(mc).size(), prima.size()) << "the walk still stops";
    EXPECT_TRUE(cinqueAperti());

    ripara(f, 0);
    EXPECT_EQ(righe(f.List1), QStringList { indice });
    EXPECT_EQ(record(mc), prima);
    // The index line has moved up from row 1 to row 0.
    ripara(f, 0);
    EXPECT_EQ(f.List1->count(), 0);
    sfoglia(f, fileMc);
    EXPECT_EQ(righe(f.List1), QStringList { QStringLiteral("1999ABmc.isd: archivio corretto") });
    EXPECT_EQ(record(mc), prima);
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(Riparazione, UnArchivioTenutoApertoSiRiparaERiapre)
{
    // Unlike mc, pc is one of the five archives the program keeps open, so the form must let go of
    // its own handle to repair it and open it again afterwards.
    const QString pc = nomeArchivio(catalogo::pc) + QStringLiteral(".isd");
    ASSERT_TRUE(EseguiSql(pc, "DROP INDEX ix4"));
    VALL3 f;
    sfoglia(f, pc);
    EXPECT_EQ(righe(f.List1),
        QStringList { QStringLiteral("1999ABpc.isd: indice del campo 4 mancante Grp=4") });
    ripara(f, 0);
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_TRUE(cinqueAperti());
    sfoglia(f, pc);
    EXPECT_EQ(righe(f.List1), QStringList { QStringLiteral("1999ABpc.isd: archivio corretto") });
}

TEST_F(Riparazione, UnFileApertoAltroveNonSiTocca)
{
    RovinaFoglia(fileMc, QStringLiteral("ix8"));
    VALL3 f;
    sfoglia(f, fileMc);
    ASSERT_EQ(f.List1->count(), 1);
    const QByteArray primaDi = impronta(fileMc);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), mc);
    auto figlio = avviaFiglio(QStringLiteral("UtilitaFiglio.TieneAperto"), env);
    // The child must have reported the file open before the repair starts, or the two would race.
    ASSERT_TRUE(attendiRiga(figlio.get(), "APERTO"));
    ripara(f, 0);
    EXPECT_EQ(f.List1->count(), 1);
    EXPECT_EQ(impronta(fileMc), primaDi);
    figlio->kill();
    figlio->waitForFinished();
}

TEST_F(Riparazione, SfogliaAnnullatoNonCambiaNulla)
{
    RovinaFoglia(fileMc, QStringLiteral("ix8"));
    VALL3 f;
    sfoglia(f, fileMc);
    const QStringList elenco = righe(f.List1);
    const qint32 handlePc = hPc;
    // An empty choice stands for a dialog dismissed without a file.
    modali.sceglieFile(std::nullopt);
    f.Command1->click();
    EXPECT_EQ(f.text1->text(), fileMc);
    EXPECT_EQ(righe(f.List1), elenco);
    EXPECT_EQ(hPc, handlePc) << "no archive closed and opened again";

    // No line selected, or one without a group: nothing repaired, the archives reopened.
    f.List1->clearSelection();
    f.Command2->click();
    EXPECT_EQ(righe(f.List1), elenco);
    EXPECT_TRUE(cinqueAperti());
}

// Escape is sent to the list and not to the window, to show that the key gets through from the
// control that has the focus.
TEST_F(Riparazione, EscChiudeDaOgniControllo)
{
    VALL3 f;
    f.show();
    f.List1->setFocus();
    QTest::keyClick(f.List1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// From the keyboard: the list entered by Tab outlines nothing, Down chooses its one line and
// "&Ripara" repairs it.
TEST_F(Riparazione, DallaTastieraGiuSceglieLaRigaDaRiparare)
{
    using namespace tastiera;
    RovinaFoglia(fileMc, QStringLiteral("ix8"));
    VALL3 f;
    mostraAttiva(&f);
    ASSERT_EQ(fuoco(), f.Command1);
    modali.sceglieFile(fileMc);
    alt(Qt::Key_S);
    ASSERT_EQ(f.List1->count(), 1);
    tabFino(f.List1);
    // Focus alone must not make a row current, or Alt+R could repair a line nobody chose.
    EXPECT_EQ(f.List1->currentItem(), nullptr);
    tasto(Qt::Key_Down);
    alt(Qt::Key_R);
    EXPECT_EQ(f.List1->count(), 0) << "the repaired line goes";
    modali.sceglieFile(fileMc);
    alt(Qt::Key_S);
    EXPECT_EQ(righe(f.List1), QStringList { QStringLiteral("1999ABmc.isd: archivio corretto") });
    EXPECT_EQ(record(mc), prima);
}
