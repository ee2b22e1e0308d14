#pragma once
// The EEC scheme: the 170 rows of the EEC balance sheet, each with the description of the
// chart-of-accounts entry that feeds it, kept per company in ce. Grey cells take nothing; F5
// picks a description from the chart; "&Registra" checks every link against the working
// year's chart and saves the 170 rows together.

#include <QWidget>
#include <array>

class Griglia;
class QLabel;
class QPushButton;
class QShowEvent;

class REGCEE : public QWidget {
    Q_OBJECT
public:
    REGCEE();
    // Opens the window in the main window's area, or brings forward the one already open.
    static REGCEE* Apri();

    QLabel* Label1;
    Griglia* F1Book1;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    void Form_KeyDown(int tasto);
    // False: the character is refused.
    bool F1Book1_KeyPress(const QString& carattere);
    void Command1_Click();
    void Command2_Click();
    void FormattaFoglio();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    bool protetta() const;

    bool m_caricata = false;
    // The rows whose stored link could not be read: saving leaves them as stored unless the
    // user gave them a link.
    std::array<bool, 171> m_nonLetta {};
};
