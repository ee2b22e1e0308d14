#pragma once
// The VAT credit brought into the working year from the year before: the thirteenth value of the
// carried balances, changed alone.

#include <QWidget>

class CampoNumero;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

class REGCRED : public QWidget {
    Q_OBJECT
public:
    REGCRED();

    QLabel* Label1; // "Importo:"
    CampoNumero* text1;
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
