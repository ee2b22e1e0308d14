#pragma once
// Taking numbers from the counters of pr. Every number comes from here, so that no two
// workstations get the same one: a counter is read, raised by one and written back while
// its lock (or the registration's lock on "mc") is held. Inside a unit of work the same
// calls write through the unit and the record manager keeps their locks to its end.

#include <QList>
#include <QString>
#include <QtGlobal>

// The protocol or receipt counter of the register in use ("prot1" to "prot9", "co1" to
// "co9"), its stored number as read when the number field got the focus, and the number
// proposed there and, at the save, the number typed.
extern QString gChiaveProtocollo;
extern qint32 gUltimoProtocollo;
extern qint32 gNumeroProtocollo;

// The positions the error reporter names for a counter's read and its write.
struct PosizioniContatore {
    int lettura;
    int scrittura;
};

// Under the counter's own lock ("conto", "scaclird", "scaclitr", "scafornrd" on hPr):
// lock, read, add 1, write, flush, unlock. Returns the new number, or 0 when the lock, the
// read or the write failed; the failure is reported and gEsitoArchivio keeps its code. A
// counter whose read failed is not written.
qint32 PrendiNumeroBloccato(const QString& chiave, PosizioniContatore pos);
// The same for a counter whose numbers fill a key of fixed width: when the next number would be
// above massimo, the counter is left as it is, the user is told "Il numero non può superare "
// and massimo, and 0 comes back.
qint32 PrendiNumeroBloccato(const QString& chiave, PosizioniContatore pos, qint32 massimo);

// The account counter "conto", taken as PrendiNumeroBloccato does. A number beyond 99999 would
// not fit a chart entry's key: the counter is left as it is, the user is told "Il numero non può
// superare 99999" and 0 comes back.
qint32 PrendiNumeroConto(PosizioniContatore pos);

// Read, add 1, write, flush, with no lock of its own: the counters of a registration ("mc",
// "iv", "ia", "ic", "dati") while the registration lock is held, and the takers that work
// without a lock. Result and failures as PrendiNumeroBloccato.
qint32 PrendiNumero(const QString& chiave, PosizioniContatore pos);
// The same on the counters of another company or year, opened under the caller's handle.
qint32 PrendiNumero(qint32 handle, const QString& chiave, PosizioniContatore pos);
// `quanti` numbers in a row with one write of the counter; the first of them, or 0.
qint32 PrendiNumeri(qint32 handle, const QString& chiave, int quanti, PosizioniContatore pos);

// The registration lock: "mc" of hPr, held from a save's first journal line to its last
// input row (inside a unit of work, to the unit's end). Returns 0 or the code of a lock
// that cannot be granted.
int BloccaRegistrazione();
void SbloccaRegistrazione();

// Protocol and receipt numbers of gChiaveProtocollo. The save locks the register's counter
// before the registration lock and releases it after the number is recorded, or at once on
// a path that abandons the save.
int BloccaProtocollo();
void SbloccaProtocollo();
// The register keys hold five digits of a protocol or receipt number.
inline constexpr qint32 kMassimoProtocollo = 99999;
// When the number field gets the focus: reads the counter without lock into
// gUltimoProtocollo and proposes the next number in gNumeroProtocollo, which it returns;
// 0 when the read failed (reported at `posizione`), the globals then unchanged. A next number
// above kMassimoProtocollo is no proposal: 0 comes back and, with `avvisa`, the user is told
// (NumeroOltreIlMassimo).
qint32 ProponiProtocollo(int posizione, bool avvisa = true);

// Tells the user that a number would not fit its key: "Il numero non può superare " and massimo.
void NumeroOltreIlMassimo(qint32 massimo);
// After the registration lock is released, with the register's lock still held: re-reads
// the counter and writes gNumeroProtocollo only when it is greater than the stored value,
// so the counter never moves back. False when the read or the write failed (reported).
bool RegistraProtocollo(PosizioniContatore pos);

// The counters of a new company-year, in the order they are written, with their start
// numbers (text always empty) and the position that names each write.
struct ContatoreIniziale {
    const char* chiave;
    qint32 numero;
    int posizione;
};
const QList<ContatoreIniziale>& contatoriNuovaAzienda();
