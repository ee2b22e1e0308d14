#pragma once
// The window shared by the year-end registrations (closing of the income-statement accounts,
// closing of the balance-sheet accounts, opening entry): a date, a document number and a
// transit sub-account, and OK to run the step through the closing engine. Each step is its own
// class over this one, with its parameters.

#include "archivio/errori.h"
#include "fineanno/chiusura.h"

#include <QDialog>

class CampoData;
class CampoTesto;
class QFrame;
class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;

class FinestraChiusura : public QDialog {
    Q_OBJECT
public:
    QLabel* label1; // "Data registrazione:"
    CampoData* TEXT1;
    QLabel* Label3; // "N. doc.:"
    CampoTesto* text3;
    QLabel* Label2; // "Conto transitorio"
    CampoTesto* text2;
    QFrame* Line1;
    QFrame* Line3;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_LostFocus();
    void Command1_Click();
    void Command2_Click();

protected:
    struct Impostazione {
        const fineanno::ParametriChiusura& parametri;
        QString titolo;
        QString transito; // the transit field's text when the window opens
        bool oggiSeIntatta; // the untouched date mask becomes today when the field is left
        QString messaggioFinale; // shown after a run, when not empty
    };
    explicit FinestraChiusura(const Impostazione& impostazione, QWidget* parent = nullptr);

    virtual void Form_Load();
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    bool TEXT1_Valido() const;
    bool text2_Valido() const;
    bool dataValida();
    EsitoChiave transitoValido() const;
    void nonEffettuata();

    Impostazione m_imp;
    bool m_caricata = false;
};
