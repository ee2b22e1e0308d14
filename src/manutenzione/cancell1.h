#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The red confirmation before a company year's archives are destroyed. The answer is left in
// gMessaggio: "si", "no", or nothing when the pop-up was closed another way.
class cancell1 : public QDialog {
    Q_OBJECT
public:
    explicit cancell1(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Command1;
    QPushButton* Command2;

    void Command1_Click();
    void Command2_Click();
};
