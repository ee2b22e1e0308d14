/*
 * Shows the note of the chosen day and writes it to gg at each change of the text, so there is no
 * save command. The roads to a day end in CSCalendar1_Change, which sets GiornoCorrente and has
 * mostraNota read the record; registragg then writes or deletes under that same day. The flags
 * decide what may be written: m_caricando mutes changes made by loading, m_nonLetta blocks a day
 * whose read failed, m_registrata tells whether there is a record to delete. The archive handle
 * hGg is opened in Form_Load and closed in closeEvent, with the reads and writes in between.
 */
#include "shell/AGENDA.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "piattaforma/controlli/calendario.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/globali_shell.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

constexpr int kPosScrittura = 1289;
constexpr int kPosCancellazione = 1290;
constexpr int kPosApertura = 1291;
constexpr int kPosLettura = 1292;
constexpr int kPosChiusura = 1293;

QToolButton* pulsante(
    QWidget* parent, const QString& testo, const char* icona, QStyle::StandardPixmap riserva)
{
    auto* b = new QToolButton(parent);
    b->setText(testo);
    b->setToolTip(testo);
    b->setIcon(QIcon::fromTheme(QLatin1String(icona), parent->style()->standardIcon(riserva)));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(TwipsInPixel(375) + 4, TwipsInPixel(375) + 4);
    return b;
}

// The font and colour of a piece of the note, its unset properties taken from the note's own.
struct Aspetto {
    QFont font;
    QColor colore;
};

Aspetto aspetto(const QTextCharFormat& f, const QFont& base, const QColor& testo)
{
    // resolve() takes from base the font properties the piece leaves unset; a brush of style
    // NoBrush means that no colour was set, so the note's text colour counts.
    return { f.font().resolve(base),
        f.foreground().style() == Qt::NoBrush ? testo : f.foreground().color() };
}

} // namespace

AGENDA::AGENDA(QWidget* parent)
    : QWidget(parent)
    , CSCalendar1(new Calendario(this))
    , RichTextBox1(new QTextEdit(this))
    , Frame1(new QGroupBox(this))
    , CSCmdBtn2(
          pulsante(Frame1, QStringLiteral("Cerca"), "edit-find", QStyle::SP_FileDialogContentsView))
    , text1(new CampoTesto(Frame1))
    , Option1(new QRadioButton(Frame1))
    , Option2(new QRadioButton(Frame1))
    , CSCmdBtn6(
          pulsante(this, QStringLiteral("Data odierna"), "go-jump-today", QStyle::SP_BrowserReload))
    , CSCmdBtn3(pulsante(
          this, QStringLiteral("Allinea a sinistra"), "format-justify-left", QStyle::SP_ArrowLeft))
    , CSCmdBtn4(
          pulsante(this, QStringLiteral("Centra"), "format-justify-center", QStyle::SP_ArrowUp))
    , CSCmdBtn5(pulsante(
          this, QStringLiteral("Allinea a destra"), "format-justify-right", QStyle::SP_ArrowRight))
    , CSCmdBtn1(pulsante(this, QStringLiteral("Caratteri e colori"), "format-text-color",
          QStyle::SP_FileDialogDetailedView))
{
    setWindowTitle(QStringLiteral("Agenda"));
    setAttribute(Qt::WA_DeleteOnClose);

    QFont nota = RichTextBox1->document()->defaultFont();
    nota.setPointSize(10);
    RichTextBox1->document()->setDefaultFont(nota);
    RichTextBox1->setAcceptRichText(true);

    text1->setPlaceholderText(QStringLiteral("Testo da ricercare"));
    text1->setToolTip(QStringLiteral("Testo da ricercare"));
    text1->setMinimumWidth(TwipsInPixel(1695));
    Option1->setIcon(
        QIcon::fromTheme(QStringLiteral("go-up"), style()->standardIcon(QStyle::SP_ArrowUp)));
    Option1->setToolTip(QStringLiteral("Ricerca verso i giorni successivi"));
    Option2->setIcon(
        QIcon::fromTheme(QStringLiteral("go-down"), style()->standardIcon(QStyle::SP_ArrowDown)));
    Option2->setToolTip(QStringLiteral("Ricerca verso i giorni precedenti"));
    Option1->setChecked(true);
    auto* ricerca = new QHBoxLayout(Frame1);
    ricerca->setContentsMargins(6, 4, 6, 4);
    ricerca->addWidget(CSCmdBtn2);
    ricerca->addWidget(text1, 1);
    ricerca->addWidget(Option1);
    ricerca->addWidget(Option2);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CSCmdBtn1);
    pulsanti->addSpacing(6);
    pulsanti->addWidget(CSCmdBtn3);
    pulsanti->addWidget(CSCmdBtn4);
    pulsanti->addWidget(CSCmdBtn5);
    pulsanti->addSpacing(6);
    pulsanti->addWidget(CSCmdBtn6);
    pulsanti->addSpacing(12);
    pulsanti->addWidget(Frame1, 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(CSCalendar1, 0, 0, 2, 1, Qt::AlignTop);
    layout->addLayout(pulsanti, 0, 1);
    layout->addWidget(RichTextBox1, 1, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    // A window the user cannot resize carries no resize handle along its bottom edge.
    setFixedSize(QSize(TwipsInPixel(9120), TwipsInPixel(4665)).expandedTo(sizeHint()));

    // selectionChanged is muted while impostaGiorno sets the day, since that method calls
    // CSCalendar1_Change itself.
    connect(CSCalendar1, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_impostando) CSCalendar1_Change();
    });
    // clicked also fires on the day already selected, where selectionChanged stays silent: this is
    // how a day whose read failed can be tried again.
    connect(CSCalendar1, &QCalendarWidget::clicked, this, [this] { CSCalendar1_Change(); });
    connect(RichTextBox1, &QTextEdit::textChanged, this, [this] {
        if (!m_caricando) registragg();
    });
    focus::SuUscita(RichTextBox1, [this] { registragg(); });
    connect(CSCmdBtn1, &QToolButton::clicked, this, [this] { CSCmdBtn1_Click(); });
    connect(CSCmdBtn2, &QToolButton::clicked, this, [this] { CSCmdBtn2_Click(); });
    connect(CSCmdBtn3, &QToolButton::clicked, this, [this] { allinea(Qt::AlignLeft); });
    connect(CSCmdBtn4, &QToolButton::clicked, this, [this] { allinea(Qt::AlignHCenter); });
    connect(CSCmdBtn5, &QToolButton::clicked, this, [this] { allinea(Qt::AlignRight); });
    connect(CSCmdBtn6, &QToolButton::clicked, this, [this] { CSCmdBtn6_Click(); });

    // The note box takes the focus before its edit menu opens, so that the menu acts on it.
    RichTextBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichTextBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        RichTextBox1->setFocus(Qt::MouseFocusReason);
        campi::MostraMenuModifica(RichTextBox1->mapToGlobal(punto));
    });

    // The window sees every key before its controls.
    installEventFilter(this);
    // Menus are left out so that Escape in one reaches the menu instead of closing the window.
    // Widgets added after this loop get no filter.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<QMenu*>(w)) w->installEventFilter(this);
    }
}

bool AGENDA::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && o == RichTextBox1->viewport())
        RichTextBox1->setFocus(Qt::MouseFocusReason);
    return QWidget::eventFilter(o, e);
}

void AGENDA::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) Form_Load();
}

void AGENDA::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    // A note is written as it is typed: the window opens only once gg is of one generation.
    if (!RimettiOriginaliPrimaDiMostrare(
            this, catalogo::gg, QStringLiteral("L'agenda non può essere aperta"))) {
        // With the flag down closeEvent neither saves nor closes hGg, which has not been opened on
        // this road, and the next show tries the load again.
        m_caricata = false;
        return;
    }
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::gg), 0, 3, hGg);
    SegnalaErroreArchivio(OpApertura, catalogo::gg.numero, kPosApertura);
    impostaGiorno(orologio::Oggi());
}

void AGENDA::impostaGiorno(const QDate& giorno)
{
    // Setting the day may or may not emit selectionChanged, depending on whether it differs from
    // the selected one. Muting it and calling the handler directly gives exactly one read in both
    // cases.
    m_impostando = true;
    CSCalendar1->setSelectedDate(giorno);
    m_impostando = false;
    CSCalendar1_Change();
}

void AGENDA::CSCalendar1_Change()
{
    GiornoCorrente = static_cast<qint32>(DataSeriale(CSCalendar1->selectedDate()));
    mostraNota();
}

void AGENDA::mostraNota()
{
    QString valore, chiave;
    // Three outcomes: a found record fills the box, a missing one empties it for typing, a failed
    // read empties it and locks it.
    const EsitoChiave esito
        = LetturaChiave(VmxGet(hGg, 0, 1, chiaveGg(GiornoCorrente, gUtente), valore, chiave, rGg),
            catalogo::gg.numero, kPosLettura);
    m_registrata = esito == EsitoChiave::Trovata;
    // A day whose note could not be read is no empty day: nothing typed there may replace it, so
    // the box stays closed to typing until the day is shown again.
    m_nonLetta = esito == EsitoChiave::Fallita;
    RichTextBox1->setReadOnly(m_nonLetta);
    // setHtml and clear emit textChanged; without the flag, merely showing a note would write it
    // back.
    m_caricando = true;
    if (m_registrata) {
        RichTextBox1->setHtml(rGg.testorich);
    } else {
        RichTextBox1->clear();
        // clear() keeps the current format when the cursor is already at the start, so the colour
        // or font of the previous note could carry over to what is typed here.
        RichTextBox1->setCurrentCharFormat(QTextCharFormat());
    }
    m_caricando = false;
}

void AGENDA::registragg()
{
    // A read-only box stops typing but not the format and alignment buttons or the loss of focus,
    // which also end here.
    if (m_nonLetta) return;
    wGg = RecGg {};
    wGg.testo = RichTextBox1->toPlainText();
    wGg.testorich = RichTextBox1->toHtml();
    const QString chiave = chiaveGg(GiornoCorrente, gUtente);
    // Emptiness is judged on the plain text, because toHtml() returns markup even for an empty
    // document. A single space counts as text and is stored.
    if (!wGg.testo.isEmpty()) {
        gEsitoArchivio = VmxPut(hGg, chiave, wGg, 0);
        SegnalaErroreArchivio(OpScrittura, catalogo::gg.numero, kPosScrittura);
        if (gEsitoArchivio == 0) m_registrata = true;
        return;
    }
    // A note erased whole is removed, so that the day shows empty again.
    if (!m_registrata) return;
    gEsitoArchivio = VmxDelete(hGg, chiave);
    // A record already gone is the result wanted, so it counts as a success and is not reported.
    if (gEsitoArchivio == vmx::NON_TROVATO) gEsitoArchivio = 0;
    SegnalaErroreArchivio(OpCancellazione, catalogo::gg.numero, kPosCancellazione);
    if (gEsitoArchivio == 0) m_registrata = false;
}

void AGENDA::allinea(Qt::Alignment allineamento)
{
    RichTextBox1->setAlignment(allineamento);
    registragg();
}

// Gathers the look of the text pieces in the selection, offers their common properties in the
// dialog and merges the answer into the selection, or into the format of what is typed next when
// nothing is selected.
void AGENDA::CSCmdBtn1_Click()
{
    // What the selection shows alike all over is offered; the rest as the note's default.
    const QFont base = RichTextBox1->document()->defaultFont();
    const QColor testo = RichTextBox1->palette().color(QPalette::Text);
    const QTextCursor cursore = RichTextBox1->textCursor();
    QList<Aspetto> pezzi;
    if (cursore.hasSelection()) {
        const int inizio = cursore.selectionStart();
        const int fine = cursore.selectionEnd();
        for (QTextBlock b = RichTextBox1->document()->findBlock(inizio);
             b.isValid() && b.position() < fine; b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                // Keeps pieces that overlap the half-open range from inizio to fine. With a
                // selection from 5 to 10, a piece at 0 of length 5 is out (5 > 5 fails) and one at
                // 9 is in.
                if (f.position() < fine && f.position() + f.length() > inizio)
                    pezzi.append(aspetto(f.charFormat(), base, testo));
            }
        }
    }
    if (pezzi.isEmpty()) pezzi.append(aspetto(RichTextBox1->currentCharFormat(), base, testo));

    const auto uguale = [&pezzi](auto proprieta) {
        for (const Aspetto& a : pezzi) {
            if (proprieta(a) != proprieta(pezzi.first())) return false;
        }
        return true;
    };
    const Aspetto& primo = pezzi.first();
    // Starts from the defaults and replaces what is shared. Two pieces of 14 points, one bold and
    // one not, offer size 14 with the default weight.
    FontColore iniziale { base, testo };
    if (uguale([](const Aspetto& a) { return a.font.family(); }))
        iniziale.font.setFamily(primo.font.family());
    if (uguale([](const Aspetto& a) { return a.font.pointSizeF(); }))
        iniziale.font.setPointSizeF(primo.font.pointSizeF());
    if (uguale([](const Aspetto& a) { return a.font.weight(); }))
        iniziale.font.setWeight(primo.font.weight());
    if (uguale([](const Aspetto& a) { return a.font.italic(); }))
        iniziale.font.setItalic(primo.font.italic());
    if (uguale([](const Aspetto& a) { return a.font.strikeOut(); }))
        iniziale.font.setStrikeOut(primo.font.strikeOut());
    if (uguale([](const Aspetto& a) { return a.font.underline(); }))
        iniziale.font.setUnderline(primo.font.underline());
    if (uguale([](const Aspetto& a) { return a.colore; })) iniziale.colore = primo.colore;

    const std::optional<FontColore> scelta = ScegliCarattere(this, iniziale);
    if (!scelta) return;
    // The answer is applied whole: a selection mixing bold and plain text comes out with one
    // weight even if just the colour was changed in the dialog.
    QTextCharFormat formato;
    formato.setFontFamilies({ scelta->font.family() });
    formato.setFontPointSize(scelta->font.pointSizeF());
    formato.setFontWeight(scelta->font.weight());
    formato.setFontItalic(scelta->font.italic());
    formato.setFontStrikeOut(scelta->font.strikeOut());
    formato.setFontUnderline(scelta->font.underline());
    formato.setForeground(scelta->colore);
    RichTextBox1->mergeCurrentCharFormat(formato);
    registragg();
}

void AGENDA::CSCmdBtn6_Click()
{
    impostaGiorno(orologio::Oggi());
}

void AGENDA::CSCmdBtn2_Click()
{
    const QString cercato = text1->text();
    if (cercato.isEmpty()) return;
    QString valore, chiave;
    // Places the search at the shown day. The outcome is not examined, since that day may have no
    // note, and the loop overwrites it.
    gEsitoArchivio = VmxGet(hGg, 0, 1, chiaveGg(DataSeriale(CSCalendar1->selectedDate()), gUtente),
        valore, chiave, rGg);
    // Mode 2 goes with later days and 4 with earlier ones. The loop stops at the first outcome
    // other than 0, be it the end or a failure, and the two are told apart after it.
    const int modo = Option1->isChecked() ? 2 : 4;
    while ((gEsitoArchivio = VmxGet(hGg, 0, modo, QString(), valore, chiave, rGg)) == 0) {
        // Keys begin with the day, so the notes of different users for the same day lie side by
        // side and the others' are passed over.
        if (chiave.mid(8).trimmed() != gUtente) continue;
        const qsizetype p = rGg.testo.indexOf(cercato, 0, Qt::CaseInsensitive);
        if (p < 0) continue;
        // Only a day the calendar can show is a hit, so that the note shown is always its day's.
        const QDate giorno = DataDaSeriale(chiave.left(8).toLong());
        // Digits that do not parse give 0 and are skipped as well.
        if (chiave.left(8).toLong() <= 0 || giorno < CSCalendar1->minimumDate()
            || giorno > CSCalendar1->maximumDate())
            continue;
        // mostraNota reads into rGg again, but p is already taken and the loop ends here. The next
        // search starts from this day, so further occurrences in the same note are not visited.
        impostaGiorno(giorno);
        // characterCount() includes the closing paragraph mark, so the last cursor position is one
        // less. p was found in the stored plain text and is capped in case the document is
        // shorter: with ultima 10, a hit at 7 of 5 characters selects 7 to 10.
        const int ultima = RichTextBox1->document()->characterCount() - 1;
        QTextCursor c(RichTextBox1->document());
        c.setPosition(std::min(static_cast<int>(p), ultima));
        c.setPosition(
            std::min(static_cast<int>(p + cercato.size()), ultima), QTextCursor::KeepAnchor);
        RichTextBox1->setTextCursor(c);
        return;
    }
    // A read that failed is told, never taken for the end of the notes.
    if (!ScansioneCompleta(gEsitoArchivio, catalogo::gg.numero, kPosLettura)) return;
    Beep();
    MsgBox(QStringLiteral("Fine ricerca"), vbInformation, QStringLiteral("Agenda"));
}

void AGENDA::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (!m_caricata) return;
    // Saves before closing, as registragg writes through hGg.
    registragg();
    gEsitoArchivio = VmxClose(hGg);
    SegnalaErroreArchivio(OpChiusura, catalogo::gg.numero, kPosChiusura);
}
