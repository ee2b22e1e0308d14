/*
 * Prints the statement of account of the party whose description is in text1. Leaving the field
 * and pressing OK both look the description up in the chart, which leaves the entry in rPc and its
 * key in gChiaveLetta. stampa() copies these two globals, opens the journal and hands everything
 * to StampaEstratto inside the print callback, which closes the journal. Lire and euro follow the
 * same path and differ only in the ValutaStampa passed along.
 */
#include "bilanci/STEC.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "bilanci/conto.h"
#include "bilanci/estratto.h"
#include "bilanci/valuta.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/barra.h"
#include "shell/ricerca.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

STEC::STEC()
    : Label1(new QLabel(QStringLiteral("Cliente/Fornitore"), this))
    , text1(new CampoTesto(this))
    , Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Partite aperte"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("&Storico"), Frame1))
    , Check1(new QCheckBox(QStringLiteral("Importi in Euro"), this))
    , Check2(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Stampa estratto conto"));
    setAttribute(Qt::WA_DeleteOnClose);

    QFont fisso(QStringLiteral("Courier New"), 9);
    fisso.setStyleHint(QFont::TypeWriter);
    text1->setFont(fisso);
    text1->setMaxLength(30);
    // In a fixed-pitch font 31 letters give room for the 30 characters allowed and one more.
    text1->setMinimumWidth(QFontMetrics(fisso).horizontalAdvance(QString(31, QLatin1Char('M'))));
    Option1->setChecked(true);

    auto* opzioni = new QVBoxLayout(Frame1);
    opzioni->addWidget(Option1);
    opzioni->addWidget(Option2);
    auto* caselle = new QVBoxLayout;
    caselle->addWidget(Check1);
    caselle->addWidget(Check2);
    caselle->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(Frame1);
    centro->addSpacing(12);
    centro->addLayout(caselle);
    centro->addStretch();

    auto* campo = new QHBoxLayout;
    campo->addWidget(Label1);
    campo->addWidget(text1, 1);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campo);
    layout->addLayout(centro);
    layout->addLayout(pulsanti);

    setTabOrder(text1, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Command1);
    setTabOrder(Command1, Command2);

    ricerca::Collega(text1, QStringLiteral("ricerca7"), QStringLiteral("RICERCAF"));
    // The first function acts when the field is left, the second only answers whether its content
    // can stand.
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    campi::VirgolaDalTastierino(this);
    connect(Command1, &QPushButton::clicked, this, &STEC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STEC::Command2_Click);
    adjustSize();
}

void STEC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // exchange raises the flag and returns its old value, so Form_Load runs at the first show
    // only.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void STEC::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}

void STEC::closeEvent(QCloseEvent* e)
{
    // The window can be closed with the focus still in text1, so closing it cancels the F5 hint.
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

void STEC::Command2_Click()
{
    ChiudiFinestra(this);
}

bool STEC::controllaParte()
{
    // Besides answering, this leaves the key of the entry in gChiaveLetta, which stampa() takes
    // together with rPc.
    return LeggiContoDaDescrizione(text1->text(), kLivelliMovimentabili);
}

bool STEC::text1_Valido() const
{
    // An empty field passes, so the user can move on to the other controls; OK then does nothing
    // until a party is given.
    return text1->text().isEmpty() || ContoAmmesso(text1->text(), kLivelliMovimentabili);
}

void STEC::TEXT1_LostFocus()
{
    if (text1->text().isEmpty()) return;
    if (!controllaParte()) RifiutaConto(text1);
}

void STEC::Command1_Click()
{
    if (text1->text().isEmpty()) return;
    if (!controllaParte()) {
        RifiutaConto(text1);
        return;
    }
    if (Check1->isChecked()) {
        StampaInEuro();
        return;
    }
    stampa(ValutaStampa::Lire());
}

void STEC::StampaInEuro()
{
    stampa(ValutaStampa::Euro());
}

void STEC::stampa(const ValutaStampa& valuta)
{
    // Looked up again although OK has just done so: rPc and gChiaveLetta are shared, and the
    // copies below must come from a read made right before them.
    if (!controllaParte()) {
        RifiutaConto(text1);
        return;
    }
    // Copies, because later reads of the chart may overwrite the globals while the statement is
    // being printed.
    const RecPc parte = rPc;
    const QString conto = gChiaveLetta;
    // Without the journal the statement would list nothing, as if every partita were settled.
    // The reporter has told what failed.
    ApriMc();
    if (gEsitoArchivio != 0) {
        text1->setFocus();
        return;
    }
    const bool storico = Option2->isChecked();
    ANTEP::Stampa(
        QStringLiteral("EstrattoConto"), Check2->isChecked(),
        [&](VsPrinter& vs) {
            const bool letto = StampaEstratto(vs, valuta, parte, conto, storico);
            // The journal opened before the print is closed here, after the last read. The outcome
            // is kept first and becomes the callback's answer.
            ChiudiMc();
            return letto;
        },
        RigheMassimeEstratto(storico));
    // The window stays open, ready for another party.
    text1->setFocus();
}
