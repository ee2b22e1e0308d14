#pragma once
// Balance-sheet print: the balance sheet of the working year from the balances of the chart of
// accounts or from the journal lines up to a date, in lire or in euro, previewed or printed.

#include "bilanci/bilancio.h"

#include <QWidget>

class CampoData;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

class BIL : public QWidget {
    Q_OBJECT
public:
    BIL();
    // Opens the window in the main window's area, or brings forward the one already open.
    static BIL* Apri();

    QGroupBox* Frame1; // "Lettura dati"
    QRadioButton* Option1; // "Dal piano dei conti"
    QRadioButton* Option2; // "Dai movimenti contabili fino"
    QLabel* Label2; // "alla data:"
    CampoData* TEXT1;
    QCheckBox* Check1; // "Importi in Euro"
    QCheckBox* Check2; // "Anteprima di stampa"
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"
    QFrame* Line1;
    QFrame* Line3;

    // The accounts of the section being printed.
    TabellaBilancio tabella;

    void TEXT1_LostFocus();
    // The date is one of the working year: refusing it, the user is told why.
    bool TEXT1_Valido() const;
    void Command1_Click();
    void Command2_Click();
    bool StampaInEuro();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    // The balance sheet of the source chosen, in `valuta`, previewed or printed.
    // False when what it reads failed (reported): nothing printed, the window stays.
    bool stampa(const ValutaStampa& valuta);
    bool m_caricata = false;
};
