/*
 * Creates, fills, checks and removes the set of archives that belongs to one company and year. The
 * table from CreazioneNuovaAzienda drives the usual creation, the existence and in-use tests and
 * the removal, so that they agree on the same set. CreaAnnoAzienda walks a table, lets riempi add
 * data and makes ct last; a failure on the way removes what was made. Records are written through
 * ScriviInAnno, which wraps the caller's function in open, transaction and close.
 */
#include "archivio/creazione.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

#include <QList>

namespace {

// The code goes into gEsitoArchivio before the reporter is called, because the reporter's
// arguments name only the operation, the archive and the position. It is called on success as well
// as on failure.
bool riuscito(int esito, int operazione, const Archivio& a, int posizione)
{
    gEsitoArchivio = esito;
    SegnalaErroreArchivio(operazione, a.numero, posizione);
    return esito == 0;
}

bool crea(const Archivio& a, const QString& azienda, const QString& anno, int posizione)
{
    return riuscito(VmxCreate(nomeArchivio(a, azienda, anno), a.lunghezzaChiave, 0, 0, 0,
                        QLatin1String(a.spec)),
        OpCreazione, a, posizione);
}

// Creates the archive, noting it among those made, and, where the table gives its positions,
// writes its record "1" from the cleared write buffer.
bool creaConRecord(const ArchivioNuovo& n, const QString& azienda, const QString& anno,
    QList<const Archivio*>& creati)
{
    const Archivio& a = *n.archivio;
    if (!crea(a, azienda, anno, n.creazione)) return false;
    // Noted before record "1" is written, so that a failure in that write still gets the archive
    // removed. An archive whose creation failed is not noted and so is not touched by the removal.
    creati.append(&a);
    if (n.apertura == 0) return true;
    return ScriviInAnno(a, azienda, anno, n.apertura, n.chiusura, [&](qint32 h) {
        const QString uno = QStringLiteral("1");
        // Whatever is not si is written as ct, from wCt. A table may therefore give an opening
        // position only to these two; another archive would receive a RecCt record.
        if (&a == &catalogo::si) {
            wSi = RecSi {};
            gEsitoArchivio = VmxPut(h, uno, wSi, 0);
        } else {
            wCt = RecCt {};
            gEsitoArchivio = VmxPut(h, uno, wCt, 0);
        }
        SegnalaErroreArchivio(OpScrittura, a.numero, n.scrittura);
        return gEsitoArchivio == 0;
    });
}

// The composed fields have no column here: SeminaNuovaAzienda derives codice, chiavetipo and
// chiavegruppo from these.
struct VoceSeme {
    const char* chiave;
    const char* descrizione;
    const char* livello;
    const char* natura;
    const char* mastro;
    const char* conto;
};

// Each "m" row repeats its own key as mastro, and each "cc" row repeats its own key as conto under
// an existing mastro. An "s" row names the mastro and conto it hangs from, and its key serves as
// its own number. New rows must keep to this, because codice is built from these columns.
const VoceSeme kPianoIniziale[] = {
    { "00001", "Crediti", "m", "p", "00001", "" },
    { "00002", "Debiti", "m", "p", "00002", "" },
    { "00003", "Ricavi", "m", "e", "00003", "" },
    { "00004", "Costi", "m", "e", "00004", "" },
    { "00005", "Crediti clienti", "cc", "p", "00001", "00005" },
    { "00006", "Debiti verso fornitori", "cc", "p", "00002", "00006" },
    { "00007", "Agenti", "cc", "p", "00002", "00007" },
    { "00008", "Imposta Valore Aggiunto", "cc", "p", "00002", "00008" },
    { "00009", "Ricavi diversi", "cc", "e", "00003", "00009" },
    { "00010", "Costi diversi", "cc", "e", "00004", "00010" },
    { "00011", "Iva acquisti", "s", "p", "00002", "00008" },
    { "00012", "Iva vendite", "s", "p", "00002", "00008" },
    { "00013", "Iva corrispettivi", "s", "p", "00002", "00008" },
    { "00014", "Iva indetraibile", "s", "p", "00002", "00008" },
    { "00015", "Abbuoni su acquisti", "s", "e", "00003", "00009" },
    { "00016", "Rivalsa spese trasporto", "s", "e", "00003", "00009" },
    { "00017", "Rivalsa spese imballo", "s", "e", "00003", "00009" },
    { "00018", "Rivalsa spese varie", "s", "e", "00003", "00009" },
    { "00019", "Rivalsa spese bollo", "s", "e", "00003", "00009" },
    { "00020", "Abbuoni su vendite", "s", "e", "00004", "00010" },
    { "00021", "Portafoglio effetti", "cc", "p", "00001", "00021" },
    { "00022", "Crediti clienti ric. bancarie", "s", "p", "00001", "00021" },
};

} // namespace

// The list order is the order of creation: 12 archives, or 14 when archiviAzienda adds ax and ce.
// ct is kept apart in t.ct because it is made after riempi, so loops over archivi have to deal
// with it separately.
CreazioneAnno CreazioneNuovaAzienda(bool archiviAzienda)
{
    CreazioneAnno t;
    t.archivi = { { &catalogo::pc, 662 }, { &catalogo::iv, 663 }, { &catalogo::ia, 664 },
        { &catalogo::ic, 665 }, { &catalogo::tt, 666 }, { &catalogo::mc, 667 } };
    if (archiviAzienda) t.archivi.append({ &catalogo::ax, 668 });
    t.archivi.append({ { &catalogo::si, 670 }, { &catalogo::sd, 679 }, { &catalogo::st, 680 },
        { &catalogo::sf, 681 }, { &catalogo::ff, 6003 } });
    if (archiviAzienda) t.archivi.append({ &catalogo::ce, 2338 });
    t.archivi.append({ &catalogo::pr, 706 });
    t.ct = { &catalogo::ct, 658, 659, 660, 661 };
    return t;
}

bool ScriviInAnno(const Archivio& a, const QString& azienda, const QString& anno, int apertura,
    int chiusura, const std::function<bool(qint32)>& scrivi)
{
    qint32 h = 0;
    // A failed open returns before the transaction starts, so there is nothing to cancel or close.
    if (!riuscito(VmxOpen(nomeArchivio(a, azienda, anno), 0, 3, h), OpApertura, a, apertura))
        return false;
    vmx::InizioTransazione();
    // A write that failed has been reported already; the end of the unit is reported only when
    // the commit itself fails.
    const bool scritto = scrivi(h);
    bool ok = false;
    if (scritto) {
        ok = riuscito(vmx::FineTransazione(), OpScrittura, a, chiusura);
    } else {
        vmx::AnnullaTransazione();
    }
    // The close stands to the left of && so that it runs even when the write or the commit failed.
    // It also replaces the code in gEsitoArchivio: after a failed write and a good close the
    // global holds 0, so callers must go by the returned bool.
    ok = riuscito(VmxClose(h), OpChiusura, a, chiusura) && ok;
    return ok;
}

bool EsisteQualcheArchivioAnno(const QString& azienda, const QString& anno, bool archiviAzienda)
{
    // ct is tested by itself because archivi does not contain it. With archiviAzienda false, ax
    // and ce are not looked at, so their presence does not count.
    if (vmx::Esiste(nomeArchivio(catalogo::ct, azienda, anno))) return true;
    for (const ArchivioNuovo& n : CreazioneNuovaAzienda(archiviAzienda).archivi)
        if (vmx::Esiste(nomeArchivio(*n.archivio, azienda, anno))) return true;
    return false;
}

bool ArchiviAnnoInUsoAltrove(
    const QString& azienda, const QString& anno, bool archiviAzienda, QString* motivo)
{
    if (vmx::InUsoAltrove(nomeArchivio(catalogo::ct, azienda, anno), motivo)) return true;
    for (const ArchivioNuovo& n : CreazioneNuovaAzienda(archiviAzienda).archivi)
        if (vmx::InUsoAltrove(nomeArchivio(*n.archivio, azienda, anno), motivo)) return true;
    return false;
}

void RimuoviArchiviAnno(const QString& azienda, const QString& anno, bool archiviAzienda)
{
    // ct first: the year stops being listed before the rest goes.
    VmxKill(nomeArchivio(catalogo::ct, azienda, anno));
    for (const ArchivioNuovo& n : CreazioneNuovaAzienda(archiviAzienda).archivi)
        VmxKill(nomeArchivio(*n.archivio, azienda, anno));
}

bool CreaAnnoAzienda(const QString& azienda, const QString& anno, bool archiviAzienda,
    const std::function<bool()>& riempi)
{
    return CreaAnnoAzienda(azienda, anno, CreazioneNuovaAzienda(archiviAzienda), riempi);
}

bool CreaAnnoAzienda(const QString& azienda, const QString& anno, const CreazioneAnno& tabella,
    const std::function<bool()>& riempi)
{
    // Both tests come before anything is created, so an archive that already exists ends the call
    // with nothing made or removed. This refusal is not reported here; the caller sees only false.
    if (vmx::Esiste(nomeArchivio(catalogo::ct, azienda, anno))) return false;
    for (const ArchivioNuovo& n : tabella.archivi)
        if (vmx::Esiste(nomeArchivio(*n.archivio, azienda, anno))) return false;
    QList<const Archivio*> creati;
    // ct, when it was made, goes first, so that the year stops being listed before the rest goes.
    const auto annulla = [&] {
        for (auto a = creati.crbegin(); a != creati.crend(); ++a)
            VmxKill(nomeArchivio(**a, azienda, anno));
        return false;
    };
    for (const ArchivioNuovo& n : tabella.archivi)
        if (!creaConRecord(n, azienda, anno, creati)) return annulla();
    // At this point the archives of the table exist but ct does not, so data written by riempi is
    // in place before the year can be listed. A false from it removes them all; an empty function
    // is skipped.
    if (riempi && !riempi()) return annulla();
    return creaConRecord(tabella.ct, azienda, anno, creati) ? true : annulla();
}

bool SeminaNuovaAzienda(const QString& azienda, const QString& anno)
{
    wSi = RecSi {};
    // si, pc and pr are each filled in a transaction of their own. A failure in a later one
    // returns false but leaves the earlier ones written, since nothing here takes them back.
    if (!ScriviInAnno(catalogo::si, azienda, anno, 671, 673, [](qint32 h) {
            gEsitoArchivio = VmxPut(h, QStringLiteral("1"), wSi, 0);
            SegnalaErroreArchivio(OpScrittura, catalogo::si.numero, 672);
            return gEsitoArchivio == 0;
        }))
        return false;

    if (!ScriviInAnno(catalogo::pc, azienda, anno, 682, 705, [](qint32 h) {
            // Counts up once for each row, so the 22 rows use positions 683 to 704 and the close
            // has 705. A row added to kPianoIniziale would take 705 as well, and the two could no
            // longer be told apart in a report.
            int posizione = 683;
            for (const VoceSeme& v : kPianoIniziale) {
                wPc = RecPc {};
                wPc.descrizione = QString::fromUtf8(v.descrizione);
                wPc.livello = QString::fromUtf8(v.livello);
                wPc.natura = QString::fromUtf8(v.natura);
                wPc.mastro = QString::fromUtf8(v.mastro);
                wPc.conto = QString::fromUtf8(v.conto);
                // Only an "s" row passes its key as own number: "00012" gives "000020000800012".
                // The conto "00008" already has its key in the conto column and gives
                // "000020000800000", which sorts just ahead of its sub-accounts.
                const bool sottoconto = wPc.livello == QLatin1String("s");
                wPc.codice = codice(
                    wPc.mastro, wPc.conto, sottoconto ? QString::fromUtf8(v.chiave) : QString());
                wPc.chiavetipo = chiavetipo(wPc.livello, wPc.descrizione);
                wPc.chiavegruppo = chiavegruppo(wPc.livello, wPc.descrizione);
                gEsitoArchivio = VmxPut(h, QString::fromUtf8(v.chiave), wPc, 0);
                SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, posizione++);
            }
            return gEsitoArchivio == 0;
        }))
        return false;

    return ScriviInAnno(catalogo::pr, azienda, anno, 707, 769, [](qint32 h) {
        for (const ContatoreIniziale& c : contatoriNuovaAzienda()) {
            // A fresh record for each counter keeps text left in the shared buffer by earlier work
            // out of the new one.
            wPr = RecPr {};
            wPr.numero = c.numero;
            gEsitoArchivio = VmxPut(h, QString::fromUtf8(c.chiave), wPr, 0);
            SegnalaErroreArchivio(OpScrittura, catalogo::pr.numero, c.posizione);
        }
        return gEsitoArchivio == 0;
    });
}
