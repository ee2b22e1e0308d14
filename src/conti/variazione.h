#pragma once
// The change of a customer's or a supplier's card: the party is named in text17 (typed, or
// picked with F5 or F9), its card is loaded when the field is left, and "&Registra" writes it
// back over the stored record, read again under its lock. The customer and the supplier window
// differ only in their Parte.

#include "conti/scheda.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class VariazioneScheda : public QWidget, public SchedaParte {
    Q_OBJECT
public:
    struct Parte {
        const char* nome; // the window's name
        const char* titolo;
        const char* etichetta; // of text17
        const char* livello; // "c" or "f": the only parties the window loads
        const char* ricerca; // the search window of F5
        bool menuSaldo; // the right button on saldoiniz opens the edit menu
    };

    QLabel* Label27;
    CampoTesto* text17;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    // The party whose card is shown, as the last load found it.
    QString chiaveScheda;
    QString descrizioneScheda;

    void text17_GotFocus();
    void text17_LostFocus();
    // The name is one of the window's party: refusing it, the user hears the beep.
    bool text17_Valido() const;
    void List1_DblClick();
    void Command1_Click();
    void Command2_Click();

protected:
    explicit VariazioneScheda(const Parte& parte);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    void chiudiScheda();
    // The judgement of text17_Valido, with the party's number and entry read into numero and
    // voce.
    bool text17_Valido(QString& numero, RecPc& voce) const;

    Parte m_parte;
    bool m_caricata = false;
};
