#pragma once

#include "manutenzione/finestraazienda.h"
#include "piattaforma/file/filezip.h"

#include <QString>

class CampoTesto;
class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The backup of a company year, with or without the installation's archives, or of the whole
// data directory, into one zip file.
class BACK1 : public FinestraAzienda {
    Q_OBJECT
public:
    explicit BACK1(QWidget* parent = nullptr);

    QLabel* Label3;
    CampoTesto* text1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QFrame* Line1;
    QFrame* Line2;
    QProgressBar* ProgressBar1;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Combo1_Click();
    void Combo2_Click();
    void Check3_Click();
    void Command1_Click();
    void Command2_Click();
    void Zip_ZIPMajorStatus(int Percent);
    // The text and the title of the zip service's message MsgID.
    static filezip::Testo Zip_ZIPMessageCallBack(int MsgID, int p1);

    // The zip file a name typed in text1 stands for: in the home directory when it names no
    // folder, with ".zip" added.
    static QString FileZip(const QString& nome);

private:
    void proponiNome();
    // The backup file's own name, its folders aside, holds none of the characters refused in it:
    // else a beep and the box that lists them.
    bool nomeValido() const;
};
