/*
 * Shows the payment terms of cpag in a list and adds or deletes them. The first show fills the
 * list by riempi, and choosing a line makes List1_Click read that term and set the buttons from
 * it. Command1_Click goes the other way: it turns the buttons into the shared record wCpag and
 * writes it under the first free number. The arrays from rate(), salti() and giorni() tie a
 * button's place to the stored value in both directions, so their order is part of the data
 * format. Each operation opens and closes the table itself, while riempi expects it open.
 */
#include "conti/REGPAG.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/ordine.h"
#include "piattaforma/vmx/vmx.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

// Each position goes with one kind of read to the error check that follows it, so a reported
// failure can be told from the others.
constexpr int kPosizioneElenco = 3170;
constexpr int kPosizioneDoppione = 3437;
constexpr int kPosizioneNumero = 3438;
constexpr int kPosizioneCancellazione = 3439;
// Stored due day for each button of giorni(), by the same index: 0 is "data fattura", 30 is "fine
// mese". Reordering one without the other would change the meaning of stored terms.
constexpr int kGiorni[] = { 0, 10, 15, 20, 30 };
// Highest number tried for a new term; the message for a full table in Command1_Click spells out
// the same 2000.
constexpr int kUltimoNumero = 2000;

QGroupBox* cornice(const QString& titolo, QWidget* parent, std::initializer_list<QWidget*> opzioni)
{
    auto* f = new QGroupBox(titolo, parent);
    auto* l = new QVBoxLayout(f);
    for (QWidget* o : opzioni) {
        // The option buttons are made without a parent. This one gives them an owner and also
        // makes them exclusive within their own frame, since Qt groups radio buttons by common
        // parent.
        o->setParent(f);
        l->addWidget(o);
    }
    l->addStretch();
    return f;
}

} // namespace

REGPAG::REGPAG()
    : List1(new ListaOrdinata(this))
    , Label1(new QLabel(QStringLiteral("Descrizione"), this))
    , text1(new CampoTesto(this))
    , tipord(new QRadioButton(QStringLiteral("Rimessa diretta")))
    , tiporb(new QRadioButton(QStringLiteral("Ricevuta bancaria")))
    , rate0(new QRadioButton(QStringLiteral("a vista")))
    , rate1(new QRadioButton(QStringLiteral("1")))
    , rate2(new QRadioButton(QStringLiteral("2")))
    , rate3(new QRadioButton(QStringLiteral("3")))
    , rate4(new QRadioButton(QStringLiteral("4")))
    , salto30(new QRadioButton(QStringLiteral("30 gg.")))
    , salto60(new QRadioButton(QStringLiteral("60 gg.")))
    , salto90(new QRadioButton(QStringLiteral("90 gg.")))
    , salto120(new QRadioButton(QStringLiteral("120 gg.")))
    , salto150(new QRadioButton(QStringLiteral("150 gg.")))
    , giornodf(new QRadioButton(QStringLiteral("data fattura")))
    , giorno10(new QRadioButton(QStringLiteral("al 10")))
    , giorno15(new QRadioButton(QStringLiteral("al 15")))
    , giorno20(new QRadioButton(QStringLiteral("al 20")))
    , giornofm(new QRadioButton(QStringLiteral("fine mese")))
    , Check1(new QCheckBox(QStringLiteral("Agosto a fine mese"), this))
    , Check2(new QCheckBox(QStringLiteral("Salta mese Agosto"), this))
    , Check3(new QCheckBox(QStringLiteral("Solo descrizione senza registrazione"), this))
    , Label2(new QLabel(QStringLiteral(" nello scadenzario"), this))
    , Check4(new QCheckBox(QStringLiteral("Agosto e Dicembre al 15 successivo"), this))
    , Command1(new QPushButton(QStringLiteral("&Aggiungi"), this))
    , Command2(new QPushButton(QStringLiteral("&Elimina"), this))
    , Command3(new QPushButton(QStringLiteral("&Annulla"), this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
{
    setObjectName(QStringLiteral("REGPAG"));
    setWindowTitle(QStringLiteral("Registrazione condizioni pagamento"));
    setAttribute(Qt::WA_DeleteOnClose);

    Frame1 = cornice(QStringLiteral("Tipo"), this, { tipord, tiporb });
    Frame2 = cornice(QStringLiteral("Numero rate"), this, { rate0, rate1, rate2, rate3, rate4 });
    Frame3 = cornice(
        QStringLiteral("Prima rata"), this, { salto30, salto60, salto90, salto120, salto150 });
    Frame4 = cornice(QStringLiteral("Giorno scadenza"), this,
        { giornodf, giorno10, giorno15, giorno20, giornofm });
    pianoconti::ImpostaDescrizione(text1);
    List1->setFont(text1->font());
    List1->setFixedSize(text1->maximumWidth(), TwipsInPixel(1800));
    // An empty check box is as wide as its indicator and spacing, so the label's text starts about
    // where the text of Check3 above it does and reads as its second line.
    Label2->setIndent(QCheckBox().sizeHint().width());
    Line1->setFixedHeight(1);
    Line2->setFixedHeight(1);
    SeparatoreInciso(Line1, Line2);
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    Command2->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Command3->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* b : { Command1, Command2, Command3 }) b->setAutoDefault(false);

    auto* sopra = new QHBoxLayout;
    sopra->addWidget(List1);
    auto* solo = new QVBoxLayout;
    solo->setSpacing(0);
    solo->addWidget(Check3);
    solo->addWidget(Label2);
    solo->addStretch();
    sopra->addLayout(solo);
    sopra->addStretch();
    auto* cornici = new QHBoxLayout;
    for (QGroupBox* f : { Frame1, Frame2, Frame3, Frame4 }) cornici->addWidget(f);
    auto* sotto = new QGridLayout;
    sotto->addWidget(Label1, 0, 0);
    sotto->addWidget(text1, 1, 0);
    sotto->addWidget(Check1, 0, 1);
    sotto->addWidget(Check2, 1, 1);
    sotto->addWidget(Check4, 2, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    pulsanti->addWidget(Command3);
    pulsanti->addStretch();
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(sopra);
    tutto->addLayout(cornici);
    tutto->addLayout(sotto);
    tutto->addWidget(Line1);
    tutto->setSpacing(6);
    tutto->addWidget(Line2);
    tutto->addLayout(pulsanti);

    // The starting choices are made before the signals are connected, so no handler runs for them;
    // one instalment leaves every option enabled, which is the state rate1_Click would set.
    tipord->setChecked(true);
    rate1->setChecked(true);
    salto30->setChecked(true);
    giornodf->setChecked(true);

    lista::SuScelta(List1, [this] { List1_Click(); });
    connect(rate0, &QRadioButton::toggled, this, [this](bool si) {
        if (si) rate0_Click();
    });
    // A change of choice makes two buttons emit toggled, one going off and one coming on; only the
    // one coming on acts. Going from 2 to 3 instalments therefore calls rate1_Click once.
    for (QRadioButton* r : { rate1, rate2, rate3, rate4 }) {
        connect(r, &QRadioButton::toggled, this, [this](bool si) {
            if (si) rate1_Click();
        });
    }
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    connect(Check3, &QCheckBox::toggled, this, [this] { Check3_Click(); });
    connect(Check4, &QCheckBox::toggled, this, [this] { Check4_Click(); });
    connect(Command1, &QPushButton::clicked, this, &REGPAG::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGPAG::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &REGPAG::Command3_Click);
    focus::ImpostaPulsanti(this, nullptr, Command3);
    focus::Azione(Command1);
}

void REGPAG::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Loading belongs to the first show only. The flag is set before the steps below, so a later
    // show does not repeat them even if they stopped early.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, Posizione::Alta);
    if (!RimettiOriginaliPrimaDiMostrare(this, catalogo::cpag,
            QStringLiteral("Le condizioni di pagamento non possono essere aperte")))
        return;
    ApriCpag();
    riempi();
    ChiudiCpag();
}

std::array<QRadioButton*, 5> REGPAG::rate() const
{
    // The index is the number of instalments stored in the record, with 0 for "a vista".
    return { rate0, rate1, rate2, rate3, rate4 };
}

std::array<QRadioButton*, 5> REGPAG::salti() const
{
    // The stored value is the index plus 1, so 1 stands for 30 days and 5 for 150; 0 is left for
    // terms without a first instalment delay.
    return { salto30, salto60, salto90, salto120, salto150 };
}

std::array<QRadioButton*, 5> REGPAG::giorni() const
{
    return { giornodf, giorno10, giorno15, giorno20, giornofm };
}

void REGPAG::riempi()
{
    List1->clear();
    gEsitoArchivio = VmxBOF(hCpag, 1);
    if (gEsitoArchivio != 0) return;
    // The list sorts by the key length of the description index, so terms added later by
    // Command1_Click fall into the order the table itself gives.
    List1->ordinaComeIndice(vmx::lunghezzaChiaveIndice(hCpag, 1));
    QString valore, chiave;
    RecCpag r;
    // Mode 2 steps through the index from the start set by VmxBOF. The loop ends on any nonzero
    // outcome, and ScansioneCompleta then tells the normal end from a failed read.
    while ((gEsitoArchivio = VmxGet(hCpag, 1, 2, QString(), valore, chiave, r)) == 0)
        List1->AddItem(valore);
    // Part of the terms is not shown as all of them.
    if (!ScansioneCompleta(gEsitoArchivio, catalogo::cpag.numero, kPosizioneElenco)) List1->clear();
}

void REGPAG::abilitaTutto(bool abilitate)
{
    for (QWidget* w : { static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
             static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame4),
             static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2),
             static_cast<QWidget*>(Check3) })
        w->setEnabled(abilitate);
    // Enabling a frame does not enable a button that was disabled by itself, as abilitaScadenze
    // does. Setting each button clears that state too, so a caller that needs the "a vista" limits
    // must apply them again afterwards.
    for (QGroupBox* f : { Frame1, Frame2, Frame3, Frame4 }) {
        for (QRadioButton* o : f->findChildren<QRadioButton*>()) o->setEnabled(abilitate);
    }
}

void REGPAG::abilitaScadenze(bool abilitate)
{
    for (QRadioButton* o : salti()) o->setEnabled(abilitate);
    // "data fattura" is left out because it is the one due day that stays valid for payment at
    // sight.
    for (QRadioButton* o : { giorno10, giorno15, giorno20, giornofm }) o->setEnabled(abilitate);
}

void REGPAG::rate0_Click()
{
    abilitaScadenze(false);
    // A due day chosen earlier would otherwise stay checked though disabled, and Command1_Click
    // would store it.
    giornodf->setChecked(true);
}

void REGPAG::rate1_Click()
{
    abilitaScadenze(true);
}

void REGPAG::Check1_Click()
{
    // Check1, Check2 and Check4 exclude one another but may all be off. Unticking the other two
    // fires their handlers as well, and this early return in each of them ends the chain.
    if (!Check1->isChecked()) return;
    Check2->setChecked(false);
    Check4->setChecked(false);
}

void REGPAG::Check2_Click()
{
    if (!Check2->isChecked()) return;
    Check1->setChecked(false);
    Check4->setChecked(false);
}

void REGPAG::Check4_Click()
{
    if (!Check4->isChecked()) return;
    Check1->setChecked(false);
    Check2->setChecked(false);
}

void REGPAG::Check3_Click()
{
    abilitaTutto(!Check3->isChecked());
    if (Check3->isChecked()) text1->setFocus();
}

void REGPAG::List1_Click()
{
    ApriCpag();
    QString valore, chiave;
    RecCpag r;
    gEsitoArchivio = VmxGet(hCpag, 1, 1, List1->Text(), valore, chiave, r);
    SegnalaErroreArchivio(OpLettura, catalogo::cpag.numero, 1149);
    // The outcome is kept before closing, so the test below does not depend on what ChiudiCpag
    // leaves in gEsitoArchivio.
    const bool letto = gEsitoArchivio == 0;
    ChiudiCpag();
    // A term deleted meanwhile elsewhere shows nothing rather than another term's settings.
    if (!letto) return;

    text1->setText(r.descrizione);
    // An empty tipo marks a term that is only a description, which is how Command1_Click stores it
    // when Check3 is ticked.
    if (r.tipo.isEmpty()) {
        Check3->setChecked(true);
        Check4->setEnabled(false);
    } else {
        Check3->setChecked(false);
        // Called directly because unticking a Check3 that was already off emits no signal, while
        // the term shown before may have left buttons disabled.
        abilitaTutto(true);
        Check4->setEnabled(true);
    }
    if (r.tipo == QLatin1String("rd")) tipord->setChecked(true);
    if (r.tipo == QLatin1String("rb")) tiporb->setChecked(true);
    // Values outside the range leave the current choice alone instead of indexing past the array.
    // A salto of 3 checks salti()[2], the 90 days; the 0 stored for "a vista" changes nothing in
    // that frame.
    if (r.rate >= 0 && r.rate <= 4) rate()[r.rate]->setChecked(true);
    if (r.salto >= 1 && r.salto <= 5) salti()[r.salto - 1]->setChecked(true);
    for (int i = 0; i < 5; ++i) {
        if (r.giorno == kGiorni[i]) giorni()[i]->setChecked(true);
    }
    // One field serves two boxes: agosto 1 is Check1 and 2 is Check4, while Check2 has saltaagosto
    // of its own.
    Check1->setChecked(r.agosto == 1);
    Check2->setChecked(r.saltaagosto == 1);
    Check4->setChecked(r.agosto == 2);
    // Repeated here because a rate button that was already checked emits no signal, and
    // abilitaTutto may just have enabled what "a vista" must keep disabled.
    if (rate0->isChecked()) {
        abilitaScadenze(false);
        giornodf->setChecked(true);
    } else {
        abilitaScadenze(true);
    }
}

void REGPAG::Command1_Click()
{
    if (text1->text().isEmpty()) {
        pianoconti::Errore(QStringLiteral("Non è stata inserita la descrizione"));
        focus::Rifiuta(text1);
        return;
    }
    if (!RimettiOriginali(
            gCodAzienda, QStringLiteral("La condizione di pagamento non può essere registrata")))
        return;
    ApriCpag();
    if (gEsitoArchivio != 0) return;
    QString valore, chiave;
    RecCpag r;
    const EsitoChiave doppione
        = LetturaChiave(VmxGet(hCpag, 1, 1, text1->text(), valore, chiave, r),
            catalogo::cpag.numero, kPosizioneDoppione);
    // The table stays open only when the description is free, since the number search and the
    // write below go on using it.
    if (doppione != EsitoChiave::Assente) ChiudiCpag();
    if (doppione == EsitoChiave::Trovata)
        pianoconti::Errore(QStringLiteral("Descrizione già registrata"));
    if (!LetturaAccettata(doppione, EsitoChiave::Trovata, text1)) return;
    // A number whose read failed is neither free nor taken: the search stops there.
    int numero = 0;
    // Takes the lowest free number, one read for each number tried. With 1, 2 and 4 in use, the
    // read of 3 finds nothing, numero becomes 3 and the loop ends; numbers of deleted terms are
    // thus used again.
    for (int n = 1; n <= kUltimoNumero && numero == 0; ++n) {
        const EsitoChiave libero
            = LetturaChiave(VmxGet(hCpag, 0, 1, chiaveCpag(n), valore, chiave, r),
                catalogo::cpag.numero, kPosizioneNumero);
        if (libero == EsitoChiave::Fallita) {
            ChiudiCpag();
            text1->setFocus();
            return;
        }
        if (libero == EsitoChiave::Assente) numero = n;
    }
    if (numero == 0) {
        ChiudiCpag();
        // A full table is no fault of the description: a deletion makes room for it.
        pianoconti::Errore(
            QStringLiteral("La tabella delle condizioni di pagamento è piena: non si possono "
                           "registrare più di 2000 condizioni"));
        text1->setFocus();
        return;
    }

    // wCpag is shared, so it starts blank; fields not set below must not carry over from an
    // earlier term.
    wCpag = RecCpag {};
    wCpag.descrizione = text1->text();
    wCpag.tipo = tipord->isChecked() ? QStringLiteral("rd")
        : tiporb->isChecked()        ? QStringLiteral("rb")
                                     : QString();
    // Turns button places into stored values: "3" instalments, "60 gg." and "al 15" give rate 3,
    // salto 2 and giorno 15. With "a vista" salto keeps its blank value, whatever is checked in
    // the disabled frame.
    for (int i = 0; i < 5; ++i) {
        if (rate()[i]->isChecked()) wCpag.rate = qint16(i);
        if (!rate0->isChecked() && salti()[i]->isChecked()) wCpag.salto = qint16(i + 1);
        if (giorni()[i]->isChecked()) wCpag.giorno = qint16(kGiorni[i]);
    }
    wCpag.agosto = Check1->isChecked() ? 1 : 0;
    if (Check4->isChecked()) wCpag.agosto = 2;
    wCpag.saltaagosto = Check2->isChecked() ? 1 : 0;
    // The buttons keep their choices while disabled, so everything but the description is wiped
    // again; the empty tipo left behind is what List1_Click recognises.
    if (Check3->isChecked()) {
        const QString descrizione = wCpag.descrizione;
        wCpag = RecCpag {};
        wCpag.descrizione = descrizione;
    }
    gEsitoArchivio = VmxPut(hCpag, chiaveCpag(numero), wCpag, 1);
    SegnalaErroreArchivio(OpScrittura, catalogo::cpag.numero, 1146);
    const bool scritto = gEsitoArchivio == 0;
    ChiudiCpag();
    // After a failed write the description stays in its field and the list is unchanged, so the
    // user can try again.
    if (!scritto) return;
    List1->AddItem(wCpag.descrizione);
    text1->clear();
    text1->setFocus();
}

void REGPAG::Command2_Click()
{
    const QString scelta = List1->Text();
    if (scelta.isEmpty()) {
        pianoconti::Errore(QStringLiteral("Non è stato selezionato nessun pagamento"));
        return;
    }
    if (!RimettiOriginali(
            gCodAzienda, QStringLiteral("La condizione di pagamento non può essere cancellata")))
        return;
    ApriCpag();
    QString valore, chiave;
    RecCpag r;
    // Only the term found is deleted: a term gone meanwhile leaves every other one alone, and
    // one that could not be read is told and stays, with the list as it was.
    const EsitoChiave letta = LetturaChiave(VmxGet(hCpag, 1, 1, scelta, valore, chiave, r),
        catalogo::cpag.numero, kPosizioneCancellazione);
    if (letta == EsitoChiave::Fallita) {
        ChiudiCpag();
        return;
    }
    if (letta == EsitoChiave::Trovata) {
        // The read by description also returned the term's own key in chiave, and the deletion
        // goes by that key.
        gEsitoArchivio = VmxDelete(hCpag, chiave);
        SegnalaErroreArchivio(OpCancellazione, catalogo::cpag.numero, 1147);
    }
    // The list is read anew even if the term was already gone, so its stale line disappears. This
    // needs the table still open.
    riempi();
    ChiudiCpag();
    text1->clear();
}

void REGPAG::Command3_Click()
{
    ChiudiFinestra(this);
}
