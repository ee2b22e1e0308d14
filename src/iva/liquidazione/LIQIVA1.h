#pragma once
// Annual VAT settlement: the registers of the whole working year totalled by VAT code, or the
// year's receipts ventilated over the year's purchases, and the balance from the credit brought
// from the previous year. It only reads and can be printed any number of times.

#include "iva/liquidazione/finestraliquidazione.h"

#include <QDialog>

class CampoTesto;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class LIQIVA1 : public QDialog {
    Q_OBJECT
public:
    explicit LIQIVA1(QWidget* parent = nullptr);

    QLabel* Label1; // "Dati riepilogativi iva " and the year
    QCheckBox* Check3; // "Intestazione azienda"
    QCheckBox* Check1; // "Anteprima di stampa"
    QCheckBox* Check2; // "Ventilazione iva "
    QLabel* Label3; // "Importo corrispettivi:"
    CampoTesto* Text3;
    QLabel* Label4; // the excluded codes
    QLineEdit* Text4; // Text4 to Text8: codes whose purchases the ventilation leaves out
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QLineEdit* Text8;
    QFrame* Line1;
    QFrame* Line3;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Check2_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    bool m_caricata = false;
    const CampiVentilazione m_ventilazione;
};
