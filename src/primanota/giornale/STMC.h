#pragma once
// The journal listing print: the journal lines of a period, with the debit and credit totals of
// the period and the progressive totals of the year.

#include "primanota/giornale/finestrastampa.h"

class CampoData;
class QCheckBox;
class QLabel;
class VsPrinter;

class STMC : public FinestraPeriodo {
    Q_OBJECT
public:
    STMC();

    static constexpr int kPosizioneConto = 653;
    static constexpr int kPosizioneLettura = 3141;

    QLabel* Label1; // "Dalla data:"
    CampoData* text1;
    QLabel* Label2; // "Alla data:"
    CampoData* text2;
    QCheckBox* Check2; // "Anteprima di stampa"

    void Command1_Click() override;

    // The print from `inizio` to `fine` ("yyyymmdd") on the surface, from the first heading to the
    // totals; the caller begins and ends the document. False when the journal did not open or a
    // read failed (reported): then the totals are left out.
    static bool Stampa(VsPrinter& vs, const QString& inizio, const QString& fine);
};
