/*
 * Picks archive files out of a data directory, copies them together into a temporary folder and
 * zips the copies. The chosen names feed two parallel lists, one saying what to copy and the other
 * under which entry name each copy is stored. The registration lock covers the copying alone;
 * checking and zipping then read only the copies. The temporary folder therefore has to live until
 * the zip is written.
 */
#include "manutenzione/salvataggio.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "manutenzione/ripristino.h"
#include "piattaforma/vmx/avanzi.h"
#include "piattaforma/vmx/istantanea.h"
#include "piattaforma/vmx/utilitaarchivi.h"
#include "piattaforma/vmx/vmx.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString kEstensione = QStringLiteral(".isd");
const QString kContatore = QStringLiteral("mc");

// The lock on the year's counter "mc", which every registration holds while it writes.
class BloccoRegistrazioni {
public:
    BloccoRegistrazioni(const QString& codice, const QString& anno)
    {
        // A failed open leaves the handle at 0 and no lock held, so the destructor has nothing to
        // undo.
        if (VmxOpen(nomeArchivio(catalogo::pr, codice, anno), 0, 3, m_handle) != 0) {
            m_handle = 0;
            return;
        }
        m_bloccato = vmx::BloccaRecord(m_handle, kContatore) == 0;
    }
    ~BloccoRegistrazioni()
    {
        // The unlock needs the handle still open, so it comes before the close, and only for a
        // lock that was granted.
        if (m_bloccato) VmxUnlock(m_handle, kContatore);
        if (m_handle) VmxClose(m_handle);
    }
    BloccoRegistrazioni(const BloccoRegistrazioni&) = delete;
    BloccoRegistrazioni& operator=(const BloccoRegistrazioni&) = delete;

private:
    qint32 m_handle = 0;
    bool m_bloccato = false;
};

// Turns the phase in which the copy stopped into the message number that EseguiBackup both shows
// and returns.
int messaggioCopia(vmx::EsitoCopia::Fase fase)
{
    switch (fase) {
    case vmx::EsitoCopia::Fase::Apertura:
        return filezip::MsgApertura;
    case vmx::EsitoCopia::Fase::Lettura:
        return filezip::MsgLettura;
    case vmx::EsitoCopia::Fase::Scrittura:
        return filezip::MsgScrittura;
    default:
        return filezip::MsgNonIdentificato;
    }
}

} // namespace

QStringList ArchiviDaSalvare(const QString& cartella, const SceltaBackup& scelta)
{
    QStringList archivi;
    const QFileInfoList file
        = QDir(cartella).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : file) {
        // The name must end with the extension, so "x.isd-journal" is left out.
        if (f.fileName().endsWith(kEstensione)) archivi << f.fileName();
    }
    if (scelta.tutta) return archivi;

    auto conRadice = [&archivi](const QString& radice) {
        QStringList scelti;
        for (const QString& a : archivi) {
            // The exact length keeps the two groups apart: with year "2024" and code "AB",
            // "2024ABmc.isd" has 6 + 2 + 4 = 12 characters, while the company's own "ABxx.isd" has
            // 2 + 2 + 4 = 8.
            if (a.size() == radice.size() + 2 + kEstensione.size() && a.startsWith(radice))
                scelti << a;
        }
        return scelti;
    };
    QStringList scelti = conRadice(scelta.anno + scelta.codice) + conRadice(scelta.codice);
    if (scelta.comuni) {
        for (const Archivio* a : { &catalogo::gg, &catalogo::civa, &catalogo::cpag,
                 &catalogo::param, &catalogo::dataz }) {
            const QString nome = QLatin1String(a->codice) + kEstensione;
            // One that the directory lacks is skipped, so the copy is never asked for a missing
            // file.
            if (archivi.contains(nome)) scelti << nome;
        }
    }
    return scelti;
}

QString CartellaVociBackup(const QString& cartella)
{
    // Cleaning first gives one spelling per directory: "/srv/./dati/" becomes "srv/dati/".
    QString percorso = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    while (percorso.startsWith(QLatin1Char('/'))) percorso.remove(0, 1);
    return percorso.isEmpty() ? QString() : percorso + QLatin1Char('/');
}

int EseguiBackup(const QString& fileZip, const SceltaBackup& scelta,
    const filezip::Avanzamento& avanzamento, const filezip::Testi& testi,
    ArchiviRifiutati* rifiutati)
{
    // Emptied first, so that every early return leaves no names from a previous call.
    if (rifiutati) *rifiutati = {};
    avanzi::PulisciCartellaDati(gPercorsoDati);
    const QStringList archivi = ArchiviDaSalvare(gPercorsoDati, scelta);
    const avanzi::NotaBackup nota(gPercorsoDati, filezip::FileParziale(fileZip));
    QTemporaryDir copie(avanzi::ModelloCartellaBackup());
    if (!copie.isValid()) {
        filezip::Segnala(testi, filezip::MsgScrittura);
        return filezip::MsgScrittura;
    }
    QList<vmx::CopiaFile> daCopiare;
    QList<filezip::Voce> voci;
    const QString prefisso = CartellaVociBackup(gPercorsoDati);
    for (const QString& a : archivi) {
        const QString copia = copie.filePath(a);
        // The name is appended as it is, so gPercorsoDati has to end with "/".
        daCopiare.append({ gPercorsoDati + a, copia });
        voci.append({ prefisso + a, copia });
    }

    vmx::EsitoCopia esito;
    {
        // The inner block ends the lock as soon as the copy returns, before the slower checks and
        // zipping. With `tutta` no lock is taken.
        std::optional<BloccoRegistrazioni> blocco;
        if (!scelta.tutta) blocco.emplace(scelta.codice, scelta.anno);
        esito = vmx::CopiaIstantanea(daCopiare);
    }
    if (esito.codice != 0) {
        const int messaggio = messaggioCopia(esito.fase);
        filezip::Segnala(testi, messaggio);
        return messaggio;
    }
    // Checked on the copies, once the registrations are let go: the copies hold what the zip
    // will, damage included. A file the restore passes by need only be whole.
    ArchiviRifiutati trovati;
    for (const QString& a : archivi) {
        const QString copia = copie.filePath(a);
        const Archivio* archivio = ArchivioDaRipristinare(a);
        // What gets past this line is either unknown to the restore or refused by it. Damage is
        // tested first, so a broken file counts as damaged whatever its name, and a whole file
        // with an unknown name is not listed.
        if (archivio && RipristinoAccetta(copia, *archivio)) continue;
        if (!utilita::Integro(copia))
            trovati.danneggiati << a;
        else if (archivio)
            trovati.diAltroTipo << a;
    }
    const int scritto = filezip::Scrivi(fileZip, voci, avanzamento, testi);
    if (scritto == 0 && rifiutati) *rifiutati = trovati;
    return scritto;
}
