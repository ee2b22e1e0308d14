/*
 * Prepares and checks date fields that start from an untouched mask, usually gMascheraData: on
 * leaving a registration date that text stands for today, while a final date still holding it is
 * accepted as it is.
 */
#include "shell/campodata.h"

#include "archivio/date.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "shell/globali_shell.h"

void PreparaCampoData(CampoTesto* campo)
{
    campo->impostaMaschera(kMascheraData);
    campo->setText(gMascheraData);
    campo->setCursorPosition(0);
}

bool LasciaDataRegistrazione(CampoTesto* campo)
{
    return LasciaDataRegistrazione(campo, gMascheraData);
}

bool LasciaDataRegistrazione(CampoTesto* campo, const QString& intatta)
{
    // Today goes into the field itself before the checks, so ControllaGiornale gets a real date
    // and not the mask.
    if (campo->Text() == intatta) campo->setText(gOggi);
    if (!DataRegistrazioneValida(campo, intatta)) {
        campo->setFocus();
        return false;
    }
    // A mark that could not be read leaves the date unchecked: the next leave reads it again.
    if (!ControllaGiornale(campo->Text())) {
        campo->setFocus();
        return false;
    }
    return true;
}

bool DataRegistrazioneValida(const CampoTesto* campo, const QString& intatta)
{
    QString copia = campo->Text() == intatta ? gOggi : campo->Text();
    return ControllaDataAnno(copia);
}

QStringList MaschereIntatte()
{
    return { gMascheraData, QStringLiteral("__/__/____") };
}

bool DataFinaleValida(
    const CampoTesto* campo, const QStringList& intatte, bool (*controlla)(QString&))
{
    // controlla may rewrite its argument, so it works on a copy; for an untouched mask it is not
    // called at all.
    QString copia = campo->Text();
    return intatte.contains(copia) || controlla(copia);
}
