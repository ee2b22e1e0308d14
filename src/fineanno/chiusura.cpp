/*
 * Posts a year-end registration as one transaction, driven by a ParametriChiusura. LeggiMarca and
 * ScegliConti do the reading beforehand without locks; EseguiChiusura then locks the status
 * record, tests the mark again and lets a Corsa take its own locks and write. Corsa gathers the
 * postings to the chart in a Postazioni and writes them after the last journal line. Its steps
 * leave their result in gEsitoArchivio and return a bool, and one false cancels the transaction.
 * blocca has to come before scrivi, since it opens the journal and finds the transit account.
 */
#include "fineanno/chiusura.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/progressivi.h"
#include "fineanno/statofineanno.h"
#include "piattaforma/vmx/bloccoarchivio.h"
#include "piattaforma/vmx/vmx.h"

#include <QStringList>
#include <cmath>
#include <optional>
#include <utility>

namespace fineanno {

namespace {

const QString kMc = QStringLiteral("mc");
const QString kFatta = QStringLiteral("n");

std::function<void()>& dopoLaScelta()
{
    // Kept inside the function, so it is built on first use whatever the order in which globals
    // are initialised.
    static std::function<void()> f;
    return f;
}

PosizioniChiusura posizioni(int base)
{
    // Twelve positions in a row, in the order of the struct's fields: base 1041 puts letturaStato
    // at 1041, scritturaConto at 1046 and scritturaStato at 1052, and the next step can start at
    // 1053.
    return { base, base + 1, base + 2, { base + 3, base + 4 }, base + 5, { base + 6, base + 7 },
        base + 8, base + 9, base + 10, base + 11 };
}

// Shared by ScegliConti and scriviConto, so the choice and the writing judge an account by the
// same amount.
double importoDi(const ParametriChiusura& p, const RecPcTesta& r)
{
    return p.saldoIniziale ? r.saldoiniz : r.saldo;
}

// The work of one run inside its unit; every step returns false at the first failure, which
// has been reported.
class Corsa {
public:
    // The parameters and the account list are held by reference and must outlive the run; the
    // typed data is copied. A document number "12" becomes "000012", and an empty one "000000".
    Corsa(const ParametriChiusura& p, const DatiChiusura& d, const QList<ContoScelto>& conti)
        : m_p(p)
        , m_conti(conti)
        , m_data(DataInArchivio(d.data))
        , m_numdoc(d.numdoc.rightJustified(6, QLatin1Char('0')))
        , m_transito(d.transito)
    {
    }

    ~Corsa()
    {
        // Does nothing when sblocca has already run. On an early exit it gives back whatever
        // blocca had obtained.
        sblocca();
        if (m_mcAperto) ChiudiMc();
    }

    bool blocca()
    {
        // The counter is locked first, then the journal opened, the transit account found, and the
        // chart locked last. A failure at one step leaves the later flags false.
        gEsitoArchivio = BloccaRegistrazione();
        if (gEsitoArchivio != 0) {
            SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, m_p.pos.letturaNumero);
            return false;
        }
        m_mc = true;
        ApriMc();
        if (gEsitoArchivio != 0) return false;
        m_mcAperto = true;
        if (!trovaTransito()) return false;
        // The whole chart: the accounts chosen, the transit account and their levels are most of
        // it at a year's end.
        gEsitoArchivio = vmx::BloccaArchivio(hPc);
        if (gEsitoArchivio != 0) {
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m_p.pos.letturaConto);
            return false;
        }
        m_piano = true;
        return true;
    }

    bool scrivi()
    {
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hPr, 0, 1, kMc, valore, chiave, rPr);
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, m_p.pos.letturaNumero);
        if (gEsitoArchivio != 0) return false;
        // Taken once, before a line draws its own number, so all lines of the run share it: a
        // counter at 41 gives registration "42".
        m_numreg = QString::number(rPr.numero + 1);
        // Each entry reached is written once at the end, with all of its amounts.
        Postazioni postazioni;
        for (const ContoScelto& c : m_conti) {
            if (!scriviConto(c, postazioni)) return false;
        }
        return postazioni.scrivi();
    }

    // Gives back the locks on the chart and on "mc" (inside the unit, really at its end).
    void sblocca()
    {
        // The flag is cleared as it is tested, so a second call cannot release the same lock
        // twice.
        if (std::exchange(m_piano, false)) vmx::SbloccaArchivio(hPc);
        if (std::exchange(m_mc, false)) {
            // This overwrites the outcome of the run in gEsitoArchivio, which is why
            // EseguiChiusura keeps its own bool.
            gEsitoArchivio = VmxUnlock(hPr, kMc);
            SegnalaErroreArchivio(1, catalogo::pc.numero, m_p.pos.sblocco);
        }
    }

private:
    bool trovaTransito()
    {
        QString valore;
        // The search goes by description on index 1 and hands back the account's number, which the
        // transit lines and postings then use.
        gEsitoArchivio = VmxGet(hPc, 1, 1, m_transito, valore, m_numeroTransito, m_transitoLetto);
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m_p.pos.ricercaTransito);
        return gEsitoArchivio == 0;
    }

    bool scriviConto(const ContoScelto& c, Postazioni& postazioni)
    {
        // Read again under the lock: only what the lines take of it. An entry this run already
        // posted to (the transit account among those chosen) has its balance as it stands now.
        QString chiave;
        RecPcTesta& r = m_letto;
        gEsitoArchivio = VmxGetCampi(hPc, 0, c.numero, chiave, r,
            { &r.descrizione, m_p.saldoIniziale ? &r.saldoiniz : &r.saldo });
        SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, m_p.pos.letturaConto);
        if (gEsitoArchivio != 0) return false;
        // Only for runs on the current balance: the postings gathered so far are not in the chart
        // yet, so the record just read would give the old figure.
        if (!m_p.saldoIniziale)
            if (const std::optional<double> ora = postazioni.saldo(c.numero)) r.saldo = *ora;
        // A balance another workstation brought to 0 since the choice takes no lines.
        const double saldo = importoDi(m_p, r);
        // Returns true because skipping an account is no failure. If every account is skipped, the
        // run still goes on to set the mark.
        if (saldo == 0) return true;
        const double importo = std::abs(saldo);
        // A positive balance is a debit one. With 150 and stessoLato false the account gets 150 in
        // avere, which brings it to zero, and -80 gets 80 in dare; with stessoLato true, 150 goes
        // in dare.
        const bool dareConto = (saldo > 0) == m_p.stessoLato;
        const double dare = dareConto ? importo : 0;
        const double avere = dareConto ? 0 : importo;

        if (!scriviRiga(c.numero, m_p.pos.numeroConto, m_p.pos.scritturaConto, dare, avere,
                m_p.descrizioneConto, false))
            return false;
        // For the opening entry the account is left out, since ContoNuovoAnno has already put the
        // opening balance into saldo and a posting would count it twice.
        if (m_p.postaConto && !postazioni.aggiungi(c.numero, dare, avere)) return false;
        // The two amounts are swapped, so each pair of lines balances. The transit line carries
        // the account's own description, which shows where its amount came from.
        if (!scriviRiga(m_numeroTransito, m_p.pos.numeroTransito, m_p.pos.scritturaTransito, avere,
                dare, r.descrizione, true))
            return false;
        return postazioni.aggiungi(m_numeroTransito, avere, dare);
    }

    // Writes one line.
    bool scriviRiga(const QString& conto, PosizioniContatore numero, int posizione, double dare,
        double avere, const QString& descrizione, bool partita)
    {
        // Zero means that no number could be taken, and the line is not written.
        const qint32 n = PrendiNumero(kMc, numero);
        if (n == 0) return false;
        // Emptied first, so that a field not set here, such as partita on an account line, keeps
        // nothing from the line before.
        wMc = RecMc {};
        wMc.datareg = m_data;
        wMc.numdoc = m_numdoc;
        wMc.datadoc = m_data;
        wMc.conto = conto;
        wMc.dare = dare;
        wMc.avere = avere;
        wMc.numreg = m_numreg;
        wMc.descrizione = descrizione;
        // Account, document date and document number joined into one value; the zero-padded numdoc
        // keeps its last part at six characters.
        if (partita) wMc.partita = conto + wMc.datadoc + wMc.numdoc;
        wMc.contodata = conto + wMc.datareg;
        wMc.datanumero = wMc.datareg + wMc.numdoc;
        wMc.tipo = m_p.tipo;
        gEsitoArchivio = VmxPut(hMc, chiaveMc(n), wMc, 1);
        SegnalaErroreArchivio(OpScrittura, catalogo::mc.numero, posizione);
        if (gEsitoArchivio != 0) return false;
        VmxFlush(hMc);
        return true;
    }

    const ParametriChiusura& m_p;
    const QList<ContoScelto>& m_conti;
    const QString m_data;
    const QString m_numdoc;
    const QString m_transito;
    QString m_numeroTransito;
    RecPc m_transitoLetto;
    RecPcTesta m_letto; // each chosen account, read again: only its description and amount are set
    QString m_numreg;
    // These three are set only once the lock or the opening has succeeded, so the release touches
    // nothing that was not obtained.
    bool m_piano = false;
    bool m_mc = false;
    bool m_mcAperto = false;
};

} // namespace

const ParametriChiusura& ParametriCHE()
{
    // Static, because the window and the run keep a reference to it rather than a copy.
    static const ParametriChiusura p { QStringLiteral("e"), false, false, true, &RecCt::chiusuraeco,
        false, QStringLiteral("ce"), QStringLiteral("Chiusura a profitti e perdite"),
        QStringLiteral("La chiusura dei conti economici non è stata effettuata"), posizioni(1041) };
    return p;
}

const ParametriChiusura& ParametriCHP()
{
    static const ParametriChiusura p { QStringLiteral("p"), false, false, true, &RecCt::chiusurapat,
        false, QStringLiteral("cp"), QStringLiteral("Chiusura conto"),
        QStringLiteral("La chiusura dei conti patrimoniali non è stata effettuata"),
        posizioni(1053) };
    return p;
}

const ParametriChiusura& ParametriBAP()
{
    // Built in a lambda so that one position can be changed after posizioni has laid out the
    // block, while the result stays const.
    static const ParametriChiusura p = [] {
        ParametriChiusura b { QStringLiteral("p"), true, true, false, &RecCt::apertura, true,
            QStringLiteral("ap"), QStringLiteral("Bilancio apertura"),
            QStringLiteral("Il bilancio di apertura non è stato effettuato"), posizioni(1065) };
        b.pos.numeroConto.scrittura = 10669; // not 1069
        return b;
    }();
    return p;
}

bool LeggiMarca(const ParametriChiusura& p, bool& fatta)
{
    QString valore, chiave;
    // When the read fails, fatta is left as the caller had it, so it means something only after a
    // true result.
    gEsitoArchivio = VmxGet(hCt, 0, 1, QStringLiteral("1"), valore, chiave, rCt);
    SegnalaErroreArchivio(OpLettura, catalogo::ct.numero, p.pos.letturaStato);
    if (gEsitoArchivio != 0) return false;
    fatta = rCt.*p.marca == kFatta;
    return true;
}

bool ScegliConti(const ParametriChiusura& p, QList<ContoScelto>& conti)
{
    // The list holds this walk only. After a false result it may be partly filled and must not be
    // used.
    conti.clear();
    // Only the fields the choice looks at: a chart of tens of thousands of customers is read whole.
    vmx::Lettura lettura(hPc, 1, { 6, 7, 8, 9, 12, 17 });
    QString chiave;
    RecPcTesta r;
    int esito = 0;
    while ((esito = lettura.prossimo(chiave, r)) == 0) {
        if (r.livello == QLatin1String("m") || r.livello == QLatin1String("cc")) continue;
        if (r.natura != p.natura || importoDi(p, r) == 0) continue;
        conti.append({ chiave, r.mastro, r.conto });
    }
    // The loop ends on any non-zero outcome, so the end of the chart has to be told apart from a
    // read that failed.
    return ScansioneCompleta(esito, catalogo::pc.numero, p.pos.letturaConto);
}

EsitoChiusura EseguiChiusura(
    const ParametriChiusura& p, const DatiChiusura& dati, const QList<ContoScelto>& conti)
{
    // Tested first because calling an empty std::function throws. It runs before the transaction
    // starts, so what it changes is not part of the unit.
    if (dopoLaScelta()) dopoLaScelta()();
    vmx::InizioTransazione();
    StatoFineAnno stato;
    if (!stato.blocca(p.pos.letturaStato)) {
        vmx::AnnullaTransazione();
        return EsitoChiusura::Fallita;
    }
    // LeggiMarca read the mark without a lock, so another workstation may have set it since; under
    // the lock the answer holds until the end of the run.
    if (stato.stato().*p.marca == kFatta) {
        vmx::AnnullaTransazione();
        return EsitoChiusura::GiaEffettuata;
    }
    // The journal is closed when the corsa ends, after the unit.
    Corsa corsa(p, dati, conti);
    bool ok = corsa.blocca() && corsa.scrivi();
    corsa.sblocca();
    const QString data = DataInArchivio(dati.data);
    // The && leaves the status record untouched when the lines or the postings have failed.
    ok = ok
        && stato.scrivi(
            [&](RecCt& ct) {
                ct.*p.marca = kFatta;
                if (p.dataApertura) ct.dataapertura = data;
            },
            p.pos.scritturaStato);
    if (!ok) {
        vmx::AnnullaTransazione();
        return EsitoChiusura::Fallita;
    }
    // The commit itself can fail, and only its success makes the run Eseguita.
    gEsitoArchivio = vmx::FineTransazione();
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpScrittura, catalogo::ct.numero, p.pos.scritturaStato);
        return EsitoChiusura::Fallita;
    }
    return EsitoChiusura::Eseguita;
}

namespace prova {

void DopoLaScelta(std::function<void()> azione)
{
    dopoLaScelta() = std::move(azione);
}

} // namespace prova

} // namespace fineanno
