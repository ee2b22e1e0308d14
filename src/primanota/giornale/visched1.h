#pragma once
// The account card of a line of the journal browse: the account named by gChiaveConto with the
// totals its chart entry holds, and its journal lines from a date on.

#include "bilanci/finestrascheda.h"

class CampoData;
class QLabel;

class visched1 : public FinestraScheda {
    Q_OBJECT
public:
    visched1();

    QLabel* Label2; // the account's description
    QLabel* Label1; // "Dalla data:"
    CampoData* TEXT1;

    // The account of gChiaveConto: its description and totals, the list emptied.
    void CaricaConto();

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();

private:
    void Form_Load() override;
};
