#include "manutenzione/VALL1.h"
#include "manutenzione/VALL2.h"
#include "manutenzione/ambiente.h"
#include "piattaforma/vmx/istantanea.h"
#include "piattaforma/vmx/utilitaarchivi.h"
#include "support/danni.h"
#include "support/ripristinosospeso.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sqlite3.h>

#include <iterator>

namespace {

QStringList righe(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}

const char* const kOrdine[] = { "1999ABct", "1999ABpc", "1999ABiv", "1999ABia", "1999ABic",
    "1999ABtt", "1999ABmc", "ABax", "1999ABsi", "1999ABsd", "1999ABst", "1999ABsf", "ABce", "param",
    "gg", "cpag", "civa", "dataz" };

} // namespace

class ControlloArchivi : public ProvaManutenzione {
protected:
    QStringList tuttiOk() const
    {
        QStringList out;
        for (const char* n : kOrdine)
            out << QStringLiteral("OK archivio ") + cartella() + QLatin1String(n);
        return out;
    }

    // A run of the index rebuild, started with Enter, after which every archive is sound.
    void ricostruzioneRiuscita()
    {
        RisponditoreProva box;
        VALL2 f;
        f.show();
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_EQ(righe(f.List1), tuttiOk());
        EXPECT_EQ(box.testi(),
            QStringList { QStringLiteral("La ricostruzione degli indici è stata effettuata") });
        EXPECT_TRUE(cinqueAperti());
    }
};

TEST(RigaEsito, ScriveIlCodiceComeStr)
{
    EXPECT_EQ(RigaEsito(0, QStringLiteral("/d/gg")), QStringLiteral("OK archivio /d/gg"));
    EXPECT_EQ(
        RigaEsito(5, QStringLiteral("/d/gg")), QStringLiteral("ERRORE  5  su archivio /d/gg"));
    EXPECT_EQ(
        RigaEsito(-1, QStringLiteral("/d/gg")), QStringLiteral("ERRORE -1  su archivio /d/gg"));
}

TEST_F(ControlloArchivi, UnaVerificaSanaElencaDiciottoArchiviInOrdine)
{
    VALL1 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Verifica archivi"));
    EXPECT_EQ(f.List1->font().family(), QStringLiteral("Courier New"));
    f.Command1->click();
    EXPECT_EQ(righe(f.List1), tuttiOk());
    ASSERT_EQ(risposte.boxes().size(), 1);
    EXPECT_EQ(risposte.ultimo().prompt, QStringLiteral("Gli archivi sono corretti"));
    EXPECT_EQ(risposte.ultimo().stile, 64);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(risposte.beeps(), 0);
    EXPECT_TRUE(cinqueAperti());

    f.Command1->click();
    EXPECT_EQ(righe(f.List1).size(), 18) << "a second run starts from an empty list";
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(ControlloArchivi, UnArchivioMancanteDaErroreBeepERiepilogo)
{
    ASSERT_TRUE(QFile::remove(cartella() + QStringLiteral("1999ABmc.isd")));
    VALL1 f;
    f.show();
    QTest::keyClick(&f, Qt::Key_Return);
    QStringList attese = tuttiOk();
    attese[6] = QStringLiteral("ERRORE  1  su archivio ") + cartella() + QStringLiteral("1999ABmc");
    EXPECT_EQ(righe(f.List1), attese);
    EXPECT_EQ(risposte.sequenza(),
        (QStringList { RisponditoreProva::kBeep, QStringLiteral("Ci sono errori negli archivi") }));
    EXPECT_EQ(risposte.ultimo().stile, 64);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_TRUE(cinqueAperti());
    EXPECT_FALSE(QFileInfo::exists(cartella() + QStringLiteral("1999ABmc.isd")));
}

TEST_F(ControlloArchivi, GliOriginaliDiUnRipristinoInterrottoTornanoPrimaOLaVerificaNonSiFa)
{
    // An archive every company uses.
    RipristinoUcciso(cartella(), { QStringLiteral("cpag.isd") });
    VALL1 f;
    mostraAttiva(&f);
    {
        RisponditoreProva box;
        // Its original cannot be read back, a folder standing in its place.
        const Ostacolo cartellaAlPosto(
            cartella() + QStringLiteral("cpag.isd.originale"), Ostacolo::Tipo::Cartella);
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_EQ(box.sequenza(),
            RifiutoPerOriginale(QStringLiteral("L'operazione non può essere effettuata"),
                QStringLiteral("cpag.isd")));
        EXPECT_EQ(f.List1->count(), 0);
        EXPECT_TRUE(ConCopia(cartella() + QStringLiteral("cpag")));
        EXPECT_TRUE(cinqueAperti());
    }

    RisponditoreProva box;
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(righe(f.List1), tuttiOk());
    EXPECT_EQ(box.testi(), QStringList { QStringLiteral("Gli archivi sono corretti") });
    EXPECT_FALSE(ConCopia(cartella() + QStringLiteral("cpag"))) << "the original is back";
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(ControlloArchivi, LaRicostruzioneRimetteUnIndiceTolto)
{
    {
        sqlite3* db = nullptr;
        const QByteArray f = QFile::encodeName(cartella() + QStringLiteral("1999ABpc.isd"));
        ASSERT_EQ(sqlite3_open(f.constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "DROP INDEX ix4", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QString report;
    qint32 extra = 0;
    ASSERT_EQ(VTVal(nomeArchivio(catalogo::pc), report, 0, extra), 4) << report.toStdString();

    VALL2 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ricostruzione indici archivi"));
    ASSERT_NE(f.Label1, nullptr);
    EXPECT_EQ(
        f.Label1->text(), QStringLiteral("Effettuare le copie di backup prima di confermare"));
    EXPECT_TRUE(f.Label1->font().bold());
    EXPECT_EQ(f.Label1->font().pointSize(), 12);
    f.Command1->click();
    EXPECT_EQ(righe(f.List1), tuttiOk());
    EXPECT_EQ(risposte.testi(),
        QStringList { QStringLiteral("La ricostruzione degli indici è stata effettuata") });
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_TRUE(cinqueAperti());
    EXPECT_EQ(VTVal(nomeArchivio(catalogo::pc), report, 0, extra), 0) << report.toStdString();
}

// One account of the chart that another program moved to the end of the index of descriptions,
// its description as it was: a walk along that index fails there instead of going back, the
// verification names the chart, the index rebuild mends it, and the walk is whole again.
TEST_F(ControlloArchivi, UnIndiceScrittoAManoSiNominaELaRicostruzioneLoRimette)
{
    ASSERT_TRUE(EseguiSql(cartella() + QStringLiteral("1999ABpc.isd"),
        "UPDATE dati SET k1='~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~' WHERE seq=(SELECT min(seq) FROM "
        "dati)"));
    const auto percorri = [](int& letti) {
        RecPc r;
        QString valore, chiave;
        VmxBOF(hPc, 1);
        int esito = 0;
        for (letti = 0; letti < 10000; ++letti)
            if ((esito = VmxGet(hPc, 1, 2, QString(), valore, chiave, r)) != 0) break;
        return esito;
    };
    int letti = 0;
    EXPECT_EQ(percorri(letti), vmx::ERRORE_DISCO);

    {
        RisponditoreProva box;
        VALL1 f;
        f.show();
        QTest::keyClick(&f, Qt::Key_Return);
        QStringList attese = tuttiOk();
        attese[1]
            = QStringLiteral("ERRORE  4  su archivio ") + cartella() + QStringLiteral("1999ABpc");
        EXPECT_EQ(righe(f.List1), attese);
        EXPECT_EQ(box.sequenza(),
            (QStringList {
                RisponditoreProva::kBeep, QStringLiteral("Ci sono errori negli archivi") }));
        EXPECT_TRUE(cinqueAperti());
    }
    ricostruzioneRiuscita();
    QString report;
    qint32 extra = 0;
    EXPECT_EQ(VTVal(nomeArchivio(catalogo::pc), report, 0, extra), 0) << report.toStdString();
    EXPECT_EQ(percorri(letti), vmx::NON_TROVATO);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(
                  QFile::encodeName(cartella() + QStringLiteral("1999ABpc.isd")).constData(), &db),
        SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM dati WHERE k1 IS NOT NULL", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(letti, sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
}

namespace {

// Files that a user copying files about puts in archives' places: each sound to SQLite, but
// another kind of archive than its name stands for (the copy written through SQLite's backup), or
// no database at all.
struct FileAlPosto {
    const char* nome;
    QList<std::pair<const char*, const char*>> copie; // file of the data directory -> file
    bool mcIlleggibile;
    QList<std::pair<int, int>> errori; // place in kOrdine -> code of its line
    QString riepilogo; // the closing box of a run with errors; empty when there are none
};

void PrintTo(const FileAlPosto& c, std::ostream* os)
{
    *os << c.nome;
}

} // namespace

class ArchiviAlPosto : public ControlloArchivi,
                       public ::testing::WithParamInterface<FileAlPosto> { };

// The verification calls wrong what the program's own open refuses, and names each file of another
// kind with its reason as the backup does; the index rebuild cannot make such a file the archive
// and says the same. A file of the same layout under another year's name is that archive.
TEST_P(ArchiviAlPosto, SiNominaCioCheLAperturaRifiuta)
{
    const FileAlPosto& c = GetParam();
    for (const auto& [da, a] : c.copie) {
        ASSERT_EQ(vmx::Sostituisci(cartella() + QLatin1String(da) + QStringLiteral(".isd"),
                      cartella() + QLatin1String(a) + QStringLiteral(".isd")),
            0);
    }
    if (c.mcIlleggibile)
        ScriviFile(cartella() + QStringLiteral("1999ABmc.isd"), QByteArray(8192, '\x7f'));
    QStringList attese = tuttiOk();
    for (const auto& [posto, codice] : c.errori) {
        attese[posto] = QStringLiteral("ERRORE  %1  su archivio ").arg(codice) + cartella()
            + QLatin1String(kOrdine[posto]);
    }

    const auto esegui = [&](FinestraControlloArchivi& f, const QString& riuscita) {
        RisponditoreProva box;
        f.show();
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_EQ(righe(f.List1), attese);
        if (c.riepilogo.isEmpty()) {
            EXPECT_EQ(box.sequenza(), QStringList { riuscita });
        } else {
            EXPECT_EQ(box.sequenza(), (QStringList { RisponditoreProva::kBeep, c.riepilogo }));
            EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
        }
        EXPECT_TRUE(cinqueAperti());
    };
    {
        SCOPED_TRACE("verifica");
        VALL1 f;
        esegui(f, QStringLiteral("Gli archivi sono corretti"));
    }
    {
        SCOPED_TRACE("ricostruzione");
        VALL2 f;
        esegui(f, QStringLiteral("La ricostruzione degli indici è stata effettuata"));
    }

    for (qsizetype i = 0; i < qsizetype(std::size(kOrdine)); ++i) {
        qint32 h = 0;
        const int aperto = VmxOpen(cartella() + QLatin1String(kOrdine[i]), 0, 3, h);
        if (aperto == 0) VmxClose(h);
        EXPECT_EQ(aperto == 0, attese[i].startsWith(QStringLiteral("OK "))) << kOrdine[i];
    }
    // The repair window lists the reason, with no group it could repair.
    for (const auto& [posto, codice] : c.errori) {
        if (codice != utilita::ALTRO_TIPO) continue;
        QString report;
        qint32 extra = 0;
        VTVal(cartella() + QLatin1String(kOrdine[posto]), report, 0, extra);
        EXPECT_EQ(report,
            QLatin1String(kOrdine[posto])
                + QStringLiteral(".isd: non è del tipo che il suo nome indica,"));
    }
}

INSTANTIATE_TEST_SUITE_P(Copie, ArchiviAlPosto,
    ::testing::Values(
        FileAlPosto { "TtConIDatiDiSt", { { "1999ABst", "1999ABtt" } }, false, { { 5, 9 } },
            QStringLiteral("Ci sono errori negli archivi\r\rQuesti archivi non sono del tipo che "
                           "il loro nome indica:\r1999ABtt.isd\r\rIl programma non li apre: "
                           "sostituirli con gli archivi giusti.") },
        FileAlPosto { "CpagConIDatiDiGgETtDiSt", { { "gg", "cpag" }, { "1999ABst", "1999ABtt" } },
            false, { { 5, 9 }, { 15, 9 } },
            QStringLiteral("Ci sono errori negli archivi\r\rQuesti archivi non sono del tipo che "
                           "il loro nome indica:\r1999ABtt.isd\rcpag.isd\r\rIl programma non li "
                           "apre: sostituirli con gli archivi giusti.") },
        // A file that is no database is no archive at all: named by its line only.
        FileAlPosto { "McIlleggibileETtDiSt", { { "1999ABst", "1999ABtt" } }, true,
            { { 5, 9 }, { 6, 2 } },
            QStringLiteral("Ci sono errori negli archivi\r\rQuesti archivi non sono del tipo che "
                           "il loro nome indica:\r1999ABtt.isd\r\rIl programma non li apre: "
                           "sostituirli con gli archivi giusti.") },
        FileAlPosto { "SdDellAnnoPrima", { { "1998ABsd", "1999ABsd" } }, false, {}, {} }),
    [](const auto& info) { return std::string(info.param.nome); });

class ChiaviDelGiornale : public ControlloArchivi {
protected:
    void SetUp() override
    {
        ControlloArchivi::SetUp();
        mc = nomeArchivio(catalogo::mc);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(mc, 0, 3, h), 0);
        for (int i = 1; i <= 6; ++i) {
            RecMc r;
            r.datareg = QStringLiteral("1999031%1").arg(i);
            r.conto = QStringLiteral("1000%1").arg(i);
            r.numreg = chiaveMc(i);
            r.descrizione = QStringLiteral("Riga %1").arg(i);
            r.dare = i;
            ASSERT_EQ(VmxPut(h, chiaveMc(i), r, 1), 0);
        }
        VmxClose(h);
        prima = record(mc);
    }

    // The code a walk along the journal's keys ends with, and the lines it read.
    int percorri(QList<std::pair<QString, vmx::Valori>>& letti) const
    {
        letti.clear();
        qint32 h = 0;
        if (const int c = VmxOpen(mc, 0, 3, h)) return c;
        QString valore, chiave;
        vmx::Valori r;
        int esito;
        while ((esito = VmxGet(h, 0, 2, QString(), valore, chiave, r)) == 0)
            letti.append({ chiave, r });
        VmxClose(h);
        return esito;
    }

    QString fileMc() const { return mc + QStringLiteral(".isd"); }
    QStringList conRiga(int posto, const QString& riga) const
    {
        QStringList out = tuttiOk();
        out[posto] = riga;
        return out;
    }

    QString mc;
    QList<std::pair<QString, vmx::Valori>> prima;
};

// Journal lines whose stored keys another program wrote over, each line's own key intact: the
// walk along the keys stops at the first, the verification names the journal, the index rebuild
// gives every line its own key back, and then the walk is whole and the verification finds
// nothing.
TEST_F(ChiaviDelGiornale, LaRicostruzioneRidaAOgniRigaLaSuaChiave)
{
    struct Caso {
        const char* nome;
        const char* sql;
    } casi[] = {
        { "due scambiate",
            "UPDATE dati SET chiave='x' WHERE chiavet='00000002';"
            "UPDATE dati SET chiave='00000002' WHERE chiavet='00000005';"
            "UPDATE dati SET chiave='00000005' WHERE chiavet='00000002';" },
        { "tre in giro",
            "UPDATE dati SET chiave='x' WHERE chiavet='00000001';"
            "UPDATE dati SET chiave='00000001' WHERE chiavet='00000004';"
            "UPDATE dati SET chiave='00000004' WHERE chiavet='00000006';"
            "UPDATE dati SET chiave='00000006' WHERE chiavet='00000001';" },
        { "una spostata dove nessuna sta",
            "UPDATE dati SET chiave='00000099' WHERE chiavet='00000003'" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(EseguiSql(fileMc(), c.sql));
        QList<std::pair<QString, vmx::Valori>> letti;
        EXPECT_EQ(percorri(letti), vmx::ERRORE_DISCO);
        EXPECT_LT(letti.size(), prima.size());
        {
            RisponditoreProva box;
            VALL1 f;
            f.show();
            QTest::keyClick(&f, Qt::Key_Return);
            EXPECT_EQ(righe(f.List1), conRiga(6, QStringLiteral("ERRORE  4  su archivio ") + mc));
            EXPECT_EQ(box.sequenza(),
                (QStringList {
                    RisponditoreProva::kBeep, QStringLiteral("Ci sono errori negli archivi") }));
        }
        ricostruzioneRiuscita();
        EXPECT_EQ(percorri(letti), vmx::NON_TROVATO);
        EXPECT_EQ(letti, prima);
        RisponditoreProva box;
        VALL1 f;
        f.show();
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_EQ(righe(f.List1), tuttiOk());
        EXPECT_EQ(box.testi(), QStringList { QStringLiteral("Gli archivi sono corretti") });
    }
}

// Two journal lines that another program gave one key: no rebuild can keep both, so the journal
// is left as it was and its line tells the error; the summary says there are errors.
TEST_F(ChiaviDelGiornale, DueRigheConUnaChiaveNonSiDiconoRicostruite)
{
    ASSERT_TRUE(EseguiSql(fileMc(), "UPDATE dati SET chiavet='00000002' WHERE chiavet='00000003'"));
    const QByteArray rovinato = LeggiFile(fileMc());
    VALL2 f;
    f.show();
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(righe(f.List1), conRiga(6, QStringLiteral("ERRORE  3  su archivio ") + mc));
    EXPECT_EQ(risposte.sequenza(),
        (QStringList { RisponditoreProva::kBeep, QStringLiteral("Ci sono errori negli archivi") }));
    EXPECT_TRUE(cinqueAperti());
    EXPECT_EQ(LeggiFile(fileMc()), rovinato);

    QString report;
    qint32 extra = 0;
    EXPECT_EQ(VTVal(mc, report, 0, extra), 3);
    EXPECT_EQ(report, QStringLiteral("1999ABmc.isd: record con la stessa chiave Grp=0,"));
}

TEST_F(ControlloArchivi, EscChiudeSenzaToccareGliArchivi)
{
    VALL2 f;
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_TRUE(cinqueAperti());
}
