#include "shell/campodata.h"

#include "piattaforma/campi.h"
#include "shell/globali_shell.h"

void PreparaCampoData(CampoTesto* campo)
{
    campo->impostaMaschera(kMascheraData);
    campo->setText(gMascheraData);
    campo->setCursorPosition(0);
}
