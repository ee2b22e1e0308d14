#pragma once
// The company registry dataz as the new-company and company data windows use it, and the four
// registry fields the two windows share.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class CampoTesto;
class QGridLayout;
class QLabel;
class QWidget;

// A name that is empty or made only of blanks is missing: the registry's name index leaves it out,
// so no window could reach a company bearing it. When the name is missing it beeps, says so and
// returns true.
bool RagioneSocialeMancante(const QString& nome);

// Looks the name up in the registry's name index, into a record of its own so that rDataz keeps
// the company in use. Returns the read's code: 0 when a company bears that name, 1 when none
// does; any other code is a failed read, which tells nothing of the name and is not reported here.
int CercaRagioneSociale(const QString& nome);

// The companies of the registry with a name, in name order, each with its code: two companies
// may bear the same name, and only the code tells them apart. Read through hDataz into a record
// of its own, so that rDataz keeps the company in use. A failed read is reported at `posizione`
// and gives no list at all, for a part of the registry would pass for all its companies;
// gEsitoArchivio is then the failed read's code, and 1 after the whole list.
struct VoceAzienda {
    QString nome;
    QString codice;
};
QList<VoceAzienda> ElencoAziende(int posizione);

// The company's years from 1990 to 2030, as four-digit texts in ascending order: those whose ct
// is there. A ct that is there but does not open (another workstation holding it, a damaged
// file) is no missing year: the failed open is reported at `posizione`, the year is listed all the
// same, and the later years are listed when their ct is there, without opening it.
QStringList AnniAzienda(const QString& codice, int posizione);

// True when a year of the company from 1990 to 2030 is there (its ct), whether or not it opens.
bool HaQualcheAnno(const QString& codice);

// Makes the name, address, city and VAT number fields, limited to 40, 40, 40 and 16 characters,
// with their labels, and lays them out from `riga` down in the grid's first two columns.
void AggiungiCampiAzienda(QWidget* finestra, QGridLayout* griglia, int riga,
    const std::array<QLabel**, 4>& etichette, const std::array<CampoTesto**, 4>& campi);

// A company's registry slot, locked on hDataz by the caller, is released when this object goes.
// The slot's lock is what keeps two workstations apart while they create a company or one of
// its years.
class BloccoSlot {
public:
    explicit BloccoSlot(const QString& codice)
        : m_codice(codice)
    {
    }
    ~BloccoSlot();
    BloccoSlot(const BloccoSlot&) = delete;
    BloccoSlot& operator=(const BloccoSlot&) = delete;

private:
    QString m_codice;
};
