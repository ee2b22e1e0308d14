#pragma once
// The confirmation of a chart entry's deletion: "SI" deletes the entry that anpc found
// (gChiaveLetta), "NO" gives up.

#include <QDialog>

class QLabel;
class QPushButton;

class anpc1 : public QDialog {
    Q_OBJECT
public:
    // descrizione: the text of anpc's field, shown in Label2.
    explicit anpc1(const QString& descrizione, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1; // "SI"
    QPushButton* Command2; // "NO"

    void Command1_Click();
    void Command2_Click();
};
