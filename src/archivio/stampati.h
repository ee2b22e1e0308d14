#pragma once
// Warnings given when a registration falls in a period already printed in final form. They only
// warn: the caller goes on whatever they show, unless the mark could not be read.

#include "archivio/contatori.h"

#include <QHash>
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

// Registration date (entry form) against the date up to which the journal was printed. False when
// the mark could not be read (reported): the date was not checked.
bool ControllaGiornale(const QString& data);
// Registration date (entry form) against the month up to which the purchase register in use
// (gChiaveProtocollo) was printed; false as above.
bool ControllaRegistroAcquisti(const QString& data);

// The mark a final print leaves in its counter of pr ("giornale", "regiv1".., "regia1"..,
// "regic1"..): what it was printed up to (a date or a month) and, for the journal, the last line
// number.
struct SegnoStampa {
    QString testo;
    qint32 numero = 0;
};

// The lines a final print read of what its mark or balance covers: each by its archive and primary
// key, with the fields the print used. Read again just before the mark is stored, the lines tell
// whether a registration saved meanwhile is missing from the print, whatever the order in which it
// met the print's reading. A line is kept as two hashes, of its key and of its fields, so that a
// year of a million lines costs a few megabytes.
class ImprontaStampa {
public:
    template <class... Campi>
    void Aggiungi(const char* archivio, const QString& chiave, const Campi&... campi)
    {
        m_periodo.aggiungi(riga(archivio, chiave, campi...));
    }
    // A line before the printed period that the print rests on all the same (the months before
    // a settlement's own), kept apart so that a change among them alone can be told as such.
    template <class... Campi>
    void AggiungiPrecedente(const char* archivio, const QString& chiave, const Campi&... campi)
    {
        m_precedenti.aggiungi(riga(archivio, chiave, campi...));
    }
    // The same lines, each with the same fields. A print that read one line twice and found it
    // changed in between equals no reading.
    bool operator==(const ImprontaStampa& altra) const;
    // The same, for the lines of the printed period alone.
    bool StessoPeriodo(const ImprontaStampa& altra) const;

private:
    template <class... Campi>
    static std::pair<quint64, quint64> riga(
        const char* archivio, const QString& chiave, const Campi&... campi)
    {
        size_t contenuto = 0;
        ((contenuto = qHash(campi, contenuto)), ...);
        return { qHash(chiave, qHash(QLatin1String(archivio))), contenuto };
    }

    class Righe {
    public:
        void aggiungi(std::pair<quint64, quint64> riga);
        bool operator==(const Righe& altre) const;

    private:
        // Sorted by key, each key once.
        void riordina() const;

        mutable std::vector<std::pair<quint64, quint64>> m_righe;
        mutable bool m_ordinate = true;
        mutable bool m_discorde = false;
    };

    Righe m_periodo;
    Righe m_precedenti;
};

// What a final print read, and how to read the same lines again.
struct VerificaStampa {
    ImprontaStampa stampata;
    // The lines as the archives hold them now; false when a read failed (reported).
    std::function<bool(ImprontaStampa& ora)> rileggi;
    // How the user is told of a change found only among the lines before the period
    // ("dei mesi precedenti"), for a print that reads them.
    QString precedenti;
};

// Runs `memorizza` under the registration lock on "mc", which every save that writes journal or
// register lines holds to the end of its unit, once `verifica` finds the lines as the print read
// them: while it runs no registration can slip in. When they differ the user is told, "mc" is let
// go and nothing is run. False then, and when the lock (reported at `posizione`), the reading or
// `memorizza` failed.
bool MemorizzaSeStampataTutta(
    const VerificaStampa& verifica, const std::function<bool()>& memorizza, int posizione);

// Stores the mark of a final print that reached a printer. Under the counter's own lock the mark
// is read again and `nuovo` is written only when `nonIndietro(stored)` holds, so a book's mark
// never goes backwards even when another workstation printed meanwhile. Only testo and numero are
// written. False when the lock, the read or the write failed (reported at `pos`) or the stored mark
// is already past `nuovo`, or `verifica` found lines the print did not hold (see
// MemorizzaSeStampataTutta); every failure ends with SegnalaStampaNonMemorizzata().
bool MemorizzaStampaDefinitiva(const QString& chiave, const SegnoStampa& nuovo,
    const std::function<bool(const SegnoStampa& memorizzato)>& nonIndietro, PosizioniContatore pos,
    const VerificaStampa& verifica);

// "La stampa definitiva non è stata memorizzata": also for a print whose scan failed, which
// stores nothing.
void SegnalaStampaNonMemorizzata();
