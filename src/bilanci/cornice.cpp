/*
 * Brackets a report on the shared print surface: page length, document start and font first, then
 * the preview shown or its flag cleared.
 */
#include "bilanci/cornice.h"

#include "piattaforma/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"

VsPrinter& InizioStampa(bool anteprima, const QString& documento, int righeMassime)
{
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    if (anteprima) vs.Anteprima(true);
    // The length has to be in place before InizioDoc; with no righeMassime given, gRighePagina
    // applies.
    vs.RighePagina(righeMassime > 0 ? righeMassime - VsPrinter::kRigheInPiu : gRighePagina);
    vs.Azione(VsPrinter::InizioDoc);
    // The reports that do not come through here take the setting as it stands.
    vs.RighePagina(gRighePagina);
    vs.NomeDocumento(documento);
    vs.Carattere(gCarattereStampa);
    vs.Dimensione(gDimensioneCarattere);
    return vs;
}

void FineStampa(bool anteprima)
{
    if (anteprima)
        ANTEP::Mostra();
    else
        ANTEP::Istanza().vsPrinter->Anteprima(false);
}
