/*
 * Lists the journal's registrations from a date, a page at a time, and deletes the journal lines
 * of the one chosen. Leaving the date field runs Riempi, which opens the journal on first use;
 * Command3_Click goes on from where that reading stopped, because the position belongs to the
 * handle m_hMc. Command2_Click takes the registration number from the hidden end of the chosen
 * line and passes it to Elimina. There the lines are read again under the lock, Rifiutata may
 * forbid the deletion, and the list is trimmed only once the transaction has been committed.
 */
#include "primanota/giornale/annsr.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/scadenze.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/icone.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/acquisti/rimozioneacquisto.h"
#include "primanota/giornale/elencogiornale.h"
#include "primanota/giornale/righegiornale.h"
#include "primanota/giornale/stampagiornale.h"
#include "primanota/registrazione.h"
#include "primanota/rimozione.h"
#include "primanota/vendite/rimozionevendita.h"
#include "shell/campodata.h"
#include "shell/elencofisso.h"
#include "shell/globali_shell.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kColonne = QStringLiteral(" Data  N. e Data doc.  Descrizione mov.               "
                                        "Sottoconto                          Dare      Avere");
// Compared as text with eight-digit dates it is never exceeded: "20241231" sorts below it. A page
// therefore ends when it is full or when the index gives no more lines, not at an end date.
const QString kFineAnno = QStringLiteral("99999999");
constexpr int kIndiceNumreg = 8;
constexpr int kIndiceConto = 3; // of the due dates
// Where the reporter names this window's own calls.
constexpr int kPosizioneApertura = 2201;
constexpr int kPosizioneLettura = 2202;
constexpr int kPosizioneScadenze = 2203;
constexpr int kPosizioneCancellazione = 2204;

// The journal lines of registration numreg; false after a failed read (reported).
bool righeRegistrazione(qint32 h, const QString& numreg, QList<RecMc>& righe)
{
    RecMc r;
    QString valore, chiave;
    // Operation 1 finds the first line with this number and operation 2 steps to the next in index
    // order. The index runs on into other registrations, so the loop has to compare numreg at each
    // step.
    int esito = VmxGet(h, kIndiceNumreg, 1, numreg, valore, chiave, r);
    while (esito == 0 && r.numreg == numreg) {
        righe << r;
        esito = VmxGet(h, kIndiceNumreg, 2, QString(), valore, chiave, r);
    }
    // Zero means the loop stopped at another registration's line. NON_TROVATO is a normal end too:
    // a number that is not in the journal gives true with an empty list, and the caller must test
    // for that.
    if (esito == 0 || esito == vmx::NON_TROVATO) return true;
    gEsitoArchivio = esito;
    SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, kPosizioneLettura);
    return false;
}

// Whether a due date of the accounts `conti` in `archivio` (sd or sf) was settled by numreg.
// nullopt after a failed open or read (reported).
template <class R>
std::optional<bool> saldataDa(
    const Archivio& archivio, const QStringList& conti, const QString& numreg, QString R::*parte)
{
    // The archive has its own handle for this search, and each way out after a successful open
    // closes it. The member pointer parte says which field holds the account, so one body serves
    // both sd and sf.
    qint32 h = 0;
    gEsitoArchivio = VmxOpen(nomeArchivio(archivio), 0, 3, h);
    SegnalaErroreArchivio(OpApertura, archivio.numero, kPosizioneScadenze);
    if (gEsitoArchivio != 0) return std::nullopt;
    std::optional<bool> trovata = false;
    for (const QString& conto : conti) {
        R r;
        QString valore, chiave;
        int esito = VmxGet(h, kIndiceConto, 1, conto, valore, chiave, r);
        while (esito == 0 && r.*parte == conto) {
            // Both conditions are needed: the due date has a settlement date, and riserva names
            // this registration as the one that settled it.
            if (!r.datasaldo.isEmpty() && r.riserva == numreg) {
                VmxClose(h);
                return true;
            }
            esito = VmxGet(h, kIndiceConto, 2, QString(), valore, chiave, r);
        }
        // An account without due dates is no error, and the search goes on with the next one.
        if (esito != 0 && esito != vmx::NON_TROVATO) {
            gEsitoArchivio = esito;
            SegnalaErroreArchivio(OpLettura, archivio.numero, kPosizioneScadenze);
            // A search cut short must not pass for "none found", so the answer becomes unknown and
            // the caller refuses the deletion.
            trovata = std::nullopt;
            break;
        }
    }
    VmxClose(h);
    return trovata;
}

} // namespace

annsr::annsr()
    : Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , TEXT1(new CampoData(this))
    , Label3(new QLabel(kColonne, this))
    , List1(new QListWidget(this))
    , Command3(new QPushButton(QStringLiteral("&>>"), this))
    , Command2(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command1(new QPushButton(QStringLiteral("&Annulla"), this))
    , Label2(
          new QLabel(QStringLiteral("Attenzione: viene cancellata solo la registrazione di prima "
                                    "nota. Dopo la cancellazione si deve effettuare"),
              this))
    , Label4(
          new QLabel(QStringLiteral("la ricostruzione dei progressivi del piano dei conti."), this))
{
    setWindowTitle(QStringLiteral("Annullamento singola registrazione"));
    // The object destroys itself when closed, so it has to be created with new and not used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);

    // The heading ends at "Avere": the registration number at the end of each line stays out
    // of sight.
    ImpostaElencoFisso(Label3, List1, 107);
    lista::DaScegliere(List1);
    // The sample is one character longer than a ten-character date, which leaves some room in the
    // field.
    TEXT1->setMinimumWidth(
        QFontMetrics(TEXT1->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 8);
    TEXT1->setMaximumWidth(TEXT1->minimumWidth() + 16);
    Command3->setIcon(IconaTema(QStringLiteral("go-next")));
    Command2->setIcon(IconaTema(QStringLiteral("edit-delete")));
    Command1->setIcon(IconaTema(QStringLiteral("dialog-cancel")));

    auto* alto = new QHBoxLayout;
    alto->addWidget(Label1);
    alto->addWidget(TEXT1);
    alto->addStretch(1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(Command3);
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(Label3);
    layout->setSpacing(6);
    layout->addWidget(List1, 1);
    layout->addWidget(Label2);
    layout->addWidget(Label4);
    layout->addLayout(pulsanti);

    setTabOrder(TEXT1, List1);
    setTabOrder(List1, Command3);
    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Command1);

    campi::SoloCaratteri(TEXT1, QStringLiteral("0123456789"));
    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    // TEXT1_Valido is the check for the leave: it judges the date that TEXT1_LostFocus would set,
    // without setting it.
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::ImpostaPulsanti(this, nullptr, Command1);
    focus::Azione(Command2);
    connect(Command3, &QPushButton::clicked, this, &annsr::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &annsr::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &annsr::Command1_Click);

    // Its lines have a fixed width: a window the user cannot resize carries no resize handle
    // along its bottom edge.
    setFixedSize(sizeHint());
}

annsr::~annsr()
{
    VmxClose(m_hMc);
}

void annsr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show places the window and puts the focus on the date, from which the list is
    // filled when the user leaves it.
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Centrata);
        TEXT1->setFocus();
    }
}

void annsr::closeEvent(QCloseEvent* e)
{
    VmxClose(m_hMc);
    QDialog::closeEvent(e);
}

void annsr::TEXT1_GotFocus()
{
    PreparaCampoData(TEXT1);
    // The list belongs to the date being replaced, so it is emptied before a new one is typed.
    List1->clear();
}

bool annsr::TEXT1_Valido() const
{
    QString data = TEXT1->Text() == gMascheraData ? gOggi : TEXT1->Text();
    return ControllaDataAnno(data);
}

void annsr::TEXT1_LostFocus()
{
    // The mask must give way to today's date before Riempi runs, because Riempi reads the field's
    // text directly.
    if (TEXT1->Text() == gMascheraData) TEXT1->setText(gOggi);
    if (!TEXT1_Valido()) {
        TEXT1->setFocus();
        return;
    }
    // A list whose read failed is read again at the next leave, of the date as typed.
    if (!Riempi()) TEXT1->setFocus();
}

bool annsr::Riempi()
{
    Clessidra clessidra;
    List1->clear();
    // The journal is opened by the first list and stays open, with its reading, until the
    // window closes.
    if (m_hMc == 0) {
        gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::mc), 0, 3, m_hMc);
        SegnalaErroreArchivio(OpApertura, catalogo::mc.numero, kPosizioneApertura);
        if (gEsitoArchivio != 0) {
            // Zero means "not open" throughout this class: the next Riempi tries the open again,
            // while Command3_Click and Elimina do nothing.
            m_hMc = 0;
            return false;
        }
    }
    giornale::ElencoGiornale elenco(m_hMc, giornale::RigaRevisione);
    // "tt" lets every kind of registration through. The final 0 keeps accounts missing from the
    // chart unreported; a chart that cannot be read is still reported, once a page.
    const QStringList righe
        = elenco.Prima(DataInArchivio(TEXT1->Text()), kFineAnno, QStringLiteral("tt"), 0);
    if (!giornale::LetturaCompleta(elenco.esito(), kPosizioneLettura)) return false;
    List1->addItems(righe);
    return true;
}

// A new ElencoGiornale can continue the old reading because Seguente just steps on from the
// handle's position. The new page replaces the previous one, and past the last line the list stays
// empty.
void annsr::Command3_Click()
{
    Clessidra clessidra;
    List1->clear();
    if (m_hMc == 0) return;
    giornale::ElencoGiornale elenco(m_hMc, giornale::RigaRevisione);
    const QStringList righe = elenco.Seguente(kFineAnno, QStringLiteral("tt"), 0);
    if (giornale::LetturaCompleta(elenco.esito(), kPosizioneLettura)) List1->addItems(righe);
}

void annsr::Command2_Click()
{
    const QListWidgetItem* scelta = List1->currentItem();
    const QString testo = scelta && scelta->isSelected() ? scelta->text() : QString();
    // With nothing selected the text is empty, so this one length test covers both a missing
    // choice and a row too short to be a journal line.
    if (testo.size() < 10) {
        Beep();
        MsgBox(QStringLiteral("Non è stata scelta nessuna registrazione"), vbExclamation,
            QStringLiteral("Errore"));
        return;
    }
    if (MsgBox(QStringLiteral("Cancellare la registrazione?"), 292, QStringLiteral("Attenzione"))
        != vbYes)
        return;
    // kInizioNumreg counts columns from 1 and mid() from 0, hence the subtraction.
    Elimina(testo.mid(giornale::kInizioNumreg - 1).trimmed());
    Command1->setFocus();
}

bool annsr::Rifiutata(const QString& numreg, const QList<RecMc>& righe)
{
    // The list must not be empty; Elimina has already left in that case. The kind of the first
    // line stands for the whole registration.
    const RecMc& prima = righe.first();
    // A document's due dates are looked for as its revision window names them: a sales
    // document's number carries its register in front.
    QList<primanota::ScadenzeRimosse> scadenze;
    // The removal objects are built only to learn which due dates belong to the document; nothing
    // is removed through them. Kinds not named here leave scadenze empty, and the loop below is
    // skipped.
    if (prima.tipo == QLatin1String("fv") || prima.tipo == QLatin1String("cv")
        || prima.tipo == QLatin1String("co"))
        scadenze = vendite::RimozioneVendita(prima.tipo, numreg, prima).scadenze;
    else if (prima.tipo == QLatin1String("fa"))
        scadenze = acquisti::RimozioneAcquisto(acquisti::Tipo::Fattura, numreg, prima).scadenze;
    for (primanota::ScadenzeRimosse& s : scadenze) {
        s.posCancellazione = kPosizioneScadenze;
        if (primanota::RifiutoPerSaldata(s)) return true;
    }
    // Only "if" and "pf" are searched for due dates they settled; any other kind that got this far
    // may be deleted.
    if (prima.tipo != QLatin1String("if") && prima.tipo != QLatin1String("pf")) return false;
    QStringList conti;
    for (const RecMc& r : righe) conti << r.conto;
    // Several lines may carry the same account: lines on A, B and A need two searches, not three.
    conti.removeDuplicates();
    // For "if" the due dates are sought in sd by cliente, for "pf" in sf by fornitore.
    const std::optional<bool> saldata = prima.tipo == QLatin1String("if")
        ? saldataDa(catalogo::sd, conti, numreg, &RecSd::cliente)
        : saldataDa(catalogo::sf, conti, numreg, &RecSf::fornitore);
    // Unknown counts as refused. No message is needed here, since saldataDa has already reported
    // the failure.
    if (!saldata) return true;
    if (*saldata) {
        Beep();
        MsgBox(QStringLiteral("Questa registrazione ha saldato delle scadenze. Eliminarla dalla "
                              "revisione prima nota."),
            vbExclamation, QStringLiteral("Errore"));
    }
    return *saldata;
}

void annsr::Elimina(const QString& numreg)
{
    if (m_hMc == 0) return;
    // The checks and the deletion run under one hold of the lock on "mc", so that no collection
    // settles a due date and no other workstation deletes the registration in between.
    vmx::InizioTransazione();
    gEsitoArchivio = BloccaRegistrazione();
    if (gEsitoArchivio != 0) {
        // The lock was not obtained, so there is nothing to release and only the transaction is
        // abandoned.
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, kPosizioneLettura);
        vmx::AnnullaTransazione();
        return;
    }
    QList<RecMc> righe;
    const bool letta = righeRegistrazione(m_hMc, numreg, righe);
    // A registration deleted meanwhile leaves nothing to do but show what the journal holds.
    if (letta && righe.isEmpty()) {
        // Once the lock is held, every way out releases it and then ends the transaction, here by
        // abandoning it. Riempi comes last, so the list is read again with neither still held.
        SbloccaRegistrazione();
        vmx::AnnullaTransazione();
        Riempi();
        return;
    }
    // The order of the test matters: after a failed read righe may be empty or partial, and
    // Rifiutata takes its first line.
    bool eliminata = letta && !Rifiutata(numreg, righe);
    if (eliminata) {
        primanota::Rimozione r;
        r.numreg = numreg;
        // Each line gets the same treatment, deletion alone, with no account reversed. That is why
        // the window warns that the progressives must be rebuilt afterwards.
        r.righe = [](qsizetype) { return primanota::SoloCancellazione(kPosizioneCancellazione); };
        // Any result other than Rimossa, such as a registration no longer found, leads to the
        // rollback below.
        eliminata = primanota::RimuoviRegistrazione(r, kPosizioneLettura)
            == primanota::EsitoRimozione::Rimossa;
    }
    SbloccaRegistrazione();
    if (eliminata) {
        gEsitoArchivio = vmx::FineTransazione();
        // The commit itself can fail; the deletion then counts as not done and the list keeps its
        // lines.
        eliminata = gEsitoArchivio == 0;
        if (!eliminata)
            SegnalaErroreArchivio(OpCancellazione, catalogo::mc.numero, kPosizioneCancellazione);
    } else {
        vmx::AnnullaTransazione();
    }
    if (!eliminata) return;
    // Command2_Click acts on a selected line, so the choice is dropped before rows disappear, lest
    // a neighbouring registration be left chosen.
    lista::NessunaScelta(List1);
    // Going backwards keeps the indexes still to be visited valid, since takeItem shifts the rows
    // after the one removed. It also hands the item to the caller, who must delete it.
    for (int i = List1->count() - 1; i >= 0; --i)
        if (List1->item(i)->text().mid(giornale::kInizioNumreg - 1) == numreg)
            delete List1->takeItem(i);
    // The separator that stood before the registration goes with it.
    for (int i = List1->count() - 1; i >= 0; --i) {
        // A separator is superfluous when another follows it or when it ends the list. Taking B
        // out of "separator, A, separator, B, separator, C" leaves two separators between A and C:
        // the second is followed by C and stays, the first is followed by a separator and goes.
        const bool seguito
            = i + 1 == List1->count() || List1->item(i + 1)->text() == giornale::kSeparatore;
        if (List1->item(i)->text() == giornale::kSeparatore && seguito) delete List1->takeItem(i);
    }
}

void annsr::Command1_Click()
{
    // close() passes through closeEvent, which closes the journal, and WA_DeleteOnClose then
    // destroys the window.
    close();
}
