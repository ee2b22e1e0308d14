#pragma once
// What the VAT document windows of sales and purchases share: the heading boxes, the reference
// to a credited invoice, the nine rows and the buttons, laid out alike; the checks those boxes
// make as the user leaves them; and in a revision window, the first journal line of the
// registration shown and "&Elimina". Each window adds its own boxes, its save and the handlers
// whose logic is its own.

#include "archivio/record.h"
#include "piattaforma/controlli/focus.h"
#include "primanota/righedocumento.h"
#include "primanota/rimozione.h"

#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <utility>

class CampoData;
class CampoNumero;
class CampoTesto;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace primanota {

// What sets a document window apart in the part it shares.
struct Intestazione {
    const char* nome; // the object name ("mcfv")
    const char* titolo;
    bool revisione; // "&Elimina" in place of "&Annulla", the dates masked from the start
    QString etichettaDescrizione;
    QString etichettaConto; // "Cliente:", "Sottoconto:" or "Fornitore:"
    QString etichettaImporto;
    int lunghezzaNumero; // characters N. doc. takes
    int lunghezzaDescrizione; // characters Descrizione takes
    bool selezionaTesti; // Descrizione and the reference's N. select their text on entry
    bool selezionaConto; // the account box selects its text on entry
    bool dataDocumentoNellAnno; // Data doc. must lie in the working year
    QStringList livelliConto; // the RecPc.livello values the account box takes
    QString ricercaConto; // F5 of the account box
    RigheDocumento::Opzioni righe;
};

} // namespace primanota

class FinestraDocumento : public QWidget {
    Q_OBJECT
public:
    QLabel* Label1; // "Data reg.:"
    CampoData* text1;
    QLabel* LabelRegistro; // "Registro:"
    CampoTesto* casellaRegistro;
    QLabel* Label2; // "N. doc.:"
    CampoTesto* text2;
    QLabel* Label3; // "Data doc.:"
    CampoTesto* text3;
    QLabel* Label4; // "Descrizione:"
    CampoTesto* text4;
    QGroupBox* FrameRiferimento = nullptr; // "Riferimento partita" (credit notes)
    QLabel* LabelRifNumero = nullptr; // "N."
    CampoTesto* rifNumero = nullptr; // the credited invoice's number
    QLabel* LabelRifData = nullptr; // "Data"
    CampoTesto* rifData = nullptr; // the credited invoice's date
    QLabel* Label5; // the account's caption
    CampoTesto* text5;
    QLabel* Label6; // the total's caption
    CampoNumero* text6;
    RigheDocumento* righe;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2 = nullptr; // the new customer or supplier (entry windows)
    QPushButton* Command3 = nullptr; // the window's third button (entry windows)
    QPushButton* Command4; // "&Annulla", or "&Elimina" in a revision window

    void TEXT1_LostFocus();
    void registro_GotFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void text4_GotFocus();
    void rifNumero_GotFocus();
    void rifData_GotFocus();
    void rifData_LostFocus();
    void text5_GotFocus();
    void Text5_LostFocus();
    // The checks of the leave handlers: each judges what its box holds as leaving it would,
    // telling the user why it refuses, and changes nothing.
    bool TEXT1_Valido() const;
    bool text3_Valido() const;
    bool rifData_Valido() const;
    bool text5_Valido() const;
    virtual void Command1_Click() = 0;
    virtual void Command2_Click() = 0;
    virtual void Command3_Click() = 0;
    virtual void Command4_Click() = 0;

protected:
    explicit FinestraDocumento(const primanota::Intestazione& i);

    void showEvent(QShowEvent* e) override;

    // The box of the reference to the credited invoice, with its captions.
    void creaRiferimento(const QString& titolo, const QString& etichettaData);
    // The shared boxes' fonts, lengths and characters, and the reference's layout.
    void impostaCaselle();
    // A line of the heading: each caption after the first some room away from what precedes it.
    static QHBoxLayout* linea(std::initializer_list<QWidget*> controlli);
    // The heading in two columns, captions first; `seconda` is Descrizione's line; with
    // `separatore` a horizontal line before the account's.
    QGridLayout* testata(QHBoxLayout* seconda, bool separatore);
    // The heading, the rows and the buttons one under the other, divided by lines or by some
    // room; a revision with `revisioneASinistra` keeps its buttons to the left.
    void disponi(QGridLayout* testata, bool separatori, bool revisioneASinistra);
    // The handlers of the shared boxes and of the buttons, the keys of the window.
    void collega();
    // The focus order: `caselle` up to Descrizione's line, then the reference, the account, the
    // total, the rows and the buttons.
    void ordineTab(QList<QWidget*> caselle);

    bool revisione() const { return m_i.revisione; }
    // One of the nine registers, "1" to "9".
    static bool registroValido(const QString& registro);
    // As the number box of a register's counter (`prefisso` followed by the register) gets the
    // focus: the counter's next number, read without a lock, replaces what the box held, and the
    // box's text is selected so that a number typed replaces it. A counter that cannot be read,
    // or that has reached the largest number the register keys hold, proposes nothing. With the
    // register box empty nothing happens.
    void proponiNumero(CampoTesto* casella, const QString& prefisso, int posizione);
    // The save has just told the user that no number fits the register keys: the next proposal
    // does not tell it again.
    void massimoGiaDetto() { m_massimoDetto = true; }
    // What an untouched date box shows: the working year's mask, or a revision's emptied mask.
    QString dataIntatta() const;

    // A revision's first journal line: read into `prima` (mc open), the read reported at
    // `posizione`; true when read. Nothing is written.
    static bool leggiPrima(const QString& numreg, int posizione, RecMc& prima);
    // The heading boxes a revision fills alike from m_prima: dates, description, the account
    // read from the chart (reported at `posizioneConto`), the total, the register and the
    // credited invoice's date.
    void mostraPrima(int posizioneConto, double importo);
    // "&Elimina": the registration loaded removed as one unit, then the window closes; one no
    // longer there has nothing left to remove. A refusal (a settled due date) or a failure keeps
    // the window.
    void elimina(const primanota::Rimozione& rimozione, int posSblocco);

    // Puts the focus on the box a save's refusal names: a grid row's box (riga: the row) or
    // the box `caselle` pairs with the field.
    template <class Campo>
    void vaiACasella(
        Campo campo, int riga, std::initializer_list<std::pair<Campo, QWidget*>> caselle)
    {
        const bool inRiga = riga >= 0 && riga < primanota::kRigheDocumento;
        QWidget* w = nullptr;
        if (inRiga && campo == Campo::Contropartita) w = righe->controp[riga];
        if (inRiga && campo == Campo::Imponibile) w = righe->imponibile[riga];
        if (inRiga && campo == Campo::CodiceIva) w = righe->codiva[riga];
        for (const auto& [c, casella] : caselle)
            if (c == campo) w = casella;
        if (w) focus::Rifiuta(w, controlloDopoRifiuto(w));
    }
    // The check that judges again, as the box is left, a value the save refused for itself: a
    // date's own; none where the save alone judges (a value missing, taken, or not in the chart).
    focus::Controllo controlloDopoRifiuto(const QWidget* casella) const;

    // A revision's first journal line as loaded; m_letta false when it could not be read.
    RecMc m_prima;
    bool m_letta = false;

private:
    bool ancoraRegistrata() const;

    const primanota::Intestazione m_i;
    bool m_caricata = false;
    bool m_massimoDetto = false;
};
