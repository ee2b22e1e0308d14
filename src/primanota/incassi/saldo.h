#pragma once
// What the collection and payment windows share: the party's open due dates as list lines, the
// copy of one into the grid, and the save that writes the registration and settles the due dates
// its rows name, as one unit of work. The two windows, and their two revision windows, differ
// only by their descriptor.

#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/scadenze.h"
#include "primanota/rimozione.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace incassi {

inline constexpr int kRighe = 10;

// The positions the error reporter names for each call of the save.
struct PosizioniSaldo {
    PosizioniContatore contropartita;
    int contoContropartita;
    int scritturaContropartita;
    PosizioniContatore parte;
    int contoParte;
    int scritturaParte;
    PosizioniContatore parteAbbuono;
    int contoParteAbbuono;
    int scritturaParteAbbuono;
    PosizioniContatore abbuono;
    int scritturaAbbuono;
    PosizioniContatore dati;
    int scritturaDati;
    int sblocco;
    int marcatura; // the rewrite of a settled due date
};

// Positions in twips of what differs between the two layouts.
struct Geometria {
    int larghezza; // client area
    int altezza;
    int sinistraNumDoc;
    int altoScadenzario;
    int altoPulsanti;
    int sinistraPulsanti; // the first of the four; the others follow 105 twips apart
    int altoElenco;
    int altezzaElenco;
};

// Everything by which the payment twin differs from the collection twin.
struct Gemello {
    const char* nome; // the window's name
    const char* titolo;
    const char* descrizione; // proposed at opening
    const char* etichettaParte;
    QStringList livelliParte;
    const char* ricercaParte; // F5 in the party box
    const char* nuovaParte; // caption of the second button
    const char* finestraNuovaParte; // the window it opens
    Scadenzario scadenzario;
    int archivioScadenze; // the reporter's number of the due-date archive
    bool dataDocSoloCifre; // "Data doc." takes digits only
    double massimoAbbuono;
    Geometria geometria;
    const char* parteMancante;
    const char* importoMancante;
    const char* tipo;
    bool contropartitaInDare; // collections: the cash in debit, the party in credit
    const char* contoAbbuono;
    const char* codaDatanumero; // after datareg; empty: numdoc
    PosizioniSaldo posizioni;
};

extern const Gemello kIncasso;
extern const Gemello kPagamento;

// A revision window: its twin's fields and save under its own name, caption, layout and
// positions, and where its loading and the removal of the registration it revises report.
struct Revisione {
    Gemello gemello;
    int testata; // the read of the registration's first line, also when a save finds it gone
    int contoContropartita; // the read of the first line's account
    int contoParte; // the read of the second line's account
    primanota::PosizioniRimozione rimozione;
    int riapertura; // the reads and rewrites of the due dates it settled
    int altoContropartita; // twips
    int altoGriglia; // the first row's top
};

extern const Revisione kRevisioneIncasso;
extern const Revisione kRevisionePagamento;

// The removal of registration numreg by a revision: its lines with their postings, and the due
// dates it settled reopened.
primanota::Rimozione RimozioneRevisione(const Revisione& r, const QString& numreg);

// An instalment of sd or sf as the windows use it.
struct Rata {
    QString nfatt;
    QString dfatt;
    QString parte;
    double importo = 0;
    QString dscad;
    QString datasaldo;
    QString riserva; // the registration that settled it
};

// The invoice number as the list and the grid show it: the last five characters of the stored
// number as a number ("000123" is "123", "123456" is "23456").
QString NumeroFattura(const QString& nfatt);

// The lines of the party's open instalments, in due-date order: number, invoice date, amount
// and due date in fixed columns, the instalment's 8-digit key in columns 57 to 64. The archive is
// opened and closed around the reading. A read that fails is reported and gives no list: part of
// the instalments is never shown as all that is open.
std::optional<QStringList> ElencaAperte(const Gemello& g, const QString& parte);

// The instalment whose key ends the list line: Assente when it is not there or its amount is not
// above 0, Fallita (reported) when it cannot be read. The archive is opened and closed around the
// read.
EsitoChiave LeggiRata(const Gemello& g, const QString& riga, Rata& r);

// One grid row as the save reads it: the texts as shown and the amounts the boxes hold.
struct RigaSaldo {
    QString nfatt;
    QString dfatt;
    QString importoTesto;
    double importo = 0;
    QString abbuonoTesto;
    double abbuono = 0;
    QString dscad;
};

struct DatiSaldo {
    QString datareg;
    QString numdoc;
    QString datadoc;
    QString descrizione;
    QString parte;
    QString importoTesto;
    double importo = 0;
    QString contropartita;
    std::array<RigaSaldo, kRighe> righe;
};

// The box a refusal sends the focus to.
enum class Campo { Nessuno, Parte, Importo, Contropartita, ImportoRiga, NumeroFattura };

struct EsitoSaldo {
    bool riuscita = false;
    Campo campo = Campo::Nessuno;
    int riga = -1; // for ImportoRiga and NumeroFattura
    // What stopped the removal of the registration a revision replaces, when something did.
    primanota::EsitoRimozione rimozione = primanota::EsitoRimozione::Rimossa;
};

// Checks the window's data in their order and writes the registration: the contropartita line,
// the party's lines, the discount pairs, the typed rows and the marks of the instalments the rows
// name, all in one unit of work under the lock on "mc". A row that names only instalments already
// settled refuses the save. On a refusal or a failure the user has been told and nothing is
// written.
//
// With `sostituita` the save is a revision: the registration it names is removed in the same
// unit (its postings reversed, its lines deleted, the instalments it settled reopened), and of
// those instalments the ones a row still names are settled again by the new registration. A
// row naming an invoice that registration did not settle settles the invoice's open
// instalments as far as the row's amount goes (the revision window shows no due dates), and
// refuses the save when they are all settled already. A row left without its invoice date that
// still names instalments the replaced registration settled writes their invoice date in its
// party lines' open-item reference.
EsitoSaldo RegistraSaldo(
    const Gemello& g, const DatiSaldo& d, const primanota::Rimozione* sostituita = nullptr);

} // namespace incassi
