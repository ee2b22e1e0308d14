#include "manutenzione/ripristino.h"

#include "archivio/globali.h"
#include "manutenzione/salvataggio.h"
#include "piattaforma/istantanea.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/vmx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kEstensione = QStringLiteral(".isd");
// The checked copy of an archive waits beside it under this ending, which no archive has.
const QString kProvvisorio = QStringLiteral(".ripristino");

void rimuoviProvvisori(const QString& cartella)
{
    QDir dir(cartella);
    const QStringList file
        = dir.entryList({ QLatin1Char('*') + kProvvisorio }, QDir::Files | QDir::System);
    for (const QString& f : file) dir.remove(f);
}

// Removes the checked copies on every way out.
class Provvisori {
public:
    explicit Provvisori(const QString& cartella)
        : m_cartella(cartella)
    {
        rimuoviProvvisori(m_cartella);
    }
    ~Provvisori() { rimuoviProvvisori(m_cartella); }
    Provvisori(const Provvisori&) = delete;
    Provvisori& operator=(const Provvisori&) = delete;

private:
    QString m_cartella;
};

bool nomeOstile(const filezip::VoceZip& v)
{
    return v.collegamento || v.nome.startsWith(QLatin1Char('/'))
        || v.nome.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

struct DaRipristinare {
    qint64 indice;
    QString file; // name with extension
};

} // namespace

bool EseguiRipristino(const QString& fileZip, const QString& destinazione,
    const filezip::Avanzamento& avanzamento, const filezip::Testi& testi)
{
    auto avanza = [&avanzamento](int fatti, int totale) {
        if (avanzamento) avanzamento(totale ? fatti * 100 / totale : 100);
    };
    QList<filezip::VoceZip> voci;
    switch (filezip::Elenco(fileZip, voci)) {
    case filezip::EsitoZip::Multidisco:
        filezip::Segnala(testi, filezip::MsgMultidisco);
        return false;
    case filezip::EsitoZip::NonZip:
        return false;
    case filezip::EsitoZip::Riuscito:
        break;
    }

    const QString prefisso = CartellaVociBackup(gPercorsoDati);
    QList<DaRipristinare> scelte;
    for (const filezip::VoceZip& v : std::as_const(voci)) {
        if (nomeOstile(v)) return false;
        if (!v.nome.startsWith(prefisso)) continue;
        const QString file = v.nome.mid(prefisso.size());
        if (file.contains(QLatin1Char('/')) || !file.endsWith(kEstensione)
            || file.size() <= kEstensione.size())
            continue;
        scelte.append({ v.indice, file });
    }
    if (scelte.isEmpty()) return false;

    QString cartella = destinazione;
    if (!cartella.endsWith(QLatin1Char('/'))) cartella += QLatin1Char('/');
    for (const DaRipristinare& s : std::as_const(scelte)) {
        if (QFileInfo(cartella + s.file).isSymLink()) return false;
    }

    Provvisori provvisori(cartella);
    const int totale = 2 * int(scelte.size());
    int fatti = 0;
    for (const DaRipristinare& s : std::as_const(scelte)) {
        const QString copia = cartella + s.file + kProvvisorio;
        if (!filezip::Estrai(fileZip, s.indice, copia) || !vmx::ArchivioIntegro(copia))
            return false;
        avanza(++fatti, totale);
    }
    for (const DaRipristinare& s : std::as_const(scelte)) {
        const QString archivio = s.file.chopped(kEstensione.size());
        if (vmx::InUsoAltrove(cartella + archivio)) {
            MsgBox(QStringLiteral("L'archivio ") + archivio
                    + QStringLiteral(" è in uso su un'altra postazione"),
                vbExclamation, QStringLiteral("Errore"));
            return false;
        }
    }
    for (const DaRipristinare& s : std::as_const(scelte)) {
        if (vmx::Sostituisci(cartella + s.file + kProvvisorio, cartella + s.file) != 0)
            return false;
        avanza(++fatti, totale);
    }
    return true;
}
