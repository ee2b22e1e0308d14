#include "piattaforma/vmx/attesa.h"
#include "piattaforma/vmx/blocchi.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/istantanea.h"
#include "piattaforma/vmx/ordine.h"
#include "piattaforma/vmx/ordinearchivio.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/tracciato.h"
#include "piattaforma/vmx/vmx.h"
#include "support/altraversione.h"
#include "support/danni.h"
#include "support/figlio.h"
#include "support/fileblocchi.h"
#include "support/registro.h"
#include "support/ripristinosospeso.h"
#include "support/risponditore.h"
#include "support/tenuta.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A small record with every field type and two indexes: field 1 (8 chars) and field 2 (3 chars).
struct RecProva {
    QString testo;
    QString sigla;
    double importo = 0;
    qint16 intero = 0;
    qint32 lungo = 0;
    QString elenco[3];
    template <class V> void campi(V&& v)
    {
        v(testo);
        v(sigla);
        v(importo);
        v(intero);
        v(lungo);
        for (auto& e : elenco) v(e);
    }
};
const QString kSpecProva = QStringLiteral("x8$,X3$,#,%,&,A3$");

class Vmx : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SegnaCartellaDati(dir.path());
        nome = dir.path() + QStringLiteral("/1999ABzz");
        ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpecProva), 0);
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    }
    void TearDown() override
    {
        vmx::prova::Azzera();
        vmx::ChiudiTutto();
    }

    void metti(const QString& chiave, const QString& testo, const QString& sigla = QString())
    {
        RecProva r;
        r.testo = testo;
        r.sigla = sigla;
        ASSERT_EQ(VmxPut(h, chiave, r, 1), 0) << chiave.toStdString();
    }

    // Records "00001" to "03000", their text "T" and the number on seven digits, the archive then
    // closed so that a test can damage its file.
    void riempiChiuso()
    {
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int n = 1; n <= 3000; ++n)
            metti(QString::number(n).rightJustified(5, QLatin1Char('0')),
                QStringLiteral("T%1").arg(n, 7, 10, QLatin1Char('0')));
        ASSERT_EQ(vmx::FineTransazione(), 0);
        vmx::ChiudiTutto();
    }

    // The primary keys returned by a whole scan in mode `modo` from `inizio`.
    QStringList scorri(int indice, int modo)
    {
        QStringList chiavi;
        RecProva r;
        QString vi, pk;
        while (VmxGet(h, indice, modo, QString(), vi, pk, r) == 0) chiavi << pk;
        return chiavi;
    }

    QTemporaryDir dir;
    QString nome;
    qint32 h = 0;
};

} // namespace

// Every program that shares a data directory, whatever its version, must lock a record on the
// same byte of the lock file: FNV-1a of the UTF-8 of archive, NUL and key, past 2^33.
TEST(VmxBlocchi, UnRecordSiBloccaSulByteDiSempre)
{
    QTemporaryDir dir;
    SegnaCartellaDati(dir.path());
    const QString cartella = dir.path() + QLatin1Char('/');
    const auto atteso = [](const QString& archivio, const QString& chiave) {
        quint64 h = 1469598103934665603ULL;
        for (const char c : (archivio + QChar(0) + chiave).toUtf8()) {
            h ^= quint8(c);
            h *= 1099511628211ULL;
        }
        return (qint64(1) << 33) + qint64(h % (quint64(1) << 31));
    };
    const int fd = ::open((cartella + QStringLiteral("zelvo.lck")).toLocal8Bit().constData(),
        O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    const auto tenuto = [fd](qint64 posizione) {
        struct flock fl { };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = posizione;
        fl.l_len = 1;
        return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    };
    const std::pair<QString, QString> casi[] = {
        { QStringLiteral("2026ABpc"), QStringLiteral("01001001") },
        { QStringLiteral("2026ABpc"), QString() },
        { QStringLiteral("1999ABa"), QStringLiteral("Citt\u00e0 \u20ac") },
        { QStringLiteral("2026ABmc"), QString::fromUtf16(u"\U0001F600 chiave") },
    };
    for (const auto& [archivio, chiave] : casi) {
        SCOPED_TRACE(chiave.toStdString());
        ASSERT_EQ(vmx::blocchi::Blocca(cartella, archivio, chiave), 0);
        EXPECT_TRUE(tenuto(atteso(archivio, chiave)));
        vmx::blocchi::Sblocca(cartella, archivio, chiave);
        EXPECT_FALSE(tenuto(atteso(archivio, chiave)));
    }
    ::close(fd);
}

TEST(VmxSpec, OgniSpecDelCatalogoEAccettataEQuelleMalformateNo)
{
    struct Caso {
        const char* spec;
        int campi;
        int colonne;
    } casi[] = {
        { "x40$,$,$,$,%,%,$", 7, 7 },
        { "$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$", 43, 43 },
        { "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,"
          "%,%,$,#,$,$,#,%,$,#,#,%,$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$",
            62, 152 },
        { "x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$", 16, 16 },
        { "#############", 13, 13 },
        { "&,$", 2, 2 },
        { "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#", 13, 13 },
    };
    for (const Caso& c : casi) {
        vmx::Spec s;
        ASSERT_TRUE(vmx::AnalizzaSpec(QString::fromLatin1(c.spec), s)) << c.spec;
        EXPECT_EQ(s.campi.size(), c.campi) << c.spec;
        EXPECT_EQ(s.colonne, c.colonne) << c.spec;
    }
    vmx::Spec pc;
    vmx::AnalizzaSpec(QString::fromLatin1(casi[2].spec), pc);
    EXPECT_EQ(pc.campi[17].lunghezzaIndice, 15);
    EXPECT_EQ(pc.campi[59].elementi, 31);

    QTemporaryDir dir;
    for (const char* male : { "", "x$", "A$", "?", "$,", "x0$", "A31", "$,,$", "xA3$", "x5A3$" }) {
        const QString nome = dir.path() + QStringLiteral("/male");
        EXPECT_EQ(VmxCreate(nome, 5, 0, 0, 0, QString::fromLatin1(male)), vmx::SPEC_ERRATA) << male;
        EXPECT_FALSE(vmx::Esiste(nome)) << male;
    }
}

TEST_F(Vmx, OgniCampoAttraversaLInterfacciaIntero)
{
    RecProva w;
    w.testo = QStringLiteral("àèìòù ¯");
    w.sigla = QStringLiteral("AB");
    w.importo = -1936.27;
    w.intero = -32768;
    w.lungo = 2147483647;
    w.elenco[0] = QStringLiteral("uno");
    w.elenco[2] = QStringLiteral("tre");
    ASSERT_EQ(VmxPut(h, QStringLiteral("00001"), w, 1), 0);
    RecProva r;
    QString vi, pk;
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, r), 0);
    EXPECT_EQ(r.testo, w.testo);
    EXPECT_EQ(r.sigla, w.sigla);
    EXPECT_EQ(r.importo, w.importo);
    EXPECT_EQ(r.intero, w.intero);
    EXPECT_EQ(r.lungo, w.lungo);
    EXPECT_EQ(r.elenco[0], w.elenco[0]);
    EXPECT_EQ(r.elenco[1], QString());
    EXPECT_EQ(r.elenco[2], w.elenco[2]);
    EXPECT_EQ(pk, QStringLiteral("00001"));
    EXPECT_EQ(vi, QStringLiteral("00001"));

    // Array elements are kept together: texts that look like the way they are kept.
    RecProva x;
    x.elenco[0] = QStringLiteral("3:ab");
    x.elenco[1] = QStringLiteral(":");
    x.elenco[2] = QStringLiteral("é¯12:");
    ASSERT_EQ(VmxPut(h, QStringLiteral("00002"), x, 1), 0);
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00002"), vi, pk, r), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.elenco[i], x.elenco[i]) << i;
}

TEST_F(Vmx, LettureEsatteSuccessivePrecedentiSuChiavePrimariaESecondaria)
{
    metti(QStringLiteral("00003"), QStringLiteral("CARLO"));
    metti(QStringLiteral("00001"), QStringLiteral("ANNA"));
    metti(QStringLiteral("00002"), QStringLiteral("BRUNO"));
    RecProva r;
    QString vi, pk;

    // Fresh open: mode 2 starts at the first record, mode 4 fails.
    EXPECT_EQ(scorri(0, 2), (QStringList { "00001", "00002", "00003" }));
    EXPECT_EQ(VmxGet(h, 0, 2, QString(), vi, pk, r), 1) << "sticky end";
    EXPECT_EQ(scorri(0, 4), (QStringList { "00003", "00002", "00001" }));
    EXPECT_EQ(VmxGet(h, 0, 4, QString(), vi, pk, r), 1) << "sticky start";
    EXPECT_EQ(VmxGet(h, 0, 4, QString(), vi, pk, r), 1);

    ASSERT_EQ(VmxGet(h, 1, 1, QStringLiteral("BRUNO"), vi, pk, r), 0);
    EXPECT_EQ(pk, QStringLiteral("00002"));
    EXPECT_EQ(vi, QStringLiteral("BRUNO"));
    ASSERT_EQ(VmxGet(h, 1, 2, QStringLiteral("ignored"), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("CARLO"));
    ASSERT_EQ(VmxGet(h, 1, 4, QString(), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("BRUNO"));
    ASSERT_EQ(VmxGet(h, 1, 4, QString(), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("ANNA"));

    // A miss positions between its neighbours, both ways.
    const RecProva prima = r;
    QString viPrima = vi, pkPrima = pk;
    EXPECT_EQ(VmxGet(h, 1, 1, QStringLiteral("BZ"), vi, pk, r), 1);
    EXPECT_EQ(r.testo, prima.testo) << "a miss leaves the buffer untouched";
    EXPECT_EQ(vi, viPrima);
    EXPECT_EQ(pk, pkPrima);
    ASSERT_EQ(VmxGet(h, 1, 2, QString(), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("CARLO"));
    EXPECT_EQ(VmxGet(h, 1, 1, QStringLiteral("BZ"), vi, pk, r), 1);
    ASSERT_EQ(VmxGet(h, 1, 4, QString(), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("BRUNO"));
    EXPECT_EQ(VmxGet(h, 1, 1, QStringLiteral("ZZZ"), vi, pk, r), 1);
    EXPECT_EQ(VmxGet(h, 1, 2, QString(), vi, pk, r), 1);

    // BOF starts the index again; the primary index kept its own place meanwhile.
    ASSERT_EQ(VmxBOF(h, 1), 0);
    ASSERT_EQ(VmxGet(h, 1, 2, QString(), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("ANNA"));
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, r), 0);
    ASSERT_EQ(VmxGet(h, 1, 2, QString(), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("BRUNO"));
    ASSERT_EQ(VmxGet(h, 0, 2, QString(), vi, pk, r), 0);
    EXPECT_EQ(pk, QStringLiteral("00002"));
}

TEST_F(Vmx, ValoriUgualiTornanoNellOrdineDiScritturaAncheDopoUnaRiscrittura)
{
    // Str keys: " 10" sorts before " 9" as text; the index must not follow the primary key.
    metti(QStringLiteral(" 9"), QStringLiteral("19990101"));
    metti(QStringLiteral(" 10"), QStringLiteral("19990101"));
    metti(QStringLiteral(" 8"), QStringLiteral("19990101"));
    metti(QStringLiteral(" 11"), QStringLiteral("19990102"));
    EXPECT_EQ(scorri(1, 2), (QStringList { " 9", " 10", " 8", " 11" }));
    EXPECT_EQ(scorri(1, 4), (QStringList { " 11", " 8", " 10", " 9" }));

    RecProva r;
    QString vi, pk;
    ASSERT_EQ(VmxGet(h, 1, 1, QStringLiteral("19990101"), vi, pk, r), 0);
    EXPECT_EQ(pk, QStringLiteral(" 9")) << "mode 1 returns the first written";
    r.importo = 5;
    ASSERT_EQ(VmxPut(h, QStringLiteral(" 9"), r, 2), 0);
    ASSERT_EQ(VmxPut(h, QStringLiteral(" 9"), r, 0), 0);
    ASSERT_EQ(VmxBOF(h, 1), 0);
    EXPECT_EQ(scorri(1, 2), (QStringList { " 9", " 10", " 8", " 11" }))
        << "a rewrite keeps a record's place";
}

// Long runs of one value span many read-ahead batches (they grow up to 256 records): each
// comes back in write order, in both directions and from a mode-1 start.
TEST_F(Vmx, LungheSerieDiValoriUgualiAttraversanoILotti)
{
    QStringList aaa, bbb, ccc;
    for (int i = 0; i < 700; ++i) {
        const QString chiave = QString::number(i).rightJustified(5, QLatin1Char('0'));
        const QString sigla = i % 3 == 0 ? QStringLiteral("BBB")
            : i < 350                    ? QStringLiteral("AAA")
                                         : QStringLiteral("CCC");
        metti(chiave, QStringLiteral("x"), sigla);
        (sigla == QLatin1String("AAA") ? aaa : sigla == QLatin1String("BBB") ? bbb : ccc) << chiave;
    }
    const QStringList tutti = aaa + bbb + ccc;
    QStringList indietro = tutti;
    std::reverse(indietro.begin(), indietro.end());
    EXPECT_EQ(scorri(2, 2), tutti);
    EXPECT_EQ(scorri(2, 4), indietro);

    RecProva r;
    QString vi, pk;
    ASSERT_EQ(VmxGet(h, 2, 1, QStringLiteral("BBB"), vi, pk, r), 0);
    EXPECT_EQ(pk, bbb.first());
    EXPECT_EQ(scorri(2, 2), bbb.mid(1) + ccc);
    ASSERT_EQ(VmxGet(h, 2, 1, QStringLiteral("BBB"), vi, pk, r), 0);
    QStringList primaDi = aaa;
    std::reverse(primaDi.begin(), primaDi.end());
    EXPECT_EQ(scorri(2, 4), primaDi);
}

// A report's read of a few fields: the records of a whole scan in the same order as mode-2 reads,
// across its batches and long runs of one value, from any starting value, with only the fields
// asked set.
TEST_F(Vmx, LaLetturaDiCampiSceltiSegueLOrdineDellIndice)
{
    QStringList attese;
    for (int i = 0; i < 2500; ++i) {
        RecProva r;
        r.testo = QStringLiteral("T%1").arg(i);
        r.sigla = i % 7 == 0 ? QStringLiteral("BBB") : i < 1800 ? QStringLiteral("AAA") : QString();
        r.importo = i + 0.5;
        r.lungo = i;
        ASSERT_EQ(VmxPut(h, QString::number(i).rightJustified(5, QLatin1Char('0')), r, 1), 0);
    }
    VmxBOF(h, 2);
    const QStringList perIndice = scorri(2, 2);
    ASSERT_GT(perIndice.size(), 1800);

    const auto leggi = [this](int indice, const QString* da) {
        vmx::Lettura lettura(h, indice, { 3, 1 });
        if (da) lettura.da(*da);
        QStringList chiavi;
        RecProva r;
        r.sigla = QStringLiteral("zz");
        QString pk;
        int esito = 0;
        while ((esito = lettura.prossimo(pk, r)) == 0) {
            EXPECT_EQ(r.testo, QStringLiteral("T%1").arg(pk.toInt()));
            EXPECT_EQ(r.importo, pk.toInt() + 0.5);
            EXPECT_EQ(r.sigla, QStringLiteral("zz")) << "a field not asked is left alone";
            EXPECT_EQ(r.lungo, 0);
            chiavi << pk;
        }
        EXPECT_EQ(esito, vmx::NON_TROVATO);
        return chiavi;
    };
    EXPECT_EQ(leggi(2, nullptr), perIndice);
    const QString b = QStringLiteral("B");
    const QString bbb = QStringLiteral("BBB");
    const qsizetype primoB = perIndice.indexOf(QStringLiteral("00000"));
    EXPECT_EQ(leggi(2, &b), perIndice.mid(primoB)) << "a shorter value starts at the next one";
    EXPECT_EQ(leggi(2, &bbb), perIndice.mid(primoB));
    const QString k = QStringLiteral("02000");
    EXPECT_EQ(leggi(0, &k).size(), 500);

    // A pass that asks for no keys reads the same records; asked for them half-way through a
    // batch, it gives each record's own from there on.
    for (const int conChiaveDa : { 1500, 2500 }) {
        vmx::Lettura lettura(h, 2, { 1 });
        QStringList chiavi;
        RecProva r;
        QString pk;
        int esito = 0;
        for (int n = 0;; ++n) {
            if (n < conChiaveDa) {
                if ((esito = lettura.prossimo(r)) != 0) break;
                chiavi << QStringLiteral("%1").arg(r.testo.mid(1).toInt(), 5, 10, QLatin1Char('0'));
            } else {
                if ((esito = lettura.prossimo(pk, r)) != 0) break;
                EXPECT_EQ(r.testo, QStringLiteral("T%1").arg(pk.toInt()));
                chiavi << pk;
            }
        }
        EXPECT_EQ(esito, vmx::NON_TROVATO);
        EXPECT_EQ(chiavi, perIndice) << conChiaveDa;
    }

    vmx::Valori v;
    QString pk;
    EXPECT_EQ(vmx::Lettura(h, 2, { 6 }).prossimo(pk, v), vmx::ASSENTE) << "an array field";
    EXPECT_EQ(vmx::Lettura(h, 3, { 1 }).prossimo(pk, v), vmx::ASSENTE) << "no such index";
    vmx::Lettura valori(h, 0, { 5, 2 });
    ASSERT_EQ(valori.prossimo(pk, v), 0);
    EXPECT_EQ(v, (vmx::Valori { QVariant::fromValue(qint32(0)), QStringLiteral("BBB") }));
}

// A visit gives the records a reading gives, in its order and over several batches, each with
// its own values, its key only when asked; it goes from a start, in the archive's own order too,
// under a read lock held or not, and ends where the visit says.
TEST_F(Vmx, UnaVisitaDaIRecordDiUnaLettura)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int i = 0; i < 2500; ++i) {
        RecProva r;
        r.testo = QStringLiteral("T%1").arg(i * 7919 % 2500);
        r.sigla = i % 7 == 0 ? QStringLiteral("BBB") : i < 1800 ? QStringLiteral("AAA") : QString();
        r.importo = i + 0.5;
        ASSERT_EQ(VmxPut(h, QString::number(i).rightJustified(5, QLatin1Char('0')), r, 1), 0);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);

    struct Letto {
        QString chiave, testo;
        double importo = 0;
        bool operator==(const Letto&) const = default;
    };
    const auto leggi = [this](int indice, const QString& da) {
        vmx::Lettura lettura(h, indice, { 3, 1 });
        if (!da.isNull()) lettura.da(da);
        QList<Letto> letti;
        RecProva r;
        QString pk;
        while (lettura.prossimo(pk, r) == 0) letti.append({ pk, r.testo, r.importo });
        return letti;
    };
    const auto visita = [this](int indice, const QString& da, bool chiavi, qsizetype fine,
                            int& esito) {
        vmx::Lettura lettura(h, indice, { 3, 1 });
        if (!da.isNull()) lettura.da(da);
        QList<Letto> letti;
        esito = lettura.visita(
            chiavi, [&](const vmx::Cella* k, const vmx::Cella* c, const char* testi) {
                EXPECT_EQ(k != nullptr, chiavi);
                letti.append({ k ? QString::fromUtf8(testi + k->inizio, k->lunghezza) : QString(),
                    QString::fromUtf8(testi + c[1].inizio, c[1].lunghezza), c[0].numero });
                return letti.size() < fine;
            });
        return letti;
    };
    const struct {
        int indice;
        QString da;
    } casi[] = { { 2, QString() }, { 2, QStringLiteral("AAA") }, { 1, QStringLiteral("T2") },
        { 0, QStringLiteral("01000") }, { vmx::kOrdineArchivio, QString() } };
    for (const auto& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.indice).arg(c.da).toStdString());
        const QList<Letto> attesi = leggi(c.indice, c.da);
        ASSERT_GT(attesi.size(), 1024);
        int esito = 0;
        EXPECT_EQ(visita(c.indice, c.da, true, attesi.size() + 1, esito), attesi);
        EXPECT_EQ(esito, vmx::NON_TROVATO);
        {
            const vmx::LetturaUnica insieme(h);
            EXPECT_EQ(visita(c.indice, c.da, true, attesi.size() + 1, esito), attesi)
                << "under a read lock held";
            EXPECT_EQ(esito, vmx::NON_TROVATO);
            EXPECT_EQ(visita(c.indice, c.da, true, 1030, esito), attesi.mid(0, 1030));
            EXPECT_EQ(esito, 0);
        }
        const QList<Letto> senzaChiavi = visita(c.indice, c.da, false, attesi.size() + 1, esito);
        ASSERT_EQ(senzaChiavi.size(), attesi.size());
        for (qsizetype i = 0; i < attesi.size(); ++i)
            EXPECT_EQ(senzaChiavi[i].testo, attesi[i].testo);
        EXPECT_EQ(esito, vmx::NON_TROVATO);
        for (const qsizetype fine : { qsizetype(1), qsizetype(1024), qsizetype(1025) }) {
            EXPECT_EQ(visita(c.indice, c.da, true, fine, esito), attesi.mid(0, fine));
            EXPECT_EQ(esito, 0) << "stopped by the visit";
        }
    }
    int esito = 0;
    EXPECT_TRUE(visita(3, QString(), true, 10, esito).isEmpty());
    EXPECT_EQ(esito, vmx::ASSENTE) << "no such index";
}

// A report reads every record into one record: each field gets that record's own value, longer
// or shorter than the one before, accented or empty, while a copy taken of the last one keeps it.
TEST_F(Vmx, LaLetturaDiCampiSceltiDaAOgniRecordIlSuo)
{
    struct Caso {
        const char* testo;
        qint16 intero;
        qint32 lungo;
    } casi[] = {
        { "Cassa", 7, 1 },
        { "Perché è così lungo", -32768, -2147483647 - 1 },
        { "", 0, 0 },
        { "Banca c/c nazionale del lavoro", 32767, 2147483647 },
        { "B", -1, -1 },
        { "àèìòù €", 12, 123456 },
        { "", 3, 3 },
    };
    int n = 0;
    for (const Caso& c : casi) {
        RecProva r;
        r.testo = QString::fromUtf8(c.testo);
        r.intero = c.intero;
        r.lungo = c.lungo;
        ASSERT_EQ(VmxPut(h, QString::number(++n).rightJustified(5, QLatin1Char('0')), r, 1), 0);
    }
    vmx::Lettura lettura(h, 0, { 1, 4, 5 });
    RecProva r;
    QString pk;
    QStringList chiavi, testi;
    n = 0;
    while (lettura.prossimo(pk, r) == 0) {
        chiavi << pk;
        testi << r.testo;
        ASSERT_LT(n, int(std::size(casi)));
        EXPECT_EQ(r.intero, casi[n].intero) << n;
        EXPECT_EQ(r.lungo, casi[n].lungo) << n;
        ++n;
    }
    QStringList attesi, chiaviAttese;
    for (const Caso& c : casi) {
        attesi << QString::fromUtf8(c.testo);
        chiaviAttese
            << QString::number(chiaviAttese.size() + 1).rightJustified(5, QLatin1Char('0'));
    }
    EXPECT_EQ(testi, attesi);
    EXPECT_EQ(chiavi, chiaviAttese);
}

TEST_F(Vmx, ChiaviConfrontateAllaLunghezzaDellIndice)
{
    metti(QStringLiteral(" 17"), QStringLiteral("ABCDEFGH"), QStringLiteral("AB"));
    RecProva r;
    QString vi, pk;
    struct Caso {
        int indice;
        const char* chiave;
        int esito;
    } casi[] = {
        { 0, " 17", 0 },
        { 0, " 17  ", 0 }, // trailing blanks do not count
        { 0, "17", 1 }, // the blank of the sign is part of the key
        { 0, "00017", 1 },
        { 1, "ABCDEFGH", 0 },
        { 1, "ABCDEFGHIJK", 0 }, // beyond the key length nothing is compared
        { 1, "ABCDEFG", 1 },
        { 2, "AB", 0 },
        { 2, "AB ", 0 },
        { 2, "ABX", 1 },
        { 2, "A", 1 },
    };
    for (const Caso& c : casi)
        EXPECT_EQ(VmxGet(h, c.indice, 1, QString::fromUtf8(c.chiave), vi, pk, r), c.esito)
            << c.indice << " '" << c.chiave << "'";
    ASSERT_EQ(VmxGet(h, 1, 1, QStringLiteral("ABCDEFGHIJK"), vi, pk, r), 0);
    EXPECT_EQ(vi, QStringLiteral("ABCDEFGH")) << "the index value out is the stored value";
    EXPECT_EQ(VmxPut(h, QStringLiteral(" 17 "), r, 1), vmx::DUPLICATO);
    EXPECT_EQ(VmxPut(h, QStringLiteral(" 1799"), r, 1), 0) << "five characters are compared";
    EXPECT_EQ(VmxPut(h, QStringLiteral(" 17999"), r, 1), vmx::DUPLICATO);
}

// Lists, sorts and walks share the indexes' order: code point order, which is not the order of
// UTF-16 units where a character past U+FFFF meets one from U+E000 to U+FFFF.
TEST_F(Vmx, ITestiSiConfrontanoNellOrdineDegliIndici)
{
    struct Caso {
        const char16_t* a;
        const char16_t* b;
        int lunghezza; // -1: the whole texts
        int esito;
    } casi[] = {
        { u"Zeta \uFF21\uFF22", u"Zeta \U0001F600", -1, -1 }, // fullwidth before astral
        { u"\uE000", u"\U0001F600", -1, -1 },
        { u"\uFFFF", u"\U00010000", -1, -1 },
        { u"\uD7FF", u"\U0001F600", -1, -1 },
        { u"\U0001F600", u"\U0001F601", -1, -1 }, // differing in the second unit
        { u"\U0001F600", u"\U0001F600", -1, 0 },
        { u"Citt\u00E0", u"Citta", -1, 1 }, // accented letters after every unaccented one
        { u"Citt\u00E0", u"Cittb", -1, 1 },
        { u"\u00C9", u"e", -1, 1 },
        { u"a", u"B", -1, 1 }, // case counts
        { u"Rossi", u"Rossi ", -1, -1 }, // whole texts: a prefix first
        { u"\xD83D", u"\uFFFD", -1, 0 }, // a lone half is the replacement character
        { u"\xD83D", u"\U0001F600", -1, -1 },
        { u"\xD83D"
          u"A",
            u"\uFFFE", -1, -1 },
        { u"Rossi", u"Rossi   ", 8, 0 }, // blanks at the end do not count
        { u"Rossi", u"Rossi\t", 8, 1 }, // a tab is less than the blank filling the key
        { u"ABCDEFGHX", u"ABCDEFGHY", 8, 0 }, // past the key length nothing is compared
        { u"AB\U0001F600X", u"AB\U0001F600Y", 3, 0 }, // a pair is one character
        { u"AB\U0001F600X", u"AB\U0001F600Y", 4, -1 },
        { u"\uFF21", u"\U0001F600", 1, -1 },
        { u"", u"   ", 5, 0 },
    };
    for (const Caso& c : casi) {
        const QString a = QStringView(c.a).toString(), b = QStringView(c.b).toString();
        SCOPED_TRACE(testing::Message()
            << a.toStdString() << " / " << b.toStdString() << " at " << c.lunghezza);
        const auto confronta = [&c](const QString& x, const QString& y) {
            return c.lunghezza < 0 ? vmx::confrontaTesti(x, y)
                                   : vmx::confrontaChiavi(x, y, c.lunghezza);
        };
        EXPECT_EQ(confronta(a, b), c.esito);
        EXPECT_EQ(confronta(b, a), -c.esito);
    }

    // The walk of an index agrees: texts written in any order come back as the comparison at the
    // index's length sorts them, equal ones in the order they were written.
    const QStringList testi { QStringLiteral("\U0001F600"), QStringLiteral("Zeta"),
        QStringLiteral("\uFF21"), QStringLiteral("Citt\u00E0"), QStringLiteral("ABCDEFGHX"),
        QStringLiteral("\uE000"), QStringLiteral("Citta"), QStringLiteral("citta"),
        QStringLiteral("Zeta  "), QStringLiteral("ABCDEFGHA"), QStringLiteral("Zeta\t"),
        QStringView(u"Y\xD83D").toString(), QStringLiteral("Y\uFFFD"), QStringLiteral("Y\uFFFE") };
    QList<int> ordine;
    for (int i = 0; i < testi.size(); ++i) {
        metti(QString::number(i), testi[i]);
        ordine << i;
    }
    const int lunghezza = vmx::lunghezzaChiaveIndice(h, 1);
    ASSERT_EQ(lunghezza, 8);
    std::stable_sort(ordine.begin(), ordine.end(),
        [&](int x, int y) { return vmx::confrontaChiavi(testi[x], testi[y], lunghezza) < 0; });
    QStringList attese;
    for (const int i : ordine) attese << QString::number(i);
    ASSERT_EQ(VmxBOF(h, 1), 0);
    EXPECT_EQ(scorri(1, 2), attese);
    EXPECT_EQ(vmx::lunghezzaChiaveIndice(h, 0), 5);
    EXPECT_EQ(vmx::lunghezzaChiaveIndice(h, 3), -1) << "no index on field 3";
    VmxClose(h);
    EXPECT_EQ(vmx::lunghezzaChiaveIndice(h, 1), -1) << "a closed handle";
}

TEST_F(Vmx, CampiIndicizzatiVuotiNonStannoNellIndice)
{
    metti(QStringLiteral("00001"), QString(), QStringLiteral("   "));
    metti(QStringLiteral("00002"), QStringLiteral("B"), QString());
    metti(QStringLiteral("00003"), QStringLiteral("   "), QStringLiteral("C"));
    RecProva r;
    QString vi, pk;
    EXPECT_EQ(VmxGet(h, 1, 1, QString(), vi, pk, r), 1);
    EXPECT_EQ(VmxGet(h, 1, 1, QStringLiteral("  "), vi, pk, r), 1);
    ASSERT_EQ(VmxBOF(h, 1), 0);
    EXPECT_EQ(scorri(1, 2), QStringList { "00002" });
    EXPECT_EQ(scorri(1, 4), QStringList { "00002" });
    ASSERT_EQ(VmxBOF(h, 2), 0);
    EXPECT_EQ(scorri(2, 2), QStringList { "00003" });
    EXPECT_EQ(scorri(0, 2).size(), 3);
}

TEST_F(Vmx, CancellareIlRecordLettoNonPerdeIlPosto)
{
    for (int i = 1; i <= 5; ++i) metti(QStringLiteral("0000%1").arg(i), QStringLiteral("X"));
    RecProva r;
    QString vi, pk;
    QStringList visti;
    while (VmxGet(h, 1, 2, QString(), vi, pk, r) == 0) {
        visti << pk;
        if (pk == QStringLiteral("00002") || pk == QStringLiteral("00003")) {
            ASSERT_EQ(VmxDelete(h, pk), 0);
        }
    }
    EXPECT_EQ(visti, (QStringList { "00001", "00002", "00003", "00004", "00005" }));
    EXPECT_EQ(VmxDelete(h, QStringLiteral("00002")), 1);
    ASSERT_EQ(VmxBOF(h, 0), 0);
    EXPECT_EQ(scorri(0, 2), (QStringList { "00001", "00004", "00005" }));
}

TEST_F(Vmx, ModiDiScrittura)
{
    RecProva r;
    r.testo = QStringLiteral("A");
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 2), 1) << "mode 2 on a missing key fails";
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 0), 0) << "mode 0 inserts";
    r.testo = QStringLiteral("B");
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 1), vmx::DUPLICATO);
    RecProva letto;
    QString vi, pk;
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, letto), 0);
    EXPECT_EQ(letto.testo, QStringLiteral("A")) << "a refused insert writes nothing";
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 0), 0) << "mode 0 replaces";
    ASSERT_EQ(VmxGet(h, 1, 1, QStringLiteral("B"), vi, pk, letto), 0);
    EXPECT_EQ(VmxGet(h, 1, 1, QStringLiteral("A"), vi, pk, letto), 1) << "old index value gone";
    r.testo = QStringLiteral("C");
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 2), 0);
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 3), vmx::ASSENTE);
}

// A rewrite in mode 2 keeps every index right whether it changes indexed fields or not.
TEST_F(Vmx, UnaRiscritturaTieneGliIndiciGiusti)
{
    RecProva r;
    r.testo = QStringLiteral("UNO");
    r.sigla = QStringLiteral("AA");
    ASSERT_EQ(VmxPut(h, QStringLiteral("00001"), r, 1), 0);
    r.testo = QStringLiteral("ALTRO");
    r.sigla = QStringLiteral("ZZ");
    ASSERT_EQ(VmxPut(h, QStringLiteral("00002"), r, 1), 0);
    struct Caso {
        const char* cosa;
        QString testo, sigla;
        double importo;
    } casi[] = {
        { "solo un importo", QStringLiteral("UNO"), QStringLiteral("AA"), 5 },
        { "un campo indicizzato", QStringLiteral("DUE"), QStringLiteral("AA"), 5 },
        { "un campo indicizzato svuotato", QString(), QStringLiteral("AA"), 7 },
        { "di nuovo pieno", QStringLiteral("TRE"), QStringLiteral("BB"), 7 },
        { "spazi in coda, uguale", QStringLiteral("TRE  "), QStringLiteral("BB"), 9 },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        r.testo = c.testo;
        r.sigla = c.sigla;
        r.importo = c.importo;
        ASSERT_EQ(VmxPut(h, QStringLiteral("00001"), r, 2), 0);
        const auto perIndice = [this](int indice, const QString& valore) {
            RecProva letto;
            QString vi, pk;
            const int esito = VmxGet(h, indice, 1, valore, vi, pk, letto);
            return esito == 0 ? pk + QLatin1Char('/') + QString::number(letto.importo) : QString();
        };
        const QString atteso = QStringLiteral("00001/") + QString::number(c.importo);
        EXPECT_EQ(perIndice(0, QStringLiteral("00001")), atteso);
        EXPECT_EQ(perIndice(2, c.sigla), atteso);
        if (!c.testo.isEmpty()) EXPECT_EQ(perIndice(1, c.testo), atteso);
        VmxBOF(h, 1);
        EXPECT_EQ(scorri(1, 2).size(), c.testo.isEmpty() ? 1 : 2) << "one entry per record";
        VmxBOF(h, 2);
        EXPECT_EQ(scorri(2, 2).size(), 2);
    }
    for (const char* vecchio : { "UNO", "DUE" }) {
        RecProva letto;
        QString vi, pk;
        EXPECT_EQ(VmxGet(h, 1, 1, QString::fromLatin1(vecchio), vi, pk, letto), 1) << vecchio;
    }
    vmx::ChiudiTutto();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((nome + QStringLiteral(".isd")).toUtf8().constData(), &db), SQLITE_OK);
    char** righe = nullptr;
    int n = 0, colonne = 0;
    ASSERT_EQ(
        sqlite3_get_table(db, "PRAGMA integrity_check", &righe, &n, &colonne, nullptr), SQLITE_OK);
    EXPECT_EQ(n, 1);
    EXPECT_STREQ(righe[1], "ok");
    sqlite3_free_table(righe);
    sqlite3_close(db);
}

// A rewrite of some fields leaves the others as stored, even when the caller's copy differs.
TEST_F(Vmx, UnaRiscritturaDiAlcuniCampiLasciaGliAltriComeSonoSulDisco)
{
    RecProva r;
    r.testo = QStringLiteral("UNO");
    r.sigla = QStringLiteral("AA");
    r.importo = 1.5;
    r.intero = 2;
    r.lungo = 3;
    r.elenco[1] = QStringLiteral("b");
    ASSERT_EQ(VmxPut(h, QStringLiteral("00001"), r, 1), 0);
    RecProva copia = r;
    copia.testo = QStringLiteral("ALTRO");
    copia.elenco[1] = QStringLiteral("z");
    copia.importo = -0.25;
    copia.lungo = 70000;
    ASSERT_EQ(VmxPutCampi(h, QStringLiteral("00001"), copia, { &copia.importo, &copia.lungo }), 0);
    RecProva letto;
    QString vi, pk;
    ASSERT_EQ(VmxGet(h, 1, 1, QStringLiteral("UNO"), vi, pk, letto), 0) << "the index still holds";
    EXPECT_EQ(pk, QStringLiteral("00001"));
    EXPECT_EQ(letto.testo, QStringLiteral("UNO"));
    EXPECT_EQ(letto.elenco[1], QStringLiteral("b"));
    EXPECT_EQ(letto.importo, -0.25);
    EXPECT_EQ(letto.intero, 2);
    EXPECT_EQ(letto.lungo, 70000);

    copia.importo = 99;
    struct Caso {
        const char* cosa;
        QString chiave;
        vmx::Campi campi;
        int esito;
    } casi[] = {
        { "un campo indicizzato", QStringLiteral("00001"),
            vmx::CampiDi(copia, { &copia.importo, &copia.testo }), 3 },
        { "un elemento di un elenco", QStringLiteral("00001"),
            vmx::CampiDi(copia, { &copia.elenco[1] }), 3 },
        { "nessun campo", QStringLiteral("00001"), {}, 3 },
        { "un record che non c'e'", QStringLiteral("00009"),
            vmx::CampiDi(copia, { &copia.importo }), 1 },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        EXPECT_EQ(VmxPutCampi(h, c.chiave, c.campi), c.esito);
        ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, letto), 0);
        EXPECT_EQ(letto.importo, -0.25) << "nothing written";
        EXPECT_EQ(letto.testo, QStringLiteral("UNO"));
    }

    // Inside a unit it goes with the unit.
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(VmxPutCampi(h, QStringLiteral("00001"), copia, { &copia.importo }), 0);
    vmx::AnnullaTransazione();
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, letto), 0);
    EXPECT_EQ(letto.importo, -0.25);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(VmxPutCampi(h, QStringLiteral("00001"), copia, { &copia.importo }), 0);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, letto), 0);
    EXPECT_EQ(letto.importo, 99);
    EXPECT_EQ(letto.testo, QStringLiteral("UNO"));
}

// A read of some fields fills only those and leaves the handle where a scan had brought it.
TEST_F(Vmx, UnaLetturaDiAlcuniCampiNonSpostaIlPuntoDiUnoScorrimento)
{
    metti(QStringLiteral("00001"), QStringLiteral("UNO"), QStringLiteral("AA"));
    metti(QStringLiteral("00002"), QStringLiteral("DUE"), QStringLiteral("BB"));
    RecProva r;
    r.testo = QStringLiteral("TRE");
    r.sigla = QStringLiteral("CC");
    r.importo = 7.5;
    r.lungo = -4;
    r.elenco[0] = QStringLiteral("e");
    ASSERT_EQ(VmxPut(h, QStringLiteral("00003"), r, 1), 0);

    RecProva letto;
    QString vi, pk;
    ASSERT_EQ(VmxGet(h, 2, 2, QString(), vi, pk, letto), 0);
    ASSERT_EQ(pk, QStringLiteral("00001"));

    RecProva parte;
    parte.testo = QStringLiteral("intatto");
    QString chiave;
    ASSERT_EQ(
        VmxGetCampi(h, 2, QStringLiteral("CC"), chiave, parte, { &parte.importo, &parte.lungo }),
        0);
    EXPECT_EQ(chiave, QStringLiteral("00003"));
    EXPECT_EQ(parte.importo, 7.5);
    EXPECT_EQ(parte.lungo, -4);
    EXPECT_EQ(parte.testo, QStringLiteral("intatto")) << "a field not asked is left alone";
    EXPECT_TRUE(parte.elenco[0].isEmpty());

    struct Caso {
        const char* cosa;
        int indice;
        QString chiave;
        QList<int> posti;
        int esito;
    } casi[] = {
        { "una chiave che non c'e'", 0, QStringLiteral("00009"), { 2 }, 1 },
        { "un valore vuoto su un indice", 1, QString(), { 2 }, 1 },
        { "un elemento di un elenco", 0, QStringLiteral("00003"), { 6 }, 3 },
        { "nessun campo", 0, QStringLiteral("00003"), {}, 3 },
        { "un indice che non c'e'", 7, QStringLiteral("00003"), { 2 }, 3 },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        vmx::Valori valori;
        EXPECT_EQ(VmxGetCampi(h, c.indice, c.chiave, chiave, c.posti, valori), c.esito);
    }

    ASSERT_EQ(VmxGet(h, 2, 2, QString(), vi, pk, letto), 0);
    EXPECT_EQ(pk, QStringLiteral("00002")) << "the scan goes on from AA to BB, not past CC";
}

// A page of records or of an index damaged on disk: every read that reaches it, in a batch of
// chosen fields or record by record, fails with the code of a disk fault, never with the
// archive's end, and the reading ends there.
TEST_F(Vmx, UnaPaginaRovinataNonSembraLaFineDellArchivio)
{
    constexpr int kRecord = 3000;
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int n = 1; n <= kRecord; ++n) {
        RecProva r;
        r.testo = QStringLiteral("T%1").arg(n, 7, 10, QLatin1Char('0'));
        r.sigla = QStringLiteral("S%1").arg(n % 97, 2, 10, QLatin1Char('0'));
        r.importo = n;
        ASSERT_EQ(VmxPut(h, QString::number(n).rightJustified(5, QLatin1Char('0')), r, 1), 0);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VmxClose(h);
    const QString file = nome + QStringLiteral(".isd");
    const QString copia = dir.path() + QStringLiteral("/intatto");
    ASSERT_TRUE(QFile::copy(file, copia));

    const struct {
        const char* albero;
        int indice;
    } casi[] = { { "dati", 0 }, { "dati", 1 }, { "dati", 2 }, { "ix1", 1 }, { "ix2", 2 } };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.albero) + " " + std::to_string(c.indice));
        vmx::ChiudiTutto();
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::copy(copia, file));
        ASSERT_GT(RovinaFoglia(file, QString::fromLatin1(c.albero)), 0);
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);

        vmx::Lettura lettura(h, c.indice, { 1, 3 });
        RecProva r;
        QString pk;
        int letti = 0, esito = 0;
        while ((esito = lettura.prossimo(pk, r)) == 0) ++letti;
        EXPECT_EQ(esito, vmx::ERRORE_DISCO);
        EXPECT_LT(letti, kRecord);
        EXPECT_EQ(lettura.prossimo(pk, r), vmx::ERRORE_DISCO) << "the reading does not go past it";

        QString vi;
        letti = 0;
        ASSERT_EQ(VmxBOF(h, c.indice), 0);
        while ((esito = VmxGet(h, c.indice, 2, QString(), vi, pk, r)) == 0) ++letti;
        EXPECT_EQ(esito, vmx::ERRORE_DISCO);
        EXPECT_LT(letti, kRecord);
        VmxClose(h);
    }
}

// A report of one range reads up to its last value: a batch of chosen fields with an end, and
// mode-2 reads under a bound, both end after the last record at or before it, compared as keys
// are. The bound ends no mode-2 scan for good: once it is gone the scan goes on from its place.
TEST_F(Vmx, UnaLetturaLimitataFinisceAlValoreDato)
{
    const char* sigle[] = { "AA", "AB", "B", "AB", "BC", "C", "" };
    for (int i = 0; i < int(std::size(sigle)); ++i)
        metti(QStringLiteral("0000%1").arg(i + 1), QStringLiteral("X"), QLatin1String(sigle[i]));
    VmxBOF(h, 2);
    const QStringList perSigla = scorri(2, 2);
    ASSERT_EQ(perSigla, QString("00001 00002 00004 00003 00005 00006").split(' '));
    VmxBOF(h, 0);
    const QStringList perChiave = scorri(0, 2);

    struct Caso {
        const char* cosa;
        int indice;
        const char* da; // nullptr: from the first record
        const char* fino;
        const char* attese;
    } casi[] = {
        { "su un valore", 2, nullptr, "AB", "00001 00002 00004" },
        { "i blank in coda non contano", 2, nullptr, "AB  ", "00001 00002 00004" },
        { "tra due valori", 2, nullptr, "ABZ", "00001 00002 00004" },
        { "prima di ogni valore", 2, nullptr, "A", "" },
        { "dopo ogni valore", 2, nullptr, "D", "00001 00002 00004 00003 00005 00006" },
        { "oltre la lunghezza dell'indice", 2, nullptr, "BCDEFG", "00001 00002 00004 00003 00005" },
        { "ordine binario", 2, nullptr, "a", "00001 00002 00004 00003 00005 00006" },
        { "da un valore", 2, "AB", "B", "00002 00004 00003" },
        { "dall'ultimo valore del limite", 2, "BC", "BC", "00005" },
        { "da oltre il limite", 2, "C", "B", "" },
        { "chiave primaria", 0, nullptr, "00003", "00001 00002 00003" },
        { "chiave primaria da un valore", 0, "00002", "00004  ", "00002 00003 00004" },
        { "chiave primaria tagliata", 0, nullptr, "000031", "00001 00002 00003" },
        { "chiave primaria corta", 0, nullptr, "0000", "" },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString fino = QLatin1String(c.fino);
        const QStringList attese = QString::fromLatin1(c.attese).split(' ', Qt::SkipEmptyParts);
        vmx::Lettura lettura(h, c.indice, { 1 });
        if (c.da) lettura.da(QLatin1String(c.da));
        lettura.fino(fino);
        QStringList lette;
        QString pk;
        vmx::Valori v;
        int esito = 0;
        while ((esito = lettura.prossimo(pk, v)) == 0) lette << pk;
        EXPECT_EQ(esito, vmx::NON_TROVATO);
        EXPECT_EQ(lette, attese) << "a batch of chosen fields";
        EXPECT_EQ(lettura.prossimo(pk, v), vmx::NON_TROVATO);

        // Mode 2 from the first record, or after a mode-1 read of the starting value.
        RecProva r;
        QString vi;
        QStringList scorse;
        VmxBOF(h, c.indice);
        if (c.da) {
            ASSERT_EQ(VmxGet(h, c.indice, 1, QLatin1String(c.da), vi, pk, r), 0);
            scorse << pk;
        }
        {
            const vmx::Limite limite(h, c.indice, fino);
            while ((esito = VmxGet(h, c.indice, 2, QString(), vi, pk, r)) == 0) scorse << pk;
            EXPECT_EQ(esito, vmx::NON_TROVATO);
            EXPECT_EQ(VmxGet(h, c.indice, 2, QString(), vi, pk, r), vmx::NON_TROVATO);
        }
        EXPECT_EQ(scorse.mid(1), attese.mid(1)) << "mode 2 under a bound";
        const QStringList tutte = c.indice == 0 ? perChiave : perSigla;
        const QStringList resto
            = scorse.isEmpty() ? tutte : tutte.mid(tutte.indexOf(scorse.last()) + 1);
        QStringList dopo;
        while (VmxGet(h, c.indice, 2, QString(), vi, pk, r) == 0) dopo << pk;
        EXPECT_EQ(dopo, resto) << "without the bound the scan goes on from its place";
    }
}

// Child: writes (mode 0) the records whose keys ZELVO_CHIAVI lists, their text "ALTRO".
TEST(VmxFiglio, ScriveLeChiavi)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    RecProva r;
    r.testo = QStringLiteral("ALTRO");
    for (const QString& k : qEnvironmentVariable("ZELVO_CHIAVI").split(QLatin1Char(',')))
        ASSERT_EQ(VmxPut(h, k, r, 0), 0);
}

// A bounded reading goes through batches, and meets what another process commits meanwhile
// where it has yet to pass, up to its end and no further.
TEST_F(Vmx, UnaLetturaLimitataVedeCiòCheAltriScrivonoPrimaDellaFine)
{
    QStringList scritte;
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int i = 2; i <= 3000; i += 2) {
        scritte << QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        metti(scritte.last(), QStringLiteral("X"));
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    const QString fino = QStringLiteral("02400");

    // Reads 600 records, lets the other process write `chiavi`, then reads on to the end.
    const auto letture
        = [&](const std::function<int(QString&, RecProva&)>& prossimo, const QString& chiavi) {
              QStringList lette, altre;
              RecProva r;
              QString pk;
              for (int i = 0; i < 600; ++i) {
                  EXPECT_EQ(prossimo(pk, r), 0);
                  lette << pk;
              }
              QProcessEnvironment env;
              env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
              env.insert(QStringLiteral("ZELVO_CHIAVI"), chiavi);
              auto figlio = avviaFiglio(QStringLiteral("VmxFiglio.ScriveLeChiavi"), env);
              EXPECT_TRUE(figlioRiuscito(*figlio));
              int esito = 0;
              while ((esito = prossimo(pk, r)) == 0) {
                  lette << pk;
                  if (r.testo == QLatin1String("ALTRO")) altre << pk;
              }
              EXPECT_EQ(esito, vmx::NON_TROVATO);
              return std::pair { lette, altre };
          };
    // The keys the reading should give: those up to the end, with the ones written past its place.
    const auto attese = [&](const QStringList& nuove) {
        QStringList chiavi = scritte;
        for (const QString& k : nuove)
            if (!chiavi.contains(k)) chiavi << k;
        std::sort(chiavi.begin(), chiavi.end());
        chiavi.erase(std::remove_if(
                         chiavi.begin(), chiavi.end(), [&](const QString& k) { return k > fino; }),
            chiavi.end());
        return chiavi;
    };

    {
        SCOPED_TRACE("mode 2");
        RecProva r;
        QString vi, pk;
        ASSERT_EQ(VmxBOF(h, 0), 0);
        const vmx::Limite limite(h, 0, fino);
        const auto [lette, altre] = letture(
            [&](QString& k, RecProva& rec) { return VmxGet(h, 0, 2, QString(), vi, k, rec); },
            QStringLiteral("01201,01202,00301,02401"));
        EXPECT_EQ(lette, attese({ QStringLiteral("01201") }));
        EXPECT_EQ(altre, QString("01201 01202").split(' ')) << "a rewrite is met as well";
        scritte << QStringLiteral("01201") << QStringLiteral("00301") << QStringLiteral("02401");
        std::sort(scritte.begin(), scritte.end());
    }
    {
        SCOPED_TRACE("a batch of chosen fields");
        vmx::Lettura lettura(h, 0, { 1 });
        lettura.fino(fino);
        const auto [lette, altre]
            = letture([&](QString& k, RecProva& rec) { return lettura.prossimo(k, rec); },
                QStringLiteral("01301,01302,00303,02403"));
        EXPECT_EQ(lette, attese({ QStringLiteral("01301") }));
        EXPECT_EQ(altre, QString("01201 01202 01301 01302").split(' '));
    }
}

// A reading in the archive's own order gives every record once, in the order its key was first
// written (a rewrite keeps the record's place, a deleted record is gone), batch after batch, with
// or without the keys; what another process writes meanwhile is met, a new record after every
// other. A start or an end by value has no meaning there and is refused.
TEST_F(Vmx, LaLetturaNellOrdineDellArchivioSegueLaScrittura)
{
    // Keys written in an order of their own, over three batches.
    QStringList scritte;
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int i = 0; i < 2500; ++i) {
        scritte << QStringLiteral("%1").arg(i * 7919 % 2500, 5, 10, QLatin1Char('0'));
        metti(scritte.last(), QStringLiteral("T") + scritte.last(),
            i % 3 ? QStringLiteral("AAA") : QString());
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    RecProva riscritto;
    riscritto.testo = QStringLiteral("RISCRITTO");
    ASSERT_EQ(VmxPut(h, scritte[10], riscritto, 2), 0);
    ASSERT_EQ(VmxDelete(h, scritte[20]), 0);
    QStringList attese = scritte;
    attese.removeAt(20);
    QStringList testi;
    for (const QString& k : std::as_const(attese))
        testi << (k == scritte[10] ? QStringLiteral("RISCRITTO") : QStringLiteral("T") + k);

    {
        vmx::Lettura lettura(h, vmx::kOrdineArchivio, { 1 });
        QStringList chiavi, letti;
        RecProva r;
        QString pk;
        int esito = 0;
        while ((esito = lettura.prossimo(pk, r)) == 0) {
            chiavi << pk;
            letti << r.testo;
        }
        EXPECT_EQ(esito, vmx::NON_TROVATO);
        EXPECT_EQ(chiavi, attese);
        EXPECT_EQ(letti, testi);
    }
    {
        vmx::Lettura lettura(h, vmx::kOrdineArchivio, { 1 });
        QStringList letti;
        RecProva r;
        while (lettura.prossimo(r) == 0) letti << r.testo;
        EXPECT_EQ(letti, testi) << "without the keys";
    }
    {
        SCOPED_TRACE("another process writes while the reading goes on");
        vmx::Lettura lettura(h, vmx::kOrdineArchivio, { 1 });
        QStringList chiavi, altre;
        RecProva r;
        QString pk;
        for (int i = 0; i < 600; ++i) {
            ASSERT_EQ(lettura.prossimo(pk, r), 0);
            chiavi << pk;
        }
        // A new record, one rewritten behind the place and one ahead of it.
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
        env.insert(QStringLiteral("ZELVO_CHIAVI"),
            QStringList { QStringLiteral("99999"), attese[5], attese[2000] }.join(
                QLatin1Char(',')));
        auto figlio = avviaFiglio(QStringLiteral("VmxFiglio.ScriveLeChiavi"), env);
        ASSERT_TRUE(figlioRiuscito(*figlio));
        int esito = 0;
        while ((esito = lettura.prossimo(pk, r)) == 0) {
            chiavi << pk;
            if (r.testo == QLatin1String("ALTRO")) altre << pk;
        }
        EXPECT_EQ(esito, vmx::NON_TROVATO);
        EXPECT_EQ(chiavi, attese + QStringList { QStringLiteral("99999") });
        EXPECT_EQ(altre, (QStringList { attese[2000], QStringLiteral("99999") }));
    }

    RecProva r;
    QString pk;
    vmx::Lettura da(h, vmx::kOrdineArchivio, { 1 });
    da.da(QStringLiteral("01000"));
    EXPECT_EQ(da.prossimo(pk, r), vmx::ASSENTE);
    vmx::Lettura fino(h, vmx::kOrdineArchivio, { 1 });
    fino.fino(QStringLiteral("01000"));
    EXPECT_EQ(fino.prossimo(pk, r), vmx::ASSENTE);
}

// A damaged page of the table stops a reading in the archive's own order with the disk's code,
// never as the archive's end.
TEST_F(Vmx, UnaPaginaRovinataFermaLaLetturaNellOrdineDellArchivio)
{
    riempiChiuso();
    if (HasFatalFailure()) return;
    ASSERT_GT(RovinaFoglia(nome + QStringLiteral(".isd"), QStringLiteral("dati")), 0);
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    vmx::Lettura lettura(h, vmx::kOrdineArchivio, { 1 });
    RecProva r;
    QString pk;
    int lette = 0, esito = 0;
    while ((esito = lettura.prossimo(pk, r)) == 0) ++lette;
    EXPECT_EQ(esito, vmx::ERRORE_DISCO);
    EXPECT_LT(lette, 3000);

    // A visit, also under a read lock held, meets it the same way, having given the records
    // before it.
    for (const bool bloccata : { false, true }) {
        std::optional<vmx::LetturaUnica> insieme;
        if (bloccata) insieme.emplace(h);
        int visitate = 0;
        EXPECT_EQ(vmx::Lettura(h, vmx::kOrdineArchivio, { 1 })
                      .visita(true,
                          [&](const vmx::Cella*, const vmx::Cella*, const char*) {
                              ++visitate;
                              return true;
                          }),
            vmx::ERRORE_DISCO)
            << bloccata;
        EXPECT_GE(visitate, lette) << bloccata;
        EXPECT_LT(visitate, 3000) << bloccata;
    }
}

// A damaged page past the end of a range stops no reading of the range, however many records it
// reads ahead, while a reading that went on to the first value past the range meets it.
TEST_F(Vmx, UnaPaginaRovinataOltreIlLimiteNonFermaLaLettura)
{
    riempiChiuso();
    if (HasFatalFailure()) return;
    const QString file = nome + QStringLiteral(".isd");
    const QList<FogliaIndice> foglie = FoglieIndice(file, QStringLiteral("ix1"));
    ASSERT_GE(foglie.size(), 6);
    // The range ends on a leaf one entry before its last; the damaged leaf is the next.
    const qsizetype m = foglie.size() / 2;
    const QString fino = foglie[m - 1].valori.at(foglie[m - 1].valori.size() - 2);
    const QString rovinata = foglie[m].valori.first();
    ASSERT_FALSE(RovinaFogliaDi(file, QStringLiteral("ix1"), [&](const QString& v) {
        return v >= rovinata;
    }).isEmpty());
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    const int nelLimite = fino.mid(1).toInt();

    vmx::Lettura limitata(h, 1, { 1 });
    limitata.fino(fino);
    vmx::Lettura senzaFine(h, 1, { 1 });
    RecProva r;
    QString vi, pk;
    {
        const vmx::Limite limite(h, 1, fino);
        const std::function<int()> letture[] = {
            [&] { return limitata.prossimo(pk, r); },
            [&] { return VmxGet(h, 1, 2, QString(), vi, pk, r); },
        };
        for (const auto& prossimo : letture) {
            int lette = 0, esito = 0;
            while ((esito = prossimo()) == 0) ++lette;
            EXPECT_EQ(esito, vmx::NON_TROVATO);
            EXPECT_EQ(lette, nelLimite);
        }
    }
    // As a walk that stops at the first record past its range reads.
    int esito = 0;
    while ((esito = senzaFine.prossimo(pk, r)) == 0 && r.testo <= fino) { }
    EXPECT_EQ(esito, vmx::ERRORE_DISCO);
    ASSERT_EQ(VmxBOF(h, 1), 0);
    while ((esito = VmxGet(h, 1, 2, QString(), vi, pk, r)) == 0 && r.testo <= fino) { }
    EXPECT_EQ(esito, vmx::ERRORE_DISCO);
}

// A run of reads keeps one read lock until it ends; inside a unit that wrote the archive it reads
// what the unit wrote.
TEST_F(Vmx, UnaLetturaUnicaTieneIlBloccoFinoAllaFine)
{
    metti(QStringLiteral("00001"), QStringLiteral("UNO"));
    sqlite3* altro = nullptr;
    ASSERT_EQ(
        sqlite3_open((nome + QStringLiteral(".isd")).toUtf8().constData(), &altro), SQLITE_OK);
    const auto scriveAltro = [altro] {
        return sqlite3_exec(altro, "UPDATE dati SET c1='ALTRO'", nullptr, nullptr, nullptr);
    };
    RecProva r;
    QString vi, pk;
    {
        vmx::LetturaUnica insieme(h);
        ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, r), 0);
        EXPECT_EQ(scriveAltro(), SQLITE_BUSY) << "the read lock is still held";
        ASSERT_EQ(VmxGet(h, 1, 1, QStringLiteral("UNO"), vi, pk, r), 0);
    }
    EXPECT_EQ(scriveAltro(), SQLITE_OK) << "and given back at the end";
    sqlite3_close(altro);

    ASSERT_EQ(vmx::InizioTransazione(), 0);
    metti(QStringLiteral("00002"), QStringLiteral("DUE"));
    {
        vmx::LetturaUnica insieme(h);
        EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("00002"), vi, pk, r), 0);
        EXPECT_EQ(r.testo, QStringLiteral("DUE"));
    }
    EXPECT_EQ(vmx::FineTransazione(), 0);
    VmxBOF(h, 0);
    EXPECT_EQ(scorri(0, 2), (QStringList { QStringLiteral("00001"), QStringLiteral("00002") }));
}

TEST_F(Vmx, HandleChiusiOSconosciutiNonFannoGirareIlCiclo)
{
    metti(QStringLiteral("00001"), QStringLiteral("A"));
    qint32 h2 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h2), 0);
    EXPECT_NE(h2, h);
    // Two handles share the data but keep their own places.
    RecProva r;
    QString vi, pk;
    metti(QStringLiteral("00002"), QStringLiteral("B"));
    ASSERT_EQ(VmxGet(h2, 0, 2, QString(), vi, pk, r), 0);
    EXPECT_EQ(pk, QStringLiteral("00001"));
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00002"), vi, pk, r), 0);
    ASSERT_EQ(VmxGet(h2, 0, 2, QString(), vi, pk, r), 0);
    EXPECT_EQ(pk, QStringLiteral("00002"));

    ASSERT_EQ(VmxClose(h2), 0);
    EXPECT_EQ(VmxClose(h2), 0) << "closing twice does no harm";
    EXPECT_EQ(VmxGet(h2, 0, 2, QString(), vi, pk, r), 1);
    EXPECT_EQ(VmxGet(9999, 0, 2, QString(), vi, pk, r), 1);
    EXPECT_NE(VmxPut(h2, QStringLiteral("00003"), r, 0), 0);
    EXPECT_NE(VmxLock(h2, QStringLiteral("00003")), 0);
    EXPECT_NE(vmx::BloccaRecord(h2, QStringLiteral("00003")), 0);
    qint32 h3 = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h3), 0);
    EXPECT_NE(h3, h2) << "handles are never reused";
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00001"), vi, pk, r), 0)
        << "the first handle lives on";
}

TEST_F(Vmx, AperturaCreazioneECancellazioneDegliArchivi)
{
    qint32 x = 0;
    const QString manca = dir.path() + QStringLiteral("/2001ABct");
    const int esito = VmxOpen(manca, 0, 3, x);
    EXPECT_NE(esito, 0);
    EXPECT_NE(esito, 1);
    EXPECT_NE(esito, 2);
    EXPECT_FALSE(vmx::Esiste(manca)) << "an open never creates";
    EXPECT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpecProva), vmx::DUPLICATO);

    metti(QStringLiteral("00001"), QStringLiteral("A"));
    ASSERT_EQ(VmxKill(nome), 0);
    EXPECT_FALSE(QFileInfo::exists(nome + QStringLiteral(".isd")));
    RecProva r;
    QString vi, pk;
    EXPECT_EQ(VmxGet(h, 0, 2, QString(), vi, pk, r), 1);
    ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpecProva), 0);
    ASSERT_EQ(VmxOpen(nome, 0, 3, x), 0);
    EXPECT_EQ(VmxGet(x, 0, 2, QString(), vi, pk, r), 1) << "a new archive is empty";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral(".tmp")).size(), 0);
}

TEST_F(Vmx, IlPuntoDiGuastoFaFallireLaChiamataScelta)
{
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("zz"), vmx::DISCO_PIENO, 1);
    RecProva r;
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 0), 0);
    EXPECT_EQ(VmxPut(h, QStringLiteral("00002"), r, 0), vmx::DISCO_PIENO);
    EXPECT_EQ(VmxPut(h, QStringLiteral("00003"), r, 0), 0);
    vmx::prova::Fallisci(vmx::Chiamata::Open, QStringLiteral("altro"), 14);
    qint32 x = 0;
    EXPECT_EQ(VmxOpen(nome, 0, 3, x), 0) << "another archive is not affected";
}

// ---- units of work ----------------------------------------------------------------------

namespace {

class Unita : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SegnaCartellaDati(dir.path());
        for (int i = 0; i < 3; ++i) {
            nomi[i] = dir.path() + QStringLiteral("/1999AB") + QChar('a' + i);
            ASSERT_EQ(VmxCreate(nomi[i], 5, 0, 0, 0, kSpecProva), 0);
            ASSERT_EQ(VmxOpen(nomi[i], 0, 3, h[i]), 0);
        }
    }
    void TearDown() override
    {
        while (vmx::InTransazione()) vmx::AnnullaTransazione();
        vmx::prova::Azzera();
        vmx::ChiudiTutto();
    }
    QStringList chiavi(int i)
    {
        QStringList out;
        RecProva r;
        QString vi, pk;
        VmxBOF(h[i], 0);
        while (VmxGet(h[i], 0, 2, QString(), vi, pk, r) == 0)
            out << pk + QLatin1Char('=') + r.testo;
        return out;
    }
    // Starts the child test `figlio` on the three archives and kills it some milliseconds later
    // (in odd rounds after its first commit); what the first archive holds, once all three are
    // found to hold the same.
    QStringList uccidiDurante(const QString& figlio, int giro, int attesaMax);
    QTemporaryDir dir;
    QString nomi[3];
    qint32 h[3] {};
};

} // namespace

TEST_F(Unita, UnaScritturaFallitaLasciaOgniArchivioComEra)
{
    RecProva r;
    r.testo = QStringLiteral("vecchio");
    ASSERT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 0), 0);
    ASSERT_EQ(VmxPut(h[1], QStringLiteral("00001"), r, 0), 0);

    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("ABc"), vmx::DISCO_PIENO);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(VmxLock(h[0], QStringLiteral("00001")), 0);
    r.testo = QStringLiteral("nuovo");
    EXPECT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 2), 0);
    EXPECT_EQ(VmxDelete(h[1], QStringLiteral("00001")), 0);
    EXPECT_EQ(VmxPut(h[2], QStringLiteral("00001"), r, 1), vmx::DISCO_PIENO);
    EXPECT_FALSE(vmx::blocchi::Bloccato(
        dir.path() + QLatin1Char('/'), QStringLiteral("1999ABa"), QStringLiteral("00001")))
        << "the unit's locks go at once";
    EXPECT_EQ(VmxPut(h[1], QStringLiteral("00002"), r, 1), vmx::DISCO_PIENO)
        << "every later write of the unit gives the same code";
    EXPECT_TRUE(vmx::DaSegnalare()) << "the first failure is reported";
    EXPECT_FALSE(vmx::DaSegnalare()) << "and only the first";
    EXPECT_EQ(VmxUnlock(h[0], QStringLiteral("00001")), 0);
    EXPECT_EQ(vmx::FineTransazione(), vmx::DISCO_PIENO);

    EXPECT_EQ(chiavi(0), QStringList { "00001=vecchio" });
    EXPECT_EQ(chiavi(1), QStringList { "00001=vecchio" });
    EXPECT_EQ(chiavi(2), QStringList {});
    EXPECT_TRUE(vmx::DaSegnalare()) << "outside a unit every failure is reported";
}

TEST_F(Unita, UnArchivioTenutoDaAltriFaFallireLUnitaSenzaFermareIlProgramma)
{
    RecProva r;
    r.testo = QStringLiteral("vecchio");
    ASSERT_EQ(VmxPut(h[1], QStringLiteral("00001"), r, 0), 0);
    vmx::prova::AttesaOccupato(100);
    struct Caso {
        const char* tenuta;
        int scritturaFallita; // the write that fails: 1, or 0 when only the commit fails
    };
    for (const Caso c :
        { Caso { "BEGIN IMMEDIATE", 1 }, Caso { "BEGIN; SELECT * FROM dati", 0 } }) {
        SCOPED_TRACE(c.tenuta);
        Tenuta altra(nomi[1], c.tenuta);
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        r.testo = QStringLiteral("nuovo");
        EXPECT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 0), 0);
        EXPECT_EQ(
            VmxPut(h[1], QStringLiteral("00001"), r, 2), c.scritturaFallita ? vmx::ERRORE_DOS : 0);
        EXPECT_EQ(
            VmxDelete(h[2], QStringLiteral("00009")), c.scritturaFallita ? vmx::ERRORE_DOS : 1);
        EXPECT_EQ(vmx::FineTransazione(), vmx::ERRORE_DOS);
        EXPECT_EQ(chiavi(0), QStringList {});
        EXPECT_EQ(chiavi(1), QStringList { "00001=vecchio" });

        // Once the other workstation lets go, the same unit goes through.
        altra.lascia();
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        EXPECT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 0), 0);
        EXPECT_EQ(VmxPut(h[1], QStringLiteral("00001"), r, 2), 0);
        EXPECT_EQ(vmx::FineTransazione(), 0);
        EXPECT_EQ(chiavi(1), QStringList { "00001=nuovo" });
        r.testo = QStringLiteral("vecchio");
        ASSERT_EQ(VmxPut(h[1], QStringLiteral("00001"), r, 2), 0);
        ASSERT_EQ(VmxDelete(h[0], QStringLiteral("00001")), 0);
    }
}

// On a loaded machine every pause lasts longer than asked: whatever waits for a busy archive
// still gives up when its time is up, however few tries it has made.
TEST_F(Unita, UnArchivioOccupatoSiAspettaPerUnTempoNonPerUnNumeroDiTentativi)
{
    RecProva r;
    r.testo = QStringLiteral("vecchio");
    ASSERT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 0), 0);
    const QString file = nomi[0] + QStringLiteral(".isd");
    constexpr int kAttesa = 300;
    vmx::prova::AttesaOccupato(kAttesa);
    // Counted as tries of 2 ms, the wait would make 150 pauses of 102 ms.
    vmx::prova::PausaAllungata(100);
    struct Caso {
        const char* nome;
        const char* tenuta; // the other connection's hold on the first archive
        std::function<int()> chiamata;
    };
    const Caso casi[] = {
        { "lettura", "BEGIN EXCLUSIVE",
            [&] {
                QString vi, pk;
                return VmxGet(h[0], 0, 1, QStringLiteral("00001"), vi, pk, r);
            } },
        { "scrittura", "BEGIN IMMEDIATE",
            [&] { return VmxPut(h[0], QStringLiteral("00002"), r, 0); } },
        { "fine di un'unità", "BEGIN; SELECT * FROM dati",
            [&] {
                EXPECT_EQ(vmx::InizioTransazione(), 0);
                EXPECT_EQ(VmxPut(h[0], QStringLiteral("00002"), r, 0), 0);
                return vmx::FineTransazione();
            } },
        { "archivio sostituito", "BEGIN IMMEDIATE",
            [&] { return vmx::Sostituisci(nomi[1] + QStringLiteral(".isd"), file); } },
        { "copia", "BEGIN EXCLUSIVE",
            [&] {
                return vmx::CopiaIstantanea({ { file, dir.filePath(QStringLiteral("copia.isd")) } })
                    .codice;
            } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Tenuta altra(nomi[0], c.tenuta);
        QElapsedTimer tempo;
        tempo.start();
        EXPECT_EQ(c.chiamata(), vmx::ERRORE_DOS);
        const qint64 durata = tempo.elapsed();
        EXPECT_GE(durata, kAttesa) << "the archive is waited for";
        EXPECT_LT(durata, 10 * kAttesa) << "and not for a number of pauses";
        altra.lascia();
        EXPECT_EQ(chiavi(0), QStringList { "00001=vecchio" });
    }
}

// An archive another workstation holds exclusively longer than the wait: a call gives up after
// one wait however many statements it runs. Opening reads the layout after setting up the
// connection (and first checks a connection kept from an earlier opening); a rewrite reads the
// record's index values before writing it; a unit first takes the archive's write lock.
TEST_F(Unita, UnArchivioTenutoSiAspettaUnaVoltaPerChiamata)
{
    RecProva r;
    r.testo = QStringLiteral("vecchio");
    ASSERT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 0), 0);
    vmx::prova::AttesaOccupato(100);
    // Each pause outlasts the wait: a call that waits once pauses once.
    vmx::prova::PausaAllungata(200);
    r.testo = QStringLiteral("nuovo");
    qint32 riaperto = 0;
    struct Caso {
        const char* nome;
        std::function<int()> chiamata;
    };
    const Caso casi[] = {
        { "riscrittura", [&] { return VmxPut(h[0], QStringLiteral("00001"), r, 2); } },
        { "riscrittura in un'unità",
            [&] {
                EXPECT_EQ(vmx::InizioTransazione(), 0);
                EXPECT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 2), vmx::ERRORE_DOS);
                return vmx::FineTransazione();
            } },
        { "riapertura",
            [&] {
                EXPECT_EQ(VmxClose(h[0]), 0);
                return VmxOpen(nomi[0], 0, 3, riaperto);
            } },
        { "apertura", [&] { return VmxOpen(nomi[0], 0, 3, riaperto); } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Tenuta altra(nomi[0], "BEGIN EXCLUSIVE");
        const int pause = vmx::prova::PauseFatte();
        EXPECT_EQ(c.chiamata(), vmx::ERRORE_DOS);
        EXPECT_EQ(vmx::prova::PauseFatte() - pause, 1);
    }
    ASSERT_EQ(VmxOpen(nomi[0], 0, 3, h[0]), 0);
    EXPECT_EQ(chiavi(0), QStringList { "00001=vecchio" });
}

TEST_F(Unita, IBoxDiUnUnitaAspettanoLaSuaFine)
{
    RisponditoreProva risposte;
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    RecProva r;
    EXPECT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 0), 0);
    Beep();
    EXPECT_EQ(
        MsgBox(QStringLiteral("Solo un avviso"), vbExclamation, QStringLiteral("Zelvo")), vbOK);
    ASSERT_EQ(vmx::InizioTransazione(), 0) << "a unit inside a unit";
    MsgBox(QStringLiteral("Ancora"));
    EXPECT_EQ(vmx::FineTransazione(), 0);
    EXPECT_TRUE(risposte.sequenza().isEmpty()) << "nothing shown while the unit holds its locks";
    EXPECT_EQ(vmx::FineTransazione(), 0);
    EXPECT_EQ(risposte.sequenza(),
        (QStringList { RisponditoreProva::kBeep, QStringLiteral("Solo un avviso"),
            QStringLiteral("Ancora") }));
    EXPECT_EQ(risposte.boxes().first().titolo, QStringLiteral("Zelvo"));

    ASSERT_EQ(vmx::InizioTransazione(), 0);
    MsgBox(QStringLiteral("Prima di scrivere"));
    EXPECT_EQ(risposte.testi().last(), QStringLiteral("Prima di scrivere"))
        << "no lock is held before the first write";
    EXPECT_EQ(VmxPut(h[0], QStringLiteral("00002"), r, 0), 0);
    MsgBox(QStringLiteral("Dopo l'annullamento"));
    EXPECT_EQ(risposte.testi().last(), QStringLiteral("Prima di scrivere"));
    vmx::AnnullaTransazione();
    EXPECT_EQ(risposte.testi().last(), QStringLiteral("Dopo l'annullamento"));
}

TEST_F(Unita, LeScrittureDellUnitaSiVedonoDentroESonoConfermateInsieme)
{
    RecProva r;
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nomi[1], 0, 3, altro), 0);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(vmx::InizioTransazione(), 0) << "a nested unit joins";
    for (int i = 0; i < 3; ++i) {
        r.testo = QStringLiteral("R%1").arg(i);
        ASSERT_EQ(VmxPut(h[i], QStringLiteral("00007"), r, 1), 0);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    EXPECT_TRUE(vmx::InTransazione());
    RecProva letto;
    QString vi, pk;
    ASSERT_EQ(VmxGet(altro, 1, 1, QStringLiteral("R1"), vi, pk, letto), 0)
        << "another handle reads the unit's write";

    // A lock released inside the unit is released when the unit ends.
    const QString cartella = dir.path() + QLatin1Char('/');
    ASSERT_EQ(VmxLock(h[0], QStringLiteral("00007")), 0);
    ASSERT_EQ(VmxUnlock(h[0], QStringLiteral("00007")), 0);
    EXPECT_TRUE(
        vmx::blocchi::Bloccato(cartella, QStringLiteral("1999ABa"), QStringLiteral("00007")));
    ASSERT_EQ(vmx::FineTransazione(), 0);
    EXPECT_FALSE(
        vmx::blocchi::Bloccato(cartella, QStringLiteral("1999ABa"), QStringLiteral("00007")));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(chiavi(i), QStringList { QStringLiteral("00007=R%1").arg(i) });

    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(VmxDelete(h[0], QStringLiteral("00007")), 0);
    ASSERT_EQ(VmxDelete(h[2], QStringLiteral("00007")), 0);
    vmx::AnnullaTransazione();
    EXPECT_FALSE(vmx::InTransazione());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chiavi(i).size(), 1) << "cancelled unit undone";
}

// The units' connection outlives them: a unit writes the archive files as they are now, never one
// deleted or replaced since an earlier unit wrote it, and leaves every journal empty.
TEST_F(Unita, UnArchivioSostituitoTraDueUnitaRiceveLaSecondaNelNuovoFile)
{
    const auto unita = [this](const QString& testo) {
        RecProva r;
        r.testo = testo;
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        ASSERT_EQ(VmxPut(h[0], testo, r, 1), 0);
        ASSERT_EQ(VmxPut(h[1], testo, r, 1), 0);
        ASSERT_EQ(vmx::FineTransazione(), 0);
    };
    const auto rifai = [this](int i) {
        ASSERT_EQ(VmxClose(h[i]), 0);
        ASSERT_EQ(VmxKill(nomi[i]), 0);
        ASSERT_EQ(VmxCreate(nomi[i], 5, 0, 0, 0, kSpecProva), 0);
        ASSERT_EQ(VmxOpen(nomi[i], 0, 3, h[i]), 0);
    };
    unita(QStringLiteral("UNO"));
    rifai(1);
    unita(QStringLiteral("DUE"));
    EXPECT_EQ(chiavi(0), (QStringList { QStringLiteral("DUE=DUE"), QStringLiteral("UNO=UNO") }));
    EXPECT_EQ(chiavi(1), QStringList { QStringLiteral("DUE=DUE") });
    rifai(0);
    unita(QStringLiteral("TRE"));
    EXPECT_EQ(chiavi(0), QStringList { QStringLiteral("TRE=TRE") });
    EXPECT_EQ(chiavi(1), (QStringList { QStringLiteral("DUE=DUE"), QStringLiteral("TRE=TRE") }));

    vmx::ChiudiTutto();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(vmx::GiornaleDaRiprendere(nomi[i] + QStringLiteral(".isd")));
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("*-mj*") }, QDir::Files).isEmpty());
}

TEST_F(Unita, DopoUnGuastoGliSblocchiNonToccanoIBlocchiPresiPrima)
{
    const QString cartella = dir.path() + QLatin1Char('/');
    const auto tenuto = [&] {
        return vmx::blocchi::Bloccato(cartella, QStringLiteral("1999ABa"), QStringLiteral("00001"));
    };
    RecProva r;
    ASSERT_EQ(VmxLock(h[0], QStringLiteral("00001")), 0);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(VmxLock(h[0], QStringLiteral("00001")), 0);
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("ABa"), vmx::DISCO_PIENO);
    EXPECT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 0), vmx::DISCO_PIENO);
    EXPECT_TRUE(tenuto()) << "the hold from before the unit stays";
    ASSERT_EQ(VmxLock(h[0], QStringLiteral("00001")), 0);
    ASSERT_EQ(VmxUnlock(h[0], QStringLiteral("00001")), 0);
    ASSERT_EQ(VmxUnlock(h[0], QStringLiteral("00001")), 0);
    EXPECT_TRUE(tenuto()) << "unlocking what the unit took leaves it";
    EXPECT_EQ(vmx::FineTransazione(), vmx::DISCO_PIENO);
    EXPECT_TRUE(tenuto());
    ASSERT_EQ(VmxUnlock(h[0], QStringLiteral("00001")), 0);
    EXPECT_FALSE(tenuto());
}

TEST_F(Unita, UnCommitFallitoAnnullaTutto)
{
    RecProva r;
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    ASSERT_EQ(VmxPut(h[0], QStringLiteral("00001"), r, 1), 0);
    ASSERT_EQ(VmxPut(h[1], QStringLiteral("00001"), r, 1), 0);
    vmx::prova::Fallisci(vmx::Chiamata::Commit, QString(), vmx::ERRORE_DISCO);
    EXPECT_EQ(vmx::FineTransazione(), vmx::ERRORE_DISCO);
    EXPECT_TRUE(chiavi(0).isEmpty());
    EXPECT_TRUE(chiavi(1).isEmpty());
}

// ---- two processes ----------------------------------------------------------------------

namespace {

std::unique_ptr<QProcess> figlioSu(const QString& test, const QString& archivio)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), archivio);
    return avviaFiglio(test, env);
}

QStringList Unita::uccidiDurante(const QString& figlio, int giro, int attesaMax)
{
    auto processo = figlioSu(figlio, dir.path() + QStringLiteral("/1999AB"));
    EXPECT_TRUE(attendiRiga(processo.get(), "PRONTO"));
    if (giro % 2 == 1) EXPECT_TRUE(attendiRiga(processo.get(), "SCRITTO"));
    QThread::msleep(5 + QRandomGenerator::global()->bounded(attesaMax));
    ::kill(pid_t(processo->processId()), SIGKILL);
    processo->waitForFinished();
    QStringList visti[3];
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(VmxOpen(nomi[i], 0, 3, h[i]), 0);
        visti[i] = chiavi(i);
    }
    EXPECT_EQ(visti[0], visti[1]) << "giro " << giro;
    EXPECT_EQ(visti[0], visti[2]) << "giro " << giro;
    vmx::ChiudiTutto();
    return visti[0];
}

} // namespace

// Child: takes a lock and holds it until it is killed. With ZELVO_FIGLIO_VIA set it does nothing
// meanwhile but run its event loop (or, with ZELVO_OCCUPATA set too, not even that, as in a long
// print), until that file appears; then it writes the record it holds and tells the answer.
TEST(VmxFiglio, TieneUnBlocco)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    ASSERT_EQ(VmxLock(h, QStringLiteral("00001")), 0);
    std::printf("PRESO\n");
    std::fflush(stdout);
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    if (via.isEmpty())
        for (;;) QThread::sleep(1);
    const bool occupata = !qEnvironmentVariableIsEmpty("ZELVO_OCCUPATA");
    while (!QFile::exists(via)) {
        if (occupata)
            QThread::msleep(50);
        else
            QTest::qWait(50);
    }
    RecProva r;
    std::printf("ESITO %d\n", VmxPut(h, QStringLiteral("00001"), r, 0));
}

TEST_F(Vmx, UnBloccoEscludeLAltroProcessoEMuoreConLui)
{
    ASSERT_EQ(VmxLock(h, QStringLiteral("00002")), 0);
    ASSERT_EQ(VmxLock(h, QStringLiteral("00002")), 0)
        << "a workstation may lock again what it holds";
    auto figlio = figlioSu(QStringLiteral("VmxFiglio.TieneUnBlocco"), nome);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRESO"));
    EXPECT_EQ(VmxLock(h, QStringLiteral("00001")), vmx::ERRORE_DOS);
    EXPECT_EQ(VmxLock(h, QStringLiteral("00001   ")), vmx::ERRORE_DOS)
        << "blanks at the end do not count";
    EXPECT_TRUE(vmx::InUsoAltrove(nome));
    figlio->kill();
    figlio->waitForFinished();
    EXPECT_EQ(VmxLock(h, QStringLiteral("00001")), 0) << "a lock dies with its process";
    EXPECT_FALSE(vmx::InUsoAltrove(nome));
}

// Child: asks once for the lock on ZELVO_CHIAVE, says whether it got it, then waits to be killed.
TEST(VmxFiglio, ChiedeUnBlocco)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    const int esito = VmxLock(h, qEnvironmentVariable("ZELVO_CHIAVE"));
    std::printf(esito == 0 ? "PRESO\n" : "RIFIUTATO\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

namespace {

// Another workstation that asks once for the lock on `chiave` of the archive `nome`.
std::unique_ptr<QProcess> chiedeBlocco(const QString& nome, const QString& chiave)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
    env.insert(QStringLiteral("ZELVO_CHIAVE"), chiave);
    return avviaFiglio(QStringLiteral("VmxFiglio.ChiedeUnBlocco"), env);
}

} // namespace

TEST_F(Vmx, UnFileDeiBlocchiCancellatoNonSeparaLePostazioni)
{
    const auto chiede
        = [this](const char* chiave) { return chiedeBlocco(nome, QString::fromLatin1(chiave)); };
    ASSERT_EQ(VmxLock(h, QStringLiteral("00002")), 0);
    ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/zelvo.lck")));

    // A workstation started now makes a new lock file.
    auto dopo = chiede("00001");
    ASSERT_TRUE(attendiRiga(dopo.get(), "PRESO"));
    EXPECT_EQ(VmxLock(h, QStringLiteral("00001")), vmx::ERRORE_DOS);
    EXPECT_TRUE(vmx::InUsoAltrove(nome));
    // What this one held before the deletion holds on the new file too.
    auto ancora = chiede("00002");
    EXPECT_TRUE(attendiRiga(ancora.get(), "RIFIUTATO"));
    // And it is let go there.
    ASSERT_EQ(VmxUnlock(h, QStringLiteral("00002")), 0);
    auto lasciato = chiede("00002");
    EXPECT_TRUE(attendiRiga(lasciato.get(), "PRESO"));
    for (auto* f : { dopo.get(), ancora.get(), lasciato.get() }) {
        f->kill();
        f->waitForFinished();
    }
}

// Child: takes its archive whole, then two of its records, lets one go, and holds the rest until
// it is killed.
TEST(VmxFiglio, TieneLArchivio)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    ASSERT_EQ(vmx::BloccaArchivio(h), 0);
    ASSERT_EQ(VmxLock(h, QStringLiteral("00001")), 0);
    ASSERT_EQ(VmxLock(h, QStringLiteral("00002")), 0);
    ASSERT_EQ(VmxUnlock(h, QStringLiteral("00002")), 0);
    std::printf("PRESO\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

namespace {

// Asks once for an archive whole, as a job would before it asks again.
int chiediArchivio(const QString& nome, bool* altrove = nullptr)
{
    const QFileInfo f(nome);
    return vmx::blocchi::BloccaArchivio(f.path() + QLatin1Char('/'), f.fileName(), altrove);
}

void lasciaArchivio(const QString& nome)
{
    const QFileInfo f(nome);
    vmx::blocchi::SbloccaArchivio(f.path() + QLatin1Char('/'), f.fileName());
}

void uccidi(QProcess& figlio)
{
    ::kill(pid_t(figlio.processId()), SIGKILL);
    figlio.waitForFinished();
}

// Another workstation that holds the lock on `chiave` of the archive `nome` on the lock file that
// takes the place of its folder's, before any process there has moved to it. Its own folder
// `altrove` is a data directory with an archive of that name: it locks there, and that lock file
// is renamed over the other. After a plain deletion, the processes of the folder might move first.
std::unique_ptr<QProcess> presoPrimaDelPassaggio(
    const QString& nome, const QString& chiave, const QTemporaryDir& altrove)
{
    SegnaCartellaDati(altrove.path());
    const QString suo = altrove.filePath(QFileInfo(nome).fileName());
    if (VmxCreate(suo, 5, 0, 0, 0, kSpecProva) != 0) return nullptr;
    auto figlio = chiedeBlocco(suo, chiave);
    const QByteArray da = QFile::encodeName(altrove.filePath(QStringLiteral("zelvo.lck")));
    const QByteArray a = QFile::encodeName(QFileInfo(nome).path() + QStringLiteral("/zelvo.lck"));
    if (!attendiRiga(figlio.get(), "PRESO") || ::rename(da.constData(), a.constData()) != 0)
        return nullptr;
    return figlio;
}

} // namespace

// While another process holds an archive whole, none of its records can be locked here, held by
// that process or not; another archive's records can. Its death lets them go.
TEST_F(Vmx, UnArchivioTenutoDaUnAltroProcessoNeTieneFuoriIRecord)
{
    const QString altro = dir.path() + QStringLiteral("/1999ABzy");
    ASSERT_EQ(VmxCreate(altro, 5, 0, 0, 0, kSpecProva), 0);
    qint32 h2 = 0;
    ASSERT_EQ(VmxOpen(altro, 0, 3, h2), 0);
    auto figlio = figlioSu(QStringLiteral("VmxFiglio.TieneLArchivio"), nome);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRESO"));

    for (const char* chiave : { "00001", "00002", "00003" }) {
        SCOPED_TRACE(chiave);
        EXPECT_EQ(VmxLock(h, QString::fromLatin1(chiave)), vmx::ERRORE_DOS);
    }
    bool altrove = false;
    EXPECT_EQ(chiediArchivio(nome, &altrove), vmx::ERRORE_DOS);
    EXPECT_TRUE(altrove) << "asking again can end it";
    EXPECT_EQ(VmxLock(h2, QStringLiteral("00001")), 0) << "another archive";
    EXPECT_EQ(chiediArchivio(altro), 0);
    lasciaArchivio(altro);

    uccidi(*figlio);
    EXPECT_EQ(VmxLock(h, QStringLiteral("00001")), 0) << "the hold dies with its process";
    EXPECT_EQ(VmxUnlock(h, QStringLiteral("00001")), 0);
    EXPECT_EQ(vmx::BloccaArchivio(h), 0);
    EXPECT_EQ(vmx::SbloccaArchivio(h), 0);
    EXPECT_EQ(VmxUnlock(h2, QStringLiteral("00001")), 0);
}

// While another process holds a record, the archive is not granted: a job asks until that
// process lets it go or dies. A record of another archive does not keep it off.
TEST_F(Vmx, UnRecordTenutoDaUnAltroProcessoTieneFuoriChiVuoleLArchivio)
{
    const QString altro = dir.path() + QStringLiteral("/1999ABzy");
    ASSERT_EQ(VmxCreate(altro, 5, 0, 0, 0, kSpecProva), 0);
    auto figlio = figlioSu(QStringLiteral("VmxFiglio.TieneUnBlocco"), nome);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRESO"));

    bool altrove = false;
    EXPECT_EQ(chiediArchivio(nome, &altrove), vmx::ERRORE_DOS);
    EXPECT_TRUE(altrove);
    EXPECT_EQ(chiediArchivio(altro), 0);
    lasciaArchivio(altro);
    EXPECT_EQ(VmxLock(h, QStringLiteral("00002")), 0) << "records are shared with a record holder";
    EXPECT_EQ(chiediArchivio(nome), vmx::ERRORE_DOS) << "still held by the other process";
    EXPECT_EQ(VmxUnlock(h, QStringLiteral("00002")), 0);

    std::atomic<bool> ucciso = false;
    std::thread uccisore([&] {
        QThread::msleep(200);
        ucciso = true;
        ::kill(pid_t(figlio->processId()), SIGKILL);
    });
    EXPECT_EQ(vmx::BloccaArchivio(h), 0);
    EXPECT_TRUE(ucciso) << "granted only once the holder died";
    uccisore.join();
    figlio->waitForFinished();
    EXPECT_EQ(vmx::SbloccaArchivio(h), 0);
}

// The process that holds an archive whole locks its records as it needs, without giving up any of
// its hold; the records it still holds when it lets the archive go stay its own.
TEST_F(Vmx, ChiTieneLArchivioNeBloccaIRecordSenzaCederlo)
{
    std::vector<std::unique_ptr<QProcess>> figli;
    // Another process asks once for the record: true when its answer is `risposta`.
    const auto chiede = [&](const char* chiave, const QByteArray& risposta) {
        figli.push_back(chiedeBlocco(nome, QString::fromLatin1(chiave)));
        return attendiRiga(figli.back().get(), risposta);
    };
    ASSERT_EQ(vmx::BloccaArchivio(h), 0);
    ASSERT_EQ(vmx::BloccaArchivio(h), 0) << "held again";
    ASSERT_EQ(vmx::SbloccaArchivio(h), 0);
    ASSERT_EQ(VmxLock(h, QStringLiteral("00001")), 0);
    ASSERT_EQ(VmxLock(h, QStringLiteral("00002")), 0);
    ASSERT_EQ(VmxLock(h, QStringLiteral("00002")), 0);
    EXPECT_TRUE(chiede("00003", "RIFIUTATO")) << "the hold is still exclusive";
    EXPECT_TRUE(chiede("00001", "RIFIUTATO"));
    ASSERT_EQ(VmxUnlock(h, QStringLiteral("00002")), 0);
    ASSERT_EQ(VmxUnlock(h, QStringLiteral("00002")), 0);
    EXPECT_TRUE(chiede("00002", "RIFIUTATO")) << "the archive is still held";

    ASSERT_EQ(vmx::SbloccaArchivio(h), 0);
    EXPECT_TRUE(chiede("00001", "RIFIUTATO")) << "held as a record of its own";
    EXPECT_TRUE(chiede("00003", "PRESO"));
    ASSERT_EQ(VmxUnlock(h, QStringLiteral("00001")), 0);
    EXPECT_TRUE(chiede("00001", "PRESO"));
    for (auto& f : figli) uccidi(*f);
}

// Inside a unit the archive, like a record, is let go when the unit ends: its records first.
TEST_F(Vmx, UnArchivioLasciatoInUnaUnitaSiLiberaAllaFine)
{
    std::vector<std::unique_ptr<QProcess>> figli;
    // Another process asks once for the record: true when its answer is `risposta`.
    const auto chiede = [&](const char* chiave, const QByteArray& risposta) {
        figli.push_back(chiedeBlocco(nome, QString::fromLatin1(chiave)));
        return attendiRiga(figli.back().get(), risposta);
    };
    RecProva r;
    for (const bool riuscita : { true, false }) {
        SCOPED_TRACE(riuscita ? "unit committed" : "unit undone");
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        ASSERT_EQ(vmx::BloccaArchivio(h), 0);
        ASSERT_EQ(VmxLock(h, QStringLiteral("00001")), 0);
        ASSERT_EQ(VmxPut(h, QStringLiteral("00001"), r, 0), 0);
        ASSERT_EQ(VmxUnlock(h, QStringLiteral("00001")), 0);
        ASSERT_EQ(vmx::SbloccaArchivio(h), 0);
        EXPECT_TRUE(chiede("00003", "RIFIUTATO"));
        if (riuscita)
            ASSERT_EQ(vmx::FineTransazione(), 0);
        else
            vmx::AnnullaTransazione();
        EXPECT_TRUE(chiede("00001", "PRESO"));
        for (auto& f : figli) uccidi(*f);
        figli.clear();
        EXPECT_FALSE(vmx::blocchi::Bloccato(
            dir.path() + QLatin1Char('/'), QStringLiteral("1999ABzz"), QStringLiteral("00001")));
    }
}

// An archive held whole while the lock file is replaced counts as lost, as a record lock does:
// another process may have taken and changed a record meanwhile. Nothing is written in the folder
// until it is let go.
TEST_F(Vmx, UnArchivioTenutoMentreIlFileDeiBlocchiVieneCancellatoNonLasciaScrivere)
{
    RecProva r;
    ASSERT_EQ(vmx::BloccaArchivio(h), 0);
    QTemporaryDir altrove;
    auto altro = presoPrimaDelPassaggio(nome, QStringLiteral("00001"), altrove);
    ASSERT_TRUE(altro) << "on the new file";

    EXPECT_EQ(VmxPut(h, QStringLiteral("00002"), r, 0), vmx::ERRORE_DOS);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    EXPECT_EQ(VmxPut(h, QStringLiteral("00002"), r, 0), 0);
    EXPECT_EQ(vmx::FineTransazione(), vmx::ERRORE_DOS);
    EXPECT_EQ(chiediArchivio(nome), vmx::ERRORE_DOS) << "the other process holds a record";
    uccidi(*altro);
    EXPECT_EQ(VmxPut(h, QStringLiteral("00002"), r, 0), vmx::ERRORE_DOS)
        << "until the archive is let go";
    ASSERT_EQ(VmxBOF(h, 0), 0);
    EXPECT_TRUE(scorri(0, 2).isEmpty());

    ASSERT_EQ(vmx::SbloccaArchivio(h), 0);
    EXPECT_EQ(VmxPut(h, QStringLiteral("00002"), r, 0), 0);
    ASSERT_EQ(vmx::BloccaArchivio(h), 0);
    auto dopo = chiedeBlocco(nome, QStringLiteral("00001"));
    EXPECT_TRUE(attendiRiga(dopo.get(), "RIFIUTATO")) << "held on the new file";
    uccidi(*dopo);
    ASSERT_EQ(vmx::SbloccaArchivio(h), 0);
}

// Child: a user who may not write in the data folder (root gives up its rights first) asks for a
// record lock and writes.
TEST(VmxFiglio, InUnaCartellaDiAltri)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    if (::geteuid() == 0) {
        ASSERT_EQ(::setgid(65534), 0);
        ASSERT_EQ(::setuid(65534), 0);
    }
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    EXPECT_EQ(VmxLock(h, QStringLiteral("00001")), vmx::ERRORE_DOS);
    EXPECT_EQ(vmx::BloccaRecord(h, QStringLiteral("00001")), vmx::ERRORE_DOS)
        << "nobody holds it: asking again cannot mend it";
    RecProva r;
    EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 0), vmx::ERRORE_DOS);
    vmx::ChiudiTutto();
}

// A lock file that cannot be opened: in a data folder the user may not write in, a permission
// refused (13) like any other the layer meets; where a folder stands in its place, a damaged
// data folder (14). Neither is a lock another workstation holds, which asking again would end.
TEST(VmxBlocchi, UnFileDeiBlocchiCheNonSiApre)
{
    QTemporaryDir dir;
    SegnaCartellaDati(dir.path());
    const QString cartella = dir.path() + QLatin1Char('/');
    const QString nome = cartella + QStringLiteral("1999ABzz");
    ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpecProva), 0);
    ASSERT_FALSE(QFileInfo::exists(cartella + QStringLiteral("zelvo.lck")));

    const QByteArray c = QFile::encodeName(dir.path());
    ASSERT_EQ(::chmod(c.constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(nome + QStringLiteral(".isd")).constData(), 0444), 0);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
    auto figlio = avviaFiglio(QStringLiteral("VmxFiglio.InUnaCartellaDiAltri"), env);
    EXPECT_TRUE(figlioRiuscito(*figlio));
    ASSERT_EQ(::chmod(c.constData(), 0700), 0);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("zelvo.lck")));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    EXPECT_EQ(VmxLock(h, QStringLiteral("00001")), vmx::ERRORE_DISCO);
    EXPECT_EQ(vmx::BloccaRecord(h, QStringLiteral("00001")), vmx::ERRORE_DISCO);
    vmx::ChiudiTutto();
}

// A folder without the registry is no data directory (one a restore writes into, one rr names
// by mistake): it gets no lock file, and its locks stay in this process until it becomes one.
TEST(VmxBlocchi, SoloUnaCartellaConIlRegistroHaIlFileDeiBlocchi)
{
    for (const bool dati : { true, false }) {
        SCOPED_TRACE(dati ? "cartella dati" : "altra cartella");
        QTemporaryDir dir;
        if (dati) SegnaCartellaDati(dir.path());
        const QString cartella = dir.path() + QLatin1Char('/');
        const QString lck = cartella + QStringLiteral("zelvo.lck");
        const QString nome = cartella + QStringLiteral("1999ABzz");
        ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpecProva), 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
        EXPECT_FALSE(vmx::InUsoAltrove(nome));
        ASSERT_EQ(VmxLock(h, QStringLiteral("00001")), 0);
        ASSERT_EQ(VmxLock(h, QStringLiteral("00001")), 0);
        EXPECT_TRUE(
            vmx::blocchi::Bloccato(cartella, QStringLiteral("1999ABzz"), QStringLiteral("00001")));
        RecProva r;
        EXPECT_EQ(VmxPut(h, QStringLiteral("00001"), r, 0), 0);
        EXPECT_EQ(QFileInfo::exists(lck), dati);

        if (!dati) {
            // The registry restored there: the locks held go to the file the next lock makes.
            SegnaCartellaDati(dir.path());
            ASSERT_EQ(VmxLock(h, QStringLiteral("00002")), 0);
            EXPECT_TRUE(QFileInfo::exists(lck));
        }
        auto altro = chiedeBlocco(nome, QStringLiteral("00001"));
        EXPECT_TRUE(attendiRiga(altro.get(), "RIFIUTATO"));
        altro->kill();
        altro->waitForFinished();
        for (const char* k : { "00001", "00001", "00002" }) VmxUnlock(h, QString::fromLatin1(k));
        vmx::ChiudiTutto();
    }
}

// A lock file that cannot be opened, whether this process had opened the one it replaced or
// never opened any: nobody can tell who else has an archive open, so the archive counts as in use,
// also once its real holder has gone, and the reason names the file and says why. A folder that
// is no data directory has no lock file to miss.
TEST(VmxBlocchi, UnFileDeiBlocchiCheNonSiApreNonDiceChiUsaLArchivio)
{
    for (const OstacoloFileBlocchi& c : kOstacoliFileBlocchi) {
        for (const bool apertoPrima : { true, false }) {
            SCOPED_TRACE(
                std::string(c.nome) + (apertoPrima ? ", opened before" : ", never opened"));
            QTemporaryDir dir;
            SegnaCartellaDati(dir.path());
            const QString cartella = dir.path() + QLatin1Char('/');
            const QString lck = cartella + QStringLiteral("zelvo.lck");
            const QString nome = cartella + QStringLiteral("1999ABzz");
            ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpecProva), 0);
            if (apertoPrima) {
                qint32 h = 0;
                ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
                ASSERT_EQ(VmxClose(h), 0);
            }
            auto figlio = figlioSu(QStringLiteral("VmxFiglio.TieneUnBlocco"), nome);
            ASSERT_TRUE(attendiRiga(figlio.get(), "PRESO"));
            ASSERT_TRUE(MettiOstacolo(c, lck));
            const QString atteso = FileBlocchiIlleggibile(lck, c.perche);

            QString motivo;
            EXPECT_TRUE(vmx::InUsoAltrove(nome, &motivo));
            EXPECT_EQ(motivo, atteso);
            EXPECT_EQ(vmx::FileBlocchiIlleggibile(cartella), atteso);
            figlio->kill();
            figlio->waitForFinished();
            EXPECT_TRUE(vmx::InUsoAltrove(nome)) << "nobody can tell that it has gone";

            ASSERT_TRUE(TogliOstacolo(lck));
            EXPECT_FALSE(vmx::InUsoAltrove(nome, &motivo));
            EXPECT_TRUE(motivo.isEmpty());
            EXPECT_TRUE(vmx::FileBlocchiIlleggibile(cartella).isEmpty());
            vmx::ChiudiTutto();
        }
    }

    QTemporaryDir altra;
    const QString nome = altra.path() + QStringLiteral("/1999ABzz");
    ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpecProva), 0);
    ASSERT_TRUE(QDir(altra.path()).mkdir(QStringLiteral("zelvo.lck")));
    QString motivo = QStringLiteral("x");
    EXPECT_FALSE(vmx::InUsoAltrove(nome, &motivo));
    EXPECT_TRUE(motivo.isEmpty());
}

// A restore cut short keeps the original of an archive aside until it goes back: nothing is
// written there meanwhile, alone or in a unit (whose other writes go too), since putting the
// original back would throw it away. The other archives are written as ever, and once the
// original is back the archive is too.
TEST(VmxOriginali, NienteSiScriveDoveUnOriginaleAttendeDiTornare)
{
    QTemporaryDir dir;
    SegnaCartellaDati(dir.path());
    const QString cartella = dir.path() + QLatin1Char('/');
    const QString sospeso = cartella + QStringLiteral("1999ABzz");
    const QString libero = cartella + QStringLiteral("1999ABww");
    for (const QString& n : { sospeso, libero }) {
        ASSERT_EQ(VmxCreate(n, 5, 0, 0, 0, kSpecProva), 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(n, 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, QStringLiteral("00001"), RecProva {}, 1), 0);
        VmxClose(h);
    }
    RipristinoUcciso(cartella, { QStringLiteral("1999ABzz.isd") });
    ASSERT_TRUE(QFileInfo::exists(sospeso + QStringLiteral(".isd.originale")));
    qint32 hs = 0, hl = 0;
    ASSERT_EQ(VmxOpen(sospeso, 0, 3, hs), 0);
    ASSERT_EQ(VmxOpen(libero, 0, 3, hl), 0);
    const auto conta = [](qint32 h) {
        int n = 0;
        QString v, k;
        vmx::Valori r;
        VmxBOF(h, 0);
        while (VmxGet(h, 0, 2, QString(), v, k, r) == 0) ++n;
        return n;
    };
    const int primaSospeso = conta(hs);
    RecProva r;
    r.testo = QStringLiteral("nuovo");

    EXPECT_EQ(VmxPut(hs, QStringLiteral("00009"), r, 0), vmx::ORIGINALE_DA_RIMETTERE);
    EXPECT_EQ(
        VmxPutCampi(hs, QStringLiteral("00001"), r, { &r.importo }), vmx::ORIGINALE_DA_RIMETTERE);
    EXPECT_EQ(VmxDelete(hs, QStringLiteral("00001")), vmx::ORIGINALE_DA_RIMETTERE);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    EXPECT_EQ(VmxPut(hl, QStringLiteral("00009"), r, 0), 0);
    EXPECT_EQ(VmxPut(hs, QStringLiteral("00009"), r, 0), vmx::ORIGINALE_DA_RIMETTERE);
    EXPECT_EQ(vmx::FineTransazione(), vmx::ORIGINALE_DA_RIMETTERE);
    EXPECT_EQ(conta(hs), primaSospeso);
    EXPECT_EQ(conta(hl), 1) << "the unit's other write went with it";
    EXPECT_EQ(VmxPut(hl, QStringLiteral("00008"), r, 0), 0);

    ASSERT_TRUE(sostituzione::CompletaInterrotta(cartella));
    EXPECT_EQ(conta(hs), 1) << "the original is back";
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    EXPECT_EQ(VmxPut(hs, QStringLiteral("00009"), r, 0), 0);
    EXPECT_EQ(vmx::FineTransazione(), 0);
    EXPECT_EQ(conta(hs), 2);
    vmx::ChiudiTutto();
}

// A lock held while the lock file is deleted or replaced: on the new file another workstation may
// take it, change what this one read under it, and even let it go again. So this one writes nothing
// (alone or in a unit) until it has let that lock go; meanwhile the lock stays its own on the
// new file, when nobody took it there first, and asking for it again waits as for any lock.
TEST_F(Vmx, UnBloccoTenutoMentreIlFileDeiBlocchiVieneCancellatoNonLasciaScrivere)
{
    const QString chiave = QStringLiteral("00001");
    RecProva r;
    for (const bool preso : { false, true }) {
        SCOPED_TRACE(preso ? "preso da un'altra postazione" : "nessun altro lo prende");
        ASSERT_EQ(VmxLock(h, chiave), 0);
        QTemporaryDir altrove;
        std::unique_ptr<QProcess> altro;
        if (preso) {
            altro = presoPrimaDelPassaggio(nome, chiave, altrove);
            ASSERT_TRUE(altro);
        } else {
            ASSERT_TRUE(QFile::remove(dir.path() + QStringLiteral("/zelvo.lck")));
        }

        EXPECT_EQ(VmxPut(h, chiave, r, 0), vmx::ERRORE_DOS);
        EXPECT_EQ(VmxDelete(h, QStringLiteral("00002")), vmx::ERRORE_DOS);
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        EXPECT_EQ(VmxPut(h, QStringLiteral("00003"), r, 0), 0);
        EXPECT_EQ(vmx::FineTransazione(), vmx::ERRORE_DOS);
        ASSERT_EQ(VmxBOF(h, 0), 0);
        EXPECT_TRUE(scorri(0, 2).isEmpty()) << "nothing is written";
        if (preso) {
            EXPECT_EQ(VmxLock(h, chiave), vmx::ERRORE_DOS) << "the other workstation holds it";
            altro->kill();
            altro->waitForFinished();
        } else {
            altro = chiedeBlocco(nome, chiave);
            EXPECT_TRUE(attendiRiga(altro.get(), "RIFIUTATO")) << "still held, on the new file";
            altro->kill();
            altro->waitForFinished();
        }
        EXPECT_EQ(VmxPut(h, chiave, r, 0), vmx::ERRORE_DOS) << "until the lock is let go";

        ASSERT_EQ(VmxUnlock(h, chiave), 0);
        ASSERT_EQ(VmxLock(h, chiave), 0);
        EXPECT_EQ(VmxPut(h, chiave, r, 0), 0);
        ASSERT_EQ(VmxDelete(h, chiave), 0);
        ASSERT_EQ(VmxUnlock(h, chiave), 0);
    }
}

// A workstation that does nothing but run its event loop, or whose event loop does not run at all
// (a long print), moves within a moment to the lock file that took the place of its own, deleted
// (it makes the new one itself) or replaced: its version, its archive's mark and its record lock
// are seen there before it writes anything. The record lock counts as lost all the same, as at any
// move.
TEST_F(Vmx, UnaPostazioneFermaOOccupataPassaAlNuovoFileDeiBlocchi)
{
    const QString lck = dir.filePath(QStringLiteral("zelvo.lck"));
    const struct {
        const char* nome;
        bool (*togli)(const QString& lck);
    } casi[] = {
        { "deleted", [](const QString& lck) { return QFile::remove(lck); } },
        { "replaced",
            [](const QString& lck) {
                const QString nuovo = lck + QStringLiteral(".nuovo");
                return QFile(nuovo).open(QIODevice::WriteOnly)
                    && ::rename(
                           QFile::encodeName(nuovo).constData(), QFile::encodeName(lck).constData())
                    == 0;
            } },
    };
    for (const bool occupata : { false, true }) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (occupata ? ", busy" : ", idle"));
            const QString via = dir.filePath(QStringLiteral("via"));
            QFile::remove(via);
            QProcessEnvironment env;
            env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
            env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
            if (occupata) env.insert(QStringLiteral("ZELVO_OCCUPATA"), QStringLiteral("1"));
            auto fermo = avviaFiglio(QStringLiteral("VmxFiglio.TieneUnBlocco"), env);
            ASSERT_TRUE(attendiRiga(fermo.get(), "PRESO"));
            ASSERT_TRUE(c.togli(lck));

            // The version shows there (this process moves too); the archive's mark and the record
            // lock can only be the child's.
            EXPECT_TRUE(attendiVersione(lck));
            EXPECT_TRUE(vmx::InUsoAltrove(nome));
            auto altro = chiedeBlocco(nome, QStringLiteral("00001"));
            EXPECT_TRUE(attendiRiga(altro.get(), "RIFIUTATO"));
            uccidi(*altro);
            ASSERT_TRUE(QFile(via).open(QIODevice::WriteOnly));
            EXPECT_EQ(esitoFiglio(*fermo), QString::number(vmx::ERRORE_DOS));
        }
    }
}

// Child: takes numbers from the counter "mc", one unit each (the counter moved on, a record
// under the new number), until the file ZELVO_FIGLIO_VIA appears; then tells how many units
// went through, how many failed with 13 and how many failed otherwise.
TEST(VmxFiglio, NumeraFinoAlSegnale)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(qEnvironmentVariable("ZELVO_ARCHIVIO"), 0, 3, h), 0);
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    const QString mc = QStringLiteral("mc");
    std::printf("PRONTO\n");
    std::fflush(stdout);
    int fatte = 0;
    int occupate = 0;
    int altre = 0;
    while (!QFile::exists(via)) {
        ASSERT_EQ(vmx::BloccaRecord(h, mc), 0);
        RecProva contatore;
        QString vi, pk;
        int esito = VmxGet(h, 0, 1, mc, vi, pk, contatore);
        if (esito == 0) {
            ++contatore.lungo;
            RecProva numerato;
            numerato.testo = QString::number(contatore.lungo).rightJustified(5, QLatin1Char('0'));
            ASSERT_EQ(vmx::InizioTransazione(), 0);
            esito = VmxPut(h, mc, contatore, 2);
            if (esito == 0) esito = VmxPut(h, numerato.testo, numerato, 1);
            if (esito == 0)
                esito = vmx::FineTransazione();
            else
                vmx::AnnullaTransazione();
        }
        VmxUnlock(h, mc);
        ++(esito == 0 ? fatte : esito == vmx::ERRORE_DOS ? occupate : altre);
    }
    std::printf("ESITO %d %d %d\n", fatte, occupate, altre);
}

// Workstations number records under one lock while the lock file is deleted again and again:
// none writes a number another has taken, and every unit that went through counts.
TEST_F(Vmx, NumeriPresiSottoBloccoMentreIlFileDeiBlocchiVieneCancellato)
{
    RecProva contatore;
    ASSERT_EQ(VmxPut(h, QStringLiteral("mc"), contatore, 1), 0);
    const QString via = dir.filePath(QStringLiteral("via"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int i = 0; i < 3; ++i) {
        figli.push_back(avviaFiglio(QStringLiteral("VmxFiglio.NumeraFinoAlSegnale"), env));
        ASSERT_TRUE(attendiRiga(figli.back().get(), "PRONTO"));
    }
    QElapsedTimer tempo;
    tempo.start();
    while (tempo.elapsed() < 1500) {
        QFile::remove(dir.filePath(QStringLiteral("zelvo.lck")));
        QThread::msleep(1 + QRandomGenerator::global()->bounded(10));
    }
    QFile segnale(via);
    ASSERT_TRUE(segnale.open(QIODevice::WriteOnly));
    int fatte = 0;
    for (auto& f : figli) {
        const QStringList esito = esitoFiglio(*f).split(QLatin1Char(' '));
        ASSERT_EQ(esito.size(), 3);
        fatte += esito[0].toInt();
        EXPECT_EQ(esito[2].toInt(), 0) << "a failure other than a lost lock";
    }
    EXPECT_GT(fatte, 0);
    QString vi, pk;
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("mc"), vi, pk, contatore), 0);
    EXPECT_EQ(contatore.lungo, fatte);
    ASSERT_EQ(VmxBOF(h, 0), 0);
    EXPECT_EQ(scorri(0, 2).size(), fatte + 1);
}

// Child: writes the same key into three archives, one unit after another, until killed.
namespace {
// A child's three archives, opened; the parent is told.
void apriTre(qint32 (&h)[3])
{
    const QString base = qEnvironmentVariable("ZELVO_ARCHIVIO");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(VmxOpen(base + QChar('a' + i), 0, 3, h[i]), 0);
    std::printf("PRONTO\n");
    std::fflush(stdout);
}
} // namespace

TEST(VmxFiglio, ScriveUnitaSenzaFine)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h[3];
    apriTre(h);
    if (HasFatalFailure()) return;
    RecProva r;
    for (int n = 0;; ++n) {
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int i = 0; i < 3; ++i) {
            r.testo = QString::number(n);
            ASSERT_EQ(VmxPut(h[i], QStringLiteral("%1").arg(n % 50, 5, 10, QChar('0')), r, 0), 0);
            ASSERT_EQ(VmxPut(h[i], QStringLiteral("99999"), r, 0), 0);
        }
        ASSERT_EQ(vmx::FineTransazione(), 0);
        if (n == 0) {
            std::printf("SCRITTO\n");
            std::fflush(stdout);
        }
    }
}

TEST_F(Unita, UnProcessoUccisoNonLasciaMaiMezzaUnita)
{
    vmx::ChiudiTutto();
    qsizetype scritti = 0;
    // Half the rounds kill after a first commit, so a loaded machine still checks some.
    for (int giro = 0; giro < 12; ++giro)
        scritti += uccidiDurante(QStringLiteral("VmxFiglio.ScriveUnitaSenzaFine"), giro, 60).size();
    EXPECT_GT(scritti, 0) << "the child never committed a unit";
}

// Child: rewrites records all over three large archives, one unit after another, until killed:
// each unit's journals run to some hundreds of kilobytes.
TEST(VmxFiglio, RiscriveUnitaGrandiSenzaFine)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h[3];
    apriTre(h);
    if (HasFatalFailure()) return;
    RecProva r;
    for (int n = 1;; ++n) {
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        r.testo = QString::number(n);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 160; ++j)
                ASSERT_EQ(VmxPut(h[i], QStringLiteral("%1").arg(j * 25 + n % 25, 5, 10, QChar('0')),
                              r, 0),
                    0);
        ASSERT_EQ(vmx::FineTransazione(), 0);
        if (n == 1) {
            std::printf("SCRITTO\n");
            std::fflush(stdout);
        }
    }
}

TEST_F(Unita, UnProcessoUccisoNonLasciaMaiMezzaUnitaNeppureGrande)
{
    RecProva r;
    r.testo = QStringLiteral("0");
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4000; ++k)
            ASSERT_EQ(VmxPut(h[i], QStringLiteral("%1").arg(k, 5, 10, QChar('0')), r, 1), 0);
    ASSERT_EQ(vmx::FineTransazione(), 0);
    vmx::ChiudiTutto();
    for (int giro = 0; giro < 8; ++giro)
        EXPECT_EQ(uccidiDurante(QStringLiteral("VmxFiglio.RiscriveUnitaGrandiSenzaFine"), giro, 80)
                      .size(),
            4000)
            << "giro " << giro;
}

TEST_F(Vmx, UnaScansioneVedeCiòCheCambiaMentreLegge)
{
    for (int i = 1; i <= 40; ++i)
        metti(QStringLiteral("%1").arg(i, 5, 10, QChar('0')), QStringLiteral("X"));
    qint32 altro = 0;
    ASSERT_EQ(VmxOpen(nome, 0, 3, altro), 0);
    RecProva r;
    QString vi, pk;
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(VmxGet(h, 0, 2, QString(), vi, pk, r), 0);
    ASSERT_EQ(pk, QStringLiteral("00012"));

    r.testo = QStringLiteral("QUI");
    ASSERT_EQ(VmxPut(altro, QStringLiteral("00013"), r, 2), 0);
    ASSERT_EQ(VmxGet(h, 0, 2, QString(), vi, pk, r), 0);
    EXPECT_EQ(r.testo, QStringLiteral("QUI")) << "a write of this process through another handle";

    for (int i = 14; i <= 25; ++i) ASSERT_EQ(VmxGet(h, 0, 2, QString(), vi, pk, r), 0);
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nome);
    env.insert(QStringLiteral("ZELVO_CHIAVI"), QStringLiteral("00030"));
    auto figlio = avviaFiglio(QStringLiteral("VmxFiglio.ScriveLeChiavi"), env);
    ASSERT_TRUE(figlioRiuscito(*figlio));
    while (VmxGet(h, 0, 2, QString(), vi, pk, r) == 0 && pk != QStringLiteral("00030")) { }
    EXPECT_EQ(r.testo, QStringLiteral("ALTRO")) << "a write of another process";
}

TEST_F(Vmx, UnArchivioRovinatoDaErroreDisco)
{
    vmx::ChiudiTutto();
    for (const int byte : { 4096, 0, 100 }) {
        SCOPED_TRACE(byte);
        QFile f(nome + QStringLiteral(".isd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(byte, 'z'));
        f.close();
        qint32 x = 0;
        EXPECT_EQ(VmxOpen(nome, 0, 3, x), vmx::ERRORE_DISCO);
    }
    // A database of SQLite's own that holds none of the archive's tables.
    QFile::remove(nome + QStringLiteral(".isd"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((nome + QStringLiteral(".isd")).toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE altro(a)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    qint32 x = 0;
    EXPECT_EQ(VmxOpen(nome, 0, 3, x), vmx::ERRORE_DISCO);
}

// Characters outside the Basic Multilingual Plane take two code units: a key cut at its length
// keeps them whole, so keys that differ in such a character stay different.
TEST_F(Vmx, UnaChiaveSiTagliaACaratteriInteri)
{
    const QString gatto = QStringLiteral("AB\U0001F431"), cane = QStringLiteral("AB\U0001F436");
    metti(QStringLiteral("0001") + QStringLiteral("\U0001F431"), QStringLiteral("T"), gatto);
    RecProva r;
    QString vi, pk;
    EXPECT_EQ(VmxGet(h, 2, 1, cane, vi, pk, r), 1);
    ASSERT_EQ(VmxGet(h, 2, 1, gatto + QStringLiteral("Z"), vi, pk, r), 0);
    EXPECT_EQ(vi, gatto) << "the index value ends in a whole character";
    EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("0001\U0001F436"), vi, pk, r), 1);
    EXPECT_EQ(VmxPut(h, QStringLiteral("0001\U0001F436"), r, 1), 0) << "another key";
    EXPECT_EQ(VmxPut(h, QStringLiteral("0001\U0001F431\U0001F431"), r, 1), vmx::DUPLICATO);
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("0001\U0001F431"), vi, pk, r), 0);
    EXPECT_EQ(vi, QStringLiteral("0001\U0001F431"));
    EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("0001"), vi, pk, r), 1);
}

// A creation killed half-way leaves its provisional file and journal behind: the next creation
// in that directory removes those whose process is gone, never those of a running one.
TEST_F(Vmx, LaCreazioneTogliePoiIProvvisoriDeiProcessiFiniti)
{
    const pid_t morto = ::fork();
    if (morto == 0) std::_Exit(0);
    ASSERT_GT(morto, 0);
    ::waitpid(morto, nullptr, 0);
    QProcess vivo;
    vivo.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(vivo.waitForStarted());

    // The host as file names carry it.
    QString host = QSysInfo::machineHostName();
    for (QChar& c : host)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.')) c = QLatin1Char('_');
    const auto provvisorio = [&](const char* archivio, qint64 pid) {
        return dir.path() + QLatin1Char('/') + QLatin1String(archivio) + QStringLiteral(".isd.tmp-")
            + QString::number(pid) + QStringLiteral("-7f3a-") + host;
    };
    const QString morti[] = { provvisorio("1999ABpc", morto),
        provvisorio("1999ABpc", morto) + QStringLiteral("-journal") };
    const QString vivi[] = { provvisorio("1999ABiv", vivo.processId()),
        provvisorio("1999ABiv", vivo.processId()) + QStringLiteral("-journal"),
        dir.path() + QStringLiteral("/1999ABtt.isd.tmp-") + QString::number(morto)
            + QStringLiteral("-7f3a-altrohost") };
    for (const QString& f : morti) ASSERT_TRUE(QFile(f).open(QIODevice::WriteOnly));
    for (const QString& f : vivi) ASSERT_TRUE(QFile(f).open(QIODevice::WriteOnly));

    ASSERT_EQ(VmxCreate(dir.path() + QStringLiteral("/1999ABmc"), 5, 0, 0, 0, kSpecProva), 0);
    for (const QString& f : morti) EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : vivi) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    vivo.kill();
    vivo.waitForFinished();
}

TEST_F(Vmx, UnaTabellaCheNonCorrispondeAlTracciatoNonSiApre)
{
    vmx::ChiudiTutto();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((nome + QStringLiteral(".isd")).toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE dati ADD COLUMN c99 TEXT", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    qint32 x = 0;
    EXPECT_EQ(VmxOpen(nome, 0, 3, x), vmx::ERRORE_DISCO);
}

// An archive closed by every handle and opened again is read as it is on disk now: whatever
// happened to its file in between.
TEST_F(Vmx, UnArchivioRiapertoSiLeggeComEOraSulDisco)
{
    metti(QStringLiteral("00001"), QStringLiteral("VECCHIO"));
    const QString file = nome + QStringLiteral(".isd");
    const auto chiude = [this] {
        ASSERT_EQ(VmxClose(h), 0);
        EXPECT_FALSE(vmx::ApertoQui(nome));
    };
    const auto primo = [this] {
        RecProva r;
        QString vi, pk;
        return VmxGet(h, 0, 2, QString(), vi, pk, r) == 0 ? pk + QLatin1Char('=') + r.testo
                                                          : QString();
    };

    // Replaced by another file under the same name.
    chiude();
    const QString altro = dir.path() + QStringLiteral("/1999AByy");
    ASSERT_EQ(VmxCreate(altro, 5, 0, 0, 0, kSpecProva), 0);
    qint32 x = 0;
    ASSERT_EQ(VmxOpen(altro, 0, 3, x), 0);
    RecProva r;
    r.testo = QStringLiteral("NUOVO");
    ASSERT_EQ(VmxPut(x, QStringLiteral("00009"), r, 1), 0);
    ASSERT_EQ(VmxClose(x), 0);
    ASSERT_EQ(::rename(QFile::encodeName(altro + QStringLiteral(".isd")).constData(),
                  QFile::encodeName(file).constData()),
        0);
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    EXPECT_TRUE(vmx::ApertoQui(nome));
    EXPECT_EQ(primo(), QStringLiteral("00009=NUOVO"));

    // Written by another connection.
    chiude();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE dati SET c1='ALTRO'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    EXPECT_EQ(primo(), QStringLiteral("00009=ALTRO"));

    // Laid out otherwise, then written over in place.
    chiude();
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE dati ADD COLUMN c99 TEXT", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(VmxOpen(nome, 0, 3, x), vmx::ERRORE_DISCO);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'z'));
    f.close();
    EXPECT_EQ(VmxOpen(nome, 0, 3, x), vmx::ERRORE_DISCO);

    // Removed.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(VmxOpen(nome, 0, 3, x), vmx::ASSENTE);
}
