#pragma once
// Rebuild of the progressives of the chart of accounts from the journal of the working year.

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;

class RICO : public QDialog {
    Q_OBJECT
public:
    explicit RICO(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_caricata = false;
};
