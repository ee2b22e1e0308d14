#include "archivio/parametri.h"
#include "manutenzione/BACK2.h"
#include "manutenzione/ambiente.h"
#include "manutenzione/ripristino.h"
#include "manutenzione/salvataggio.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/vmx/avanzi.h"
#include "piattaforma/vmx/istantanea.h"
#include "piattaforma/vmx/utilitaarchivi.h"
#include "shell/SCELTA.h"
#include "shell/menu.h"
#include "support/danni.h"
#include "support/disco.h"
#include "support/figlio.h"
#include "support/fileblocchi.h"
#include "support/ripristinosospeso.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

const QString kFatto = QStringLiteral("Ripristino effettuato");
const QString kNonFatto = QStringLiteral("Il ripristino non è stato effettuato");

struct Voce {
    QString nome;
    QByteArray contenuto;
    bool collegamento = false;
};

// A zip made by hand, as a hostile or damaged one could be.
void creaZip(const QString& percorso, const QList<Voce>& voci)
{
    int errore = 0;
    zip_t* z
        = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    ASSERT_NE(z, nullptr);
    for (const Voce& v : voci) {
        void* dati = std::malloc(size_t(std::max<qsizetype>(v.contenuto.size(), 1)));
        std::memcpy(dati, v.contenuto.constData(), size_t(v.contenuto.size()));
        zip_source_t* s = zip_source_buffer(z, dati, zip_uint64_t(v.contenuto.size()), 1);
        ASSERT_NE(s, nullptr);
        const zip_int64_t i = zip_file_add(z, v.nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0);
        if (v.collegamento)
            zip_file_set_external_attributes(
                z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Every entry of the zip declares `dimensione` bytes, in its local header and in the central
// directory alike, whatever it holds.
void dichiara(const QString& zip, quint32 dimensione)
{
    QByteArray z = LeggiFile(zip);
    const auto scrivi = [&z, dimensione](const char* firma, int scarto) {
        for (qsizetype p = z.indexOf(firma); p >= 0; p = z.indexOf(firma, p + 4)) {
            for (int i = 0; i < 4; ++i) z[p + scarto + i] = char((dimensione >> (8 * i)) & 0xff);
        }
    };
    scrivi("PK\x03\x04", 22);
    scrivi("PK\x01\x02", 24);
    ScriviFile(zip, z);
}

// Every file of the folder with what it holds.
QMap<QString, QByteArray> contenuti(const QString& cartella)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo& f :
        QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        out.insert(f.fileName(), LeggiFile(f.filePath()));
    return out;
}

QStringList provvisori(const QString& cartella)
{
    return QDir(cartella).entryList({ QStringLiteral("*.ripristino") }, QDir::Files);
}

// Originals that do not go back are tried again for a moment only, while the test lasts.
struct AttesaBreve {
    AttesaBreve() { sostituzione::prova::AttesaRimessa(300); }
    ~AttesaBreve() { sostituzione::prova::AttesaRimessa(0); }
    AttesaBreve(const AttesaBreve&) = delete;
    AttesaBreve& operator=(const AttesaBreve&) = delete;
};

} // namespace

class Ripristino : public ProvaManutenzione {
protected:
    void SetUp() override
    {
        ProvaManutenzione::SetUp();
        zip = home.filePath(QStringLiteral("alfa.zip"));
    }

    // Backs up company AB's year 1999 and its company archives into `zip`, and keeps what every
    // one of its archives then holds.
    void salva()
    {
        const SceltaBackup scelta { QStringLiteral("1999"), QStringLiteral("AB"), true, false };
        ASSERT_EQ(EseguiBackup(zip, scelta, {}, &BACK2::unzip_UnZIPMessageCallBack), 0);
        salvati.clear();
        for (const QString& a : ArchiviDaSalvare(cartella(), scelta)) {
            const QString nome = a.chopped(4);
            salvati.append({ nome, record(cartella() + nome) });
        }
    }

    // A counter of pr of 1999 changed through the open handle.
    static void cambiaContatore(qint32 valore)
    {
        RecPr r;
        r.numero = valore;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("mc"), r, 2), 0);
    }
    static qint32 contatore(const QString& file)
    {
        for (const auto& [chiave, valori] : record(file)) {
            if (chiave.trimmed() == QLatin1String("mc")) return valori.value(0).toInt();
        }
        return -1;
    }

    // Backs up, changes pr's counter after the backup, and keeps what every archive of the
    // backup holds then; every handle closed.
    QList<std::pair<QString, QList<std::pair<QString, vmx::Valori>>>> salvaECambia()
    {
        salva();
        cambiaContatore(999);
        QList<std::pair<QString, QList<std::pair<QString, vmx::Valori>>>> prima;
        for (const auto& [nome, contenuto] : salvati)
            prima.append({ nome, record(cartella() + nome) });
        vmx::ChiudiTutto();
        return prima;
    }

    // The other workstation with the year's ct open (RipristinoFiglio.TieneApertoCt).
    static std::unique_ptr<QProcess> altraPostazioneConCt()
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), nomeArchivio(catalogo::ct));
        return avviaFiglio(QStringLiteral("RipristinoFiglio.TieneApertoCt"), env);
    }

    void esegui(BACK2& f, const QString& file)
    {
        f.text1->setText(file);
        f.Command2->click();
    }

    QString zip;
    QList<std::pair<QString, QList<std::pair<QString, vmx::Valori>>>> salvati;
};

TEST_F(Ripristino, SiApreSullaPosizioneOriginaleConIlFuocoSuAnnulla)
{
    BACK2 f;
    mostraAttiva(&f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ripristino archivi"));
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_FALSE(f.text2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.Command3);
    EXPECT_EQ(f.Label2->text(),
        QStringLiteral("Attenzione: gli archivi saranno sostituiti con quelli di backup"));
    EXPECT_FALSE(f.Command2->isDefault());
    f.Option2->click();
    EXPECT_TRUE(f.text2->isEnabled());
    f.text2->setText(QStringLiteral("resta"));
    f.Option1->click();
    EXPECT_FALSE(f.text2->isEnabled());
    EXPECT_EQ(f.text2->text(), QStringLiteral("resta"));
}

TEST_F(Ripristino, AndataERitornoRendeOgniRecordERiapreGliArchivi)
{
    salva();
    cambiaContatore(999);
    RecPc nuovo;
    nuovo.descrizione = QStringLiteral("Conto aggiunto dopo il backup");
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00099"), nuovo, 1), 0);
    ScriviFile(cartella() + QStringLiteral("1999ABff.isd"), QByteArray(6000, 'x'));
    ASSERT_TRUE(QFile::remove(cartella() + QStringLiteral("1999ABsd.isd")));

    BACK2 f;
    f.show();
    QList<int> avanzamento;
    esegui(f, zip);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    EXPECT_EQ(risposte.ultimo().stile, vbInformation);
    EXPECT_TRUE(risposte.ultimo().titolo.isEmpty());
    for (const auto& [nome, contenuto] : salvati)
        EXPECT_EQ(record(cartella() + nome), contenuto) << nome.toStdString();
    EXPECT_TRUE(cinqueAperti());
    QString v, k;
    RecPr letto;
    ASSERT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("mc"), v, k, letto), 0);
    EXPECT_NE(letto.numero, 999) << "the reopened pr is the restored file";
    EXPECT_FALSE(f.isVisible()) << "the window closes itself";
    EXPECT_TRUE(provvisori(cartella()).isEmpty());
}

TEST_F(Ripristino, DirectoryAlternativaPiattaENienteNellaCartellaDati)
{
    salva();
    cambiaContatore(999);
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("altrove")));
    BACK2 f;
    f.Option2->click();
    f.text2->setText(home.filePath(QStringLiteral("altrove")));
    esegui(f, zip);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
    const QString altrove = home.filePath(QStringLiteral("altrove")) + QLatin1Char('/');
    QStringList archivi;
    for (const auto& s : std::as_const(salvati)) archivi << s.first + QStringLiteral(".isd");
    archivi.sort();
    QStringList presenti = QDir(altrove).entryList(QDir::Files | QDir::Hidden | QDir::System);
    presenti.sort();
    EXPECT_EQ(presenti, archivi) << "no lock file nor any other file of the program's";
    for (const auto& [nome, contenuto] : salvati)
        EXPECT_EQ(record(altrove + nome), contenuto) << nome.toStdString();
    QDirIterator it(altrove, QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_FALSE(it.hasNext()) << "no folder is made from the stored paths";
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(Ripristino, UnaDirectoryAlternativaInesistenteFaSoloUnBeep)
{
    salva();
    BACK2 f;
    mostraAttiva(&f);
    f.Option2->click();
    f.text2->setText(home.filePath(QStringLiteral("manca")));
    esegui(f, zip);
    EXPECT_EQ(risposte.sequenza(), QStringList { RisponditoreProva::kBeep });
    EXPECT_EQ(QApplication::focusWidget(), f.text2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(cinqueAperti());

    f.text2->clear();
    esegui(f, zip);
    EXPECT_EQ(risposte.beeps(), 2);
    f.text1->clear();
    f.Command2->click();
    EXPECT_EQ(risposte.beeps(), 3);
    EXPECT_EQ(QApplication::focusWidget(), f.text1);
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(Ripristino, SfogliaSceglieLoZipEAnnullatoNonCambiaNulla)
{
    BACK2 f;
    f.text1->setText(QStringLiteral("prima.zip"));
    modali.sceglieFile(std::nullopt);
    f.Command1->click();
    EXPECT_EQ(f.text1->text(), QStringLiteral("prima.zip"));
    modali.sceglieFile(QStringLiteral("/dischi/copia.zip"));
    f.Command1->click();
    EXPECT_EQ(f.text1->text(), QStringLiteral("/dischi/copia.zip"));
    ASSERT_EQ(modali.richiesteFile().size(), 2);
    EXPECT_EQ(modali.richiesteFile()[0].filtro, QStringLiteral("Backup(*.zip)|*.zip"));
    EXPECT_EQ(modali.richiesteFile()[0].tipo, modale::TipoFile::Apri);
}

TEST_F(Ripristino, OriginaliDiUnAltraAziendaCheNonTornanoImpedisconoIlRipristinoEDiconoPerche)
{
    salva();
    cambiaContatore(999);
    creaAnno(QStringLiteral("AC"), QStringLiteral("1998"));
    RipristinoUcciso(cartella(), { QStringLiteral("1998ACpr.isd") });
    // Its original cannot be read back, a folder standing in its place.
    const Ostacolo cartellaAlPosto(
        cartella() + QStringLiteral("1998ACpr.isd.originale"), Ostacolo::Tipo::Cartella);
    BACK2 f;
    mostraAttiva(&f);
    QTest::keyClick(f.Command3, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.text1);
    QTest::keyClicks(f.text1, zip);
    f.Command2->click();
    EXPECT_EQ(risposte.sequenza(),
        RifiutoPerOriginale(QStringLiteral("Il ripristino non può essere effettuato"),
            QStringLiteral("1998ACpr.isd")));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(cinqueAperti());
    EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999) << "nothing restored";
    EXPECT_TRUE(ConCopia(cartella() + QStringLiteral("1998ACpr")));
}

namespace {

// What the zips of the cases below are made of.
struct MaterialeZip {
    QString zip;
    QString cartella; // the data directory
    QString prefisso; // the folder of the data directory's entries in a backup
    QString esterno; // the folder above the data directory
    QByteArray prSalvato; // pr as the backup holds it
    QByteArray pcSalvato;
    Voce buona; // the backup's pr, under its own name
};

QString voce(const QString& nome)
{
    return QStringLiteral("La voce «") + nome;
}

QString fuori(const QString& nome)
{
    return voce(nome) + QStringLiteral("» porta fuori dalla cartella.");
}

QString nonConforme(const QString& nome)
{
    return voce(nome) + QStringLiteral("» non è un archivio di questo tipo o è danneggiata.");
}

// What an entry beside the backup's pr holds.
enum class Dati {
    Pr, // the backup's pr
    Pc, // the backup's pc
    PcTroncato, // its first pages only
    NonSQLite, // bytes SQLite cannot read
    Testo, // a few words
    Collegamento, // a symbolic link to a file outside
};

// A zip made by hand that holds, beside the backup's pr, one entry as a hostile or damaged zip
// could.
struct VoceAccanto {
    const char* nome;
    // The entry's name: "<backup>" stands for the folder of the data directory's entries in a
    // backup, "<sopra>" for the folder above the data directory.
    const char* voce;
    Dati dati;
    QString (*motivo)(const QString& voce); // why nothing is restored; nullptr: restored
};

void PrintTo(const VoceAccanto& c, std::ostream* os)
{
    *os << c.nome;
}

const VoceAccanto kVociAccanto[] = {
    { "NomeConPuntiPunti", "<backup>../fuga.isd", Dati::Pr, fuori },
    { "NomeAssoluto", "<sopra>/assoluto.isd", Dati::Pr, fuori },
    { "NomeConPuntiPuntiEBarraRovescia", "..\\..\\x.isd", Dati::Pr, fuori },
    { "CartellaConPuntiPuntiEBarraRovescia", "<backup>a\\..\\..\\x.isd", Dati::Pr, fuori },
    { "NomeAssolutoConBarraRovescia", "\\x.isd", Dati::Pr, fuori },
    { "CollegamentoSimbolico", "<backup>1999ABct.isd", Dati::Collegamento, fuori },
    { "AltraCartella", "altra/cartella/1999ABct.isd", Dati::Pc, nullptr },
    { "NonUnArchivio", "<backup>note.txt", Dati::Testo, nullptr },
    { "ContenutoNonSQLite", "<backup>1999ABct.isd", Dati::NonSQLite, nonConforme },
    { "ArchivioTroncato", "<backup>1999ABpc.isd", Dati::PcTroncato, nonConforme },
};

Voce voceAccanto(const VoceAccanto& c, const MaterialeZip& m)
{
    const QString nome = QString::fromUtf8(c.voce)
                             .replace(QStringLiteral("<backup>"), m.prefisso)
                             .replace(QStringLiteral("<sopra>"), m.esterno);
    switch (c.dati) {
    case Dati::Pr:
        return { nome, m.prSalvato };
    case Dati::Pc:
        return { nome, m.pcSalvato };
    case Dati::PcTroncato:
        return { nome, m.pcSalvato.left(2 * 4096) };
    case Dati::NonSQLite:
        return { nome, QByteArray(8192, 'z') };
    case Dati::Testo:
        return { nome, "appunti" };
    case Dati::Collegamento:
        return { nome, "/etc/passwd", true };
    }
    return {};
}

// A zip made by hand, or none, that restores nothing as a whole.
struct ZipRifiutato {
    const char* nome;
    void (*crea)(const MaterialeZip& m);
    QString (*motivo)(const MaterialeZip& m); // why nothing is restored
};

void PrintTo(const ZipRifiutato& c, std::ostream* os)
{
    *os << c.nome;
}

const ZipRifiutato kZipRifiutati[] = {
    { "SoloVociIgnorate",
        [](const MaterialeZip& m) {
            creaZip(m.zip, { { QStringLiteral("altra/1999ABpr.isd"), m.prSalvato } });
        },
        [](const MaterialeZip&) {
            return QStringLiteral("Il file non contiene archivi di questa cartella dei dati.");
        } },
    { "UnArchivioDueVolte",
        [](const MaterialeZip& m) {
            const QString prX = m.prefisso + QStringLiteral("1999ABpX.isd");
            creaZip(m.zip, { m.buona, { prX, m.prSalvato } });
            QByteArray z = LeggiFile(m.zip);
            ASSERT_EQ(z.count(prX.toUtf8()), 2);
            z.replace(prX.toUtf8(), m.buona.nome.toUtf8());
            ScriviFile(m.zip, z);
        },
        [](const MaterialeZip& m) {
            return voce(m.buona.nome) + QStringLiteral("» compare due volte.");
        } },
    { "NonUnoZip", [](const MaterialeZip& m) { ScriviFile(m.zip, "PK non proprio"); },
        [](const MaterialeZip&) { return QStringLiteral("Il file non è un file zip."); } },
    { "NessunFile", [](const MaterialeZip& m) { QFile::remove(m.zip); },
        [](const MaterialeZip&) { return QStringLiteral("Il file non esiste."); } },
    { "UnaVocePiuGrandeDiOgniArchivio",
        [](const MaterialeZip& m) {
            creaZip(m.zip, { m.buona });
            dichiara(m.zip, quint32(1) << 31);
        },
        [](const MaterialeZip& m) { return nonConforme(m.buona.nome); } },
    // Each entry within an archive's size, all together beyond the disk's free space, with room to
    // spare for whatever other programs free meanwhile: as few entries as that takes.
    { "NienteSpazio",
        [](const MaterialeZip& m) {
            const qint64 libero = QStorageInfo(m.cartella).bytesAvailable();
            ASSERT_GT(libero, 0);
            QList<Voce> voci;
            for (qint64 i = 0; i < libero / kArchivioMassimo + 16; ++i) {
                voci.append(
                    { m.prefisso + QStringLiteral("%1pc.isd").arg(i, 6, 10, QLatin1Char('0')),
                        "x" });
            }
            creaZip(m.zip, voci);
            dichiara(m.zip, quint32(kArchivioMassimo));
        },
        [](const MaterialeZip&) {
            return QStringLiteral("Lo spazio libero sul disco non basta.");
        } },
};

} // namespace

// Restores, from the window, zips made by hand out of a backup of the data directory.
class ZipFattoAMano : public Ripristino {
protected:
    // Backs up, changes pr's counter after the backup and keeps what the zips are made of.
    void prepara()
    {
        ASSERT_NO_FATAL_FAILURE(salva());
        ASSERT_NO_FATAL_FAILURE(cambiaContatore(999));
        m.zip = zip;
        m.cartella = cartella();
        m.prefisso = CartellaVociBackup(cartella());
        m.esterno = QFileInfo(cartella() + QStringLiteral("..")).absoluteFilePath();
        QList<filezip::VoceZip> voci;
        ASSERT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
        for (const filezip::VoceZip& v : voci)
            filezip::Estrai(zip, v.indice, estratti.filePath(v.nome.section('/', -1)));
        m.prSalvato = LeggiFile(estratti.filePath(QStringLiteral("1999ABpr.isd")));
        m.pcSalvato = LeggiFile(estratti.filePath(QStringLiteral("1999ABpc.isd")));
        m.buona = { m.prefisso + QStringLiteral("1999ABpr.isd"), m.prSalvato };
        contatoreSalvato = contatore(estratti.filePath(QStringLiteral("1999ABpr")));
        ASSERT_NE(contatoreSalvato, 999);
        ASSERT_GT(m.pcSalvato.size(), 3 * 4096);
    }

    // Restores the zip that `crea` makes: `motivo` tells why nothing is restored, empty when the
    // backup's archives are. Nothing is written outside the data directory, nor any entry that is
    // no archive of it.
    void ripristina(const std::function<void()>& crea, const QString& motivo)
    {
        RisponditoreProva risposte;
        ASSERT_NO_FATAL_FAILURE(crea());
        const auto prima = contenuti(cartella());
        BACK2 f;
        esegui(f, zip);
        if (motivo.isEmpty()) {
            EXPECT_EQ(risposte.testi(), QStringList { kFatto });
        } else {
            EXPECT_EQ(risposte.testi(), QStringList { kNonFatto + QStringLiteral(". ") + motivo });
            EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
            EXPECT_TRUE(risposte.ultimo().titolo.isEmpty());
            EXPECT_EQ(contenuti(cartella()), prima) << "the data directory as it was";
        }
        EXPECT_EQ(LeggiFile(cartella() + QStringLiteral("1999ABct.isd")).left(16),
            QByteArray("SQLite format 3", 16));
        EXPECT_EQ(record(cartella() + QStringLiteral("1999ABpc")).size(), 22);
        EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")),
            motivo.isEmpty() ? contatoreSalvato : 999)
            << "pr replaced or not";
        EXPECT_FALSE(QFileInfo::exists(m.esterno + QStringLiteral("/fuga.isd")));
        EXPECT_FALSE(QFileInfo::exists(m.esterno + QStringLiteral("/assoluto.isd")));
        EXPECT_FALSE(QFileInfo::exists(cartella() + QStringLiteral("note.txt")));
        EXPECT_FALSE(QFileInfo::exists(cartella() + QStringLiteral("altra")));
        EXPECT_TRUE(provvisori(cartella()).isEmpty());
        EXPECT_TRUE(cinqueAperti());
    }

    QTemporaryDir estratti;
    MaterialeZip m;
    qint32 contatoreSalvato = 0;
};

class VoceOstileODanneggiata : public ZipFattoAMano,
                               public ::testing::WithParamInterface<VoceAccanto> { };

// An entry that reaches out of the data directory, or that is damaged, restores nothing; one that
// lies outside the folder of the data directory's entries, or that is no archive, is passed by and
// the backup's pr restored.
TEST_P(VoceOstileODanneggiata, NonSostituisceNulla)
{
    ASSERT_NO_FATAL_FAILURE(prepara());
    const VoceAccanto& c = GetParam();
    const Voce accanto = voceAccanto(c, m);
    ripristina(
        [&] {
            creaZip(zip, { m.buona, accanto });
        },
        c.motivo ? c.motivo(accanto.nome) : QString());
}

INSTANTIATE_TEST_SUITE_P(Ripristino, VoceOstileODanneggiata, ::testing::ValuesIn(kVociAccanto),
    [](const auto& info) { return std::string(info.param.nome); });

class ZipOstileODanneggiato : public ZipFattoAMano,
                              public ::testing::WithParamInterface<ZipRifiutato> { };

// A zip with no entry of the data directory, with one of its archives twice, with an entry larger
// than any archive or entries together larger than the disk takes, or no zip at all, restores
// nothing and says why.
TEST_P(ZipOstileODanneggiato, NonSostituisceNulla)
{
    ASSERT_NO_FATAL_FAILURE(prepara());
    const ZipRifiutato& c = GetParam();
    ripristina([&] { c.crea(m); }, c.motivo(m));
}

INSTANTIATE_TEST_SUITE_P(Ripristino, ZipOstileODanneggiato, ::testing::ValuesIn(kZipRifiutati),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Ripristino, UnCrcErratoOUnoZipSuPiuDischiNonSostituisconoNulla)
{
    salva();
    cambiaContatore(999);
    const QByteArray originale = LeggiFile(zip);
    // The first entry extracted: ct goes last.
    QString primo;
    {
        QList<filezip::VoceZip> voci;
        ASSERT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
        for (const filezip::VoceZip& v : voci) {
            if (!v.nome.endsWith(QLatin1String("ct.isd"))) {
                primo = v.nome;
                break;
            }
        }
    }
    struct Caso {
        const char* nome;
        const char* firma; // the header whose field is changed
        int scarto;
        QStringList testi;
    };
    const Caso casi[] = {
        { "crc", "PK\x01\x02", 16,
            { kNonFatto + QStringLiteral(". La voce «") + primo
                + QStringLiteral("» non è un archivio di questo tipo o è danneggiata.") } },
        { "piu dischi", "PK\x05\x06", 4,
            { QStringLiteral("Il file di backup è diviso su più dischi e non può essere "
                             "ripristinato"),
                kNonFatto } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva risposte;
        QByteArray z = originale;
        if (QByteArray(c.firma) == "PK\x01\x02") {
            // Every entry's CRC, in its local header and in the central directory alike.
            for (qsizetype p = z.indexOf("PK\x03\x04"); p >= 0; p = z.indexOf("PK\x03\x04", p + 4))
                z[p + 14] = char(z[p + 14] ^ 0x21);
            for (qsizetype p = z.indexOf("PK\x01\x02"); p >= 0; p = z.indexOf("PK\x01\x02", p + 4))
                z[p + 16] = char(z[p + 16] ^ 0x21);
        } else {
            const qsizetype p = z.lastIndexOf(c.firma);
            ASSERT_GT(p, 0);
            z[p + c.scarto] = 1;
        }
        ScriviFile(zip, z);
        const auto prima = contenuti(cartella());
        BACK2 f;
        esegui(f, zip);
        EXPECT_EQ(risposte.testi(), c.testi);
        EXPECT_EQ(contenuti(cartella()), prima);
        if (risposte.boxes().size() == 2) EXPECT_EQ(risposte.boxes()[0].titolo, "Zelvo");
        EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
        EXPECT_TRUE(provvisori(cartella()).isEmpty());
        EXPECT_TRUE(cinqueAperti());
    }
}

TEST_F(Ripristino, UnArchivioCheEUnCollegamentoSimbolicoNonVieneSostituito)
{
    salva();
    cambiaContatore(999);
    const QString bersaglio = home.filePath(QStringLiteral("bersaglio"));
    ScriviFile(bersaglio, "da non toccare");
    const QString sd = cartella() + QStringLiteral("1999ABsd.isd");
    ASSERT_TRUE(QFile::remove(sd));
    ASSERT_TRUE(QFile::link(bersaglio, sd));
    BACK2 f;
    esegui(f, zip);
    EXPECT_EQ(risposte.testi(),
        QStringList { kNonFatto + QStringLiteral(". L'archivio «") + sd
            + QStringLiteral("» è un collegamento simbolico: non viene sostituito.") });
    EXPECT_EQ(LeggiFile(bersaglio), QByteArray("da non toccare"));
    EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
    EXPECT_TRUE(provvisori(cartella()).isEmpty());
}

// Child: the other workstation, with the year's ct open until told to read it and end.
TEST(RipristinoFiglio, TieneApertoCt)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    qint32 h = 0;
    const QString nome = qEnvironmentVariable("ZELVO_ARCHIVIO");
    ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
    std::printf("PRONTO\n");
    std::fflush(stdout);
    std::string riga;
    std::getline(std::cin, riga);
    RecCt r;
    QString v, k;
    EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("1"), v, k, r), 0);
    VmxClose(h);
}

TEST_F(Ripristino, UnArchivioApertoAltroveNonVieneSostituito)
{
    salva();
    cambiaContatore(999);
    auto figlio = altraPostazioneConCt();
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
    BACK2 f;
    esegui(f, zip);
    EXPECT_EQ(risposte.testi(),
        (QStringList {
            QStringLiteral("L'archivio 1999ABct è in uso su un'altra postazione"), kNonFatto }));
    EXPECT_EQ(risposte.boxes()[0].titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risposte.boxes()[0].stile, vbExclamation);
    EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
    figlio->write("leggi\n");
    EXPECT_TRUE(figlioRiuscito(*figlio)) << "the other workstation still reads its records";
    EXPECT_TRUE(cinqueAperti());
}

// The other workstation has ct open while the lock file cannot be opened, as a folder stands in
// its place: the restore cannot see it and replaces nothing, saying why. So too in a program that
// never opened the lock file, whose restore cannot even take the folder's lock.
TEST_F(Ripristino, UnFileDeiBlocchiCheNonSiApreNonLasciaRipristinare)
{
    salva();
    cambiaContatore(999);
    auto figlio = altraPostazioneConCt();
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
    const QString lck = cartella() + QStringLiteral("zelvo.lck");
    ASSERT_TRUE(MettiOstacolo(kOstacoliFileBlocchi[0], lck));
    const QString illeggibile = FileBlocchiIlleggibile(lck, kOstacoliFileBlocchi[0].perche);
    {
        BACK2 f;
        esegui(f, zip);
    }
    EXPECT_EQ(risposte.testi(), (QStringList { illeggibile, kNonFatto }));
    EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
    EXPECT_TRUE(cinqueAperti());

    vmx::ChiudiTutto();
    QProcessEnvironment altro;
    altro.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    altro.insert(QStringLiteral("ZELVO_ZIP"), zip);
    auto nuovo = avviaFiglio(QStringLiteral("RipristinoFiglio.RipristinaDallaFinestra"), altro);
    EXPECT_EQ(esitoFiglio(*nuovo), kNonFatto + QStringLiteral(". ") + illeggibile);
    EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
    figlio->write("leggi\n");
    EXPECT_TRUE(figlioRiuscito(*figlio)) << "the other workstation still reads its records";
    ASSERT_TRUE(TogliOstacolo(lck));
}

// Child: the other workstation with the company chosen (the archives ZELVO_ARCHIVI names, split by
// ";", open) until it is killed, doing nothing but run its event loop; or, with ZELVO_OCCUPATA set,
// busy as in a long print: reading its archives over and over, its event loop never running.
TEST(RipristinoFiglio, FermaConLAzienda)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    QList<qint32> aperti;
    for (const QString& nome : qEnvironmentVariable("ZELVO_ARCHIVI").split(QLatin1Char(';'))) {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nome, 0, 3, h), 0);
        aperti << h;
    }
    std::printf("PRONTO\n");
    std::fflush(stdout);
    if (qEnvironmentVariableIsEmpty("ZELVO_OCCUPATA")) QEventLoop().exec();
    for (;;) {
        for (const qint32 h : std::as_const(aperti)) {
            QString v, k;
            vmx::Valori r;
            VmxBOF(h, 0);
            while (VmxGet(h, 0, 2, QString(), v, k, r) == 0) { }
        }
        QThread::msleep(10);
    }
}

// The lock file deleted, or another renamed over it, while another workstation has the company
// chosen, idle or busy in a long print that lets no event through: the jobs that replace or delete
// its archives, run here at once, still see it in use once it has moved to the new file, and touch
// nothing.
TEST_F(Ripristino, UnaPostazioneFermaOOccupataSiVedeDopoIlCambioDelFileDeiBlocchi)
{
    const auto prima = salvaECambia();
    QStringList aperti;
    for (const Archivio* a :
        { &catalogo::dataz, &catalogo::civa, &catalogo::ct, &catalogo::pc, &catalogo::pr })
        aperti << nomeArchivio(*a);
    const QString lck = cartella() + QStringLiteral("zelvo.lck");

    const struct {
        const char* nome;
        std::function<bool()> togli;
    } modi[] = {
        { "deleted", [&lck] { return QFile::remove(lck); } },
        { "replaced",
            [&lck] {
                const QString nuovo = lck + QStringLiteral(".nuovo");
                return QFile(nuovo).open(QIODevice::WriteOnly)
                    && ::rename(
                           QFile::encodeName(nuovo).constData(), QFile::encodeName(lck).constData())
                    == 0;
            } },
    };
    const struct {
        const char* nome;
        std::function<void()> lavoro;
    } lavori[] = {
        { "the repair of the chart of accounts",
            [] {
                QString report;
                EXPECT_EQ(VTRepair(nomeArchivio(catalogo::pc), report, 0, 0), utilita::IN_USO);
                EXPECT_EQ(report, QStringLiteral("1999ABpc.isd: archivio in uso,"));
            } },
        { "the restore",
            [this] {
                RisponditoreProva box;
                EXPECT_EQ(EseguiRipristino(zip, cartella(), {}, {}), sostituzione::Esito::NonFatta);
                EXPECT_EQ(box.testi(),
                    QStringList {
                        QStringLiteral("L'archivio 1999ABpc è in uso su un'altra postazione") });
            } },
        { "the deletion of the year",
            [] {
                QString motivo;
                EXPECT_TRUE(ArchiviAnnoInUsoAltrove(
                    QStringLiteral("AB"), QStringLiteral("1999"), false, &motivo));
                EXPECT_TRUE(motivo.isEmpty());
            } },
    };
    for (const bool occupata : { false, true }) {
        SCOPED_TRACE(occupata ? "busy" : "idle");
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVI"), aperti.join(QLatin1Char(';')));
        if (occupata) env.insert(QStringLiteral("ZELVO_OCCUPATA"), QStringLiteral("1"));
        auto figlio = avviaFiglio(QStringLiteral("RipristinoFiglio.FermaConLAzienda"), env);
        ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
        for (const auto& m : modi) {
            for (const auto& l : lavori) {
                SCOPED_TRACE(std::string(m.nome) + ", " + l.nome);
                ASSERT_TRUE(m.togli());
                l.lavoro();
            }
        }
        for (const auto& [nome, contenuto] : prima) EXPECT_EQ(record(cartella() + nome), contenuto);
        ::kill(pid_t(figlio->processId()), SIGKILL);
        figlio->waitForFinished();
    }
}

// Child: restores the zip into the data directory once, then waits to be killed.
TEST(RipristinoFiglio, RipristinaUnaVolta)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    gPercorsoDati = qEnvironmentVariable("ZELVO_CARTELLA");
    std::printf("PRONTO\n");
    std::fflush(stdout);
    ASSERT_EQ(EseguiRipristino(qEnvironmentVariable("ZELVO_ZIP"), gPercorsoDati, {}, {}),
        sostituzione::Esito::Riuscita);
    std::printf("FATTO\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(1);
}

TEST_F(Ripristino, UnRipristinoInterrottoLasciaOgniArchivioIntegro)
{
    // A journal big enough that a restore takes a while.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h), 0);
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int n = 1; n <= 4000; ++n) {
        RecMc r;
        r.descrizione = QStringLiteral("Registrazione salvata %1").arg(n);
        r.dare = n;
        ASSERT_EQ(VmxPut(h, chiaveMc(n), r, 1), 0);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    salva();
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int n = 1; n <= 4000; n += 2) {
        RecMc r;
        r.descrizione = QStringLiteral("Registrazione cambiata %1").arg(n);
        ASSERT_EQ(VmxPut(h, chiaveMc(n), r, 2), 0);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VmxClose(h);
    cambiaContatore(999);
    RecCiva iva;
    iva.codiva = QStringLiteral("99");
    ASSERT_EQ(VmxPut(hCiva, QStringLiteral("99"), iva, 1), 0);
    QList<std::pair<QString, QList<std::pair<QString, vmx::Valori>>>> vecchi;
    QTemporaryDir copieVecchie;
    QList<vmx::CopiaFile> copie;
    for (const auto& [nome, contenuto] : salvati) {
        vecchi.append({ nome, record(cartella() + nome) });
        copie.append({ cartella() + nome + QStringLiteral(".isd"),
            copieVecchie.filePath(nome + QStringLiteral(".isd")) });
    }
    vmx::ChiudiTutto();
    ASSERT_EQ(vmx::CopiaIstantanea(copie).codice, 0);

    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    env.insert(QStringLiteral("ZELVO_ZIP"), zip);
    auto* rng = QRandomGenerator::global();
    qint64 durata = 0;
    for (int giro = 0; giro < 8; ++giro) {
        // Every round starts from the archives as they were before any restore.
        for (const vmx::CopiaFile& c : copie)
            ASSERT_EQ(vmx::Sostituisci(c.destinazione, c.origine), 0);
        auto figlio = avviaFiglio(QStringLiteral("RipristinoFiglio.RipristinaUnaVolta"), env);
        ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
        if (giro == 0) {
            // The first round times a whole restore; the others are killed within it.
            QElapsedTimer tempo;
            tempo.start();
            ASSERT_TRUE(attendiRiga(figlio.get(), "FATTO"));
            durata = std::max<qint64>(tempo.elapsed(), 1);
        } else {
            QThread::msleep(quint64(rng->bounded(durata)));
        }
        ::kill(pid_t(figlio->processId()), SIGKILL);
        figlio->waitForFinished();
        for (qsizetype i = 0; i < salvati.size(); ++i) {
            const QString nome = salvati[i].first;
            SCOPED_TRACE(nome.toStdString() + " giro " + std::to_string(giro));
            EXPECT_EQ(integrita(cartella() + nome + QStringLiteral(".isd")), QStringLiteral("ok"));
            const auto ora = record(cartella() + nome);
            EXPECT_TRUE(ora == salvati[i].second || ora == vecchi[i].second);
        }
        // The next use of the directory finishes or undoes the set: never a mix of the two.
        vmx::ChiudiTutto();
        avanzi::PulisciCartellaDati(cartella());
        bool tuttiSalvati = true;
        bool tuttiVecchi = true;
        for (qsizetype i = 0; i < salvati.size(); ++i) {
            const auto ora = record(cartella() + salvati[i].first);
            tuttiSalvati = tuttiSalvati && ora == salvati[i].second;
            tuttiVecchi = tuttiVecchi && ora == vecchi[i].second;
        }
        EXPECT_TRUE(tuttiSalvati || tuttiVecchi) << "giro " << giro;
        EXPECT_TRUE(provvisori(cartella()).isEmpty());
        vmx::ChiudiTutto();
    }
    EXPECT_EQ(EseguiRipristino(zip, cartella(), {}, {}), sostituzione::Esito::Riuscita);
    for (const auto& [nome, contenuto] : salvati)
        EXPECT_EQ(record(cartella() + nome), contenuto) << nome.toStdString();
    EXPECT_TRUE(provvisori(cartella()).isEmpty());
}

TEST_F(Ripristino, AnnullaChiudeSenzaToccareNulla)
{
    BACK2 f;
    f.show();
    f.Command3->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(risposte.boxes().isEmpty());
    EXPECT_TRUE(cinqueAperti());
}

namespace {

// Writes a zip whose one entry `nome` declares `dimensione` zero bytes and holds them deflated
// as one literal and then copies of it, 258 bytes at a time: a few megabytes on disk. The CRC
// is left 0: it is checked only after the last byte.
void creaZipBomba(const QString& percorso, const QString& nome, quint32 dimensione)
{
    QByteArray dati;
    quint32 accumulo = 0;
    int bit = 0;
    const auto metti = [&](quint32 valore, int quanti) {
        accumulo |= valore << bit;
        bit += quanti;
        for (; bit >= 8; bit -= 8, accumulo >>= 8) dati.append(char(accumulo & 0xff));
    };
    // Huffman codes go most significant bit first.
    const auto codice = [&](quint32 c, int quanti) {
        quint32 rovescio = 0;
        for (int i = 0; i < quanti; ++i) rovescio |= ((c >> i) & 1) << (quanti - 1 - i);
        metti(rovescio, quanti);
    };
    metti(1, 1); // last block
    metti(1, 2); // fixed codes
    codice(0x30, 8); // the literal 0
    quint32 resto = dimensione - 1;
    for (; resto >= 258; resto -= 258) {
        codice(0xc5, 8); // length 258
        codice(0, 5); // distance 1
    }
    ASSERT_GE(resto, 3u);
    ASSERT_LE(resto, 10u);
    codice(resto - 3 + 1, 7); // lengths 3 to 10
    codice(0, 5);
    codice(0, 7); // end of block
    if (bit > 0) dati.append(char(accumulo & 0xff));

    const QByteArray n = nome.toUtf8();
    QByteArray zip;
    const auto u16
        = [&zip](quint32 v) { zip.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto u32 = [&](quint32 v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const auto comune = [&] {
        u16(20); // version needed
        u16(0); // flags
        u16(8); // deflate
        u16(0); // time
        u16(0x21); // 1 January 1980
        u32(0); // CRC
        u32(quint32(dati.size()));
        u32(dimensione);
        u16(quint32(n.size()));
        u16(0); // extra field
    };
    u32(0x04034b50);
    comune();
    zip.append(n).append(dati);
    const quint32 centrale = quint32(zip.size());
    u32(0x02014b50);
    u16(20); // made by
    comune();
    u16(0); // comment
    u16(0); // disk
    u16(0); // internal attributes
    u32(0); // external attributes
    u32(0); // offset of the local header
    zip.append(n);
    const quint32 fineCentrale = quint32(zip.size());
    u32(0x06054b50);
    u16(0);
    u16(0);
    u16(1);
    u16(1);
    u32(fineCentrale - centrale);
    u32(centrale);
    u16(0);
    ScriviFile(percorso, zip);
}

} // namespace

TEST_F(Ripristino, UnArchivioCheNonSiPuoSostituireNonFaSostituireNulla)
{
    salva();
    cambiaContatore(999);
    // ABce comes after pr in the zip, the order of the replacement.
    const QString ce = cartella() + QStringLiteral("ABce.isd");
    const std::pair<Ostacolo::Tipo, QString> casi[] = {
        { Ostacolo::Tipo::Cartella,
            kNonFatto + QStringLiteral(". La cartella dei dati non può essere scritta: «") + ce
                + QStringLiteral("».") },
        { Ostacolo::Tipo::Scrittura, kNonFatto },
    };
    for (const auto& [tipo, testo] : casi) {
        SCOPED_TRACE(int(tipo));
        RisponditoreProva risposte;
        {
            const Ostacolo ostacolo(ce, tipo);
            BACK2 f;
            esegui(f, zip);
        }
        EXPECT_EQ(risposte.testi(), QStringList { testo });
        EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999)
            << "no archive of the set is replaced";
        EXPECT_TRUE(provvisori(cartella()).isEmpty());
        EXPECT_TRUE(cinqueAperti());
    }
}

namespace {

QString nonScrivibile(const QString& percorso)
{
    return QStringLiteral("La cartella dei dati non può essere scritta: «") + percorso
        + QStringLiteral("».");
}

} // namespace

// A data folder or archive that cannot be written is told as such, naming it: the backup is
// good, and nothing is replaced.
TEST_F(Ripristino, UnaCartellaOUnArchivioNonScrivibileLoDiceSenzaIncolpareIlBackup)
{
    salva();
    cambiaContatore(999);
    vmx::ChiudiTutto();
    for (const QString& percorso : { cartella(), cartella() + QStringLiteral("ABce.isd") }) {
        SCOPED_TRACE(percorso.toStdString());
        RisponditoreProva risposte;
        {
            const NonScrivibile ostacolo(percorso);
            if (!ostacolo.fatto()) GTEST_SKIP() << "nothing here keeps a superuser from writing";
            BACK2 f;
            esegui(f, zip);
        }
        EXPECT_EQ(risposte.testi(),
            QStringList { kNonFatto + QStringLiteral(". ") + nonScrivibile(percorso) });
        EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
        EXPECT_TRUE(provvisori(cartella()).isEmpty());
    }
}

// Child: the program started on the data directory ZELVO_CARTELLA with company AB's year 1999
// chosen; the user restores ZELVO_ZIP with the restore window. Prints the boxes it showed.
TEST(RipristinoFiglio, RipristinaDallaFinestra)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    RisponditoreProva risposte;
    gPercorsoDati = qEnvironmentVariable("ZELVO_CARTELLA");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("1999");
    for (const auto& [archivio, handle] :
        { std::pair { &catalogo::dataz, &hDataz }, { &catalogo::civa, &hCiva },
            { &catalogo::pr, &hPr }, { &catalogo::ct, &hCt }, { &catalogo::pc, &hPc } })
        ASSERT_EQ(VmxOpen(nomeArchivio(*archivio), 0, 3, *handle), 0);
    BACK2 f;
    mostraAttiva(&f);
    // From "Annulla", where the window opens, to the file name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.text1);
    QTest::keyClicks(f.text1, qEnvironmentVariable("ZELVO_ZIP"));
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    std::printf("ESITO %s\n", risposte.testi().join('|').toUtf8().constData());
    std::fflush(stdout);
    vmx::ChiudiTutto();
}

// A program started on a data folder it cannot write never made or opened its lock file: the
// restore says the folder cannot be written, lock file or not, and no other restore is blamed.
TEST_F(Ripristino, UnaCartellaDiSolaLetturaLoDiceAncheSenzaFileDeiBlocchi)
{
    salva();
    cambiaContatore(999);
    vmx::ChiudiTutto();
    const QString blocchi = cartella() + QStringLiteral("zelvo.lck");
    ASSERT_TRUE(QFileInfo::exists(blocchi));
    enum class FileBlocchi { Assente, NonScrivibile, Scrivibile };
    const std::pair<const char*, FileBlocchi> casi[] = {
        { "assente", FileBlocchi::Assente },
        { "non scrivibile", FileBlocchi::NonScrivibile },
        { "scrivibile", FileBlocchi::Scrivibile },
    };
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    env.insert(QStringLiteral("ZELVO_ZIP"), zip);
    for (const auto& [nome, caso] : casi) {
        SCOPED_TRACE(nome);
        if (caso == FileBlocchi::Assente) ASSERT_TRUE(QFile::remove(blocchi));
        if (caso != FileBlocchi::Assente && !QFileInfo::exists(blocchi))
            ScriviFile(blocchi, QByteArray());
        QString esito;
        {
            std::optional<NonScrivibile> fileBlocchi;
            if (caso == FileBlocchi::NonScrivibile) fileBlocchi.emplace(blocchi);
            const NonScrivibile dati(cartella());
            if (!dati.fatto() || (fileBlocchi && !fileBlocchi->fatto()))
                GTEST_SKIP() << "nothing here keeps a superuser from writing";
            auto figlio
                = avviaFiglio(QStringLiteral("RipristinoFiglio.RipristinaDallaFinestra"), env);
            esito = esitoFiglio(*figlio);
        }
        EXPECT_EQ(esito, kNonFatto + QStringLiteral(". ") + nonScrivibile(cartella()));
        EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")), 999);
        EXPECT_TRUE(provvisori(cartella()).isEmpty());
        vmx::ChiudiTutto();
    }
}

// The disk fills up while the archives are extracted, after the free space was found enough:
// the archive whose copy could not be written is named, and the destination keeps nothing.
TEST_F(Ripristino, UnDiscoCheSiRiempieDuranteLEstrazioneNonIncolpaIlBackup)
{
    salva();
    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
    qint64 totale = 0;
    for (const filezip::VoceZip& v : voci) totale += v.dimensione;
    const FileSystemPiccolo disco(4 * totale + (1 << 20));
    if (!disco.montato()) GTEST_SKIP() << "no small filesystem can be mounted here";
    QStringList attesi; // the reason, for whichever archive's copy met the full disk
    for (const filezip::VoceZip& v : voci)
        attesi << nonScrivibile(disco.cartella() + v.nome.section(QLatin1Char('/'), -1));
    int copiati = 0;
    QString motivo;
    const auto esito = EseguiRipristino(
        zip, disco.cartella(),
        [&](int) {
            if (copiati++ == 0) disco.riempi();
        },
        {}, &motivo);
    EXPECT_EQ(esito, sostituzione::Esito::NonFatta);
    EXPECT_EQ(copiati, 1) << "the first archive was copied before the disk filled up";
    EXPECT_TRUE(attesi.contains(motivo)) << motivo.toStdString();
    EXPECT_EQ(QDir(disco.cartella()).entryList(QDir::Files),
        QStringList { QStringLiteral("riempitivo") });
    vmx::ChiudiTutto();
}

TEST_F(Ripristino, UnAltroRipristinoInCorsoELaRagione)
{
    salvaECambia();
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    env.insert(QStringLiteral("ZELVO_ZIP"), zip);
    auto figlio = avviaFiglio(QStringLiteral("RipristinoFiglio.SiFermaAMeta"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "A META"));
    QString motivo;
    EXPECT_EQ(EseguiRipristino(zip, cartella(), {}, {}, &motivo), sostituzione::Esito::NonFatta);
    EXPECT_EQ(
        motivo, QStringLiteral("Un ripristino degli archivi è in corso su un'altra postazione."));
    ::kill(pid_t(figlio->processId()), SIGKILL);
    figlio->waitForFinished();
    avanzi::PulisciCartellaDati(cartella());
}

TEST_F(Ripristino, UnGuastoDuranteLaSostituzioneRimetteOgniOriginale)
{
    const auto prima = salvaECambia();
    int chiamate = 0;
    const qsizetype voci = salvati.size();
    // Once the first archive is replaced, a later one's copy becomes unreadable.
    const auto esito = EseguiRipristino(zip, cartella(),
        [&](int) {
            if (++chiamate == voci + 1)
                ScriviFile(cartella() + QStringLiteral("ABce.isd.ripristino"), "rovinato");
        },
        {});
    EXPECT_EQ(esito, sostituzione::Esito::NonFatta);
    EXPECT_GT(chiamate, voci);
    for (const auto& [nome, contenuto] : prima)
        EXPECT_EQ(record(cartella() + nome), contenuto) << nome.toStdString();
    EXPECT_TRUE(provvisori(cartella()).isEmpty());
    EXPECT_TRUE(QDir(cartella()).entryList({ QStringLiteral("*.originale") }).isEmpty());
}

TEST_F(Ripristino, UnArchivioDiAltroTipoOChiNonEInCatalogoNonSiRipristina)
{
    salva();
    const QString prefisso = CartellaVociBackup(cartella());
    cambiaContatore(999);
    QTemporaryDir estratti;
    QList<filezip::VoceZip> elenco;
    ASSERT_EQ(filezip::Elenco(zip, elenco), filezip::EsitoZip::Riuscito);
    for (const filezip::VoceZip& v : elenco)
        ASSERT_TRUE(filezip::Estrai(zip, v.indice, estratti.filePath(v.nome.section('/', -1))));
    const QByteArray prSalvato = LeggiFile(estratti.filePath(QStringLiteral("1999ABpr.isd")));
    const QByteArray pcSalvato = LeggiFile(estratti.filePath(QStringLiteral("1999ABpc.isd")));
    const qint32 contatoreSalvato = contatore(estratti.filePath(QStringLiteral("1999ABpr")));
    // The journal with another key length, and with one no spec can have.
    const QString altraChiave = estratti.filePath(QStringLiteral("altra"));
    ASSERT_EQ(VmxCreate(altraChiave, 9, 0, 0, 0, QLatin1String(catalogo::mc.spec)), 0);
    const QString impossibile = estratti.filePath(QStringLiteral("1999ABmc.isd"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(impossibile).constData(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db, "UPDATE meta SET lunghezza=2147483647", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    {
        // A journal line written after the backup, which a replaced journal would lose.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, h), 0);
        RecMc r;
        r.descrizione = QStringLiteral("Registrata dopo il backup");
        ASSERT_EQ(VmxPut(h, chiaveMc(1), r, 1), 0);
        VmxClose(h);
    }
    const auto mcPrima = record(cartella() + QStringLiteral("1999ABmc"));
    ASSERT_EQ(mcPrima.size(), 1);
    const Voce buona { prefisso + QStringLiteral("1999ABpr.isd"), prSalvato };

    struct Caso {
        const char* nome;
        Voce voce;
        bool ripristinato;
        QString nonCreato;
    };
    const QString mcNonConforme = kNonFatto + QStringLiteral(". La voce «") + prefisso
        + QStringLiteral("1999ABmc.isd» non è un archivio di questo tipo o è danneggiata.");
    const QList<Caso> casi = {
        { "un piano dei conti al posto del giornale",
            { prefisso + QStringLiteral("1999ABmc.isd"), pcSalvato }, false, {} },
        { "un giornale con un'altra lunghezza di chiave",
            { prefisso + QStringLiteral("1999ABmc.isd"),
                LeggiFile(altraChiave + QStringLiteral(".isd")) },
            false, {} },
        { "una lunghezza di chiave impossibile",
            { prefisso + QStringLiteral("1999ABmc.isd"), LeggiFile(impossibile) }, false, {} },
        { "un archivio che il catalogo non conosce",
            { prefisso + QStringLiteral("zz.isd"), prSalvato }, true, QStringLiteral("zz.isd") },
        { "un nome nascosto", { prefisso + QStringLiteral(".Xax.isd"), prSalvato }, true,
            QStringLiteral(".Xax.isd") },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva risposte;
        creaZip(zip, { buona, c.voce });
        const auto prima = contenuti(cartella());
        BACK2 f;
        esegui(f, zip);
        EXPECT_EQ(risposte.testi(), QStringList { c.ripristinato ? kFatto : mcNonConforme });
        if (!c.ripristinato) EXPECT_EQ(contenuti(cartella()), prima);
        EXPECT_EQ(record(cartella() + QStringLiteral("1999ABmc")), mcPrima);
        EXPECT_EQ(contatore(cartella() + QStringLiteral("1999ABpr")),
            c.ripristinato ? contatoreSalvato : 999);
        if (!c.nonCreato.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(cartella() + c.nonCreato));
            EXPECT_TRUE(
                QDir(cartella())
                    .entryList({ QStringLiteral("*.ripristino") }, QDir::Files | QDir::Hidden)
                    .isEmpty());
        }
        EXPECT_TRUE(cinqueAperti());
        if (c.ripristinato) cambiaContatore(999);
    }
}

// Child: restores a zip with a file size limit; a write past it would end the process.
TEST(RipristinoFiglio, RipristinaConUnLimiteAiFile)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    gPercorsoDati = qEnvironmentVariable("ZELVO_CARTELLA");
    const rlimit limite { 64 << 20, 64 << 20 };
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    EXPECT_EQ(EseguiRipristino(qEnvironmentVariable("ZELVO_ZIP"), gPercorsoDati, {}, {}),
        sostituzione::Esito::NonFatta);
}

TEST_F(Ripristino, UnoZipBombaNonScriveNellaCartellaDati)
{
    const auto mcPrima = record(cartella() + QStringLiteral("1999ABmc"));
    creaZipBomba(
        zip, CartellaVociBackup(cartella()) + QStringLiteral("1999ABmc.isd"), quint32(1) << 31);
    ASSERT_LT(QFileInfo(zip).size(), 20 << 20);
    vmx::ChiudiTutto();
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    env.insert(QStringLiteral("ZELVO_ZIP"), zip);
    auto figlio = avviaFiglio(QStringLiteral("RipristinoFiglio.RipristinaConUnLimiteAiFile"), env);
    EXPECT_TRUE(figlioRiuscito(*figlio)) << "the restore wrote past the limit";
    EXPECT_EQ(record(cartella() + QStringLiteral("1999ABmc")), mcPrima);
    EXPECT_TRUE(provvisori(cartella()).isEmpty());
}

TEST_F(Ripristino, PrimaDiRipristinareTogliGliAvanziDiUnRipristinoUcciso)
{
    salva();
    const QStringList avanzi { QStringLiteral(".1999ABzz.isd.ripristino"),
        QStringLiteral("1999ABmc.isd.ripristino"), QStringLiteral("1999ABmc.isd-mj0A1B2C9D3") };
    for (const QString& a : avanzi) ScriviFile(cartella() + a, "avanzo");
    BACK2 f;
    esegui(f, zip);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    for (const QString& a : avanzi)
        EXPECT_FALSE(QFileInfo::exists(cartella() + a)) << a.toStdString();
}

TEST_F(Ripristino, UnOriginaleCheNonTornaLoDiceChiudeLAziendaESiRimettePrimaDiRiaprirla)
{
    salva();
    cambiaContatore(999);
    const QString pr = cartella() + QStringLiteral("1999ABpr");
    const QString accanto = pr + QStringLiteral(".isd.originale");
    const QString via = home.filePath(QStringLiteral("pr-originale"));
    const AttesaBreve attesa;
    BACK2 f;
    f.show();
    bool fatto = false;
    // Once the replacement has begun: a later copy turns out unreadable, and pr's original
    // cannot be read back, a folder standing in its place.
    QObject::connect(f.ProgressBar1, &QProgressBar::valueChanged, [&](int valore) {
        if (valore <= 50 || fatto) return;
        fatto = true;
        ScriviFile(cartella() + QStringLiteral("ABce.isd.ripristino"), "rovinato");
        ASSERT_TRUE(QFile::rename(accanto, via));
        ASSERT_TRUE(QDir().mkdir(accanto));
    });
    // The choice that follows reads the registry, which the restore replaced too: it says why
    // it does not open and lists nothing.
    const QString rifiuto = QStringLiteral(
        "Le aziende non possono essere elencate: alcuni archivi originali, messi da parte da un "
        "ripristino non riuscito, non sono ancora stati rimessi al loro posto. Il file "
        "1999ABpr.isd.originale non può essere rimesso al posto di 1999ABpr.isd.");
    int scelte = 0;
    modali.quandoAperta([&](QWidget* w) {
        auto* s = qobject_cast<SCELTA*>(w);
        ASSERT_NE(s, nullptr);
        ++scelte;
        EXPECT_FALSE(f.isVisible()) << "the restore window closed first";
        EXPECT_EQ(risposte.testi().last(), rifiuto);
        EXPECT_EQ(s->Combo1->count(), 0) << "nothing of the registry read";
    });
    esegui(f, zip);
    ASSERT_TRUE(fatto);
    EXPECT_EQ(scelte, 1);
    EXPECT_EQ(risposte.testi(),
        (QStringList { QStringLiteral("Il ripristino non è stato effettuato. Alcuni archivi "
                                      "originali non sono stati rimessi al loro posto. Il file "
                                      "1999ABpr.isd.originale non può essere rimesso al posto di "
                                      "1999ABpr.isd. L'azienda viene chiusa: potrà essere riaperta "
                                      "quando gli archivi originali saranno stati rimessi al loro "
                                      "posto."),
            rifiuto }));
    EXPECT_EQ(risposte.boxes().first().stile, vbExclamation);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(cinqueAperti()) << "the company's year is closed";
    EXPECT_NE(contatore(pr), 999);

    // Once pr's original can be read back, the company is chosen again from the menu.
    ASSERT_TRUE(QDir().rmdir(accanto));
    ASSERT_TRUE(QFile::rename(via, accanto));
    modali.quandoAperta([&](QWidget* w) {
        auto* s = qobject_cast<SCELTA*>(w);
        ASSERT_NE(s, nullptr);
        ++scelte;
        EXPECT_EQ(contatore(pr), 999) << "every original is back before the registry is read";
        mostraAttiva(s);
        // The company and its year, from the keyboard.
        QTest::keyClick(s->Combo1, Qt::Key_Down);
        ASSERT_EQ(s->Combo1->currentText(), kNome);
        QTest::keyClick(s->Combo1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), s->Combo2);
        for (int i = 0; i < 3 && s->Combo2->currentText() != QLatin1String("1999"); ++i)
            QTest::keyClick(s->Combo2, Qt::Key_Down);
        ASSERT_EQ(s->Combo2->currentText(), QStringLiteral("1999"));
        QTest::keyClick(s->Combo2, Qt::Key_Return);
        EXPECT_FALSE(s->isVisible());
    });
    menu::SceltaAzienda();
    EXPECT_EQ(scelte, 2);
    EXPECT_EQ(risposte.testi().size(), 2) << risposte.testi().join('|').toStdString();
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_EQ(gAnnoLavoro, QStringLiteral("1999"));
    EXPECT_TRUE(cinqueAperti());
    EXPECT_TRUE(QDir(cartella())
                    .entryList({ QStringLiteral("*.originale"), QStringLiteral("*.ripristino"),
                        QStringLiteral("ripristino.in-corso") })
                    .isEmpty());
}

// Child: restores the zip into the data directory and stops for good once most archives (not
// all) have been replaced, to be killed there.
TEST(RipristinoFiglio, SiFermaAMeta)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    gPercorsoDati = qEnvironmentVariable("ZELVO_CARTELLA");
    EseguiRipristino(qEnvironmentVariable("ZELVO_ZIP"), gPercorsoDati,
        [](int percento) {
            // The copies make the first half, the replacements the second.
            if (percento < 90) return;
            std::printf("A META\n");
            std::fflush(stdout);
            for (;;) QThread::sleep(1);
        },
        {});
}

TEST_F(Ripristino, UnRipristinoUccisoAMetaSiAnnullaAllAvvioSuccessivo)
{
    const auto prima = salvaECambia();
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    env.insert(QStringLiteral("ZELVO_ZIP"), zip);
    auto figlio = avviaFiglio(QStringLiteral("RipristinoFiglio.SiFermaAMeta"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "A META"));
    ::kill(pid_t(figlio->processId()), SIGKILL);
    figlio->waitForFinished();
    int cambiati = 0;
    for (const auto& [nome, contenuto] : prima) cambiati += record(cartella() + nome) != contenuto;
    ASSERT_GT(cambiati, 0) << "the kill came after pr was replaced";
    vmx::ChiudiTutto();

    avanzi::PulisciCartellaDati(cartella());
    for (const auto& [nome, contenuto] : prima)
        EXPECT_EQ(record(cartella() + nome), contenuto) << nome.toStdString();
    EXPECT_TRUE(QDir(cartella())
                    .entryList({ QStringLiteral("*.originale"), QStringLiteral("*.ripristino"),
                        QStringLiteral("ripristino.in-corso") })
                    .isEmpty());
}

// The settings the program works with come from the parameters just restored, not from the
// generation the restore replaced.
TEST_F(Ripristino, IParametriInUsoSonoQuelliRipristinati)
{
    const SceltaBackup scelta { QStringLiteral("1999"), QStringLiteral("AB"), true, false };
    LeggiParametri();
    const double salvato = rParam.minimoiva;
    ASSERT_EQ(EseguiBackup(zip, scelta, {}, &BACK2::unzip_UnZIPMessageCallBack), 0);
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::param), 0, 3, h), 0);
        RecParam p = rParam;
        p.minimoiva = salvato + 25000;
        ASSERT_EQ(VmxPut(h, QStringLiteral("1"), p, 2), 0);
        VmxClose(h);
    }
    LeggiParametri();
    ASSERT_EQ(rParam.minimoiva, salvato + 25000);

    BACK2 f;
    f.show();
    esegui(f, zip);
    EXPECT_EQ(risposte.testi(), QStringList { kFatto });
    EXPECT_EQ(rParam.minimoiva, salvato);
}
