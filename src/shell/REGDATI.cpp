/*
 * Shows the registry record of the company in use for editing and writes it back. The first show
 * event runs Form_Load, which puts back any kept originals, reads the record under gCodAzienda
 * into the shared rDataz and fills the four fields. OK checks the name, writes the record from
 * wDataz and, once the write has succeeded, copies the new values into rDataz and onto panel 8 of
 * the main window. Command1_Click therefore depends on what Form_Load left in rDataz and
 * ragsocIniziale.
 */
#include "shell/REGDATI.h"

#include "archivio/aziende.h"
#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

REGDATI::REGDATI(QWidget* parent)
    : QWidget(parent)
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Variazione dati aziendali"));
    // Closing destroys the window, so a later opening needs a new object, whose m_caricata is
    // false again and which reads the record afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* griglia = new QGridLayout;
    // The labels and the fields are missing from the initialiser list: this call sets their
    // pointers, so it must come before any use of text1 to text4.
    AggiungiCampiAzienda(this, griglia, 0, { &Label1, &Label2, &Label3, &Label4 },
        { &text1, &text2, &text3, &text4 });
    const QFont fisso(QStringLiteral("Courier New"));
    for (CampoTesto* campo : { text1, text2, text3, text4 }) campo->setFont(fisso);
    // The two lines make one etched separator above the buttons.
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line2->setFrameShape(QFrame::HLine);
    Line2->setFrameShadow(QFrame::Raised);
    Line2->setVisible(false);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addWidget(Line1);
    layout->addWidget(Line2);
    layout->addLayout(pulsanti);
    setTabOrder(text1, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, text4);
    setTabOrder(text4, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);
    adjustSize();
}

void REGDATI::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // exchange returns the old flag and sets it before Form_Load runs. A later show, such as a
    // restore after minimising, finds it true and leaves the typed text alone.
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void REGDATI::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    // What is shown is written back whole: the window reads dataz only once it is of one
    // generation.
    if (!RimettiOriginaliPrimaDiMostrare(
            this, catalogo::dataz, QStringLiteral("I dati dell'azienda non possono essere aperti")))
        return;
    QString valore, codice;
    gEsitoArchivio = VmxGet(hDataz, 0, 1, gCodAzienda, valore, codice, rDataz);
    SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, 446);
    // A record that could not be read is neither shown nor written back: only "Annulla" is left.
    if (gEsitoArchivio != 0) {
        // The casts give the braced list a single element type; CampoTesto* and QPushButton*
        // together would not let the loop deduce one.
        for (QWidget* w : { static_cast<QWidget*>(text1), static_cast<QWidget*>(text2),
                 static_cast<QWidget*>(text3), static_cast<QWidget*>(text4),
                 static_cast<QWidget*>(Command1) })
            w->setEnabled(false);
        Command2->setFocus();
        return;
    }
    text1->setText(rDataz.ragsoc);
    text2->setText(rDataz.indirizzo);
    text3->setText(rDataz.citta);
    text4->setText(rDataz.partitaiva);
    ragsocIniziale = rDataz.ragsoc;
}

void REGDATI::Command2_Click()
{
    ChiudiFinestra(this);
}

void REGDATI::Command1_Click()
{
    if (RagioneSocialeMancante(text1->text())) {
        focus::Rifiuta(text1);
        return;
    }
    if (!RimettiOriginali(
            gCodAzienda, QStringLiteral("I dati dell'azienda non possono essere registrati")))
        return;
    // Without this test, changing the address alone would find the company's own record under its
    // unchanged name and refuse it as already registered.
    if (text1->text() != ragsocIniziale) {
        // A failed read says nothing of the name: it is told, and nothing is written.
        const int esito = CercaRagioneSociale(text1->text());
        if (esito == 0) {
            Beep();
            MsgBox(QStringLiteral("Ragione sociale già registrata"), vbExclamation,
                QStringLiteral("Errore"));
            return;
        }
        // NON_TROVATO is the outcome wanted here: the name is free, and control falls through to
        // the write.
        if (esito != vmx::NON_TROVATO) {
            SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, 447);
            return;
        }
    }

    wDataz = RecDataz {};
    wDataz.ragsoc = text1->text();
    wDataz.indirizzo = text2->text();
    wDataz.citta = text3->text();
    wDataz.partitaiva = text4->text();
    // usato and attivo have no field in this window. They are carried over from the record read,
    // or the fresh wDataz would write their default values over them.
    wDataz.usato = rDataz.usato;
    wDataz.attivo = rDataz.attivo;
    gEsitoArchivio = VmxPut(hDataz, gCodAzienda, wDataz, 2);
    SegnalaErroreArchivio(OpScrittura, catalogo::dataz.numero, 445);
    // A failed write changes nothing the rest of the program shows: the window stays open with
    // what was typed.
    if (gEsitoArchivio != 0) return;

    // rDataz is touched only after a successful write, so "Annulla" has nothing to undo.
    rDataz.ragsoc = wDataz.ragsoc;
    rDataz.indirizzo = wDataz.indirizzo;
    rDataz.citta = wDataz.citta;
    rDataz.partitaiva = wDataz.partitaiva;
    if (MDIForm1* principale = MDIForm1::Principale())
        principale->ImpostaPannello(8, rDataz.ragsoc);
    ChiudiFinestra(this);
}
