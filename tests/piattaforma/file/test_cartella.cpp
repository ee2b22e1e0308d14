/*
 * Saves sheets with cartella::Scrivi and reads them back with cartella::Leggi, as xlsx and as CSV,
 * and holds the result against the cells, styles and sizes put in. campione supplies a filled
 * sheet and differenze words a mismatch. Python scripts play the other programs: openpyxl reads a
 * workbook written here and writes one to be read here, and one archive is put together from
 * hand-written XML. Odd or broken sheets are made by giving bare row XML to scriviCartellaProva.
 * Each test works in its own temporary directory, so the tests need no order.
 */
#include "piattaforma/file/cartella.h"
#include "piattaforma/file/formule.h"
#include "support/cartellaprova.h"
#include "support/figlio.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringConverter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// What differs between two sheets, one line a difference.
std::string differenze(const DatiFoglio& a, const DatiFoglio& b)
{
    QStringList out;
    // Each arg() fills the lowest-numbered marker still open, so the order of the calls must
    // follow the numbers in the text; a new style field needs both a marker and an argument at the
    // matching place.
    auto descrivi = [](const Cella& c) {
        const StileCella& s = c.stile;
        return QStringLiteral("tipo %1 testo '%2' numero %3 formula '%4' formato '%5' all %6 "
                              "car '%7' %8 g%9 c%10 s%11 b%12 colore %13 motivo %14 sfondo %15 "
                              "sfondo2 %16 bordi %17,%18,%19,%20 colori %21,%22,%23,%24")
            .arg(c.tipo)
            .arg(c.testo)
            .arg(c.numero)
            .arg(c.formula, s.formato)
            .arg(s.allineamento)
            .arg(s.carattere)
            .arg(s.dimensione)
            .arg(s.grassetto)
            .arg(s.corsivo)
            .arg(s.sottolineato)
            .arg(s.barrato)
            .arg(s.colore.name(QColor::HexArgb))
            .arg(s.motivo)
            .arg(s.sfondo.name(QColor::HexArgb), s.sfondo2.name(QColor::HexArgb))
            .arg(s.bordi[0])
            .arg(s.bordi[1])
            .arg(s.bordi[2])
            .arg(s.bordi[3])
            .arg(s.coloriBordi[0].name(QColor::HexArgb), s.coloriBordi[1].name(QColor::HexArgb),
                s.coloriBordi[2].name(QColor::HexArgb), s.coloriBordi[3].name(QColor::HexArgb));
    };
    // The map serves as a sorted union of the cells of both sheets. Posto is row, then column, so
    // the differences come out row by row.
    std::map<Posto, bool> posti;
    for (const auto& [p, c] : a.celle) posti[p] = true;
    for (const auto& [p, c] : b.celle) posti[p] = true;
    for (const auto& [p, _] : posti) {
        const auto i = a.celle.find(p), j = b.celle.find(p);
        const QString x = i == a.celle.end() ? QStringLiteral("-") : descrivi(i->second);
        const QString y = j == b.celle.end() ? QStringLiteral("-") : descrivi(j->second);
        if (x != y)
            out << QStringLiteral("%1: %2\n   != %3")
                       .arg(formule::NomeCella(p.first, p.second), x, y);
    }
    if (a.altezze != b.altezze) out << QStringLiteral("altezze");
    if (a.larghezze != b.larghezze) out << QStringLiteral("larghezze");
    if (a.nome != b.nome) out << QStringLiteral("nome %1 != %2").arg(a.nome, b.nome);
    if (a.zoom != b.zoom) out << QStringLiteral("zoom");
    if (a.griglia != b.griglia) out << QStringLiteral("griglia");
    return out.join(u'\n').toStdString();
}

const QString python = QStringLiteral("/usr/bin/python3");

bool conOpenpyxl()
{
    return QFileInfo::exists(python)
        && QProcess::execute(python, { QStringLiteral("-c"), QStringLiteral("import openpyxl") })
        == 0;
}

// A sheet with something of everything the grid keeps.
DatiFoglio campione()
{
    DatiFoglio d;
    d.nome = QStringLiteral("Bilancio 2001");
    d.zoom = 150;
    d.griglia = false;
    // Keys are row and column from 1, so { 5, 2 } is B5. Indexing the map creates the cell, which
    // is how { 6, 3 } comes to exist with nothing but a border.
    auto& c = d.celle;
    c[{ 1, 1 }].tipo = Cella::Testo;
    c[{ 1, 1 }].testo = QStringLiteral("STATO PATRIMONIALE è così");
    c[{ 1, 1 }].stile.carattere = QStringLiteral("Arial");
    c[{ 1, 1 }].stile.dimensione = 12;
    c[{ 1, 1 }].stile.grassetto = true;
    c[{ 1, 1 }].stile.colore = QColor(0, 0, 255);
    c[{ 1, 1 }].stile.allineamento = kAllineaFraCelle;
    c[{ 2, 1 }].tipo = Cella::Numero;
    c[{ 2, 1 }].numero = 1234567.5;
    // Formats are held with Italian separators, point for thousands and comma for decimals; in the
    // xlsx file this one becomes #,##0.00.
    c[{ 2, 1 }].stile.formato = QStringLiteral("#.##0,00");
    c[{ 2, 1 }].stile.corsivo = true;
    c[{ 2, 1 }].stile.sottolineato = true;
    c[{ 2, 1 }].stile.barrato = true;
    c[{ 3, 1 }].tipo = Cella::Numero;
    c[{ 3, 1 }].numero = -250;
    c[{ 3, 1 }].stile.motivo = 1;
    c[{ 3, 1 }].stile.sfondo = QColor(0xFF, 0xFF, 0x80);
    c[{ 3, 1 }].stile.sfondo2 = QColor(0, 0, 0);
    c[{ 3, 1 }].stile.allineamento = kAllineaDestra;
    c[{ 4, 1 }].tipo = Cella::Formula;
    // Formulas are held without the equals sign. Only the text is set here: the values that reach
    // the file, 1234567.5 - 250 = 1234317.5 for this one, are worked out when it is written.
    c[{ 4, 1 }].formula = QStringLiteral("SUM(A2:A3)");
    // The third entry is the top edge and the fourth, index Sotto, the bottom one: openpyxl finds
    // double and mediumDashed there. Four different styles make a swap of edges visible.
    c[{ 4, 1 }].stile.bordi = { kBordoSottile, kBordoMedio, kBordoDoppio, kBordoTratteggiatoMedio };
    c[{ 4, 1 }].stile.coloriBordi
        = { QColor(4, 0, 0), QColor(4, 0, 0), QColor(255, 0, 0), QColor(0, 0, 0) };
    c[{ 5, 2 }].tipo = Cella::Formula;
    c[{ 5, 2 }].formula = QStringLiteral("A4*2-A2/4");
    c[{ 5, 2 }].stile.formato = QStringLiteral("###.###");
    c[{ 6, 3 }].stile.bordi[Sotto] = kBordoSpesso; // a blank cell with a style
    c[{ 6, 3 }].stile.coloriBordi[Sotto] = QColor(0, 0, 0);
    c[{ 7, 2 }].tipo = Cella::Testo;
    c[{ 7, 2 }].testo = QStringLiteral("Centrato");
    c[{ 7, 2 }].stile.allineamento = kAllineaCentro;
    c[{ 7, 2 }].stile.carattere = QStringLiteral("Courier New");
    // Heights are in twentieths of a point, so 600 is 30 points; widths are in 256ths of a
    // character.
    d.altezze[1] = 600;
    d.altezze[5] = 200;
    d.larghezze[1] = 40 * 256;
    d.larghezze[3] = 5 * 256;
    return d;
}

} // namespace

TEST(Cartella, XlsxScrittoERilettoUguale)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prova.xlsx"));
    const DatiFoglio d = campione();
    ASSERT_TRUE(cartella::Scrivi(file, d));
    const std::optional<DatiFoglio> letto = cartella::Leggi(file);
    ASSERT_TRUE(letto);
    EXPECT_TRUE(*letto == d) << differenze(d, *letto);
    // Written again over itself: the earlier file is replaced, nothing left beside it.
    ASSERT_TRUE(cartella::Scrivi(file, *letto));
    // Hidden files are listed too, because a temporary file left by the save could begin with a
    // dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "prova.xlsx" });
}

TEST(Cartella, FileNonLeggibiliONonScrivibili)
{
    QTemporaryDir dir;
    EXPECT_FALSE(cartella::Leggi(dir.filePath(QStringLiteral("manca.xlsx"))));
    EXPECT_FALSE(cartella::Leggi(dir.filePath(QStringLiteral("manca.csv"))));
    const QString rotto = dir.filePath(QStringLiteral("rotto.xlsx"));
    QFile f(rotto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PK\x03\x04 non proprio");
    f.close();
    EXPECT_FALSE(cartella::Leggi(rotto));
    EXPECT_FALSE(cartella::Scrivi(QStringLiteral("/manca/del/tutto/x.xlsx"), campione()));
    EXPECT_FALSE(cartella::Scrivi(QStringLiteral("/manca/del/tutto/x.csv"), campione()));
}

TEST(Cartella, CsvNeiDueSensi)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("elenco.csv"));
    DatiFoglio d;
    auto cella = [](Cella::Tipo tipo, const QString& testo, double numero, const QString& formula) {
        Cella c;
        c.tipo = tipo;
        c.testo = testo;
        c.numero = numero;
        c.formula = formula;
        return c;
    };
    d.celle[{ 1, 1 }] = cella(Cella::Testo, QStringLiteral("Rossi; Bianchi \"soci\""), 0, {});
    d.celle[{ 1, 2 }] = cella(Cella::Numero, {}, 1234.5, {});
    // A lower-case reference works too. CSV has no place for a formula, so its value is written:
    // 1234.5 * 2 = 2469.
    d.celle[{ 2, 2 }] = cella(Cella::Formula, {}, 0, QStringLiteral("b1*2"));
    d.celle[{ 3, 1 }] = cella(Cella::Testo, QStringLiteral("àèì"), 0, {});
    ASSERT_TRUE(cartella::Scrivi(file, d));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A byte-order mark comes first. The text holding a separator and quotes is quoted with its
    // quotes doubled, decimals take a comma, lines end in CR LF, and each row is filled to the
    // sheet's two columns: row 2 opens with an empty A2 and row 3 ends with an empty B3.
    EXPECT_EQ(f.readAll(),
        QByteArray("\xEF\xBB\xBF\"Rossi; Bianchi "
                   "\"\"soci\"\"\";1234,5\r\n;2469\r\n\xC3\xA0\xC3\xA8\xC3\xAC;\r\n"));
    const auto letto = cartella::Leggi(file);
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->celle.at({ 1, 1 }).testo, QStringLiteral("Rossi; Bianchi \"soci\""));
    EXPECT_EQ(letto->celle.at({ 1, 2 }).numero, 1234.5);
    EXPECT_EQ(letto->celle.at({ 2, 2 }).numero, 2469);
    EXPECT_EQ(letto->celle.at({ 3, 1 }).testo, QStringLiteral("àèì"));
    // CSV carries no sheet name, so it is taken from the file name without its extension.
    EXPECT_EQ(letto->nome, QStringLiteral("elenco"));
    // Commas and English decimals from elsewhere.
    const QString altro = dir.filePath(QStringLiteral("altro.csv"));
    QFile g(altro);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // No semicolon here: the comma has to be taken as the separator and the point as the decimal
    // mark, while the comma within quotes stays part of the text.
    g.write("nome,importo\n\"Verdi, Mario\",12.5\n");
    g.close();
    const auto letto2 = cartella::Leggi(altro);
    ASSERT_TRUE(letto2);
    EXPECT_EQ(letto2->celle.at({ 2, 1 }).testo, QStringLiteral("Verdi, Mario"));
    EXPECT_EQ(letto2->celle.at({ 2, 2 }).numero, 12.5);
}

TEST(Cartella, UnAltroLettoreVedeValoriEFormule)
{
    if (!conOpenpyxl()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("altro.xlsx"));
    ASSERT_TRUE(cartella::Scrivi(file, campione()));
    // The workbook is opened twice, because openpyxl calculates nothing: the first load gives the
    // formulas and the second, with data_only, the results stored beside them. That shows that
    // Scrivi saves computed values, which other programs can display at once.
    const QString script = QStringLiteral(R"(
import sys, openpyxl
f = openpyxl.load_workbook(sys.argv[1])
v = openpyxl.load_workbook(sys.argv[1], data_only=True)
s, t = f.worksheets[0], v.worksheets[0]
print(s.title)
for c in ("A1", "A2", "A3", "A4", "B5"):
    print(c, s[c].value, t[c].value, s[c].number_format)
print(s["A1"].font.b, s["A1"].font.color.rgb, s["A3"].fill.fgColor.rgb)
print(s["A4"].border.top.style, s["A4"].border.bottom.style)
print(s.column_dimensions["A"].width, s.row_dimensions[1].height)
)");
    QProcess p;
    p.start(python, { QStringLiteral("-c"), script, file });
    ASSERT_TRUE(p.waitForFinished(kAttesaMassimaMs));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    ASSERT_GE(righe.size(), 10);
    EXPECT_EQ(righe[0], QStringLiteral("Bilancio 2001"));
    EXPECT_EQ(
        righe[1], QStringLiteral("A1 STATO PATRIMONIALE è così STATO PATRIMONIALE è così General"));
    EXPECT_EQ(righe[2], QStringLiteral("A2 1234567.5 1234567.5 #,##0.00"));
    EXPECT_EQ(righe[3], QStringLiteral("A3 -250 -250 General"));
    EXPECT_EQ(righe[4], QStringLiteral("A4 =SUM(A2:A3) 1234317.5 General"));
    // 1234317.5 * 2 - 1234567.5 / 4 = 2468635 - 308641.875 = 2159993.125, which needs the value of
    // the formula in A4 first.
    EXPECT_EQ(righe[5], QStringLiteral("B5 =A4*2-A2/4 2159993.125 ###,###"));
    EXPECT_EQ(righe[6], QStringLiteral("True FF0000FF FFFFFF80"));
    EXPECT_EQ(righe[7], QStringLiteral("double mediumDashed"));
    // The width in the file adds the cell's padding, a little under one character, to the 40
    // characters set, and the height is 600 / 20 = 30 points.
    EXPECT_TRUE(righe[8].startsWith(QLatin1String("40.7"))) << righe[8].toStdString();
    EXPECT_TRUE(righe[8].endsWith(QLatin1String(" 30.0"))) << righe[8].toStdString();
}

TEST(Cartella, UnFileFattoAltroveSiApre)
{
    if (!conOpenpyxl()) GTEST_SKIP() << "python3 with openpyxl is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("altrove.xlsx"));
    const QString script = QStringLiteral(R"py(
import sys, openpyxl
from openpyxl.styles import Font, PatternFill, Border, Side, Alignment
w = openpyxl.Workbook()
s = w.active
s.title = "Dati"
s["A1"] = "Totale crediti"
s["A1"].font = Font(name="Arial", size=12, bold=True, color="FFFF0000")
s["B1"] = 1234.5
s["B1"].number_format = "#,##0.00"
s["B2"] = 100
s["B3"] = "=SUM(B1:B2)"
s["B3"].fill = PatternFill("solid", fgColor="FFFFFF80")
s["B3"].border = Border(bottom=Side(style="medium", color="FF000000"))
s["C1"] = "centro"
s["C1"].alignment = Alignment(horizontal="center")
s.column_dimensions["A"].width = 30
s.row_dimensions[2].height = 25
w.save(sys.argv[1])
)py");
    ASSERT_EQ(QProcess::execute(python, { QStringLiteral("-c"), script, file }), 0);
    const auto d = cartella::Leggi(file);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nome, QStringLiteral("Dati"));
    const Cella& a1 = d->celle.at({ 1, 1 });
    EXPECT_EQ(a1.testo, QStringLiteral("Totale crediti"));
    EXPECT_EQ(a1.stile.carattere, QStringLiteral("Arial"));
    EXPECT_EQ(a1.stile.dimensione, 12);
    EXPECT_TRUE(a1.stile.grassetto);
    EXPECT_EQ(a1.stile.colore, QColor(255, 0, 0));
    EXPECT_EQ(d->celle.at({ 1, 2 }).numero, 1234.5);
    EXPECT_EQ(d->celle.at({ 1, 2 }).stile.formato, QStringLiteral("#.##0,00"));
    const Cella& b3 = d->celle.at({ 3, 2 });
    EXPECT_EQ(b3.tipo, Cella::Formula);
    EXPECT_EQ(b3.formula, QStringLiteral("SUM(B1:B2)"));
    // A solid fill is pattern 1, and its foreground colour, not the background one, is what ends
    // up in sfondo.
    EXPECT_EQ(b3.stile.motivo, 1);
    EXPECT_EQ(b3.stile.sfondo, QColor(255, 255, 128));
    EXPECT_EQ(b3.stile.bordi[Sotto], kBordoMedio);
    EXPECT_EQ(d->celle.at({ 1, 3 }).stile.allineamento, kAllineaCentro);
    // Widths in the file hold the cell's padding, as in the other programs.
    EXPECT_NEAR(d->larghezze.at(1), 30 * 256, 256);
    EXPECT_EQ(d->altezze.at(2), 500);
}

TEST(Cartella, FormuleCondiviseETestiInLinea)
{
    // The forms Excel itself writes: a formula shared down a column, a text kept in the cell,
    // colours of the theme.
    if (!QFileInfo::exists(python)) GTEST_SKIP() << "python3 is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("excel.xlsx"));
    // The parts are written by hand with Python's own zipfile, so openpyxl is not needed. The
    // sheet sits under an unusual name, which is reached by following rId7 from the workbook to
    // its relationships. Only C1 holds the shared formula's text; C2 and C3 carry just its number,
    // si 0, with a stored result.
    const QString script = QStringLiteral(R"(
import sys, zipfile
parti = {
"[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
"xl/workbook.xml": '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Conti" sheetId="1" r:id="rId7"/></sheets></workbook>',
"xl/_rels/workbook.xml.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="x" Target="worksheets/foglio.xml"/></Relationships>',
"xl/styles.xml": '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="2"><font><sz val="11"/><color theme="1"/><name val="Calibri"/></font><font><b/><sz val="11"/><color theme="4"/><name val="Calibri"/></font></fonts><fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders><cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/><xf numFmtId="3" fontId="1" fillId="0" borderId="0"/></cellXfs></styleSheet>',
"xl/worksheets/foglio.xml": '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView zoomScale="80" workbookViewId="0"/></sheetViews><sheetData>'
  '<row r="1"><c r="A1" t="inlineStr"><is><t>Cassa</t></is></c><c r="B1" s="1"><v>1000</v></c><c r="C1"><f t="shared" ref="C1:C3" si="0">B1*2</f><v>2000</v></c></row>'
  '<row r="2"><c r="B2"><v>5</v></c><c r="C2"><f t="shared" si="0"/><v>10</v></c></row>'
  '<row r="3"><c r="B3"><v>7</v></c><c r="C3"><f t="shared" si="0"/><v>14</v></c></row>'
  '</sheetData></worksheet>',
}
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for nome, testo in parti.items():
        z.writestr(nome, testo)
)");
    ASSERT_EQ(QProcess::execute(python, { QStringLiteral("-c"), script, file }), 0);
    const auto d = cartella::Leggi(file);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->nome, QStringLiteral("Conti"));
    EXPECT_EQ(d->zoom, 80);
    EXPECT_EQ(d->celle.at({ 1, 1 }).testo, QStringLiteral("Cassa"));
    // Format number 3 is built into the xlsx standard as #,##0 and has no text in the file, so the
    // reader has to know it.
    EXPECT_EQ(d->celle.at({ 1, 2 }).stile.formato, QStringLiteral("#.##0"));
    EXPECT_TRUE(d->celle.at({ 1, 2 }).stile.grassetto);
    // Theme colour 4 is the first accent. The archive has no theme part, so this blue comes from a
    // palette the reader brings itself.
    EXPECT_EQ(d->celle.at({ 1, 2 }).stile.colore, QColor(0x4F, 0x81, 0xBD));
    EXPECT_EQ(d->celle.at({ 1, 2 }).stile.carattere, QString()); // the workbook's own font
    EXPECT_EQ(d->celle.at({ 1, 3 }).formula, QStringLiteral("B1*2"));
    // The shared text is shifted by the distance from C1: one row down turns B1 into B2, two rows
    // into B3.
    EXPECT_EQ(d->celle.at({ 2, 3 }).formula, QStringLiteral("B2*2"));
    EXPECT_EQ(d->celle.at({ 3, 3 }).formula, QStringLiteral("B3*2"));
}

namespace {

QByteArray testoFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Formulas nested past any use give an error value in the cell instead of exhausting the stack,
// and a chain of cells each reading the next gives its values, when the sheet is saved as when
// it is shown.
TEST(Cartella, FormuleTroppoProfonde)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("profonde.xlsx"));
    constexpr int n = 20000;
    // A1 nests 20000 parentheses and B1 puts 20000 minus signs before a 1, two ways to drive a
    // recursive parser into depth. C1 is the ordinary counterpart that must still be worked out:
    // (-(1+2))*2 = -6.
    QByteArray righe = "<row r=\"1\"><c r=\"A1\"><f>" + QByteArray(n, '(') + "1"
        + QByteArray(n, ')') + "</f></c><c r=\"B1\"><f>" + QByteArray(n, '-') + "1</f></c>"
        + "<c r=\"C1\"><f>((-(1+2)))*2</f></c></row>";
    // D2 reads D3, D3 reads D4, and so on to D1200, which reads the empty D1201. An empty cell
    // counts as 0, so row r gives 1201 - r: 1199 in D2 and 1 in D1200.
    constexpr int catena = 1200;
    for (int r = 2; r <= catena; ++r) {
        const QByteArray riga = QByteArray::number(r);
        righe += "<row r=\"" + riga + "\"><c r=\"D" + riga + "\"><f>D" + QByteArray::number(r + 1)
            + "+1</f></c></row>";
    }
    ASSERT_NO_FATAL_FAILURE(scriviCartellaProva(file, righe));
    EXPECT_LT(QFileInfo(file).size(), 16 * 1024);
    const auto d = cartella::Leggi(file);
    ASSERT_TRUE(d);

    const QString csv = dir.filePath(QStringLiteral("profonde.csv"));
    ASSERT_TRUE(cartella::Scrivi(csv, *d));
    ASSERT_TRUE(cartella::Scrivi(dir.filePath(QStringLiteral("ancora.xlsx")), *d));
    const QList<QByteArray> righeCsv = testoFile(csv).split('\n');
    // The rows, each ending in a newline, leave an empty last piece. Splitting at the newline
    // alone keeps the carriage return, which the expected texts therefore include. The list counts
    // from 0, so index 1198 is row 1199, where the chain gives 2.
    ASSERT_EQ(righeCsv.size(), catena + 1);
    EXPECT_EQ(righeCsv[0], "\xEF\xBB\xBF#NOME?;#NOME?;-6;\r");
    EXPECT_EQ(righeCsv[1], ";;;1199\r");
    EXPECT_EQ(righeCsv[catena - 2], ";;;2\r");
}

// Row numbers past the sheet's end, however large, are left out, and so are the rows after them
// that carry no number.
TEST(Cartella, RighePiuInLaDelFoglio)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("righe.xlsx"));
    // 2147483647 is the largest 32-bit int, so counting on from it to place the next row would
    // overflow. The cells carry no reference either: the one kept takes the first column of row 3.
    ASSERT_NO_FATAL_FAILURE(scriviCartellaProva(file,
        "<row r=\"3\"><c t=\"inlineStr\"><is><t>tre</t></is></c></row>"
        "<row r=\"2147483647\"><c t=\"inlineStr\"><is><t>fuori</t></is></c></row>"
        "<row><c t=\"inlineStr\"><is><t>dopo</t></is></c></row>"
        "<row><c><v>5</v></c></row>"));
    const auto d = cartella::Leggi(file);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->celle.size(), 1u);
    EXPECT_EQ(d->celle.at({ 3, 1 }).testo, QStringLiteral("tre"));
}

// A shared string is found by its number in the table: a number that does not read, or lies
// outside the table, leaves the cell empty. A cell whose reference does not read, or lies off
// the sheet, is left out and takes no other cell's place.
TEST(Cartella, IndiciERiferimentiCheNonSiLeggono)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sbagliati.xlsx"));
    // The table has two strings, numbered 0 and 1, so 2 is just past its end. In row 2, ZZZZZZZZ2
    // and A99999999999 are too large to count in a 32-bit int, IW is column 9 * 26 + 23 = 257, one
    // past IV, and 2B has its halves reversed. The last cell has no reference and follows B2, so
    // it is C2.
    ASSERT_NO_FATAL_FAILURE(scriviCartellaProva(file,
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>abc</v></c>"
        "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>-1</v></c>"
        "<c r=\"E1\" t=\"s\"><v></v></c><c r=\"F1\" t=\"s\"><v>0</v></c></row>"
        "<row r=\"2\"><c r=\"ZZZZZZZZ2\"><v>1</v></c><c r=\"A99999999999\"><v>2</v></c>"
        "<c r=\"IW2\"><v>3</v></c><c r=\"\"><v>4</v></c><c r=\"2B\"><v>5</v></c>"
        "<c r=\"B2\"><v>6</v></c><c><v>7</v></c></row>"
        // A formula shared from a cell left out is not rebuilt: the value kept with it stays.
        "<row r=\"3\"><c r=\"IW3\"><f t=\"shared\" ref=\"B3:IW3\" si=\"0\">A1</f>"
        "<v>0</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>9</v></c></row>",
        "<si><t>primo</t></si><si><t>secondo</t></si>"));
    const auto d = cartella::Leggi(file);
    ASSERT_TRUE(d);
    std::map<Posto, QString> letti;
    for (const auto& [p, c] : d->celle) {
        // Each cell becomes one text, with an equals sign before a formula, so a B3 rebuilt as a
        // formula would not match the plain 9 expected.
        letti[p] = c.tipo == Cella::Testo ? c.testo
            : c.tipo == Cella::Numero     ? QString::number(c.numero)
                                          : QStringLiteral("=") + c.formula;
    }
    const std::map<Posto, QString> attesi = {
        { { 1, 1 }, QStringLiteral("secondo") },
        { { 1, 6 }, QStringLiteral("primo") },
        { { 2, 2 }, QStringLiteral("6") },
        { { 2, 3 }, QStringLiteral("7") },
        { { 3, 2 }, QStringLiteral("9") },
    };
    EXPECT_EQ(letti, attesi);
}

// A text that other spreadsheet programs would run as a formula is written behind an
// apostrophe; numbers stay numbers, and reading the file gives back the texts as they were.
TEST(Cartella, CsvSenzaFormuleNascoste)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("testi.csv"));
    // What counts is the start of the text. An apostrophe already there is doubled only when a
    // formula would follow it: '=A1 is written as ''=A1, but 'nota stays as it is, and so does
    // a=b. The last text also holds a separator, so its apostrophe goes inside the quotes.
    const QStringList testi { "=1+2", "+39 06 1234", "-nota", "@SUM(A1)", "\t=A1", "'=A1", "'nota",
        "a=b", "=A1;B1" };
    DatiFoglio d;
    for (int i = 0; i < testi.size(); ++i) {
        Cella c;
        c.tipo = Cella::Testo;
        c.testo = testi[i];
        d.celle[{ i + 1, 1 }] = c;
    }
    Cella numero;
    numero.tipo = Cella::Numero;
    // A minus sign also begins this cell, but as a number it gets no apostrophe. Being in column
    // 2, it widens the sheet, hence the empty second field in the rows below.
    numero.numero = -5;
    d.celle[{ 1, 2 }] = numero;
    ASSERT_TRUE(cartella::Scrivi(file, d));
    EXPECT_EQ(testoFile(file),
        QByteArray("\xEF\xBB\xBF'=1+2;-5\r\n'+39 06 1234;\r\n'-nota;\r\n'@SUM(A1);\r\n'\t=A1;\r\n"
                   "''=A1;\r\n'nota;\r\na=b;\r\n\"'=A1;B1\";\r\n"));
    const auto letto = cartella::Leggi(file);
    ASSERT_TRUE(letto);
    for (int i = 0; i < testi.size(); ++i) {
        SCOPED_TRACE(i);
        // Reading takes the apostrophe off by the same rule, so 'nota keeps its own and ''=A1 goes
        // back to '=A1. The type is checked too, since a text must not come back as a number or a
        // formula.
        EXPECT_EQ(letto->celle.at({ i + 1, 1 }).tipo, Cella::Testo);
        EXPECT_EQ(letto->celle.at({ i + 1, 1 }).testo, testi[i]);
    }
    EXPECT_EQ(letto->celle.at({ 1, 2 }).tipo, Cella::Numero);
    EXPECT_EQ(letto->celle.at({ 1, 2 }).numero, -5);
}

// A CSV file is read up to the sheet's last row and no further: what follows it, here bytes
// that are not UTF-8, plays no part. A file larger than a sheet can use is refused as such.
TEST(Cartella, CsvLettoFinoAllUltimaRiga)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lungo.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("città;1\n");
    for (int r = 2; r <= formule::kRighe + 100; ++r)
        f.write("riga;" + QByteArray::number(r) + "\n");
    // If these bytes counted when the encoding is chosen, the file would pass for Latin-1 and the
    // accent of città in the first line would come out wrong.
    f.write("\xFF\xFE fuori\n");
    f.close();
    const auto d = cartella::Leggi(file);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->celle.at({ 1, 1 }).testo, QStringLiteral("città"));
    EXPECT_EQ(d->celle.at({ formule::kRighe, 2 }).numero, formule::kRighe);
    EXPECT_EQ(d->celle.size(), size_t(2 * formule::kRighe));

    const QString grande = dir.filePath(QStringLiteral("grande.csv"));
    QFile g(grande);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    ASSERT_TRUE(g.resize(cartella::kMassimoCsv + 1));
    g.close();
    // It starts from another value, so that finding TroppoGrande proves that Leggi set it.
    cartella::Errore errore = cartella::Errore::Illeggibile;
    EXPECT_FALSE(cartella::Leggi(grande, &errore));
    EXPECT_EQ(errore, cartella::Errore::TroppoGrande);
}

// A byte-order mark names the encoding: UTF-16 in either order, UTF-8; without one, text that is
// not UTF-8 is Latin-1.
TEST(Cartella, CsvCodifiche)
{
    QTemporaryDir dir;
    // The euro sign is not in Latin-1, so a reader that took these bytes for Latin-1 could not
    // yield it; the Latin-1 case has a plain x in its place.
    const QString testo = QStringLiteral("Società;€ dodici\r\nàèì;2\r\n");
    // An encoder writes the mark only at the start of its output, so each is used for a single
    // text.
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    const struct {
        const char* nome;
        QByteArray dati;
        const char* attesi[2];
    } casi[] = {
        { "le.csv", le(testo), { "Società", "€ dodici" } },
        { "be.csv", be(testo), { "Società", "€ dodici" } },
        { "utf8.csv", utf8(testo), { "Società", "€ dodici" } },
        { "latino.csv", QByteArray("Societ\xE0;x\r\n\xE0\xE8\xEC;2\r\n"), { "Società", "x" } },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString file = dir.filePath(QLatin1String(c.nome));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.dati);
        f.close();
        const auto d = cartella::Leggi(file);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->celle.at({ 1, 1 }).testo, QString::fromUtf8(c.attesi[0]));
        EXPECT_EQ(d->celle.at({ 1, 2 }).testo, QString::fromUtf8(c.attesi[1]));
        EXPECT_EQ(d->celle.at({ 2, 1 }).testo, QStringLiteral("àèì"));
        EXPECT_EQ(d->celle.at({ 2, 2 }).numero, 2);
    }
}

// A file written for the user gets the permissions the user's new files get, whatever the
// temporary file it was made in; one written over an earlier file keeps that file's.
TEST(Cartella, PermessiDellUtente)
{
    QTemporaryDir dir;
    // The umask belongs to the whole process, so the old one is put back at the end. With 022 a
    // new file asked for as 0666 comes out as 0644, whatever the setting the tests are run under.
    const mode_t prima = ::umask(022);
    for (const char* nome : { "permessi.xlsx", "permessi.csv" }) {
        SCOPED_TRACE(nome);
        const QString file = dir.filePath(QLatin1String(nome));
        ASSERT_TRUE(cartella::Scrivi(file, campione()));
        struct stat st { };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        // 0664 has the group's write bit, which a umask of 022 takes from new files. Finding it
        // after the second save shows that the mode was carried over from the file replaced.
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0664), 0);
        ASSERT_TRUE(cartella::Scrivi(file, campione()));
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0664u);
    }
    ::umask(prima);
}
