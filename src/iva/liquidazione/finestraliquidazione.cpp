/*
 * Runs a settlement from the window's choices to a finished document. CampiVentilazione turns the
 * controls into an optional choice, which the window passes on in its request; StampaLiquidazione
 * then reads the table and the carried balances, prints the body and ends or cancels the document.
 * The inputs are read before the document is started, so a failure there leaves nothing to cancel.
 */
#include "iva/liquidazione/finestraliquidazione.h"

#include "iva/liquidazione/saldiiva.h"
#include "iva/tabellaiva.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

void CampiVentilazione::Prepara(int sinistra, int alto) const
{
    campi::SoloCaratteri(importo, QStringLiteral("0123456789"));
    etichettaEsclusi->setWordWrap(true);
    for (size_t i = 0; i < esclusi.size(); ++i) {
        CollocaTwips(esclusi[i], sinistra + 480 * int(i), alto, 375, 285);
        esclusi[i]->setMaxLength(2);
        esclusi[i]->setContextMenuPolicy(Qt::NoContextMenu);
    }
    Mostra();
}

void CampiVentilazione::Mostra() const
{
    const bool visibili = scelta->isChecked();
    etichettaImporto->setVisible(visibili);
    etichettaEsclusi->setVisible(visibili);
    importo->setVisible(visibili);
    for (QLineEdit* codice : esclusi) codice->setVisible(visibili);
}

// When the amount is refused, `ventilazione` keeps what it held before the call; it is replaced
// only once the check has passed.
bool CampiVentilazione::Leggi(std::optional<SceltaVentilazione>& ventilazione) const
{
    const double corrispettivi = Val(importo->text());
    if (!ImportoVentilazioneInserito(scelta->isChecked(), corrispettivi)) return false;
    ventilazione.reset();
    if (!scelta->isChecked()) return true;
    ventilazione = SceltaVentilazione { corrispettivi, {} };
    for (size_t i = 0; i < esclusi.size(); ++i) ventilazione->esclusi[i] = esclusi[i]->text();
    return true;
}

std::optional<EsitoStampaLiquidazione> StampaLiquidazione(const RichiestaLiquidazione& r)
{
    Clessidra clessidra;
    TabellaIva tabella;
    EsitoStampaLiquidazione esito;
    // Whether every read the balance rests on succeeded: a final run stores nothing otherwise.
    const EsitoChiave righe = tabella.Carica(r.posizioneCiva);
    // A table with a missing row still prints, but the run no longer counts as whole.
    esito.integra = righe == EsitoChiave::Trovata;
    // A table that could not be read is no table: nothing is printed or shown.
    if (righe == EsitoChiave::Fallita) {
        esito.letta = false;
        return esito;
    }
    RecSi si;
    // Without the carried balances the settlement would start from a balance it never read.
    if (!saldiiva::Leggi(si, r.posizioneSi)) return std::nullopt;

    VsPrinter& vs = IniziaDocumento(r.anteprima, r.documento);
    PaginaLiquidazione pagina(vs, r.forma);
    pagina.Testata();
    const EsitoLiquidazione corpo = CorpoLiquidazione(pagina, r.periodo, tabella,
        saldiiva::Valore(si, r.periodo.CasellaPrecedente()),
        r.ventilazione ? &*r.ventilazione : nullptr, r.posizioni, r.impronta);
    esito.saldo = corpo.saldo;
    // Accumulated rather than assigned, so a good body cannot hide a row missing from the table.
    esito.integra &= corpo.integra;
    esito.letta = corpo.letta;
    if (!esito.letta) {
        // The sections printed before the failed read are already in the document, so it is
        // cancelled and the preview mode switched off before returning.
        vs.Azione(VsPrinter::AnnullaDoc);
        vs.Anteprima(false);
        return esito;
    }
    for (const QString& nota : r.note) pagina.Riga(nota);
    clessidra.fine();
    esito.stampato = ConcludiDocumento(vs, r.anteprima);
    return esito;
}
