/*
 * Splits an invoice into dated instalments stored in one of three schedule archives, and changes
 * or deletes a stored instalment. A constant entry for each schedule binds its archive, counter,
 * reporting positions and insertion, so that one piece of code generates them all. Records pass
 * through the global read and write buffers, and the outcome of the last archive call is kept in
 * gEsitoArchivio, which the steps test before going on. Changes and deletions share one frame:
 * lock, open, re-read, act, close, unlock.
 */
#include "archivio/scadenze.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <cmath>

namespace {

struct Destinazione {
    const char* contatore;
    const Archivio& archivio;
    // The positions for a single instalment due on the document date; `rata` holds those for the
    // instalments of a plan.
    PosizioniRata aVista;
    PosizioniRata rata;
    void (*apri)();
    void (*chiudi)();
    // Fills the write buffer and inserts it under the key given.
    int (*scrivi)(
        const QString& chiave, const FatturaRata& f, double importo, const QString& scadenza);
};

// A new instalment starts from an empty record: nothing of an earlier write goes with it.
template <class R> R& nuova(R& r, const FatturaRata& f, double importo, const QString& scadenza)
{
    r = R {};
    r.nfatt = f.numero;
    r.dfatt = f.data;
    r.importo = importo;
    r.dscad = scadenza;
    return r;
}

const Destinazione kSd { "scaclird", catalogo::sd, { { 66, 67 }, 68 }, { { 69, 70 }, 71 }, ApriSd,
    ChiudiSd,
    [](const QString& chiave, const FatturaRata& f, double importo, const QString& scadenza) {
        nuova(wSd, f, importo, scadenza);
        wSd.cliente = f.conto;
        // The account followed by "yyyymmdd": within one account, text order is date order.
        // riscrivi must rebuild it when the due date moves.
        wSd.contoscad = f.conto + scadenza;
        // Mode 1 inserts: a key already present comes back as DUPLICATO, on which scriviRata tries
        // the next number.
        return VmxPut(hSd, chiave, wSd, 1);
    } };

const Destinazione kSt { "scaclitr", catalogo::st, { { 72, 73 }, 74 }, { { 75, 76 }, 77 }, ApriSt,
    ChiudiSt,
    [](const QString& chiave, const FatturaRata& f, double importo, const QString& scadenza) {
        nuova(wSt, f, importo, scadenza);
        wSt.cliente = f.conto;
        return VmxPut(hSt, chiave, wSt, 1);
    } };

const Destinazione kSf { "scafornrd", catalogo::sf, { { 78, 79 }, 80 }, { { 81, 82 }, 83 }, ApriSf,
    ChiudiSf,
    [](const QString& chiave, const FatturaRata& f, double importo, const QString& scadenza) {
        nuova(wSf, f, importo, scadenza);
        wSf.fornitore = f.conto;
        wSf.contoscad = f.conto + scadenza;
        // Stored here because GeneraScadenze sends supplier and agent instalments to sf whatever
        // their type, while a customer's type already chooses between sd and st.
        wSf.tipo = f.tipo;
        return VmxPut(hSf, chiave, wSf, 1);
    } };

const Destinazione& destinazione(Scadenzario s)
{
    // There is no default case, so a compiler that checks enum switches can point out a schedule
    // added later and not handled here.
    switch (s) {
    case Scadenzario::Sd:
        return kSd;
    case Scadenzario::St:
        return kSt;
    case Scadenzario::Sf:
        break;
    }
    return kSf;
}

// The last number that fits the 8-digit key built in scriviRata.
constexpr qint32 kMassimaRata = 99999999;

// Pads with zeros on the left, so 3 in 2 digits gives "03"; a longer number is not cut.
QString cifre(int n, int quante)
{
    return QStringLiteral("%1").arg(n, quante, 10, QLatin1Char('0'));
}

// Changes both arguments in place: month 12 of 2024 becomes month 1 of 2025.
void meseSeguente(int& mese, int& anno)
{
    if (++mese > 12) {
        mese = 1;
        ++anno;
    }
}

// One instalment under the next number of its counter. A key that another writer took meanwhile
// makes the instalment take the number after it, so that the schedule still sums to the invoice.
bool scriviRata(const Destinazione& d, const PosizioniRata& pos, const FatturaRata& f,
    double importo, const QString& scadenza)
{
    const QString contatore = QString::fromLatin1(d.contatore);
    do {
        const qint32 numero = PrendiNumeroBloccato(contatore, pos.contatore, kMassimaRata);
        // Zero means that no number was obtained, so there is no key to write under.
        if (numero == 0) return false;
        gEsitoArchivio = d.scrivi(chiaveCifre(numero, 8), f, importo, scadenza);
    } while (gEsitoArchivio == vmx::DUPLICATO);
    // Reported after the loop, so that a duplicate key overcome by a later number is not shown as
    // an error.
    SegnalaErroreArchivio(OpScrittura, d.archivio.numero, pos.record);
    return gEsitoArchivio == 0;
}

// The positions the error reporter names for the re-read and the rewrite of a change.
struct PosizioniVariazione {
    int lettura;
    int scrittura;
};

PosizioniVariazione posizioniVariazione(Scadenzario s)
{
    switch (s) {
    case Scadenzario::Sd:
        return { 1801, 1802 };
    case Scadenzario::St:
        return { 1803, 1804 };
    case Scadenzario::Sf:
        break;
    }
    return { 1805, 1806 };
}

// One instalment as stored, whatever its schedule.
struct RataLetta {
    QString conto;
    bool saldata = false;
};

// Leaves the whole record in the schedule's read buffer, from which riscriviRata takes it; nothing
// may read into that buffer between the two. `rata` is filled even when the read fails, so the
// returned code must be tested first.
int rileggi(Scadenzario s, const QString& chiave, RataLetta& rata)
{
    QString valore, primaria;
    switch (s) {
    case Scadenzario::Sd:
        gEsitoArchivio = VmxGet(hSd, 0, 1, chiave, valore, primaria, rSd);
        // A settlement date, whatever its value, marks the instalment as settled.
        rata = { rSd.cliente, !rSd.datasaldo.isEmpty() };
        break;
    case Scadenzario::St:
        // No collection settles a bank receipt: it is always open to change.
        gEsitoArchivio = VmxGet(hSt, 0, 1, chiave, valore, primaria, rSt);
        rata = { rSt.cliente, false };
        break;
    case Scadenzario::Sf:
        gEsitoArchivio = VmxGet(hSf, 0, 1, chiave, valore, primaria, rSf);
        rata = { rSf.fornitore, !rSf.datasaldo.isEmpty() };
        break;
    }
    return gEsitoArchivio;
}

// The stored record with the new amount and due date; contoscad is the party and that date.
template <class R>
int riscrivi(qint32 h, const QString& chiave, R& w, const R& r, const QString& conto,
    double importo, const QString& scadenza)
{
    // Starting from the record just read puts the fields not set below back as they were stored.
    w = r;
    w.importo = importo;
    w.dscad = scadenza;
    w.contoscad = conto + scadenza;
    return VmxPut(h, chiave, w, 2);
}

int riscriviRata(Scadenzario s, const QString& chiave, const QString& conto, double importo,
    const QString& scadenza)
{
    switch (s) {
    case Scadenzario::Sd:
        return riscrivi(hSd, chiave, wSd, rSd, conto, importo, scadenza);
    case Scadenzario::St:
        return riscrivi(hSt, chiave, wSt, rSt, conto, importo, scadenza);
    case Scadenzario::Sf:
        break;
    }
    return riscrivi(hSf, chiave, wSf, rSf, conto, importo, scadenza);
}

qint32 handle(Scadenzario s)
{
    return s == Scadenzario::Sd ? hSd : s == Scadenzario::St ? hSt : hSf;
}

// Runs `lavoro` on the open schedule while the lock on "mc" is held; a lock that cannot be
// had is reported at the read's position and nothing is done.
template <class F> EsitoRata sottoBlocco(Scadenzario s, F lavoro)
{
    const Destinazione& d = destinazione(s);
    if (BloccaRegistrazione() != 0) {
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posizioniVariazione(s).lettura);
        return EsitoRata::NonLetta;
    }
    d.apri();
    EsitoRata esito = EsitoRata::NonLetta;
    // When the opening fails the work is skipped and the result stays NonLetta, but the lock is
    // still released below.
    if (gEsitoArchivio == 0) {
        esito = lavoro();
        // The code of the work is kept across the closing, so that the caller finds that one in
        // gEsitoArchivio and not one left by the closing.
        const int codice = gEsitoArchivio;
        d.chiudi();
        gEsitoArchivio = codice;
    }
    SbloccaRegistrazione();
    return esito;
}

} // namespace

int NumeroScadenzario(Scadenzario s)
{
    return destinazione(s).archivio.numero;
}

void ApriScadenzario(Scadenzario s)
{
    destinazione(s).apri();
}

void ChiudiScadenzario(Scadenzario s)
{
    destinazione(s).chiudi();
}

bool ScriviRata(Scadenzario s, const PosizioniRata& pos, const FatturaRata& f, double importo,
    const QString& scadenza)
{
    return scriviRata(destinazione(s), pos, f, importo, scadenza);
}

bool GeneraScadenze(const QString& partita, double importo, const QString& numeroDocumento,
    const QString& dataDocumento)
{
    // "20240131" gives 2024, 1 and 31, the starting point from which the due dates are worked out.
    int anno = dataDocumento.mid(0, 4).toInt();
    int mese = dataDocumento.mid(4, 2).toInt();
    int giorno = dataDocumento.mid(6, 2).toInt();

    QString valoreIndice, conto;
    // The chart is read on its index 1 by description, and `conto` receives the entry's primary
    // key, the account stored in the instalments. hPc must already be open: nothing here opens it.
    gEsitoArchivio = VmxGet(hPc, 1, 1, partita, valoreIndice, conto, rPc);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, 64);
    if (gEsitoArchivio != 0) return false;
    if (rPc.pagamento.isEmpty()) return true;

    ApriCpag();
    if (gEsitoArchivio != 0) return false;
    QString chiaveTermini;
    const EsitoChiave termini
        = LetturaChiave(VmxGet(hCpag, 1, 1, rPc.pagamento, valoreIndice, chiaveTermini, rCpag),
            catalogo::cpag.numero, 1807);
    // Terms that could not be read are no terms deleted: the invoice is not saved without its
    // due dates.
    if (termini == EsitoChiave::Fallita) {
        ChiudiCpag();
        return false;
    }
    const bool trovati = termini == EsitoChiave::Trovata;
    if (!trovati) {
        Beep();
        MsgBox(QStringLiteral("La condizione di pagamento ") + rPc.pagamento
                + QStringLiteral(" non risulta più registrata"),
            vbExclamation, QStringLiteral("Errore"));
    }
    // Closing leaves rCpag filled: the loop below still takes the terms from it, so nothing may
    // read another entry into it meanwhile.
    ChiudiCpag();
    if (!trovati || rCpag.tipo.isEmpty()) return true;

    QString tipo = rCpag.tipo;
    int rate = rCpag.rate;
    // A credit note falls due at once, by direct remittance.
    if (importo < 0) {
        tipo = QStringLiteral("rd");
        rate = 0;
    }

    const Destinazione* d = nullptr;
    const QString& livello = rPc.livello;
    if (livello == QLatin1String("c") && tipo == QLatin1String("rd"))
        d = &kSd;
    else if (livello == QLatin1String("c") && tipo == QLatin1String("rb"))
        d = &kSt;
    else if (livello == QLatin1String("f") || livello == QLatin1String("ag"))
        d = &kSf;
    // Other levels, and customer payment types other than "rd" and "rb", have no schedule: that is
    // no failure.
    if (!d) return true;

    const FatturaRata fattura { tipo, conto, numeroDocumento, dataDocumento };
    d->apri();
    if (gEsitoArchivio != 0) return false;
    // Without a number of instalments the whole amount falls due on the document date.
    if (rate <= 0) {
        const bool scritta = scriviRata(*d, d->aVista, fattura, importo, dataDocumento);
        d->chiudi();
        return scritta;
    }

    // Equal shares are whole amounts and the first also takes the remainder, so the plan sums to
    // the invoice: 1000 in 3 gives shares of 333 and a first one of 333 + (1000 - 999) = 334.
    const double quota = std::floor(importo / rate);
    const double primaQuota = quota + (importo - rate * quota);
    // The first instalment falls `salto` months after the document: November and 3 give 14, so
    // February of the next year. One subtraction is enough for a `salto` up to 12.
    mese += rCpag.salto;
    if (mese > 12) {
        mese -= 12;
        ++anno;
    }
    // Month, year and day carry from one instalment to the next, so a move of one instalment shifts
    // every later one as well.
    bool tutte = true;
    for (int i = 0; i < rate; ++i) {
        if (rCpag.saltaagosto == 1 && mese == 8) mese = 9;
        // 30 stands for the end of the month, worked out again for each instalment: 31 January,
        // then 29 February in 2024.
        if (rCpag.giorno == 30) giorno = GiorniDelMese(mese, anno);
        const int fisso = rCpag.giorno;
        if (fisso == 10 || fisso == 15 || fisso == 20) {
            // A day already past the fixed one goes to the next month: with 10, a document of the
            // 12th falls due on the 10th of the month after, one of the 8th on the 10th of the
            // same month.
            if (giorno > fisso) meseSeguente(mese, anno);
            giorno = fisso;
        }
        if (rCpag.agosto == 1 && mese == 8) giorno = 31;
        // August and December instalments move to the 15th of the following month, and December
        // also changes the year. With no fixed day, a plan starting on 31 July gives 31 July, 15
        // September and 15 October.
        if (rCpag.agosto == 2 && (mese == 8 || mese == 12)) {
            meseSeguente(mese, anno);
            giorno = 15;
        }
        // The day is cut to the month's length in the text alone, while `giorno` keeps its value:
        // with no fixed day, 31 January is followed by 29 February 2024 and then by 31 March.
        const QString scadenza = cifre(anno, 4) + cifre(mese, 2)
            + cifre(std::min(giorno, GiorniDelMese(mese, anno)), 2);
        // A failed instalment does not stop the others; the caller learns from the result that the
        // schedule is incomplete.
        if (!scriviRata(*d, d->rata, fattura, i == 0 ? primaQuota : quota, scadenza)) tutte = false;
        meseSeguente(mese, anno);
    }
    d->chiudi();
    return tutte;
}

EsitoRata VariaRata(Scadenzario s, const QString& chiave, double importo, const QString& scadenza)
{
    return sottoBlocco(s, [&] {
        const Destinazione& d = destinazione(s);
        const PosizioniVariazione pos = posizioniVariazione(s);
        RataLetta rata;
        rileggi(s, chiave, rata);
        SegnalaErroreArchivio(OpLettura, d.archivio.numero, pos.lettura);
        if (gEsitoArchivio != 0) return EsitoRata::NonLetta;
        // Tested under the lock and on the record just read, not on what the caller had seen
        // before.
        if (rata.saldata) return EsitoRata::Saldata;
        gEsitoArchivio = riscriviRata(s, chiave, rata.conto, importo, scadenza);
        SegnalaErroreArchivio(OpScrittura, d.archivio.numero, pos.scrittura);
        return gEsitoArchivio == 0 ? EsitoRata::Fatta : EsitoRata::NonScritta;
    });
}

EsitoRata EliminaRata(Scadenzario s, const QString& chiave)
{
    return sottoBlocco(s, [&] {
        const Destinazione& d = destinazione(s);
        const PosizioniVariazione pos = posizioniVariazione(s);
        RataLetta rata;
        // An instalment no longer there and one that cannot be read both end as NonLetta, with
        // nothing deleted.
        if (LetturaChiave(rileggi(s, chiave, rata), d.archivio.numero, pos.lettura)
            != EsitoChiave::Trovata)
            return EsitoRata::NonLetta;
        if (rata.saldata) return EsitoRata::Saldata;
        // sottoBlocco preserves this code, so after NonScritta the caller can still find the
        // reason in gEsitoArchivio.
        gEsitoArchivio = VmxDelete(handle(s), chiave);
        return gEsitoArchivio == 0 ? EsitoRata::Fatta : EsitoRata::NonScritta;
    });
}
