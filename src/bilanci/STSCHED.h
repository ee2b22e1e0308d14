#pragma once
// The account card print: the cards of one account, or of all sub-accounts, all customers or
// all suppliers with the agents, over a range of registration dates, in lire or in euro.

#include <QWidget>

class CampoTesto;
struct RecCt;
class ValutaStampa;
class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

class STSCHED : public QWidget {
    Q_OBJECT
public:
    STSCHED();

    QLabel* Label1; // "Sottoconto"
    CampoTesto* text1;
    QLabel* Label2; // "Dalla data:"
    CampoTesto* text2;
    QLabel* Label3; // "Alla data:"
    CampoTesto* text3;
    QGroupBox* Frame1;
    QRadioButton* Option1; // "Solo un sottoconto"
    QRadioButton* Option2; // "Tutti i sottoconti"
    QRadioButton* Option3; // "Tutti i clienti"
    QRadioButton* Option4; // "Tutti i fornitori"
    QCheckBox* Check1; // "Solo se con saldo"
    QLabel* Label4; // "finale diverso da zero"
    QCheckBox* Check2; // "Anteprima di stampa"
    QCheckBox* Check3; // "Importi in Euro"
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();
    void TEXT1_LostFocus();
    void text2_LostFocus();
    void text3_LostFocus();
    // The account is one a card is printed of: refusing it, the user hears the beep.
    bool text1_Valido() const;
    // The start date is a valid one: refusing it, the user is told why.
    bool text2_Valido() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void StampaInEuro();
    // The print after the checks of the period, in lire or in euro.
    void stampa(const ValutaStampa& valuta);
    void unaScheda(const ValutaStampa& valuta, const RecCt& ct);
    void selezione(const ValutaStampa& valuta, const RecCt& ct);

    bool m_caricata = false;
};
