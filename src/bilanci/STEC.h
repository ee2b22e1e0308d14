#pragma once
// The statement of account print: the open partitas or the whole history of one customer,
// supplier or agent, with its year figures from the chart of accounts, in lire or in euro.

#include <QWidget>

class CampoTesto;
class ValutaStampa;
class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

class STEC : public QWidget {
    Q_OBJECT
public:
    STEC();

    QLabel* Label1; // "Cliente/Fornitore"
    CampoTesto* text1;
    QGroupBox* Frame1;
    QRadioButton* Option1; // "Partite aperte"
    QRadioButton* Option2; // "&Storico"
    QCheckBox* Check1; // "Importi in Euro"
    QCheckBox* Check2; // "Anteprima di stampa"
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_LostFocus();
    // The account is one a statement is printed of: refusing it, the user hears the beep.
    bool text1_Valido() const;
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    // Whether the field names a party a statement can be printed for; the entry lands in rPc.
    bool controllaParte();
    void StampaInEuro();
    void stampa(const ValutaStampa& valuta);

    bool m_caricata = false;
};
