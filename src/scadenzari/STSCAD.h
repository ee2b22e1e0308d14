#pragma once
// Due-date print: the instalments of one schedule due between two dates, with their total.

#include "scadenzari/finestrascadenzario.h"

class CampoData;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class VsPrinter;

class STSCAD : public FinestraScadenzario {
    Q_OBJECT
public:
    STSCAD();

    QLabel* Label2; // "Alla scadenza:"
    CampoData* text2;
    QCheckBox* Check1; // "Anteprima di stampa"
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void Command1_Click();
    void Command2_Click();

    // The print of one schedule from `dal` to `al` ("yyyymmdd") on the surface, from its page
    // head to its total; the caller begins and ends the document. False, with no total, when the
    // schedule did not open or a read failed (both reported): the pages hold part of it.
    static bool Stampa(VsPrinter& vs, Scadenzario s, const QString& dal, const QString& al);
};
