/*
 * Lets the user enter one instalment of a customer's or supplier's invoice and writes it to the
 * matching due-date archive. The radio buttons choose the party and the kind of payment, and the
 * party choice also decides which accounts are accepted and how the invoice number is built. Boxes
 * with a check are tested when the focus leaves them, and the save repeats those tests before it
 * opens an archive. The write runs inside one transaction. Only after it succeeds are the boxes
 * emptied for the next instalment.
 */
#include "scadenzari/REGSCA.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/scadenze.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace {

const QString kMascheraVuota = QStringLiteral("__/__/____");
const QString kFornitore = QStringLiteral("Fornitore:");
// The same account lookup runs from two places, on leaving the box and on saving; the two
// positions keep them apart when a read is reported.
constexpr int kPosizioneUscita = 3443;
constexpr int kPosizioneRegistra = 3444;
constexpr int kMargine = 240; // twips from the window's left edge to the captions
constexpr int kSpazio = 120; // twips between a caption and its field

// Keeps an archive, its catalogue number and its write positions together, so the save picks them
// in one choice and then runs the same code for all three archives.
struct Posizioni {
    Scadenzario scadenzario;
    int archivio;
    PosizioniRata posizioni;
};

void errore(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

// A masked date box that nobody filled does not read as empty: it gives back the blank mask, so
// both forms of the mask count as missing too.
bool dataMancante(const QString& testo)
{
    return testo.isEmpty() || testo == kMascheraVuota || testo == gMascheraData;
}

} // namespace

// The two pairs of radio buttons have different parents, so Qt keeps each pair exclusive on its
// own and the party choice does not disturb the payment choice. Each frame must be initialised
// before the buttons that take it as parent, and the order of declaration in the class decides
// that.
REGSCA::REGSCA()
    : Frame1(new QGroupBox(this))
    , Option1(new QRadioButton(QStringLiteral("Clienti"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Fornitori"), Frame1))
    , Frame2(new QGroupBox(this))
    , Option3(new QRadioButton(QStringLiteral("Rimesse dirette"), Frame2))
    , Option4(new QRadioButton(QStringLiteral("Ricevute bancarie"), Frame2))
    , Label1(new QLabel(QStringLiteral("Cliente:"), this))
    , Label2(new QLabel(QStringLiteral("Numero fatt.:"), this))
    , Label3(new QLabel(QStringLiteral("Data fattura:"), this))
    , Label4(new QLabel(QStringLiteral("Importo:"), this))
    , Label5(new QLabel(QStringLiteral("Scadenza:"), this))
    , text1(new CampoTesto(this))
    , Text10(new CampoTesto(this))
    , text2(new CampoNumero(this))
    , text3(new CampoTesto(this))
    , text4(new CampoNumero(this))
    , text5(new CampoTesto(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setObjectName(QStringLiteral("REGSCA"));
    setWindowTitle(QStringLiteral("Registrazione scadenzario"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(5415), TwipsInPixel(4440));
    CollocaTwips(Frame1, 240, 240, 2295, 975);
    CollocaTwips(Option1, 120, 240, 975, 255);
    CollocaTwips(Option2, 120, 600, 1095, 255);
    CollocaTwips(Frame2, 2880, 240, 2295, 975);
    CollocaTwips(Option3, 120, 240, 1935, 255);
    CollocaTwips(Option4, 120, 600, 2055, 255);
    // The fields stand clear of the widest caption, "Fornitore:" included, whatever width the
    // font gives it; the name field keeps its right edge.
    const std::pair<QLabel*, int> etichette[] = { { Label1, 1560 }, { Label2, 2040 },
        { Label3, 2400 }, { Label4, 2760 }, { Label5, 3120 } };
    const QFontMetrics misure(Label1->font());
    // The left edge of the fields, in twips: margin, caption and gap, but at least 1440. A widest
    // caption of 1200 gives 240 + 1200 + 120 = 1560, while one of 1000 gives 1360 and leaves 1440.
    // "Fornitore:" is measured separately because `Label1` still reads "Cliente:" at this point.
    m_colonna
        = std::max(1440, kMargine + PixelInTwips(misure.horizontalAdvance(kFornitore)) + kSpazio);
    for (const auto& [etichetta, alto] : etichette)
        m_colonna = std::max(m_colonna,
            kMargine + PixelInTwips(misure.horizontalAdvance(etichetta->text())) + kSpazio);
    for (const auto& [etichetta, alto] : etichette)
        CollocaTwips(etichetta, kMargine, alto, m_colonna - kMargine - kSpazio, 255);
    // The width shrinks as the column moves right, so the box ends at 5175: 3735 wide when the
    // column is at 1440, 3615 when it is at 1560.
    CollocaTwips(text1, m_colonna, 1560, 5175 - m_colonna, 285);
    CollocaTwips(Text10, m_colonna, 2040, 255, 285);
    CollocaTwips(text2, m_colonna + 360, 2040, 735, 285);
    CollocaTwips(text3, m_colonna, 2400, 1335, 285);
    CollocaTwips(text4, m_colonna, 2760, 1575, 285);
    CollocaTwips(text5, m_colonna, 3120, 1335, 285);
    CollocaTwips(Line1, 120, 3600, 5160, 15);
    CollocaTwips(Line2, 120, 3610, 5160, 15);
    CollocaTwips(Command1, 1080, 3840, 1335, 375);
    CollocaTwips(Command2, 3000, 3840, 1335, 375);
    SeparatoreInciso(Line1, Line2);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setPointSizeF(8.25);
    for (QLineEdit* campo : { static_cast<QLineEdit*>(text1), static_cast<QLineEdit*>(text2),
             static_cast<QLineEdit*>(text3), static_cast<QLineEdit*>(text4),
             static_cast<QLineEdit*>(text5) })
        campo->setFont(fisso);
    campi::LimitaDigitazione(text1, 30);
    Text10->setMaxLength(1);
    // Zero cannot be typed, so the digit put before a customer's invoice number is 1 to 9.
    campi::SoloCaratteri(Text10, QStringLiteral("123456789"));
    campi::SoloCaratteri(text5, QStringLiteral("0123456789"));
    // Six digits, one more than an invoice number has, so that the save can refuse it.
    text2->impostaIntervallo(0, 999999);
    text2->impostaMigliaia(false);
    // Negative amounts are within range; the save refuses only zero.
    text4->impostaIntervallo(-99999999999.0, 99999999999.0);
    campi::OffriMenuModifica(text2);
    campi::OffriMenuModifica(text4);

    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, Option4);
    setTabOrder(Option4, text1);
    setTabOrder(text1, Text10);
    setTabOrder(Text10, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, text4);
    setTabOrder(text4, text5);
    setTabOrder(text5, Command1);
    setTabOrder(Command1, Command2);
    // `setChecked` does not emit `clicked`, so the click handlers do not run for these defaults.
    // They need not, since the caption and the positions set above already suit a customer.
    Option1->setChecked(true);
    Option3->setChecked(true);
    Option1->setFocus();

    connect(Option1, &QRadioButton::clicked, this, &REGSCA::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &REGSCA::option2_Click);
    // The lookup is named by a function rather than a fixed string, so that it can follow the
    // radio button selected at the time.
    ricerca::Collega(
        text1,
        [this] {
            return Option1->isChecked() ? QStringLiteral("ricerca2") : QStringLiteral("ricerca3");
        },
        QStringLiteral("RICERCAF"));
    focus::SuEntrata(text1, [this] { TEXT1_GotFocus(); });
    // The exit handler and the validity test go in together; both rest on `text1_Valido`, so they
    // cannot disagree about which accounts are accepted.
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    focus::SuEntrata(Text10, [this] { text10_GotFocus(); });
    focus::SuUscita(Text10, [this] { text10_LostFocus(); });
    focus::SuEntrata(text3, [this] { text3_GotFocus(); });
    focus::SuUscita(
        text3, [this] { text3_LostFocus(); }, [this] { return dataValida(text3); });
    focus::SuEntrata(text5, [this] { text5_GotFocus(); });
    focus::SuUscita(
        text5, [this] { Text5_LostFocus(); }, [this] { return dataValida(text5); });
    focus::ImpostaPulsanti(this, nullptr, Command2);
    focus::Azione(Command1);
    campi::VirgolaDalTastierino(this);
    connect(Command1, &QPushButton::clicked, this, &REGSCA::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &REGSCA::Command2_Click);
}

// A window can be shown more than once, for instance after being hidden. The flag keeps
// `Form_Load` to the first time, so a later show neither moves the window nor resets the digit.
void REGSCA::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!caricata) {
        caricata = true;
        Form_Load();
    }
}

void REGSCA::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    Text10->setText(QStringLiteral("1"));
}

// Makes room again for the one-digit box by moving the number 360 twips to the right. The account
// already typed is left alone, so it may belong to the other kind of party until it is checked
// again.
void REGSCA::Option1_Click()
{
    Label1->setText(QStringLiteral("Cliente:"));
    Text10->show();
    CollocaTwips(text2, m_colonna + 360, 2040, 735, 285);
}

// A supplier's number has no leading digit, so its box takes over the place of `Text10`. The
// hidden box keeps its value, which returns if the user goes back to customers.
void REGSCA::option2_Click()
{
    Label1->setText(kFornitore);
    Text10->hide();
    CollocaTwips(text2, m_colonna, 2040, 855, 285);
}

// Looks the typed account up in the chart and then tests its level against the selected party: "c"
// for customers, "f" or "ag" for suppliers. An account that exists at another level counts as
// `Assente`, just like one that is not there. A failed read stays distinct, so callers do not
// blame the account for it. `conto` is handed to the read to be filled, and the save stores that
// instead of the typed text.
EsitoChiave REGSCA::parteValida(QString& conto, int posizione) const
{
    RecPc r;
    QString valore;
    const EsitoChiave esito = LetturaChiave(
        VmxGet(hPc, 1, 1, text1->text(), valore, conto, r), catalogo::pc.numero, posizione);
    if (esito != EsitoChiave::Trovata) return esito;
    const bool ammessa = Option1->isChecked()
        ? r.livello == QLatin1String("c")
        : r.livello == QLatin1String("f") || r.livello == QLatin1String("ag");
    return ammessa ? EsitoChiave::Trovata : EsitoChiave::Assente;
}

void REGSCA::TEXT1_GotFocus()
{
    text1->setSelection(0, 100);
}

void REGSCA::TEXT1_LostFocus()
{
    if (!text1_Valido()) text1->setFocus();
}

bool REGSCA::text1_Valido() const
{
    // An empty box may be left freely, otherwise the user could not move on to the other fields;
    // the save is what insists on an account.
    if (text1->text().isEmpty()) return true;
    QString conto;
    const EsitoChiave esito = parteValida(conto, kPosizioneUscita);
    if (esito == EsitoChiave::Trovata) return true;
    // A failed read has told the user already.
    if (esito == EsitoChiave::Assente) Beep();
    return false;
}

void REGSCA::text10_GotFocus()
{
    Text10->setSelection(0, 100);
}

void REGSCA::text10_LostFocus()
{
    // An emptied box counts as 0 and goes back to "1", because the customer's number is built with
    // this digit in front.
    if (Val(Text10->text()) == 0) Text10->setText(QStringLiteral("1"));
}

void REGSCA::entraData(CampoTesto* campo)
{
    PreparaCampoData(campo);
}

void REGSCA::esceData(CampoTesto* campo)
{
    if (!dataValida(campo)) campo->setFocus();
}

// The box accepts up to 999999 but a number has at most five digits: 99999 passes, 100000 beeps
// and is refused.
bool REGSCA::numeroValido() const
{
    if (text2->Value() <= 99999) return true;
    Beep();
    return false;
}

bool REGSCA::dataValida(const CampoTesto* campo)
{
    // The check works on a local copy, so nothing it does to the string can alter what the box
    // shows.
    QString data = campo->Text();
    return ControllaData(data);
}

void REGSCA::text3_GotFocus()
{
    entraData(text3);
}

void REGSCA::text3_LostFocus()
{
    esceData(text3);
}

void REGSCA::text5_GotFocus()
{
    entraData(text5);
}

void REGSCA::Text5_LostFocus()
{
    esceData(text5);
}

// Checks one thing at a time and stops at the first refusal, with the focus request going to the
// box concerned. The account lookup comes last because it reads the archive, which is pointless
// while a box is still missing. Nothing is written before every check has passed.
void REGSCA::Command1_Click()
{
    const double numero = text2->Value();
    if (!numeroValido()) {
        focus::Rifiuta(text2, [this] { return numeroValido(); });
        return;
    }
    if (text1->text().isEmpty()) {
        errore(QStringLiteral("NON E' STATO INSERITO IL CLIENTE"));
        focus::Rifiuta(text1);
        return;
    }
    // An untouched box and a typed 0 both end here, since the test is on the value.
    if (numero == 0) {
        errore(QStringLiteral("NON E' STATO INSERITO IL NUMERO DELLA FATTURA"));
        focus::Rifiuta(text2);
        return;
    }
    // Tested before validity, so a missing date gets its own message instead of being treated as a
    // wrong one.
    if (dataMancante(text3->Text())) {
        errore(QStringLiteral("NON E' STATA INSERITA LA DATA DELLA FATTURA"));
        focus::Rifiuta(text3);
        return;
    }
    // A date refused on leaving its box is refused here too: the click that followed it must not
    // store it.
    if (!dataValida(text3)) {
        focus::Rifiuta(text3, [this] { return dataValida(text3); });
        return;
    }
    if (text4->Value() == 0) {
        errore(QStringLiteral("NON E' STATO INSERITO L'IMPORTO"));
        focus::Rifiuta(text4);
        return;
    }
    if (dataMancante(text5->Text())) {
        errore(QStringLiteral("NON E' STATA INSERITA LA DATA DELLA SCADENZA"));
        focus::Rifiuta(text5);
        return;
    }
    if (!dataValida(text5)) {
        focus::Rifiuta(text5, [this] { return dataValida(text5); });
        return;
    }
    // Looked up again although leaving the box already checked it: the radio button may have
    // changed since. A customer account typed before choosing "Fornitori" has level "c" and is
    // refused here.
    QString conto;
    switch (parteValida(conto, kPosizioneRegistra)) {
    case EsitoChiave::Trovata:
        break;
    case EsitoChiave::Assente:
        Beep();
        focus::Rifiuta(text1);
        return;
    case EsitoChiave::Fallita:
        // The chart that could not be read refuses no party: the next press reads it again.
        text1->setFocus();
        return;
    }

    const bool clienti = Option1->isChecked();
    const bool rimesse = Option3->isChecked();
    // Suppliers have a single archive for both kinds of payment; customers have one for "Rimesse
    // dirette" and another for "Ricevute bancarie". For suppliers the kind survives only as the
    // "rd" or "rb" code in the record.
    const Posizioni dove = !clienti
        ? Posizioni { Scadenzario::Sf, catalogo::sf.numero, { { 1143, 1144 }, 1145 } }
        : rimesse ? Posizioni { Scadenzario::Sd, catalogo::sd.numero, { { 1137, 1138 }, 1139 } }
                  : Posizioni { Scadenzario::St, catalogo::st.numero, { { 1140, 1141 }, 1142 } };
    // A whole number, so that a supplier's invoice 42 becomes "42". For a customer with the digit
    // 1 the same invoice becomes "100042": the digit, then the number padded to five places.
    const qint64 n = qint64(numero);
    const FatturaRata fattura { rimesse ? QStringLiteral("rd") : QStringLiteral("rb"), conto,
        clienti ? Text10->text() + Format(double(n), QStringLiteral("00000")) : QString::number(n),
        DataInArchivio(text3->Text()) };

    // The counter and the instalment go to the archives together or not at all.
    vmx::InizioTransazione();
    ApriScadenzario(dove.scadenzario);
    // The write is attempted only if opening left no error; `&&` skips `ScriviRata` otherwise. The
    // archive is closed in either case, before the transaction ends.
    const bool scritta = gEsitoArchivio == 0
        && ScriviRata(dove.scadenzario, dove.posizioni, fattura, text4->Value(),
            DataInArchivio(text5->Text()));
    ChiudiScadenzario(dove.scadenzario);
    const int esito = vmx::FineTransazione();
    // Covers the case where the instalment was written but the transaction did not close well. The
    // code is put in `gEsitoArchivio` first, because the reporting call is not given it as an
    // argument.
    if (scritta && esito != 0) {
        gEsitoArchivio = esito;
        SegnalaErroreArchivio(OpScrittura, dove.archivio, dove.posizioni.record);
    }
    // What failed keeps what the user typed, so that the save can be tried again.
    if (!scritta || esito != 0) return;

    // The mask goes before the text, since a box that still had one would show its blanks after
    // `clear()`. The radio buttons and the customer's digit are left as they are for the next
    // instalment.
    for (CampoTesto* campo : { text1, text3, text5 }) {
        campo->impostaMaschera(QString());
        campo->clear();
    }
    text2->clear();
    text4->clear();
    text1->setFocus();
}

void REGSCA::Command2_Click()
{
    ChiudiFinestra(this);
}
