#pragma once
// VAT settlement of one VAT register for a month or a quarter: its purchase and sales VAT by
// code, its receipts, the balance carried from the period before and the VAT due or in credit.
// A print only: nothing is stored.

#include "iva/liquidazione/periodo.h"

#include <QWidget>

class CampoNumero;
class CampoTesto;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class LIQIVASR : public QWidget, public CorniciPeriodo {
    Q_OBJECT
public:
    LIQIVASR();

    QLabel* Label2; // "Registro:"
    QLineEdit* Text3;
    QCheckBox* Check2; // "Intestazione azienda"
    QCheckBox* Check1; // "Anteprima di stampa"
    QLabel* Label1; // "Note:"
    CampoTesto* Text1;
    CampoTesto* Text2;
    QLabel* Label4; // "Salto righe iniziali:"
    CampoNumero* text40;
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void text3_LostFocus();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    bool m_caricata = false;
};
