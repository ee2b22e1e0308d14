/*
 * Builds and runs the entry window for settling invoices, and gives a revision window its layout
 * and checks. The descriptor m_g supplies captions, positions and levels, while m_rev, when set,
 * switches the window to revision. costruisci creates the grid boxes and ties the handlers to
 * them, so it must run before anything fills a box. Leaving the party box looks the party up and
 * fills List1, a double click copies an instalment into the grid, and F6 adds the rows up.
 * registra then checks the dates again, gathers the boxes into DatiSaldo and hands them to
 * incassi::RegistraSaldo, whose answer decides which box is refused.
 */
#include "primanota/incassi/MCIF.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"
#include "shell/menu.h"
#include "shell/ricerca.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>

#include <algorithm>

using incassi::kRighe;

namespace {

// The fixed pitch matters to List1: its lines are columns padded with spaces, which line up only
// when every character is equally wide. The same font is used to measure the discount column and
// the list.
QFont fisso()
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(8.25);
    return f;
}

// Turns a stored date into the form the boxes show. saldo.cpp goes the other way with
// DataInArchivio when it matches a row against the stored instalments.
QString dataDaArchivio(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

const QString kMascheraVuota = QStringLiteral("__/__/____");
// A row's date as the save takes it: a box left with its emptied mask holds no date.
QString dataRiga(const CampoTesto* campo)
{
    return campo->Text() == kMascheraVuota ? QString() : campo->Text();
}

} // namespace

MCIF::MCIF()
    : MCIF(incassi::kIncasso)
{
}

// Both descriptors are kept by reference or pointer, so they must outlive the window; those in
// saldo.cpp are namespace constants. With a revision, Form_Load is left out here: MCIF2 calls its
// own, which fills the boxes from the stored registration, once this constructor has built them.
MCIF::MCIF(const incassi::Gemello& g, const incassi::Revisione* rev)
    : Label1(new QLabel(QStringLiteral("Data reg.:"), this))
    , TEXT1(new CampoData(this))
    , Label2(new QLabel(QStringLiteral("N. doc.:"), this))
    , text2(new CampoTesto(this))
    , Label3(new QLabel(QStringLiteral("Data doc.:"), this))
    , text3(new CampoTesto(this))
    , Label4(new QLabel(QStringLiteral("Descrizione:"), this))
    , text4(new CampoTesto(this))
    , Label5(new QLabel(QString::fromUtf8(g.etichettaParte), this))
    , text5(new CampoTesto(this))
    , Label6(new QLabel(QStringLiteral("Importo:"), this))
    , text6(new CampoNumero(this))
    , Label7(new QLabel(QStringLiteral("Contropartita:"), this))
    , text7(new CampoTesto(this))
    , Command1(new QPushButton(QStringLiteral("&Registra"), this))
    , Command2(new QPushButton(QString::fromUtf8(g.nuovaParte), this))
    , Command3(new QPushButton(QStringLiteral("N&uovo sottoconto"), this))
    , Command4(new QPushButton(rev ? QStringLiteral("&Elimina") : QStringLiteral("&Annulla"), this))
    , List1(new QListWidget(this))
    , Command5(new QPushButton(QStringLiteral("&Scadenzario"), this))
    , m_g(g)
    , m_rev(rev)
{
    setObjectName(QString::fromLatin1(g.nome));
    setWindowTitle(QString::fromUtf8(g.titolo));
    // Closing the window also destroys it, so no code may touch its members after the close has
    // been carried out.
    setAttribute(Qt::WA_DeleteOnClose);
    costruisci();
    if (!m_rev) Form_Load();
}

// Creates the grid, places every control and wires the events, reading m_g and m_rev, which must
// be set by then. Sizes come from the descriptor in twips and grow where a caption or an amount
// needs more room. A revision leaves early, before the buttons are connected.
void MCIF::costruisci()
{
    const incassi::Geometria& geo = m_g.geometria;
    setFixedSize(TwipsInPixel(geo.larghezza), TwipsInPixel(geo.altezza));
    CollocaTwips(TEXT1, 1440, 120, 1335, 285);
    CollocaTwips(text2, geo.sinistraNumDoc, 120, 855, 285);
    CollocaTwips(text3, 6600, 120, 1335, 285);
    CollocaTwips(text4, 1440, 480, 3135, 285);
    CollocaTwips(text5, 1440, 960, 3735, 285);
    CollocaTwips(text6, 6240, 960, 1695, 285);
    CollocaTwips(text7, 1440, m_rev ? m_rev->altoContropartita : 1320, 3735, 285);
    const std::pair<QLabel*, QWidget*> etichette[]
        = { { Label1, TEXT1 }, { Label2, text2 }, { Label3, text3 }, { Label4, text4 },
              { Label5, text5 }, { Label6, text6 }, { Label7, text7 } };
    // Each label is as wide as its caption needs and ends 90 twips left of its box, so a longer
    // caption grows leftwards and never runs into the box.
    for (const auto& [etichetta, campo] : etichette) {
        const int larghezza = etichetta->sizeHint().width();
        etichetta->setGeometry(
            campo->x() - larghezza - TwipsInPixel(90), campo->y(), larghezza, campo->height());
    }

    const char* titoli[] = { "N. fattura", "Data fattura", "Importo", "Scadenza", "Abbuono" };
    // A revision has no due-date column: its four columns stand further right.
    const std::array<int, 5> sinistre = m_rev ? std::array { 1440, 2520, 4080, 0, 6000 }
                                              : std::array { 240, 1200, 2640, 4440, 5880 };
    const int larghezze[] = { 855, 1335, 1695, 1335, 1215 };
    const int altoGriglia = m_rev ? m_rev->altoGriglia : 2040;
    for (int c = 0; c < 5; ++c) {
        Intestazioni[c] = new QLabel(QString::fromLatin1(titoli[c]), this);
        Intestazioni[c]->setAlignment(Qt::AlignCenter);
        CollocaTwips(Intestazioni[c], sinistre[c], altoGriglia - 240, larghezze[c], 240);
    }
    for (int i = 0; i < kRighe; ++i) {
        nfatt[i] = new CampoTesto(this);
        dfatt[i] = new CampoTesto(this);
        impfatt[i] = new CampoNumero(this);
        dscad[i] = new CampoTesto(this);
        abbuono[i] = new CampoNumero(this);
        // Rows are 240 twips apart while the boxes are 285 high, so neighbours overlap by 45. In
        // the entry window the tenth row starts at 2040 + 240 * 9 = 4200.
        const int alto = altoGriglia + 240 * i;
        CollocaTwips(nfatt[i], sinistre[0], alto, larghezze[0], 285);
        CollocaTwips(dfatt[i], sinistre[1], alto, larghezze[1], 285);
        CollocaTwips(impfatt[i], sinistre[2], alto, larghezze[2], 285);
        CollocaTwips(dscad[i], sinistre[3], alto, larghezze[3], 285);
        CollocaTwips(abbuono[i], sinistre[4], alto, larghezze[4], 285);
        nfatt[i]->setMaxLength(6);
        campi::SoloCaratteri(nfatt[i], QStringLiteral("0123456789"));
        abbuono[i]->impostaIntervallo(0, m_g.massimoAbbuono);
        for (QLineEdit* c : std::initializer_list<QLineEdit*> {
                 nfatt[i], dfatt[i], impfatt[i], dscad[i], abbuono[i] })
            c->setFont(fisso());
    }
    // The discount column is as wide as its largest amount; the list button stays beside it.
    const QString massimo = Format(m_g.massimoAbbuono, QStringLiteral("###,###,###,###"));
    const int largo = std::max(abbuono[0]->width(),
        QFontMetrics(fisso()).horizontalAdvance(massimo.trimmed()) + TwipsInPixel(150));
    for (CampoNumero* a : abbuono) a->resize(largo, a->height());
    Intestazioni[4]->resize(largo, Intestazioni[4]->height());
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("contact-new")));
    Command3->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    Command4->setIcon(
        QIcon::fromTheme(m_rev ? QStringLiteral("edit-delete") : QStringLiteral("dialog-cancel")));
    Command5->setIcon(QIcon::fromTheme(QStringLiteral("view-calendar-list")));
    for (QPushButton* b : { Command1, Command2, Command3, Command4, Command5 })
        b->setAutoDefault(false);
    const int spazio = TwipsInPixel(105);
    if (m_rev) {
        // Only "&Registra" and "&Elimina", side by side under the grid on the right.
        for (QWidget* x : std::initializer_list<QWidget*> {
                 Command2, Command3, Command5, List1, Intestazioni[3] })
            x->hide();
        // The due-date boxes are hidden, not left out: registra still reads them for every row and
        // finds no date there.
        for (CampoTesto* d : dscad) d->hide();
        const int larghezza = std::max(
            { TwipsInPixel(1335), Command1->sizeHint().width(), Command4->sizeHint().width() });
        CollocaTwips(Command1, geo.sinistraPulsanti, geo.altoPulsanti, 1335, 375);
        Command1->resize(larghezza, Command1->height());
        Command4->setGeometry(Command1->x() + larghezza + TwipsInPixel(225), Command1->y(),
            larghezza, Command1->height());
        setFixedSize(std::max({ TwipsInPixel(geo.larghezza), Command4->x() + larghezza + spazio,
                         abbuono[0]->x() + largo + spazio }),
            TwipsInPixel(geo.altezza));
    } else {
        // The buttons keep their places but grow to show caption and icon whole; the window
        // grows with them where it must.
        CollocaTwips(Command5, 7200, geo.altoScadenzario, 1335, 375);
        Command5->setGeometry(std::max(Command5->x(), abbuono[0]->x() + largo + spazio),
            Command5->y(), std::max(Command5->width(), Command5->sizeHint().width()),
            Command5->height());
        QPushButton* pulsanti[] = { Command1, Command2, Command3, Command4 };
        int larghezza = TwipsInPixel(1815);
        for (QPushButton* b : pulsanti) larghezza = qMax(larghezza, b->sizeHint().width());
        // Four equal buttons with three gaps; at the smallest width that is 4 * 1815 + 3 * 105 =
        // 7575 twips, and 7785 with a margin at each end.
        const int fila = 4 * larghezza + 3 * spazio;
        const int finestra = std::max({ TwipsInPixel(geo.larghezza), fila + 2 * spazio,
            Command5->x() + Command5->width() + spazio });
        setFixedSize(finestra, TwipsInPixel(geo.altezza));
        // The row starts where the descriptor puts it unless centring it needs a start further
        // left. Since finestra is at least fila + 2 * spazio, the centred start leaves at least
        // one spazio on either side.
        const int sinistra = qMin(TwipsInPixel(geo.sinistraPulsanti), (finestra - fila) / 2);
        for (int b = 0; b < 4; ++b)
            pulsanti[b]->setGeometry(sinistra + b * (larghezza + spazio),
                TwipsInPixel(geo.altoPulsanti), larghezza, TwipsInPixel(375));
    }

    // The list lies over the lower rows; it is made wide enough for its 64 columns.
    CollocaTwips(List1, 360, geo.altoElenco, 6015, geo.altezzaElenco);
    List1->setFont(fisso());
    List1->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    lista::DaScegliere(List1);
    // The 64 columns are one line of incassi::ElencaAperte: number 6, gap 2, invoice date 10, gap
    // 1, amount 14, gap 3, due date 10, gap 10 and key 8. A change to that line must be matched
    // here.
    const int pieno = QFontMetrics(List1->font()).horizontalAdvance(QString(64, QLatin1Char('0')))
        + List1->verticalScrollBar()->sizeHint().width() + 2 * List1->frameWidth() + 8;
    List1->resize(qMax(List1->width(), pieno), List1->height());
    // The grid boxes were created after the list and would otherwise be stacked above it.
    List1->raise();

    for (CampoTesto* c : { TEXT1, text2, text3, text4, text5, text7 }) c->setFont(fisso());
    text6->setFont(fisso());
    text2->setMaxLength(6);
    text4->setMaxLength(25);
    campi::LimitaDigitazione(text5, 30);
    campi::LimitaDigitazione(text7, 30);
    campi::SoloCaratteri(text2, QStringLiteral("0123456789"));
    if (m_rev)
        text3->impostaMaschera(kMascheraData);
    else if (m_g.dataDocSoloCifre)
        campi::SoloCaratteri(text3, QStringLiteral("0123456789"));

    QWidget* prima = TEXT1;
    // Links each widget to the one before it, so the calls must follow the order wanted: the
    // heading boxes, the grid row by row, then the buttons and the list.
    const auto segue = [&prima, this](QWidget* w) {
        setTabOrder(prima, w);
        prima = w;
    };
    for (QWidget* w : std::initializer_list<QWidget*> { text2, text3, text4, text5, text6, text7 })
        segue(w);
    for (int i = 0; i < kRighe; ++i) {
        for (QWidget* w : std::initializer_list<QWidget*> {
                 nfatt[i], dfatt[i], impfatt[i], dscad[i], abbuono[i] })
            segue(w);
    }
    for (QWidget* w :
        std::initializer_list<QWidget*> { Command1, Command2, Command3, Command4, List1, Command5 })
        segue(w);

    // A length of 100 exceeds what these boxes take, 30 characters at most, so the whole text is
    // selected and typing replaces it.
    const auto seleziona = [](QLineEdit* c) { c->setSelection(0, 100); };
    focus::SuEntrata(text2, [this, seleziona] { seleziona(text2); });
    focus::SuEntrata(text4, [this, seleziona] { seleziona(text4); });
    focus::SuEntrata(text7, [this, seleziona] { seleziona(text7); });
    if (m_rev) {
        // Data doc. keeps the date it was loaded with.
        focus::SuEntrata(text5, [this, seleziona] { seleziona(text5); });
    } else {
        // Text5_LostFocus appends to the list. Emptying it on entry keeps an earlier party's
        // instalments out and stops the same ones from being listed twice.
        focus::SuEntrata(text5, [this] { List1->clear(); });
        focus::SuEntrata(text3, [this] { PreparaCampoData(text3); });
    }
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::SuUscita(
        text3, [this] { text3_LostFocus(); }, [this] { return text3_Valido(); });
    focus::SuUscita(
        text5, [this] { Text5_LostFocus(); }, [this] { return text5_Valido(); });
    focus::SuUscita(
        text7, [this] { text7_LostFocus(); }, [this] { return text7_Valido(); });
    ricerca::Collega(text5, QString::fromLatin1(m_g.ricercaParte), QStringLiteral("RICERCAF"));
    ricerca::Collega(text7, QStringLiteral("ricerca5"), QStringLiteral("RICERCAF"));
    for (int i = 0; i < kRighe; ++i) {
        CampoTesto* n = nfatt[i];
        focus::SuEntrata(n, [n, seleziona] { seleziona(n); });
        // The handlers copy the pointer d; a capture by reference would refer to a loop variable
        // that is gone when they run.
        for (CampoTesto* d : { dfatt[i], dscad[i] }) {
            focus::SuEntrata(d, [d] { PreparaCampoData(d); });
            focus::SuUscita(
                d, [this, d] { data_LostFocus(d); }, [this, d] { return data_Valido(d); });
        }
    }

    campi::VirgolaDalTastierino(this);
    focus::Azione(Command1);
    if (m_rev) {
        // "&Elimina" deletes: neither Esc nor Enter may press it, nor "&Registra" by Enter.
        focus::ImpostaPulsanti(this, nullptr, nullptr);
        focus::InvioSenzaPulsanti(this);
        // MCIF2 connects Command1 and Command4 to its own handlers. Connecting them below as well
        // would make one click run both the entry window's action and the revision's.
        return;
    }
    focus::ImpostaPulsanti(this, nullptr, Command4);
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    // F6 answers only while the focus is in this window or one of its controls, so it does not
    // take the key from other windows.
    f6->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f6, &QShortcut::activated, this, &MCIF::F6);
    connect(List1, &QListWidget::itemDoubleClicked, this, &MCIF::List1_DblClick);
    connect(Command1, &QPushButton::clicked, this, &MCIF::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MCIF::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &MCIF::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &MCIF::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &MCIF::Command5_Click);
}

// A window may be shown more than once. std::exchange gives false only the first time, so later
// showings neither move the window nor take the focus back to the registration date.
void MCIF::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (std::exchange(m_caricata, true)) return;
    PosizionaFinestra(this, m_rev ? Posizione::Centrata : Posizione::Alta);
    TEXT1->setFocus();
}

// Prepares the entry window only, once, from the constructor. svuota does not call it, so the
// description and the registration date set here are not restored after a save.
void MCIF::Form_Load()
{
    text4->setText(QString::fromUtf8(m_g.descrizione));
    List1->hide();
    TEXT1->setText(gMascheraData);
}

// An untouched date box: the working year's mask in the entry window, the emptied mask in a
// revision, whose boxes keep their loaded dates on entry.
QString MCIF::intatta() const
{
    return m_rev ? kMascheraVuota : gMascheraData;
}

bool MCIF::TEXT1_Valido() const
{
    return DataRegistrazioneValida(TEXT1, intatta());
}

void MCIF::TEXT1_LostFocus()
{
    LasciaDataRegistrazione(TEXT1, intatta());
}

// An untouched document date is judged as the registration date, because leaving the box would
// copy that date into it. The check works on a copy, so the box itself stays as it was.
bool MCIF::text3_Valido() const
{
    QString copia = text3->Text() == intatta() ? TEXT1->Text() : text3->Text();
    return ControllaData(copia);
}

void MCIF::text3_LostFocus()
{
    // The copy comes before the check, so that the check judges the date the box will keep.
    if (text3->Text() == intatta()) text3->setText(TEXT1->Text());
    if (!text3_Valido()) text3->setFocus();
}

bool MCIF::data_Valido(const CampoTesto* campo) const
{
    // A box with no date in it is emptied on leaving, and holds nothing to refuse.
    if (Val(campo->Text()) == 0 || campo->Text() == gMascheraData) return true;
    QString copia = campo->Text();
    return ControllaData(copia);
}

void MCIF::data_LostFocus(CampoTesto* campo)
{
    // This must stay the same test as in data_Valido, or a box could be emptied here and refused
    // there. Val reads the leading number: a date starting with day 12 gives 12, while the emptied
    // mask starts with an underscore and gives 0.
    if (Val(campo->Text()) == 0 || campo->Text() == gMascheraData) {
        // A revision's box keeps its mask, showing that no date is there.
        if (!m_rev) campo->impostaMaschera(QString());
        campo->clear();
        return;
    }
    if (!data_Valido(campo)) campo->setFocus();
}

// Looks the typed text up through index 1 of the chart; the key found goes into the caller's
// string. A collection accepts level "c", a payment "f" or "ag", so an account found at level "s"
// is refused like one not found.
bool MCIF::parteValida(QString& codice) const
{
    RecPc conto;
    QString valore;
    const EsitoChiave esito = LetturaChiave(VmxGet(hPc, 1, 1, text5->text(), valore, codice, conto),
        catalogo::pc.numero, m_g.posizioni.contoParte);
    // Told already: the party typed stays, to be tried again.
    if (esito == EsitoChiave::Fallita) return false;
    if (esito == EsitoChiave::Trovata && m_g.livelliParte.contains(conto.livello)) return true;
    Beep();
    return false;
}

bool MCIF::text5_Valido() const
{
    // The look-up writes into this copy, so a mere check leaves CodiceCliente alone. An empty box
    // passes here, since the user may leave it for later; RegistraSaldo refuses a missing party at
    // the save.
    QString codice = CodiceCliente;
    return text5->text().isEmpty() || parteValida(codice);
}

// Unlike text5_Valido, this stores the key found in CodiceCliente, which the list of open
// instalments is then read by. An empty box returns at once and keeps the earlier key.
void MCIF::Text5_LostFocus()
{
    if (text5->text().isEmpty()) return;
    // A miss leaves the key of an earlier look-up: the save looks the party up again.
    if (!parteValida(CodiceCliente)) {
        text5->setFocus();
        return;
    }
    if (m_rev) return;
    // An empty list where part of the open instalments could not be read.
    if (const auto aperte = incassi::ElencaAperte(m_g, CodiceCliente)) List1->addItems(*aperte);
}

// Only an account of level "s" may receive or give the money, the same level the save demands of
// this line. The key found is dropped, because the save is given the typed text and does its own
// look-up.
bool MCIF::text7_Valido() const
{
    if (text7->text().isEmpty()) return true;
    RecPc conto;
    QString valore, chiave;
    const EsitoChiave esito = LetturaChiave(VmxGet(hPc, 1, 1, text7->text(), valore, chiave, conto),
        catalogo::pc.numero, m_g.posizioni.contoContropartita);
    if (esito == EsitoChiave::Fallita) return false;
    if (esito == EsitoChiave::Trovata && conto.livello == QLatin1String("s")) return true;
    Beep();
    return false;
}

void MCIF::text7_LostFocus()
{
    if (!text7_Valido()) text7->setFocus();
}

// Copies the chosen instalment into the first row whose amount is 0: with amounts in the first two
// rows, i is 2. A number or date already typed in that row is overwritten. With all ten amounts
// filled, nothing happens.
void MCIF::List1_DblClick()
{
    const QListWidgetItem* voce = List1->currentItem();
    if (!voce) return;
    const auto libera = std::find_if(
        impfatt.begin(), impfatt.end(), [](const CampoNumero* c) { return c->Value() == 0; });
    if (libera == impfatt.end()) return;
    const int i = int(libera - impfatt.begin());
    incassi::Rata r;
    // The instalment is read again by the key at the end of the line. One without a positive
    // amount is not copied, so a row filled here no longer counts as free.
    if (incassi::LeggiRata(m_g, voce->text(), r) != EsitoChiave::Trovata) return;
    dfatt[i]->impostaMaschera(kMascheraData);
    dfatt[i]->setText(dataDaArchivio(r.dfatt));
    impfatt[i]->setValue(r.importo);
    // The number is shown without leading zeros, so 000123 becomes 123. The save settles an
    // instalment only when number, invoice date and due date all agree with the row, which is why
    // all three are copied.
    nfatt[i]->setText(incassi::NumeroFattura(r.nfatt));
    dscad[i]->impostaMaschera(kMascheraData);
    dscad[i]->setText(dataDaArchivio(r.dscad));
}

// Adds up the amounts and leaves the discounts out, because the save compares this same sum with
// text6. Rows of 300 and 150 give 450; with 500 in text6 the save would be refused for a
// difference of 50.
void MCIF::F6()
{
    double totale = 0;
    for (CampoNumero* c : impfatt) totale += c->Value();
    text6->setValue(totale);
}

void MCIF::Command1_Click()
{
    // After svuota the document date is empty, and the user may press the button without ever
    // entering that box, so its leave handler cannot be relied on to fill it.
    if (text3->Text().isEmpty() || text3->Text() == kMascheraVuota) text3->setText(TEXT1->Text());
    if (registra(nullptr)) svuota();
}

// Refusals come in a fixed order: the registration date, the document date, the row dates from the
// top, then what RegistraSaldo finds. The first one stops the save and the boxes keep what was
// typed.
bool MCIF::registra(const primanota::Rimozione* sostituita)
{
    // The click that left a refused date still comes: the dates are checked again, so that none
    // reaches the books; one refused stays refused as its box is left, as its own check judges it.
    QString copia = TEXT1->Text();
    if (!ControllaDataAnno(copia)) {
        focus::Rifiuta(TEXT1, [this] { return TEXT1_Valido(); });
        return false;
    }
    QList<CampoTesto*> date { text3 };
    for (int i = 0; i < kRighe; ++i) date << dfatt[i] << dscad[i];
    for (CampoTesto* c : std::as_const(date)) {
        copia = c == text3 ? c->Text() : dataRiga(c);
        // The document date must always pass the check, while a row's date may be missing and is
        // checked only when there is one.
        if ((c == text3 || !copia.isEmpty()) && !ControllaData(copia)) {
            focus::Rifiuta(c, [this, c] { return c == text3 ? text3_Valido() : data_Valido(c); });
            return false;
        }
    }
    // Amounts go both as text and as value: the text tells an amount typed as 0 from a box left
    // empty, and the save records as typed rows only those whose amount text is not empty.
    incassi::DatiSaldo d;
    d.datareg = TEXT1->Text();
    d.numdoc = text2->text();
    d.datadoc = text3->Text();
    d.descrizione = text4->text();
    d.parte = text5->text();
    d.importoTesto = text6->text();
    d.importo = text6->Value();
    d.contropartita = text7->text();
    for (int i = 0; i < kRighe; ++i) {
        // The braces fill RigaSaldo by position, so their order must follow its declaration.
        d.righe[i] = { nfatt[i]->text(), dataRiga(dfatt[i]), impfatt[i]->text(),
            impfatt[i]->Value(), abbuono[i]->text(), abbuono[i]->Value(), dataRiga(dscad[i]) };
    }
    const incassi::EsitoSaldo esito = incassi::RegistraSaldo(m_g, d, sostituita);
    if (!esito.riuscita) {
        // esito.riga is a valid index only for the two refusals that concern a grid row; the other
        // cases must not use it.
        switch (esito.campo) {
        case incassi::Campo::Nessuno:
            break;
        case incassi::Campo::Parte:
            focus::Rifiuta(text5);
            break;
        case incassi::Campo::Importo:
            focus::Rifiuta(text6);
            break;
        case incassi::Campo::Contropartita:
            focus::Rifiuta(text7);
            break;
        case incassi::Campo::ImportoRiga:
            focus::Rifiuta(impfatt[esito.riga]);
            break;
        case incassi::Campo::NumeroFattura:
            focus::Rifiuta(nfatt[esito.riga]);
            break;
        }
        return false;
    }
    return true;
}

// Readies the window for the next registration. The registration date and the description are
// kept, so a run of similar entries need not repeat them. The list is only hidden here; its lines
// go when text5 is next entered.
void MCIF::svuota()
{
    for (QLineEdit* c : std::initializer_list<QLineEdit*> { text2, text3, text5, text6, text7 })
        c->clear();
    text3->impostaMaschera(QString());
    for (int i = 0; i < kRighe; ++i) {
        nfatt[i]->clear();
        impfatt[i]->clear();
        abbuono[i]->clear();
        for (CampoTesto* d : { dfatt[i], dscad[i] }) {
            d->impostaMaschera(QString());
            d->clear();
        }
    }
    TEXT1->setFocus();
    List1->hide();
}

void MCIF::Command2_Click()
{
    menu::MostraFinestra(QString::fromLatin1(m_g.finestraNuovaParte));
}

void MCIF::Command3_Click()
{
    menu::MostraFinestra(QStringLiteral("RPC"));
}

void MCIF::Command4_Click()
{
    ChiudiFinestra(this);
}

void MCIF::Command5_Click()
{
    // The list is filled on leaving the party box whether it shows or not; this only switches its
    // display. isHidden looks at the list's own state, not at whether the window around it is on
    // screen.
    List1->setVisible(List1->isHidden());
}
