/*
 * Prints the list of customers or of suppliers with each party's amounts for the working year and
 * for other years. The window collects the table codes into Codici; stampaElenco then walks one
 * register in party order, adds each line to one of two Colonne, and at every change of party
 * passes both to Pagine, which rounds, prints and carries the sums from page to page. The record
 * buffers and gEsitoArchivio are globals overwritten by later reads, so a party must be printed
 * right after its own lookup.
 */
#include "iva/liquidazione/allegato.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "iva/arrotondamento.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/oggettostampante.h"
#include "piattaforma/stampa/stampanti.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/stampa.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>

namespace {

const QString kImporto = QStringLiteral("##,###,###,##0");
// No document carries this number, so a document numbered so is never counted.
const QString kSegnaDocumenti = QStringLiteral("99999999");
// A heading takes 12 lines, a party 4 and the summary 3, so a full page is 12 + 13 * 4 + 3 = 67
// lines. Adding a line to any of them, or raising this number, lengthens the page by as much.
constexpr int kPartiPerPagina = 13;

// One register line, whichever register it comes from.
struct RigaRegistro {
    QString parte;
    QString datadoc;
    double imponibile = 0;
    QString codiva;
    QString aliquota;
    double importoiva = 0;
    QString numdoc;
};

// What tells the registers apart, besides the record read.
struct Registro {
    // This index has to return the lines grouped by party, because stampaElenco detects a new
    // party only by comparing each line with the one before.
    int indice; // the party's index
    int archivio; // for the error reporter
    int posizioneCiclo, posizioneUltima; // the party lookup, inside the loop and at the end
    int posizioneLettura; // a failed read of the register
};

// The values are matched to the fields of Registro by position, so a field inserted there shifts
// them all without a compile error.
const Registro kAcquisti { 5, 6, 1097, 1098, 1101 };
const Registro kVendite { 4, 5, 1099, 1100, 1102 };

// Gives both registers one shape, so the scan needs no branches of its own. On any result but OK,
// r keeps its former content and must not be used as a new line.
int leggi(bool fornitori, int modo, const QString& chiave, RigaRegistro& r)
{
    QString valore, primaria;
    if (fornitori) {
        const int esito = VmxGet(hIa, kAcquisti.indice, modo, chiave, valore, primaria, rIa);
        // The list follows the declaration order of RigaRegistro; since many fields share a type,
        // two swapped entries would still compile.
        if (esito == vmx::OK)
            r = { rIa.fornitore, rIa.datadoc, rIa.imponibile, rIa.codiva, rIa.aliquota,
                rIa.importoiva, rIa.numdoc };
        return esito;
    }
    const int esito = VmxGet(hIv, kVendite.indice, modo, chiave, valore, primaria, rIv);
    if (esito == vmx::OK)
        r = { rIv.cliente, rIv.datadoc, rIv.imponibile, rIv.codiva, rIv.aliquota, rIv.importoiva,
            rIv.numdoc };
    return esito;
}

// The columns of one party for one group of years, and the distinct documents counted as
// invoices.
struct Colonne {
    double a = 0, b = 0, c = 0, d = 0;
    QSet<QString> documenti { kSegnaDocumenti };

    // The seed entry is taken off the count. Lines with document numbers 12, 12 and 15 leave three
    // entries in the set, hence 2 invoices. The number alone is compared, so two documents of one
    // party and year group that share it count once.
    int fatture() const { return static_cast<int>(documenti.size()) - 1; }
};

// Sums of parties: columns A to D and invoices.
struct Somme {
    double a = 0, b = 0, c = 0, d = 0;
    long long fatture = 0;

    // For customers d stays 0, because conD is never set for them, so this also gives the A+B+C of
    // their heading.
    double totale() const { return a + b + c + d; }
    Somme operator+(const Somme& s) const
    {
        // Adds amounts that parte has already rounded, so the totals agree with the figures
        // printed above them.
        return { a + s.a, b + s.b, c + s.c, d + s.d, fatture + s.fatture };
    }
};

// The codes typed in the window: those whose lines go into column C and, for suppliers, the one
// whose lines go into column D.
struct Codici {
    QStringList colonnaC;
    bool conD = false;
    QString colonnaD;
};

// A listed code takes precedence over the rate. A line of 1000 with rate 20 and tax 200 adds 1000
// to A and 200 to B; with its code listed for column C it adds 1000 to C and its tax goes nowhere.
// A line with no listed code and no positive rate reaches no column.
void aggiungi(Colonne& col, const RigaRegistro& r, const Codici& codici)
{
    bool codice = false;
    if (codici.colonnaC.contains(r.codiva)) {
        col.c += r.imponibile;
        codice = true;
    }
    if (codici.conD && r.codiva == codici.colonnaD) {
        col.d += r.imponibile;
        codice = true;
    }
    if (!codice && Val(r.aliquota) > 0) {
        col.a += r.imponibile;
        col.b += r.importoiva;
    }
    // This stands outside the conditions, so a document counts as an invoice even when none of its
    // amounts entered a column.
    col.documenti.insert(r.numdoc);
}

// A text in its column: cut where wider, padded with blanks where narrower.
QString testo(const QString& s, int larghezza)
{
    return s.left(larghezza).leftJustified(larghezza);
}

// An amount right-aligned in its column; one wider than the column keeps all its digits.
QString numero(double valore, int larghezza, const QString& picture = kImporto)
{
    return Format(valore, picture).rightJustified(larghezza);
}

// The pages of one list: heading, party blocks, summary lines.
class Pagine {
public:
    Pagine(OggettoStampante& p, bool fornitori)
        : m_p(p)
        , m_fornitori(fornitori)
        , m_regola(String(95, Chr(175)))
        , m_trattini(Space(5) + String(90, QLatin1Char('-')))
    {
        // Creating the object already prints the first heading, so the document name and the font
        // must be set on the printer beforehand.
        testa();
    }

    // Prints one party as four lines: its details, the working year, the other years and a rule.
    // The name, address and VAT number come from the global rPc, which must still hold this
    // party's record.
    void parte(const Colonne& anno, const Colonne& altri)
    {
        // The number advances only here, so parties that are left out cause no gap in the
        // sequence.
        ++m_progressivo;
        m_p.Print(Space(5) + testo(rPc.descrizione, 30) + QLatin1Char(' ')
            + testo(rPc.indirizzo, 30) + QLatin1Char(' ') + testo(rPc.citta, 30));
        const Somme a = arrotonda(anno);
        const Somme b = arrotonda(altri);
        QString riga2 = numero(m_progressivo, 4, QStringLiteral("###0")) + QLatin1Char(' ')
            + testo(rPc.partitaiva, 11) + QLatin1Char(' ');
        QString riga3 = Space(5) + QStringLiteral("PF");
        if (m_fornitori) {
            riga2 += numero(a.fatture, 3, QStringLiteral("#0"));
            riga3 += Space(10) + numero(b.fatture, 3, QStringLiteral("#0"));
        } else {
            // Customers get blanks as wide as the invoice count. In both cases the text before the
            // amounts is 20 characters: 4 + 1 + 11 + 1 + 3 on the second line, 5 + 2 + 13 on the
            // third.
            riga2 += Space(3);
            riga3 += Space(13);
        }
        m_p.Print(riga2 + importi(a));
        m_p.Print(riga3 + importi(b));
        m_p.Print(m_regola);
        // Both year groups go into the page sums, so the summary lines cover the two together.
        m_pagina = m_pagina + a + b;
        ++m_partiInPagina;
    }

    bool piena() const { return m_partiInPagina == kPartiPerPagina; }

    void chiudiPagina()
    {
        // The order matters: the summary moves m_pagina into m_riporti before it is cleared, and
        // the page number advances before the new heading prints it.
        riepilogo();
        m_p.NewPage();
        m_pagina = Somme();
        m_partiInPagina = 0;
        ++m_numeroPagina;
        testa();
    }

    void fine()
    {
        if (m_fornitori) m_p.Print(QStringLiteral("Dati relativi import."));
        riepilogo();
    }

private:
    static Somme arrotonda(const Colonne& c)
    {
        return { ArrotondaMigliaia(c.a), ArrotondaMigliaia(c.b), ArrotondaMigliaia(c.c),
            ArrotondaMigliaia(c.d), c.fatture() };
    }

    QString importi(const Somme& s) const
    {
        // Five columns of 15 and, below, one of 15 with three of 20 both make 75 characters. With
        // the 20 that precede them the line is 95 wide, the length of m_regola, so a changed width
        // must be balanced elsewhere.
        if (m_fornitori)
            return numero(s.a, 15) + numero(s.b, 15) + numero(s.c, 15) + numero(s.d, 15)
                + numero(s.totale(), 15);
        return numero(s.a, 15) + numero(s.b, 20) + numero(s.c, 20) + numero(s.totale(), 20);
    }

    QString somme(const QString& etichetta, const Somme& s) const
    {
        return etichetta
            + (m_fornitori ? numero(static_cast<double>(s.fatture), 4, QStringLiteral("###0"))
                           : Space(4))
            + importi(s);
    }

    // "Riporti prec." with the sums of the earlier pages, "Totali" with this page's added.
    void riepilogo()
    {
        m_p.Print(somme(QStringLiteral("Riporti prec.   "), m_riporti));
        // The sum is updated between the two prints. If page one adds up to 500 and page two to
        // 300, page one shows 0 and 500, page two 500 and 800.
        m_riporti = m_riporti + m_pagina;
        m_p.Print(somme(QStringLiteral("Totali          "), m_riporti));
        m_p.Print(m_regola);
    }

    void testa()
    {
        // The blanks after CLIENTI bring both titles to 16 characters, which keeps the page number
        // in the same column.
        m_p.Print(Space(40)
            + (m_fornitori ? QStringLiteral("ELENCO FORNITORI")
                           : QStringLiteral("ELENCO CLIENTI  "))
            + Space(32) + QStringLiteral("Pag. ") + QString::number(m_numeroPagina));
        m_p.Print(QStringLiteral("Dichiarante: ") + testo(rDataz.ragsoc, 40) + Space(15)
            + QStringLiteral("Partita iva: ") + rDataz.partitaiva);
        m_p.Print(m_regola);
        m_p.Print(QStringLiteral("     Denominazione o Rag.Sociale o Cognome e Nome   Sede, "
                                 "Domicilio, Via e n.civico,  Comune"));
        m_p.Print(m_trattini);
        if (m_fornitori) {
            m_p.Print(QStringLiteral("                  N.  (A)Operazioni  (B)Imposte     "
                                     "(C)Acq.senza   (D)Acquisti non       Totale"));
            m_p.Print(QStringLiteral("                Fatt.    imponibili     addebitate     "
                                     "imposta        imp.art.8/2c    (A+B+C+D)"));
        } else {
            m_p.Print(QStringLiteral("                      (A)Operazioni       (B)Imposte      "
                                     "    (C)Non imponibili          Totale"));
            m_p.Print(QStringLiteral("                         imponibili          addebitate    "
                                     "      ed esenti              (A+B+C)"));
        }
        m_p.Print(QStringLiteral("N.   ") + String(90, QLatin1Char('-')));
        m_p.Print(QStringLiteral(
            "Prog.  Partita iva                         Da fatture emesse nell'anno"));
        m_p.Print(m_trattini);
        m_p.Print(QStringLiteral(
            "     PF - da barrare se persona fisica     Da fatture emesse nell'anno precedente "));
        m_p.Print(m_regola);
    }

    OggettoStampante& m_p;
    const bool m_fornitori;
    const QString m_regola;
    const QString m_trattini;
    int m_numeroPagina = 1;
    // Runs through the whole list, while m_partiInPagina starts again on each page.
    int m_progressivo = 0;
    int m_partiInPagina = 0;
    Somme m_pagina;
    Somme m_riporti;
};

// The whole list, from the first heading to the end of the document; false when it did not
// reach the printer (the user has been told why).
bool stampaElenco(bool fornitori, const Codici& codici)
{
    const Registro& registro = fornitori ? kAcquisti : kVendite;
    OggettoStampante& p = Printer();
    p.NomeDocumento(
        fornitori ? QStringLiteral("Allegato fornitori") : QStringLiteral("Allegato clienti"));
    p.FontName(gCarattereStampa);
    p.FontSize(gDimensioneCarattere);
    Pagine pagine(p, fornitori);

    if (fornitori)
        ApriIa();
    else
        ApriIv();
    // A register that cannot be read would print as a list of zeros.
    if (gEsitoArchivio != vmx::OK) {
        // The register did not open, so this exit drops the document without calling chiudi; later
        // failures go through annulla, which does both.
        p.KillDoc();
        return false;
    }
    const auto chiudi = [fornitori] {
        if (fornitori)
            ChiudiIa();
        else
            ChiudiIv();
    };

    Colonne anno, altri;
    // A placeholder until the first line arrives. It is never looked up, since completa runs only
    // once inCorso is true.
    QString pendente = QStringLiteral("0");
    bool inCorso = false;
    // Years are compared by their last two digits: with a working year ending in 99, a date ending
    // in 99 goes to anno and one ending in 98 to altri.
    const QString annoLavoro = Right(gAnnoLavoro, 2);
    // A party the chart does not hold is told and left out; the first read that fails ends the
    // list.
    LettureRapporto parti;
    // Looks up pendente, not r.parte, because by then r holds the first line of the next party. It
    // returns true only when a block was printed: a party without a VAT number is passed over
    // silently, and a failed read also gives false, which is why callers check parti.Fallita()
    // themselves.
    const auto completa = [&](int posizione) {
        QString valore, chiave;
        const EsitoChiave esito = parti.Esito(
            VmxGet(hPc, 0, 1, pendente, valore, chiave, rPc), catalogo::pc.numero, posizione);
        if (esito == EsitoChiave::Assente)
            SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, posizione);
        if (esito != EsitoChiave::Trovata || rPc.partitaiva.isEmpty()) return false;
        pagine.parte(anno, altri);
        return true;
    };
    const auto annulla = [&] {
        p.KillDoc();
        chiudi();
        return false;
    };

    RigaRegistro r;
    // This read only sets the starting point, so finding no such key is as good as finding one.
    // Its line is not added; the amounts come from the loop.
    gEsitoArchivio = leggi(fornitori, 1, QStringLiteral("0"), r);
    if (gEsitoArchivio == vmx::OK || gEsitoArchivio == vmx::NON_TROVATO) {
        while ((gEsitoArchivio = leggi(fornitori, 2, QString(), r)) == vmx::OK) {
            // With lines for parties A, A, B the third one closes A: its block is printed, the
            // columns are emptied and B becomes pendente, after which the same line is added to B.
            // Clearing before completa would print zeros.
            if (r.parte != pendente && inCorso) {
                // The page is turned only while another party is waiting. When the thirteenth
                // block belongs to the last party in the register, the list ends on that page
                // instead of opening a new one.
                if (completa(registro.posizioneCiclo) && pagine.piena()) pagine.chiudiPagina();
                if (parti.Fallita()) return annulla();
                anno = Colonne();
                altri = Colonne();
                pendente = r.parte;
            }
            if (!inCorso) {
                inCorso = true;
                pendente = r.parte;
            }
            aggiungi(Right(r.datadoc, 2) == annoLavoro ? anno : altri, r, codici);
        }
    }
    // The scan ends at the register's end; any other end would print a list short of parties.
    if (!ScansioneCompleta(gEsitoArchivio, registro.archivio, registro.posizioneLettura))
        return annulla();
    // No change of party follows the last one, so it is completed here, after the scan is known to
    // have reached its end. An empty register leaves inCorso false and nothing is looked up.
    if (inCorso) completa(registro.posizioneUltima);
    if (parti.Fallita()) return annulla();
    pagine.fine();
    // The result is kept so that the register is closed whether or not the document went out.
    const bool stampato = p.EndDoc();
    chiudi();
    return stampato;
}

} // namespace

// Label3 and Label4 exist only for suppliers and are null for customers, so any use of them must
// stay inside a check of elenco.fornitori. Text4 exists in both cases but changes role: the column
// D code for suppliers, a fourth column C code for customers.
StampaAllegato::StampaAllegato(const Elenco& elenco)
    : Label1(new QLabel(this))
    , Label2(
          new QLabel(QStringLiteral("applicazione imposta da riportare nella colonna 'C'"), this))
    , Label3(elenco.fornitori
              ? new QLabel(QStringLiteral("Codice della tabella iva relativo agli acquisti"), this)
              : nullptr)
    , Label4(elenco.fornitori ? new QLabel(QStringLiteral("da riportare nella colonna 'D'"), this)
                              : nullptr)
    , Text1(new QLineEdit(this))
    , Text2(new QLineEdit(this))
    , Text3(new QLineEdit(this))
    , Text4(new QLineEdit(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_elenco(elenco)
{
    setObjectName(QLatin1String(elenco.nome));
    setWindowTitle(QString::fromUtf8(elenco.titolo));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1->setText(elenco.fornitori
            ? QStringLiteral("Codici della tabella iva relativi agli acquisti senza")
            : QStringLiteral("Codici della tabella iva relativi alle vendite senza"));
    CollocaTwips(Label1, 240, 240, 5415, 255);
    CollocaTwips(Label2, 240, 480, 5415, 255);
    CollocaTwips(Text1, 240, 840, 735, 285);
    CollocaTwips(Text2, 1080, 840, 735, 285);
    CollocaTwips(Text3, 1920, 840, 735, 285);
    // Top of the separator, from which the buttons and the height follow: 1320 gives a window of
    // 1920 twips, and 2400 one of 3000 for the extra supplier rows.
    int basso = 1320;
    if (elenco.fornitori) {
        CollocaTwips(Label3, 240, 1320, 5415, 255);
        CollocaTwips(Label4, 240, 1560, 5415, 255);
        CollocaTwips(Text4, 240, 1920, 735, 285);
        basso = 2400;
    } else {
        CollocaTwips(Text4, 2760, 840, 735, 285);
    }
    CollocaTwips(Line1, 120, basso, 5640, 15);
    CollocaTwips(Line2, 120, basso + 15, 5640, 15);
    CollocaTwips(Command1, 3240, basso + 120, 1095, 375);
    CollocaTwips(Command2, 4560, basso + 120, 1095, 375);
    setFixedSize(TwipsInPixel(5895), TwipsInPixel(basso + 600));
    SeparatoreInciso(Line1, Line2);
    Command1->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
    Command2->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    // OK is not the default button: Enter in a code box prints nothing.
    focus::ImpostaPulsanti(this, nullptr, Command2);
    connect(Command1, &QPushButton::clicked, this, &StampaAllegato::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &StampaAllegato::Command2_Click);
}

void StampaAllegato::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_caricata) {
        // Set on the first show, so that later ones do not move the window back to its starting
        // position.
        m_caricata = true;
        Form_Load();
    }
}

void StampaAllegato::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}

void StampaAllegato::Command1_Click()
{
    // Checked before any register is opened, so without a printer the window stays as it was,
    // codes included.
    if (stampanti::Elenco().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Stampante non collegata"), vbCritical);
        return;
    }
    Codici codici;
    codici.colonnaC = { Text1->text(), Text2->text(), Text3->text() };
    if (m_elenco.fornitori) {
        codici.conD = true;
        codici.colonnaD = Text4->text();
    } else {
        codici.colonnaC.append(Text4->text());
    }
    bool stampato = false;
    {
        // The inner block confines this object to the printing, so it is gone before the window is
        // closed.
        Clessidra clessidra;
        stampato = stampaElenco(m_elenco.fornitori, codici);
    }
    // A list that did not reach the printer can be asked for again at once.
    if (stampato) ChiudiFinestra(this);
}

void StampaAllegato::Command2_Click()
{
    ChiudiFinestra(this);
}
