/*
 * Reads and writes one sheet as XLSX or CSV, chosen by the path's extension. XLSX reading takes
 * the XML parts out of the zip, turns styles and shared strings into lists, and fills the cells by
 * looking those lists up by position; XLSX writing goes through libxlsxwriter into a temporary
 * file that is then copied to its place. CSV reading feeds decoded text to a small state machine
 * that puts fields straight into cells, and CSV writing stores the values of formulas, not the
 * formulas. Cells are keyed by row and column from 1, while libxlsxwriter counts from 0.
 */
#include "piattaforma/file/cartella.h"

#include "piattaforma/file/formati.h"
#include "piattaforma/file/formule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSaveFile>
#include <QStringConverter>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <cmath>
#include <utility>
#include <xlsxwriter.h>
#include <zip.h>

namespace cartella {
namespace {

// ---- shared by reader and writer

struct NomeBordo {
    // The program's own code, the name in styles.xml and the library's constant. The reader
    // searches by xml and the writer by stile; a style not in the table leaves the side without a
    // line in the written file.
    int stile;
    const char* xml;
    uint8_t lxw;
};
const NomeBordo kBordi[] = {
    { kBordoSottile, "thin", LXW_BORDER_THIN },
    { kBordoMedio, "medium", LXW_BORDER_MEDIUM },
    { kBordoTratteggiato, "dashed", LXW_BORDER_DASHED },
    { kBordoTratteggiatoMedio, "mediumDashed", LXW_BORDER_MEDIUM_DASHED },
    { kBordoSpesso, "thick", LXW_BORDER_THICK },
    { kBordoDoppio, "double", LXW_BORDER_DOUBLE },
    { kBordoPunteggiato, "dotted", LXW_BORDER_DOTTED },
};

struct NomeAllineamento {
    // Same scheme as the borders, for horizontal alignment: a code or name not in the table sets
    // nothing.
    int codice;
    const char* xml;
    uint8_t lxw;
};
const NomeAllineamento kAllineamenti[] = {
    { kAllineaSinistra, "left", LXW_ALIGN_LEFT },
    { kAllineaCentro, "center", LXW_ALIGN_CENTER },
    { kAllineaDestra, "right", LXW_ALIGN_RIGHT },
    { kAllineaFraCelle, "centerContinuous", LXW_ALIGN_CENTER_ACROSS },
};

lxw_color_t rgb(const QColor& c)
{
    // Packed as 0xRRGGBB, without alpha: red 255, green 128, blue 0 gives 0xFF8000.
    return (lxw_color_t(c.red()) << 16) | (lxw_color_t(c.green()) << 8) | lxw_color_t(c.blue());
}

// ---- xlsx writer

// Sheet names of other programs allow at most 31 characters and none of []:*?/\.
QString nomeFoglioValido(const QString& nome)
{
    QString n = nome;
    for (QChar& c : n) {
        if (QStringLiteral("[]:*?/\\").contains(c)) c = u'_';
    }
    // Cut first and trimmed after, so that a blank left at the cut does not end the name. A name
    // that is empty or all blanks gets the default one.
    n = n.left(31).trimmed();
    return n.isEmpty() ? QStringLiteral("Foglio1") : n;
}

QString chiaveStile(const StileCella& s)
{
    // The key under which formatoXlsx keeps its formats. A field that formatoXlsx uses must be
    // here too, or two styles differing only in it would share the format made first.
    QStringList parti { s.formato, QString::number(s.allineamento), s.carattere,
        QString::number(s.dimensione), QString::number(s.grassetto), QString::number(s.corsivo),
        QString::number(s.sottolineato), QString::number(s.barrato), s.colore.name(),
        QString::number(s.motivo), s.sfondo.name(), s.sfondo2.name() };
    for (int l = 0; l < 4; ++l) parti << QString::number(s.bordi[l]) << s.coloriBordi[l].name();
    return parti.join(u'|');
}

lxw_format* formatoXlsx(lxw_workbook* wb, const StileCella& s, QHash<QString, lxw_format*>& fatti)
{
    // The default style needs no format: the library takes a null pointer as none.
    if (s == StileCella {}) return nullptr;
    const QString k = chiaveStile(s);
    // Cells with the same key share one format, so the workbook does not grow by a format for each
    // cell. The formats belong to the workbook, and nothing here frees them.
    if (lxw_format* f = fatti.value(k)) return f;
    lxw_format* f = workbook_add_format(wb);
    if (!s.formato.isEmpty())
        format_set_num_format(f, formati::VersoEsterno(s.formato).toUtf8().constData());
    for (const NomeAllineamento& a : kAllineamenti) {
        if (a.codice == s.allineamento) format_set_align(f, a.lxw);
    }
    // The library keeps vertical and horizontal alignment apart, so this does not undo the call
    // above.
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (!s.carattere.isEmpty()) format_set_font_name(f, s.carattere.toUtf8().constData());
    if (s.dimensione > 0) format_set_font_size(f, s.dimensione);
    if (s.grassetto) format_set_bold(f);
    if (s.corsivo) format_set_italic(f);
    if (s.sottolineato) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (s.barrato) format_set_font_strikeout(f);
    if (s.colore.isValid()) format_set_font_color(f, rgb(s.colore));
    // Whatever motivo is above 0, the fill is written as solid in the colour sfondo; sfondo2 does
    // not reach the file.
    if (s.motivo > 0 && s.sfondo.isValid()) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, rgb(s.sfondo));
    }
    using Imposta = void (*)(lxw_format*, uint8_t);
    using ImpostaColore = void (*)(lxw_format*, lxw_color_t);
    // The order left, right, top, bottom is the index of bordi and coloriBordi, and is repeated in
    // the next array and in leggiStili. It must change in all of them together, or borders would
    // move to another side.
    const Imposta lati[4]
        = { format_set_left, format_set_right, format_set_top, format_set_bottom };
    const ImpostaColore colori[4] = { format_set_left_color, format_set_right_color,
        format_set_top_color, format_set_bottom_color };
    for (int l = 0; l < 4; ++l) {
        for (const NomeBordo& b : kBordi) {
            if (b.stile != s.bordi[l]) continue;
            lati[l](f, b.lxw);
            if (s.coloriBordi[l].isValid()) colori[l](f, rgb(s.coloriBordi[l]));
        }
    }
    fatti.insert(k, f);
    return f;
}

// A file written whole: made in a temporary file of its own, then copied through QSaveFile,
// which gives it its name only when complete and the permissions the user's new files get (or
// keeps those of the file it replaces), where a temporary file is readable by its owner alone.
template <class F> bool scriviSicuro(const QString& percorso, F scrivi)
{
    // Opened only to reserve a unique name and closed at once, because the writer works by file
    // name. The object deletes its file when it goes out of scope, whichever return is taken.
    QTemporaryFile temporaneo(QDir::tempPath() + QStringLiteral("/zelvo-XXXXXX"));
    if (!temporaneo.open()) return false;
    temporaneo.close();
    // Opening it again keeps the same name and starts at the first byte of what scrivi left there.
    if (!scrivi(temporaneo.fileName()) || !temporaneo.open()) return false;
    QSaveFile definitivo(percorso);
    if (!definitivo.open(QIODevice::WriteOnly)) return false;
    while (!temporaneo.atEnd()) {
        const QByteArray pezzo = temporaneo.read(64 * 1024);
        // Not at the end and yet nothing read is a read error: without this test the loop would
        // not finish. A short write is refused as well, so that a partial copy does not replace
        // the old file.
        if (pezzo.isEmpty() || definitivo.write(pezzo) != pezzo.size()) {
            definitivo.cancelWriting();
            return false;
        }
    }
    // Only here does the new content take the place of the old; after the failures above, a file
    // already at percorso is as it was.
    return definitivo.commit();
}

// ---- xlsx reader

std::optional<QByteArray> voce(zip_t* z, const QString& nome)
{
    // Gives the unpacked content of an archive entry, or nothing when it is missing, has no known
    // size, is too large or cannot be read in full. The archive stays open and belongs to the
    // caller.
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray n = nome.toUtf8();
    if (zip_stat(z, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    // The size is what the archive declares, so it is checked before that much memory is asked
    // for. Exactly 256 MiB still passes.
    if (st.size > 256u * 1024 * 1024) return std::nullopt;
    zip_file_t* f = zip_fopen(z, n.constData(), 0);
    if (!f) return std::nullopt;
    QByteArray dati(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t letti = zip_fread(f, dati.data(), st.size);
    zip_fclose(f);
    // The buffer was not initialised: after a short read, or -1 for an error, its tail would hold
    // bytes that are not the entry's.
    if (letti != zip_int64_t(st.size)) return std::nullopt;
    return dati;
}

// Found by the theme number of the XML used as index, so the order matters. The workbook's own
// theme part is not read.
const QRgb kTema[] = { 0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D, 0x9BBB59,
    0x8064A2, 0x4BACC6, 0xF79646 };

QColor coloreXml(const QXmlStreamAttributes& a)
{
    if (a.hasAttribute(QLatin1String("rgb"))) {
        const QString v = a.value(QLatin1String("rgb")).toString();
        bool ok = false;
        // The last six digits are taken, so both "FF1F497D", with alpha in front, and "1F497D"
        // give the same opaque colour. Text that is not hexadecimal gives an invalid colour, which
        // callers take as none.
        const uint n = v.right(6).toUInt(&ok, 16);
        return ok ? QColor(QRgb(n)) : QColor();
    }
    if (a.hasAttribute(QLatin1String("theme"))) {
        const int t = a.value(QLatin1String("theme")).toInt();
        if (t >= 0 && t < int(std::size(kTema))) return QColor(kTema[t]);
    }
    return {};
}

struct Carattere {
    QString nome;
    // 0, like an empty nome or an invalid colore, means that the file has not given it.
    double dimensione = 0;
    bool grassetto = false, corsivo = false, sottolineato = false, barrato = false;
    QColor colore;
};

struct Stili {
    // Formats are found by their id, the lists below by position: an xf's fontId, fillId and
    // borderId index caratteri, riempimenti and bordi, and a cell's s indexes celle. An element
    // that means nothing here must still be appended, or the later indexes would shift.
    QHash<int, QString> formati;
    QList<Carattere> caratteri;
    // The number is 1 for a solid fill and 0 for any other kind.
    QList<std::pair<int, QColor>> riempimenti;
    QList<std::pair<std::array<int, 4>, std::array<QColor, 4>>> bordi;
    QList<StileCella> celle;
};

QString formatoPredefinito(int id)
{
    // Files use the built-in ids without describing them. This is asked only when the file has no
    // numFmt for the id, and an id not listed counts as General.
    switch (id) {
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    default:
        return QStringLiteral("General");
    }
}

int attributoIntero(const QXmlStreamAttributes& a, const char* nome, int predefinito = 0)
{
    // A missing or empty attribute gives predefinito, but text that is not a number gives 0, so
    // callers still check the range.
    const auto v = a.value(QLatin1String(nome));
    return v.isEmpty() ? predefinito : v.toInt();
}

bool vero(const QXmlStreamAttributes& a)
{
    // A switch such as b is on by its mere presence; val is there mostly to turn it off, as "0" or
    // "false".
    const auto v = a.value(QLatin1String("val"));
    return v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("true");
}

Stili leggiStili(const QByteArray& xml)
{
    Stili s;
    QXmlStreamReader x(xml);
    // The section being read decides what an element means: color belongs to a font or to a border
    // side, and xf elements outside cellXfs, such as those of cellStyleXfs, must not be counted.
    // Each xf is resolved as soon as it is met, which relies on fonts, fills and borders coming
    // before cellXfs, as the format orders them.
    enum { Nessuna, Caratteri, Riempimenti, Bordi, CelleXf } sezione = Nessuna;
    // The border side whose color may follow, or -1. It is reset at the side's end, so the color
    // of a diagonal is not given to the side before it.
    int lato = -1;
    while (!x.atEnd()) {
        x.readNext();
        const auto nome = x.name();
        if (x.isEndElement()) {
            if (nome == QLatin1String("fonts") || nome == QLatin1String("fills")
                || nome == QLatin1String("borders") || nome == QLatin1String("cellXfs"))
                sezione = Nessuna;
            if (nome == QLatin1String("left") || nome == QLatin1String("right")
                || nome == QLatin1String("top") || nome == QLatin1String("bottom"))
                lato = -1;
            continue;
        }
        if (!x.isStartElement()) continue;
        const QXmlStreamAttributes a = x.attributes();
        if (nome == QLatin1String("numFmt")) {
            s.formati.insert(
                attributoIntero(a, "numFmtId"), a.value(QLatin1String("formatCode")).toString());
        } else if (nome == QLatin1String("fonts")) {
            sezione = Caratteri;
        } else if (nome == QLatin1String("fills")) {
            sezione = Riempimenti;
        } else if (nome == QLatin1String("borders")) {
            sezione = Bordi;
        } else if (nome == QLatin1String("cellXfs")) {
            sezione = CelleXf;
        } else if (sezione == Caratteri) {
            // The font's start adds an entry, and the elements inside it complete the last one.
            if (nome == QLatin1String("font")) s.caratteri.append(Carattere {});
            if (s.caratteri.isEmpty()) continue;
            Carattere& c = s.caratteri.last();
            if (nome == QLatin1String("b")) c.grassetto = vero(a);
            if (nome == QLatin1String("i")) c.corsivo = vero(a);
            // Without val it is a single underline; double and the other kinds become a plain
            // underline too.
            if (nome == QLatin1String("u"))
                c.sottolineato = a.value(QLatin1String("val")) != QLatin1String("none");
            if (nome == QLatin1String("strike")) c.barrato = vero(a);
            if (nome == QLatin1String("sz"))
                c.dimensione = a.value(QLatin1String("val")).toDouble();
            if (nome == QLatin1String("name")) c.nome = a.value(QLatin1String("val")).toString();
            if (nome == QLatin1String("color")) c.colore = coloreXml(a);
        } else if (sezione == Riempimenti) {
            if (nome == QLatin1String("fill")) s.riempimenti.append({ 0, QColor() });
            if (s.riempimenti.isEmpty()) continue;
            if (nome == QLatin1String("patternFill")) {
                s.riempimenti.last().first
                    = a.value(QLatin1String("patternType")) == QLatin1String("solid") ? 1 : 0;
            }
            // In a solid fill the visible colour is fgColor; bgColor is not read.
            if (nome == QLatin1String("fgColor")) s.riempimenti.last().second = coloreXml(a);
        } else if (sezione == Bordi) {
            if (nome == QLatin1String("border"))
                s.bordi.append(std::pair<std::array<int, 4>, std::array<QColor, 4>> {});
            if (s.bordi.isEmpty()) continue;
            const char* lati[4] = { "left", "right", "top", "bottom" };
            for (int l = 0; l < 4; ++l) {
                if (nome != QLatin1String(lati[l])) continue;
                lato = l;
                const auto stile = a.value(QLatin1String("style"));
                for (const NomeBordo& b : kBordi) {
                    if (stile == QLatin1String(b.xml)) s.bordi.last().first[l] = b.stile;
                }
                // The other programs' thinnest line reads as a thin one.
                if (stile == QLatin1String("hair")) s.bordi.last().first[l] = kBordoSottile;
            }
            if (nome == QLatin1String("color") && lato >= 0)
                s.bordi.last().second[lato] = coloreXml(a);
        } else if (sezione == CelleXf) {
            if (nome == QLatin1String("xf")) {
                StileCella st;
                const int idFormato = attributoIntero(a, "numFmtId");
                // A format described in the file wins over the built-in meaning of the same id.
                const QString esterno = s.formati.contains(idFormato)
                    ? s.formati.value(idFormato)
                    : formatoPredefinito(idFormato);
                st.formato = formati::DaEsterno(esterno);
                // An empty formato stands for General, and the writer sets no number format for
                // it.
                if (st.formato == formati::kGenerale) st.formato.clear();
                const int font = attributoIntero(a, "fontId");
                // Font 0 is the workbook's default, so cells that use it take no font settings.
                // From the others, name and size are kept only where they differ from it: with a
                // default of size 11, the same font at size 14 stores just the 14.
                if (font > 0 && font < s.caratteri.size()) {
                    const Carattere& base = s.caratteri[0];
                    const Carattere& c = s.caratteri[font];
                    if (c.nome != base.nome) st.carattere = c.nome;
                    if (c.dimensione != base.dimensione) st.dimensione = c.dimensione;
                    st.grassetto = c.grassetto;
                    st.corsivo = c.corsivo;
                    st.sottolineato = c.sottolineato;
                    st.barrato = c.barrato;
                    // Black text is kept as no colour at all.
                    if (c.colore.isValid() && c.colore != QColor(Qt::black)) st.colore = c.colore;
                }
                // An index out of range, or a fill that is not solid, leaves the cell without a
                // background.
                const int riempimento = attributoIntero(a, "fillId");
                if (riempimento >= 0 && riempimento < s.riempimenti.size()
                    && s.riempimenti[riempimento].first == 1
                    && s.riempimenti[riempimento].second.isValid()) {
                    st.motivo = 1;
                    st.sfondo = s.riempimenti[riempimento].second;
                    st.sfondo2 = QColor(Qt::black);
                }
                const int bordo = attributoIntero(a, "borderId");
                if (bordo > 0 && bordo < s.bordi.size()) {
                    st.bordi = s.bordi[bordo].first;
                    for (int l = 0; l < 4; ++l) {
                        const QColor& col = s.bordi[bordo].second[l];
                        // A line whose colour is missing or automatic becomes black; a side
                        // without a line gets no colour.
                        if (st.bordi[l] != kBordoNessuno)
                            st.coloriBordi[l] = col.isValid() ? col : QColor(Qt::black);
                    }
                }
                // Appended before its children are read: an alignment inside the xf then completes
                // the last entry.
                s.celle.append(st);
            } else if (nome == QLatin1String("alignment") && !s.celle.isEmpty()) {
                const auto orizzontale = a.value(QLatin1String("horizontal"));
                for (const NomeAllineamento& al : kAllineamenti) {
                    if (orizzontale == QLatin1String(al.xml))
                        s.celle.last().allineamento = al.codice;
                }
            }
        }
    }
    return s;
}

QStringList leggiStringhe(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader x(xml);
    bool dentroFonetica = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            // An entry for each si, even an empty one, because cells refer to strings by position.
            // Text with mixed formatting is split over several t elements, which are joined: "Tot"
            // and "ale" give "Totale".
            if (x.name() == QLatin1String("si")) out.append(QString());
            // rPh holds the phonetic reading of a text in East Asian scripts; without this flag
            // its t would be added to the text itself.
            if (x.name() == QLatin1String("rPh")) dentroFonetica = true;
            if (x.name() == QLatin1String("t") && !dentroFonetica && !out.isEmpty())
                out.last() += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("rPh")) {
            dentroFonetica = false;
        }
    }
    return out;
}

// The path inside the archive of the workbook's first sheet.
QString primoFoglio(zip_t* z, QString& nome)
{
    // Found in two steps: workbook.xml gives the sheet's name and relationship id, and the
    // relationships map that id to a path. An empty result means no workbook, or an id without a
    // relationship.
    const auto wb = voce(z, QStringLiteral("xl/workbook.xml"));
    const auto rel = voce(z, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!wb) return {};
    QString id;
    QXmlStreamReader x(*wb);
    while (!x.atEnd() && id.isEmpty()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
            nome = x.attributes().value(QLatin1String("name")).toString();
            for (const QXmlStreamAttribute& a : x.attributes()) {
                // a.name() is the name without its prefix, so this finds r:id whatever prefix the
                // file uses, and does not take sheetId for it.
                if (a.name() == QLatin1String("id")) id = a.value().toString();
            }
        }
    }
    // Without relationships or an id the customary path is tried; if it is not in the archive,
    // voce gives nothing and the reading fails.
    if (!rel || id.isEmpty()) return QStringLiteral("xl/worksheets/sheet1.xml");
    QXmlStreamReader r(*rel);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString t = r.attributes().value(QLatin1String("Target")).toString();
            // A leading slash means the archive's root, and entry names have none, so it is
            // removed. Other targets are relative to xl: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml".
            return t.startsWith(u'/') ? t.mid(1) : QStringLiteral("xl/") + t;
        }
    }
    return {};
}

// Excel's own widths hold the cell padding: back to characters of the digit width.
int larghezzaDaXlsx(double larghezza)
{
    // The result is in 256ths of a character, with a digit taken as 7 pixels wide and 5 pixels of
    // padding. A width of 9.140625 gives (2340 + 18) / 256 * 7, cut to 64 pixels; (64 - 5) / 7 *
    // 256 is then 2158.
    const double pixel = std::trunc(((256 * larghezza + std::trunc(128.0 / 7)) / 256) * 7);
    // A column narrower than the padding gives 0, not a negative width.
    return int(std::lround(std::max(0.0, pixel - 5) / 7 * 256));
}

bool leggiFoglio(
    const QByteArray& xml, const QStringList& stringhe, const Stili& stili, DatiFoglio& d)
{
    // A cell is put together between the start and the end of its c element: the start sets
    // position, style and type and clears the rest, the elements v, is and f fill in valore and
    // formula, and the end builds the Cella. On false d may already hold some cells, so the caller
    // must discard it.
    QXmlStreamReader x(xml);
    struct Condivisa {
        // The text of a shared formula is written in one cell of its group; the others give just
        // the group's si. It is kept with the position it was written for, from which the others
        // are reckoned.
        QString formula;
        int riga, colonna;
    };
    QHash<QString, Condivisa> condivise;
    int riga = 0, colonna = 0, stile = 0;
    QString tipo, valore, formula;
    bool haValore = false, haFormula = false;
    int rigaCorrente = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto nome = x.name();
            const QXmlStreamAttributes a = x.attributes();
            if (nome == QLatin1String("sheetView")) {
                if (a.hasAttribute(QLatin1String("zoomScale")))
                    d.zoom = std::clamp(attributoIntero(a, "zoomScale", 100), 10, 400);
                if (a.value(QLatin1String("showGridLines")) == QLatin1String("0"))
                    d.griglia = false;
            } else if (nome == QLatin1String("col")) {
                if (a.value(QLatin1String("customWidth")) == QLatin1String("1")
                    || a.hasAttribute(QLatin1String("width"))) {
                    const int l = larghezzaDaXlsx(a.value(QLatin1String("width")).toDouble());
                    const int da = attributoIntero(a, "min"), al = attributoIntero(a, "max");
                    // One col element covers a range of columns, cut here to the sheet's. A
                    // missing max reads as 0 and gives an empty range.
                    for (int c = std::max(1, da); c <= std::min(al, formule::kColonne); ++c) {
                        if (l != kLarghezzaPredefinita) d.larghezze[c] = l;
                    }
                }
            } else if (nome == QLatin1String("row")) {
                // Rows past the sheet's last are left out: the count stops just beyond it.
                rigaCorrente
                    = std::clamp(attributoIntero(a, "r", rigaCorrente + 1), 0, formule::kRighe + 1);
                if (a.value(QLatin1String("customHeight")) == QLatin1String("1")
                    && rigaCorrente <= formule::kRighe) {
                    // Points in the file, twentieths of a point in altezze: 15 gives 300. Heights
                    // equal to the default are not stored.
                    const int h = int(std::lround(a.value(QLatin1String("ht")).toDouble() * 20));
                    if (h != kAltezzaPredefinita) d.altezze[rigaCorrente] = h;
                }
                // The first cell without a reference adds 1 to this and falls in column 1.
                colonna = 0;
            } else if (nome == QLatin1String("c")) {
                // Without a reference the cell follows the one before; one that does not read,
                // or lies off the sheet, leaves the cell out.
                if (!a.hasAttribute(QLatin1String("r"))) {
                    riga = rigaCorrente;
                    ++colonna;
                } else if (const auto rif = formule::LeggiRif(a.value(QLatin1String("r")))) {
                    riga = rif->riga;
                    colonna = rif->colonna;
                } else {
                    // No row has number 0: the range check at the cell's end drops the cell, and a
                    // shared formula in it is ignored.
                    riga = 0;
                }
                stile = attributoIntero(a, "s");
                tipo = a.value(QLatin1String("t")).toString();
                valore.clear();
                formula.clear();
                haValore = haFormula = false;
            } else if (nome == QLatin1String("v")) {
                valore = x.readElementText();
                haValore = true;
            } else if (nome == QLatin1String("is")) {
                QString testo;
                // Inline text may be split over several t elements, as shared strings are. The
                // atEnd test ends the loop when the file breaks off inside the element.
                while (!(x.isEndElement() && x.name() == QLatin1String("is")) && !x.atEnd()) {
                    x.readNext();
                    if (x.isStartElement() && x.name() == QLatin1String("t"))
                        testo += x.readElementText();
                }
                valore = testo;
                haValore = true;
            } else if (nome == QLatin1String("f")) {
                const QString t = a.value(QLatin1String("t")).toString();
                const QString si = a.value(QLatin1String("si")).toString();
                formula = x.readElementText();
                haFormula = true;
                if (t == QLatin1String("shared") && riga > 0) {
                    // The cell with the text defines the group, and must come before those that
                    // use it. A cell whose group is not known keeps an empty formula and falls
                    // back to its saved value.
                    if (!formula.isEmpty()) {
                        condivise.insert(si, { formula, riga, colonna });
                    } else if (condivise.contains(si)) {
                        const Condivisa& c = condivise[si];
                        // Moved by the distance between the two cells: A1*2 written for B1 becomes
                        // A2*2 in B2. This is done in the file's notation, and DaEsterno converts
                        // the result at the cell's end.
                        formula = formule::Trasla(c.formula, riga - c.riga, colonna - c.colonna);
                    }
                }
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            if (riga < 1 || riga > formule::kRighe || colonna < 1 || colonna > formule::kColonne)
                continue;
            Cella c;
            // Style 0 is the workbook's default and, like an index out of range, leaves the cell's
            // style as it starts.
            if (stile > 0 && stile < stili.celle.size()) c.stile = stili.celle[stile];
            // A formula wins over the value saved beside it, which is not kept.
            if (haFormula && !formula.isEmpty()) {
                c.tipo = Cella::Formula;
                c.formula = formule::DaEsterno(formula);
            } else if (haValore) {
                if (tipo == QLatin1String("s")) {
                    // Here the value is a position in the shared strings; one that does not exist
                    // gives an empty text, which becomes Vuota below.
                    bool ok = false;
                    const int n = valore.toInt(&ok);
                    c.tipo = Cella::Testo;
                    c.testo = ok && n >= 0 && n < stringhe.size() ? stringhe[n] : QString();
                } else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str")
                    || tipo == QLatin1String("e")) {
                    // Error values such as "#DIV/0!" are kept as their text.
                    c.tipo = Cella::Testo;
                    c.testo = valore;
                } else {
                    bool ok = false;
                    // The types left are read as numbers, so a boolean becomes 1 or 0; what does
                    // not read as a number leaves the cell empty.
                    c.numero = valore.toDouble(&ok);
                    c.tipo = ok ? Cella::Numero : Cella::Vuota;
                }
                if (c.tipo == Cella::Testo && c.testo.isEmpty()) c.tipo = Cella::Vuota;
            }
            if (!c.inutile()) d.celle[{ riga, colonna }] = c;
        }
    }
    // A file that breaks off early is an error for the XML reader too, so a truncated sheet is
    // refused.
    return !x.hasError();
}

// ---- CSV

// A text that a spreadsheet program would take for a formula: it is written behind an
// apostrophe, so that no program opening the file runs it. Apostrophes already in front count
// too, so that reading takes exactly one away.
bool comeFormula(QStringView testo)
{
    qsizetype i = 0;
    while (i < testo.size() && testo[i] == u'\'') ++i;
    // Text that is empty or made only of apostrophes is not a formula: '=1 and ''=1 count, '90
    // does not.
    return i < testo.size() && QStringView(u"=+-@\t\r").contains(testo[i]);
}

QString campoCsv(QString t)
{
    // Added before the quotes, so that it ends up inside them: the text =A1;B1 is written as
    // "'=A1;B1".
    if (comeFormula(t)) t.prepend(u'\'');
    // Quotes are needed where the text holds a separator, a quote or a line break, and where it
    // starts or ends with blanks. Inner quotes are doubled: a"b becomes "a""b".
    if (t.contains(u';') || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r')
        || t != t.trimmed()) {
        t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + t + u'"';
    }
    return t;
}

// Reads CSV text as it comes, piece by piece, straight into the sheet's cells: what lies past
// the sheet's last column is not kept, and the reading ends with its last row.
class LettoreCsv {
public:
    // The sheet is held by reference and must outlive the reader. aggiungi is called for each
    // piece of text in order, then fine once.
    explicit LettoreCsv(DatiFoglio& d)
        : m_d(d)
    {
    }

    // False once the sheet's last row is read: nothing more is needed.
    bool aggiungi(QStringView testo)
    {
        // A null separator means that the first line is not complete yet.
        if (!m_separatore.isNull()) return leggi(testo);
        // The separator is the first line's.
        const qsizetype aCapo = testo.indexOf(u'\n');
        m_inizio += testo;
        if (aCapo < 0) return true;
        // The first line may arrive in several pieces. With 10 characters already held and the
        // line end at 3 in the new piece, the line is the first 13 of m_inizio.
        scegliSeparatore(QStringView(m_inizio).left(m_inizio.size() - testo.size() + aCapo));
        return leggi(std::exchange(m_inizio, QString()));
    }

    void fine()
    {
        // Text without a line end has had no separator chosen: all of it is still in m_inizio and
        // is read now as one line.
        if (m_separatore.isNull()) {
            scegliSeparatore(m_inizio);
            if (!leggi(std::exchange(m_inizio, QString()))) return;
        }
        if (m_finito) return;
        // The last line may lack its line end. With no field under way and no column closed, the
        // text ended on a line end, and there is no row to add.
        if (!m_campo.isEmpty() || m_colonna > 0) {
            chiudiCampo();
            chiudiRiga();
        }
    }

private:
    void scegliSeparatore(QStringView prima)
    {
        // The semicolon goes first because it leaves commas free to be decimals, as in "1,5;2,5".
        // The comma is what remains when neither of the others appears.
        m_separatore = prima.contains(u';') ? u';' : prima.contains(u'\t') ? u'\t' : u',';
    }

    bool leggi(QStringView testo)
    {
        // The state lives in the members, so a field, or even a doubled quote, may be split
        // between two calls. m_citato means inside quotes; m_virgoletta means that the character
        // before was a quote inside them, whose meaning depends on this one. In "a""b"; the third
        // quote follows a pending one and adds a single quote to the field, and the last is found
        // to be the closing one when the semicolon comes.
        for (const QChar c : testo) {
            if (m_finito) return false;
            if (m_virgoletta) {
                // A quote inside quotes: doubled it stands for itself, otherwise it closed them.
                m_virgoletta = false;
                if (c == u'"') {
                    aggiungiCarattere(c);
                    continue;
                }
                // The character after the closing quote has yet to be treated, so it goes on to
                // the tests below.
                m_citato = false;
            }
            if (m_citato) {
                if (c == u'"')
                    m_virgoletta = true;
                else
                    aggiungiCarattere(c);
            } else if (c == u'"') {
                // Quotes open in the middle of a field too: ab"c;d" is the single field abc;d.
                m_citato = true;
            } else if (c == m_separatore) {
                chiudiCampo();
            } else if (c == u'\n') {
                chiudiCampo();
                chiudiRiga();
            } else if (c != u'\r') {
                // Outside quotes a carriage return is dropped, so that CRLF ends a line just as LF
                // does; inside quotes it is kept.
                aggiungiCarattere(c);
            }
        }
        return !m_finito;
    }

    void aggiungiCarattere(QChar c)
    {
        // Columns are counted beyond the sheet's last one, but their text is dropped, so a very
        // long line does not fill memory.
        if (m_colonna < formule::kColonne) m_campo += c;
    }

    void chiudiCampo()
    {
        // An empty field makes no cell but still counts as a column. The counters start at 0 and
        // the cell keys at 1.
        if (m_colonna < formule::kColonne && !m_campo.isEmpty())
            m_d.celle[{ m_riga + 1, m_colonna + 1 }] = cella(m_campo);
        ++m_colonna;
        m_campo.clear();
    }

    void chiudiRiga()
    {
        m_colonna = 0;
        // From here leggi refuses more text and fine adds nothing.
        if (++m_riga >= formule::kRighe) m_finito = true;
    }

    Cella cella(const QString& campo) const
    {
        Cella c;
        // Undoes what campoCsv does: '=1+1 reads as the text =1+1 and ''=1 as '=1, while '90 keeps
        // its apostrophe. The result is text, so it is not tried as a number or a formula.
        if (campo.startsWith(u'\'') && comeFormula(campo)) {
            c.tipo = Cella::Testo;
            c.testo = campo.mid(1);
            return c;
        }
        bool ok = false;
        const double inglese = m_separatore == u',' ? campo.trimmed().toDouble(&ok) : 0;
        if (const auto n = formati::LeggiNumero(campo)) {
            c.tipo = Cella::Numero;
            c.numero = *n;
        } else if (ok) {
            c.tipo = Cella::Numero;
            c.numero = inglese;
        } else {
            c.tipo = Cella::Testo;
            c.testo = campo;
        }
        return c;
    }

    DatiFoglio& m_d;
    QChar m_separatore;
    QString m_inizio; // the text before the first line's end, while the separator is unknown
    QString m_campo;
    // Rows and columns closed so far, so also the position of the field under way, from 0.
    int m_riga = 0;
    int m_colonna = 0;
    bool m_citato = false;
    bool m_virgoletta = false;
    bool m_finito = false;
};

} // namespace

bool Csv(const QString& percorso)
{
    // Judged by the name alone, whatever its case. Leggi and Scrivi treat a path with any other
    // ending, or none, as XLSX.
    return percorso.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

QString ConEstensione(const QString& percorso, int tipo)
{
    // With a type chosen the path must end in its extension: "conti.csv" as TipoXlsx becomes
    // "conti.csv.xlsx". With any other tipo, .xlsx is added only to a path without a suffix, so
    // "conti.v2" stays as it is.
    const QString estensione = tipo == TipoCsv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    if (tipo == TipoXlsx || tipo == TipoCsv)
        return percorso.endsWith(estensione, Qt::CaseInsensitive) ? percorso
                                                                  : percorso + estensione;
    return QFileInfo(percorso).suffix().isEmpty() ? percorso + estensione : percorso;
}

std::optional<DatiFoglio> Leggi(const QString& percorso, Errore* errore)
{
    // Set before trying, because LeggiXlsx reports no reason of its own; LeggiCsv replaces it for
    // a file that is too large. After a success the value means nothing.
    if (errore) *errore = Errore::Illeggibile;
    return Csv(percorso) ? LeggiCsv(percorso, errore) : LeggiXlsx(percorso);
}

bool Scrivi(const QString& percorso, const DatiFoglio& dati)
{
    return Csv(percorso) ? ScriviCsv(percorso, dati) : ScriviXlsx(percorso, dati);
}

bool ScriviXlsx(const QString& percorso, const DatiFoglio& d)
{
    return scriviSicuro(percorso, [&](const QString& temporaneo) {
        lxw_workbook* wb = workbook_new(QFile::encodeName(temporaneo).constData());
        if (!wb) return false;
        lxw_worksheet* ws
            = workbook_add_worksheet(wb, nomeFoglioValido(d.nome).toUtf8().constData());
        if (!ws) {
            // Closing also frees the workbook, so it is needed on this failure too.
            workbook_close(wb);
            return false;
        }
        // Holds formats of this workbook, so it must not be used for another one.
        QHash<QString, lxw_format*> fatti;
        // What the formulas show, kept beside them in the file.
        formule::ValoriFoglio valori(d.celle);
        bool ok = true;
        for (const auto& [p, c] : d.celle) {
            const lxw_row_t r = lxw_row_t(p.first - 1);
            const lxw_col_t col = lxw_col_t(p.second - 1);
            lxw_format* f = formatoXlsx(wb, c.stile, fatti);
            lxw_error e = LXW_NO_ERROR;
            switch (c.tipo) {
            case Cella::Numero:
                e = worksheet_write_number(ws, r, col, c.numero, f);
                break;
            case Cella::Testo:
                e = worksheet_write_string(ws, r, col, c.testo.toUtf8().constData(), f);
                break;
            case Cella::Formula: {
                const formule::Valore v = valori.valore(p.first, p.second);
                // c.formula is kept without the equals sign, which the library expects.
                const QByteArray testo = (u'=' + formule::VersoEsterno(c.formula)).toUtf8();
                // The saved result is either a text or a number; a value that is neither is saved
                // as 0.
                if (v.tipo == formule::Valore::Testo) {
                    e = worksheet_write_formula_str(
                        ws, r, col, testo.constData(), f, v.testo.toUtf8().constData());
                } else {
                    e = worksheet_write_formula_num(ws, r, col, testo.constData(), f,
                        v.tipo == formule::Valore::Numero ? v.numero : 0);
                }
                break;
            }
            case Cella::Vuota:
                // Serves to keep the style: the library ignores a blank cell without a format.
                e = worksheet_write_blank(ws, r, col, f);
                break;
            }
            // A failure does not leave the loop, since the workbook must be closed in any case. It
            // makes the final result false, and scriviSicuro then leaves the destination alone.
            ok = ok && e == LXW_NO_ERROR;
        }
        // Back to the file's units, the reverse of leggiFoglio: a height of 300 gives 15 points,
        // and below a width of 2560 gives 10 characters.
        for (const auto& [r, h] : d.altezze)
            ok = ok && worksheet_set_row(ws, lxw_row_t(r - 1), h / 20.0, nullptr) == LXW_NO_ERROR;
        for (const auto& [c, w] : d.larghezze) {
            ok = ok
                && worksheet_set_column(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), w / 256.0, nullptr)
                    == LXW_NO_ERROR;
        }
        worksheet_set_zoom(ws, uint16_t(std::clamp(d.zoom, 10, 400)));
        if (!d.griglia) worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
        // The file is put together and written here, so errors such as a full disk show only in
        // this result. The sheet and the formats are gone after it.
        const lxw_error chiuso = workbook_close(wb);
        return ok && chiuso == LXW_NO_ERROR;
    });
}

std::optional<DatiFoglio> LeggiXlsx(const QString& percorso)
{
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
    if (!z) return std::nullopt;
    DatiFoglio d;
    QString nome;
    const QString foglio = primoFoglio(z, nome);
    const auto xmlFoglio = foglio.isEmpty() ? std::nullopt : voce(z, foglio);
    const auto stringhe = voce(z, QStringLiteral("xl/sharedStrings.xml"));
    const auto stili = voce(z, QStringLiteral("xl/styles.xml"));
    // The parts needed are now in memory, so the archive is closed before any of the returns
    // below.
    zip_close(z);
    // Only the sheet is required. A workbook without texts may have no shared strings, and without
    // styles the cells keep the default one.
    if (!xmlFoglio) return std::nullopt;
    if (!nome.isEmpty()) d.nome = nome;
    if (!leggiFoglio(*xmlFoglio, stringhe ? leggiStringhe(*stringhe) : QStringList(),
            stili ? leggiStili(*stili) : Stili {}, d))
        return std::nullopt;
    return d;
}

bool ScriviCsv(const QString& percorso, const DatiFoglio& d)
{
    // The file covers the rectangle from the first cell to the last row and column in use. Cells
    // that have only a style do not widen it, and a sheet without values gives no lines.
    int ultimaRiga = 0, ultimaColonna = 0;
    for (const auto& [p, c] : d.celle) {
        if (c.tipo == Cella::Vuota) continue;
        ultimaRiga = std::max(ultimaRiga, p.first);
        ultimaColonna = std::max(ultimaColonna, p.second);
    }
    formule::ValoriFoglio valori(d.celle);
    QString testo;
    for (int r = 1; r <= ultimaRiga; ++r) {
        QStringList campi;
        for (int c = 1; c <= ultimaColonna; ++c) {
            // Asked for positions without a cell too, so that the lines all have the same number
            // of fields.
            const formule::Valore v = valori.valore(r, c);
            switch (v.tipo) {
            case formule::Valore::Numero:
                // Numbers skip campoCsv, which would put an apostrophe before a negative one and
                // turn it into text.
                campi << formati::ScriviNumero(v.numero);
                break;
            case formule::Valore::Testo:
            case formule::Valore::Errore:
                campi << campoCsv(v.testo);
                break;
            case formule::Valore::Vuoto:
                campi << QString();
            }
        }
        testo += campi.join(u';') + QStringLiteral("\r\n");
    }
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write("\xEF\xBB\xBF"); // so that other spreadsheet programs read it as UTF-8
    f.write(testo.toUtf8());
    // QSaveFile remembers a failed write: commit() then returns false and the old file stays, so
    // the two writes need no test of their own.
    return f.commit();
}

std::optional<DatiFoglio> LeggiCsv(const QString& percorso, Errore* errore)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Tested before anything is read. The other failures leave errore as the caller set it.
    if (f.size() > kMassimoCsv) {
        if (errore) *errore = Errore::TroppoGrande;
        return std::nullopt;
    }
    // A byte-order mark names the encoding; without one the text is UTF-8, or Latin-1 when it
    // does not read as UTF-8.
    const auto bom = QStringConverter::encodingForData(f.peek(4));
    const QList<QStringConverter::Encoding> codifiche = bom
        ? QList<QStringConverter::Encoding> { *bom }
        : QList<QStringConverter::Encoding> { QStringConverter::Utf8, QStringConverter::Latin1 };
    for (const QStringConverter::Encoding codifica : codifiche) {
        // Each encoding starts again from the first byte and with a new sheet, because a failed
        // attempt may have left wrongly decoded cells.
        if (!f.seek(0)) return std::nullopt;
        DatiFoglio d;
        d.nome = QFileInfo(percorso).completeBaseName();
        LettoreCsv lettore(d);
        // The decoder keeps its state from one piece to the next, so a character split at the 64
        // KiB limit is put together again.
        QStringDecoder decodifica(codifica);
        bool valido = true;
        // A line at a time (long ones in pieces), so that what follows the sheet's last row is
        // neither read nor judged.
        while (!f.atEnd()) {
            const QByteArray pezzo = f.readLine(64 * 1024);
            // Not at the end and yet nothing read is a read error, which would otherwise repeat
            // for ever.
            if (pezzo.isEmpty()) return std::nullopt;
            const QString testo = decodifica(pezzo);
            // With a byte-order mark the encoding is settled and decoding errors are put up with.
            // Without one, an error ends the UTF-8 attempt; in Latin-1 each byte is a character,
            // so the second attempt does not fail here.
            valido = bom || !decodifica.hasError();
            if (!valido || !lettore.aggiungi(testo)) break;
        }
        // The loop also ends early when the sheet's last row is read, which is a success; only a
        // wrong encoding goes on to the next one.
        if (!valido) continue;
        lettore.fine();
        return d;
    }
    return std::nullopt;
}

} // namespace cartella
