// Walks along an index whose stored values another program changed behind the record manager.

#include "piattaforma/vmx/utilitaarchivi.h"
#include "piattaforma/vmx/vmx.h"
#include "support/registro.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct RecProva {
    QString testo; // index 1, 8 characters
    QString sigla; // index 2, 3 characters
    double importo = 0;
    template <class V> void campi(V&& v)
    {
        v(testo);
        v(sigla);
        v(importo);
    }
};
const QString kSpec = QStringLiteral("x8$,X3$,#");

// More reads than any walk of these archives makes when it is sound: a walk that goes round stops
// here instead of hanging the test.
constexpr int kLettureMassime = 100;

struct Percorso {
    QStringList chiavi; // the primary keys read, in order
    int esito = 0; // the code that ended it; -1 when it did not end
};

class PercorsiVmx : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SegnaCartellaDati(dir.path());
        nome = dir.path() + QStringLiteral("/1999ABzz");
        ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpec), 0);
        apri();
    }
    void TearDown() override { vmx::ChiudiTutto(); }

    void apri() { ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0); }

    void metti(const QString& chiave, const QString& testo, const QString& sigla = QString())
    {
        RecProva r;
        r.testo = testo;
        r.sigla = sigla;
        ASSERT_EQ(VmxPut(h, chiave, r, 1), 0) << chiave.toStdString();
    }

    // Another program writes the file through a connection of its own.
    void altroProgramma(const char* sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(nome + QStringLiteral(".isd")).constData(), &db),
            SQLITE_OK);
        char* errore = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &errore), SQLITE_OK) << errore;
        sqlite3_free(errore);
        EXPECT_EQ(sqlite3_changes(db), 1) << sql;
        sqlite3_close(db);
    }

    // A walk in mode 2 from the first record, or in mode 4 from the last.
    Percorso scorri(int indice, int modo)
    {
        Percorso p;
        RecProva r;
        QString vi, pk;
        EXPECT_EQ(VmxBOF(h, indice), 0);
        // A miss past every value (the last code point, as many times as an index compares)
        // leaves mode 4 on the last record.
        if (modo == 4)
            EXPECT_EQ(VmxGet(h, indice, 1, QString::fromUcs4(U"\U0010FFFF").repeated(8), vi, pk, r),
                vmx::NON_TROVATO);
        for (int n = 0; n < kLettureMassime; ++n) {
            p.esito = VmxGet(h, indice, modo, QString(), vi, pk, r);
            if (p.esito != 0) return p;
            p.chiavi << pk;
        }
        p.esito = -1;
        return p;
    }

    // The same through a batched reading from the first record.
    Percorso leggi(int indice)
    {
        Percorso p;
        vmx::Lettura lettura(h, indice, { 1 });
        vmx::Valori v;
        QString pk;
        for (int n = 0; n < kLettureMassime; ++n) {
            p.esito = lettura.prossimo(pk, v);
            if (p.esito != 0) return p;
            p.chiavi << pk;
        }
        p.esito = -1;
        return p;
    }

    // The same through a visit from the first record.
    Percorso visita(int indice)
    {
        Percorso p;
        vmx::Lettura lettura(h, indice, { 1 });
        p.esito = lettura.visita(true, [&](const vmx::Cella* k, const vmx::Cella*, const char* t) {
            p.chiavi << QString::fromUtf8(t + k->inizio, k->lunghezza);
            return p.chiavi.size() < kLettureMassime;
        });
        if (p.esito == 0) p.esito = -1;
        return p;
    }

    QTemporaryDir dir;
    QString nome;
    qint32 h = 0;
};

QStringList chiavi(std::initializer_list<int> numeri)
{
    QStringList out;
    for (const int n : numeri) out << QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// One record's stored index value changed by another program: each walk along that index reads
// the records before it in order, then ends with the code of a damaged archive at it, never going
// round nor skipping records as if they were not there. The verification names the archive, the
// index rebuild mends it, and every walk is then whole.
TEST_F(PercorsiVmx, UnValoreDIndiceScrittoAManoFermaIlPercorsoFinoAllaRicostruzione)
{
    const struct {
        const char* nome;
        const char* sql;
        int indice;
        QStringList avanti; // read in mode 2 before the failure
        QStringList indietro; // in mode 4
        int gruppo; // the verification names
    } casi[] = {
        // Stands where "E" does: read again and again after "D" as the walk went back to "B".
        { "un record avanti", "UPDATE dati SET k1='E       ' WHERE chiave='00002'", 1,
            chiavi({ 1, 3, 4 }), chiavi({ 6, 5 }), 1 },
        // Stands where "A" does: the walk went on from "E", skipping "B" to "D".
        { "un record indietro", "UPDATE dati SET k1='A       ' WHERE chiave='00005'", 1,
            chiavi({ 1 }), chiavi({ 6, 4, 3, 2 }), 1 },
        // The primary key stored apart from the key as given.
        { "una chiave", "UPDATE dati SET chiave='00009' WHERE chiave='00002'", 0,
            chiavi({ 1, 3, 4, 5, 6 }), QStringList(), 0 },
        // A field of another index.
        { "il secondo indice", "UPDATE dati SET k2='ZZZ' WHERE chiave='00001'", 2,
            chiavi({ 3, 4, 5, 2, 6 }), QStringList(), 2 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        vmx::ChiudiTutto();
        ASSERT_TRUE(QFile::remove(nome + QStringLiteral(".isd")));
        ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpec), 0);
        apri();
        const char* testi[] = { "A", "B", "C", "D", "E", "F" };
        const char* sigle[] = { "S5", "S4", "S1", "S2", "S3", "S6" };
        for (int n = 0; n < 6; ++n)
            metti(chiavi({ n + 1 }).first(), QString::fromLatin1(testi[n]),
                QString::fromLatin1(sigle[n]));
        const QStringList intero
            = c.indice == 2 ? chiavi({ 3, 4, 5, 2, 1, 6 }) : chiavi({ 1, 2, 3, 4, 5, 6 });
        ASSERT_EQ(scorri(c.indice, 2).chiavi, intero);

        // While the archive is open here.
        altroProgramma(c.sql);
        for (const auto& [modo, attese] :
            { std::pair { 2, c.avanti }, std::pair { 4, c.indietro } }) {
            SCOPED_TRACE(modo);
            const Percorso p = scorri(c.indice, modo);
            EXPECT_EQ(p.esito, vmx::ERRORE_DISCO);
            EXPECT_EQ(p.chiavi, attese);
            // Asked again, it fails again at the same place.
            RecProva r;
            QString vi, pk;
            EXPECT_EQ(VmxGet(h, c.indice, modo, QString(), vi, pk, r), vmx::ERRORE_DISCO);
        }
        const Percorso l = leggi(c.indice);
        EXPECT_EQ(l.esito, vmx::ERRORE_DISCO);
        EXPECT_EQ(l.chiavi, c.avanti);
        const Percorso v = visita(c.indice);
        EXPECT_EQ(v.esito, vmx::ERRORE_DISCO);
        EXPECT_EQ(v.chiavi, c.avanti);

        QString report;
        qint32 extra = 0, altro = 0;
        EXPECT_EQ(VTVal(nome, report, 0, extra), utilita::INDICI_DANNEGGIATI);
        EXPECT_TRUE(report.endsWith(QStringLiteral("Grp=%1,").arg(c.gruppo)))
            << report.toStdString();
        vmx::ChiudiTutto();
        EXPECT_EQ(VTRebuild(nome, report, 0, extra, altro), utilita::SANO) << report.toStdString();
        EXPECT_EQ(VTVal(nome, report, 0, extra), utilita::SANO) << report.toStdString();
        apri();
        EXPECT_EQ(scorri(c.indice, 2).chiavi, intero);
        EXPECT_EQ(scorri(c.indice, 2).esito, vmx::NON_TROVATO);
        QStringList rovescio(intero.rbegin(), intero.rend());
        EXPECT_EQ(scorri(c.indice, 4).chiavi, rovescio);
        EXPECT_EQ(leggi(c.indice).chiavi, intero);
        EXPECT_EQ(leggi(c.indice).esito, vmx::NON_TROVATO);
        EXPECT_EQ(visita(c.indice).chiavi, intero);
        EXPECT_EQ(visita(c.indice).esito, vmx::NON_TROVATO);
    }
}

// Values a write cuts and fills, characters of several bytes, blank fields and keys: a sound
// archive is walked whole on every index, in every way, and the verification finds it sound.
TEST_F(PercorsiVmx, UnArchivioSanoSiPercorreInteroConOgniTesto)
{
    const QString valori[] = {
        QStringLiteral("Città di Castello"),
        QStringLiteral("€uro"),
        QString::fromUtf16(u"\U0001F600 faccina lunga"),
        QString::fromUtf16(u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
                           u"\U0001F600\U0001F600"),
        QString::fromUtf16(u"\uffef\uffef"),
        QStringLiteral("A   "),
        QStringLiteral("A"),
        QStringLiteral("   "),
        QString(),
        QStringLiteral(" B"),
    };
    int n = 0;
    for (const QString& v : valori)
        metti(QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0')), v, v);
    metti(QStringLiteral("  "), QStringLiteral("chiave bianca"));
    metti(QString::fromUtf16(u"\U0001F600ab"), QStringLiteral("chiave lunga"));
    // The blank values are in no index but the primary key's.
    for (const auto& [indice, quanti] :
        { std::pair { 0, 12 }, std::pair { 1, 10 }, std::pair { 2, 8 } }) {
        SCOPED_TRACE(indice);
        const Percorso avanti = scorri(indice, 2);
        EXPECT_EQ(avanti.esito, vmx::NON_TROVATO);
        EXPECT_EQ(avanti.chiavi.size(), quanti);
        const Percorso indietro = scorri(indice, 4);
        EXPECT_EQ(indietro.esito, vmx::NON_TROVATO);
        EXPECT_EQ(indietro.chiavi, QStringList(avanti.chiavi.rbegin(), avanti.chiavi.rend()));
        const Percorso l = leggi(indice);
        EXPECT_EQ(l.esito, vmx::NON_TROVATO);
        EXPECT_EQ(l.chiavi, avanti.chiavi);
        const Percorso v = visita(indice);
        EXPECT_EQ(v.esito, vmx::NON_TROVATO);
        EXPECT_EQ(v.chiavi, avanti.chiavi);
    }
    QString report;
    qint32 extra = 0;
    EXPECT_EQ(VTVal(nome, report, 0, extra), utilita::SANO) << report.toStdString();
}
