#pragma once
// Collection entry: the customer, the amount collected, the cash or bank sub-account that
// receives it and up to ten invoice rows, typed or copied from the customer's open due dates.
// "&Registra" writes the registration and settles the due dates the rows name. The payment
// window MCPF is this window with the payment descriptor; the revision windows MCIF2 and MCPF2
// are it with a revision's descriptor.

#include "primanota/incassi/saldo.h"

#include <QWidget>
#include <array>

class CampoNumero;
class CampoTesto;
class QLabel;
class QListWidget;
class QPushButton;

class MCIF : public QWidget {
    Q_OBJECT
public:
    MCIF();

    QLabel* Label1;
    CampoTesto* TEXT1; // "Data reg.:"
    QLabel* Label2;
    CampoTesto* text2; // "N. doc.:"
    QLabel* Label3;
    CampoTesto* text3; // "Data doc.:"
    QLabel* Label4;
    CampoTesto* text4; // "Descrizione:"
    QLabel* Label5;
    CampoTesto* text5; // the party
    QLabel* Label6;
    CampoNumero* text6; // the amount collected or paid
    QLabel* Label7;
    CampoTesto* text7; // "Contropartita:"
    std::array<QLabel*, 5> Intestazioni;
    std::array<CampoTesto*, incassi::kRighe> nfatt;
    std::array<CampoTesto*, incassi::kRighe> dfatt;
    std::array<CampoNumero*, incassi::kRighe> impfatt;
    std::array<CampoTesto*, incassi::kRighe> dscad;
    std::array<CampoNumero*, incassi::kRighe> abbuono;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // the new party
    QPushButton* Command3; // "N&uovo sottoconto"
    QPushButton* Command4; // "&Annulla", in a revision "&Elimina"
    QListWidget* List1; // the party's open due dates
    QPushButton* Command5; // "&Scadenzario"

    // The account key of the party found by the last look-up of its box.
    QString CodiceCliente;

    const incassi::Gemello& gemello() const { return m_g; }

    void TEXT1_LostFocus();
    void text3_LostFocus();
    void data_LostFocus(CampoTesto* campo);
    void Text5_LostFocus();
    void text7_LostFocus();
    // The checks of the leave handlers: each judges what its box holds as leaving it would,
    // telling the user why it refuses, and changes nothing.
    bool TEXT1_Valido() const;
    bool text3_Valido() const;
    bool data_Valido(const CampoTesto* campo) const;
    bool text5_Valido() const;
    bool text7_Valido() const;
    void List1_DblClick();
    void F6();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();

protected:
    // rev: the revision window's layout and switches (no list, no due-date column, no F6, no
    // buttons for new entries, "&Elimina" in place of "&Annulla"); nullptr for the entry window.
    explicit MCIF(const incassi::Gemello& g, const incassi::Revisione* rev = nullptr);
    void showEvent(QShowEvent* e) override;

    // The dates checked again, then the window's registration written (replacing `sostituita`
    // when given); true when it is in the archives. On a refusal the focus goes to the box.
    bool registra(const primanota::Rimozione* sostituita);
    QString intatta() const;

    const incassi::Gemello& m_g;
    const incassi::Revisione* m_rev;

private:
    // The party text5 names, looked up in the chart (its key into `codice`) and judged: false,
    // told, when the chart lacks it, holds it at a level the window does not take (a beep) or
    // could not be read (the archive box).
    bool parteValida(QString& codice) const;
    void costruisci();
    void Form_Load();
    void svuota();

    bool m_caricata = false;
};
