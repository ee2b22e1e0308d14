#pragma once
// Transfer of the previous year's open items of customers, suppliers and agents, with their
// unsettled due dates, into the working year: once per year.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

class TRAPA : public QDialog {
    Q_OBJECT
public:
    explicit TRAPA(QWidget* parent = nullptr);

    QLabel* Label1; // "ATTENZIONE"
    QLabel* Label2; // "L'operazione può essere effettuata una sola volta"
    QLabel* Label3; // "Trasferimento partite aperte dall'anno"
    QLabel* Label4; // the previous year
    QLabel* Label5; // "all'anno"
    QLabel* Label6; // the working year
    QFrame* Line1;
    QFrame* Line3;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    QString annoPrecedente;
    bool m_caricata = false;
};
