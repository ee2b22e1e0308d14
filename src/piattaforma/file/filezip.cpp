#include "piattaforma/file/filezip.h"

#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/avanzi.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace filezip {

namespace {

struct Chiudi {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archivio = std::unique_ptr<zip_t, Chiudi>;

struct StatoAvanzamento {
    const Avanzamento* avanzamento;
    int ultimo = -1;
};

void avanza(zip_t*, double quota, void* dati)
{
    auto* s = static_cast<StatoAvanzamento*>(dati);
    const int percento = int(std::lround(qBound(0.0, quota, 1.0) * 100));
    if (percento == s->ultimo || !*s->avanzamento) return;
    s->ultimo = percento;
    (*s->avanzamento)(percento);
}

// The message that tells what failed while the zip file was being written.
int messaggioDa(zip_error_t* e)
{
    const int errore = zip_error_code_zip(e);
    // A file that is missing or may not be read cannot be opened, whatever step found it.
    const int sistema = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    if (errore == ZIP_ER_READ && (sistema == ENOENT || sistema == EACCES)) return MsgApertura;
    switch (errore) {
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
        return MsgApertura;
    case ZIP_ER_READ:
    case ZIP_ER_CHANGED:
        return MsgLettura;
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_SEEK:
        return MsgScrittura;
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_EXISTS:
        return MsgCreazione;
    default:
        return MsgNonIdentificato;
    }
}

int fallito(const Testi& testi, int messaggio)
{
    Segnala(testi, messaggio);
    return messaggio;
}

Archivio apri(const QString& fileZip, int modo, int& errore)
{
    const QByteArray nome = QFile::encodeName(fileZip);
    errore = ZIP_ER_OK;
    return Archivio(zip_open(nome.constData(), modo, &errore));
}

void elenca(zip_t* z, QList<VoceZip>& voci)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0) continue;
        VoceZip v;
        v.indice = i;
        v.nome = QString::fromUtf8(st.name);
        v.dimensione = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        zip_uint8_t sistema = 0;
        zip_uint32_t attributi = 0;
        if (zip_file_get_external_attributes(z, zip_uint64_t(i), 0, &sistema, &attributi) == 0
            && sistema == ZIP_OPSYS_UNIX)
            v.collegamento = ((attributi >> 16) & S_IFMT) == S_IFLNK;
        voci.append(v);
    }
}

} // namespace

void Segnala(const Testi& testi, int messaggio, int p1)
{
    const Testo t = testi ? testi(messaggio, p1) : Testo {};
    MsgBox(t.testo, vbExclamation, t.titolo);
}

QString FileParziale(const QString& fileZip)
{
    return fileZip + QLatin1Char('.') + avanzi::Firma() + QStringLiteral(".parziale");
}

int Scrivi(const QString& fileZip, const QList<Voce>& voci, const Avanzamento& avanzamento,
    const Testi& testi)
{
    // An empty list would make no file at all.
    if (voci.isEmpty()) return fallito(testi, MsgNonIdentificato);
    int errore = ZIP_ER_OK;
    // Written under a name of this process's own, which the zip library's temporary file
    // beside it shares: what a killed backup leaves can be told from what a live one writes.
    const QString parziale = FileParziale(fileZip);
    Archivio z = apri(parziale, ZIP_CREATE | ZIP_TRUNCATE, errore);
    if (!z) return fallito(testi, MsgCreazione);

    for (const Voce& v : voci) {
        const QByteArray file = QFile::encodeName(v.file);
        zip_source_t* sorgente = zip_source_file(z.get(), file.constData(), 0, -1);
        if (!sorgente) return fallito(testi, MsgApertura);
        const QByteArray nome = v.nome.toUtf8();
        const zip_int64_t indice = zip_file_add(
            z.get(), nome.constData(), sorgente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (indice < 0) {
            zip_source_free(sorgente);
            return fallito(testi, messaggioDa(zip_get_error(z.get())));
        }
        // libzip deflates at its best compression by default, several times slower for a few
        // per cent less: the fastest level keeps a large backup quick.
        zip_set_file_compression(z.get(), zip_uint64_t(indice), ZIP_CM_DEFLATE, 1);
    }

    StatoAvanzamento stato { &avanzamento };
    zip_register_progress_callback_with_state(z.get(), 0.01, avanza, nullptr, &stato);
    // The zip library writes a temporary file beside `parziale` and renames it there.
    if (zip_close(z.get()) != 0) return fallito(testi, messaggioDa(zip_get_error(z.get())));
    z.release();
    // The user's own permissions, as for any file made for the user; the old file stays until
    // the new one is renamed over it.
    const mode_t maschera = ::umask(0);
    ::umask(maschera);
    const QByteArray nomeParziale = QFile::encodeName(parziale);
    if (::chmod(nomeParziale.constData(), 0666 & ~maschera) != 0
        || ::rename(nomeParziale.constData(), QFile::encodeName(fileZip).constData()) != 0) {
        QFile::remove(parziale);
        return fallito(testi, MsgCreazione);
    }
    if (avanzamento && stato.ultimo != 100) avanzamento(100);
    return 0;
}

EsitoZip Elenco(const QString& fileZip, QList<VoceZip>& voci)
{
    voci.clear();
    int errore = ZIP_ER_OK;
    Archivio z = apri(fileZip, ZIP_RDONLY | ZIP_CHECKCONS, errore);
    if (z) {
        elenca(z.get(), voci);
        return EsitoZip::Riuscito;
    }
    if (errore == ZIP_ER_MULTIDISK) return EsitoZip::Multidisco;
    // The consistency check refuses a name borne twice without telling which: the file is
    // opened again without it only to find that name.
    if (errore != ZIP_ER_EXISTS) return EsitoZip::NonZip;
    z = apri(fileZip, ZIP_RDONLY, errore);
    if (z) elenca(z.get(), voci);
    QList<VoceZip> doppie;
    for (const VoceZip& v : std::as_const(voci)) {
        if (std::count_if(
                voci.cbegin(), voci.cend(), [&v](const VoceZip& a) { return a.nome == v.nome; })
            > 1)
            doppie.append(v);
    }
    voci = doppie;
    return doppie.isEmpty() ? EsitoZip::NonZip : EsitoZip::NomeDoppio;
}

bool Estrai(const QString& fileZip, qint64 indice, const QString& destinazione, bool* nonScritto)
{
    if (nonScritto) *nonScritto = false;
    int errore = ZIP_ER_OK;
    Archivio z = apri(fileZip, ZIP_RDONLY, errore);
    if (!z) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    zip_file_t* voce = zip_fopen_index(z.get(), zip_uint64_t(indice), 0);
    if (!voce) return false;
    QFile uscita(destinazione);
    bool riuscito = uscita.open(QIODevice::WriteOnly | QIODevice::Truncate);
    bool scritturaFallita = !riuscito;
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    // libzip checks the CRC when the last byte has been read: a mismatch fails that read. It
    // does not check the size: an entry that inflates past what it declares is stopped here.
    zip_uint64_t scritti = 0;
    while (riuscito) {
        const zip_int64_t letti = zip_fread(voce, blocco.data(), zip_uint64_t(blocco.size()));
        if (letti < 0) riuscito = false;
        if (letti <= 0) break;
        scritti += zip_uint64_t(letti);
        if (scritti > st.size) {
            riuscito = false;
        } else if (uscita.write(blocco.constData(), letti) != letti) {
            riuscito = false;
            scritturaFallita = true;
        }
    }
    zip_fclose(voce);
    if (riuscito && scritti != st.size) riuscito = false;
    if (riuscito && !uscita.flush()) {
        riuscito = false;
        scritturaFallita = true;
    }
    uscita.close();
    if (!riuscito) QFile::remove(destinazione);
    if (nonScritto) *nonScritto = !riuscito && scritturaFallita;
    return riuscito;
}

} // namespace filezip
