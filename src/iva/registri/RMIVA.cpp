/*
 * Builds the window that takes one VAT register line by hand, checks it and writes it. The option
 * ticked in the base frame picks the register, and tipo() carries that choice to the party
 * look-up, the number limits and the write. Dates, party and VAT code are judged as the focus
 * leaves them and again in Command1_Click, since the register may have been changed in between.
 * That click gathers the fields into a DatiRigaIva, hands the resulting record to
 * registrimanuali::ScriviRiga and empties the fields only when the write succeeded.
 */
#include "iva/registri/RMIVA.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "iva/registri/registrimanuali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/caratteri.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using primanota::TipoRegistro;

namespace {

// Positions passed to the error reporting: a refused registration lock, the read of the party and
// the read of the VAT code.
constexpr int kPosizioneSblocco = 1910;
constexpr int kPosizioneParte = 3441;
constexpr int kPosizioneCodice = 3442;
const QString kMaschera = QStringLiteral("__/__/____");

} // namespace

RMIVA::RMIVA()
    : FinestraRegistro(QStringLiteral("Iva"))
    , Label1(new QLabel(QStringLiteral("Registro numero:"), this))
    , text1(new CampoTesto(this))
    , Label9(new QLabel(QStringLiteral("Data registr.:"), this))
    , text9(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("Numero doc.:"), this))
    , text2(new CampoNumero(this))
    , Label3(new QLabel(QStringLiteral("Data doc.:"), this))
    , text3(new CampoData(this))
    , Label4(new QLabel(QStringLiteral("Protocollo:"), this))
    , text4(new CampoNumero(this))
    , Label5(new QLabel(QStringLiteral("Fornitore:"), this))
    , text5(new CampoTesto(this))
    , Label6(new QLabel(QStringLiteral("Imponibile:"), this))
    , text6(new CampoNumero(this))
    , Label7(new QLabel(QStringLiteral("Codice iva:"), this))
    , text7(new CampoTesto(this))
    , Label8(new QLabel(QStringLiteral("Importo iva:"), this))
    , text8(new CampoNumero(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("RMIVA"));
    setWindowTitle(QStringLiteral("Registrazione manuale nel registro iva"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(6375), TwipsInPixel(5715));
    CollocaTwips(Label1, 2640, 450, 1695, 255);
    CollocaTwips(text1, 4440, 420, 375, 285);

    // Widths are one character more than the field takes: 31 for a party of 30, 3 for a code of 2,
    // 7 for a number of 6 digits.
    struct Riga {
        QLabel* etichetta;
        QWidget* campo;
        int caratteri;
    };
    const Riga righe[] = { { Label9, text9, 11 }, { Label2, text2, 7 }, { Label3, text3, 11 },
        { Label4, text4, 7 }, { Label5, text5, 31 }, { Label6, text6, 15 }, { Label7, text7, 3 },
        { Label8, text8, 15 } };
    for (int i = 0; i < int(std::size(righe)); ++i) {
        // Rows are 420 twips apart: the last one, i = 7, starts at 1560 + 2940 = 4500 and ends at
        // 4785, just above the line at 4980. Another row needs the lines, the buttons and the
        // window height moved too.
        const int alto = 1560 + 420 * i;
        CollocaTwips(righe[i].etichetta, 240, alto + 15, 1455, 255);
        righe[i].etichetta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        CollocaTwips(righe[i].campo, 1800, alto, 1335, 285);
        righe[i].campo->setFont(primanota::CarattereFisso());
        righe[i].campo->setFixedWidth(primanota::LarghezzaFissa(righe[i].caratteri));
    }
    // Needed before the first show: the base's Form_Load writes "1" through the pointer stored
    // here.
    impostaNumeroRegistro(text1);
    // Six digits suit a purchase document; the lower limits of sales, receipts and protocol depend
    // on the ticked option, so Command1_Click applies them.
    for (CampoNumero* n : { text2, text4 }) {
        n->impostaMigliaia(false);
        campi::LimitaDigitazione(n, 6);
    }
    // Negative amounts are accepted as well.
    for (CampoNumero* n : { text6, text8 }) n->impostaIntervallo(-99999999999.0, 99999999999.0);
    campi::LimitaDigitazione(text5, 30);
    text7->setMaxLength(2);

    CollocaTwips(Line1, 120, 4980, 6135, 15);
    CollocaTwips(Line2, 120, 4995, 6135, 15);
    SeparatoreInciso(Line1, Line2);
    CollocaTwips(Command1, 3480, 5160, 1335, 375);
    CollocaTwips(Command2, 4920, 5160, 1335, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    QWidget* const ordine[] = { Option1, Option2, Option3, text1, text9, text2, text3, text4, text5,
        text6, text7, text8, Command1, Command2 };
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    // Enter writes nothing, not even on "&Registra": only Esc has a button.
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
    focus::InvioSenzaPulsanti(this);
    campi::VirgolaDalTastierino(this);
    // Option1 was ticked by the base constructor before this connection, so Option1_Click does not
    // run at the start. The label and the enabled fields built above must therefore already suit
    // purchases.
    suScelta([this] { Option1_Click(); }, [this] { option2_Click(); }, [this] { Option3_Click(); });
    focus::SuUscita(text1, [this] { TEXT1_LostFocus(); });
    focus::SuEntrata(text9, [this] { text9_GotFocus(); });
    focus::SuUscita(
        text9, [this] { Text9_LostFocus(); }, [this] { return Text9_Valido(); });
    focus::SuEntrata(text3, [this] { text3_GotFocus(); });
    focus::SuUscita(
        text3, [this] { text3_LostFocus(); }, [this] { return text3_Valido(); });
    // The search window is given as a callable because it depends on the option ticked at the
    // time: "ricerca3" for purchases, "ricerca2" for sales.
    ricerca::Collega(
        text5, [this] { return QString::fromLatin1(registrimanuali::DelTipo(tipo()).ricerca); },
        QString());
    focus::SuUscita(
        text5, [this] { Text5_LostFocus(); }, [this] { return Text5_Valido(); });
    focus::SuUscita(
        text7, [this] { text7_LostFocus(); }, [this] { return text7_Valido(); });
    connect(Command1, &QPushButton::clicked, this, &RMIVA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RMIVA::Command2_Click);
}

// Enables all four widgets again, since either of the other options may have disabled some. A
// party typed under sales stays in the field and is judged against the purchase levels at the next
// check.
void RMIVA::Option1_Click()
{
    Label5->setText(QStringLiteral("Fornitore:"));
    for (QWidget* w : { static_cast<QWidget*>(Label5), static_cast<QWidget*>(text5),
             static_cast<QWidget*>(Label4), static_cast<QWidget*>(text4) })
        w->setEnabled(true);
}

// Sales keep the party but take no protocol, so a protocol typed under purchases is dropped. The
// party is enabled explicitly because receipts may have disabled it.
void RMIVA::option2_Click()
{
    Label5->setText(QStringLiteral("Cliente:"));
    Label5->setEnabled(true);
    text5->setEnabled(true);
    Label4->setEnabled(false);
    text4->setEnabled(false);
    text4->clear();
}

// Receipts have neither party nor protocol. Clearing text5 also matters for parteValida, which
// finds no accepted level for this register and would refuse whatever was left there.
void RMIVA::Option3_Click()
{
    for (QWidget* w : { static_cast<QWidget*>(Label5), static_cast<QWidget*>(text5),
             static_cast<QWidget*>(Label4), static_cast<QWidget*>(text4) })
        w->setEnabled(false);
    text4->clear();
    text5->clear();
}

// An emptied box counts as 0 and goes back to register 1.
void RMIVA::TEXT1_LostFocus()
{
    if (Val(text1->text()) == 0) text1->setText(QStringLiteral("1"));
}

// Coming back to the field discards the date it held; leaving it untouched then gives today's
// date, not the earlier one.
void RMIVA::text9_GotFocus()
{
    text9->setText(gMascheraData);
}

// The default goes in before the check, so the mask itself is not what gets refused.
void RMIVA::Text9_LostFocus()
{
    if (text9->Text() == gMascheraData) text9->setText(gOggi);
    if (!Text9_Valido()) text9->setFocus();
}

// The untouched mask is judged as today's date, which leaving the field puts there.
bool RMIVA::Text9_Valido() const
{
    // The check works on a local copy, so the field keeps what was typed.
    QString data = text9->Text() == gMascheraData ? gOggi : text9->Text();
    return ControllaDataAnno(data);
}

void RMIVA::text3_GotFocus()
{
    text3->setText(gMascheraData);
}

// The default is the registration date, which is why text9 comes before text3 in the tab order:
// with 05/03/2024 there, an untouched text3 becomes 05/03/2024.
void RMIVA::text3_LostFocus()
{
    if (text3->Text() == gMascheraData) text3->setText(text9->Text());
    if (!text3_Valido()) text3->setFocus();
}

// The untouched mask is judged as the registration date leaving the field puts there.
bool RMIVA::text3_Valido() const
{
    QString data = text3->Text() == gMascheraData ? text9->Text() : text3->Text();
    return ControllaData(data);
}

// An account that exists but has the wrong level counts as absent: purchases accept "f" and "ag",
// so a "c" account gives Assente. The stored level is trimmed before it is compared.
EsitoChiave RMIVA::parteValida(QString& numero) const
{
    RecPc letto;
    QString valore;
    const EsitoChiave esito = LetturaChiave(VmxGet(hPc, 1, 1, text5->text(), valore, numero, letto),
        catalogo::pc.numero, kPosizioneParte);
    if (esito == EsitoChiave::Trovata
        && registrimanuali::DelTipo(tipo()).livelli.contains(letto.livello.trimmed()))
        return EsitoChiave::Trovata;
    // The read may have filled in the number of an account of another level; the caller must not
    // get it.
    numero.clear();
    // A failed read has told the user already.
    if (esito == EsitoChiave::Fallita) return esito;
    Beep();
    return EsitoChiave::Assente;
}

// An empty party may be left, as only Command1_Click requires one. An accepted party's number goes
// into the global gChiaveConto.
void RMIVA::Text5_LostFocus()
{
    if (text5->text().isEmpty()) return;
    QString numero;
    if (parteValida(numero) != EsitoChiave::Trovata) {
        text5->setFocus();
        return;
    }
    gChiaveConto = numero;
}

bool RMIVA::Text5_Valido() const
{
    QString numero;
    return text5->text().isEmpty() || parteValida(numero) == EsitoChiave::Trovata;
}

// Only an absent code beeps here; a failed read comes back as Fallita without a second signal.
EsitoChiave RMIVA::codiceValido(RecCiva& letto) const
{
    QString valore, chiave;
    const EsitoChiave esito
        = LetturaChiave(VmxGet(hCiva, 1, 1, text7->text(), valore, chiave, letto),
            catalogo::civa.numero, kPosizioneCodice);
    if (esito == EsitoChiave::Assente) Beep();
    return esito;
}

void RMIVA::text7_LostFocus()
{
    if (text7->text().isEmpty()) return;
    RecCiva letto;
    if (codiceValido(letto) != EsitoChiave::Trovata) {
        text7->setFocus();
        return;
    }
    if (letto.aliquota == 0) {
        text8->setValue(0);
        return;
    }
    // Rounds up once the fraction reaches a tenth: 1001 at 20% is 200.2, plus 0.9 is 201.1, giving
    // 201, while 1000 gives 200.9 and stays 200. Each time text7 is left with a code found, this
    // replaces a VAT amount typed by hand.
    text8->setValue(Int(text6->Value() * letto.aliquota / 100 + 0.9));
}

bool RMIVA::text7_Valido() const
{
    RecCiva letto;
    return text7->text().isEmpty() || codiceValido(letto) == EsitoChiave::Trovata;
}

void RMIVA::avviso(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

void RMIVA::errore(const QString& testo, QWidget* campo)
{
    avviso(testo);
    focus::Rifiuta(campo);
}

// Five digits is also the width the protocol is stored in, while the field lets six be typed. The
// box is shown through avviso, not errore, because Command1_Click refuses the field itself and
// passes this check along.
bool RMIVA::protocolloValido() const
{
    if (text4->Value() <= 99999) return true;
    avviso(QStringLiteral("Il numero non può superare 99999"));
    return false;
}

// The checks run in order and the first failure returns with the focus sent to its field; nothing
// is written before all have passed.
void RMIVA::Command1_Click()
{
    const TipoRegistro t = tipo();
    const registrimanuali::Registro& reg = registrimanuali::DelTipo(t);
    const bool conParte = t != TipoRegistro::Corrispettivi;
    // Filled by the party check just below and used again for the record, so the account written
    // is the one just verified.
    QString numeroParte;
    if (conParte && !text5->text().isEmpty()
        && !LetturaAccettata(parteValida(numeroParte), EsitoChiave::Assente, text5))
        return;
    if (text1->text().isEmpty()) {
        Beep();
        focus::Rifiuta(text1);
        return;
    }
    if (conParte && text5->text().isEmpty())
        return errore(QStringLiteral("Non è stato inserito il cliente/fornitore"), text5);
    if (text9->Text() == kMaschera || text9->Text() == gMascheraData)
        return errore(QStringLiteral("Non è stata inserita la data"), text9);
    // A date pulled back by its own check may still be what the field holds. A value refused
    // for itself stays refused as its field is left, as its own check judges it.
    if (!Text9_Valido()) return focus::Rifiuta(text9, [this] { return Text9_Valido(); });
    if (text3->Text() == kMaschera || text3->Text().isEmpty())
        return errore(QStringLiteral("Non è stata inserita la data"), text3);
    QString copia = text3->Text();
    if (!ControllaData(copia)) return focus::Rifiuta(text3, [this] { return text3_Valido(); });
    // An empty number field reads as 0, so 0 stands for missing.
    if (text2->Value() == 0)
        return errore(QStringLiteral("Non è stata inserito il documento"), text2);
    // The number must fit its place in the line's keys.
    if (text2->Value() > reg.numeroMassimo)
        return errore(
            QStringLiteral("Il numero non può superare ") + QString::number(reg.numeroMassimo),
            text2);
    if (t == TipoRegistro::Acquisti && text4->Value() == 0)
        return errore(QStringLiteral("Non è stata inserito il protocollo"), text4);
    if (t == TipoRegistro::Acquisti && !protocolloValido())
        return focus::Rifiuta(text4, [this] { return protocolloValido(); });
    if (text7->text().isEmpty())
        return errore(QStringLiteral("Non è stata inserito il codice iva"), text7);
    // The code is read again here because the record needs its rate; the one read on leaving text7
    // was not kept.
    RecCiva codice;
    if (!LetturaAccettata(codiceValido(codice), EsitoChiave::Assente, text7)) return;

    primanota::DatiRigaIva d;
    // The month comes from the registration date, not the document date: 05/03/2024 gives "03",
    // the two-digit form the register prints select by.
    d.mese = text9->Text().mid(3, 2);
    // Zero padding makes text order follow number order: 123 becomes "000123" for purchases and
    // "00123" for the other registers.
    d.numdoc = Format(text2->Value(),
        t == TipoRegistro::Acquisti ? QStringLiteral("000000") : QStringLiteral("00000"));
    d.datadoc = text3->Text();
    d.imponibile = text6->Value();
    d.codiva = text7->text();
    d.aliquota = codice.aliquota;
    // Taken as shown in the field, so a correction typed over the computed amount is what gets
    // stored.
    d.importoiva = text8->Value();
    d.registro = text1->text();
    // Receipts leave account and registration date at their defaults.
    if (conParte) {
        gChiaveConto = numeroParte;
        d.conto = numeroParte;
        d.datareg = text9->Text();
    }
    if (t == TipoRegistro::Acquisti) d.protocollo = Format(text4->Value(), QStringLiteral("00000"));
    // A failed write keeps what was typed, for the user to try again.
    if (!registrimanuali::ScriviRiga(reg, primanota::RigaIva(t, d), kPosizioneSblocco)) return;

    // The option and the register number stay, so that several lines can be entered in a row for
    // the same register.
    text9->clear();
    text2->clear();
    text3->clear();
    text4->clear();
    text5->clear();
    text6->clear();
    text7->clear();
    text8->clear();
    text9->setFocus();
}

void RMIVA::Command2_Click()
{
    ChiudiFinestra(this);
}
