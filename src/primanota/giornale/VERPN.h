#pragma once
// The day-by-day check of the journal: every registration date of the working year whose debits
// and credits differ is reported with the difference. Nothing is written.

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;

class VERPN : public QWidget {
    Q_OBJECT
public:
    VERPN();

    // Where a journal read that failed before the end is reported (operation 5, archive 8).
    static constexpr int kPosizioneLettura = 1280;
    static constexpr int kPosizioneContatore = 1281;

    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"
    QProgressBar* ProgressBar1;
    QLabel* Label2; // "Lettura dati"
    QLabel* Label3; // "Data"
    QLabel* Label1; // the date of the line just read
    QFrame* Line1;
    QFrame* Line2;

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();

    bool m_caricata = false;
};
