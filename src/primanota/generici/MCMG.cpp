/*
 * Lets the user enter a general journal movement as pages of account rows with debit and credit
 * amounts, and saves it if it balances. The Griglia arrays hold the rows of every page, while the
 * boxes show one page at a time. Leaving a box stores its value at pagina() * kRighe + r, and
 * mostraPagina copies the arrays back to the boxes, so a box must be left before the page changes.
 * The save takes the heading from its boxes and the rows from the arrays. The same class serves
 * new entries and revisions, told apart by m_tipo.
 */
#include "primanota/generici/MCMG.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/globali.h"
#include "archivio/quadratura.h"
#include "archivio/stampati.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/spin.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/caratteri.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/ricerca.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <span>
#include <utility>

using generici::kRighe;
using generici::kVoci;

namespace {

// What an untouched date box holds in a revision; registra also treats it as no document date,
// whatever the window's type.
const QString kMascheraVuota = QStringLiteral("__/__/____");
// A row's account, looked up as its box is left.
constexpr int kPosizioneConto = 3304;

// Zero is shown as an empty box, so unused rows look blank and are not filled with zeros.
void importo(CampoNumero* campo, double valore)
{
    if (valore == 0)
        campo->clear();
    else
        campo->setValue(valore);
}

} // namespace

MCMG::MCMG()
    : MCMG(Tipo::Registrazione)
{
}

MCMG::MCMG(Tipo tipo)
    : Label1(new QLabel(QStringLiteral("Data registrazione:"), this))
    , TEXT1(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("N. doc.:"), this))
    , text2(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Data doc.:"), this))
    , text3(new CampoTesto(this))
    , Label4(new QLabel(QStringLiteral("Descrizione  movimento:"), this))
    , text4(new CampoTesto(this))
    , LabelConto(new QLabel(
          tipo == Tipo::Registrazione ? QStringLiteral("Sottoconto") : QStringLiteral("Conto"),
          this))
    , LabelAgg(new QLabel(QStringLiteral("Descr.aggiunt."), this))
    , LabelDare(new QLabel(QStringLiteral("Dare"), this))
    , LabelAvere(new QLabel(QStringLiteral("Avere"), this))
    , Spin1(new PulsanteSpin(this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command3(new QPushButton(QStringLiteral("Nuovo &sottoconto"), this))
    , Command4(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_tipo(tipo)
{
    setObjectName(tipo == Tipo::Registrazione ? QStringLiteral("MCMG") : QStringLiteral("MCMG2"));
    setWindowTitle(tipo == Tipo::Registrazione ? QStringLiteral("Registrazione movimento generico")
                                               : QStringLiteral("Revisione movimento generico"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The order is fixed: Form_Load writes to the boxes and to Spin1, which costruisci has to
    // create or set up first.
    costruisci();
    Form_Load();
}

void MCMG::costruisci()
{
    // The cast gives the braced list a single element type; with a CampoData pointer next to
    // CampoTesto pointers the loop would not compile.
    for (CampoTesto* c : { static_cast<CampoTesto*>(TEXT1), text2, text3, text4 }) {
        c->setFont(primanota::CarattereFisso());
        campi::OffriMenuModifica(c);
    }
    TEXT1->setFixedWidth(primanota::LarghezzaFissa(11));
    text3->setFixedWidth(primanota::LarghezzaFissa(11));
    text2->setMaxLength(6);
    text2->setFixedWidth(primanota::LarghezzaFissa(7));
    campi::SoloCaratteri(text2, QStringLiteral("0123456789"));
    text4->setMaxLength(25);
    text4->setFixedWidth(primanota::LarghezzaFissa(26));

    auto* testata = new QGridLayout;
    testata->addWidget(Label1, 0, 0);
    testata->addWidget(TEXT1, 0, 1, Qt::AlignLeft);
    testata->addWidget(Label2, 0, 2, Qt::AlignRight);
    testata->addWidget(text2, 0, 3, Qt::AlignLeft);
    testata->addWidget(Label3, 0, 4, Qt::AlignRight);
    testata->addWidget(text3, 0, 5, Qt::AlignLeft);
    testata->addWidget(Label4, 1, 0);
    testata->addWidget(text4, 1, 1, 1, 5, Qt::AlignLeft);
    // Column 6 holds no control and takes the spare width, which keeps the heading boxes close
    // together.
    testata->setColumnStretch(6, 1);

    auto* griglia = new QGridLayout;
    griglia->setVerticalSpacing(1);
    griglia->addWidget(LabelConto, 0, 1);
    griglia->addWidget(LabelAgg, 0, 2);
    griglia->addWidget(LabelDare, 0, 3, Qt::AlignRight);
    griglia->addWidget(LabelAvere, 0, 4, Qt::AlignRight);
    // Layout row 0 belongs to the captions, so grid row r sits at r + 1.
    for (int r = 0; r < kRighe; ++r) {
        LabelX[r] = new QLabel(this);
        LabelX[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for four digits from the start, so the columns do not shift when a later page shows
        // longer row numbers.
        LabelX[r]->setMinimumWidth(
            QFontMetrics(LabelX[r]->font()).horizontalAdvance(QStringLiteral("1000")));
        conto[r] = new CampoTesto(this);
        conto[r]->setMaxLength(30);
        conto[r]->setFixedWidth(primanota::LarghezzaFissa(31));
        agg[r] = new CampoTesto(this);
        agg[r]->setMaxLength(10);
        agg[r]->setFixedWidth(primanota::LarghezzaFissa(11));
        dare[r] = new CampoNumero(this);
        avere[r] = new CampoNumero(this);
        for (CampoNumero* n : { dare[r], avere[r] })
            n->setFixedWidth(QFontMetrics(primanota::CarattereFisso())
                                 .horizontalAdvance(QStringLiteral(" 99.999.999.999 ")));
        for (QLineEdit* c :
            std::initializer_list<QLineEdit*> { conto[r], agg[r], dare[r], avere[r] })
            c->setFont(primanota::CarattereFisso());
        campi::OffriMenuModifica(conto[r]);
        campi::OffriMenuModifica(agg[r]);
        griglia->addWidget(LabelX[r], r + 1, 0);
        griglia->addWidget(conto[r], r + 1, 1);
        griglia->addWidget(agg[r], r + 1, 2);
        griglia->addWidget(dare[r], r + 1, 3);
        griglia->addWidget(avere[r], r + 1, 4);

        ricerca::Collega(conto[r], QStringLiteral("ricerca6"), QStringLiteral("RICERCAF"));
        // Each handler captures its own r by value, because the loop variable is gone when the
        // handler runs. The page is not captured: it is read from Spin1 at the moment the box is
        // left.
        focus::SuUscita(
            conto[r], [this, r] { conto_LostFocus(r); }, [this, r] { return conto_Valido(r); });
        // The additional description and the two amounts have no check on leaving; they are only
        // stored.
        focus::SuUscita(agg[r], [this, r] { AGG_LostFocus(r); });
        focus::SuUscita(dare[r], [this, r] { dare_LostFocus(r); });
        focus::SuUscita(avere[r], [this, r] { avere_LostFocus(r); });
    }
    Spin1->setToolTip(QStringLiteral("Pagina precedente/seguente"));
    // Pages count from 0, which lets the page number be multiplied by kRighe to find the first
    // element shown.
    Spin1->impostaMinimo(0);
    Spin1->impostaMassimo(generici::kUltimaPagina);
    Spin1->setFixedSize(TwipsInPixel(255), TwipsInPixel(1200));
    // Pressing the spin takes the focus, so the box being left stores under its own page first.
    for (QToolButton* b : { Spin1->su(), Spin1->giu() }) b->setFocusPolicy(Qt::ClickFocus);
    auto* pagine = new QVBoxLayout;
    pagine->addStretch();
    pagine->addWidget(Spin1);
    pagine->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addLayout(griglia);
    centro->addLayout(pagine);
    centro->addStretch();

    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    Command3->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    Command4->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    m_pulsanti = new QHBoxLayout;
    m_pulsanti->addStretch();
    m_pulsanti->addWidget(Command1);
    m_pulsanti->addWidget(Command3);
    m_pulsanti->addWidget(Command4);

    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testata);
    tutto->addSpacing(6);
    tutto->addLayout(centro);
    tutto->addSpacing(6);
    tutto->addLayout(m_pulsanti);

    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::SuUscita(
        text3, [this] { text3_LostFocus(); }, [this] { return text3_Valido(); });
    // Command4 only closes the window and uses none of the boxes, so a date or account still wrong
    // need not be put right first.
    focus::SenzaControlli(Command4);
    focus::Azione(Command1);
    // A revision does not get this handler, so entering its document date does not run
    // PreparaCampoData on the date loaded.
    if (m_tipo == Tipo::Registrazione) focus::SuEntrata(text3, [this] { text3_GotFocus(); });
    campi::VirgolaDalTastierino(this);
    connect(Spin1, &PulsanteSpin::SpinUp, this, &MCMG::Spin1_SpinUp);
    connect(Spin1, &PulsanteSpin::SpinDown, this, &MCMG::Spin1_SpinDown);
    connect(Command1, &QPushButton::clicked, this, &MCMG::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &MCMG::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &MCMG::Command4_Click);

    QWidget* prima = TEXT1;
    for (QWidget* w : std::initializer_list<QWidget*> { text2, text3, text4 }) {
        setTabOrder(prima, w);
        prima = w;
    }
    // Tab goes across a row, from account to credit, and then down to the next row of the same
    // page.
    for (int r = 0; r < kRighe; ++r) {
        for (QWidget* w : std::initializer_list<QWidget*> { conto[r], agg[r], dare[r], avere[r] }) {
            setTabOrder(prima, w);
            prima = w;
        }
    }
}

void MCMG::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Only the first show places the window and sets the focus; exchange returns true on later
    // ones.
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, m_tipo == Tipo::Registrazione ? Posizione::Alta : Posizione::Centrata);
    TEXT1->setFocus();
}

void MCMG::Form_Load()
{
    // The arrays and the page are set before mostraPagina because it reads both.
    svuotaGriglia(QString());
    Spin1->impostaValore(0);
    mostraPagina();
    // For a new entry this is the text intatta() returns, so a date box left as it is counts as
    // untouched and receives gOggi.
    TEXT1->setText(gMascheraData);
}

int MCMG::pagina() const
{
    return Spin1->valore();
}

// Resets the arrays for all pages but not the boxes, so the caller must bring these into line:
// Form_Load does it through mostraPagina, pulisci by clearing them.
void MCMG::svuotaGriglia(const QString& segnaposto)
{
    GrigliaConto.fill(segnaposto);
    GrigliaAgg.fill(segnaposto);
    GrigliaDare.fill(0);
    GrigliaAvere.fill(0);
}

void MCMG::mostraPagina()
{
    const int p = pagina();
    // Labels count from 1 and elements from 0. If kRighe were 10, page 2 would show labels 21 to
    // 30 for elements 20 to 29.
    for (int k = 0; k < kRighe; ++k) LabelX[k]->setText(QString::number(p * kRighe + k + 1));
    for (int r = 0; r < kRighe; ++r) {
        const int e = p * kRighe + r;
        conto[r]->setText(GrigliaConto[e]);
        agg[r]->setText(GrigliaAgg[e]);
        importo(dare[r], GrigliaDare[e]);
        importo(avere[r], GrigliaAvere[e]);
    }
}

QString MCMG::intatta() const
{
    return m_tipo == Tipo::Registrazione ? gMascheraData : kMascheraVuota;
}

bool MCMG::TEXT1_Valido() const
{
    // An untouched box is judged as today's date, the value TEXT1_LostFocus would write there. The
    // check works on a copy and leaves the box alone.
    QString copia = TEXT1->Text() == intatta() ? gOggi : TEXT1->Text();
    return ControllaData(copia);
}

void MCMG::TEXT1_LostFocus()
{
    if (TEXT1->Text() == intatta()) TEXT1->setText(gOggi);
    if (!TEXT1_Valido()) {
        TEXT1->setFocus();
        return;
    }
    // Runs only on a date that has passed the first check; a refusal here also sends the focus
    // back to the box.
    if (!ControllaGiornale(TEXT1->Text())) {
        TEXT1->setFocus();
        return;
    }
    // Another year is reported but accepted: with 2024 as working year, 31/12/2023 brings up the
    // message and stays in the box.
    if (TEXT1->Text().right(4) != gAnnoLavoro)
        MsgBox(QStringLiteral("L'anno inserito non corrisponde all'anno di lavoro"), vbInformation,
            QStringLiteral("Zelvo"));
}

void MCMG::text3_GotFocus()
{
    PreparaCampoData(text3);
}

bool MCMG::text3_Valido() const
{
    QString copia = text3->Text() == intatta() ? TEXT1->Text() : text3->Text();
    return ControllaData(copia);
}

void MCMG::text3_LostFocus()
{
    // The default is copied in before the check, so a document date left untouched is judged, and
    // shown, as the registration date.
    if (text3->Text() == intatta()) text3->setText(TEXT1->Text());
    if (!text3_Valido()) text3->setFocus();
}

bool MCMG::conto_Valido(int r) const
{
    const QString testo = conto[r]->text();
    // An empty text or a single blank means a row without an account, so there is nothing to look
    // up.
    if (testo.isEmpty() || testo == QLatin1String(" ")) return true;
    // An account the chart could not be asked about is kept as typed: the save reads it again.
    if (generici::ContoRegistrabile(testo, kPosizioneConto) != EsitoChiave::Assente) return true;
    Beep();
    return false;
}

void MCMG::conto_LostFocus(int r)
{
    // A refused account is not stored: GrigliaConto keeps its earlier value until the box holds
    // one that passes.
    if (!conto_Valido(r)) {
        conto[r]->setFocus();
        return;
    }
    GrigliaConto[pagina() * kRighe + r] = conto[r]->text();
}

void MCMG::AGG_LostFocus(int r)
{
    GrigliaAgg[pagina() * kRighe + r] = agg[r]->text();
}

void MCMG::dare_LostFocus(int r)
{
    // Stored under the page Spin1 gives now, so this must run before the spin moves; otherwise the
    // amount would land in the same row of another page.
    GrigliaDare[pagina() * kRighe + r] = dare[r]->Value();
}

void MCMG::avere_LostFocus(int r)
{
    GrigliaAvere[pagina() * kRighe + r] = avere[r]->Value();
}

void MCMG::Spin1_SpinUp()
{
    // The focus goes to the first row's account before the boxes are refilled for the page Spin1
    // now gives.
    conto[0]->setFocus();
    mostraPagina();
}

void MCMG::Spin1_SpinDown()
{
    // One handler serves both directions, because mostraPagina takes the page from Spin1 and does
    // not need to know which way it moved.
    Spin1_SpinUp();
}

// Returns true only when the save succeeded; each refusal before it returns false with nothing
// written and the typed rows still in the arrays. A text in sostituisce makes the save replace
// that registration, an empty one adds a new one.
bool MCMG::registra(const generici::PosizioniSalvataggio& pos, const QString& sostituisce)
{
    const QString documento = text3->Text();
    if (documento.isEmpty() || documento == kMascheraVuota) text3->setText(TEXT1->Text());
    // The dates are checked again: a box left by a way that ran no check cannot reach the books.
    // One refused stays refused as its box is left, as its own check judges it.
    QString copia = TEXT1->Text();
    if (!ControllaData(copia)) {
        focus::Rifiuta(TEXT1, [this] { return TEXT1_Valido(); });
        return false;
    }
    copia = text3->Text();
    if (!ControllaData(copia)) {
        focus::Rifiuta(text3, [this] { return text3_Valido(); });
        return false;
    }
    // The spans view the first kUsate elements without copying them, the same stretch the search
    // for a refused account goes through below.
    const std::span<const QString> conti(GrigliaConto.data(), generici::kUsate);
    const std::span<const double> dareUsate(GrigliaDare.data(), generici::kUsate);
    const std::span<const double> avereUsate(GrigliaAvere.data(), generici::kUsate);
    if (!ControllaQuadratura(conti, dareUsate, avereUsate, true)) return false;

    // The optional stays empty in a revision. When filled, the object lives until the method
    // returns and so covers the whole save.
    std::optional<Clessidra> clessidra;
    if (m_tipo == Tipo::Registrazione) clessidra.emplace();
    const generici::Testata testata { TEXT1->Text(), text2->text(), text3->Text(), text4->text() };
    // The rows come from the arrays, not from the boxes, so a value typed in a row counts only
    // once its box has been left.
    primanota::Registrazione r = generici::RegistrazioneGenerica(
        testata, GrigliaConto, GrigliaAgg, GrigliaDare, GrigliaAvere, pos);
    // The number to replace and the way to remove it travel in the same Registrazione as the new
    // lines, so a single call to Registra receives both.
    if (!sostituisce.isEmpty()) {
        r.sostituisce = sostituisce;
        r.rimozione = generici::kRimozioneRevisione;
    }
    const primanota::Esito esito = primanota::Registra(r);
    // An account the save refused is shown in its box, where the box itself would have kept
    // the focus: the lines are the entries that have an account, in entry order.
    for (int e = 0, riga = 0; e < generici::kUsate && esito.contoMancante >= 0; ++e) {
        // riga advances only on entries with an account, because the first test cuts off the
        // second. With accounts in elements 0, 2 and 5 and contoMancante 1, element 0 is counted
        // and passed, 1 is skipped uncounted, and the search stops at 2.
        if (!generici::HaConto(GrigliaConto[e]) || riga++ != esito.contoMancante) continue;
        // The quotient is the page and the remainder used below is the row: if kRighe were 10,
        // element 23 would be row 3 of page 2. The page must be set before mostraPagina reads it.
        Spin1->impostaValore(e / kRighe);
        mostraPagina();
        focus::Rifiuta(conto[e % kRighe]);
        break;
    }
    return esito.riuscita;
}

void MCMG::Command1_Click()
{
    // The window is emptied only after a successful save; after a refusal everything typed stays
    // for correction.
    if (registra(generici::kPosizioniMCMG, QString())) pulisci();
}

// TEXT1 is not cleared, so the next movement starts with the same registration date. The page does
// not change either, so the row labels remain right.
void MCMG::pulisci()
{
    text2->clear();
    // Both the mask and the text go; text3_GotFocus prepares the box again when it is next
    // entered.
    text3->impostaMaschera(QString());
    text3->clear();
    text4->clear();
    svuotaGriglia(QString());
    // The visible boxes must be cleared along with the arrays, or leaving one would store the old
    // movement's value again.
    for (int r = 0; r < kRighe; ++r) {
        conto[r]->clear();
        agg[r]->clear();
        dare[r]->clear();
        avere[r]->clear();
    }
    TEXT1->setFocus();
}

void MCMG::Command3_Click()
{
    menu::MostraFinestra(QStringLiteral("RPC"));
}

void MCMG::Command4_Click()
{
    // Closes without saving or asking, and since the window deletes itself on closing, the rows
    // typed are lost.
    ChiudiFinestra(this);
}
