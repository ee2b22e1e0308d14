#pragma once
// The VAT position of a month or a quarter on the screen: the balance carried from the period
// before, the VAT of the period's purchases, sales and receipts, and the resulting credit or
// debit. It only reads.

#include "iva/liquidazione/periodo.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

class VIVA : public QWidget, public CorniciPeriodo {
    Q_OBJECT
public:
    VIVA();

    QLabel* label1; // "Saldo prec.:"
    QLabel* Label2; // "Iva acquisti:"
    QLabel* Label3; // "Iva vendite:"
    QLabel* Label4; // "Iva corrispettivi:"
    QLabel* Label5; // "Iva a credito:" or "Iva a debito:"
    QLabel* Label6; // Label6 to Label10: the five figures
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    bool m_caricata = false;
};
