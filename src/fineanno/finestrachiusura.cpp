/*
 * Shows the fields shared by the year-end steps and runs the step on OK. The fields are judged as
 * they are left and once more by Command1_Click, since OK can be reached with a date or an account
 * that was never checked. Command1_Click then tests the mark, chooses the accounts and hands them
 * with the typed data to EseguiChiusura, whose outcome decides whether the window closes. What
 * differs between steps comes from m_imp, and a derived class can add its own loading in
 * Form_Load.
 */
#include "fineanno/finestrachiusura.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/barra.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

FinestraChiusura::FinestraChiusura(const Impostazione& impostazione, QWidget* parent)
    : QDialog(parent)
    , label1(new QLabel(QStringLiteral("Data registrazione:"), this))
    , TEXT1(new CampoData(this))
    , Label3(new QLabel(QStringLiteral("N. doc.:"), this))
    , text3(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("Conto transitorio"), this))
    , text2(new CampoTesto(this))
    , Line1(LineaOrizzontale(this))
    , Line3(LineaOrizzontale(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_imp(impostazione)
{
    setWindowTitle(m_imp.titolo);
    const QFont fisso(QStringLiteral("Courier New"));
    // The cast gives the braced list a single element type, without which the loop would not
    // compile.
    for (CampoTesto* c : { static_cast<CampoTesto*>(TEXT1), text3, text2 }) c->setFont(fisso);
    // Untouched until the field first gets the focus.
    TEXT1->impostaMaschera(QString());
    TEXT1->setText(QStringLiteral("__/__/__"));
    text3->setMaxLength(6);
    campi::SoloCaratteri(text3, QStringLiteral("0123456789"));
    // The most-used sub-accounts hand back a longer line than can be typed.
    campi::LimitaDigitazione(text2, 30);
    // Room for 31 of a wide letter, one more than can be typed, and 8 pixels to spare.
    text2->setMinimumWidth(
        QFontMetrics(fisso).horizontalAdvance(QString(31, QLatin1Char('W'))) + 8);
    text2->setText(m_imp.transito);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    auto* campiLayout = new QGridLayout;
    campiLayout->addWidget(label1, 0, 0);
    campiLayout->addWidget(TEXT1, 0, 1, Qt::AlignLeft);
    campiLayout->addWidget(Label3, 0, 2, Qt::AlignRight);
    campiLayout->addWidget(text3, 0, 3, Qt::AlignLeft);
    campiLayout->addWidget(Label2, 1, 0, 1, 4);
    campiLayout->addWidget(text2, 2, 0, 1, 4, Qt::AlignLeft);
    campiLayout->setColumnStretch(2, 1);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Line1);
    tutto->addLayout(campiLayout);
    tutto->addWidget(Line3);
    tutto->addLayout(pulsanti);

    // The order follows the layout: date, document number, transit account, then the two buttons.
    setTabOrder(TEXT1, text3);
    setTabOrder(text3, text2);
    setTabOrder(text2, Command1);
    setTabOrder(Command1, Command2);

    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    // The first function acts when the field is left; the second only answers whether its content
    // is acceptable and changes nothing in the field.
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::SuUscita(
        text2, [this] { text2_LostFocus(); }, [this] { return text2_Valido(); });
    ricerca::Collega(text2, QStringLiteral("ricerca5"), QStringLiteral("RICERCAF"));
    focus::ImpostaPulsanti(this, Command1, Command2);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &FinestraChiusura::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FinestraChiusura::Command2_Click);
    adjustSize();
}

void FinestraChiusura::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The set-up below belongs to the first showing only; a later one must not put the cursor back
    // on the date or move the window.
    if (std::exchange(m_caricata, true)) return;
    TEXT1->setFocus();
    TEXT1_GotFocus();
    // Called from here and not from the constructor, where a virtual call would not reach the
    // override of a derived class.
    Form_Load();
}

void FinestraChiusura::hideEvent(QHideEvent* e)
{
    CancellaSuggerimentoF5();
    QDialog::hideEvent(e);
}

void FinestraChiusura::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
}

void FinestraChiusura::TEXT1_GotFocus()
{
    PreparaCampoData(TEXT1);
}

void FinestraChiusura::TEXT1_LostFocus()
{
    // The mask is replaced before the check, otherwise an untouched field would be judged as a
    // mask and not as today's date.
    if (m_imp.oggiSeIntatta && TEXT1->Text() == gMascheraData) TEXT1->setText(gOggi);
    if (!TEXT1_Valido()) TEXT1->setFocus();
}

// The date as leaving the field makes it: an untouched mask is today's date where the step says
// so.
bool FinestraChiusura::TEXT1_Valido() const
{
    // Works on a copy, so the check can be made without altering what the field shows.
    QString data = m_imp.oggiSeIntatta && TEXT1->Text() == gMascheraData ? gOggi : TEXT1->Text();
    return ControllaDataAnno(data);
}

void FinestraChiusura::text2_LostFocus()
{
    if (!text2_Valido()) text2->setFocus();
}

bool FinestraChiusura::text2_Valido() const
{
    // An empty field may be left, so that the user can move about the window. OK calls
    // transitoValido directly and does not make this exception.
    return text2->text().isEmpty() || transitoValido() == EsitoChiave::Trovata;
}

// Found when the description names a sub-account; otherwise a beep, and no message. A chart that
// could not be read says nothing of the account: the archive box instead of the beep.
EsitoChiave FinestraChiusura::transitoValido() const
{
    RecPc letto;
    QString valore, chiave;
    // Looked up by description on index 1. A description that exists at a level other than "s" is
    // treated like a missing one, because lines are posted to sub-accounts only.
    const EsitoChiave esito = LetturaChiave(VmxGet(hPc, 1, 1, text2->text(), valore, chiave, letto),
        catalogo::pc.numero, m_imp.parametri.pos.ricercaTransito);
    if (esito == EsitoChiave::Trovata && letto.livello == QLatin1String("s"))
        return EsitoChiave::Trovata;
    if (esito == EsitoChiave::Fallita) return esito;
    Beep();
    return EsitoChiave::Assente;
}

// OK's own look at the date, which may be as the window put it and never judged: the opening
// entry wants one typed (a beep), the closings take today's for the untouched mask.
bool FinestraChiusura::dataValida()
{
    // Val of the untouched mask is 0, as it stops at the first character that is not part of a
    // number.
    if (!m_imp.oggiSeIntatta && Val(TEXT1->Text()) == 0) {
        Beep();
        focus::Rifiuta(TEXT1);
        return false;
    }
    if (!TEXT1_Valido()) {
        focus::Rifiuta(TEXT1, [this] { return TEXT1_Valido(); });
        return false;
    }
    // Written into the field only after the check has passed, because Command1_Click passes the
    // field's text on to the run.
    if (m_imp.oggiSeIntatta && TEXT1->Text() == gMascheraData) TEXT1->setText(gOggi);
    return true;
}

void FinestraChiusura::nonEffettuata()
{
    // Said in addition to the archive error, which the failing call has already reported at its
    // own position.
    Beep();
    MsgBox(m_imp.parametri.nonEffettuata, vbExclamation, QStringLiteral("Errore"));
}

void FinestraChiusura::Command1_Click()
{
    const fineanno::ParametriChiusura& p = m_imp.parametri;
    bool fatta = false;
    // Tested before the fields, so a user whose step is already done is not asked to correct a
    // date first.
    if (!fineanno::LeggiMarca(p, fatta)) {
        nonEffettuata();
        return;
    }
    // Used twice: for a mark found here, and for one that another workstation set before the run
    // got its lock.
    const auto giaEffettuata = [this] {
        Beep();
        MsgBox(
            QStringLiteral("Operazione già effettuata"), vbExclamation, QStringLiteral("Errore"));
        ChiudiFinestra(this);
    };
    if (fatta) {
        giaEffettuata();
        return;
    }
    if (!dataValida()) return;
    // The account is looked up again even if the field was checked on leaving, since its text may
    // never have been judged.
    if (!LetturaAccettata(transitoValido(), EsitoChiave::Assente, text2)) return;
    Clessidra clessidra;
    QList<fineanno::ContoScelto> conti;
    if (!fineanno::ScegliConti(p, conti)) {
        // The hourglass is ended before each message box or closing of the window, so it does not
        // stay up while the user has to answer.
        clessidra.fine();
        nonEffettuata();
        return;
    }
    // With nothing to post the window closes without a message, and the mark stays unset because
    // EseguiChiusura is not reached.
    if (conti.isEmpty()) {
        clessidra.fine();
        ChiudiFinestra(this);
        return;
    }
    // The date, document number and description go in the order of DatiChiusura's fields; all
    // three are strings, so a swap would compile unnoticed.
    const fineanno::EsitoChiusura esito
        = fineanno::EseguiChiusura(p, { TEXT1->Text(), text3->text(), text2->text() }, conti);
    clessidra.fine();
    switch (esito) {
    case fineanno::EsitoChiusura::Eseguita:
        if (!m_imp.messaggioFinale.isEmpty())
            MsgBox(m_imp.messaggioFinale, vbInformation, QStringLiteral("Zelvo"));
        accept();
        break;
    case fineanno::EsitoChiusura::GiaEffettuata:
        giaEffettuata();
        break;
    case fineanno::EsitoChiusura::Fallita:
        // The window stays open with its fields as typed, so the user can try again.
        nonEffettuata();
        break;
    }
}

void FinestraChiusura::Command2_Click()
{
    reject();
}
