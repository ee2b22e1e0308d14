/*
 * Implements a spreadsheet-like grid: a sparse model that stores cells by 1-based row and column,
 * and a table view that edits, paints, sorts, copies, prints and files them. An edit changes the
 * cell map first; cambiato then drops the cached values and refreshes the views, and edits of
 * contents or alignment are followed by aggiornaCampate, which rebuilds the column spans. Row
 * heights and column widths are kept in zoom-independent units, and applicaDimensioni turns them
 * into header pixels whenever sizes or zoom change. Between SospendiAggiornamento(true) and
 * SospendiAggiornamento(false) refresh signals and span updates are held back, so many edits cost
 * one refresh.
 */
#include "piattaforma/controlli/griglia.h"

#include "piattaforma/colori.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/file/cartella.h"
#include "piattaforma/file/formati.h"
#include "piattaforma/stampa/stampanti.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the low 32 bits, so a colour above 0x7FFFFFFF reaches ColoreDaLong as a negative number.
// The setters test for "leave unchanged" on the 64-bit value, before this narrowing.
QColor ColoreDaBgr(qint64 colore)
{
    return ColoreDaLong(qint32(colore));
}

// An invalid colour, meaning none set, becomes 0. ImpostaCarattere reads 0 back as "no colour of
// its own", so a font colour left unset survives the round trip through DialogoCaratteri.
qint64 BgrDaColore(const QColor& colore)
{
    return colore.isValid() ? LongDaColore(colore) : 0;
}

} // namespace

namespace {

// Widths grow with the scale. The thin styles are held at one device unit at least: at 50% zoom a
// thin line stays 1 wide, while a medium one is 2 * 0.5 = 1 and a thick one 1.5.
QPen pennaBordo(int stile, const QColor& colore, double scala)
{
    QPen p(colore.isValid() ? colore : QColor(Qt::black));
    // With flat caps a line ends exactly at the corner; Qt's default square cap would stick out by
    // half the pen's width.
    p.setCapStyle(Qt::FlatCap);
    switch (stile) {
    case kBordoMedio:
    case kBordoTratteggiatoMedio:
        p.setWidthF(2 * scala);
        break;
    case kBordoSpesso:
        p.setWidthF(3 * scala);
        break;
    default:
        p.setWidthF(std::max(1.0, scala));
    }
    if (stile == kBordoTratteggiato || stile == kBordoTratteggiatoMedio) p.setStyle(Qt::DashLine);
    if (stile == kBordoPunteggiato) p.setStyle(Qt::DotLine);
    return p;
}

// Draws a cell's borders inside its rectangle.
void disegnaBordi(QPainter& p, const QRectF& r, const StileCella& s, double scala)
{
    // The order left, right, top, bottom must match the side indices of bordi and coloriBordi, and
    // the order in which ImpostaBordi fills them.
    const QLineF lati[4] = {
        { r.topLeft(), r.bottomLeft() },
        { r.topRight(), r.bottomRight() },
        { r.topLeft(), r.topRight() },
        { r.bottomLeft(), r.bottomRight() },
    };
    for (int l = 0; l < 4; ++l) {
        const int stile = s.bordi[l];
        if (stile == kBordoNessuno) continue;
        const QPen penna = pennaBordo(stile, s.coloriBordi[l], scala);
        p.setPen(penna);
        if (stile == kBordoDoppio) {
            // Two thin lines, the second one inside the cell.
            const double d = 2 * scala;
            // The second line is moved towards the middle of the cell: right for the left side,
            // left for the right side, down for the top and up for the bottom, so that a double
            // border stays within its own cell.
            const QPointF dentro = l == Sinistra ? QPointF(d, 0)
                : l == Destra                    ? QPointF(-d, 0)
                : l == Sopra                     ? QPointF(0, d)
                                                 : QPointF(0, -d);
            p.drawLine(lati[l]);
            p.drawLine(lati[l].translated(dentro));
        } else {
            p.drawLine(lati[l]);
        }
    }
}

// Adds to the standard delegate what a sheet needs: borders over the cell, "###" for numbers too
// wide, and a hook on each editor opened, through which the grid filters its keys and knows which
// editor is current.
class DisegnoCella : public QStyledItemDelegate {
public:
    DisegnoCella(ModelloGriglia* modello, QObject* parent, std::function<void(QWidget*)> aperto)
        : QStyledItemDelegate(parent)
        , m_modello(modello)
        , m_aperto(std::move(aperto))
    {
    }

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, o, i);
        // The grid's owner sees F5 also while a cell is being typed into.
        if (editor) {
            // The filter is the delegate's own parent, the grid, not the widget passed as parent
            // of the editor. Griglia::eventFilter relies on it to reject characters and to catch
            // F5.
            editor->installEventFilter(this->parent());
            m_aperto(editor);
        }
        return editor;
    }

    void paint(
        QPainter* p, const QStyleOptionViewItem& opzioni, const QModelIndex& i) const override
    {
        QStyledItemDelegate::paint(p, opzioni, i);
        // Model indexes count from 0 and the cell map from 1, hence the + 1. A cell missing from
        // the map has no style, so it has no borders to draw.
        const auto trovata = m_modello->dati().celle.find({ i.row() + 1, i.column() + 1 });
        if (trovata == m_modello->dati().celle.end()) return;
        p->save();
        // A QRectF's right edge is left plus width, one pixel past the last pixel of the cell.
        // Taking 1 off keeps the right and bottom lines from falling into the neighbouring cells.
        disegnaBordi(*p, QRectF(opzioni.rect).adjusted(0, 0, -1, -1), trovata->second.stile,
            m_modello->dati().zoom / 100.0);
        p->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        // The base class must run first: it fills in the text and the font that are measured
        // below.
        QStyledItemDelegate::initStyleOption(o, i);
        // A number that does not fit shows as "###", never cut short.
        if (m_modello->valore(i.row() + 1, i.column() + 1).tipo != formule::Valore::Numero) return;
        const QFontMetrics m(o->font);
        const int spazio = o->rect.width() - 6;
        if (m.horizontalAdvance(o->text) <= spazio) return;
        // Fills the space with as many marks as fit: in a cell 50 pixels wide, 44 are usable, and
        // with a "#" of 8 pixels five are shown. A column too narrow for one mark still gets one,
        // and the inner max avoids a division by zero.
        o->text = QString(std::max(1, spazio / std::max(1, m.horizontalAdvance(u'#'))), u'#');
    }

private:
    ModelloGriglia* m_modello;
    std::function<void(QWidget*)> m_aperto;
};

// Sort order of the values: numbers, texts, errors; empty cells come last either way.
int rango(const formule::Valore& v)
{
    switch (v.tipo) {
    case formule::Valore::Numero:
        return 0;
    case formule::Valore::Testo:
        return 1;
    case formule::Valore::Errore:
        return 2;
    case formule::Valore::Vuoto:
        return 3;
    }
    return 3;
}

} // namespace

// ---- model

ModelloGriglia::ModelloGriglia(QObject* parent)
    : QAbstractTableModel(parent)
    , m_righe(formule::kRighe)
    , m_colonne(formule::kColonne)
{
}

int ModelloGriglia::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_righe;
}

int ModelloGriglia::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colonne;
}

// Limits the sheet to between 1 and the formula engine's largest size, and drops the cells left
// outside it. The model reset makes the views forget selection and current cell, which is why
// Griglia::Dimensioni saves the active cell before calling this.
void ModelloGriglia::impostaDimensioni(int righe, int colonne)
{
    beginResetModel();
    m_righe = std::clamp(righe, 1, formule::kRighe);
    m_colonne = std::clamp(colonne, 1, formule::kColonne);
    std::erase_if(m_dati.celle,
        [&](const auto& c) { return c.first.first > m_righe || c.first.second > m_colonne; });
    m_valori.dimentica();
    endResetModel();
}

// In text-only mode the input is stored as it is: "007" stays "007" and "=A1" stays a text.
// Otherwise immetti decides the type. Either way the cell's style is left alone.
void ModelloGriglia::scrivi(Cella& c, const QString& testo) const
{
    if (!m_soloTesto) {
        immetti(c, testo);
        return;
    }
    c.formula.clear();
    c.numero = 0;
    c.testo = testo;
    c.tipo = testo.isEmpty() ? Cella::Vuota : Cella::Testo;
}

Cella ModelloGriglia::cella(int riga, int colonna) const
{
    const auto i = m_dati.celle.find({ riga, colonna });
    return i == m_dati.celle.end() ? Cella {} : i->second;
}

// Replaces contents and style together. An empty cell without a style is erased rather than
// stored, which keeps the map sparse. No signal is sent, so a caller writes all its cells and then
// calls cambiato once.
void ModelloGriglia::impostaCella(int riga, int colonna, const Cella& c)
{
    m_valori.dimentica();
    if (c.inutile())
        m_dati.celle.erase({ riga, colonna });
    else
        m_dati.celle[{ riga, colonna }] = c;
}

void ModelloGriglia::impostaDati(DatiFoglio dati)
{
    // The sheet's size never changes: the views keep their selection.
    m_dati = std::move(dati);
    cambiato();
}

// Reads the input as a user types it, trying formula, then number, then text. The fields not used
// by the new type are cleared first, so nothing of the old contents is left behind.
void ModelloGriglia::immetti(Cella& c, const QString& testo)
{
    c.testo.clear();
    c.formula.clear();
    c.numero = 0;
    if (testo.isEmpty()) {
        // The length test keeps a lone "=" from becoming an empty formula. The formula is stored
        // without its "=", which data puts back for editing: "=A1+1" is kept as "A1+1".
        c.tipo = Cella::Vuota;
    } else if (testo.size() > 1 && testo.startsWith(u'=')) {
        c.tipo = Cella::Formula;
        c.formula = testo.mid(1);
    } else if (const auto n = formati::LeggiNumero(testo)) {
        c.tipo = Cella::Numero;
        c.numero = *n;
    } else {
        c.tipo = Cella::Testo;
        c.testo = testo;
    }
}

formule::Valore ModelloGriglia::valore(int riga, int colonna) const
{
    return m_valori.valore(riga, colonna);
}

// Formats the computed value rather than the stored input, so a formula with a numeric result
// takes the number format of its own cell. Errors show their text.
QString ModelloGriglia::testoMostrato(int riga, int colonna) const
{
    const formule::Valore v = valore(riga, colonna);
    switch (v.tipo) {
    case formule::Valore::Vuoto:
        return {};
    case formule::Valore::Numero: {
        const auto i = m_dati.celle.find({ riga, colonna });
        return formati::Applica(
            v.numero, i == m_dati.celle.end() ? QString() : i->second.stile.formato);
    }
    case formule::Valore::Testo:
    case formule::Valore::Errore:
        return v.testo;
    }
    return {};
}

// An empty family or a size not above zero falls back to the sheet's default. The family passes
// through FamigliaDaDisegnare, so the font returned may carry a different name from the one stored
// in the style.
QFont ModelloGriglia::carattere(const StileCella& s, double scala) const
{
    QFont f(stampanti::FamigliaDaDisegnare(s.carattere.isEmpty() ? kCarattereFoglio : s.carattere));
    f.setPointSizeF((s.dimensione > 0 ? s.dimensione : kDimensioneFoglio) * scala);
    f.setBold(s.grassetto);
    f.setItalic(s.corsivo);
    f.setUnderline(s.sottolineato);
    f.setStrikeOut(s.barrato);
    return f;
}

QVariant ModelloGriglia::data(const QModelIndex& i, int ruolo) const
{
    if (!i.isValid()) return {};
    const int r = i.row() + 1, c = i.column() + 1;
    const auto trovata = m_dati.celle.find({ r, c });
    if (trovata == m_dati.celle.end()) {
        // Cells missing from the map still need the sheet's font at the current zoom; without it
        // they would get the view's own font.
        if (ruolo == Qt::FontRole) return carattere(StileCella {}, m_dati.zoom / 100.0);
        return {};
    }
    const Cella& cella = trovata->second;
    switch (ruolo) {
    case Qt::DisplayRole:
        return testoMostrato(r, c);
    // The editor starts from the stored input, not from what the cell shows: a formula with its
    // "=", a number without its display format.
    case Qt::EditRole:
        switch (cella.tipo) {
        case Cella::Formula:
            return QString(u'=' + cella.formula);
        case Cella::Numero:
            return formati::ScriviNumero(cella.numero);
        case Cella::Testo:
            return cella.testo;
        case Cella::Vuota:
            return QString();
        }
        return {};
    case Qt::FontRole:
        return carattere(cella.stile, m_dati.zoom / 100.0);
    case Qt::ForegroundRole:
        return cella.stile.colore.isValid() ? QBrush(cella.stile.colore) : QVariant();
    case Qt::BackgroundRole:
        // A background colour counts only together with a fill pattern above 0; ImpostaRiempimento
        // clears both colours when the pattern is 0.
        return cella.stile.motivo > 0 && cella.stile.sfondo.isValid() ? QBrush(cella.stile.sfondo)
                                                                      : QVariant();
    case Qt::TextAlignmentRole: {
        int orizzontale = Qt::AlignLeft;
        switch (cella.stile.allineamento) {
        case kAllineaSinistra:
            break;
        case kAllineaCentro:
        case kAllineaFraCelle:
            orizzontale = Qt::AlignHCenter;
            break;
        case kAllineaDestra:
            orizzontale = Qt::AlignRight;
            break;
        default:
            // Without an explicit alignment the computed value decides, so a formula that gives a
            // number goes right and one that gives a text goes left.
            if (valore(r, c).tipo == formule::Valore::Numero) orizzontale = Qt::AlignRight;
        }
        return QVariant::fromValue(Qt::Alignment(orizzontale | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

bool ModelloGriglia::setData(const QModelIndex& i, const QVariant& valore, int ruolo)
{
    if (!i.isValid() || ruolo != Qt::EditRole) return false;
    const QString testo = valore.toString();
    // Opening a cell and leaving it with the same text is not an edit: it returns before immesso,
    // so the grid does not report a change by the user. It also keeps the stored number from being
    // parsed again.
    if (testo == data(i, Qt::EditRole).toString()) return false;
    modifica(i.row() + 1, i.column() + 1, [&](Cella& c) { scrivi(c, testo); });
    cambiato();
    // Sent for what is entered through an editor, and not when the program writes through
    // TestoCella and its like. The grid turns it into modificataDallUtente.
    emit immesso();
    return true;
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& i) const
{
    return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
}

QVariant ModelloGriglia::headerData(int sezione, Qt::Orientation o, int ruolo) const
{
    if (ruolo == Qt::DisplayRole)
        return o == Qt::Horizontal ? formule::NomeColonna(sezione + 1)
                                   : QString::number(sezione + 1);
    if (ruolo == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(sezione, o, ruolo);
}

// A plain flag, not a counter: one call with false ends the suspension however many calls with
// true came before, and sends the refresh held back meanwhile.
void ModelloGriglia::sospendi(bool si)
{
    m_sospeso = si;
    if (!si) cambiato();
}

void ModelloGriglia::cambiato()
{
    // The cached values are dropped even while suspended, so a value read between two suspended
    // edits is computed from the current cells.
    m_valori.dimentica();
    if (m_sospeso) return;
    // The whole sheet is announced, because a formula anywhere may depend on the cell that
    // changed.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Inserts (n > 0) or deletes (n < 0) lines of cells from inizio on. With altroDa at 0 whole rows
// or columns move; otherwise only cells whose other coordinate lies between altroDa and altroA. x
// is the coordinate that moves and y the one that limits the band, so the same code serves both
// axes.
bool ModelloGriglia::sposta(formule::Asse asse, int inizio, int n, int altroDa, int altroA)
{
    const bool righe = asse == formule::Asse::Righe;
    const int massimo = righe ? formule::kRighe : formule::kColonne;
    auto x = [righe](const Posto& p) { return righe ? p.first : p.second; };
    auto y = [righe](const Posto& p) { return righe ? p.second : p.first; };
    auto nellaBanda
        = [&](const Posto& p) { return altroDa == 0 || (y(p) >= altroDa && y(p) <= altroA); };
    // An insertion that would push a cell in use past the last possible line is refused here,
    // before anything is touched, so false means the sheet is unchanged.
    if (n > 0) {
        for (const auto& [p, c] : m_dati.celle) {
            if (nellaBanda(p) && x(p) > massimo - n && !c.inutile()) return false;
        }
    }
    // The cells go into a new map because their keys change; shifting them in place could
    // overwrite cells not moved yet.
    std::map<Posto, Cella> celle;
    for (auto& [p, c] : m_dati.celle) {
        Posto nuovo = p;
        if (nellaBanda(p) && x(p) >= inizio) {
            if (n < 0 && x(p) < inizio - n) continue; // deleted
            (righe ? nuovo.first : nuovo.second) += n;
        }
        // Every formula that remains is adjusted, also in cells that do not move, since it may
        // refer to cells that do.
        if (c.tipo == Cella::Formula)
            c.formula = formule::Sposta(c.formula, asse, inizio, n, altroDa, altroA);
        celle.emplace(nuovo, std::move(c));
    }
    m_dati.celle = std::move(celle);
    // Sizes belong to whole rows or columns, so they move only when whole lines do. Sizes of
    // deleted lines are dropped, and so are those pushed past the last line.
    if (altroDa == 0) {
        std::map<int, int>& misure = righe ? m_dati.altezze : m_dati.larghezze;
        std::map<int, int> nuove;
        for (const auto& [k, v] : misure) {
            if (k < inizio) {
                nuove.emplace(k, v);
            } else if (n > 0 || k >= inizio - n) {
                if (k + n <= massimo) nuove.emplace(k + n, v);
            }
        }
        misure = std::move(nuove);
    }
    cambiato();
    return true;
}

// ---- grid

Griglia::Griglia(QWidget* parent)
    : QTableView(parent)
    , m_modello(new ModelloGriglia(this))
{
    setModel(m_modello);
    // The delegate reports each editor it opens, and ConfermaModifica uses that pointer to commit
    // it.
    setItemDelegate(new DisegnoCella(m_modello, this, [this](QWidget* e) { m_editor = e; }));
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    // Qt's usual minimum section size would keep a column or row of size 0 visible.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_modello, &ModelloGriglia::immesso, this, [this] {
        aggiornaCampate();
        emit modificataDallUtente();
    });
    applicaDimensioni();
    SelezionaCella(1, 1);
}

// Applies one change to each cell of the selection, or to the active cell when nothing is
// selected, then refreshes once for all of them. The spans are rebuilt because the change may be
// one of alignment.
template <class F> void Griglia::perSelezione(F f)
{
    const Zona z = LeggiSelezione();
    for (int r = z.riga1; r <= z.riga2; ++r) {
        for (int c = z.colonna1; c <= z.colonna2; ++c) m_modello->modifica(r, c, f);
    }
    m_modello->cambiato();
    aggiornaCampate();
}

QString Griglia::TestoCella(int riga, int colonna) const
{
    return m_modello->testoMostrato(riga, colonna);
}

// A write by the program: it follows the same rules as typing, text-only mode included, but does
// not emit modificataDallUtente.
void Griglia::TestoCella(int riga, int colonna, const QString& testo)
{
    m_modello->modifica(riga, colonna, [&](Cella& c) { m_modello->scrivi(c, testo); });
    m_modello->cambiato();
    aggiornaCampate();
}

double Griglia::NumeroCella(int riga, int colonna) const
{
    const formule::Valore v = m_modello->valore(riga, colonna);
    return v.tipo == formule::Valore::Numero ? v.numero : 0;
}

void Griglia::NumeroCella(int riga, int colonna, double numero)
{
    m_modello->modifica(riga, colonna, [&](Cella& c) {
        c.tipo = Cella::Numero;
        // Turns a negative zero into a plain 0, so the sign cannot show up in the cell.
        c.numero = numero == 0 ? 0 : numero;
        c.testo.clear();
        c.formula.clear();
    });
    m_modello->cambiato();
    aggiornaCampate();
}

QString Griglia::FormulaCella(int riga, int colonna) const
{
    const Cella c = m_modello->cella(riga, colonna);
    return c.tipo == Cella::Formula ? c.formula : QString();
}

// Accepts the formula with or without its leading "=". A blank formula or one formule::Valida
// rejects returns false and leaves the cell as it was.
bool Griglia::FormulaCella(int riga, int colonna, const QString& formula)
{
    const QString f = formula.startsWith(u'=') ? formula.mid(1) : formula;
    if (f.trimmed().isEmpty() || !formule::Valida(f)) return false;
    m_modello->modifica(riga, colonna, [&](Cella& c) {
        c.tipo = Cella::Formula;
        c.formula = f;
        c.testo.clear();
        c.numero = 0;
    });
    m_modello->cambiato();
    aggiornaCampate();
    return true;
}

// Gives range n of the selection in 1-based coordinates. When there is no such range, as with
// nothing selected, it answers with the active cell, so callers have at least one cell to work on.
Griglia::Zona Griglia::LeggiSelezione(int n) const
{
    const QItemSelection s = selectionModel()->selection();
    if (n >= 0 && n < s.size()) {
        const QItemSelectionRange& r = s[n];
        return { r.top() + 1, r.left() + 1, r.bottom() + 1, r.right() + 1 };
    }
    int riga = 1, colonna = 1;
    LeggiCellaAttiva(riga, colonna);
    return { riga, colonna, riga, colonna };
}

void Griglia::LeggiSelezione(int n, int& riga1, int& colonna1, int& riga2, int& colonna2) const
{
    const Zona z = LeggiSelezione(n);
    riga1 = z.riga1;
    colonna1 = z.colonna1;
    riga2 = z.riga2;
    colonna2 = z.colonna2;
}

QString Griglia::TestoSelezione() const
{
    const Zona z = LeggiSelezione();
    return formule::NomeZona(z.riga1, z.colonna1, z.riga2, z.colonna2);
}

// Takes the corners in any order and clamps them to the sheet: (5, 3) and (2, 1) select rows 2 to
// 5 of columns 1 to 3. The top left cell becomes the active one.
void Griglia::SelezionaArea(int riga1, int colonna1, int riga2, int colonna2)
{
    const int righe = m_modello->rowCount(), colonne = m_modello->columnCount();
    riga1 = std::clamp(riga1, 1, righe);
    riga2 = std::clamp(riga2, 1, righe);
    colonna1 = std::clamp(colonna1, 1, colonne);
    colonna2 = std::clamp(colonna2, 1, colonne);
    const QModelIndex da
        = m_modello->index(std::min(riga1, riga2) - 1, std::min(colonna1, colonna2) - 1);
    const QModelIndex a
        = m_modello->index(std::max(riga1, riga2) - 1, std::max(colonna1, colonna2) - 1);
    // The current cell is moved without touching the selection, which the next call then sets in
    // one step.
    selectionModel()->setCurrentIndex(da, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(da, a), QItemSelectionModel::ClearAndSelect);
    scrollTo(da);
}

void Griglia::SelezionaCella(int riga, int colonna)
{
    SelezionaArea(riga, colonna, riga, colonna);
}

void Griglia::MostraCella(int riga, int colonna)
{
    scrollTo(m_modello->index(std::clamp(riga, 1, m_modello->rowCount()) - 1,
        std::clamp(colonna, 1, m_modello->columnCount()) - 1));
}

void Griglia::LeggiCellaAttiva(int& riga, int& colonna) const
{
    const QModelIndex i = currentIndex();
    riga = i.isValid() ? i.row() + 1 : 1;
    colonna = i.isValid() ? i.column() + 1 : 1;
}

bool Griglia::InserisciCelle(int tipo)
{
    return spostaSelezione(tipo, 1);
}

bool Griglia::EliminaCelle(int tipo)
{
    return spostaSelezione(tipo, -1);
}

// Inserts (segno 1) or deletes (segno -1) as many lines as the selection spans. Types 1 and 2 move
// only the cells beside or below the selection, types 3 and 4 whole rows or columns; another type
// does nothing and returns false. Inserting with type 1 on rows 2 to 4 of columns 2 and 3 moves
// what starts at column 2 to column 4, in those three rows only.
bool Griglia::spostaSelezione(int tipo, int segno)
{
    const Zona z = LeggiSelezione();
    const int righe = segno * (z.riga2 - z.riga1 + 1);
    const int colonne = segno * (z.colonna2 - z.colonna1 + 1);
    using formule::Asse;
    bool fatto = false;
    switch (tipo) {
    case 1:
        fatto = m_modello->sposta(Asse::Colonne, z.colonna1, colonne, z.riga1, z.riga2);
        break;
    case 2:
        fatto = m_modello->sposta(Asse::Righe, z.riga1, righe, z.colonna1, z.colonna2);
        break;
    case 3:
        fatto = m_modello->sposta(Asse::Righe, z.riga1, righe, 0, 0);
        break;
    case 4:
        fatto = m_modello->sposta(Asse::Colonne, z.colonna1, colonne, 0, 0);
        break;
    }
    if (fatto) {
        // Types 3 and 4 have moved stored heights and widths to other lines, and the headers still
        // show the old ones.
        applicaDimensioni();
        aggiornaCampate();
    }
    return fatto;
}

// Returns 0 for an empty sheet. A cell that has only a style counts as used, because it is in the
// map too.
int Griglia::UltimaRiga() const
{
    int ultima = 0;
    for (const auto& [p, c] : m_modello->dati().celle) ultima = std::max(ultima, p.first);
    return ultima;
}

int Griglia::UltimaColonna() const
{
    int ultima = 0;
    for (const auto& [p, c] : m_modello->dati().celle) ultima = std::max(ultima, p.second);
    return ultima;
}

// Type 1 clears contents and style, type 2 the style only, any other type the contents only, as
// the Delete key does with 3. Four coordinates of -1 mean the whole sheet, and then type 1 also
// drops the row heights and column widths.
void Griglia::CancellaZona(int riga1, int colonna1, int riga2, int colonna2, int tipo)
{
    const bool tutto = riga1 == -1 && colonna1 == -1 && riga2 == -1 && colonna2 == -1;
    DatiFoglio dati = m_modello->dati();
    if (tutto && tipo == 1) {
        dati.celle.clear();
        dati.altezze.clear();
        dati.larghezze.clear();
    } else {
        if (tutto) {
            riga1 = colonna1 = 1;
            riga2 = formule::kRighe;
            colonna2 = formule::kColonne;
        }
        for (auto i = dati.celle.begin(); i != dati.celle.end();) {
            const auto [r, c] = i->first;
            if (r >= std::min(riga1, riga2) && r <= std::max(riga1, riga2)
                && c >= std::min(colonna1, colonna2) && c <= std::max(colonna1, colonna2)) {
                if (tipo != 2) {
                    Cella vuota;
                    vuota.stile = i->second.stile;
                    i->second = vuota;
                }
                if (tipo == 1 || tipo == 2) i->second.stile = StileCella {};
            }
            // A cell left with neither contents nor style leaves the map. The iterator must come
            // from erase in that case, as the old one is no longer valid.
            i = i->second.inutile() ? dati.celle.erase(i) : std::next(i);
        }
    }
    m_modello->impostaDati(std::move(dati));
    applicaDimensioni();
    aggiornaCampate();
}

QString Griglia::FormatoNumero() const
{
    int r = 1, c = 1;
    LeggiCellaAttiva(r, c);
    const QString f = m_modello->cella(r, c).stile.formato;
    return f.isEmpty() ? formati::kGenerale : f;
}

void Griglia::FormatoNumero(const QString& formato)
{
    // The general format is stored as an empty string, the same as a cell never formatted, and the
    // reading overload turns it back into its name.
    const QString f
        = formato.compare(formati::kGenerale, Qt::CaseInsensitive) == 0 ? QString() : formato;
    perSelezione([&](Cella& c) { c.stile.formato = f; });
}

void Griglia::ImpostaAllineamento(int orizzontale, bool, int, int)
{
    perSelezione([&](Cella& c) { c.stile.allineamento = orizzontale; });
}

void Griglia::ImpostaRiempimento(int motivo, qint64 colore, qint64 colore2)
{
    perSelezione([&](Cella& c) {
        c.stile.motivo = motivo;
        c.stile.sfondo = motivo > 0 ? ColoreDaBgr(colore) : QColor();
        c.stile.sfondo2 = motivo > 0 ? ColoreDaBgr(colore2) : QColor();
    });
}

void Griglia::LeggiSfondo(int& motivo, qint64& colore, qint64& colore2) const
{
    int r = 1, c = 1;
    LeggiCellaAttiva(r, c);
    const StileCella s = m_modello->cella(r, c).stile;
    motivo = s.motivo;
    colore = BgrDaColore(s.sfondo);
    colore2 = BgrDaColore(s.sfondo2);
}

// Sets the borders of each selected cell, a negative style or colour leaving that one as it is.
// Sides are applied first and the outline after, so on the edge of the selection the outline wins:
// in a 2 by 2 selection the top left cell takes it on its left and top, and keeps the side values
// on its right and bottom.
void Griglia::ImpostaBordi(int contorno, int sinistra, int destra, int sopra, int sotto, int,
    qint64 coloreContorno, qint64 coloreSinistra, qint64 coloreDestra, qint64 coloreSopra,
    qint64 coloreSotto)
{
    const Zona z = LeggiSelezione();
    const int stili[4] = { sinistra, destra, sopra, sotto };
    const qint64 colori[4] = { coloreSinistra, coloreDestra, coloreSopra, coloreSotto };
    for (int r = z.riga1; r <= z.riga2; ++r) {
        for (int c = z.colonna1; c <= z.colonna2; ++c) {
            m_modello->modifica(r, c, [&](Cella& cella) {
                const bool esterno[4]
                    = { c == z.colonna1, c == z.colonna2, r == z.riga1, r == z.riga2 };
                for (int l = 0; l < 4; ++l) {
                    if (stili[l] >= 0) cella.stile.bordi[l] = stili[l];
                    if (colori[l] >= 0) cella.stile.coloriBordi[l] = ColoreDaBgr(colori[l]);
                    if (esterno[l] && contorno >= 0) cella.stile.bordi[l] = contorno;
                    if (esterno[l] && coloreContorno >= 0)
                        cella.stile.coloriBordi[l] = ColoreDaBgr(coloreContorno);
                    // A side without a line keeps no colour, so it looks the same as one never
                    // set.
                    if (cella.stile.bordi[l] == kBordoNessuno)
                        cella.stile.coloriBordi[l] = QColor();
                }
            });
        }
    }
    m_modello->cambiato();
}

// An empty name, a size not above zero and a negative colour leave the present value; a colour of
// 0 removes the cell's own colour. The four style flags have no "leave as is" and are overwritten
// in each selected cell.
void Griglia::ImpostaCarattere(const QString& nome, double dimensione, bool grassetto, bool corsivo,
    bool sottolineato, bool barrato, qint64 colore, bool, bool)
{
    perSelezione([&](Cella& c) {
        if (!nome.isEmpty()) c.stile.carattere = nome;
        if (dimensione > 0) c.stile.dimensione = dimensione;
        c.stile.grassetto = grassetto;
        c.stile.corsivo = corsivo;
        c.stile.sottolineato = sottolineato;
        c.stile.barrato = barrato;
        if (colore >= 0) c.stile.colore = colore == 0 ? QColor() : ColoreDaBgr(colore);
    });
}

bool Griglia::DialogoCaratteri()
{
    int r = 1, c = 1;
    LeggiCellaAttiva(r, c);
    const StileCella s = m_modello->cella(r, c).stile;
    FontColore iniziale { m_modello->carattere(s),
        s.colore.isValid() ? s.colore : QColor(Qt::black) };
    // The font built for drawing may have a substitute family. The stored name is put back, so
    // that confirming the dialog unchanged does not write the substitute into the cells.
    iniziale.font.setFamily(s.carattere.isEmpty() ? kCarattereFoglio : s.carattere);
    const std::optional<FontColore> scelto = ScegliCarattere(this, iniziale);
    if (!scelto) return false;
    const QFont& f = scelto->font;
    ImpostaCarattere(f.family(), f.pointSizeF(), f.bold(), f.italic(), f.underline(), f.strikeOut(),
        BgrDaColore(scelto->colore));
    return true;
}

int Griglia::larghezzaCifra() const
{
    return std::max(1, QFontMetrics(m_modello->carattere(StileCella {})).horizontalAdvance(u'0'));
}

// Widths are in 1/256 of a digit, plus 5 pixels: with a digit of 7 pixels, 2560 is 10 digits, so
// 75 pixels at 100% and 150 at 200%. Zero or less must give 0, or the added 5 pixels would leave a
// hidden column visible.
int Griglia::pixelColonna(int larghezza) const
{
    const double px = larghezza / 256.0 * larghezzaCifra() + 5;
    return std::max(0, int(std::lround(larghezza <= 0 ? 0 : px * ScalaVista() / 100.0)));
}

// 15 units make one pixel at 100%: a height of 300 is 20 pixels, and 30 at 150% zoom.
int Griglia::pixelRiga(int altezza) const
{
    return std::max(0, int(std::lround(altezza / 15.0 * ScalaVista() / 100.0)));
}

// Brings the headers in line with the stored sizes and the zoom. It must run after each change of
// either; the model's own signals do not carry sizes.
void Griglia::applicaDimensioni()
{
    const DatiFoglio& d = m_modello->dati();
    QHeaderView* o = horizontalHeader();
    QHeaderView* v = verticalHeader();
    // Setting many sections would otherwise send a resize signal for each of them.
    const QSignalBlocker b1(o), b2(v);
    const int predefinitaColonna = pixelColonna(kLarghezzaPredefinita);
    const int predefinitaRiga = pixelRiga(kAltezzaPredefinita);
    // Sections resized earlier go back to the default first.
    for (int i = 0; i < o->count(); ++i) {
        if (o->sectionSize(i) != o->defaultSectionSize() && !d.larghezze.count(i + 1))
            o->resizeSection(i, predefinitaColonna);
    }
    // Rows are far more numerous than columns, so instead of walking them all only those given a
    // height last time, remembered in m_righeAltezza, are put back.
    for (const auto& [r, h] : m_righeAltezza) {
        if (!d.altezze.count(r)) v->resizeSection(r - 1, predefinitaRiga);
    }
    o->setDefaultSectionSize(predefinitaColonna);
    v->setDefaultSectionSize(predefinitaRiga);
    for (const auto& [c, w] : d.larghezze) o->resizeSection(c - 1, pixelColonna(w));
    for (const auto& [r, h] : d.altezze) v->resizeSection(r - 1, pixelRiga(h));
    m_righeAltezza = d.altezze;
}

int Griglia::AltezzaRiga(int riga) const
{
    const auto& a = m_modello->dati().altezze;
    const auto i = a.find(riga);
    return i == a.end() ? kAltezzaPredefinita : i->second;
}

int Griglia::LarghezzaColonna(int colonna) const
{
    const auto& l = m_modello->dati().larghezze;
    const auto i = l.find(colonna);
    return i == l.end() ? kLarghezzaPredefinita : i->second;
}

void Griglia::ImpostaAltezzaRighe(int riga1, int riga2, int altezza, bool predefinita)
{
    impostaMisure(&DatiFoglio::altezze, riga1, riga2, formule::kRighe,
        predefinita ? kAltezzaPredefinita : altezza, kAltezzaPredefinita);
}

void Griglia::ImpostaLarghezzaColonne(int colonna1, int colonna2, int larghezza, bool predefinita)
{
    impostaMisure(&DatiFoglio::larghezze, colonna1, colonna2, formule::kColonne,
        predefinita ? kLarghezzaPredefinita : larghezza, kLarghezzaPredefinita);
}

// Serves both heights and widths through a pointer to the map concerned. The default size is
// stored as no entry at all, whether asked for by flag or by value; a negative size becomes 0, and
// the limits may come in either order.
void Griglia::impostaMisure(
    std::map<int, int> DatiFoglio::*misure, int da, int a, int massimo, int valore, int predefinito)
{
    DatiFoglio d = m_modello->dati();
    for (int i = std::max(1, std::min(da, a)); i <= std::min(massimo, std::max(da, a)); ++i) {
        if (valore == predefinito)
            (d.*misure).erase(i);
        else
            (d.*misure)[i] = std::max(0, valore);
    }
    m_modello->impostaDati(std::move(d));
    applicaDimensioni();
}

void Griglia::AdattaLarghezzaColonne(
    int riga1, int colonna1, int riga2, int colonna2, bool soloPiene)
{
    const int cifra = larghezzaCifra();
    for (int c = std::max(1, colonna1); c <= colonna2; ++c) {
        int massima = 0;
        for (int r = std::max(1, riga1); r <= riga2; ++r) {
            const QString t = m_modello->testoMostrato(r, c);
            if (t.isEmpty()) continue;
            const QFont f = m_modello->carattere(m_modello->cella(r, c).stile);
            massima = std::max(massima, QFontMetrics(f).horizontalAdvance(t));
        }
        if (massima == 0 && soloPiene) continue;
        // The inverse of pixelColonna, with a little room: a text of 66 pixels and a digit of 7
        // give 70 / 7 * 256 = 2560, which comes back as 75 pixels. Columns with no text take the
        // default width, unless soloPiene leaves them alone.
        const int larghezza = massima == 0 ? kLarghezzaPredefinita
                                           : int(std::ceil((massima + 4.0) / cifra * 256.0));
        ImpostaLarghezzaColonne(c, c, larghezza);
    }
}

// Sorts the rows of the range, or its columns when perRighe is false. The key is a column (or row)
// number of the sheet, not of the range, and a negative one sorts downwards: -3 by rows means
// column 3, descending. A key of 0 or outside the range returns false and changes nothing.
bool Griglia::Ordina(int riga1, int colonna1, int riga2, int colonna2, bool perRighe, int chiave)
{
    if (riga1 > riga2) std::swap(riga1, riga2);
    if (colonna1 > colonna2) std::swap(colonna1, colonna2);
    const int k = std::abs(chiave);
    if (k == 0) return false;
    if (perRighe ? (k < colonna1 || k > colonna2) : (k < riga1 || k > riga2)) return false;
    const bool discendente = chiave < 0;
    // Each line of the range (a row, or a column) with the value of its key cell.
    struct Linea {
        int posto;
        formule::Valore chiave;
    };
    QList<Linea> linee;
    const int primo = perRighe ? riga1 : colonna1, ultimo = perRighe ? riga2 : colonna2;
    for (int i = primo; i <= ultimo; ++i)
        linee.append({ i, perRighe ? m_modello->valore(i, k) : m_modello->valore(k, i) });
    QCollator collatore(QLocale(QLocale::Italian, QLocale::Italy));
    collatore.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so lines with equal keys, such as texts that differ only in case, keep
    // their order in both directions.
    std::stable_sort(linee.begin(), linee.end(), [&](const Linea& a, const Linea& b) {
        const int ra = rango(a.chiave), rb = rango(b.chiave);
        // Decided before the direction is applied; a descending sort would otherwise bring the
        // empty cells to the top.
        if (ra == 3 || rb == 3) return ra < rb; // empty cells last either way
        int confronto = 0;
        if (ra != rb) {
            confronto = ra < rb ? -1 : 1;
        } else if (ra == 0) {
            confronto = a.chiave.numero < b.chiave.numero ? -1 : a.chiave.numero > b.chiave.numero;
        } else {
            confronto = collatore.compare(a.chiave.testo, b.chiave.testo);
        }
        return discendente ? confronto > 0 : confronto < 0;
    });
    // The moved cells are collected apart and written at the end, so that no line is read after
    // another has already been written over it.
    std::map<Posto, Cella> spostate;
    for (int nuovo = primo; nuovo <= ultimo; ++nuovo) {
        const int vecchio = linee[nuovo - primo].posto;
        const int da = perRighe ? colonna1 : riga1, a = perRighe ? colonna2 : riga2;
        for (int j = da; j <= a; ++j) {
            const Posto origine = perRighe ? Posto { vecchio, j } : Posto { j, vecchio };
            const Posto destinazione = perRighe ? Posto { nuovo, j } : Posto { j, nuovo };
            Cella c = m_modello->cella(origine.first, origine.second);
            if (c.tipo == Cella::Formula) {
                // Relative references follow the line: a row that goes from 5 to 2 has its
                // formulas shifted by -3 rows.
                c.formula = perRighe ? formule::Trasla(c.formula, nuovo - vecchio, 0)
                                     : formule::Trasla(c.formula, 0, nuovo - vecchio);
            }
            spostate[destinazione] = c;
        }
    }
    for (const auto& [p, c] : spostate) m_modello->impostaCella(p.first, p.second, c);
    m_modello->cambiato();
    aggiornaCampate();
    return true;
}

// Copies twice: whole cells into m_appunti, at positions relative to the selection's corner, and
// the shown texts to the system clipboard, with tabs between columns and a newline after each row.
// The text is kept as well, since IncollaSelezione recognises its own copy by comparing it.
void Griglia::CopiaSelezione()
{
    const Zona z = LeggiSelezione();
    m_appunti = Appunti {};
    m_appunti.righe = z.riga2 - z.riga1 + 1;
    m_appunti.colonne = z.colonna2 - z.colonna1 + 1;
    m_appunti.riga = z.riga1;
    m_appunti.colonna = z.colonna1;
    QStringList righe;
    for (int r = z.riga1; r <= z.riga2; ++r) {
        QStringList campi;
        for (int c = z.colonna1; c <= z.colonna2; ++c) {
            campi << m_modello->testoMostrato(r, c);
            const Cella cella = m_modello->cella(r, c);
            if (!cella.inutile()) m_appunti.celle[{ r - z.riga1, c - z.colonna1 }] = cella;
        }
        righe << campi.join(u'\t');
    }
    m_appunti.testo = righe.join(u'\n') + u'\n';
    QGuiApplication::clipboard()->setText(m_appunti.testo);
}

void Griglia::TagliaSelezione()
{
    CopiaSelezione();
    const Zona z = LeggiSelezione();
    // Clears contents and styles; the cells copied just before stay in m_appunti, so pasting still
    // brings back both.
    CancellaZona(z.riga1, z.colonna1, z.riga2, z.colonna2, 1);
    SelezionaArea(z.riga1, z.colonna1, z.riga2, z.colonna2);
}

void Griglia::IncollaSelezione()
{
    int r0 = 1, c0 = 1;
    LeggiCellaAttiva(r0, c0);
    const QString testo = QGuiApplication::clipboard()->text();
    int righe = 0, colonne = 0;
    // If the clipboard still holds the text of the last copy, the cells kept here are pasted; once
    // anything else has been copied the texts differ, and the clipboard's text is read instead.
    if (!m_appunti.testo.isEmpty() && testo == m_appunti.testo) {
        // Cells copied here come back with their styles; formulas follow the move.
        righe = m_appunti.righe;
        colonne = m_appunti.colonne;
        for (int r = 0; r < righe; ++r) {
            for (int c = 0; c < colonne; ++c) {
                if (r0 + r > m_modello->rowCount() || c0 + c > m_modello->columnCount()) continue;
                const auto i = m_appunti.celle.find({ r, c });
                // A position that was empty when copied is written as an empty cell, so it clears
                // what the target held there.
                Cella cella = i == m_appunti.celle.end() ? Cella {} : i->second;
                if (cella.tipo == Cella::Formula) {
                    // The shift is the distance between the two corners: copied from row 2, column
                    // 2 and pasted at row 5, column 4, references move by 3 rows and 2 columns.
                    cella.formula = formule::Trasla(
                        cella.formula, r0 - m_appunti.riga, c0 - m_appunti.colonna);
                }
                m_modello->impostaCella(r0 + r, c0 + c, cella);
            }
        }
    } else {
        if (testo.isEmpty()) return;
        QStringList linee = testo.split(u'\n');
        // Spreadsheets end the last row with a newline, as CopiaSelezione does; without this the
        // paste would clear one more row.
        if (linee.size() > 1 && linee.last().isEmpty()) linee.removeLast();
        righe = int(linee.size());
        for (int r = 0; r < righe; ++r) {
            const QStringList campi = linee[r].remove(u'\r').split(u'\t');
            colonne = std::max(colonne, int(campi.size()));
            for (int c = 0; c < campi.size(); ++c) {
                if (r0 + r > m_modello->rowCount() || c0 + c > m_modello->columnCount()) continue;
                // Text from elsewhere is read as if typed, and only the contents change: the
                // target cells keep their style.
                m_modello->modifica(r0 + r, c0 + c,
                    [&](Cella& cella) { ModelloGriglia::immetti(cella, campi[c]); });
            }
        }
    }
    m_modello->cambiato();
    aggiornaCampate();
    if (righe > 0 && colonne > 0) SelezionaArea(r0, c0, r0 + righe - 1, c0 + colonne - 1);
}

QString Griglia::NomeFoglio(int foglio) const
{
    return foglio == 1 ? m_modello->dati().nome : QString();
}

void Griglia::NomeFoglio(int foglio, const QString& nome)
{
    if (foglio != 1) return;
    DatiFoglio d = m_modello->dati();
    d.nome = nome;
    m_modello->impostaDati(std::move(d));
}

// Limits the zoom to between 10% and 400%. The header fonts are worked out from the view's own
// font, which is not changed, so repeated calls do not add up.
void Griglia::ScalaVista(int percento)
{
    DatiFoglio d = m_modello->dati();
    d.zoom = std::clamp(percento, 10, 400);
    m_modello->impostaDati(std::move(d));
    QFont intestazioni = font();
    intestazioni.setPointSizeF(font().pointSizeF() * d.zoom / 100.0);
    horizontalHeader()->setFont(intestazioni);
    verticalHeader()->setFont(intestazioni);
    applicaDimensioni();
}

void Griglia::MostraGriglia(bool si)
{
    m_griglia = si;
    setShowGrid(si);
}

// Rebuilds the spans of texts centred across cells. A text with that alignment extends over the
// empty cells to its right that have it too, up to the first that is missing, filled or aligned
// otherwise: a text in column 2 with such cells in columns 3 and 4 spans 3 columns.
void Griglia::aggiornaCampate()
{
    if (m_sospeso) return;
    bool servono = false;
    for (const auto& [p, c] : m_modello->dati().celle) {
        if (c.stile.allineamento == kAllineaFraCelle && c.tipo != Cella::Vuota) servono = true;
    }
    // With no such text now and no spans from before there is nothing to do, which spares most
    // edits the clearing. When the last such text goes, m_campate is still true and its span is
    // removed.
    if (!servono && !m_campate) return;
    clearSpans();
    m_campate = false;
    const auto& celle = m_modello->dati().celle;
    for (const auto& [p, c] : celle) {
        if (c.stile.allineamento != kAllineaFraCelle || c.tipo == Cella::Vuota) continue;
        int n = 1;
        for (;;) {
            const auto dopo = celle.find({ p.first, p.second + n });
            if (dopo == celle.end() || dopo->second.tipo != Cella::Vuota
                || dopo->second.stile.allineamento != kAllineaFraCelle)
                break;
            ++n;
        }
        if (n > 1) {
            setSpan(p.first - 1, p.second - 1, 1, n);
            m_campate = true;
        }
    }
}

// Returns false when the user cancels the printer dialog. The job is named after the title, else
// the sheet, else a fixed word.
bool Griglia::StampaFoglio(bool dialogo)
{
    QPrinter stampante(QPrinter::HighResolution);
    const QString nome = m_titolo.isEmpty() ? NomeFoglio(1) : m_titolo;
    stampanti::Prepara(
        stampante, stampanti::InUso(), nome.isEmpty() ? QStringLiteral("Foglio") : nome);
    if (dialogo && !ScegliStampante(this, &stampante)) return false;
    return StampaSu(stampante);
}

bool Griglia::StampaSu(QPrinter& stampante)
{
    return stampanti::StampaIntera(stampante, [this](QPrinter& s) { return dipingi(s); });
}

// Paints the used part of the sheet, page after page, reducing it until all columns fit the width.
// An empty sheet still gives one page, as at least one row and column are printed.
bool Griglia::dipingi(QPrinter& stampante)
{
    const int ultimaRiga = std::max(1, UltimaRiga());
    const int ultimaColonna = std::max(1, UltimaColonna());
    QPainter p;
    if (!p.begin(&stampante)) return false;
    // Sheet pixels at 100%, scaled so that the used columns fit the page's width.
    const QRectF pagina = stampante.pageRect(QPrinter::DevicePixel);
    const double pixelPerPunto = stampante.resolution() / 72.0;
    // The pixel sizes include the view's zoom, which is divided out again: paper does not depend
    // on how large the sheet is shown.
    auto larghezza
        = [&](int c) { return pixelColonna(LarghezzaColonna(c)) * 100.0 / ScalaVista(); };
    auto altezza = [&](int r) { return pixelRiga(AltezzaRiga(r)) * 100.0 / ScalaVista(); };
    double totale = 0;
    for (int c = 1; c <= ultimaColonna; ++c) totale += larghezza(c);
    // A sheet pixel is printed as 3/4 of a point (96 dpi), smaller when the columns need it.
    const double scala = std::min(0.75 * pixelPerPunto, pagina.width() / std::max(1.0, totale));
    int riga = 1;
    bool prima = true;
    while (riga <= ultimaRiga) {
        if (!prima && !stampante.newPage()) return false;
        prima = false;
        double y = 0;
        const int inizio = riga;
        // The first row of a page is printed even if it is taller than the page; otherwise riga
        // would not advance and the outer loop would not end.
        while (riga <= ultimaRiga
            && (riga == inizio || (y + altezza(riga)) * scala <= pagina.height())) {
            double x = 0;
            for (int c = 1; c <= ultimaColonna; ++c) {
                const QRectF r(x * scala, y * scala, larghezza(c) * scala, altezza(riga) * scala);
                const Cella cella = m_modello->cella(riga, c);
                if (cella.stile.motivo > 0 && cella.stile.sfondo.isValid())
                    p.fillRect(r, cella.stile.sfondo);
                if (m_grigliaStampa) {
                    p.setPen(QPen(Qt::lightGray, 0));
                    p.drawRect(r);
                }
                const QString testo = m_modello->testoMostrato(riga, c);
                if (!testo.isEmpty()) {
                    QFont f = m_modello->carattere(cella.stile);
                    // Makes the text shrink with the cells. At full scale the factors cancel out,
                    // 96 / 72 * 0.75 = 1, and a 10 point font stays 10; with a scale of 4.7 at 600
                    // dpi it becomes about 7.5.
                    f.setPointSizeF(f.pointSizeF() * 96.0 / 72.0 * scala / pixelPerPunto);
                    p.setFont(f);
                    p.setPen(cella.stile.colore.isValid() ? cella.stile.colore : QColor(Qt::black));
                    const auto allinea
                        = m_modello->data(m_modello->index(riga - 1, c - 1), Qt::TextAlignmentRole)
                              .value<Qt::Alignment>();
                    p.drawText(r.adjusted(2 * scala, 0, -2 * scala, 0), int(allinea), testo);
                }
                // Borders come last, over the background, the grid lines and the text of their
                // cell.
                disegnaBordi(p, r, cella.stile, scala);
                x += larghezza(c);
            }
            y += altezza(riga);
            ++riga;
        }
    }
    return p.end();
}

std::optional<QString> Griglia::DialogoApri(const QString& titolo)
{
    return ScegliFileDaAprire(this, titolo, QString(), cartella::kFiltro);
}

std::optional<modale::FileScelto> Griglia::DialogoSalva(
    const QString& titolo, const QString& proposta)
{
    return ScegliFileETipoDaSalvare(this, titolo, proposta, cartella::kFiltro);
}

// When the file cannot be read the present sheet stays untouched. Otherwise the data goes in
// first, because zoom and grid lines are then taken from it; ScalaVista also applies the new row
// and column sizes.
bool Griglia::LeggiFile(const QString& percorso, cartella::Errore* errore)
{
    std::optional<DatiFoglio> letti = cartella::Leggi(percorso, errore);
    if (!letti) return false;
    m_modello->impostaDati(std::move(*letti));
    ScalaVista(m_modello->dati().zoom);
    MostraGriglia(m_modello->dati().griglia);
    aggiornaCampate();
    SelezionaCella(1, 1);
    return true;
}

bool Griglia::ScriviFile(const QString& percorso)
{
    DatiFoglio d = m_modello->dati();
    // Whether the grid lines show is held by the view, so it is copied into the data to be saved.
    d.griglia = m_griglia;
    return cartella::Scrivi(percorso, d);
}

void Griglia::Dimensioni(int righe, int colonne)
{
    // What is being typed must be committed before the model is reset, as the reset closes the
    // editor.
    ConfermaModifica();
    int r = 1, c = 1;
    LeggiCellaAttiva(r, c);
    m_modello->impostaDimensioni(righe, colonne);
    applicaDimensioni();
    // Clamped to the new size: with the active cell on row 50 and a sheet cut to 20 rows, row 20
    // is selected.
    SelezionaCella(r, c);
}

// The flag must be cleared before aggiornaCampate runs, since that returns at once while it is
// set; it then makes up for the span updates skipped meanwhile.
void Griglia::SospendiAggiornamento(bool si)
{
    m_sospeso = si;
    viewport()->setUpdatesEnabled(!si);
    m_modello->sospendi(si);
    if (!si) {
        aggiornaCampate();
        viewport()->update();
    }
}

void Griglia::ConfermaModifica()
{
    // An editor already closed waits to be deleted: it is hidden.
    if (state() != QAbstractItemView::EditingState || !m_editor || m_editor->isHidden()) return;
    QWidget* editor = m_editor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Only a printable character is put to the filter. Keys without text, control characters such as
// Enter or Backspace, and combinations with Ctrl or Meta pass, so a filter cannot block moving
// about or shortcuts.
bool Griglia::carattereAmmesso(const QKeyEvent* e) const
{
    if (!m_filtro) return true;
    const QString testo = e->text();
    if (testo.isEmpty() || !testo.at(0).isPrint()) return true;
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return true;
    return m_filtro(testo);
}

// Handles the sheet's own keys while no cell is being edited, and leaves the others to the table
// view. A character the filter rejects is dropped before it can open an editor.
void Griglia::keyPressEvent(QKeyEvent* e)
{
    // A character that would start typing into the cell.
    if (state() != QAbstractItemView::EditingState && !carattereAmmesso(e)) return;
    if (state() != QAbstractItemView::EditingState) {
        if (e->key() == Qt::Key_Delete) {
            const Zona z = LeggiSelezione();
            CancellaZona(z.riga1, z.colonna1, z.riga2, z.colonna2, 3);
            SelezionaArea(z.riga1, z.colonna1, z.riga2, z.colonna2);
            // Delete, cut and paste do not go through setData, so the signal that the user changed
            // something has to be sent here.
            emit modificataDallUtente();
            return;
        }
        if (e->matches(QKeySequence::Copy)) {
            CopiaSelezione();
            return;
        }
        if (e->matches(QKeySequence::Cut)) {
            TagliaSelezione();
            emit modificataDallUtente();
            return;
        }
        if (e->matches(QKeySequence::Paste)) {
            IncollaSelezione();
            emit modificataDallUtente();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            int r = 1, c = 1;
            LeggiCellaAttiva(r, c);
            SelezionaCella(std::min(r + 1, m_modello->rowCount()), c);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

// Watches the keys of the open cell editor. A character the filter rejects is swallowed, and F5
// first commits and closes the editor, so that whoever handles it finds the typed value already in
// the sheet.
bool Griglia::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && o != this && o != viewport()
        && !carattereAmmesso(static_cast<QKeyEvent*>(e)))
        return true;
    if (e->type() == QEvent::KeyPress && o != this && o != viewport()
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        // What was typed goes into the cell first; then the key reaches the grid itself.
        if (auto* editor = qobject_cast<QWidget*>(o)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        // A new event is sent to the grid because the original belongs to the editor, which is
        // closing; returning true keeps the editor from handling it as well.
        QKeyEvent copia(QEvent::KeyPress, Qt::Key_F5, static_cast<QKeyEvent*>(e)->modifiers());
        QCoreApplication::sendEvent(this, &copia);
        return true;
    }
    return QTableView::eventFilter(o, e);
}

void Griglia::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter after typing moves down, as in every spreadsheet.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        int r = 1, c = 1;
        LeggiCellaAttiva(r, c);
        SelezionaCella(std::min(r + 1, m_modello->rowCount()), c);
    }
}
