#pragma once
// Update of the working year's opening balances from the balances of the previous year, as
// often as needed until the opening entry is posted.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

class agg : public QDialog {
    Q_OBJECT
public:
    explicit agg(QWidget* parent = nullptr);

    QLabel* Label1; // "Aggiornamento saldi dall'anno "
    QLabel* Label2; // the previous year
    QLabel* Label3; // "all'anno "
    QLabel* Label4; // the working year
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
