#pragma once
// Periodic VAT settlement of a month or a quarter: the registers totalled by VAT code, the
// balance carried from the period before and the VAT due or in credit. A final run that reached
// a printer carries its balance into the next period.

#include "iva/liquidazione/finestraliquidazione.h"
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

class LIQIVA : public QWidget, public CorniciPeriodo {
    Q_OBJECT
public:
    LIQIVA();

    QCheckBox* Check1; // "Definitiva"
    QCheckBox* Check4; // "Intestaz. azienda"
    QCheckBox* Check3; // "Antepr. di stampa"
    QCheckBox* Check2; // "Ventilazione Iva"
    QLabel* Label2; // "Importo corrispettivi:"
    CampoTesto* Text3;
    QLabel* Label3; // the excluded codes
    QLineEdit* Text4; // Text4 to Text8: codes whose purchases the ventilation leaves out
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QLineEdit* Text8;
    QLabel* Label1; // "Note:"
    CampoTesto* Text1;
    CampoTesto* Text2;
    QLabel* Label4; // "Salto righe iniziali:"
    CampoNumero* text40;
    QFrame* Line2;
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
