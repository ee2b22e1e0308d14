#pragma once
// Manual due-date entry: one instalment of one invoice, owed by a customer or to a supplier,
// written into the schedule the two option groups choose.

#include "archivio/errori.h"

#include <QWidget>

class CampoNumero;
class CampoTesto;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;

class REGSCA : public QWidget {
    Q_OBJECT
public:
    REGSCA();

    QGroupBox* Frame1;
    QRadioButton* Option1; // "Clienti"
    QRadioButton* Option2; // "Fornitori"
    QGroupBox* Frame2;
    QRadioButton* Option3; // "Rimesse dirette"
    QRadioButton* Option4; // "Ricevute bancarie"
    QLabel* Label1; // "Cliente:" or "Fornitore:"
    QLabel* Label2; // "Numero fatt.:"
    QLabel* Label3; // "Data fattura:"
    QLabel* Label4; // "Importo:"
    QLabel* Label5; // "Scadenza:"
    CampoTesto* text1; // the party's description
    CampoTesto* Text10; // register digit of a customer invoice
    CampoNumero* text2; // invoice number
    CampoTesto* text3; // invoice date
    CampoNumero* text4; // amount
    CampoTesto* text5; // due date
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    void Option1_Click();
    void option2_Click();
    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text10_GotFocus();
    void text10_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text5_GotFocus();
    void Text5_LostFocus();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    // Looks the party up by its description: Trovata when it is of the kind the options ask for,
    // Assente when it is missing or of another kind, Fallita when the chart could not be read
    // (told at posizione).
    EsitoChiave parteValida(QString& conto, int posizione) const;
    bool text1_Valido() const;
    // The invoice number within what the keys hold; a beep otherwise.
    bool numeroValido() const;
    static void entraData(CampoTesto* campo);
    static void esceData(CampoTesto* campo);
    static bool dataValida(const CampoTesto* campo);
    bool caricata = false;
    int m_colonna = 0; // twips from the left edge to the fields, past the widest caption
};
