/*
 * Exercises the backup from the choice of archives to the restore of the zip it makes. The
 * selection tests work on plain names; the `Backup` tests run `EseguiBackup` on the fixture's data
 * folder, read the zip back through `filezip` and compare records, bytes or the answer of
 * `EseguiRipristino`. The two `BackupFiglio` tests are bodies for child processes: a `Backup` test
 * starts one, passes it the folder by environment variables, waits for its line PRONTO and later
 * kills it. The data folder reaches the backup through the global `gPercorsoDati`, so a test that
 * moves it must do so before the call.
 */
#include "manutenzione/BACK1.h"
#include "manutenzione/ambiente.h"
#include "manutenzione/ripristino.h"
#include "manutenzione/salvataggio.h"
#include "piattaforma/file/filezip.h"
#include "support/danni.h"
#include "support/figlio.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {

// Creates an empty file, or empties one already there, which is enough where only the names count.
// A failed ASSERT returns from this helper alone, and the calling test goes on.
void tocca(const QString& percorso)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Extracts every entry of the zip into `cartella` under its file name; the entries' names.
QStringList estraiTutto(const QString& zip, const QString& cartella)
{
    QList<filezip::VoceZip> voci;
    // EXPECT and not ASSERT, because an ASSERT can only stand in a function that returns void.
    EXPECT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
    QStringList nomi;
    for (const filezip::VoceZip& v : voci) {
        nomi << v.nome;
        // Only the part after the last slash is kept: `dati/1999ABct.isd` is written as
        // `1999ABct.isd`. Two entries with the same file name in different folders would land on
        // the same path.
        const QString file = cartella + QLatin1Char('/') + v.nome.section(QLatin1Char('/'), -1);
        EXPECT_TRUE(filezip::Estrai(zip, v.indice, file)) << v.nome.toStdString();
    }
    return nomi;
}

const filezip::Testi kTesti = &BACK1::Zip_ZIPMessageCallBack;

// Puts a copy of the archive file `da` in the place of `a` (names with their extension, in the
// same folder), both closed.
void copiaAlPosto(const QString& cartella, const QString& da, const QString& a)
{
    // The names are simply joined, so `cartella` must end with a slash.
    ScriviFile(cartella + a, LeggiFile(cartella + da));
}

} // namespace

// ---- item sets --------------------------------------------------------------------------

TEST(ArchiviDaSalvare, OgniInsiemePrendeSoloIPropriArchivi)
{
    QTemporaryDir dir;
    // Beside the archives stand files that no choice may take: a journal, a temporary copy, a
    // lock, a name without extension, an extension in capitals and a text file. `1998ABxyz.isd`
    // has the shape of a year's archive but comes only with the whole folder.
    const QStringList presenti = { "1998ABct.isd", "1998ABmc.isd", "1999ABct.isd", "1998ACct.isd",
        "ABax.isd", "ABce.isd", "ACax.isd", "civa.isd", "cpag.isd", "dataz.isd", "gg.isd",
        "param.isd", "1998ABmc.isd-journal", "1998ABpc.isd.tmp-12-ab", "zelvo.lck", "www",
        "1998ABxyz.isd", "ABct.ISD", "note.txt" };
    for (const QString& f : presenti) tocca(dir.filePath(f));
    const QString cartella = dir.path() + QLatin1Char('/');

    struct Caso {
        const char* nome;
        SceltaBackup scelta;
        QStringList attesi;
    };
    // The comparison covers the order too. A choice by year and company gives the year's archives,
    // then the company's own, then the common ones starting from `gg.isd`; the whole folder comes
    // sorted by name. A year without archives still gives those of the company, which carry no
    // year.
    const Caso casi[] = {
        { "anno dell'azienda", { "1998", "AB", false, false },
            { "1998ABct.isd", "1998ABmc.isd", "ABax.isd", "ABce.isd" } },
        { "con gli archivi comuni", { "1998", "AB", true, false },
            { "1998ABct.isd", "1998ABmc.isd", "ABax.isd", "ABce.isd", "gg.isd", "civa.isd",
                "cpag.isd", "param.isd", "dataz.isd" } },
        { "tutta la cartella", { "1998", "AB", true, true },
            { "1998ABct.isd", "1998ABmc.isd", "1998ABxyz.isd", "1998ACct.isd", "1999ABct.isd",
                "ABax.isd", "ABce.isd", "ACax.isd", "civa.isd", "cpag.isd", "dataz.isd", "gg.isd",
                "param.isd" } },
        { "un anno senza archivi", { "2005", "AB", false, false }, { "ABax.isd", "ABce.isd" } },
    };
    for (const Caso& c : casi) EXPECT_EQ(ArchiviDaSalvare(cartella, c.scelta), c.attesi) << c.nome;
}

// Entry names in a zip are relative, so the folder's path loses its first slash and keeps the
// last, ready for a file name to be added. For the root folder nothing is left, and an archive
// there would go in under its bare name.
TEST(ArchiviDaSalvare, LeVociStannoSottoIlPercorsoDellaCartellaSenzaLaBarraIniziale)
{
    EXPECT_EQ(CartellaVociBackup(QStringLiteral("/home/rossi/dati zelvo/")),
        QStringLiteral("home/rossi/dati zelvo/"));
    EXPECT_EQ(CartellaVociBackup(QStringLiteral("/dati")), QStringLiteral("dati/"));
    EXPECT_EQ(CartellaVociBackup(QStringLiteral("/")), QString());
}

// ---- the backup ---------------------------------------------------------------------------

using Backup = ProvaManutenzione;

TEST_F(Backup, LoZipRilettoDaVociERecordUgualiAllOrigine)
{
    const QString zip = home.filePath(QStringLiteral("copia.zip"));
    QList<int> avanzamento;
    SceltaBackup scelta { QStringLiteral("1999"), QStringLiteral("AB"), true, false };
    // Both lists start with a stale name, so that finding them empty afterwards proves that the
    // backup clears them even when it has nothing to report.
    ArchiviRifiutati rifiutati { { QStringLiteral("da un backup precedente") },
        { QStringLiteral("da un backup precedente") } };
    ASSERT_EQ(EseguiBackup(
                  zip, scelta, [&](int p) { avanzamento << p; }, kTesti, &rifiutati),
        0);
    EXPECT_TRUE(risposte.boxes().isEmpty());
    EXPECT_TRUE(rifiutati.vuoto());
    ASSERT_FALSE(avanzamento.isEmpty());
    EXPECT_EQ(avanzamento.last(), 100);

    const QStringList archivi = ArchiviDaSalvare(cartella(), scelta);
    // These three make sure the choice really covers an archive of the year and a common one and
    // leaves out the other year; without them a wrong selection could match itself in the
    // comparison below.
    ASSERT_TRUE(archivi.contains(QStringLiteral("1999ABmc.isd")));
    ASSERT_TRUE(archivi.contains(QStringLiteral("dataz.isd")));
    ASSERT_FALSE(archivi.contains(QStringLiteral("1998ABmc.isd")));
    QStringList attese;
    for (const QString& a : archivi) attese << CartellaVociBackup(cartella()) + a;

    QTemporaryDir uscita;
    // The entries must come in the same order as `ArchiviDaSalvare` lists them, not just be the
    // same set.
    EXPECT_EQ(estraiTutto(zip, uscita.path()), attese);
    // A fixed count guards the loop below, where two reads that both came back empty would count
    // as equal.
    EXPECT_EQ(record(uscita.path() + QStringLiteral("/1999ABpc")).size(), 22);
    for (const QString& a : archivi) {
        // `record` takes the archive's name without its extension: `1999ABpc.isd` less 4
        // characters is `1999ABpc`.
        const QString nome = a.chopped(4);
        const auto originale = record(cartella() + nome);
        EXPECT_EQ(record(uscita.path() + QLatin1Char('/') + nome), originale) << a.toStdString();
    }
}

TEST_F(Backup, UnaCartellaDatiConUnoSpazioNelPercorso)
{
    QTemporaryDir radice;
    const QString altra = radice.path() + QStringLiteral("/dati zelvo/");
    ASSERT_TRUE(QDir().mkpath(altra));
    ASSERT_TRUE(QFile::copy(
        cartella() + QStringLiteral("1999ABct.isd"), altra + QStringLiteral("1999ABct.isd")));
    // `EseguiBackup` has no parameter for the data folder, so the global has to point at the new
    // one before the call.
    gPercorsoDati = altra;
    const QString zip = home.filePath(QStringLiteral("spazio.zip"));
    ASSERT_EQ(EseguiBackup(
                  zip, { QStringLiteral("1999"), QStringLiteral("AB"), false, false }, {}, kTesti),
        0);
    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
    // Only one of the year's archives was copied here; the kinds that are absent neither fail the
    // backup nor leave an entry.
    ASSERT_EQ(voci.size(), 1);
    // The expected name drops the leading slash and keeps the space as it is: for a root of
    // `/tmp/x` it is `tmp/x/dati zelvo/1999ABct.isd`.
    EXPECT_EQ(voci[0].nome, radice.path().mid(1) + QStringLiteral("/dati zelvo/1999ABct.isd"));
}

TEST_F(Backup, UnoZipEsistenteVieneSostituito)
{
    const QString zip = home.filePath(QStringLiteral("vecchio.zip"));
    {
        // The old file is not a zip at all, so the backup cannot succeed by adding to it. The
        // block closes the file, and so flushes it, before the backup starts.
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("non è uno zip");
    }
    ASSERT_EQ(EseguiBackup(
                  zip, { QStringLiteral("1998"), QStringLiteral("AB"), false, false }, {}, kTesti),
        0);
    QList<filezip::VoceZip> voci;
    ASSERT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
    EXPECT_FALSE(voci.isEmpty());
}

// Child: the other workstation, writing registrations one unit after another until killed.
// Each unit takes the next number of the counter "mc", writes that journal line and adds 1 to
// an account's progressive; it does not take the lock on "mc", so only the copy's own
// consistency keeps a registration whole in the backup.
TEST(BackupFiglio, RegistraSenzaFine)
{
    // The loop below never ends by itself, so in an ordinary run of the whole suite the test must
    // skip.
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    gPercorsoDati = qEnvironmentVariable("ZELVO_CARTELLA");
    const QString anno = QStringLiteral("1999");
    const QString azienda = QStringLiteral("AB");
    qint32 pr = 0, mc = 0, pc = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr, azienda, anno), 0, 3, pr), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc, azienda, anno), 0, 3, mc), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc, azienda, anno), 0, 3, pc), 0);
    for (int n = 0;; ++n) {
        // The counter, the journal line and the progressive are written in one transaction over
        // three archives. The parent relies on this: a copy that holds one of the three without
        // the others was not taken at a single point between two registrations.
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        RecPr contatore;
        QString v, k;
        ASSERT_EQ(VmxGet(pr, 0, 1, QStringLiteral("mc"), v, k, contatore), 0);
        ++contatore.numero;
        ASSERT_EQ(VmxPut(pr, QStringLiteral("mc"), contatore, 2), 0);
        RecMc riga;
        riga.conto = QStringLiteral("00005");
        riga.dare = 1;
        ASSERT_EQ(VmxPut(mc, chiaveMc(contatore.numero), riga, 1), 0);
        RecPc conto;
        ASSERT_EQ(VmxGet(pc, 0, 1, QStringLiteral("00005"), v, k, conto), 0);
        // The progressive grows by the same 1 that the line carries in `dare`, so its growth
        // equals the number of registrations.
        conto.progdare += 1;
        ASSERT_EQ(VmxPut(pc, QStringLiteral("00005"), conto, 2), 0);
        ASSERT_EQ(vmx::FineTransazione(), 0);
        // The line goes out only after the first transaction has ended, so the parent starts its
        // backups with at least one registration made. The flush is needed because output to a
        // pipe is buffered and the loop never reaches a normal exit.
        if (n == 0) {
            std::printf("PRONTO\n");
            std::fflush(stdout);
        }
    }
}

TEST_F(Backup, MentreUnAltraPostazioneRegistraOgniRegistrazioneEIntegraONulla)
{
    // The fixture's open archives are closed first. The starting values are then read through
    // handles that live only inside the block below, before the child exists and can change them.
    ChiudiArchivi({ { catalogo::dataz, hDataz, 0 }, { catalogo::civa, hCiva, 0 },
        { catalogo::ct, hCt, 0 }, { catalogo::pc, hPc, 0 }, { catalogo::pr, hPr, 0 } });
    vmx::ChiudiTutto();
    RecPr contatore;
    RecPc conto;
    {
        qint32 h = 0;
        QString v, k;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, h), 0);
        ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("mc"), v, k, contatore), 0);
        VmxClose(h);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, h), 0);
        ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("00005"), v, k, conto), 0);
        VmxClose(h);
    }
    // Kept apart because `contatore` and `conto` are read again from each copy. The counter and
    // the progressive may start from any value, but the journal of 1999 must start empty, since
    // its records are later counted as a whole.
    const qint32 contatoreIniziale = contatore.numero;
    const double progressivoIniziale = conto.progdare;

    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    auto figlio = avviaFiglio(QStringLiteral("BackupFiglio.RegistraSenzaFine"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));

    qint32 visti = 0;
    for (int giro = 0; giro < 6; ++giro) {
        // The pause gives the child time to register between one backup and the next; the child is
        // not stopped while the backup runs.
        QThread::msleep(20);
        const QString zip = home.filePath(QStringLiteral("giro%1.zip").arg(giro));
        ASSERT_EQ(EseguiBackup(zip, { QStringLiteral("1999"), QStringLiteral("AB"), false, false },
                      {}, kTesti),
            0);
        QTemporaryDir uscita;
        estraiTutto(zip, uscita.path());
        const QString base = uscita.path() + QStringLiteral("/1999AB");
        // Each copied file must be sound by itself before the three are compared with one another.
        for (const char* a : { "mc", "pr", "pc" })
            EXPECT_EQ(
                integrita(base + QLatin1String(a) + QStringLiteral(".isd")), QStringLiteral("ok"))
                << a;
        qint32 hPrCopia = 0, hPcCopia = 0;
        ASSERT_EQ(VmxOpen(base + QStringLiteral("pr"), 0, 3, hPrCopia), 0);
        ASSERT_EQ(VmxOpen(base + QStringLiteral("pc"), 0, 3, hPcCopia), 0);
        QString v, k;
        ASSERT_EQ(VmxGet(hPrCopia, 0, 1, QStringLiteral("mc"), v, k, contatore), 0);
        ASSERT_EQ(VmxGet(hPcCopia, 0, 1, QStringLiteral("00005"), v, k, conto), 0);
        VmxClose(hPrCopia);
        VmxClose(hPcCopia);
        // If the counter began at 7 and the copy holds 19, there were 12 registrations: the copied
        // journal must have 12 records and the progressive must have grown by 12. A copy taken
        // halfway through a unit would show, say, 12 by the counter and 11 lines.
        const qint32 registrazioni = contatore.numero - contatoreIniziale;
        EXPECT_EQ(record(base + QStringLiteral("mc")).size(), registrazioni) << "giro " << giro;
        EXPECT_EQ(conto.progdare - progressivoIniziale, double(registrazioni)) << "giro " << giro;
        // A later backup may not hold fewer registrations than the one before it.
        EXPECT_GE(registrazioni, visti);
        visti = registrazioni;
    }
    ::kill(pid_t(figlio->processId()), SIGKILL);
    figlio->waitForFinished();
    // With no registrations at all the comparisons in the loop would hold as well, so at least one
    // must have been seen.
    EXPECT_GT(visti, 0) << "the other workstation never registered during the backups";
}

// A damaged archive goes into the zip as the disk holds it, page for page or, where SQLite cannot
// read it, byte for byte, and is named; the restore of that zip refuses it and changes nothing.
TEST_F(Backup, UnArchivioDanneggiatoVaNelloZipComeSulDiscoEVieneNominato)
{
    const QString mc = nomeArchivio(catalogo::mc);
    const QString fileMc = mc + QStringLiteral(".isd");
    {
        // Lines enough for the journal's table to spread over many leaves.
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(mc, 0, 3, h), 0);
        // One transaction for all 1500 lines spares a commit for each of them.
        ASSERT_EQ(vmx::InizioTransazione(), 0);
        for (int i = 1; i <= 1500; ++i) {
            RecMc r;
            r.descrizione = QStringLiteral("Registrazione di prova numero %1").arg(i);
            r.dare = i;
            ASSERT_EQ(VmxPut(h, chiaveMc(i), r, 1), 0);
        }
        ASSERT_EQ(vmx::FineTransazione(), 0);
        VmxClose(h);
    }
    // The sound bytes are put back before each case, so that damage does not add up from one case
    // to the next.
    const QByteArray sano = LeggiFile(fileMc);
    const QString filePr = nomeArchivio(catalogo::pr) + QStringLiteral(".isd");
    // SQLite's backup rewrites its counters in the first 100 bytes of the copy.
    constexpr qsizetype kIntestazione = 100;
    struct Caso {
        const char* nome;
        std::function<void()> rovina;
        // First byte from which the entry must equal the damaged file: past the header where
        // SQLite can still copy the pages, 0 where the file is taken byte for byte.
        qsizetype confrontoDa;
    };
    // With one leaf zeroed the header is still there and SQLite can open the file. With the first
    // page zeroed, or with 8192 bytes of 0x7f, there is no SQLite header left to read.
    const Caso casi[] = {
        { "una foglia azzerata", [&] { RovinaFoglia(fileMc, QStringLiteral("dati"), '\0'); },
            kIntestazione },
        { "la prima pagina azzerata", [&] { AzzeraPagina(fileMc, 1); }, 0 },
        { "nessun database", [&] { ScriviFile(fileMc, QByteArray(8192, '\x7f')); }, 0 },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva box;
        ScriviFile(fileMc, sano);
        c.rovina();
        const QByteArray rovinato = LeggiFile(fileMc);
        // Makes sure the damage really changed the file; otherwise the case would test a sound
        // archive.
        ASSERT_NE(rovinato, sano);
        const QString zip = home.filePath(QStringLiteral("rovinato.zip"));
        // The stale name stands in the list that must end up empty, while the damaged archive must
        // appear in the other one.
        ArchiviRifiutati rifiutati { {}, { QStringLiteral("da un backup precedente") } };
        ASSERT_EQ(EseguiBackup(zip, { QStringLiteral("1999"), QStringLiteral("AB"), false, false },
                      {}, kTesti, &rifiutati),
            0);
        // Damage does not make the backup fail or open a box: the result is 0 and the name comes
        // back only through `rifiutati`.
        EXPECT_TRUE(box.boxes().isEmpty());
        EXPECT_EQ(rifiutati.danneggiati, QStringList { QStringLiteral("1999ABmc.isd") });
        EXPECT_TRUE(rifiutati.diAltroTipo.isEmpty());

        QTemporaryDir uscita;
        const QStringList voci = estraiTutto(zip, uscita.path());
        EXPECT_EQ(voci.size(),
            ArchiviDaSalvare(cartella(), { QStringLiteral("1999"), QStringLiteral("AB") }).size());
        const QByteArray salvato = LeggiFile(uscita.filePath(QStringLiteral("1999ABmc.isd")));
        EXPECT_EQ(salvato.size(), rovinato.size());
        EXPECT_TRUE(salvato.mid(c.confrontoDa) == rovinato.mid(c.confrontoDa));

        // The restore below goes into the live data folder, so a second, sound archive is kept for
        // comparison: one bad entry must stop the sound ones from being replaced too.
        const QByteArray pr = LeggiFile(filePr);
        QString motivo;
        EXPECT_EQ(
            EseguiRipristino(zip, cartella(), {}, kTesti, &motivo), sostituzione::Esito::NonFatta);
        EXPECT_EQ(motivo,
            QStringLiteral("La voce «") + CartellaVociBackup(cartella())
                + QStringLiteral(
                    "1999ABmc.isd» non è un archivio di questo tipo o è danneggiata."));
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both files in full on a
        // failure.
        EXPECT_TRUE(LeggiFile(fileMc) == rovinato);
        EXPECT_TRUE(LeggiFile(filePr) == pr);
    }
}

// What the backup names is what the restore refuses, entry by entry: a sound SQLite file under an
// archive's name passes SQLite's own check, but a restore takes only the archive the name stands
// for. A backup that names nothing is restored whole.
TEST_F(Backup, NominaOgniArchivioCheIlRipristinoRifiutaESoloQuelli)
{
    const SceltaBackup scelta { QStringLiteral("1999"), QStringLiteral("AB"), true, false };
    const QString zip = home.filePath(QStringLiteral("copia.zip"));
    const QString prefisso = CartellaVociBackup(cartella());
    // Each file that a case below changes must be listed here, since only these are put back
    // between cases. A new case that touches another archive has to add it, or its change would
    // carry over into the next ones.
    const QStringList toccati { "1999ABtt.isd", "1999ABff.isd", "1999ABsd.isd", "1999ABmc.isd",
        "cpag.isd" };
    QMap<QString, QByteArray> originali;
    for (const QString& f : toccati) originali.insert(f, LeggiFile(cartella() + f));

    struct Caso {
        const char* nome;
        std::function<void()> cambia;
        QStringList danneggiati;
        QStringList diAltroTipo;
    };
    // The backup tells two kinds of refusal apart: `danneggiati` for files that are not sound,
    // `diAltroTipo` for sound databases whose content does not fit their name. The last case needs
    // both lists at once.
    const Caso casi[] = {
        { "tutti sani", [] {}, {}, {} },
        { "tt con i dati di st", [&] { copiaAlPosto(cartella(), "1999ABst.isd", "1999ABtt.isd"); },
            {}, { "1999ABtt.isd" } },
        { "ff database di un altro programma",
            [&] { DatabaseEstraneo(cartella() + QStringLiteral("1999ABff.isd")); }, {},
            { "1999ABff.isd" } },
        { "cpag con i dati di gg", [&] { copiaAlPosto(cartella(), "gg.isd", "cpag.isd"); }, {},
            { "cpag.isd" } },
        // The same layout under another year's name is that archive, as the restore sees it.
        { "sd dell'anno prima", [&] { copiaAlPosto(cartella(), "1998ABsd.isd", "1999ABsd.isd"); },
            {}, {} },
        { "mc danneggiato e tt di altro tipo",
            [&] {
                ScriviFile(cartella() + QStringLiteral("1999ABmc.isd"), QByteArray(8192, '\x7f'));
                copiaAlPosto(cartella(), "1999ABst.isd", "1999ABtt.isd");
            },
            { "1999ABmc.isd" }, { "1999ABtt.isd" } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (auto it = originali.cbegin(); it != originali.cend(); ++it)
            ScriviFile(cartella() + it.key(), it.value());
        c.cambia();
        // Stale names in both lists again, so that the first case also proves they are cleared.
        ArchiviRifiutati rifiutati { { QStringLiteral("da un backup precedente") },
            { QStringLiteral("da un backup precedente") } };
        ASSERT_EQ(EseguiBackup(zip, scelta, {}, kTesti, &rifiutati), 0);
        EXPECT_TRUE(risposte.boxes().isEmpty());
        EXPECT_EQ(rifiutati.danneggiati, c.danneggiati);
        EXPECT_EQ(rifiutati.diAltroTipo, c.diAltroTipo);
        const QStringList nominati = rifiutati.danneggiati + rifiutati.diAltroTipo;

        // Each entry alone, restored into a folder of its own.
        QList<filezip::VoceZip> voci;
        ASSERT_EQ(filezip::Elenco(zip, voci), filezip::EsitoZip::Riuscito);
        ASSERT_EQ(voci.size(), ArchiviDaSalvare(cartella(), scelta).size());
        QTemporaryDir estratti;
        QTemporaryDir altrove;
        for (const filezip::VoceZip& v : std::as_const(voci)) {
            const QString file = v.nome.section(QLatin1Char('/'), -1);
            SCOPED_TRACE(file.toStdString());
            ASSERT_TRUE(filezip::Estrai(zip, v.indice, estratti.filePath(file)));
            // The entry is zipped again alone under its full original name, because the restore
            // judges the content by that name. Alone, its outcome cannot depend on another entry
            // of the backup.
            const QString sola = home.filePath(QStringLiteral("sola.zip"));
            ASSERT_EQ(
                filezip::Scrivi(sola, { { v.nome, estratti.filePath(file) } }, {}, kTesti), 0);
            QString motivo;
            const sostituzione::Esito esito
                = EseguiRipristino(sola, altrove.path(), {}, kTesti, &motivo);
            // Checked in both directions: a named archive must be refused with its own entry in
            // the reason, and an archive not named must be restored.
            if (nominati.contains(file)) {
                EXPECT_EQ(esito, sostituzione::Esito::NonFatta);
                EXPECT_EQ(motivo,
                    QStringLiteral("La voce «") + v.nome
                        + QStringLiteral("» non è un archivio di questo tipo o è danneggiata."));
            } else {
                EXPECT_EQ(esito, sostituzione::Esito::Riuscita) << motivo.toStdString();
            }
        }

        // The whole zip.
        QTemporaryDir destinazione;
        QString motivo;
        const sostituzione::Esito esito
            = EseguiRipristino(zip, destinazione.path(), {}, kTesti, &motivo);
        // One refused entry is enough to refuse the whole zip, so it is restored only when the
        // backup named nothing.
        if (nominati.isEmpty()) {
            ASSERT_EQ(esito, sostituzione::Esito::Riuscita) << motivo.toStdString();
            // The records are compared with the folder as the case left it, not with the
            // originals: in the case of `sd` the restored archive must hold the previous year's
            // data.
            for (const QString& a : ArchiviDaSalvare(cartella(), scelta)) {
                const QString nome = a.chopped(4);
                EXPECT_EQ(record(destinazione.filePath(nome)), record(cartella() + nome))
                    << a.toStdString();
            }
        } else {
            EXPECT_EQ(esito, sostituzione::Esito::NonFatta);
            // Cuts the entry out of the reason: from `La voce «dati/1999ABtt.isd» non è` it takes
            // `dati/1999ABtt.isd`, and without the prefix `1999ABtt.isd`. Where two archives are
            // bad either may be the one reported, so it is enough that the name is among those
            // refused.
            const QString voce
                = motivo.section(QStringLiteral("«"), 1).section(QStringLiteral("»"), 0, 0);
            EXPECT_TRUE(voce.startsWith(prefisso) && nominati.contains(voce.mid(prefisso.size())))
                << motivo.toStdString();
            // A refused restore must not leave behind the sound entries either.
            EXPECT_TRUE(QDir(destinazione.path()).entryList(QDir::Files).isEmpty());
        }
    }
}

// Child: backs up the year again and again until killed.
TEST(BackupFiglio, SalvaSenzaFine)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    gPercorsoDati = qEnvironmentVariable("ZELVO_CARTELLA");
    const QString zip = qEnvironmentVariable("ZELVO_ZIP");
    // Each round writes to the same path, so from the second on the backup replaces a finished
    // zip, and the kill can fall during that replacement.
    for (int n = 0;; ++n) {
        ASSERT_EQ(EseguiBackup(
                      zip, { QStringLiteral("1999"), QStringLiteral("AB"), true, false }, {}, {}),
            0);
        // Printed after the first complete backup, so the parent never kills the child before a
        // whole zip exists.
        if (n == 0) {
            std::printf("PRONTO\n");
            std::fflush(stdout);
        }
    }
}

TEST_F(Backup, UnBackupUccisoNonLasciaNullaDopoIlProssimoUsoDellaCartella)
{
    // The child's temporary folder is one of this test's own, and so is the parent's.
    QTemporaryDir temporanea;
    QTemporaryDir destinazione;
    // The variable belongs to the whole test process, so its value is kept here and put back at
    // the end. Both folders above are created before the change, so `destinazione` does not lie
    // inside `temporanea` and the two searches below stay separate.
    const QByteArray tmpPrima = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporanea.path()));
    const QString zip = destinazione.filePath(QStringLiteral("copia.zip"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_CARTELLA"), cartella());
    env.insert(QStringLiteral("ZELVO_ZIP"), zip);
    auto* rng = QRandomGenerator::global();
    for (int giro = 0; giro < 5; ++giro) {
        SCOPED_TRACE(giro);
        auto figlio = avviaFiglio(QStringLiteral("BackupFiglio.SalvaSenzaFine"), env);
        ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
        // A random wait of 0 to 59 ms makes the kill fall at a different point of the backup in
        // each round. SIGKILL cannot be caught, so the child has no chance to remove its own
        // files.
        QThread::msleep(quint64(rng->bounded(60)));
        ::kill(pid_t(figlio->processId()), SIGKILL);
        figlio->waitForFinished();

        // This is the next use of the folder that must clear what the killed child left. It writes
        // its zip elsewhere, so whatever stands in `destinazione` comes from the child.
        EseguiBackup(home.filePath(QStringLiteral("altra.zip")),
            { QStringLiteral("1999"), QStringLiteral("AB"), false, false }, {}, kTesti);
        // The copies of a backup are archive files.
        QDirIterator copie(temporanea.path(), { QStringLiteral("*.isd*") },
            QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        EXPECT_FALSE(copie.hasNext()) << copie.next().toStdString();
        // Beside the child's zip no partial or temporary file may remain, hidden ones included.
        const QStringList accanto = QDir(destinazione.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(accanto.isEmpty() || accanto == QStringList { QStringLiteral("copia.zip") })
            << accanto.join(QLatin1Char(' ')).toStdString();
        // Nothing whose name begins with `backup-` may be left in the data folder, be it a file or
        // a folder.
        EXPECT_TRUE(QDir(cartella()).entryList({ QStringLiteral("backup-*") }).isEmpty());
    }
    // An empty value here means the variable was unset or empty at the start, and it is removed
    // again so that later tests get the default temporary folder.
    if (tmpPrima.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpPrima);
    EXPECT_TRUE(risposte.boxes().isEmpty());
}
