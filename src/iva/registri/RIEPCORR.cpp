/*
 * Adds up the lines of ic between two dates, rate by rate, and shows the taxable amount, the VAT
 * and their sum for each rate, with a grand total below. Command1_Click fills in missing dates,
 * scans the whole register into a list of Aliquota, and writes the grid only when the scan reached
 * its end. Grid rows are numbered from 1, created on demand by rigaGriglia and trimmed by
 * svuotaGriglia. Entering either date box also empties the grid, so old figures do not stand
 * beside a date being changed.
 */
#include "iva/registri/RIEPCORR.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/campodata.h"
#include "shell/globali_shell.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <algorithm>

namespace {

constexpr int kPosizioneLettura = 1975;
constexpr int kRigheVisibili = 7;
const QString kMaschera = QStringLiteral("__/__/____");
const QString kImporto = QStringLiteral("##,###,###,###");

// Left edge and width of a grid column in twips, measured from the window's edge and shared by the
// headings and the cells.
struct Colonna {
    int sinistra;
    int larghezza;
    Qt::Alignment allineamento;
};
// Rate, total, taxable amount, VAT, as they stand left to right.
constexpr Colonna kColonne[4] = {
    { 240, 735, Qt::AlignCenter },
    { 960, 1335, Qt::AlignRight | Qt::AlignVCenter },
    { 2280, 1335, Qt::AlignRight | Qt::AlignVCenter },
    { 3600, 1335, Qt::AlignRight | Qt::AlignVCenter },
};
constexpr int kAltoGriglia = 1560;

QLabel* cella(QWidget* parent, int colonna, int alto)
{
    auto* l = new QLabel(parent);
    const Colonna& c = kColonne[colonna];
    // The cells lie inside m_celle, which itself starts at the first column, so that offset is
    // taken off: the total column at 960 sits at 720 in there.
    CollocaTwips(l, c.sinistra - kColonne[0].sinistra, alto, c.larghezza, 255);
    l->setAlignment(c.allineamento);
    l->setFrameShape(QFrame::Box);
    // Qt leaves a child hidden when it is added to a parent already on screen, as happens with
    // rows made during a summary.
    l->show();
    return l;
}

// The running sums of one rate; testo is what identifies it.
struct Aliquota {
    QString testo;
    double imponibile = 0;
    double iva = 0;
};

} // namespace

RIEPCORR::RIEPCORR()
    : Label1(new QLabel(QStringLiteral("Dalla data:"), this))
    , Label2(new QLabel(QStringLiteral("Alla data:"), this))
    , TEXT1(new CampoData(this))
    , text2(new CampoData(this))
    , Label3(new QLabel(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_griglia(new QScrollArea(this))
    , m_celle(new QWidget)
{
    setObjectName(QStringLiteral("RIEPCORR"));
    setWindowTitle(QStringLiteral("Riepilogo iva corrispettivi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(5175), TwipsInPixel(4155));
    CollocaTwips(Label1, 240, 360, 975, 255);
    CollocaTwips(Label2, 240, 720, 975, 255);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CollocaTwips(TEXT1, 1320, 360, 1335, 255);
    CollocaTwips(text2, 1320, 720, 1335, 255);
    for (CampoData* d : { TEXT1, text2 }) d->setFont(QFont(QStringLiteral("Courier New")));

    const char* titoli[4] = { "Aliquota", "Totale", "Imponibile", "Iva" };
    for (int c = 0; c < 4; ++c) {
        intestazione[c] = new QLabel(QString::fromLatin1(titoli[c]), this);
        CollocaTwips(intestazione[c], kColonne[c].sinistra, 1320, kColonne[c].larghezza, 255);
        intestazione[c]->setAlignment(Qt::AlignCenter);
    }
    // Seven rows show at once; the rows of further rates are reached by scrolling.
    m_griglia->setFrameShape(QFrame::NoFrame);
    m_griglia->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_griglia->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_griglia->setFocusPolicy(Qt::NoFocus);
    // Seven rows need 240 * 6 + 255 = 1695 twips.
    CollocaTwips(m_griglia, kColonne[0].sinistra, kAltoGriglia, 5175 - kColonne[0].sinistra,
        240 * (kRigheVisibili - 1) + 255);
    // m_celle was created without a parent; from here the scroll area owns it.
    m_griglia->setWidget(m_celle);
    for (int r = 1; r <= kRigheVisibili; ++r) rigaGriglia(r);

    CollocaTwips(Label3, 960, 3240, 1335, 255);
    Label3->setFrameShape(QFrame::Box);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CollocaTwips(Command1, 2640, 3600, 1095, 375);
    CollocaTwips(Command2, 3840, 3600, 1095, 375);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    setTabOrder(TEXT1, text2);
    setTabOrder(text2, Command1);
    setTabOrder(Command1, Command2);
    TEXT1->setFocus();

    // This window only reads the archive, so Enter may press "OK".
    focus::ImpostaPulsanti(this, Command1, Command2);
    focus::SuEntrata(TEXT1, [this] { TEXT1_GotFocus(); });
    focus::SuUscita(
        TEXT1, [this] { TEXT1_LostFocus(); }, [this] { return TEXT1_Valido(); });
    focus::SuEntrata(text2, [this] { text2_GotFocus(); });
    focus::SuUscita(text2, [this] { text2_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &RIEPCORR::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &RIEPCORR::Command2_Click);
}

// Returns row r, creating the rows up to it if needed. The reference points into m_righe and holds
// only until rows are added or removed, so Command1_Click asks for a new one for each rate.
RIEPCORR::Riga& RIEPCORR::rigaGriglia(int r)
{
    while (m_righe.size() < r) {
        // Rows are 255 high but step by 240, so neighbouring frames overlap by 15 twips. The
        // eighth row starts at 240 * 7 = 1680 and stretches m_celle to 1935, which brings up the
        // scroll bar.
        const int alto = 240 * int(m_righe.size());
        m_righe.append({ cella(m_celle, 0, alto), cella(m_celle, 1, alto), cella(m_celle, 2, alto),
            cella(m_celle, 3, alto) });
        m_celle->setFixedSize(
            TwipsInPixel(kColonne[3].sinistra + kColonne[3].larghezza - kColonne[0].sinistra),
            TwipsInPixel(alto + 255));
    }
    return m_righe[r - 1];
}

QStringList RIEPCORR::riga(int r) const
{
    // r must be between 1 and the number of existing rows; unlike rigaGriglia, this creates none.
    const Riga& g = m_righe.at(r - 1);
    return { g.Aliquota->text(), g.Totale->text(), g.imponibile->text(), g.Iva->text() };
}

void RIEPCORR::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event at every showing. Loading just once keeps a later one from putting the
    // start date back to today.
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

void RIEPCORR::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    TEXT1->setText(gOggi);
}

void RIEPCORR::svuotaGriglia()
{
    // Rows beyond the seventh go away, so a shorter summary leaves no scrolling behind.
    while (m_righe.size() > kRigheVisibili) {
        const Riga g = m_righe.takeLast();
        // Taking a row off the list drops only its pointers; the labels belong to m_celle and
        // would stay on screen unless deleted.
        delete g.Aliquota, delete g.Totale, delete g.imponibile, delete g.Iva;
    }
    m_celle->setFixedSize(m_celle->width(), TwipsInPixel(240 * (kRigheVisibili - 1) + 255));
    for (Riga& g : m_righe)
        for (QLabel* l : { g.Aliquota, g.imponibile, g.Iva, g.Totale }) l->clear();
    Label3->clear();
}

void RIEPCORR::TEXT1_GotFocus()
{
    svuotaGriglia();
}

void RIEPCORR::TEXT1_LostFocus()
{
    if (TEXT1->Text() == kMaschera) TEXT1->setText(gOggi);
    // A refused date takes the focus back to its box.
    if (!TEXT1_Valido()) TEXT1->setFocus();
}

// The untouched mask is judged as today's date, which leaving the field puts there.
bool RIEPCORR::TEXT1_Valido() const
{
    // A local copy is checked, so the box keeps its text whatever the check does to its argument.
    QString data = TEXT1->Text() == kMaschera ? gOggi : TEXT1->Text();
    return ControllaDataAnno(data);
}

void RIEPCORR::text2_GotFocus()
{
    // Any end date typed earlier is wiped on entry. If the box is then left untouched,
    // text2_LostFocus copies the start date and the summary covers a single day.
    text2->impostaMaschera(kMascheraData);
    text2->setText(gMascheraData);
    svuotaGriglia();
}

void RIEPCORR::text2_LostFocus()
{
    if (MaschereIntatte().contains(text2->Text())) text2->setText(TEXT1->Text());
}

void RIEPCORR::Command1_Click()
{
    // The blank dates are filled in here as well, since Enter can press "OK" while a date box
    // still has the focus and its leaving code has not run.
    if (TEXT1->Text().isEmpty() || TEXT1->Text() == kMaschera) TEXT1->setText(gOggi);
    if (Val(text2->Text()) == 0 || text2->Text() == gMascheraData) text2->setText(TEXT1->Text());
    QString copia = text2->Text();
    if (!ControllaDataAnno(copia)) {
        // Judged again as the box is left; the untouched masks pass, as leaving fills them in.
        focus::Rifiuta(text2,
            [this] { return DataFinaleValida(text2, MaschereIntatte(), ControllaDataAnno); });
        return;
    }
    Clessidra clessidra;
    // Emptied before reading, so an early return leaves a blank grid and not the figures of an
    // earlier period.
    svuotaGriglia();
    const QString dal = DataInArchivio(TEXT1->Text());
    const QString al = DataInArchivio(text2->Text());

    // The rates in the order they are first met, each rate text exactly as stored.
    QList<Aliquota> aliquote;
    ApriIc();
    // Figures from a register that could not be read to its end would look like a summary.
    if (gEsitoArchivio != vmx::OK) return;
    QString valore, chiave;
    for (;;) {
        gEsitoArchivio = VmxGet(hIc, 0, 2, QString(), valore, chiave, rIc);
        if (gEsitoArchivio != vmx::OK) break;
        // Both end dates are included. The comparison is on text, so it depends on DataInArchivio
        // giving a form that sorts by date.
        if (rIc.datadoc < dal || rIc.datadoc > al) continue;
        // Rates match by their exact text, so "4" and "04" would make two rows.
        auto trovata = std::find_if(aliquote.begin(), aliquote.end(),
            [](const Aliquota& a) { return a.testo == rIc.aliquota; });
        if (trovata == aliquote.end()) {
            aliquote.append({ rIc.aliquota, rIc.imponibile, rIc.importoiva });
        } else {
            trovata->imponibile += rIc.imponibile;
            trovata->iva += rIc.importoiva;
        }
    }
    // The loop ends on any code other than OK; only a true end of the register lets the figures be
    // shown.
    const bool completa = ScansioneCompleta(gEsitoArchivio, catalogo::ic.numero, kPosizioneLettura);
    ChiudiIc();
    if (!completa) return;

    double totale = 0;
    for (int r = 1; r <= aliquote.size(); ++r) {
        const Aliquota& a = aliquote[r - 1];
        Riga& g = rigaGriglia(r);
        g.Aliquota->setText(a.testo);
        g.imponibile->setText(Format(a.imponibile, kImporto));
        g.Iva->setText(Format(a.iva, kImporto));
        // A taxable amount of 100 with VAT of 22 shows a total of 122.
        const double riga = a.imponibile + a.iva;
        g.Totale->setText(Format(riga, kImporto));
        // Summed from the values themselves, not from the formatted texts in the grid.
        totale += riga;
    }
    // The final 0 in this format makes an empty period show 0, whereas kImporto, made only of #
    // signs, leaves a zero figure blank.
    Label3->setText(Format(totale, QStringLiteral("##,###,###,##0")));
}

void RIEPCORR::Command2_Click()
{
    ChiudiFinestra(this);
}
