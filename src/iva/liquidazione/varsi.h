#pragma once
// Change by hand of one carried VAT balance: the balance of a month or of a quarter set to the
// amount typed. The previous-year credit is not changed here.

#include "iva/liquidazione/periodo.h"

#include <QDialog>

class CampoNumero;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

class varsi : public QDialog, public CorniciPeriodo {
    Q_OBJECT
public:
    explicit varsi(QWidget* parent = nullptr);

    QLabel* Label3; // "Nuovo saldo:"
    CampoNumero* TEXT1;
    QFrame* Line1;
    QFrame* Line2;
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
