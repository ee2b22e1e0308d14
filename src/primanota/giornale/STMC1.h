#pragma once
// The journal control print: the journal lines in the order of their numbers, from a number typed
// to the last line of the journal, each led by its number.

#include "primanota/giornale/finestrastampa.h"

class CampoTesto;
class QCheckBox;
class QLabel;
class VsPrinter;

class STMC1 : public FinestraStampa {
    Q_OBJECT
public:
    STMC1();

    static constexpr int kPosizioneConto = 776;
    static constexpr int kPosizioneLettura = 3142;

    QLabel* Label1; // "Dal numero:"
    CampoTesto* Text1;
    QCheckBox* Check1; // "Anteprima di stampa"

    void Command1_Click() override;

    // The print from the first line numbered `dal` or above ("" or 0 from the first) on the
    // surface, from the first heading to the closing rule; the caller begins and ends the
    // document. False when the journal did not open or a read failed (reported).
    static bool Stampa(VsPrinter& vs, const QString& dal);
};
