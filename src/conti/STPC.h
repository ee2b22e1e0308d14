#pragma once
// Chart-of-accounts print: every mastro, conto and sottoconto of the company and year in use,
// on request the customers and the suppliers with the agents, alphabetically or by mastro
// (balance-sheet entries first), with their opening balance, progressives and balance.

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QShowEvent;

class STPC : public QWidget {
    Q_OBJECT
public:
    STPC();
    // Opens the window in the main window's area, or brings forward the one already open.
    static STPC* Apri();

    QGroupBox* Frame1; // "Ordine"
    QRadioButton* Option1; // "Alfabetico"
    QRadioButton* Option2; // "Per mastro"
    QCheckBox* Check1; // "Clienti"
    QCheckBox* Check2; // "Fornitori"
    QCheckBox* Check3; // "Anteprima di stampa"
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"
    QFrame* Line1;
    QFrame* Line3;

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void Unload();
    bool m_caricata = false;
};
