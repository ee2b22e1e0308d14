#include "archivio/originali.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/clessidra.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/sostituzione.h"

#include <QStringList>

namespace {

const QString kEstensione = QStringLiteral(".isd");

bool dellAzienda(const QString& file, const QString& codice)
{
    const QString nome = file.chopped(kEstensione.size());
    const Archivio* a = catalogo::daNomeFile(nome);
    if (!a) return false;
    if (codice.isEmpty()) return true;
    switch (a->forma) {
    case FormaNome::Installazione:
        return true;
    case FormaNome::Azienda:
        return nome.left(2) == codice;
    case FormaNome::AziendaAnno:
        return nome.mid(4, 2) == codice;
    }
    return true;
}

} // namespace

bool OriginaliDaRimettere(const QString& codice)
{
    const std::optional<QStringList> file = sostituzione::InSospeso(gPercorsoDati);
    if (!file) return false;
    // A set that cannot be read may hold any archive.
    if (file->isEmpty()) return true;
    for (const QString& f : *file) {
        if (dellAzienda(f, codice)) return true;
    }
    return false;
}

bool RimettiOriginali(const QString& codice, const QString& rifiuto)
{
    if (!OriginaliDaRimettere(codice)) return true;
    Clessidra clessidra;
    QString motivo;
    const bool rimessi = sostituzione::CompletaInterrotta(gPercorsoDati, &motivo);
    clessidra.fine();
    if (rimessi) return true;
    Beep();
    MsgBox(rifiuto
            + QStringLiteral(": alcuni archivi originali, messi da parte da un ripristino non "
                             "riuscito, non sono ancora stati rimessi al loro posto. ")
            + motivo,
        vbExclamation, QStringLiteral("Errore"));
    return false;
}
