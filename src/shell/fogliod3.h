#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Sorts the selected range of the spreadsheet's grid by rows or by columns.
class fogliod3 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod3(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QRadioButton* Option1; // "Per riga"
    QRadioButton* Option2; // "Per colonna"
    QLabel* Label1;
    QComboBox* Combo1; // the key
    QGroupBox* Frame2;
    QRadioButton* Option3; // "Crescente"
    QRadioButton* Option4; // "Decrescente"
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void elenca(int da, int a);
};
