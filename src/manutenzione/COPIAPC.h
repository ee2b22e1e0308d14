#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The copy of the working year's chart of accounts, amounts at zero, into a year of another
// company, with the working year's account counter.
class COPIAPC : public QWidget {
    Q_OBJECT
public:
    explicit COPIAPC(QWidget* parent = nullptr);

    QLabel* Label3;
    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Label2;
    QComboBox* Combo2;
    QCheckBox* Check4;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* Command1;
    QPushButton* Command2;

    void Form_Load();
    void Combo1_Click();
    void Check4_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_centrata = false;
};
