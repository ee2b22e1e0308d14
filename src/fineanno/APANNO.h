#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// Opens the year after the working year, in lire or in euro. The program stays in the working
// year; the new one is reached through the company choice.
class APANNO : public QDialog {
    Q_OBJECT
public:
    explicit APANNO(QWidget* parent = nullptr);

    QLabel* Label1;
    QFrame* Line1;
    QCheckBox* Check1;
    QFrame* Line3;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void ApriAnnoInEuro();

private:
    void apri(bool euro);

    QString m_nuovoAnno;
};
