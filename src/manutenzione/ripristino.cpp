/*
 * Restores archives from a zip in two phases, so that nothing is replaced until all of it has been
 * checked. EseguiRipristino reads the entry list, picks the entries that belong to the data
 * folder, takes the folder's lock and tests targets and disk space. It then extracts each entry to
 * a temporary copy and checks its format, and last asks whether any archive is in use before
 * handing the names to sostituzione::Sostituisci. Every refusal before that call returns NonFatta,
 * with the reason in motivo or already shown to the user, and the copies are removed on the way
 * out.
 */
#include "manutenzione/ripristino.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "manutenzione/salvataggio.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/avanzi.h"
#include "piattaforma/vmx/utilitaarchivi.h"
#include "piattaforma/vmx/vmx.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include <unistd.h>

namespace {

const QString kEstensione = QStringLiteral(".isd");

bool nomeOstile(const filezip::VoceZip& v)
{
    // A backslash separates folders to the systems many zips come from.
    const QString nome = QString(v.nome).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Refused are links, absolute names and a ".." folder: "dati\..\x" becomes "dati/../x" and is
    // caught, while "a..b" is an ordinary name.
    return v.collegamento || nome.startsWith(QLatin1Char('/'))
        || nome.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

// The pointer refers to the catalogue's own object, so an archive can be recognised by address, as
// is done for ct.
struct DaRipristinare {
    qint64 indice;
    QString voce; // the entry's name in the zip
    QString file; // name with extension
    const Archivio* archivio;
    qint64 dimensione; // as the entry declares it
};

// Removes the checked copies on every way out.
class Copie {
public:
    explicit Copie(const QString& cartella)
        : m_cartella(cartella)
    {
    }
    ~Copie()
    {
        for (const QString& f : std::as_const(m_file)) QFile::remove(m_cartella + f);
    }
    Copie(const Copie&) = delete;
    Copie& operator=(const Copie&) = delete;
    QString nuova(const QString& file)
    {
        // Recorded before the file exists, so a copy whose extraction breaks off is removed too.
        m_file << sostituzione::Copia(file);
        return m_cartella + m_file.last();
    }

private:
    QString m_cartella;
    QStringList m_file;
};

bool misuraDiArchivio(qint64 dichiarata)
{
    return dichiarata >= 0 && dichiarata <= kArchivioMassimo;
}

sostituzione::Esito rifiuto(QString* motivo, const QString& perche)
{
    // A caller that wants no reason may pass null.
    if (motivo) *motivo = perche;
    return sostituzione::Esito::NonFatta;
}

QString voceNonConforme(const QString& voce)
{
    return QStringLiteral("La voce «") + voce
        + QStringLiteral("» non è un archivio di questo tipo o è danneggiata.");
}

QString voceDoppia(const QString& voce)
{
    return QStringLiteral("La voce «") + voce + QStringLiteral("» compare due volte.");
}

// Why the archive `file` cannot take the place of what stands at its name: not a fault of the
// backup, which would restore elsewhere. Empty when nothing stands in the way.
QString ostacoloAlBersaglio(const QString& file)
{
    const QFileInfo bersaglio(file);
    // Tested before exists(), which follows links: a link to a missing file would otherwise pass
    // as a free name.
    if (bersaglio.isSymLink()) {
        return QStringLiteral("L'archivio «") + file
            + QStringLiteral("» è un collegamento simbolico: non viene sostituito.");
    }
    if (!bersaglio.exists()) return QString();
    if (!bersaglio.isFile() || ::access(QFile::encodeName(file).constData(), W_OK) != 0)
        return sostituzione::NonScrivibile(file);
    return QString();
}

} // namespace

const Archivio* ArchivioDaRipristinare(const QString& file)
{
    if (!file.endsWith(kEstensione)) return nullptr;
    const QString nome = file.chopped(kEstensione.size());
    const Archivio* a = catalogo::daNomeFile(nome);
    if (!a) return nullptr;
    const QString prefisso = nome.chopped(qsizetype(qstrlen(a->codice)));
    // Only ASCII letters and digits may stand before the archive's code; an empty prefix passes, a
    // space or an underscore does not.
    const bool pulito = std::all_of(prefisso.begin(), prefisso.end(),
        [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
    return pulito ? a : nullptr;
}

bool RipristinoAccetta(const QString& file, const Archivio& a)
{
    return utilita::ArchivioConforme(file, QLatin1String(a.spec), a.lunghezzaChiave);
}

bool DimensioniAccettabili(
    const QList<qint64>& dichiarate, const QList<qint64>& esistenti, qint64 libero)
{
    qint64 bisogno = 0;
    qint64 massima = 0;
    for (const QList<qint64>* dimensioni : { &dichiarate, &esistenti }) {
        for (const qint64 d : *dimensioni) {
            // Both lists add up and the largest single size is counted once more: declared 30 and
            // 50 with 40 existing need 120 + 50, so 170 free bytes are enough and 169 are not.
            bisogno += d;
            massima = std::max(massima, d);
        }
    }
    const bool misura = std::all_of(dichiarate.cbegin(), dichiarate.cend(), misuraDiArchivio);
    return misura && bisogno + massima <= libero;
}

sostituzione::Esito EseguiRipristino(const QString& fileZip, const QString& destinazione,
    const filezip::Avanzamento& avanzamento, const filezip::Testi& testi, QString* motivo)
{
    constexpr auto nonFatto = sostituzione::Esito::NonFatta;
    if (motivo) motivo->clear();
    auto avanza = [&avanzamento](int fatti, int totale) {
        if (avanzamento) avanzamento(totale ? fatti * 100 / totale : 100);
    };
    QList<filezip::VoceZip> voci;
    switch (filezip::Elenco(fileZip, voci)) {
    case filezip::EsitoZip::Multidisco:
        filezip::Segnala(testi, filezip::MsgMultidisco);
        return nonFatto;
    case filezip::EsitoZip::NonZip:
        return rifiuto(motivo,
            QFileInfo(fileZip).isFile() ? QStringLiteral("Il file non è un file zip.")
                                        : QStringLiteral("Il file non esiste."));
    case filezip::EsitoZip::NomeDoppio:
        // On this outcome the list must hold the doubled entry first.
        return rifiuto(motivo, voceDoppia(voci.first().nome));
    case filezip::EsitoZip::Riuscito:
        break;
    }

    const QString prefisso = CartellaVociBackup(gPercorsoDati);
    QList<DaRipristinare> scelte;
    for (const filezip::VoceZip& v : std::as_const(voci)) {
        // Checked ahead of the filters below, so one such entry refuses the whole zip even if it
        // would not have been restored.
        if (nomeOstile(v)) {
            return rifiuto(motivo,
                QStringLiteral("La voce «") + v.nome
                    + QStringLiteral("» porta fuori dalla cartella."));
        }
        // Entries outside the data folder, in its subfolders or not named as archives are passed
        // over without an error.
        if (!v.nome.startsWith(prefisso)) continue;
        const QString file = v.nome.mid(prefisso.size());
        if (file.contains(QLatin1Char('/'))) continue;
        const Archivio* a = ArchivioDaRipristinare(file);
        if (!a) continue;
        // Which of two entries of one archive is the backup cannot be told.
        if (std::any_of(scelte.cbegin(), scelte.cend(),
                [&file](const DaRipristinare& s) { return s.file == file; }))
            return rifiuto(motivo, voceDoppia(v.nome));
        // An entry larger than any archive can be is none.
        if (!misuraDiArchivio(v.dimensione)) return rifiuto(motivo, voceNonConforme(v.nome));
        scelte.append({ v.indice, v.nome, file, a, v.dimensione });
    }
    if (scelte.isEmpty()) {
        return rifiuto(
            motivo, QStringLiteral("Il file non contiene archivi di questa cartella dei dati."));
    }
    // A year shows once its ct is there: it is put in place last.
    std::stable_partition(scelte.begin(), scelte.end(),
        [](const DaRipristinare& s) { return s.archivio != &catalogo::ct; });

    QString cartella = destinazione;
    // Names are joined by plain concatenation from here on, so the slash must be there.
    if (!cartella.endsWith(QLatin1Char('/'))) cartella += QLatin1Char('/');
    // Held from the first copy to the last replacement: no other process clears them meanwhile.
    sostituzione::Blocco blocco(cartella);
    if (!blocco.preso()) return rifiuto(motivo, blocco.motivo());
    avanzi::PulisciCartellaDati(gPercorsoDati);
    if (::access(QFile::encodeName(cartella).constData(), W_OK) != 0)
        return rifiuto(motivo, sostituzione::NonScrivibile(cartella));
    // All targets are examined before the first copy, so an obstacle costs no extraction.
    for (const DaRipristinare& s : std::as_const(scelte)) {
        const QString ostacolo = ostacoloAlBersaglio(cartella + s.file);
        if (!ostacolo.isEmpty()) return rifiuto(motivo, ostacolo);
    }

    QList<qint64> dichiarate;
    QList<qint64> esistenti;
    for (const DaRipristinare& s : std::as_const(scelte)) {
        dichiarate << s.dimensione;
        const QFileInfo bersaglio(cartella + s.file);
        if (bersaglio.exists()) esistenti << bersaglio.size();
    }
    if (!DimensioniAccettabili(dichiarate, esistenti, QStorageInfo(cartella).bytesAvailable()))
        return rifiuto(motivo, sostituzione::DiscoPieno());

    // Declared after the lock, so it is destroyed first and the copies go while the folder is
    // still held.
    Copie copie(cartella);
    // Each archive counts twice, once copied and once replaced: with 3 archives the first copy
    // brings 1 * 100 / 6, that is 16 percent.
    const int totale = 2 * int(scelte.size());
    int fatti = 0;
    // No target is touched in this loop, so a bad last entry leaves every archive as it was.
    for (const DaRipristinare& s : std::as_const(scelte)) {
        const QString copia = copie.nuova(s.file);
        bool nonScritto = false;
        const bool estratta = filezip::Estrai(fileZip, s.indice, copia, &nonScritto);
        // A folder that cannot take the copy says nothing of the backup.
        if (nonScritto) return rifiuto(motivo, sostituzione::NonScrivibile(cartella + s.file));
        // An archive of another kind under this name would fail every later call.
        if (!estratta || !RipristinoAccetta(copia, *s.archivio))
            return rifiuto(motivo, voceNonConforme(s.voce));
        avanza(++fatti, totale);
    }
    // Keeps the order of scelte, with ct at the end.
    QStringList file;
    for (const DaRipristinare& s : std::as_const(scelte)) {
        const QString archivio = s.file.chopped(kEstensione.size());
        QString ignoto;
        // Asked after the copies, right before replacing, since another workstation may have
        // opened an archive while they were extracted.
        if (vmx::InUsoAltrove(cartella + archivio, &ignoto)) {
            MsgBox(!ignoto.isEmpty() ? ignoto
                                     : QStringLiteral("L'archivio ") + archivio
                        + QStringLiteral(" è in uso su un'altra postazione"),
                vbExclamation, QStringLiteral("Errore"));
            return nonFatto;
        }
        file << s.file;
    }
    const sostituzione::Esito esito = sostituzione::Sostituisci(
        cartella, file, [&] { avanza(++fatti, totale); }, motivo);
    // What a replacement undone in full met on the way is no reason for the user.
    if (esito == nonFatto && motivo) motivo->clear();
    return esito;
}
