#pragma once

#include <QDialog>

class CampoTesto;
class QLabel;
class QListWidget;
class QPushButton;

// The number format of the selected cells of the spreadsheet's grid.
class fogliod2 : public QDialog {
    Q_OBJECT
public:
    explicit fogliod2(QWidget* parent = nullptr);

    CampoTesto* Text1;
    QListWidget* List1;
    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void List1_Click();
    void Command1_Click();
    void Command2_Click();
};
