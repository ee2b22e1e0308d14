/*
 * Loads a party's card by name, lets the user edit it and writes it back. Leaving text17, or
 * picking a name in the search, runs text17_LostFocus, which checks the name, fills the fields and
 * notes the key and name in chiaveScheda and descrizioneScheda. Whether SSTab1 is enabled is the
 * window's state: enabled means a card is loaded, and Command1_Click refuses to save otherwise.
 * Saving compares the typed name with descrizioneScheda, rewrites the record under chiaveScheda
 * and, if that worked, empties the window for the next party.
 */
#include "conti/variazione.h"

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "shell/barra.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kPosizioneParte = 3426;
constexpr int kPosizioneDoppione = 3427;

void colora(QWidget* campo, const QColor& colore)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, colore);
    campo->setPalette(p);
}

} // namespace

VariazioneScheda::VariazioneScheda(const Parte& parte)
    : m_parte(parte)
{
    setObjectName(QLatin1String(parte.nome));
    setWindowTitle(QString::fromUtf8(parte.titolo));
    setAttribute(Qt::WA_DeleteOnClose);
    // This has to come first: the lines below use text1, SSTab1 and other card fields.
    costruisci(this);

    Label27 = new QLabel(QString::fromUtf8(parte.etichetta), this);
    text17 = new CampoTesto(this);
    text17->setMaxLength(30);
    text17->setFixedWidth(text1->maximumWidth());
    Command1 = new QPushButton(QStringLiteral("&Registra"), this);
    Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* scelta = new QHBoxLayout;
    scelta->addWidget(Label27);
    scelta->addWidget(text17);
    scelta->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(scelta);
    tutto->addWidget(SSTab1);
    tutto->addLayout(pulsanti);

    QList<QWidget*> catena = ordine();
    catena.prepend(text17);
    catena << Command1 << Command2;
    for (qsizetype i = 1; i < catena.size(); ++i) setTabOrder(catena[i - 1], catena[i]);

    if (!parte.menuSaldo) saldoiniz->setContextMenuPolicy(Qt::NoContextMenu);
    // A picked name is loaded at once, as if the field had been left; the search result is then
    // emptied so it isn't used again.
    ricerca::Collega(text17, QLatin1String(parte.ricerca), QStringLiteral("RICERCAF"), [this] {
        text17_LostFocus();
        gRisultatoRicerca.clear();
    });
    text17->installEventFilter(this);
    focus::SuUscita(
        text17, [this] { text17_LostFocus(); }, [this] { return text17_Valido(); });
    focus::SuUscita(text14, [this] { Command1->setFocus(); });
    focus::SuUscita(Command2, [this] {
        if (SSTab1->isEnabled()) SSTab1->setFocus();
    });
    connect(Command1, &QPushButton::clicked, this, &VariazioneScheda::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &VariazioneScheda::Command2_Click);
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);

    // Takes over a name left by another window and empties the global, so that the next window
    // doesn't start with it too.
    text17->setText(std::exchange(gNomeTrovato, QString()));
    SSTab1->setEnabled(false);
}

void VariazioneScheda::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        text17->setFocus();
        apriPagamenti(this);
    }
}

void VariazioneScheda::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

bool VariazioneScheda::eventFilter(QObject* oggetto, QEvent* e)
{
    if (oggetto == text17 && e->type() == QEvent::FocusIn) text17_GotFocus();
    // The event is only observed: it still goes on to the field, which needs it to take the focus.
    return QWidget::eventFilter(oggetto, e);
}

void VariazioneScheda::text17_GotFocus()
{
    colora(text17, QColor(255, 255, 192));
}

void VariazioneScheda::text17_LostFocus()
{
    CancellaSuggerimentoF5();
    colora(text17, Qt::white);
    // An empty name loads nothing and leaves the card now shown as it is.
    if (text17->text().isEmpty()) return;
    QString numero;
    if (!text17_Valido(numero, rPc)) {
        // The card loaded before stays as it was.
        text17->setFocus();
        return;
    }
    // The card is shown from a copy, so the steps below don't depend on the shared buffer keeping
    // its contents.
    const RecPc letto = rPc;
    svuota();
    SSTab1->setEnabled(true);
    chiaveScheda = numero;
    descrizioneScheda = letto.descrizione;
    mostra(letto);
    text1->setFocus();
}

bool VariazioneScheda::text17_Valido() const
{
    if (text17->text().isEmpty()) return true;
    QString numero;
    RecPc voce;
    // The check reads into a local entry instead of rPc, since it may run without a card being
    // loaded.
    return text17_Valido(numero, voce);
}

bool VariazioneScheda::text17_Valido(QString& numero, RecPc& voce) const
{
    return pianoconti::ParteValida(
        text17->text(), QLatin1String(m_parte.livello), numero, voce, kPosizioneParte);
}

void VariazioneScheda::List1_DblClick()
{
    rileggiPagamenti();
}

void VariazioneScheda::Command1_Click()
{
    // With no card loaded there is no name either.
    if (!SSTab1->isEnabled() || text1->text().trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Non è stata inserita la ragione sociale"), vbExclamation,
            QStringLiteral("Errore"));
        SSTab1->setCurrentIndex(0);
        return;
    }
    // Duplicates are searched only for a name that really changed: "Alfa" retyped as "ALFA" is the
    // party's own name and would be found as its own duplicate.
    if (text1->text().toUpper() != descrizioneScheda.toUpper()) {
        const EsitoChiave doppione = pianoconti::CercaDoppione(text1->text(), kPosizioneDoppione);
        // The first tab is brought forward before text1 is involved in refusing the name.
        if (doppione != EsitoChiave::Assente) SSTab1->setCurrentIndex(0);
        if (!LetturaAccettata(doppione, EsitoChiave::Trovata, text1)) return;
    }
    // chiaveScheda finds the record even when the name has changed. The screen is copied in first,
    // because the balance and both keys are worked out from its values.
    const bool scritto = pianoconti::Riscrivi(chiaveScheda, 1158, 1159, [this](RecPc& r) {
        leggi(r);
        r.natura = QStringLiteral("p");
        // The final balance follows a changed opening balance: 100 + 50 debit - 30 credit gives
        // 120.
        r.saldo = r.saldoiniz + r.progdare - r.progavere;
        // Both keys contain the name, so they are rebuilt with it; otherwise the entry would stay
        // sorted under the old one.
        r.chiavetipo = chiavetipo(r.livello, r.descrizione);
        r.chiavegruppo = chiavegruppo(r.livello, r.descrizione);
    });
    // A card that could not be written stays on screen, as typed.
    if (!scritto) return;
    chiudiScheda();
}

void VariazioneScheda::chiudiScheda()
{
    svuota();
    // Disabling the tabs marks that no card is loaded, so a second click on Command1 can't write
    // the emptied fields over the record.
    SSTab1->setEnabled(false);
    text17->clear();
    text17->setFocus();
}

void VariazioneScheda::Command2_Click()
{
    ChiudiFinestra(this);
}
