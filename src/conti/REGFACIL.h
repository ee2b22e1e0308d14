#pragma once
// The list of the most-used sub-accounts (ff) of the company year: the descriptions of its
// accounts, an account added by its description and one removed. The accounts of the list are
// the ones the F9 pick list offers.

#include "archivio/errori.h"

#include <QWidget>

class CampoTesto;
class ListaOrdinata;
class QLabel;
class QPushButton;
struct RecPc;

class REGFACIL : public QWidget {
    Q_OBJECT
public:
    REGFACIL();

    QLabel* Label1; // "Sottoconto"
    CampoTesto* text1;
    ListaOrdinata* List1;
    QPushButton* Command1; // "&Inserisci"
    QPushButton* Command2; // "&Elimina"
    QPushButton* Command3; // "&Annulla"

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void TEXT1_LostFocus();
    // The account named is one the list may hold: refusing it, the user hears the beep.
    bool text1_Valido() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    // Whether the account named in text1 is one the list may hold (a sub-account, customer,
    // supplier or agent): Trovata with its number in numero and voce holding it, Assente for no
    // such account or one of another level, Fallita when the chart could not be read (told).
    EsitoChiave contoAmmesso(QString& numero, RecPc& voce, int posizione) const;
    // The judgement of text1_Valido, with the account's number and entry read into numero and
    // voce.
    bool text1_Valido(QString& numero, RecPc& voce) const;

    bool m_caricata = false;
};
