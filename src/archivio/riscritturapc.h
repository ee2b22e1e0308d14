#pragma once
// A year-end job's rewrite of a few fields of a chart entry.

#include "archivio/record.h"
#include "piattaforma/vmx/vmx.h"

#include <QString>
#include <initializer_list>

// Rewrites some fields of a chart entry (none indexed nor a list) as a whole rewrite of the entry
// read would, through CopiaRecPc and a mode-2 put: only those fields move, unless an earlier
// window left a first element of a list in wPc, which such a rewrite carries into the entry (the
// entry is then read whole into rPc and written through wPc). Returns the code of the call that
// failed.
int RiscriviCampiPc(
    const QString& chiave, const RecPc& r, std::initializer_list<const void*> campi);
// The same with the fields and their values given as vmx::CampiDi gives them: a job rewriting
// every entry finds their places once.
int RiscriviCampiPc(const QString& chiave, const vmx::Campi& scelti);
