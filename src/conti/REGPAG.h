#pragma once
// The payment terms table (cpag): list, look at, add and delete the terms from which the due
// dates of an invoice are made.

#include <QWidget>
#include <array>

class CampoTesto;
class ListaOrdinata;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class REGPAG : public QWidget {
    Q_OBJECT
public:
    REGPAG();

    ListaOrdinata* List1;
    QLabel* Label1; // "Descrizione"
    CampoTesto* text1;
    QGroupBox* Frame1; // "Tipo"
    QRadioButton* tipord;
    QRadioButton* tiporb;
    QGroupBox* Frame2; // "Numero rate"
    QRadioButton* rate0;
    QRadioButton* rate1;
    QRadioButton* rate2;
    QRadioButton* rate3;
    QRadioButton* rate4;
    QGroupBox* Frame3; // "Prima rata"
    QRadioButton* salto30;
    QRadioButton* salto60;
    QRadioButton* salto90;
    QRadioButton* salto120;
    QRadioButton* salto150;
    QGroupBox* Frame4; // "Giorno scadenza"
    QRadioButton* giornodf;
    QRadioButton* giorno10;
    QRadioButton* giorno15;
    QRadioButton* giorno20;
    QRadioButton* giornofm;
    QCheckBox* Check1; // "Agosto a fine mese"
    QCheckBox* Check2; // "Salta mese Agosto"
    QCheckBox* Check3; // "Solo descrizione senza registrazione"
    QLabel* Label2; // " nello scadenzario"
    QCheckBox* Check4; // "Agosto e Dicembre al 15 successivo"
    QPushButton* Command1; // "&Aggiungi"
    QPushButton* Command2; // "&Elimina"
    QPushButton* Command3; // "&Annulla"
    QFrame* Line1;
    QFrame* Line2;

    void List1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void rate0_Click();
    void rate1_Click(); // rate2 to rate4 alike
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void riempi();
    // The four frames, the boxes Check1 to Check3 and every option button.
    void abilitaTutto(bool abilitate);
    // "Prima rata" and the due days but "data fattura".
    void abilitaScadenze(bool abilitate);
    std::array<QRadioButton*, 5> rate() const;
    std::array<QRadioButton*, 5> salti() const;
    std::array<QRadioButton*, 5> giorni() const;
    bool m_caricata = false;
};
