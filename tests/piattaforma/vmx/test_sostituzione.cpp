#include "piattaforma/vmx/istantanea.h"
#include "piattaforma/vmx/sostituzione.h"
#include "piattaforma/vmx/vmx.h"
#include "support/danni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

namespace {

struct RecProva {
    QString testo;
    QString nota;
    template <class V> void campi(V&& v)
    {
        v(testo);
        v(nota);
    }
};
const QString kSpec = QStringLiteral("$,$");
const QByteArray kRotto(8192, 'r');

struct Uccisione : std::runtime_error {
    Uccisione()
        : std::runtime_error("ucciso")
    {
    }
};

// A folder of archives aa and cc holding "vecchio", a damaged file in bb's place and no dd;
// beside each, the copy that holds "nuovo".
class Sostituzione : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid() && nuovi.isValid());
        cartella = dir.path() + QLatin1Char('/');
        for (const QString& n : kFile) {
            archivio(nuovi.filePath(n), QStringLiteral("nuovo"));
            const QString copia = sostituzione::Copia(cartella + n + QStringLiteral(".isd"));
            ASSERT_TRUE(QFile::copy(nuovi.filePath(n) + QStringLiteral(".isd"), copia));
        }
        archivio(cartella + QStringLiteral("aa"), QStringLiteral("vecchio"));
        archivio(cartella + QStringLiteral("cc"), QStringLiteral("vecchio"));
        ScriviFile(cartella + QStringLiteral("bb.isd"), kRotto);
    }
    void TearDown() override
    {
        sostituzione::prova::AttesaRimessa(0);
        vmx::ChiudiTutto();
    }

    static void archivio(const QString& nome, const QString& testo)
    {
        ASSERT_EQ(VmxCreate(nome, 5, 0, 0, 0, kSpec), 0);
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
        RecProva r { testo, QStringLiteral("nota") };
        ASSERT_EQ(VmxPut(h, QStringLiteral("00001"), r, 1), 0);
        VmxClose(h);
    }

    // What the archive holds: its one record's text, "assente" or "rotto".
    QString stato(const QString& n) const
    {
        const QString file = cartella + n + QStringLiteral(".isd");
        if (!QFileInfo::exists(file)) return QStringLiteral("assente");
        if (LeggiFile(file) == kRotto) return QStringLiteral("rotto");
        qint32 h = 0;
        if (VmxOpen(cartella + n, 0, 3, h) != 0) return QStringLiteral("illeggibile");
        RecProva r;
        QString v, k;
        const int esito = VmxGet(h, 0, 1, QStringLiteral("00001"), v, k, r);
        VmxClose(h);
        return esito == 0 ? r.testo : QStringLiteral("illeggibile");
    }
    QStringList stati() const
    {
        QStringList s;
        for (const QString& n : kFile) s << stato(n);
        return s;
    }

    // Files of a replacement left in the folder, the copies aside.
    QStringList avanzi() const
    {
        QStringList out;
        for (const QString& f : QDir(cartella).entryList(QDir::Files | QDir::Hidden)) {
            if (sostituzione::FileDiLavoro(f) && !f.endsWith(QLatin1String(".ripristino")))
                out << f;
        }
        return out;
    }

    sostituzione::Esito sostituisci(
        const std::function<void(int)>& dopo = {}, QString* motivo = nullptr)
    {
        QStringList file;
        for (const QString& n : kFile) file << n + QStringLiteral(".isd");
        int fatti = 0;
        return sostituzione::Sostituisci(
            cartella, file,
            [&] {
                ++fatti;
                if (dopo) dopo(fatti);
            },
            motivo);
    }

    QString copia(const QString& n) const
    {
        return sostituzione::Copia(cartella + n + QStringLiteral(".isd"));
    }

    const QStringList kFile { QStringLiteral("aa"), QStringLiteral("bb"), QStringLiteral("dd"),
        QStringLiteral("cc") };
    const QStringList kPrima { QStringLiteral("vecchio"), QStringLiteral("rotto"),
        QStringLiteral("assente"), QStringLiteral("vecchio") };
    const QStringList kDopo { QStringLiteral("nuovo"), QStringLiteral("nuovo"),
        QStringLiteral("nuovo"), QStringLiteral("nuovo") };
    QTemporaryDir dir;
    QTemporaryDir nuovi;
    QString cartella;
};

} // namespace

TEST_F(Sostituzione, OgniArchivioSostituitoENessunAvanzo)
{
    ASSERT_EQ(stati(), kPrima);
    int chiamate = 0;
    EXPECT_EQ(sostituisci([&](int) { ++chiamate; }), sostituzione::Esito::Riuscita);
    EXPECT_EQ(chiamate, 4);
    EXPECT_EQ(stati(), kDopo);
    EXPECT_TRUE(avanzi().isEmpty());
    EXPECT_TRUE(sostituzione::CompletaInterrotta(cartella));
    EXPECT_EQ(stati(), kDopo);
}

TEST_F(Sostituzione, UnGuastoAMetaRimetteOgniOriginale)
{
    // After three archives, the last copy turns out unreadable.
    EXPECT_EQ(sostituisci([&](int fatti) {
        if (fatti == 3) ScriviFile(copia(QStringLiteral("cc")), "non un database");
    }),
        sostituzione::Esito::NonFatta);
    EXPECT_EQ(stati(), kPrima);
    EXPECT_TRUE(avanzi().isEmpty());
}

TEST_F(Sostituzione, UnBersaglioCheNonSiPuoSostituireNonFaToccareNulla)
{
    for (const Ostacolo::Tipo tipo :
        { Ostacolo::Tipo::Cartella, Ostacolo::Tipo::Scrittura, Ostacolo::Tipo::Collegamento }) {
        SCOPED_TRACE(int(tipo));
        int chiamate = 0;
        {
            const Ostacolo ostacolo(cartella + QStringLiteral("cc.isd"), tipo);
            EXPECT_EQ(sostituisci([&](int) { ++chiamate; }), sostituzione::Esito::NonFatta);
        }
        EXPECT_EQ(chiamate, 0);
        EXPECT_EQ(stati(), kPrima);
        EXPECT_TRUE(avanzi().isEmpty());
    }
}

TEST_F(Sostituzione, UnaSostituzioneTroncataSiAnnullaAlProssimoUso)
{
    for (int dopo = 1; dopo <= 4; ++dopo) {
        SCOPED_TRACE(dopo);
        // Ends where a kill would: nothing after the throw runs.
        EXPECT_THROW(sostituisci([&](int fatti) {
            if (fatti == dopo) throw Uccisione();
        }),
            Uccisione);
        vmx::ChiudiTutto();
        EXPECT_FALSE(avanzi().isEmpty());
        EXPECT_TRUE(sostituzione::CompletaInterrotta(cartella));
        EXPECT_EQ(stati(), kPrima);
        EXPECT_TRUE(avanzi().isEmpty());
    }
}

TEST_F(Sostituzione, UnaSostituzioneGiaCompletaSiConclude)
{
    EXPECT_THROW(sostituisci([&](int fatti) {
        if (fatti == 4) throw Uccisione();
    }),
        Uccisione);
    // The durable mark of a set wholly replaced, as the last step writes it.
    QFile lista(cartella + QStringLiteral("ripristino.in-corso"));
    ASSERT_TRUE(lista.open(QIODevice::Append));
    lista.write("completo\n");
    lista.close();
    EXPECT_TRUE(sostituzione::CompletaInterrotta(cartella));
    EXPECT_EQ(stati(), kDopo);
    EXPECT_TRUE(avanzi().isEmpty());
}

TEST_F(Sostituzione, UnOriginaleCheNonTornaNeppureDopoLAttesaLoDiceEResta)
{
    sostituzione::prova::AttesaRimessa(300);
    const QString accanto = cartella + QStringLiteral("aa.isd.originale");
    const QString via = nuovi.filePath(QStringLiteral("aa-originale"));
    const auto guasto = [&](int fatti) {
        if (fatti != 1) return;
        ScriviFile(copia(QStringLiteral("cc")), "non un database");
        // aa's original cannot be read back for now.
        ASSERT_TRUE(QFile::rename(accanto, via));
        ASSERT_TRUE(QDir().mkdir(accanto));
    };
    QString motivo;
    EXPECT_EQ(sostituisci(guasto, &motivo), sostituzione::Esito::DaCompletare);
    const QString kMotivo
        = QStringLiteral("Il file aa.isd.originale non può essere rimesso al posto di aa.isd.");
    EXPECT_EQ(motivo, kMotivo);
    EXPECT_EQ(stato(QStringLiteral("aa")), QStringLiteral("nuovo"));
    const QStringList insieme { QStringLiteral("aa.isd"), QStringLiteral("bb.isd"),
        QStringLiteral("dd.isd"), QStringLiteral("cc.isd") };
    EXPECT_EQ(sostituzione::InSospeso(cartella), insieme);
    motivo.clear();
    EXPECT_FALSE(sostituzione::CompletaInterrotta(cartella, &motivo));
    EXPECT_EQ(motivo, kMotivo);

    ASSERT_TRUE(QDir().rmdir(accanto));
    ASSERT_TRUE(QFile::rename(via, accanto));
    EXPECT_TRUE(sostituzione::CompletaInterrotta(cartella));
    EXPECT_EQ(stati(), kPrima);
    EXPECT_TRUE(avanzi().isEmpty());
    EXPECT_EQ(sostituzione::InSospeso(cartella), std::nullopt);
}

TEST_F(Sostituzione, UnOstacoloToltoDuranteLAttesaLasciaRimettereOgniOriginale)
{
    const QString bersaglio = cartella + QStringLiteral("aa.isd");
    std::thread altro;
    const auto esito = sostituisci([&](int fatti) {
        if (fatti != 1) return;
        ScriviFile(copia(QStringLiteral("cc")), "non un database");
        // A folder where aa's original must go back, taken away a moment later by someone else.
        ASSERT_TRUE(QFile::rename(bersaglio, nuovi.filePath(QStringLiteral("aa-nuovo.isd"))));
        ASSERT_TRUE(QDir().mkdir(bersaglio));
        altro = std::thread([bersaglio] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QDir().rmdir(bersaglio);
        });
    });
    if (altro.joinable()) altro.join();
    EXPECT_EQ(esito, sostituzione::Esito::NonFatta);
    EXPECT_EQ(stati(), kPrima);
    EXPECT_TRUE(avanzi().isEmpty());
    EXPECT_EQ(sostituzione::InSospeso(cartella), std::nullopt);
}
