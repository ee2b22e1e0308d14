#pragma once

#include <QStringList>

class CampoTesto;

// A date field being entered: the date mask, and the working year in place so that the user
// types day and month over it.
void PreparaCampoData(CampoTesto* campo);

// The registration date of an entry window being left: an untouched mask takes today; a date
// outside the working year is refused and keeps the focus; a date before the last final journal
// print is warned of. False when the date was refused, or the journal's mark could not be read
// (reported), the focus back in the field either way.
bool LasciaDataRegistrazione(CampoTesto* campo);
// The same where an untouched field shows `intatta` (a revision's emptied mask "__/__/____").
bool LasciaDataRegistrazione(CampoTesto* campo, const QString& intatta);
// Its check: the date as leaving would make it, judged and refused as leaving refuses it, with
// nothing changed.
bool DataRegistrazioneValida(const CampoTesto* campo, const QString& intatta);

// What a date box left untouched shows: the working year's mask PreparaCampoData puts in, or the
// emptied mask "__/__/____".
QStringList MaschereIntatte();

// A period's end date, whose box still showing one of `intatte` takes the start date as it is
// left: judged on what it shows by `controlla` (ControllaData, ControllaDataAnno), refused as
// `controlla` refuses, with nothing changed. The untouched box passes: the date it takes is the
// start box's, judged there.
bool DataFinaleValida(
    const CampoTesto* campo, const QStringList& intatte, bool (*controlla)(QString&));
