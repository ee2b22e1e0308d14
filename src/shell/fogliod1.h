#pragma once

#include <QDialog>

class CampoNumero;
class QLabel;
class QPushButton;

// The height of the selected rows (gTipoDimensione 1) or the width of the selected columns (2)
// of the spreadsheet's grid.
class fogliod1 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod1(QWidget* parent = nullptr);

    CampoNumero* text1;
    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
};
