#pragma once

#include <QDialog>
#include <QString>

class CampoTesto;
class QLabel;
class QPushButton;

// A new company: takes a free registry slot and creates the company's archives for its first
// year. The company in use stays the one chosen.
class APRIAZ : public QDialog {
    Q_OBJECT
public:
    explicit APRIAZ(QWidget* parent = nullptr);

    QLabel* Label5;
    CampoTesto* text5;
    QLabel* Label1;
    CampoTesto* text1;
    QLabel* Label2;
    CampoTesto* text2;
    QLabel* Label3;
    CampoTesto* text3;
    QLabel* Label4;
    CampoTesto* text4;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    // KeyAscii set to 0 discards the key.
    void Text5_KeyPress(int& KeyAscii);
    void Text5_LostFocus();
    // The year, when typed, is one a company may be opened for: refusing it, the user hears the
    // beep.
    bool Text5_Valido() const;
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool creaAzienda(const QString& codice, const QString& anno);
};
