/*
 * Saves, replaces or removes a registration as one unit of work that commits whole or is undone.
 * Registra takes the registration lock, opens the line archive and hands over to Scrittura, which
 * reads and checks what it will touch, locks the accounts and only then writes. The order in
 * esegui matters: the reads that can refuse the save come before the account locks, and the
 * replaced lines go before new ones are numbered and posted. Outcomes pass through the global
 * gEsitoArchivio, which the reporting calls rely on. A removal takes the same path with no new
 * lines.
 */
#include "primanota/registrazione.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/progressivi.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/ordine.h"

#include <QSet>
#include <algorithm>
#include <optional>

QString gRegistrazione;

namespace primanota {

namespace {

// Key of the counter that numbers the lines; the same key is the lock Registra gives back once the
// writes are done.
const QString kMc = QStringLiteral("mc");
const QString kDati = QStringLiteral("dati");

void errore(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

struct ContoTrovato {
    QString numero;
    RecPc voce; // what a posting needs of it, as read before it was locked
};

// A line of the registration being replaced, as read before anything is written.
struct RigaVecchia {
    QString chiave;
    RecMc riga;
    bool contoPresente = false; // its postings are reversed
    // Set only when the caller supplies a rule for each line; its positions then replace the
    // general ones in rimuovi.
    std::optional<RigaRimossa> regola;
};

// The work of one save inside its unit. Every step returns false at the first failure, which
// has been reported; the caller then undoes the unit.
class Scrittura {
public:
    explicit Scrittura(Registrazione& r)
        : m_r(r)
    {
    }

    // A false return can leave locks taken and writes pending: no step cleans up after itself,
    // because Registra calls sblocca and cancels the unit.
    bool esegui(Esito& esito)
    {
        if (!leggiVecchia() || !trovaConti()) return false;
        // Filled before the hook runs, so that it can see which accounts were found; a false from
        // the hook stops the save while no account is locked and nothing is written.
        m_r.contiTrovati.clear();
        for (const ContoTrovato& c : std::as_const(m_conti)) m_r.contiTrovati << c.numero;
        if (m_r.primaDiScrivere && !m_r.primaDiScrivere(m_r)) return false;
        if (!blocca()) return false;
        // Gives typed rows a registration number when there are no movements: a counter standing
        // at 41 gives 42, and this read does not move it. With movements, scriviMovimenti replaces
        // the value with the first number it takes.
        if (m_r.posLetturaNumero != 0) {
            QString valore, primaria;
            gEsitoArchivio = VmxGet(hPr, 0, 1, kMc, valore, primaria, rPr);
            SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, m_r.posLetturaNumero);
            if (gEsitoArchivio != 0) return false;
            m_numreg = rPr.numero + 1;
        }
        if (!rimuovi() || !scriviMovimenti() || !scriviRegistro() || !scriviDigitate())
            return false;
        // Without movements the caller gets 0, even when m_numreg was worked out from the counter
        // above.
        esito.numreg = m_r.movimenti.isEmpty() ? 0 : m_numreg;
        for (const ContoTrovato& c : std::as_const(m_conti)) esito.conti << c.numero;
        return true;
    }

    // Gives back every lock taken here, in any state of the unit.
    void sblocca()
    {
        for (const QString& k : std::as_const(m_altri)) VmxUnlock(hPr, k);
        for (const QString& k : std::as_const(m_bloccati)) VmxUnlock(hPc, k);
        m_altri.clear();
        m_bloccati.clear();
    }

    bool ttAperto() const { return m_ttAperto; }
    int contoMancante() const { return m_contoMancante; }
    EsitoRimozione rimozione() const { return m_rimozione; }

private:
    bool leggiVecchia()
    {
        if (m_r.sostituisce.isEmpty()) return true;
        QString valore, chiave;
        RecMc riga;
        // The first call finds a line of the registration and the later ones step forward until
        // the number changes or the archive has no more.
        int esito = VmxGet(hMc, 8, 1, m_r.sostituisce, valore, chiave, riga);
        while (esito == 0 && riga.numreg == m_r.sostituisce) {
            m_vecchie.append({ chiave, riga, false, std::nullopt });
            esito = VmxGet(hMc, 8, 2, m_r.sostituisce, valore, chiave, riga);
        }
        const PosizioniRimozione& pos = m_r.rimozione;
        // Only codes above NON_TROVATO are failures. A 0 here means the walk ran into another
        // registration, NON_TROVATO that nothing followed.
        if (esito > vmx::NON_TROVATO) {
            gEsitoArchivio = esito;
            SegnalaErroreArchivio(
                OpLettura, catalogo::mc.numero, pos.lettura != 0 ? pos.lettura : pos.conto);
            m_rimozione = EsitoRimozione::Fallita;
            return false;
        }
        // Not one line was found, so there is nothing to replace. A caller that gives no position
        // for this read gets a plain message in place of the archive report.
        if (m_vecchie.isEmpty()) {
            m_rimozione = EsitoRimozione::Mancante;
            if (pos.lettura != 0) {
                gEsitoArchivio = esito;
                SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, pos.lettura);
            } else {
                errore(QStringLiteral("La registrazione n. ") + m_r.sostituisce
                    + QStringLiteral(" non risulta più registrata nella prima nota"));
            }
            return false;
        }
        // Collections and payments settle due dates under the lock on "mc", held here.
        for (const ScadenzeRimosse& s : std::as_const(m_r.scadenzeSostituite)) {
            if (const auto rifiuto = RifiutoPerSaldata(s)) {
                m_rimozione = *rifiuto;
                return false;
            }
        }
        for (qsizetype i = 0; i < m_vecchie.size(); ++i) {
            RigaVecchia& v = m_vecchie[i];
            if (m_r.righeSostituite) {
                if (!leggiContoSecondoRegola(v, m_r.righeSostituite(i))) return false;
                continue;
            }
            RecPc conto;
            gEsitoArchivio = VmxGet(hPc, 0, 1, v.riga.conto, valore, chiave, conto);
            // An account gone from the chart has no totals to reverse: contoPresente stays false
            // and rimuovi only deletes the line. Where a caller's rule has the account read, the
            // same absence stops the save.
            if (gEsitoArchivio == vmx::NON_TROVATO) continue;
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero,
                i == 0 ? m_r.rimozione.conto : m_r.rimozione.contoSeguenti);
            if (gEsitoArchivio != 0) return false;
            v.contoPresente = true;
            // A posting also reaches the mastro and the conto above the account, so all three keys
            // are queued for blocca.
            m_daBloccare << v.riga.conto << conto.mastro << conto.conto;
        }
        return true;
    }

    // A line under the caller's rule: its account read when the rule says where to report it,
    // and any failure of that read stops the removal.
    bool leggiContoSecondoRegola(RigaVecchia& v, const RigaRimossa& regola)
    {
        v.regola = regola;
        const bool storna = regola.trattamento == TrattamentoRiga::StornaECancella;
        // A line that is not reversed still has its account read when the rule gives a position
        // for it, purely as a check; with no position nothing is read.
        if (!storna && regola.livelli.letturaVoce == 0) return true;
        RecPc conto;
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hPc, 0, 1, v.riga.conto, valore, chiave, conto);
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, regola.livelli.letturaVoce);
        if (gEsitoArchivio != 0) return false;
        if (!storna) return true;
        v.contoPresente = true;
        m_daBloccare << v.riga.conto << conto.mastro << conto.conto;
        return true;
    }

    bool trovaConti()
    {
        // Taken before the first read, so that a change made while the accounts are being read
        // also shows in the comparison in scriviMovimenti.
        m_versione = vmx::VersioneDi(hPc);
        // The accounts are read as one, and every failure is reported once they all were.
        struct Letto {
            int esito;
            ContoTrovato conto;
        };
        QList<Letto> letti;
        letti.reserve(m_r.movimenti.size());
        m_conti.reserve(m_r.movimenti.size());
        {
            vmx::LetturaUnica insieme(hPc);
            for (const Movimento& m : std::as_const(m_r.movimenti)) {
                Letto l;
                ContoTrovato& c = l.conto;
                // An empty conto means that numeroConto is already the record's number; otherwise
                // conto is looked up through another index and the read supplies the number.
                if (m.conto.isEmpty()) {
                    c.numero = m.numeroConto;
                    l.esito = LeggiPerPosta(hPc, 0, c.numero, c.numero, c.voce);
                } else {
                    l.esito = LeggiPerPosta(hPc, 1, m.conto, c.numero, c.voce);
                }
                const bool letto = l.esito == 0;
                letti.append(std::move(l));
                // Stopping here leaves the failing entry last in letti, which may be shorter than
                // movimenti; the loop below returns on reaching it.
                if (!letto) break;
            }
        }
        for (qsizetype i = 0; i < letti.size(); ++i) {
            const Movimento& m = m_r.movimenti[i];
            Letto& l = letti[i];
            gEsitoArchivio = l.esito;
            if (gEsitoArchivio == vmx::NON_TROVATO) {
                const QString nome = m.conto.isEmpty() ? m.numeroConto : m.conto.trimmed();
                errore(QStringLiteral("Un conto (") + nome
                    + QStringLiteral(") non risulta più registrato nel piano dei conti"));
                m_contoMancante = int(i);
                return false;
            }
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m.posConto);
            if (gEsitoArchivio != 0) return false;
            const RecPc& voce = l.conto.voce;
            // An empty livelli admits all levels, while livelliEsclusi refuses a level even if
            // livelli admits it. With livelli holding only 3, an account of level 2 is refused.
            if ((!m.livelli.isEmpty() && !m.livelli.contains(voce.livello))
                || m.livelliEsclusi.contains(voce.livello)) {
                // No message is shown for a wrong level: the index in m_contoMancante tells the
                // caller which movement was refused.
                Beep();
                m_contoMancante = int(i);
                return false;
            }
            m_daBloccare << l.conto.numero << voce.mastro << voce.conto;
            m_conti.append(std::move(l.conto));
        }
        return true;
    }

    // Every account record is locked before the first write, in key order, so that the unit
    // never waits for a lock while it holds the archives it wrote.
    bool blocca()
    {
        // Two accounts under one mastro queue its key twice, and a blank mastro or conto queues an
        // empty key. After this each real key is locked once and released once.
        m_daBloccare.removeAll(QString());
        m_daBloccare.removeDuplicates();
        std::sort(m_daBloccare.begin(), m_daBloccare.end(),
            [](const QString& a, const QString& b) { return vmx::confrontaTesti(a, b) < 0; });
        for (const QString& k : std::as_const(m_daBloccare)) {
            gEsitoArchivio = vmx::BloccaRecord(hPc, k);
            if (gEsitoArchivio != 0) {
                SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, 10);
                return false;
            }
            // Noted only when the lock is held, so that after a failure halfway sblocca gives back
            // just what was taken.
            m_bloccati << k;
        }
        for (const QString& k : std::as_const(m_r.altriBlocchi)) {
            gEsitoArchivio = vmx::BloccaRecord(hPr, k);
            if (gEsitoArchivio != 0) {
                SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, m_r.posSblocco);
                return false;
            }
            m_altri << k;
        }
        return true;
    }

    bool rimuovi()
    {
        for (qsizetype i = 0; i < m_vecchie.size(); ++i) {
            const RigaVecchia& v = m_vecchie[i];
            if (v.contoPresente) {
                // The posting is handed over in globals, with the signs turned: a line with 100 in
                // dare and 0 in avere posts -100 and 0, which cancels what it had added.
                gContoMovimento = v.riga.conto;
                gDareMovimento = -v.riga.dare;
                gAvereMovimento = -v.riga.avere;
                const bool postata
                    = v.regola ? AggiornaProgressivi(v.regola->livelli) : AggiornaProgressivi();
                if (!postata) return false;
            }
            gEsitoArchivio = VmxDelete(hMc, v.chiave);
            SegnalaErroreArchivio(OpCancellazione, catalogo::mc.numero,
                v.regola     ? v.regola->cancellazione
                    : i == 0 ? m_r.rimozione.cancellazione
                             : m_r.rimozione.cancellazioneSeguenti);
            if (gEsitoArchivio != 0) return false;
        }
        if (m_vecchie.isEmpty()) return true;
        for (const RegistroRimosso& r : std::as_const(m_r.registriSostituiti))
            if (!RimuoviRegistro(r)) return false;
        for (const ScadenzeRimosse& s : std::as_const(m_r.scadenzeSostituite))
            if (!RimuoviScadenze(s)) return false;
        // The accounts of the removed lines, each passed once however many lines used it.
        QStringList conti;
        for (const RigaVecchia& v : std::as_const(m_vecchie)) conti << v.riga.conto;
        conti.removeDuplicates();
        for (const ScadenzeSaldate& s : std::as_const(m_r.saldateSostituite))
            if (!RiapriScadenze(s, m_r.sostituisce, conti)) return false;
        return true;
    }

    // The lines take their numbers with one move of the counter, and each account, mastro and
    // conto they reach is written once with all of their amounts.
    bool scriviMovimenti()
    {
        if (m_r.movimenti.isEmpty()) return true;
        // Three movements with primo 41 get the keys 41, 42 and 43, and all three carry 41 as
        // their registration number. A 0 means the numbers could not be taken.
        const qint32 primo
            = PrendiNumeri(hPr, kMc, int(m_r.movimenti.size()), m_r.movimenti.first().contatore);
        if (primo == 0) return false;
        m_numreg = primo;
        // Accounts not handed over through conosci are those whose totals, as read in trovaConti,
        // may be out of date by now.
        Postazioni postazioni;
        // Nothing written to the chart since the accounts were read: now locked, they stand.
        if (m_versione && vmx::VersioneDi(hPc) == m_versione)
            for (const ContoTrovato& c : std::as_const(m_conti))
                postazioni.conosci(c.numero, c.voce);
        for (qsizetype i = 0; i < m_r.movimenti.size(); ++i) {
            const Movimento& m = m_r.movimenti[i];
            const QString& conto = m_conti[i].numero;
            // Each line starts again from the header, so a datanumero completed for one line does
            // not carry over to the next.
            wMc = m_r.testata;
            wMc.conto = conto;
            wMc.dare = m.dare;
            wMc.avere = m.avere;
            wMc.numreg = QString::number(m_numreg);
            wMc.descrizione = m.descrizione;
            // Account "0123" with datadoc "D1" and numdoc "7" gives "0123D17". A riferimento takes
            // the place of date and number, but the account still leads.
            wMc.partita
                = conto + (m.riferimento.isEmpty() ? wMc.datadoc + wMc.numdoc : m.riferimento);
            wMc.contodata = conto + wMc.datareg;
            if (wMc.datanumero.isEmpty()) wMc.datanumero = wMc.datareg + wMc.numdoc;
            gEsitoArchivio = VmxPut(hMc, chiaveMc(primo + qint32(i)), wMc, 1);
            SegnalaErroreArchivio(OpScrittura, catalogo::mc.numero, m.posScrittura);
            if (gEsitoArchivio != 0) return false;
            VmxFlush(hMc);
            // Only adds up: two lines of 60 and 40 in dare on one account become a single posting
            // of 100 when scrivi runs after the loop.
            if (!postazioni.aggiungi(conto, m.dare, m.avere)) return false;
        }
        return postazioni.scrivi();
    }

    bool scriviRegistro()
    {
        // Each row brings its own counter, archive and handle, so one save can write to different
        // registers.
        for (const RigaRegistro& riga : std::as_const(m_r.registro)) {
            const qint32 n = PrendiNumero(riga.contatore, riga.posContatore);
            if (n == 0) return false;
            gEsitoArchivio = VmxPut(*riga.handle, chiaveStr(n), riga.record, 1);
            SegnalaErroreArchivio(OpScrittura, riga.archivio, riga.posScrittura);
            if (gEsitoArchivio != 0) return false;
            VmxFlush(*riga.handle);
        }
        return true;
    }

    bool scriviDigitate()
    {
        if (m_r.digitate.isEmpty()) return true;
        ApriTt();
        if (gEsitoArchivio != 0) return false;
        // Tells Registra to close this archive, which is opened only when there are typed rows.
        m_ttAperto = true;
        for (const RigaDigitata& riga : std::as_const(m_r.digitate)) {
            const qint32 n = PrendiNumero(kDati, riga.contatore);
            if (n == 0) return false;
            wTt = RecTt {};
            // The number comes from the movements or, without them, from the read in esegui, so a
            // caller that saves typed rows alone must set posLetturaNumero.
            wTt.numreg = QString::number(m_numreg);
            wTt.colonna1 = riga.colonna1;
            wTt.colonna2 = riga.colonna2;
            wTt.colonna3 = riga.colonna3;
            wTt.colonna4 = riga.colonna4;
            gEsitoArchivio = VmxPut(hTt, chiaveStr(n), wTt, 1);
            SegnalaErroreArchivio(OpScrittura, catalogo::tt.numero, riga.posScrittura);
            if (gEsitoArchivio != 0) return false;
            VmxFlush(hTt);
        }
        return true;
    }

    Registrazione& m_r;
    QList<RigaVecchia> m_vecchie;
    // One entry for each movement, in the same order: scriviMovimenti pairs the two lists by
    // index, so movimenti must not change length after trovaConti.
    QList<ContoTrovato> m_conti;
    std::optional<vmx::Versione> m_versione; // of the chart, before the accounts were read
    QStringList m_daBloccare;
    QStringList m_bloccati;
    QStringList m_altri;
    qint32 m_numreg = 0;
    bool m_ttAperto = false;
    // Index in movimenti of the account that was missing or of a refused level; -1 when neither
    // happened.
    int m_contoMancante = -1;
    // Keeps this starting value when the save fails for a reason other than the removal's own
    // checks; RimuoviRegistrazione allows for that.
    EsitoRimozione m_rimozione = EsitoRimozione::Rimossa;
};

} // namespace

// Nothing is left open on return: whichever step fails, the locks go back, the unit is ended and
// the archives opened here are closed.
Esito Registra(Registrazione& r)
{
    Esito esito;
    vmx::InizioTransazione();
    gEsitoArchivio = BloccaRegistrazione();
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, r.posSblocco);
        vmx::AnnullaTransazione();
        return esito;
    }
    ApriMc();
    const bool mcAperto = gEsitoArchivio == 0;
    Scrittura scrittura(r);
    bool ok = mcAperto && scrittura.esegui(esito);
    // Runs after failures too, including one where only some of the accounts had been locked.
    scrittura.sblocca();
    gEsitoArchivio = VmxUnlock(hPr, kMc);
    SegnalaErroreArchivio(1, catalogo::pc.numero, r.posSblocco);
    // Set before chiusura is called, so that the caller's closing step can use the new number; if
    // that step returns false the whole unit is undone.
    r.numero = ok ? esito.numreg : 0;
    if (ok && r.chiusura) ok = r.chiusura();
    bool segnalato = !ok;
    if (ok) {
        gEsitoArchivio = vmx::FineTransazione();
        ok = gEsitoArchivio == 0;
    } else {
        vmx::AnnullaTransazione();
    }
    // A unit that could not be committed has not been reported yet.
    if (!ok && !segnalato) SegnalaErroreArchivio(OpScrittura, catalogo::mc.numero, r.posSblocco);
    // The archives are closed only once the unit has been committed or undone.
    if (scrittura.ttAperto()) ChiudiTt();
    if (mcAperto) ChiudiMc();
    esito.riuscita = ok;
    // The number and accounts of an undone save are wiped. The two fields below are filled
    // afterwards because they explain a failure, and the reset would erase them.
    if (!ok) esito = Esito {};
    esito.contoMancante = scrittura.contoMancante();
    esito.rimozione = scrittura.rimozione();
    return esito;
}

// Runs a save that carries only the removal, so no line number is taken.
EsitoRimozione RimuoviRegistrazione(const Rimozione& rimozione, int posSblocco)
{
    Registrazione r;
    r.rimuove(rimozione);
    r.posSblocco = posSblocco;
    const Esito esito = Registra(r);
    if (esito.riuscita) return EsitoRimozione::Rimossa;
    // A failed save whose rimozione still reads Rimossa was stopped by something else, such as a
    // lock or the commit, and must not pass for a success: it becomes Fallita.
    return esito.rimozione == EsitoRimozione::Rimossa ? EsitoRimozione::Fallita : esito.rimozione;
}

// For callers with no registers or due dates to undo; a refusal, a missing registration and a
// failure all come back as false.
bool EliminaRegistrazione(const QString& numreg, const PosizioniRimozione& pos, int posSblocco)
{
    return RimuoviRegistrazione({ numreg, pos, {}, {}, {}, {} }, posSblocco)
        == EsitoRimozione::Rimossa;
}

QString ImportoDigitato(double importo)
{
    // Negative zero compares equal to 0, so it reaches Str as plain zero and cannot bring a sign
    // with it.
    return Str(importo == 0 ? 0.0 : importo);
}

} // namespace primanota
