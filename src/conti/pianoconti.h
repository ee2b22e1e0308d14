#pragma once
// What the chart-of-accounts windows share: finding an entry by its description, the opening
// balance box, the description and balance part of the registration and change windows, and the
// refusal boxes of their checks.

#include "archivio/contatori.h"
#include "archivio/errori.h"

#include <QString>
#include <functional>

class CampoNumero;
class CampoTesto;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;
struct RecPc;

namespace pianoconti {

// Reads pc by description (index 1, the text as typed) into rPc; the entry's number goes to
// numero. A failed read is reported at posizione, and is never an absent entry: a name is free
// and an account missing only when the read reached the chart. The code stays in gEsitoArchivio.
EsitoChiave CercaDescrizione(const QString& descrizione, QString& numero, int posizione);
// The same read into voce: a field's check reads there, leaving rPc as the window left it.
EsitoChiave CercaDescrizione(
    const QString& descrizione, QString& numero, RecPc& voce, int posizione);
// The check of a field naming a customer or a supplier: whether the entry with that description
// is of level livello (its number to numero, its record to voce); refusing it, a beep, unless a
// failed read has told the user already.
bool ParteValida(const QString& descrizione, const QString& livello, QString& numero, RecPc& voce,
    int posizione);
// Looks for an entry with that description, as a new or renamed entry must find none: Trovata
// is refused with "Descrizione già registrata" (the caller refuses its field), Fallita is a
// failed read told at posizione; only Assente lets the description be used.
EsitoChiave CercaDoppione(const QString& descrizione, int posizione);
// The same for the description a field holds, at a press of the button that saves it: one that
// another entry has refuses the field (focus::Rifiuta); after a failed read the focus only goes
// back to the field, which refuses nothing, so that the next press reads the chart again. True
// when the description is free.
bool DescrizioneLibera(QLineEdit* campo, int posizione);

// A description box: 30 characters in Courier New, wide enough to show them all.
void ImpostaDescrizione(CampoTesto* campo);
// The opening balance box: whole lire from -99.999.999.999 to 99.999.999.999 in Courier New; a
// typed character other than a digit or "-" is dropped with a beep.
void ImpostaSaldo(CampoNumero* campo);
// Typed characters other than digits (and "-" with segno) are dropped with a beep.
void SoloCifre(QLineEdit* campo, bool segno = false);

// Inserts the new entry that componi builds in wPc under its key. A number already taken by an
// entry written without the counter is passed over: the counter gives the next one and the entry
// is built again. False when no number could be taken (already reported); otherwise the insert's
// code is in gEsitoArchivio.
bool Inserisci(qint32 numero, PosizioniContatore posizioni,
    const std::function<void(const QString& chiave)>& componi);

// Rewrites the entry under chiave from the record as read again under its lock, changed by
// cambia, so that a posting made meanwhile is kept; the lock is held from the read to the
// write. Every failure is reported (the write at posizione, the flush at posizioneFlush) and a
// failed read writes nothing. True when the entry was rewritten.
bool Riscrivi(const QString& chiave, int posizione, int posizioneFlush,
    const std::function<void(RecPc& r)>& cambia);

// A sunken rule between the parts of a window.
QFrame* Linea(QWidget* parent);

// The lower part of the registration and change windows: "Descrizione:" and "Saldo iniziale:"
// between two rules, then "&Registra" and "&Annulla".
struct CampiVoce {
    QLabel* Label1 = nullptr; // "Descrizione:"
    CampoTesto* text1 = nullptr;
    QLabel* Label6 = nullptr; // "Saldo iniziale:"
    CampoNumero* text6 = nullptr;
    QPushButton* Command1 = nullptr; // "&Registra"
    QPushButton* Command3 = nullptr; // "&Annulla"
    QFrame* Line1 = nullptr;
    QFrame* Line4 = nullptr;

    // Made after the window's own controls, which Tab reaches first.
    void CreaCampiVoce(QWidget* finestra);
    // The window's layout: `sopra`, a rule, the two boxes with their captions in a column at
    // least `etichette` pixels wide, a rule and the buttons at the right.
    void ImpaginaCampiVoce(QWidget* finestra, QLayout* sopra, int etichette);
};

// A refused check: a beep and the text in a box titled "Errore".
void Errore(const QString& testo);

// The number of an entry as a number ("00049" is 49).
int Numero(const QString& chiave);

// Entries numbered below 50 are the ones the program sets up with a new company.
constexpr int kPrimoLibero = 50;

} // namespace pianoconti
