#pragma once
// The list of the most-used sub-accounts (ff) of the company year: the descriptions of its
// accounts, an account added by its description and one removed. The accounts of the list are
// the ones the F9 pick list offers.

#include <QWidget>

class CampoTesto;
class ListaOrdinata;
class QLabel;
class QPushButton;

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

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    // The account named in text1 when it is one the list may hold (a sub-account, customer,
    // supplier or agent): its number in numero, rPc holding it.
    bool contoAmmesso(QString& numero) const;

    bool m_caricata = false;
};
