/*
 * Builds the shared part of a VAT document window, wires its boxes to their handlers and judges
 * what they hold. The order of calls matters: creaRiferimento and the creation of Command2 and
 * Command3 come before layout, wiring and tab order, because those steps skip a control whose
 * pointer is still null. Checked boxes work in pairs: a _Valido method judges a value without
 * touching the box, and the matching _LostFocus method is the one that may fill the box or move
 * the focus. In a revision, m_prima and m_letta must be filled before mostraPrima or elimina runs.
 */
#include "primanota/finestradocumento.h"

#include "archivio/catalogo.h"
#include "archivio/contatori.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/caratteri.h"
#include "primanota/registrazione.h"
#include "primanota/rimozione.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using primanota::CarattereFisso;
using primanota::LarghezzaFissa;

namespace {

// A masked date box the user has emptied.
const QString kDataSvuotata = QStringLiteral("__/__/____");
const QString kCifre = QStringLiteral("0123456789");
// The account of the heading, looked up as its box is left.
constexpr int kPosizioneConto = 3301;

QString dataMostrata(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

} // namespace

// The initialisers read the parameter i, not m_i: members are built in the order the class
// declares them, and m_i comes after the widgets, so it does not exist yet. The reference box,
// Command2 and Command3 start out null.
FinestraDocumento::FinestraDocumento(const primanota::Intestazione& i)
    : Label1(new QLabel(QStringLiteral("Data reg.:"), this))
    , text1(new CampoData(this))
    , LabelRegistro(new QLabel(QStringLiteral("Registro:"), this))
    , casellaRegistro(new CampoTesto(this))
    , Label2(new QLabel(QStringLiteral("N. doc.:"), this))
    , text2(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Data doc.:"), this))
    , text3(new CampoTesto(this))
    , Label4(new QLabel(i.etichettaDescrizione, this))
    , text4(new CampoTesto(this))
    , Label5(new QLabel(i.etichettaConto, this))
    , text5(new CampoTesto(this))
    , Label6(new QLabel(i.etichettaImporto, this))
    , text6(new CampoNumero(this))
    , righe(new RigheDocumento(i.righe, this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command4(new QPushButton(
          i.revisione ? QStringLiteral("&Elimina") : QStringLiteral("&Annulla"), this))
    , m_i(i)
{
    setObjectName(QLatin1String(i.nome));
    setWindowTitle(QString::fromUtf8(i.titolo));
    // Qt deletes the window once a close is accepted, so it must be created with new, and a
    // pointer kept elsewhere dangles after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

// The captions and boxes become children of the frame, but its layout is made later, in
// impostaCaselle. The two reference boxes are created together, which is why the other methods
// test rifNumero alone before using both.
void FinestraDocumento::creaRiferimento(const QString& titolo, const QString& etichettaData)
{
    FrameRiferimento = new QGroupBox(titolo, this);
    LabelRifNumero = new QLabel(QStringLiteral("N."), FrameRiferimento);
    rifNumero = new CampoTesto(FrameRiferimento);
    LabelRifData = new QLabel(etichettaData, FrameRiferimento);
    rifData = new CampoTesto(FrameRiferimento);
}

void FinestraDocumento::impostaCaselle()
{
    QList<QLineEdit*> testi { text1, casellaRegistro, text2, text3, text4, text5, text6 };
    if (rifNumero) testi << rifNumero << rifData;
    for (QLineEdit* c : testi) c->setFont(CarattereFisso());
    // Widths leave one character of room beyond the text: 11 for the ten characters of a date such
    // as 31/12/2024, and the maximum length plus 1 for the other boxes.
    text1->setFixedWidth(LarghezzaFissa(11));
    text3->setFixedWidth(LarghezzaFissa(11));
    casellaRegistro->setMaxLength(1);
    casellaRegistro->setFixedWidth(LarghezzaFissa(2));
    // The digit 0 is left out because registers run from 1 to 9, the same range registroValido
    // accepts.
    primanota::SoloCaratteri(casellaRegistro, QStringLiteral("123456789"));
    text2->setMaxLength(m_i.lunghezzaNumero);
    text2->setFixedWidth(LarghezzaFissa(m_i.lunghezzaNumero + 1));
    primanota::SoloCaratteri(text2, kCifre);
    text4->setMaxLength(m_i.lunghezzaDescrizione);
    text4->setFixedWidth(LarghezzaFissa(m_i.lunghezzaDescrizione + 1));
    campi::LimitaDigitazione(text5, 30);
    text5->setFixedWidth(LarghezzaFissa(31));
    // A revision shows a registered document: its dates are masked from the start.
    if (revisione()) text3->impostaMaschera(kMascheraData);
    // Everything below concerns the reference only, so a window without one ends here.
    if (!rifNumero) return;
    rifNumero->setMaxLength(5);
    rifNumero->setFixedWidth(LarghezzaFissa(6));
    primanota::SoloCaratteri(rifNumero, kCifre);
    rifData->setFixedWidth(LarghezzaFissa(11));
    if (revisione()) rifData->impostaMaschera(kMascheraData);
    auto* riferimento = new QHBoxLayout(FrameRiferimento);
    riferimento->addWidget(LabelRifNumero);
    riferimento->addWidget(rifNumero);
    riferimento->addSpacing(12);
    riferimento->addWidget(LabelRifData);
    riferimento->addWidget(rifData);
}

QHBoxLayout* FinestraDocumento::linea(std::initializer_list<QWidget*> controlli)
{
    auto* l = new QHBoxLayout;
    for (QWidget* c : controlli) {
        // The count keeps a caption that opens the line flush with the edge. In the first heading
        // line text1 comes first, so LabelRegistro finds a count of 1 and gets the 12 pixels.
        if (qobject_cast<QLabel*>(c) && l->count() > 0) l->addSpacing(12);
        l->addWidget(c);
    }
    // The stretch takes up the spare width; without it the boxes would spread across the line.
    l->addStretch();
    return l;
}

QGridLayout* FinestraDocumento::testata(QHBoxLayout* seconda, bool separatore)
{
    auto* t = new QGridLayout;
    t->addWidget(Label1, 0, 0);
    t->addLayout(
        linea({ text1, LabelRegistro, casellaRegistro, Label2, text2, Label3, text3 }), 0, 1);
    t->addWidget(Label4, 1, 0);
    t->addLayout(seconda, 1, 1);
    // The separator takes a whole row across both columns, so the account line falls on row 3 with
    // it and on row 2 without it.
    int riga = 2;
    if (separatore) t->addWidget(LineaOrizzontale(this), riga++, 0, 1, 2);
    t->addWidget(Label5, riga, 0);
    t->addLayout(linea({ text5, Label6, text6 }), riga, 1);
    return t;
}

void FinestraDocumento::disponi(QGridLayout* testata, bool separatori, bool revisioneASinistra)
{
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    if (Command2) Command2->setIcon(QIcon::fromTheme(QStringLiteral("contact-new")));
    if (Command3) Command3->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    Command4->setIcon(QIcon::fromTheme(
        revisione() ? QStringLiteral("edit-delete") : QStringLiteral("dialog-cancel")));
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton* b : { Command1, Command2, Command3, Command4 })
        if (b) pulsanti->addWidget(b);
    if (!(revisione() && revisioneASinistra)) pulsanti->addStretch();

    auto* tutto = new QVBoxLayout(this);
    const auto dividi = [&] {
        if (separatori)
            tutto->addWidget(LineaOrizzontale(this));
        else
            tutto->addSpacing(8);
    };
    tutto->addLayout(testata);
    dividi();
    tutto->addWidget(righe);
    dividi();
    tutto->addLayout(pulsanti);
}

// Call this once, after the optional controls exist: a reference box or button created later would
// get no handler. A second call would connect the buttons twice, and one click would run the
// handler twice.
void FinestraDocumento::collega()
{
    // No default button; Esc presses "&Annulla" in an entry window, "&Elimina" is never pressed
    // by a key.
    focus::ImpostaPulsanti(this, nullptr, revisione() ? nullptr : Command4);
    // "&Elimina" acts on the stored registration, never on what the fields hold.
    if (revisione()) focus::SenzaControlli(Command4);
    focus::Azione(Command1);
    campi::VirgolaDalTastierino(this);
    // SuUscita receives two functions: the leave handler, which may change the box or move the
    // focus, and the check, which gives a verdict and leaves the box as it is.
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::SuEntrata(casellaRegistro, [this] { registro_GotFocus(); });
    focus::SuEntrata(text3, [this] { text3_GotFocus(); });
    focus::SuUscita(
        text3, [this] { text3_LostFocus(); }, [this] { return text3_Valido(); });
    focus::SuEntrata(text4, [this] { text4_GotFocus(); });
    if (rifNumero) {
        focus::SuEntrata(rifNumero, [this] { rifNumero_GotFocus(); });
        focus::SuEntrata(rifData, [this] { rifData_GotFocus(); });
        focus::SuUscita(
            rifData, [this] { rifData_LostFocus(); }, [this] { return rifData_Valido(); });
    }
    // After a search the box text is passed through DescrizioneScelta and written back, because
    // text5_Valido uses the whole text of the box as its lookup key.
    ricerca::Collega(text5, m_i.ricercaConto, QStringLiteral("RICERCAF"),
        [this] { text5->setText(primanota::DescrizioneScelta(text5->text())); });
    focus::SuEntrata(text5, [this] { text5_GotFocus(); });
    focus::SuUscita(
        text5, [this] { Text5_LostFocus(); }, [this] { return text5_Valido(); });
    // The click handlers are pure virtual here; the connection goes through the virtual call and
    // so reaches the derived window's own version.
    connect(Command1, &QPushButton::clicked, this, &FinestraDocumento::Command1_Click);
    if (Command2)
        connect(Command2, &QPushButton::clicked, this, &FinestraDocumento::Command2_Click);
    if (Command3)
        connect(Command3, &QPushButton::clicked, this, &FinestraDocumento::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FinestraDocumento::Command4_Click);
}

void FinestraDocumento::ordineTab(QList<QWidget*> caselle)
{
    if (rifNumero) caselle << rifNumero << rifData;
    caselle << text5 << text6 << righe->primo();
    // Pairs each box with the one before it, so the order of the list is the order of the Tab key.
    // The chain stops at the first box of the grid and resumes from its last; the order inside the
    // grid is not set here.
    for (qsizetype k = 1; k < caselle.size(); ++k) setTabOrder(caselle[k - 1], caselle[k]);
    QWidget* prima = righe->ultimo();
    for (QWidget* b : std::initializer_list<QWidget*> { Command1, Command2, Command3, Command4 }) {
        // A missing button is passed over and prima stays on the last one present: with Command2
        // and Command3 null, Command4 follows Command1.
        if (!b) continue;
        setTabOrder(prima, b);
        prima = b;
    }
}

void FinestraDocumento::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // exchange returns the old value, so only the first show places the window and sets the focus;
    // a later one leaves both as the user had them.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, revisione() ? Posizione::Centrata : Posizione::Alta);
    text1->setFocus();
}

// The date handlers compare a box's text with this value for exact equality; a single typed digit
// is enough to make the box count as touched.
QString FinestraDocumento::dataIntatta() const
{
    return revisione() ? kDataSvuotata : gMascheraData;
}

bool FinestraDocumento::TEXT1_Valido() const
{
    return DataRegistrazioneValida(text1, dataIntatta());
}

void FinestraDocumento::TEXT1_LostFocus()
{
    LasciaDataRegistrazione(text1, dataIntatta());
}

void FinestraDocumento::registro_GotFocus()
{
    // QLineEdit stops a selection at the end of the text, so 100, more than the box can hold,
    // simply selects everything.
    casellaRegistro->setSelection(0, 100);
}

bool FinestraDocumento::registroValido(const QString& registro)
{
    // The length is tested first, so at(0) is never reached on an empty text. "12" fails on its
    // length and "0" on the range.
    return registro.size() == 1 && registro.at(0) >= QLatin1Char('1')
        && registro.at(0) <= QLatin1Char('9');
}

void FinestraDocumento::proponiNumero(CampoTesto* casella, const QString& prefisso, int posizione)
{
    // The flag is read and reset before any return, so massimoGiaDetto silences just one call,
    // even one that stops on an empty register box.
    const bool avvisa = !std::exchange(m_massimoDetto, false);
    const QString registro = casellaRegistro->text();
    if (registro.isEmpty()) return;
    // The key must be in gChiaveProtocollo before ProponiProtocollo runs, since that call is given
    // only the position and the warning flag. Register 3 makes the key the prefix followed by "3".
    if (registroValido(registro)) gChiaveProtocollo = prefisso + registro;
    const qint32 numero = ProponiProtocollo(posizione, avvisa);
    // Zero or a negative result means there is nothing to propose, and the box keeps its text.
    if (numero > 0) casella->setText(QString::number(numero));
    // Also what the box kept: when the focus comes back after a box, digits typed replace it.
    casella->setSelection(0, 100);
}

void FinestraDocumento::text3_GotFocus()
{
    // A revision's date boxes keep their mask and the date loaded.
    if (!revisione()) PreparaCampoData(text3);
}

bool FinestraDocumento::text3_Valido() const
{
    // An untouched box is judged as if it already held the registration date, which is what
    // text3_LostFocus would put there. The check works on a copy, so the text on screen stays as
    // it is.
    QString copia = text3->Text() == dataIntatta() ? text1->Text() : text3->Text();
    return m_i.dataDocumentoNellAnno ? ControllaDataAnno(copia) : ControllaData(copia);
}

void FinestraDocumento::text3_LostFocus()
{
    // The default is written before the check, so the value judged is the one the user then sees
    // in the box.
    if (text3->Text() == dataIntatta()) text3->setText(text1->Text());
    if (!text3_Valido()) text3->setFocus();
}

void FinestraDocumento::text4_GotFocus()
{
    if (m_i.selezionaTesti) text4->setSelection(0, 100);
}

void FinestraDocumento::rifNumero_GotFocus()
{
    if (m_i.selezionaTesti) rifNumero->setSelection(0, 100);
}

void FinestraDocumento::rifData_GotFocus()
{
    if (!revisione()) PreparaCampoData(rifData);
}

bool FinestraDocumento::rifData_Valido() const
{
    // No default here: the credited invoice's date must be typed.
    QString copia = rifData->Text();
    return ControllaData(copia);
}

void FinestraDocumento::rifData_LostFocus()
{
    if (!rifData_Valido()) rifData->setFocus();
}

// The returned functions capture this and must not outlive the window. They call the same checks
// used on leaving a box, so a date refused by the save is released on the same terms.
focus::Controllo FinestraDocumento::controlloDopoRifiuto(const QWidget* casella) const
{
    if (casella == text1) return [this] { return TEXT1_Valido(); };
    if (casella == text3) return [this] { return text3_Valido(); };
    // A reference date not typed at all is missing, which the save tells.
    if (rifData && casella == rifData && Val(rifData->Text()) != 0)
        return [this] { return rifData_Valido(); };
    return {};
}

void FinestraDocumento::text5_GotFocus()
{
    // The hint comes with the search keys (ricerca::Collega).
    if (m_i.selezionaConto) text5->setSelection(0, 100);
}

// The typed text itself is the key of this lookup, made with 1 as second argument; mostraPrima
// reads the same chart with 0 and the account stored in the line.
bool FinestraDocumento::text5_Valido() const
{
    const QString testo = text5->text();
    // An empty box lets the focus go; a missing account is a matter for the save.
    if (testo.isEmpty()) return true;
    QString valore, chiave;
    RecPc conto;
    const EsitoChiave esito = LetturaChiave(
        VmxGet(hPc, 1, 1, testo, valore, chiave, conto), catalogo::pc.numero, kPosizioneConto);
    // An account the chart could not be asked about is not refused: it stays as typed, and the
    // save reads it again.
    if (esito == EsitoChiave::Fallita) return true;
    // Being in the chart is not enough: an account found at a level outside m_i.livelliConto falls
    // through to the beep like one not found.
    if (esito == EsitoChiave::Trovata && m_i.livelliConto.contains(conto.livello)) return true;
    Beep();
    return false;
}

void FinestraDocumento::Text5_LostFocus()
{
    if (!text5_Valido()) text5->setFocus();
}

bool FinestraDocumento::leggiPrima(const QString& numreg, int posizione, RecMc& prima)
{
    QString valore, chiave;
    // The outcome travels in the global gEsitoArchivio, from which the result is taken two lines
    // below, so no other archive call may come in between.
    gEsitoArchivio = VmxGet(hMc, 8, 1, numreg, valore, chiave, prima);
    SegnalaErroreArchivio(OpLettura, catalogo::mc.numero, posizione);
    return gEsitoArchivio == 0;
}

void FinestraDocumento::mostraPrima(int posizioneConto, double importo)
{
    text1->setText(dataMostrata(m_prima.datareg));
    text3->setText(dataMostrata(m_prima.datadoc));
    text4->setText(m_prima.descrizione);
    QString valore, chiave;
    RecPc conto;
    gEsitoArchivio = VmxGet(hPc, 0, 1, m_prima.conto, valore, chiave, conto);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizioneConto);
    // When the account cannot be read, text5 keeps what it had and the other boxes are still
    // filled.
    if (gEsitoArchivio == 0) text5->setText(conto.descrizione);
    text6->setValue(importo);
    casellaRegistro->setText(m_prima.registro);
    // The partita of a credit note's first line ends with the credited invoice's date and
    // number.
    if (rifData) rifData->setText(dataMostrata(m_prima.partita.right(14).left(8)));
}

// Opens and closes mc by itself, so the caller need not have it open. The answer is true whenever
// absence is not proved.
bool FinestraDocumento::ancoraRegistrata() const
{
    ApriMc();
    // A failed open proves nothing about the registration, so it counts as still there and elimina
    // goes on to the removal.
    if (gEsitoArchivio != 0) return true;
    QString valore, chiave;
    RecMc riga;
    const int esito = VmxGet(hMc, 8, 1, m_prima.numreg, valore, chiave, riga);
    ChiudiMc();
    // Only "not found" says it is gone; any other failure is met again by the removal.
    return esito != vmx::NON_TROVATO;
}

void FinestraDocumento::elimina(const primanota::Rimozione& rimozione, int posSblocco)
{
    // With no line loaded there is no registration number to look for, so the user is told and the
    // window closes without trying a removal.
    if (!m_letta) {
        primanota::EliminazioneRifiutata(gRegistrazione);
        ChiudiFinestra(this);
        return;
    }
    if (ancoraRegistrata()) {
        const primanota::EsitoRimozione esito
            = primanota::RimuoviRegistrazione(rimozione, posSblocco);
        // These two outcomes keep the window open; any other one goes on to the close below, as
        // does a registration already gone.
        if (esito == primanota::EsitoRimozione::Saldata
            || esito == primanota::EsitoRimozione::Fallita)
            return;
    }
    ChiudiFinestra(this);
}
