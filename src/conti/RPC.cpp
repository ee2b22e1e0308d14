/*
 * Adds entries to the chart of accounts at one of three levels: mastro, conto under a mastro,
 * sottoconto under a conto. The level button decides which parent list is visible and whether the
 * nature can be chosen. Command1_Click checks the input, reads the chosen parent, takes a number
 * and has pianoconti::Inserisci write the entry that componi builds in the shared wPc. The chart
 * is read through hPc without being opened here, so it must be open before the window is
 * constructed.
 */
#include "conti/RPC.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/contatori.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/vmx/ordine.h"
#include "piattaforma/vmx/vmx.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kPosizioneElenco = 3162;
constexpr int kPosizioneDescrizione = 3423;

// These codes are stored in livello and also serve as search keys in riempi, so changing one would
// cut off the entries already written with it.
const QString kMastro = QStringLiteral("m");
const QString kConto = QStringLiteral("cc");
const QString kSottoconto = QStringLiteral("s");

// The conti that hold customers, suppliers and agents take no sottoconti of the chart.
QString riservato(const QString& conto)
{
    if (conto == QLatin1String("00005"))
        return QStringLiteral("Il conto selezionato è riservato ai clienti");
    if (conto == QLatin1String("00006"))
        return QStringLiteral("Il conto selezionato è riservato ai fornitori");
    if (conto == QLatin1String("00007"))
        return QStringLiteral("Il conto selezionato è riservato agli agenti");
    // Empty means the conto may take sottoconti; Command1_Click shows any other result as the
    // refusal.
    return QString();
}

} // namespace

RPC::RPC()
    : Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("&Mastro"), Frame1))
    , option2(new QRadioButton(QStringLiteral("C&onto"), Frame1))
    , Option3(new QRadioButton(QStringLiteral("&Sottoconto"), Frame1))
    , Frame2(new QGroupBox(QStringLiteral("Tipo"), this))
    , Option5(new QRadioButton(QStringLiteral("Patrimoniale"), Frame2))
    , Option6(new QRadioButton(QStringLiteral("Economico"), Frame2))
    , Label7(new QLabel(this))
    , List1(new ListaOrdinata(this))
    , List2(new ListaOrdinata(this))
{
    setObjectName(QStringLiteral("RPC"));
    setWindowTitle(QStringLiteral("Registrazione Piano dei Conti"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Must come before the lines below, which already take the font and width of text1 and connect
    // the buttons.
    CreaCampiVoce(this);
    for (ListaOrdinata* lista : { List1, List2 }) {
        lista->setFont(text1->font());
        lista->setFixedSize(text1->maximumWidth(), TwipsInPixel(2000));
    }

    auto* livelli = new QVBoxLayout(Frame1);
    livelli->addWidget(Option1);
    livelli->addWidget(option2);
    livelli->addWidget(Option3);
    auto* natura = new QVBoxLayout(Frame2);
    natura->addWidget(Option5);
    natura->addWidget(Option6);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Frame1);
    sinistra->addWidget(Frame2);
    sinistra->addStretch();
    auto* elenchi = new QVBoxLayout;
    elenchi->addWidget(Label7);
    elenchi->addWidget(List1);
    elenchi->addWidget(List2);
    elenchi->addStretch();
    auto* sopra = new QHBoxLayout;
    sopra->addLayout(sinistra);
    sopra->addLayout(elenchi);
    ImpaginaCampiVoce(this, sopra, 0);

    connect(Option1, &QRadioButton::toggled, this, [this](bool si) {
        if (si) Option1_Click();
    });
    connect(option2, &QRadioButton::toggled, this, [this](bool si) {
        if (si) option2_Click();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool si) {
        if (si) Option3_Click();
    });
    connect(Command1, &QPushButton::clicked, this, &RPC::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &RPC::Command3_Click);
    focus::ImpostaPulsanti(this, nullptr, Command3);
    focus::Azione(Command1);
    // Comes after the connections on purpose: checking Option3 in Form_Load runs Option3_Click,
    // which clears text1 and text6 and so needs them to exist.
    Form_Load();
}

void RPC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the placing waits for the first show; the lists were already filled by the constructor.
    if (!std::exchange(m_caricata, true)) PosizionaFinestra(this, Posizione::Alta);
}

void RPC::Form_Load()
{
    Option3->setChecked(true);
    Frame2->hide();
    List1->hide();
    List2->show();
    Label7->setText(QStringLiteral("Conto associato"));
    riempi(List1, kMastro);
    riempi(List2, kConto);
}

void RPC::riempi(ListaOrdinata* lista, const QString& livello)
{
    QString valore, chiave;
    RecPc r;
    // The descriptions, in the order of their own index.
    lista->ordinaComeIndice(vmx::lunghezzaChiaveIndice(hPc, 1));
    gEsitoArchivio = VmxBOF(hPc, 7);
    // Mode 1 looks up the first entry of the level in index 7 and mode 2 then steps on. The scan
    // stops at the first entry of another level, so it counts on the entries of a level standing
    // together in that index.
    gEsitoArchivio = VmxGet(hPc, 7, 1, livello, valore, chiave, r);
    if (gEsitoArchivio == 0 && r.livello == livello) lista->AddItem(r.descrizione);
    while (gEsitoArchivio == 0) {
        gEsitoArchivio = VmxGet(hPc, 7, 2, livello, valore, chiave, r);
        // Two ways out: another level reached leaves the outcome at 0, while the end of the index
        // or a failed read leaves it nonzero for ScansioneCompleta to judge.
        if (gEsitoArchivio != 0 || r.livello != livello) break;
        lista->AddItem(r.descrizione);
    }
    // Part of the level is no list to choose from.
    if (!ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizioneElenco)) lista->clear();
}

void RPC::livelloConParent(bool mastri, bool conti)
{
    Label7->setVisible(mastri || conti);
    List1->setVisible(mastri);
    List2->setVisible(conti);
    // A description or opening balance typed for one level is not carried over to another.
    text1->clear();
    text6->clear();
}

void RPC::Option1_Click()
{
    // Only a mastro has its nature chosen; the levels below copy it from their parent in componi.
    // The choice goes back to "Patrimoniale" each time this level is selected.
    Frame2->show();
    Option5->setChecked(true);
    livelloConParent(false, false);
}

void RPC::option2_Click()
{
    Frame2->hide();
    Label7->setText(QStringLiteral("Mastro associato"));
    livelloConParent(true, false);
}

void RPC::Option3_Click()
{
    Frame2->hide();
    Label7->setText(QStringLiteral("Conto associato"));
    livelloConParent(false, true);
}

// Builds the whole entry in wPc for the number given as chiave. Inserisci calls it back through
// the lambda in Command1_Click, so it reads the fields of the window at that moment.
void RPC::componi(const QString& chiave, const RecPc& padre, const QString& numeroPadre)
{
    wPc = RecPc {};
    wPc.descrizione = text1->text();
    wPc.saldoiniz = text6->Value();
    // A new entry has no movements yet, so its current balance equals the opening one.
    wPc.saldo = wPc.saldoiniz;
    if (Option1->isChecked()) {
        wPc.livello = kMastro;
        wPc.natura = Option6->isChecked() ? QStringLiteral("e") : QStringLiteral("p");
        wPc.mastro = chiave;
        wPc.codice = codice(chiave, QString(), QString());
    } else if (option2->isChecked()) {
        // The parent of a conto is a mastro, so numeroPadre goes into mastro and the new number
        // into conto.
        wPc.livello = kConto;
        wPc.natura = padre.natura;
        wPc.mastro = numeroPadre;
        wPc.conto = chiave;
        wPc.codice = codice(numeroPadre, chiave, QString());
    } else {
        // A sottoconto takes its mastro from the parent's record. Number 00120 under conto 00010
        // of mastro 00002 gets mastro 00002 and conto 00010; its own number enters only the
        // codice, made from all three.
        wPc.livello = kSottoconto;
        wPc.natura = padre.natura;
        wPc.mastro = padre.mastro;
        wPc.conto = numeroPadre;
        wPc.codice = codice(padre.mastro, numeroPadre, chiave);
    }
    // Both keys are derived from the level and description, so they are set after the branches
    // have filled livello.
    wPc.chiavetipo = chiavetipo(wPc.livello, wPc.descrizione);
    wPc.chiavegruppo = chiavegruppo(wPc.livello, wPc.descrizione);
}

void RPC::Command1_Click()
{
    if (!pianoconti::DescrizioneLibera(text1, kPosizioneDescrizione)) return;
    if (option2->isChecked() && List1->Text().isEmpty()) {
        pianoconti::Errore(QStringLiteral("Non è stato associato nessun mastro"));
        return;
    }
    if (Option3->isChecked() && List2->Text().isEmpty()) {
        pianoconti::Errore(QStringLiteral("Non è stato associato nessun conto"));
        return;
    }
    if (text1->text().isEmpty()) {
        pianoconti::Errore(QStringLiteral("Non è stata inserita nessuna descrizione"));
        return;
    }

    // The parent's number and nature go into the entry: an entry is never built from a parent
    // that could not be read (deleted meanwhile at another workstation), and a parent that could
    // not be read takes no number either.
    RecPc padre;
    QString numeroPadre;
    const bool sottoconto = Option3->isChecked();
    if (!Option1->isChecked()) {
        const int posizione = sottoconto ? 192 : 193;
        const EsitoChiave letto = pianoconti::CercaDescrizione(
            (sottoconto ? List2 : List1)->Text(), numeroPadre, posizione);
        // A parent that is gone is reported here as a read error; any outcome but Trovata then
        // stops before a number is taken.
        if (letto == EsitoChiave::Assente)
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
        if (letto != EsitoChiave::Trovata) return;
        // CercaDescrizione leaves the entry it found in the shared rPc; the copy keeps the parent
        // intact whatever the later calls read.
        padre = rPc;
    }

    const PosizioniContatore posizioni { 189, 190 };
    qint32 numero = PrendiNumeroConto(posizioni);
    // Zero means no number could be had, and nothing has been written yet.
    if (numero == 0) return;
    if (sottoconto) {
        const QString rifiuto = riservato(numeroPadre);
        if (!rifiuto.isEmpty()) {
            pianoconti::Errore(rifiuto);
            return;
        }
    }

    // The lambda holds padre and numeroPadre by reference, which is sound only while Inserisci
    // runs it before returning. For a mastro both are still blank, and componi does not use them.
    if (!pianoconti::Inserisci(
            numero, posizioni, [&](const QString& chiave) { componi(chiave, padre, numeroPadre); }))
        return;
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 194);
    if (gEsitoArchivio != 0) return;
    // A failed flush is reported, but the entry counts as registered and the window goes on as
    // after a success.
    gEsitoArchivio = VmxFlush(hPc);
    SegnalaErroreArchivio(OpScrittura, catalogo::pc.numero, 195);

    // A new mastro or conto can serve as a parent at once, without reading the chart again; a
    // sottoconto is nobody's parent and enters neither list.
    if (wPc.livello == kMastro) List1->AddItem(wPc.descrizione);
    if (wPc.livello == kConto) List2->AddItem(wPc.descrizione);
    // The level and the chosen parent stay as they are, so several entries can be added under the
    // same parent in a row.
    text1->clear();
    text6->clear();
    text1->setFocus();
}

void RPC::Command3_Click()
{
    ChiudiFinestra(this);
}
