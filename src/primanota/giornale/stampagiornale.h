#pragma once
// What the three journal prints (the journal listing, its control listing and the general
// journal) share: the two printed lines of a journal line, the page with its heading, the
// registration separator and the page test, and the reading of the year's journal by date.

#include "archivio/errori.h"
#include "archivio/record.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CampoTesto;
class ImprontaStampa;
class QWidget;
class VsPrinter;

namespace giornale {

// The width of a printed journal line's second line, of the separator and of the rules.
inline constexpr int kLarghezzaStampa = 97;

// The separator printed before each new registration.
QString SeparatoreStampa();
// The rule that frames the headings and the totals and closes each page.
QString RegolaStampa();
// The heading over the second printed lines: "Descrizione movimento", "Conto", "Dare", "Avere".
QString ColonneStampaB();

// The first printed line of a journal line: `capo` (what leads it: the running or stored line
// number with its blank, or nothing), the registration date, the document number right-aligned in
// 7, a blank, the document date and the protocol right-aligned in 6 (blanks when there is none).
QString RigaStampaA(const QString& capo, const RecMc& riga);
// The second: two blanks, the description in 37, the account in 30 (texts cut at their column),
// debit and credit right-aligned in 14 (blank when zero; a wider amount keeps all its digits).
QString RigaStampaB(const RecMc& riga, const QString& conto);

// The descriptions of the printed lines' accounts. Each account is looked up once a print, since a
// year's journal names the same accounts over and over; an account the chart does not hold is
// reported at `posizione` for each of its lines and has an empty description. The first look-up
// that failed is reported at `posizione` (operation "lettura dati", archive pc) and ends the print:
// Descrizione gives nothing, and Fallita() is true from then on.
class ContiStampa {
public:
    explicit ContiStampa(int posizione)
        : m_posizione(posizione)
    {
    }
    std::optional<QString> Descrizione(const QString& conto);
    bool Fallita() const { return m_letture.Fallita(); }

private:
    int m_posizione;
    LettureRapporto m_letture;
    QHash<QString, QString> m_letti;
};

// The pages of a journal print on the surface: the heading (its lines, given the page number) at
// the start and after each break, a separator before a journal line of another registration than
// the one printed before, and the page test after each journal line.
class PagineGiornale {
public:
    using Testa = std::function<QStringList(int pagina)>;

    // Prints the first heading.
    PagineGiornale(VsPrinter& vs, Testa testa);

    // One journal line: the separator when its registration changes, `rigaA` and its second line.
    void Riga(const QString& rigaA, const RecMc& riga, const QString& conto);
    // A line outside the count (closing rule, totals).
    void Testo(const QString& testo);

private:
    void testa();

    VsPrinter& m_vs;
    Testa m_testa;
    const QString m_regola;
    const QString m_separatore;
    QString m_registrazione = QStringLiteral("0");
    int m_pagina = 1;
    int m_righe = 0;
};

// Reads the journal on `handle` by its date-and-number index from the first line of the working
// year to the last one dated on or before `fine` ("yyyymmdd"), giving each line to `riga` with
// its fields from the date to the description (the others stay empty); `riga` returns false to
// stop the reading. Returns the code that ended the reading: 0 at a line past `fine` or when
// `riga` stopped it, 1 at the end of the journal, any other a failed read (the reading stops
// there). With `impronta`, each line is added to it before `riga` has it.
int LeggiAnno(qint32 handle, const QString& fine, const std::function<bool(const RecMc&)>& riga,
    ImprontaStampa* impronta = nullptr);
// What the general journal's final print to `fine` read, as the journal holds it now: every line
// from the start of the year, as LeggiAnno adds them. False when the journal did not open or a
// read failed (reported at `posizione`).
bool ImprontaAnno(const QString& fine, ImprontaStampa& impronta, int posizione);

// Whether a reading of the journal ended as LeggiAnno's or a scan to its end ends when nothing
// failed; a failed read is reported at `posizione` (operation "lettura dati", archive mc).
bool LetturaCompleta(int esito, int posizione);

// "Dalla data:" being left: an untouched mask takes today, and a date that is not valid (years 1950
// to 2050) is refused and keeps the focus.
void LasciaDataInizio(CampoTesto* dal);
// Its check: the date as leaving would make it, refused as leaving refuses it, with nothing
// changed.
bool DataInizioValida(const CampoTesto* dal);
// "Alla data:" being left: an untouched mask takes the start date.
void LasciaDataFine(CampoTesto* al, const CampoTesto* dal);
// The period at "OK": a valid start date, an end date of the working year and not before the
// start, as "yyyymmdd"; false when refused (said, and the focus on the field to correct). A date
// refused for itself stays refused as its field is left, until it is one.
bool PeriodoStampa(CampoTesto* dal, CampoTesto* al, QString& inizio, QString& fine);

// Esc typed in the first date field of a print window unloads the journal browse when it is loaded
// and goes no further, so the print window stays open; otherwise it reaches the window.
void EscChiudeVMC(QWidget* campo);

} // namespace giornale
