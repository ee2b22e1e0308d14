#pragma once
// Removes from one VAT register every line of one document (register and number), leaving the
// journal, the progressives, the due dates and the counters as they are.

#include "iva/registri/finestraregistro.h"

#include <QStringList>

class CampoNumero;
class CampoTesto;
class QFrame;
class QLabel;
class QPushButton;

class ANNRIVA : public FinestraRegistro {
    Q_OBJECT
public:
    ANNRIVA();

    QLabel* Label1;
    QLabel* Label2;
    CampoTesto* text1; // register number
    CampoNumero* text2; // protocol, invoice or document number
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "&Elimina"
    QPushButton* Command2; // "&Annulla"

    void Option1_Click();
    void option2_Click();
    void Option3_Click();
    void TEXT1_LostFocus();
    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;

private:
};
