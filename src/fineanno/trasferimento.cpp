/*
 * Copies what is still open in the previous year into the working year: journal lines of items
 * whose debits and credits do not balance, then customer and supplier due dates without a
 * settlement date. Copies are added under new numbers and the previous archives are only read. The
 * status record is locked first and its mark tested, then the archives are opened, the
 * registrations locked and the three copies made. The mark is written last in the same unit of
 * work, so copies and mark stand or fall together.
 */
#include "fineanno/trasferimento.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "fineanno/annoprecedente.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/vmx/vmx.h"

#include <QStringList>

#include <utility>

namespace {

const QString kMc = QStringLiteral("mc");
const QString kFatta = QStringLiteral("n");

constexpr int kIndicePartita = 10;

// Only lines on accounts of these levels count towards an item's balance and are copied; the level
// comes from the working year's chart, not the previous one.
bool contoDiPartita(const QString& livello)
{
    return livello == QLatin1String("c") || livello == QLatin1String("f")
        || livello == QLatin1String("ag");
}

// The previous year's archive on a handle of its own, closed when the run is over.
class ArchivioPrecedente {
public:
    ArchivioPrecedente(const Archivio& a, int chiusura)
        : m_archivio(a)
        , m_chiusura(chiusura)
    {
    }
    ~ArchivioPrecedente() { chiudi(); }

    bool apri(int posizione)
    {
        gEsitoArchivio = VmxOpen(nomeArchivioPrecedente(m_archivio), 0, 3, m_handle);
        SegnalaErroreArchivio(OpApertura, m_archivio.numero, posizione);
        // A handle that failed to open is never closed by chiudi().
        m_aperto = gEsitoArchivio == 0;
        return m_aperto;
    }
    void chiudi()
    {
        // The flag is cleared first, so the destructor after an explicit chiudi() neither closes
        // nor reports twice.
        if (!std::exchange(m_aperto, false)) return;
        gEsitoArchivio = VmxClose(m_handle);
        SegnalaErroreArchivio(OpChiusura, m_archivio.numero, m_chiusura);
    }
    qint32 handle() const { return m_handle; }

private:
    const Archivio& m_archivio;
    const int m_chiusura;
    qint32 m_handle = 0;
    bool m_aperto = false;
};

// Calls go in the order apri(), blocca(), the three copies, sblocca(), and chiudiPrecedenti() once
// the unit has ended.
class Trasferimento {
public:
    // apri() may have stopped half way, so only the archives whose flag is set are closed. The
    // previous year's archives follow as the members are destroyed.
    ~Trasferimento()
    {
        sblocca();
        if (m_mc) ChiudiMc();
        if (m_sd) ChiudiSd();
        if (m_sf) ChiudiSf();
    }

    // Every archive the run reads or writes, opened before the first write.
    bool apri()
    {
        if (!m_mcPrec.apri(1078)) return false;
        ApriMc();
        if (gEsitoArchivio != 0) return false;
        m_mc = true;
        if (!m_sdPrec.apri(2221)) return false;
        ApriSd();
        if (gEsitoArchivio != 0) return false;
        m_sd = true;
        if (!m_sfPrec.apri(2226)) return false;
        ApriSf();
        if (gEsitoArchivio != 0) return false;
        m_sf = true;
        return true;
    }

    bool blocca()
    {
        gEsitoArchivio = BloccaRegistrazione();
        if (gEsitoArchivio != 0) {
            SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, 1081);
            return false;
        }
        m_bloccato = true;
        return true;
    }

    // The walk of the previous journal in reference order; each open item is copied when the
    // reference changes.
    bool partite()
    {
        const qint32 h = m_mcPrec.handle();
        QString valore, chiave;
        VmxGet(h, kIndicePartita, 1, QStringLiteral("0"), valore, chiave, rMcPrec);
        QString partitaCorrente = QStringLiteral("0");
        double saldoPartita = 0;
        QStringList chiaviRighe;
        int esito = 0;
        while ((esito = VmxGet(h, kIndicePartita, 2, valore, valore, chiave, rMcPrec)) == 0) {
            if (rMcPrec.partita != partitaCorrente) {
                // The line just read already belongs to the next reference, so the group before it
                // is decided here. With dare 100 and avere 60 the balance is 40 and both lines are
                // copied; with 100 and 100 it is 0 and neither is.
                if (saldoPartita != 0 && !trasferisciPartita(chiaviRighe)) return false;
                partitaCorrente = rMcPrec.partita;
                saldoPartita = 0;
                chiaviRighe.clear();
            }
            // Separate from `valore` and `chiave`: the walk hands `valore` back to the next read,
            // and `chiave` is still needed below as the journal line's key.
            QString v, k;
            RecPc conto;
            gEsitoArchivio = VmxGet(hPc, 0, 1, rMcPrec.conto, v, k, conto);
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, 1079);
            // An account the working chart lacks has no level: its line is left out.
            if (gEsitoArchivio == vmx::NON_TROVATO) continue;
            if (gEsitoArchivio != 0) return false;
            if (!contoDiPartita(conto.livello)) continue;
            saldoPartita += rMcPrec.dare - rMcPrec.avere;
            // Keys only, since whether the item is open is known only after its last line;
            // trasferisciPartita() reads the lines again.
            chiaviRighe << chiave;
        }
        if (!ScansioneCompleta(esito, catalogo::mc.numero, 1080)) return false;
        // No change of reference follows the last group, so it is decided here.
        return saldoPartita == 0 || trasferisciPartita(chiaviRighe);
    }

    bool scadenzeClienti()
    {
        // Only the due date's own fields: its reserved fields start empty.
        return scadenze(m_sdPrec.handle(), rSd, wSd, hSd, QStringLiteral("scaclird"),
            { 2222, 2223 }, catalogo::sd.numero, 2224, [](const RecSd& vecchia) {
                RecSd r;
                r.nfatt = vecchia.nfatt;
                r.dfatt = vecchia.dfatt;
                r.cliente = vecchia.cliente;
                r.importo = vecchia.importo;
                r.dscad = vecchia.dscad;
                r.datasaldo = vecchia.datasaldo;
                r.contoscad = vecchia.contoscad;
                return r;
            });
    }

    bool scadenzeFornitori()
    {
        // Unlike the customers' due dates, the record goes over whole.
        return scadenze(m_sfPrec.handle(), rSf, wSf, hSf, QStringLiteral("scafornrd"),
            { 2227, 2228 }, catalogo::sf.numero, 2229,
            [](const RecSf& vecchia) { return vecchia; });
    }

    // Gives back the registration lock (inside the unit, really at its end).
    void sblocca()
    {
        if (std::exchange(m_bloccato, false)) SbloccaRegistrazione();
    }

    // The previous year's archives, closed after the unit.
    void chiudiPrecedenti()
    {
        m_mcPrec.chiudi();
        m_sdPrec.chiudi();
        m_sfPrec.chiudi();
    }

private:
    // The unsettled due dates of the previous year's archive on `prec`, in key order, each
    // under a new number of `contatore`.
    template <class R, class Copia>
    static bool scadenze(qint32 prec, R& letta, R& scritta, qint32 handle, const QString& contatore,
        PosizioniContatore numero, int archivio, int posizione, Copia copia)
    {
        QString valore, chiave;
        int esito = 0;
        while ((esito = VmxGet(prec, 0, 2, QString(), valore, chiave, letta)) == 0) {
            if (!letta.datasaldo.isEmpty()) continue;
            const R vecchia = letta;
            const qint32 n = PrendiNumeroBloccato(contatore, numero);
            // Number 0 means that none was obtained and ends the run.
            if (n == 0) return false;
            scritta = copia(vecchia);
            gEsitoArchivio = VmxPut(handle, chiaveCifre(n, 8), scritta, 1);
            SegnalaErroreArchivio(OpScrittura, archivio, posizione);
            if (gEsitoArchivio != 0) return false;
        }
        return ScansioneCompleta(esito, archivio, posizione);
    }

    // Copies the lines of one open item in the order they were walked. It needs the lock taken by
    // blocca(), because it draws a number from the "mc" counter for each line.
    bool trasferisciPartita(const QStringList& chiaviRighe)
    {
        for (const QString& k : chiaviRighe) {
            QString valore, chiave;
            // Read into rMc, not rMcPrec: partite() still needs rMcPrec, which holds the first
            // line of the next reference when this is called.
            gEsitoArchivio = VmxGet(m_mcPrec.handle(), 0, 1, k, valore, chiave, rMc);
            SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, 1080);
            if (gEsitoArchivio != 0) return false;
            const qint32 n = PrendiNumero(kMc, { 1081, 1082 });
            if (n == 0) return false;
            // From an empty record: registro, origine and riserva start empty.
            wMc = RecMc {};
            // The registration date is kept. A line dated before the working year is therefore
            // passed over by RicostruisciProgressivi, which posts only lines dated in that year.
            wMc.datareg = rMc.datareg;
            wMc.numdoc = rMc.numdoc;
            wMc.datadoc = rMc.datadoc;
            wMc.protocollo = rMc.protocollo;
            wMc.conto = rMc.conto;
            wMc.dare = rMc.dare;
            wMc.avere = rMc.avere;
            // The old registration number is replaced by the one that also makes the key: with n =
            // 57, numreg is "57" and the key is chiaveMc(57).
            wMc.numreg = QString::number(n);
            wMc.descrizione = rMc.descrizione;
            wMc.partita = rMc.partita;
            wMc.contodata = rMc.contodata;
            wMc.datanumero = rMc.datanumero;
            wMc.tipo = rMc.tipo;
            gEsitoArchivio = VmxPut(hMc, chiaveMc(n), wMc, 1);
            SegnalaErroreArchivio(OpScrittura, catalogo::mc.numero, 1083);
            if (gEsitoArchivio != 0) return false;
            VmxFlush(hMc);
        }
        return true;
    }

    ArchivioPrecedente m_mcPrec { catalogo::mc, 1084 };
    ArchivioPrecedente m_sdPrec { catalogo::sd, 2225 };
    ArchivioPrecedente m_sfPrec { catalogo::sf, 2230 };
    bool m_mc = false;
    bool m_sd = false;
    bool m_sf = false;
    bool m_bloccato = false;
};

} // namespace

EsitoTrasferimento TrasferisciPartiteAperte()
{
    // The working year's archives are closed after the unit, when the run object goes.
    Trasferimento run;
    vmx::InizioTransazione();
    StatoFineAnno stato;
    if (!stato.blocca(1077)) {
        vmx::AnnullaTransazione();
        return EsitoTrasferimento::Fallito;
    }
    // Tested under the lock, so a workstation that waited for another's run finds the mark already
    // set and copies nothing twice.
    if (stato.stato().trasferimento == kFatta) {
        vmx::AnnullaTransazione();
        return EsitoTrasferimento::GiaEffettuato;
    }
    // The first step that fails keeps the later ones from running. The registrations are locked
    // after ct, as the order of locks requires.
    bool ok = run.apri() && run.blocca() && run.partite() && run.scadenzeClienti()
        && run.scadenzeFornitori();
    ok = ok && stato.scrivi([](RecCt& ct) { ct.trasferimento = kFatta; }, 1085);
    run.sblocca();
    stato.sblocca();
    if (!ok) {
        vmx::AnnullaTransazione();
        // Closed only after the unit is cancelled; the working year's archives wait for the
        // destructor of `run`.
        run.chiudiPrecedenti();
        return EsitoTrasferimento::Fallito;
    }
    gEsitoArchivio = vmx::FineTransazione();
    run.chiudiPrecedenti();
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpScrittura, catalogo::ct.numero, 1085);
        return EsitoTrasferimento::Fallito;
    }
    return EsitoTrasferimento::Eseguito;
}
