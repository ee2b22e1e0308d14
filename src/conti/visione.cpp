/*
 * Shows a party's card read-only, with its due dates and notes. The constructor builds the pages,
 * and TEXT1_LostFocus does the loading: it runs when the name field is left, on Enter, after a
 * search, or at once if another window passed a name. It checks the name, fills the card through
 * mostra, then lets leggiScadenze and leggiRicevute fill the lists and return their totals. An
 * empty optional means the scan failed, and the total then stays blank. Suppliers have one list,
 * so the members of the second are tested for null before use.
 */
#include "conti/visione.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "conti/note.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/barra.h"
#include "shell/globali_shell.h"
#include "shell/ricerca.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// Each kind of read has its own position, so that a reported failure can be told apart from the
// others.
constexpr int kPosizioneScadenze = 3160;
constexpr int kPosizioneRicevute = 3161;
constexpr int kPosizioneParte = 3428;

// The final 0 makes a zero balance show a digit, where a pattern of # alone shows none.
const QString kSaldo = QStringLiteral("##,###,###,##0");
const QString kImporto = QStringLiteral("##,###,###,###");

QFont courier(qreal punti = 0)
{
    QFont f(QStringLiteral("Courier New"));
    // Where Courier New isn't installed, the hint asks for another fixed-width font; the lists
    // line up their columns by counting characters.
    f.setStyleHint(QFont::Monospace);
    if (punti > 0) f.setPointSizeF(punti);
    return f;
}

// A value of the card: a sunken box in Courier New as wide as `caratteri` characters.
QLabel* valore(QWidget* parent, int caratteri, bool destra = false)
{
    auto* l = new QLabel(parent);
    l->setFont(courier());
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // The 8 extra pixels leave room for the frame around the text.
    l->setFixedWidth(
        QFontMetrics(l->font()).horizontalAdvance(QString(caratteri, QLatin1Char('M'))) + 8);
    l->setMinimumHeight(QFontMetrics(l->font()).height() + 4);
    if (destra) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QListWidget* elencoScadenze(QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setFont(courier(9));
    // A line from RigaScadenza takes 7 + 1 + 10 + 1 + 14 + 1 + 10 = 44 characters with
    // ten-character dates; 46 leaves a small margin, and the scroll bar is added so it doesn't
    // cover the text.
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QString(46, QLatin1Char('M')))
        + l->verticalScrollBar()->sizeHint().width());
    l->setMinimumHeight(QFontMetrics(l->font()).height() * 12);
    return l;
}

void colora(QWidget* campo, const QColor& colore)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, colore);
    campo->setPalette(p);
}

QString conBarre(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

// Today in the form year, month, day, so that comparing it as text with a stored date is comparing
// by time.
QString oggi()
{
    return Format(orologio::Oggi(), QStringLiteral("yyyymmdd"));
}

} // namespace

VisioneScheda::VisioneScheda(const Parte& parte)
    : text1(new CampoTesto(this))
    , SSTab1(new QTabWidget(this))
    , m_parte(parte)
{
    setObjectName(QLatin1String(parte.nome));
    setWindowTitle(QString::fromUtf8(parte.titolo));
    setAttribute(Qt::WA_DeleteOnClose);

    text1->setFont(courier());
    campi::LimitaDigitazione(text1, 30);
    text1->setFixedWidth(
        QFontMetrics(text1->font()).horizontalAdvance(QString(31, QLatin1Char('M'))));
    auto* etichetta = new QLabel(QString::fromUtf8(parte.etichetta), this);
    etichetta->setBuddy(text1);

    // The pages are built after SSTab1 and m_parte are set, as both builders use the first as
    // parent and scadenze reads the second to choose its lists.
    SSTab1->addTab(anagrafica(), QStringLiteral("Anagrafica"));
    SSTab1->addTab(scadenze(), QStringLiteral("Scadenze"));
    RichTextBox1 = new QTextEdit(SSTab1);
    PreparaNote(RichTextBox1);
    RichTextBox1->setReadOnly(true);
    SSTab1->addTab(RichTextBox1, QStringLiteral("Note"));

    auto* sopra = new QHBoxLayout;
    sopra->addWidget(etichetta);
    sopra->addWidget(text1);
    sopra->addStretch();
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(sopra);
    tutto->addWidget(SSTab1);

    ricerca::Collega(text1, QLatin1String(parte.ricerca), QStringLiteral("RICERCAF"),
        [this] { TEXT1_LostFocus(); });
    focus::SuUscita(
        text1, [this] { TEXT1_LostFocus(); }, [this] { return text1_Valido(); });
    text1->installEventFilter(this);
    RichTextBox1->installEventFilter(this);

    // The passed name is taken and the global emptied, so it serves one window only.
    text1->setText(std::exchange(gNomeTrovato, QString()));
    // Loading fills the labels and lists, so it must stay after the pages are built. It runs
    // before the window is shown.
    if (!text1->text().isEmpty()) TEXT1_LostFocus();
}

QWidget* VisioneScheda::anagrafica()
{
    auto* pagina = new QWidget(SSTab1);
    // Puts a caption in column 0 and its value in column 1. A null caption leaves column 0 empty,
    // as for the second line of the name, and colonne lets a value span the columns that the city
    // row needs for its province.
    const auto riga = [](QGridLayout* g, int r, const char* testo, QWidget* w, int colonne = 1) {
        if (testo) g->addWidget(new QLabel(QString::fromUtf8(testo)), r, 0);
        g->addWidget(w, r, 1, 1, colonne, Qt::AlignLeft);
    };

    auto* nome = new QGroupBox(pagina);
    auto* g1 = new QGridLayout(nome);
    Label1 = valore(nome, 30);
    Label2 = valore(nome, 30);
    Label5 = valore(nome, 30);
    Label7 = valore(nome, 5);
    Label8 = valore(nome, 25);
    Label9 = valore(nome, 2);
    riga(g1, 0, "Ragione sociale", Label1, 3);
    riga(g1, 1, nullptr, Label2, 3);
    riga(g1, 2, "Indirizzo", Label5, 3);
    riga(g1, 3, "CAP", Label7, 3);
    riga(g1, 4, "Città", Label8);
    g1->addWidget(new QLabel(QStringLiteral("Prov.")), 4, 2);
    g1->addWidget(Label9, 4, 3, Qt::AlignLeft);
    g1->setColumnStretch(3, 1);

    auto* fisco = new QGroupBox(pagina);
    auto* g2 = new QGridLayout(fisco);
    Label13 = valore(fisco, 11);
    Label17 = valore(fisco, 16);
    riga(g2, 0, "Partita iva ", Label13);
    riga(g2, 1, "Codice fiscale", Label17);

    auto* telefoni = new QGroupBox(pagina);
    auto* g3 = new QGridLayout(telefoni);
    Label25 = valore(telefoni, 24);
    Label27 = valore(telefoni, 24);
    riga(g3, 0, "Tel.", Label25);
    riga(g3, 1, "Fax", Label27);

    auto* saldi = new QGroupBox(pagina);
    auto* g4 = new QGridLayout(saldi);
    Label54 = valore(saldi, 15, true);
    Label55 = valore(saldi, 15, true);
    Label56 = valore(saldi, 15, true);
    Label57 = valore(saldi, 15, true);
    riga(g4, 0, "Saldo iniziale:", Label54);
    riga(g4, 1, "Prog. dare:", Label55);
    riga(g4, 2, "Prog. avere:", Label56);
    riga(g4, 3, "Saldo finale:", Label57);

    auto* pagamento = new QGroupBox(QStringLiteral("Condizioni di pagamento"), pagina);
    auto* g5 = new QVBoxLayout(pagamento);
    Label29 = valore(pagamento, 30);
    g5->addWidget(Label29);
    g5->addStretch();

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(nome);
    auto* mezzo = new QHBoxLayout;
    mezzo->addWidget(fisco);
    mezzo->addWidget(telefoni);
    sinistra->addLayout(mezzo);
    auto* basso = new QHBoxLayout;
    basso->addWidget(saldi);
    basso->addWidget(pagamento);
    sinistra->addLayout(basso);
    sinistra->addStretch();
    auto* l = new QHBoxLayout(pagina);
    l->addLayout(sinistra);
    return pagina;
}

QWidget* VisioneScheda::scadenze()
{
    auto* pagina = new QWidget(SSTab1);
    auto* l = new QHBoxLayout(pagina);
    // Builds one list with its heading and total. The last three parameters are references to
    // pointers, so the call sets the window's own members.
    const auto colonna = [&](const QString& titolo, const QString& intestazione, QLabel*& testa,
                             QListWidget*& elenco, QLabel*& totale) {
        auto* c = new QVBoxLayout;
        if (!titolo.isEmpty()) c->addWidget(new QLabel(titolo, pagina));
        elenco = elencoScadenze(pagina);
        testa = new QLabel(intestazione, pagina);
        testa->setFont(courier(9));
        // The words stand over the columns of the lines below.
        testa->setIndent(elenco->frameWidth() + 2);
        c->addWidget(testa);
        c->addWidget(elenco);
        auto* somma = new QHBoxLayout;
        somma->addStretch();
        somma->addWidget(new QLabel(QStringLiteral("Totale"), pagina));
        totale = valore(pagina, 15, true);
        somma->addWidget(totale);
        c->addLayout(somma);
        l->addLayout(c);
    };
    // Customers get two lists side by side. For suppliers List3 and Label85 are not set here,
    // which is what the later null tests rely on.
    if (m_parte.clienti) {
        const QString intestazione = QStringLiteral("N. e data fatt.")
            + QString(12, QLatin1Char(' ')) + QStringLiteral("Importo Scadenza ");
        colonna(QStringLiteral("Rimesse dir."), intestazione, Label16, List2, Label83);
        colonna(QStringLiteral("Ric. bancarie"), intestazione, Label14, List3, Label85);
    } else {
        // The heading puts the end of "Importo" at character 15 + 11 + 7 = 33, where the amount
        // ends in each line: 7 + 1 + 10 + 1 + 14.
        colonna(QString(),
            QStringLiteral("N. e data fatt.") + QString(11, QLatin1Char(' '))
                + QStringLiteral("Importo Scadenza "),
            Label14, List2, Label83);
    }
    return pagina;
}

void VisioneScheda::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The placing and the first focus happen once, even if the window is hidden and shown again.
    if (!std::exchange(m_caricata, true)) {
        PosizionaFinestra(this, Posizione::Alta);
        text1->setFocus();
    }
}

void VisioneScheda::closeEvent(QCloseEvent* e)
{
    CancellaSuggerimentoF5();
    QWidget::closeEvent(e);
}

void VisioneScheda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        ChiudiFinestra(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool VisioneScheda::eventFilter(QObject* oggetto, QEvent* e)
{
    if (oggetto == text1 && e->type() == QEvent::FocusIn) colora(text1, QColor(255, 255, 192));
    // Keys typed in the name field are caught here before the field sees them. Returning true
    // stops the key, so Enter loads the card and does nothing more.
    if (oggetto == text1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Escape:
            ChiudiFinestra(this);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            TEXT1_LostFocus();
            return true;
        default:
            break;
        }
    }
    // The notes are shown, not edited: a click in them gives the focus back to the name.
    if (oggetto == RichTextBox1 && e->type() == QEvent::FocusIn) text1->setFocus();
    return QWidget::eventFilter(oggetto, e);
}

// Makes one line of fixed columns. The invoice number goes through Val and an integer, so "00125"
// prints as "125" and four blanks; the amount is right-aligned in 14 characters.
QString VisioneScheda::RigaScadenza(
    const QString& nfatt, const QString& dfatt, double importo, const QString& dscad)
{
    return QString::number(qint64(Val(nfatt))).leftJustified(7) + QLatin1Char(' ') + conBarre(dfatt)
        + QLatin1Char(' ') + Format(importo, kImporto).rightJustified(14) + QLatin1Char(' ')
        + conBarre(dscad);
}

// Loads the named party. An empty field changes nothing, while any other name empties the lists
// and totals before it is checked, so a refused name doesn't leave the due dates of the party
// before on screen.
void VisioneScheda::TEXT1_LostFocus()
{
    CancellaSuggerimentoF5();
    colora(text1, Qt::white);
    if (text1->text().isEmpty()) return;
    for (QListWidget* l : { List2, List3 }) {
        // This test skips the second list where the window has none.
        if (l) l->clear();
    }
    for (QLabel* l : { Label83, Label85 }) {
        if (l) l->clear();
    }
    QString parte;
    // The entry is read into the global rPc, and parte receives the party number that the due-date
    // reads search by.
    if (!text1_Valido(parte, rPc)) {
        text1->setFocus();
        return;
    }
    mostra(rPc);
    text1->clear();
    // A failed scan gives a blank total, which can't be taken for a sum of zero.
    const auto totale = [](std::optional<double> importo) {
        return importo ? Format(*importo, kImporto) : QString();
    };
    Label83->setText(totale(leggiScadenze(parte)));
    if (List3) Label85->setText(totale(leggiRicevute(parte)));
    // The field gets the name as the entry holds it, in place of what was typed.
    text1->setText(Label1->text());
}

// An empty name counts as valid, so the user can leave the field without choosing a party.
bool VisioneScheda::text1_Valido() const
{
    if (text1->text().isEmpty()) return true;
    QString parte;
    RecPc voce;
    // Local variables take the result, so checking the name doesn't replace the card held in rPc.
    return text1_Valido(parte, voce);
}

bool VisioneScheda::text1_Valido(QString& parte, RecPc& voce) const
{
    return pianoconti::ParteValida(
        text1->text(), QLatin1String(m_parte.livello), parte, voce, kPosizioneParte);
}

void VisioneScheda::mostra(const RecPc& r)
{
    Label1->setText(r.descrizione);
    Label2->setText(r.ragsoc2);
    Label5->setText(r.indirizzo);
    Label7->setText(r.cap);
    Label8->setText(r.citta);
    Label9->setText(r.provincia);
    Label13->setText(r.partitaiva);
    Label17->setText(r.codfiscale);
    Label25->setText(r.telefono);
    Label27->setText(r.fax);
    Label29->setText(r.pagamento);
    Label54->setText(Format(r.saldoiniz, kSaldo));
    Label55->setText(Format(r.progdare, kSaldo));
    Label56->setText(Format(r.progavere, kSaldo));
    Label57->setText(Format(r.saldo, kSaldo));
    CaricaNote(RichTextBox1, r.note);
}

std::optional<double> VisioneScheda::leggiScadenze(const QString& parte)
{
    // One scan serves both archives: the handle, the archive and its buffer are passed in, and
    // parteDi picks the field that holds the party, cliente or fornitore.
    const auto leggi = [&](qint32& handle, const Archivio& archivio, auto& r,
                           auto parteDi) -> std::optional<double> {
        double totale = 0;
        QString valore, chiave;
        // No due date has the bare party number as its key: the read places the index just
        // before the party's first due date. A read that failed has placed it nowhere.
        gEsitoArchivio = VmxGet(handle, 7, 1, parte, valore, chiave, r);
        // Not found is the expected answer here, so it is turned into 0 to enter the loop. Any
        // other failure skips the loop and reaches the check below.
        if (gEsitoArchivio == vmx::NON_TROVATO) gEsitoArchivio = 0;
        while (gEsitoArchivio == 0) {
            gEsitoArchivio = VmxGet(handle, 7, 2, QString(), valore, chiave, r);
            // The index runs on into the next party's due dates, so a different party ends the
            // scan. gEsitoArchivio is then still 0, unlike after a failed read.
            if (gEsitoArchivio != 0 || parteDi(r) != parte) break;
            // A due date with datasaldo filled in is left out of both the list and the total.
            if (!r.datasaldo.isEmpty()) continue;
            List2->addItem(RigaScadenza(r.nfatt, r.dfatt, r.importo, r.dscad));
            totale += r.importo;
        }
        // Part of the party's due dates is not shown as all of them.
        if (ScansioneCompleta(gEsitoArchivio, archivio.numero, kPosizioneScadenze)) return totale;
        List2->clear();
        return std::nullopt;
    };
    std::optional<double> totale;
    if (m_parte.clienti) {
        // The archive is open only for this scan; leggi comes back here on success and on failure,
        // so the closing is reached either way.
        ApriSd();
        totale = leggi(hSd, catalogo::sd, rSd, [](const RecSd& r) { return r.cliente; });
        ChiudiSd();
    } else {
        ApriSf();
        totale = leggi(hSf, catalogo::sf, rSf, [](const RecSf& r) { return r.fornitore; });
        ChiudiSf();
    }
    return totale;
}

// Fills the second list, for customers only. Unlike the scan in leggiScadenze, the first read may
// itself return one of the party's entries.
std::optional<double> VisioneScheda::leggiRicevute(const QString& parte)
{
    double totale = 0;
    const auto aggiungi = [&] {
        // Due dates before today are left out and today's is kept: as text, "20240131" is less
        // than "20240201".
        if (rSt.dscad < oggi()) return;
        List3->addItem(RigaScadenza(rSt.nfatt, rSt.dfatt, rSt.importo, rSt.dscad));
        totale += rSt.importo;
    };
    ApriSt();
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hSt, 3, 1, parte, valore, chiave, rSt);
    // An entry found by the first read has to be added here, because the loop starts from the one
    // after it.
    if (gEsitoArchivio == 0) aggiungi();
    // Nothing under this exact key isn't a failure: the loop then reads one entry, sees another
    // customer or the end, and stops with a total of 0.
    if (gEsitoArchivio == vmx::NON_TROVATO) gEsitoArchivio = 0;
    while (gEsitoArchivio == 0) {
        gEsitoArchivio = VmxGet(hSt, 3, 2, QString(), valore, chiave, rSt);
        if (gEsitoArchivio != 0 || rSt.cliente != parte) break;
        aggiungi();
    }
    // The outcome is saved before the archive is closed, so that closing can't replace it before
    // it is judged.
    const int esito = gEsitoArchivio;
    ChiudiSt();
    if (ScansioneCompleta(esito, catalogo::st.numero, kPosizioneRicevute)) return totale;
    // Lines already added are removed, so part of the entries isn't taken for the whole list.
    List3->clear();
    return std::nullopt;
}
