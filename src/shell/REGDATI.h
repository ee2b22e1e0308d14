#pragma once

#include <QString>
#include <QWidget>

class CampoTesto;
class QFrame;
class QLabel;
class QPushButton;

// The registry data of the company in use: name, address, city and VAT number.
class REGDATI : public QWidget {
    Q_OBJECT
public:
    explicit REGDATI(QWidget* parent = nullptr);

    QLabel* Label1;
    CampoTesto* text1;
    QLabel* Label2;
    CampoTesto* text2;
    QLabel* Label3;
    CampoTesto* text3;
    QLabel* Label4;
    CampoTesto* text4;
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The name as read when the window opened: keeping it needs no check that it is free.
    QString ragsocIniziale;
    bool m_caricata = false;
};
