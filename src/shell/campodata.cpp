#include "shell/campodata.h"

#include "archivio/date.h"
#include "archivio/stampati.h"
#include "piattaforma/campi.h"
#include "shell/globali_shell.h"

void PreparaCampoData(CampoTesto* campo)
{
    campo->impostaMaschera(kMascheraData);
    campo->setText(gMascheraData);
    campo->setCursorPosition(0);
}

bool LasciaDataRegistrazione(CampoTesto* campo)
{
    if (campo->Text() == gMascheraData) campo->setText(gOggi);
    QString copia = campo->Text();
    if (!ControllaDataAnno(copia)) {
        campo->setFocus();
        return false;
    }
    ControllaGiornale(campo->Text());
    return true;
}
