#pragma once
// Posting of one journal line's amounts to the progressives of its account, of the account's mastro
// and of its conto.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include "archivio/record.h"

extern QString gContoMovimento; // key of the posted entry (the line's account)
extern double gDareMovimento; // negated to reverse a posting
extern double gAvereMovimento;

// Where the reporter names the read and the rewrite of each level: the posted entry, its mastro
// and its conto.
struct PosizioniProgressivi {
    int letturaVoce = 10;
    int scritturaVoce = 11;
    int letturaMastro = 13;
    int scritturaMastro = 14;
    int letturaConto = 16;
    int scritturaConto = 17;
};

// Posts to the three levels one after the other, each under its own lock. A level that cannot be
// read is reported and not written; when the posted entry itself cannot be read no upper level is
// posted. Returns true when every level was written, so that a save can stop.
bool AggiornaProgressivi();
// The same, reported at the caller's positions.
bool AggiornaProgressivi(const PosizioniProgressivi& posizioni);

// The postings of many lines gathered: each entry is locked and read the first time a line
// reaches it, every line's amounts are added in the lines' order (the sums are those of posting
// line by line, to the last digit) and each entry is written once at the end, under the locks
// the unit keeps to its end. Reported at the positions of the level that first reached an entry.
class Postazioni {
public:
    explicit Postazioni(const PosizioniProgressivi& posizioni = {});
    // Adds one line to its account and to the account's mastro and conto. False when an entry
    // cannot be locked or read (reported): the unit is then to be undone.
    bool aggiungi(const QString& conto, double dare, double avere);
    // An entry the caller read before locking it, still what is on disk (the archive's version
    // unchanged since before that read): it is locked without being read again. The caller keeps
    // `r` until the entries are written.
    void conosci(const QString& chiave, const RecPc& r);
    // The balance an entry reached so far will be written with; none when no line reached it.
    std::optional<double> saldo(const QString& chiave) const;
    // Writes every entry reached. False at the first failed write (reported).
    bool scrivi();

private:
    // Only what a posting reads and writes back: a chart of tens of thousands of entries is
    // held whole by a year-end closing.
    struct Voce {
        QString chiave;
        QString mastro;
        QString conto;
        double saldoiniz = 0;
        double progdare = 0;
        double progavere = 0;
        int posScrittura = 0;
    };
    // Index of the entry in m_voci, -1 when it cannot be locked or read.
    qsizetype voce(const QString& chiave, int posLettura, int posScrittura);

    PosizioniProgressivi m_pos;
    std::vector<Voce> m_voci;
    QHash<QString, qsizetype> m_indice;
    std::vector<std::pair<QString, const RecPc*>> m_conosciute;
    RecPc m_letta; // each entry is read here, and written from here
};

// Reads into `r` only what a posting needs of a chart entry: its level, mastro, conto and
// amounts. The other fields are left as they were.
int LeggiPerPosta(
    qint32 handle, int indice, const QString& chiave, QString& chiavePrimaria, RecPc& r);

// rPc.saldo = saldoiniz + progdare - progavere.
void CalcolaSaldo();
// The same for a chart record or the first fields of one.
template <class R> void CalcolaSaldo(R& r)
{
    r.saldo = r.saldoiniz + r.progdare - r.progavere;
}
