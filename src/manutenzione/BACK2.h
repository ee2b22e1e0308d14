#pragma once

#include "piattaforma/file/filezip.h"

#include <QDialog>
#include <QString>

class CampoTesto;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The restore of a backup's zip file into the data directory or into another directory. A
// restore that leaves originals of the company in use aside closes the company and goes back to
// the company choice.
class BACK2 : public QDialog {
    Q_OBJECT
public:
    explicit BACK2(QWidget* parent = nullptr);

    QPushButton* Command3;
    QLabel* Label1;
    CampoTesto* text1;
    QPushButton* Command1;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    CampoTesto* text2;
    QPushButton* Command2;
    QLabel* Label2;
    QFrame* Line1;
    QFrame* Line2;
    QProgressBar* ProgressBar1;

    void Form_Load();
    void Command1_Click();
    void Option1_Click();
    void option2_Click();
    void Command2_Click();
    void Command3_Click();
    void unzip_UnZIPMajorStatus(int Percent);
    // The text and the title of the zip service's message MsgID.
    static filezip::Testo unzip_UnZIPMessageCallBack(int MsgID, int p1);

protected:
    void showEvent(QShowEvent* e) override;
};
