/*
 * Computes a VAT settlement from the year's registers and prints it line by line.
 * CorpoLiquidazione totals one register at a time into a single borrowed table, has
 * PaginaLiquidazione print that section, and keeps the VAT it returns for the closing balance. The
 * scans go through ScorriRegistro, which hands copied lines to a callback that decides what is
 * summed and what is recorded in an impronta. Archive handles, records and the outcome code are
 * globals, so scans run one after another. IniziaDocumento and ConcludiDocumento bracket the
 * printing on one shared surface.
 */
#include "iva/liquidazione/liquidazione.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "iva/arrotondamento.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/stampa.h"

#include <cmath>

namespace {

const QString kImportoBlocco = QStringLiteral("##,###,###,###");
// Ends in 0 where the block picture ends in #, so that a closing line always shows a digit, even
// for a zero amount.
const QString kImportoSaldo = QStringLiteral("##,###,###,##0");
const QString kTestaAliquota = QStringLiteral("Aliquota             Imponibile       Imposta");
const QString kTestaArticolo = QStringLiteral("Articolo           Imponibile  ");

int numeroArchivio(RegistroIva r)
{
    switch (r) {
    case RegistroIva::Acquisti:
        return catalogo::ia.numero;
    case RegistroIva::Vendite:
        return catalogo::iv.numero;
    case RegistroIva::Corrispettivi:
        break;
    }
    return catalogo::ic.numero;
}

void apri(RegistroIva r)
{
    switch (r) {
    case RegistroIva::Acquisti:
        ApriIa();
        break;
    case RegistroIva::Vendite:
        ApriIv();
        break;
    case RegistroIva::Corrispettivi:
        ApriIc();
        break;
    }
}

void chiudi(RegistroIva r)
{
    switch (r) {
    case RegistroIva::Acquisti:
        ChiudiIa();
        break;
    case RegistroIva::Vendite:
        ChiudiIv();
        break;
    case RegistroIva::Corrispettivi:
        ChiudiIc();
        break;
    }
}

// Each read overwrites the register's global record; the fields are copied into `riga`, so the
// callers work on one type. `riga` is filled only on OK and otherwise keeps the previous line.
int leggi(RegistroIva r, RigaRegistroIva& riga)
{
    QString valore, chiave;
    int esito = vmx::NON_TROVATO;
    switch (r) {
    case RegistroIva::Acquisti:
        esito = VmxGet(hIa, 0, 2, QString(), valore, chiave, rIa);
        if (esito == vmx::OK)
            riga = { rIa.mese, rIa.codiva, rIa.registro, rIa.imponibile, rIa.importoiva, chiave };
        break;
    case RegistroIva::Vendite:
        esito = VmxGet(hIv, 0, 2, QString(), valore, chiave, rIv);
        if (esito == vmx::OK)
            riga = { rIv.mese, rIv.codiva, rIv.registro, rIv.imponibile, rIv.importoiva, chiave };
        break;
    case RegistroIva::Corrispettivi:
        esito = VmxGet(hIc, 0, 2, QString(), valore, chiave, rIc);
        if (esito == vmx::OK)
            riga = { rIc.mese, rIc.codiva, rIc.registro, rIc.imponibile, rIc.importoiva, chiave };
        break;
    }
    return esito;
}

// rightJustified pads but does not cut: a text longer than `larghezza` is printed whole and pushes
// the rest of its line to the right.
QString importo(double valore, int larghezza, const QString& picture = kImportoBlocco)
{
    return Format(valore, picture).rightJustified(larghezza);
}

} // namespace

bool ScorriRegistro(
    RegistroIva registro, int posizione, const std::function<void(const RigaRegistroIva&)>& riga)
{
    apri(registro);
    // A failed open returns before any line is handed over, so the callback may never have run
    // when the result is false.
    if (gEsitoArchivio != vmx::OK) return false;
    if (registro != RegistroIva::Corrispettivi) {
        const qint32 h = registro == RegistroIva::Acquisti ? hIa : hIv;
        // The result of VmxBOF is replaced with OK at once: the reads that follow decide whether
        // the scan succeeded.
        gEsitoArchivio = VmxBOF(h, 0);
        gEsitoArchivio = vmx::OK;
    }
    RigaRegistroIva r;
    int esito;
    while ((esito = leggi(registro, r)) == vmx::OK) riga(r);
    // The code that ended the loop tells a finished register from a failed read. The register is
    // closed in both cases, so the next scan can open it afresh.
    const bool letto = ScansioneCompleta(esito, numeroArchivio(registro), posizione);
    chiudi(registro);
    return letto;
}

namespace {

// A line a final settlement of `periodo` rests on, into `impronta` when there is one.
void improntaRiga(ImprontaStampa* impronta, RegistroIva registro, const Periodo& periodo,
    const RigaRegistroIva& r)
{
    // In a settlement of the 2nd quarter, an April line goes to Aggiungi, a February line to
    // AggiungiPrecedente and a July line nowhere.
    if (!impronta || !periodo.FinoAFine(r.mese)) return;
    const char* archivio = registro == RegistroIva::Acquisti
        ? catalogo::ia.codice
        : (registro == RegistroIva::Vendite ? catalogo::iv.codice : catalogo::ic.codice);
    if (periodo.Comprende(r.mese))
        impronta->Aggiungi(
            archivio, r.chiave, r.mese, r.codiva, r.registro, r.imponibile, r.importoiva);
    else
        impronta->AggiungiPrecedente(
            archivio, r.chiave, r.mese, r.codiva, r.registro, r.imponibile, r.importoiva);
}

// Common to both TotalizzaRegistro and to the body. A null `numero` takes the lines of every VAT
// register. After a false result the table holds the sums of the lines read until then and must
// not be used as a total.
bool totalizza(RegistroIva registro, const Periodo& periodo, const QString* numero,
    TabellaIva& tabella, int posizione, ImprontaStampa* impronta = nullptr)
{
    tabella.Azzera();
    return ScorriRegistro(registro, posizione, [&](const RigaRegistroIva& r) {
        // Recorded before the filters: the impronta also wants lines from the months before the
        // period, which the table leaves out.
        improntaRiga(impronta, registro, periodo, r);
        if (numero && r.registro != *numero) return;
        if (periodo.Comprende(r.mese)) tabella.Aggiungi(r.codiva, r.imponibile, r.importoiva);
    });
}

} // namespace

bool TotalizzaRegistro(
    RegistroIva registro, const Periodo& periodo, TabellaIva& tabella, int posizione)
{
    return totalizza(registro, periodo, nullptr, tabella, posizione);
}

bool TotalizzaRegistro(RegistroIva registro, const Periodo& periodo, const QString& numero,
    TabellaIva& tabella, int posizione)
{
    return totalizza(registro, periodo, &numero, tabella, posizione);
}

// Unlike totalizza, this takes the lines from January on, not just the period's, and fills the
// same table with a subset of the purchases. The table is therefore ready for Ventila, but no
// longer holds the period's purchase totals.
bool AcquistiVentilati(const Periodo& periodo, const std::array<QString, 5>& esclusi,
    TabellaIva& tabella, int posizioneRicerca, int posizioneScansione, ImprontaStampa* impronta)
{
    tabella.Azzera();
    LettureRapporto ricerche;
    const bool letto
        = ScorriRegistro(RegistroIva::Acquisti, posizioneScansione, [&](const RigaRegistroIva& r) {
              // Comes before the early return, so the impronta goes on receiving lines that the
              // split skips, even after a failed look-up.
              improntaRiga(impronta, RegistroIva::Acquisti, periodo, r);
              // After a failed look-up the split is unknown: nothing more is looked up or told.
              if (ricerche.Fallita() || !periodo.FinoAFine(r.mese)) return;
              QString valore, chiave;
              // `ricerche` remembers a failure across the callback's calls. A missing code is not
              // a failure: it drops its own line and the scan continues.
              const EsitoChiave esito
                  = ricerche.Esito(VmxGet(hCiva, 1, 1, r.codiva, valore, chiave, rCiva),
                      catalogo::civa.numero, posizioneRicerca);
              if (esito == EsitoChiave::Fallita) return;
              if (esito == EsitoChiave::Assente) {
                  // A code missing from the table is told and leaves the line out.
                  SegnalaErroreArchivio(OpLettura, catalogo::civa.numero, posizioneRicerca);
                  return;
              }
              // rCiva holds the row just looked up, so this test has to follow the successful
              // look-up of the same line.
              if (rCiva.indetraibile != 0 || rCiva.aliquota <= 0) return;
              for (const QString& escluso : esclusi)
                  if (r.codiva == escluso) return;
              tabella.Aggiungi(r.codiva, r.imponibile, r.importoiva);
          });
    return letto && !ricerche.Fallita();
}

// Each row's share of the receipts is its gross purchases over the total gross. With 1,000 + 200
// at 20% and 1,000 + 100 at 10%, the gross is 2,300; receipts of 4,600 give shares of 2,400 and
// 2,200, that is 2,000 + 400 and 2,000 + 200.
Ventilazione Ventila(const TabellaIva& tabella, double corrispettivi)
{
    double lordo = 0;
    for (int r = 0; r < TabellaIva::kRighe; ++r)
        lordo += tabella[r].imponibile + tabella[r].imposta;
    Ventilazione v;
    // With no gross purchases there is nothing to split by.
    if (lordo == 0) return v;
    for (int r = 0; r < TabellaIva::kRighe; ++r) {
        const RigaIva& riga = tabella[r];
        if (riga.imponibile <= 0) continue;
        const double quota = (riga.imposta + riga.imponibile) * corrispettivi / lordo;
        VoceVentilazione voce;
        voce.aliquota = riga.aliquota;
        // The share includes VAT, so the taxable part is taken out by dividing: at 20%, 1,000 /
        // 1.2 = 833.33.
        voce.imponibile = quota / ((riga.aliquota + 100) / 100);
        // Adding 0.5 before Int rounds to the nearest lira: 166.67 becomes 167.17 and then 167.
        voce.imposta = Int(riga.aliquota * voce.imponibile / 100 + 0.5);
        v.voci.append(voce);
        v.imponibile += voce.imponibile;
        v.imposta += voce.imposta;
    }
    return v;
}

// `mese` indexes gMesi directly, so a monthly period must hold a valid month; a quarterly one uses
// only `trimestre`.
QString TitoloPeriodo(const Periodo& p)
{
    return p.tipo == Periodo::Tipo::Mensile
        ? QStringLiteral("LIQUIDAZIONE IVA  Mese: ") + gMesi[p.mese]
        : QStringLiteral("LIQUIDAZIONE IVA  %1° Trimestre").arg(p.trimestre);
}

QString TestoAliquota(double aliquota)
{
    // The 'g' format drops trailing zeros, and 15 significant digits keep the binary tail of a
    // decimal rate out of the text.
    return QString::number(aliquota, 'g', 15);
}

PaginaLiquidazione::PaginaLiquidazione(VsPrinter& vs, FormaPagina forma)
    : m_vs(vs)
    , m_forma(std::move(forma))
    , m_regolaLunga(String(95, Chr(175)))
    , m_regola(String(50, Chr(175)))
{
}

void PaginaLiquidazione::Riga(const QString& testo)
{
    m_vs.RigaTesto(testo);
}

// Both branches print four lines, so what follows the heading falls on the same line of the page
// with or without the company data.
void PaginaLiquidazione::Testata()
{
    for (int n = 1; n <= m_forma.righeIniziali; ++n) Riga(QString());
    Riga(m_regolaLunga);
    Riga(m_forma.titolo);
    if (m_forma.intestazione) {
        Riga(rDataz.ragsoc);
        Riga(rDataz.indirizzo);
        Riga(rDataz.citta);
        Riga(QStringLiteral("P.IVA ") + rDataz.partitaiva);
    } else {
        for (int n = 0; n < 4; ++n) Riga(QString());
    }
    Riga(m_regolaLunga);
    Riga(QStringLiteral(" "));
}

// The columns take 4 + 13 + 14 + 14 characters. The totals start with 17 blanks, which is 4 + 13,
// so changing a width here means changing it there too.
QString PaginaLiquidazione::rigaAliquota(
    const QString& aliquota, double imponibile, double imposta) const
{
    return aliquota.leftJustified(4) + Space(13) + importo(imponibile, 14) + importo(imposta, 14);
}

// Prints the table rows that belong to one block, then their totals. The result is the VAT of the
// printed rows; for Esente it stays 0, because that block neither prints nor sums VAT.
double PaginaLiquidazione::blocco(const TabellaIva& tabella, Blocco b, bool conImposta)
{
    const bool esente = b == Blocco::Esente;
    Riga(b == Blocco::Normale           ? QStringLiteral("IVA NORMALE")
            : b == Blocco::Indetraibile ? QStringLiteral("IVA INDETRAIBILE")
                                        : QStringLiteral("ESENTE - NON SOGGETTO"));
    Riga(esente ? kTestaArticolo : kTestaAliquota);
    double imponibile = 0, imposta = 0;
    for (int r = 0; r < TabellaIva::kRighe; ++r) {
        const RigaIva& riga = tabella[r];
        bool stampata;
        // With `conImposta`, a zero-rate row holding only VAT, say taxable 0 and VAT 500, is
        // listed by its description; without it the row is skipped.
        if (esente)
            stampata
                = riga.aliquota == 0 && (riga.imponibile != 0 || (conImposta && riga.imposta != 0));
        else
            stampata = (riga.imponibile != 0 || riga.imposta != 0) && riga.aliquota != 0
                && (b == Blocco::Normale ? riga.indetraibile == 0 : riga.indetraibile > 0);
        if (!stampata) continue;
        imponibile += riga.imponibile;
        if (esente) {
            Riga(riga.descrizione.leftJustified(15) + importo(riga.imponibile, 14));
        } else {
            imposta += riga.imposta;
            Riga(rigaAliquota(TestoAliquota(riga.aliquota), riga.imponibile, riga.imposta));
        }
    }
    Riga(m_regola);
    Riga(esente ? Space(15) + importo(imponibile, 14)
                : Space(17) + importo(imponibile, 14) + importo(imposta, 14));
    Riga(m_regola);
    return imposta;
}

// Only the first block's VAT is kept. The results of the other two are dropped, so non-deductible
// VAT appears on the page but does not enter the balance.
double PaginaLiquidazione::SezioneAcquisti(const TabellaIva& tabella)
{
    Riga(QStringLiteral("                   IVA ACQUISTI"));
    Riga(m_regola);
    const double imposta = blocco(tabella, Blocco::Normale, false);
    if (m_forma.separaBlocchi) Riga(QStringLiteral("  "));
    blocco(tabella, Blocco::Indetraibile, false);
    if (m_forma.separaBlocchi) Riga(QStringLiteral("  "));
    blocco(tabella, Blocco::Esente, m_forma.esenteAcquistiConImposta);
    Riga(QStringLiteral(" "));
    Riga(QStringLiteral(" "));
    return imposta;
}

double PaginaLiquidazione::SezioneVendite(const TabellaIva& tabella)
{
    Riga(QStringLiteral("                   IVA VENDITE "));
    Riga(m_regola);
    const double imposta = blocco(tabella, Blocco::Normale, false);
    if (m_forma.separaBlocchi) Riga(QStringLiteral("  "));
    blocco(tabella, Blocco::Esente, false);
    Riga(QStringLiteral(" "));
    Riga(QStringLiteral(" "));
    return imposta;
}

// There is one block for all codes, so the VAT returned includes every row, whatever its rate or
// deductibility.
double PaginaLiquidazione::Corrispettivi(const TabellaIva& tabella)
{
    Riga(QStringLiteral("                  CORRISPETTIVI"));
    Riga(m_regola);
    Riga(kTestaAliquota);
    double imponibile = 0, imposta = 0;
    for (int r = 0; r < TabellaIva::kRighe; ++r) {
        const RigaIva& riga = tabella[r];
        if (riga.imponibile == 0 && riga.imposta == 0) continue;
        // A row without a rate shows its description instead, padded to 17 characters to keep the
        // amounts in their columns.
        if (riga.aliquota != 0)
            Riga(rigaAliquota(TestoAliquota(riga.aliquota), riga.imponibile, riga.imposta));
        else
            Riga(riga.descrizione.leftJustified(17) + importo(riga.imponibile, 14)
                + importo(riga.imposta, 14));
        imponibile += riga.imponibile;
        imposta += riga.imposta;
    }
    Riga(m_regola);
    Riga(Space(17) + importo(imponibile, 14) + importo(imposta, 14));
    Riga(m_regola);
    Riga(QStringLiteral("  "));
    return imposta;
}

double PaginaLiquidazione::BloccoVentilazione(const Ventilazione& v)
{
    Riga(QStringLiteral("           VENTILAZIONE IVA CORRISPETTIVI"));
    Riga(m_regola);
    Riga(kTestaAliquota);
    // An entry whose VAT rounds to 0 is not listed, yet the totals come from `v` and include its
    // taxable amount. At 4%, a taxable 10 gives Int(0.4 + 0.5) = 0.
    for (const VoceVentilazione& voce : v.voci)
        if (voce.imposta > 0)
            Riga(rigaAliquota(TestoAliquota(voce.aliquota), voce.imponibile, voce.imposta));
    Riga(m_regola);
    Riga(Space(17) + importo(v.imponibile, 14) + importo(v.imposta, 14));
    Riga(QStringLiteral(" "));
    Riga(QStringLiteral(" "));
    return v.imposta;
}

// A positive balance is a credit and a negative one a debit; the label carries the sign and the
// amount is printed without it. With 50,000 carried, purchases 300,000, sales 500,000 and receipts
// 100,000, the balance is -250,000, printed as "Iva a debito:" 250,000. A zero is labelled as a
// credit.
double PaginaLiquidazione::Saldo(
    double precedente, double acquisti, double vendite, double corrispettivi)
{
    const auto riga = [this](const QString& etichetta, double valore) {
        Riga(etichetta + importo(valore, 15, kImportoSaldo));
    };
    riga(precedente < 0 ? QStringLiteral("Debito precedente :")
                        : QStringLiteral("Credito precedente:"),
        std::abs(precedente));
    riga(QStringLiteral("Iva acquisti:      "), acquisti);
    riga(QStringLiteral("Iva vendite:       "), vendite);
    riga(QStringLiteral("Iva corrispettivi: "), corrispettivi);
    Riga(m_regola);
    const double saldo = precedente + acquisti - vendite - corrispettivi;
    riga(saldo < 0 ? QStringLiteral("Iva a debito:      ") : QStringLiteral("Iva a credito:     "),
        std::abs(saldo));
    Riga(m_regola);
    Riga(QStringLiteral(" "));
    return saldo;
}

// Each total must be printed before the next scan, which clears the table. The VAT figures are
// kept in local variables for the closing lines.
EsitoLiquidazione CorpoLiquidazione(PaginaLiquidazione& pagina, const Periodo& periodo,
    TabellaIva& tabella, double precedente, const SceltaVentilazione* ventilazione,
    const PosizioniLiquidazione& posizioni, ImprontaStampa* impronta)
{
    EsitoLiquidazione esito;
    // Both flags drop together and the balance stays 0; the caller has to look at `letta` before
    // using it, and to cancel the document already begun.
    const auto fallita = [&esito] {
        esito.integra = esito.letta = false;
        return esito;
    };
    if (!totalizza(RegistroIva::Acquisti, periodo, nullptr, tabella, posizioni.acquisti, impronta))
        return fallita();
    double acquisti = pagina.SezioneAcquisti(tabella);
    if (!totalizza(RegistroIva::Vendite, periodo, nullptr, tabella, posizioni.vendite, impronta))
        return fallita();
    double vendite = pagina.SezioneVendite(tabella);
    double corrispettivi = 0;
    if (!ventilazione) {
        if (!totalizza(RegistroIva::Corrispettivi, periodo, nullptr, tabella,
                posizioni.corrispettivi, impronta))
            return fallita();
        corrispettivi = pagina.Corrispettivi(tabella);
    } else {
        // With the ventilation the receipts register is not read: the table is refilled with
        // purchases and the typed amount is split over them.
        if (!AcquistiVentilati(periodo, ventilazione->esclusi, tabella,
                posizioni.ricercaVentilazione, posizioni.ventilazione, impronta))
            return fallita();
        corrispettivi = pagina.BloccoVentilazione(Ventila(tabella, ventilazione->importo));
    }
    // Rounded only after the sections have printed their amounts in full, and before the sum, so
    // that the balance follows from the figures shown in the closing lines. `precedente` is used
    // as it comes.
    acquisti = ArrotondaMigliaia(acquisti);
    vendite = ArrotondaMigliaia(vendite);
    corrispettivi = ArrotondaMigliaia(corrispettivi);
    esito.saldo = pagina.Saldo(precedente, acquisti, vendite, corrispettivi);
    return esito;
}

// Repeats the body's scans without totals or printing. The chain stops at the first failed
// register, and `impronta` then holds only part of the lines, so it is usable only after true.
bool ImprontaLiquidazione(const Periodo& periodo, bool ventilazione,
    const PosizioniLiquidazione& posizioni, ImprontaStampa& impronta)
{
    const auto scorri = [&](RegistroIva registro, int posizione) {
        return ScorriRegistro(registro, posizione,
            [&](const RigaRegistroIva& r) { improntaRiga(&impronta, registro, periodo, r); });
    };
    return scorri(RegistroIva::Acquisti, posizioni.acquisti)
        && scorri(RegistroIva::Vendite, posizioni.vendite)
        && (ventilazione || scorri(RegistroIva::Corrispettivi, posizioni.corrispettivi));
}

bool ImportoVentilazioneInserito(bool ventilazione, double importo)
{
    // A negative amount is refused like a zero one; without the ventilation the amount is not
    // looked at.
    if (!ventilazione || importo > 0) return true;
    MsgBox(
        QStringLiteral("Non è stato inserito l'importo"), vbExclamation, QStringLiteral("Errore"));
    return false;
}

// The surface belongs to the single ANTEP instance and is only borrowed, so one document must be
// ended or cancelled before another begins.
VsPrinter& IniziaDocumento(bool anteprima, const QString& documento)
{
    VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
    // Switched on before InizioDoc, so that the document starts in preview; otherwise the mode is
    // left as it was found.
    if (anteprima) vs.Anteprima(true);
    vs.Azione(VsPrinter::InizioDoc);
    vs.NomeDocumento(documento);
    vs.Carattere(gCarattereStampa);
    vs.Dimensione(gDimensioneCarattere);
    return vs;
}

bool ConcludiDocumento(VsPrinter& vs, bool anteprima)
{
    vs.Azione(VsPrinter::FineDoc);
    if (anteprima) return ANTEP::Mostra();
    // The outcome is read before the mode changes, and the preview mode is then left off for the
    // next document.
    const bool stampato = vs.Stampato();
    vs.Anteprima(false);
    return stampato;
}

// The comparison is strict: with a minimum of 50,000, a debit of 30,000 is carried as -30,000,
// while one of exactly 50,000 leaves 0. A credit of 120,000 is carried whole.
double SaldoRiportato(double saldo, double minimo)
{
    return saldo > 0 || std::abs(saldo) < minimo ? saldo : 0.0;
}

void SegnalaSaldoNonMemorizzato()
{
    MsgBox(QStringLiteral("Il saldo della liquidazione non è stato memorizzato"), vbExclamation,
        QStringLiteral("Errore"));
}
