#pragma once
// The registration of a customer or a supplier: its registry data, notes in rich text, payment
// terms and opening balance, written as a new chart entry under the party's conto and numbered
// from the account counter "conto". The customer and the supplier window differ only in their
// Parte.

#include "conti/scheda.h"

#include <QWidget>

class QPushButton;

class Anagrafica : public QWidget, public SchedaParte {
    Q_OBJECT
public:
    struct Parte {
        const char* nome; // the window's name
        const char* titolo;
        const char* livello; // "c" or "f"
        const char* mastro;
        const char* conto;
        int letturaContatore; // positions of the error reports
        int scritturaContatore;
        int inserimento;
        int flush;
    };

    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_LostFocus();
    // The name is free: refusing it, the user is told why.
    bool text1_Valido() const;
    void List1_DblClick();
    void Command1_Click();
    void Command2_Click();

protected:
    explicit Anagrafica(const Parte& parte);
    void showEvent(QShowEvent* e) override;

private:
    void componi(const QString& chiave);
    void svuota();
    Parte m_parte;
    bool m_caricata = false;
};
