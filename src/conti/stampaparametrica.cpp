/*
 * Lists the entries of one level of the chart with the columns the user ticks, on paper, in
 * preview or in a sheet. The table kElenco drives everything: a row's index is that of its box in
 * Check2, and the same row gives the heading, the width and the RecPc field. Command1_Click checks
 * that something is ticked, then picks CaricaFoglio or stampa. Both walk the same index from its
 * start, read each entry into the global rPc and ask elencato whether it belongs, so nothing else
 * may overwrite rPc between the read and the output. Both discard or fail a listing whose scan
 * broke off.
 */
#include "conti/stampaparametrica.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/Foglio.h"
#include "shell/stampa.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace {

// Both outputs pass this position to ScansioneCompleta, so a failed scan is reported alike for
// paper and sheet.
constexpr int kPosizioneLettura = 3158;

struct Colonna {
    const char* casella; // the caption of its box
    const char* titoloStampa; // the heading on paper, before the blanks up to the width
    const char* titoloFoglio; // the heading in the sheet
    int larghezza; // what the box adds to the window's width
    int larghezzaStampa; // the characters it takes on paper
    QString RecPc::*campo; // nullptr: the balance
};

// The order here is the order of the boxes and of the columns, so a new row also needs kColonne
// raised and a place in the tab chain. The balance heading is 10 blanks and "Saldo", 15
// characters, which testoColonna fills to 16: it ends above the last digit written by
// importoColonna.
const Colonna kElenco[StampaParametrica::kColonne] = {
    { "Ragione sociale", "Ragione sociale", "Ragione sociale", 31, 31, &RecPc::descrizione },
    { "2° rigo ragione sociale", "", "", 31, 31, &RecPc::ragsoc2 },
    { "Indirizzo", "Indirizzo", "Indirizzo", 31, 31, &RecPc::indirizzo },
    { "CAP", "CAP", "CAP", 6, 6, &RecPc::cap },
    { "Città", "Città", "Città", 26, 26, &RecPc::citta },
    { "Provincia", "", "Prov.", 3, 3, &RecPc::provincia },
    { "Partita iva", "P. iva", "P. iva", 12, 12, &RecPc::partitaiva },
    { "Codice fiscale", "Codice fiscale", "Codice fiscale", 17, 17, &RecPc::codfiscale },
    { "Telefono", "Telefono", "Telefono", 25, 25, &RecPc::telefono },
    { "Fax", "Fax", "Fax", 25, 25, &RecPc::fax },
    { "Condizioni pagamento", "Pagamento", "Pagamento", 31, 31, &RecPc::pagamento },
    { "Saldo contabile", "          Saldo", "Saldo", 14, 16, nullptr },
};

const QString kNessunDato = QStringLiteral("Non è stato selezionato nessun dato da stampare");

// A text column: the text and blanks up to the width. A longer text (the card windows never
// store one) is printed whole and pushes the columns after it.
QString testoColonna(const QString& testo, int larghezza)
{
    // The max keeps the count from going negative when the text is longer than the column.
    return testo + Space(std::max(0, larghezza - Len(testo)));
}

// The balance column: the amount right-aligned in 15 characters, then one blank.
QString importoColonna(double importo)
{
    const QString testo = Format(importo, QStringLiteral("##,###,###,##0"));
    // An amount that formats to 9 characters gets 6 blanks before it and one after, 16 in all,
    // which must stay equal to the balance's larghezzaStampa.
    return Space(std::max(0, 15 - Len(testo))) + testo + QLatin1Char(' ');
}

} // namespace

StampaParametrica::StampaParametrica(const Parte& parte)
    : Frame1(new QGroupBox(QStringLiteral("Dati da stampare"), this))
    , Check4(new QCheckBox(QStringLiteral("Solo con saldo finale diverso da zero"), this))
    , Check1(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Check3(new QCheckBox(QStringLiteral("Carica dati nel foglio elettronico"), this))
    , Label13(new QLabel(this))
    , Line1(new QFrame(this))
    , Line2(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , m_parte(parte)
{
    setObjectName(QLatin1String(parte.nome));
    setWindowTitle(QString::fromUtf8(parte.titolo));
    // The window deletes itself when closed, so it has to be created with new and not used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(6000), TwipsInPixel(5130));

    CollocaTwips(Frame1, 120, 120, 5760, 2640);
    for (int i = 0; i < kColonne; ++i) {
        auto* casella = new QCheckBox(QString::fromUtf8(kElenco[i].casella), Frame1);
        casella->setObjectName(QStringLiteral("Check2_%1").arg(i));
        // Boxes 0 to 5 fill the left column and 6 to 11 the right one: box 7 goes to x 3000 and y
        // 360 + 360 * 1 = 720.
        CollocaTwips(casella, i < 6 ? 240 : 3000, 360 + 360 * (i % 6), 2640, 255);
        // The index is captured by value, because i is gone by the time the box is toggled.
        connect(casella, &QCheckBox::toggled, this, [this, i] { Check2_Click(i); });
        Check2.append(casella);
    }
    CollocaTwips(Check4, 240, 2940, 4335, 255);
    CollocaTwips(Label13, 4680, 2940, 1095, 255);
    Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CollocaTwips(Check1, 240, 3360, 4335, 255);
    CollocaTwips(Check3, 240, 3780, 4335, 255);
    CollocaTwips(Line1, 120, 4200, 5760, 15);
    CollocaTwips(Line2, 120, 4215, 5760, 15);
    SeparatoreInciso(Line1, Line2);
    Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    CollocaTwips(Command1, 3480, 4440, 1095, 375);
    CollocaTwips(Command2, 4680, 4440, 1095, 375);

    // setTabOrder links two widgets at a time, so each step hangs the next one on the widget
    // before it.
    QWidget* precedente = Check2.first();
    for (QWidget* w : std::initializer_list<QWidget*> { Check2[1], Check2[2], Check2[3], Check2[4],
             Check2[5], Check2[6], Check2[7], Check2[8], Check2[9], Check2[10], Check2[11], Check4,
             Check1, Check3, Command1, Command2 }) {
        setTabOrder(precedente, w);
        precedente = w;
    }
    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Check1, &QCheckBox::toggled, this, &StampaParametrica::Check1_Click);
    connect(Check3, &QCheckBox::toggled, this, &StampaParametrica::Check3_Click);
    connect(Command1, &QPushButton::clicked, this, &StampaParametrica::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &StampaParametrica::Command2_Click);
}

void StampaParametrica::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A show event also comes when a hidden window is shown again; the flag keeps the placing to
    // the first time.
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

void StampaParametrica::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}

void StampaParametrica::Check2_Click(int)
{
    // The whole sum is worked out again instead of adding or taking away one width, so it can't
    // drift from the boxes.
    CalcolaLarghezza();
}

void StampaParametrica::CalcolaLarghezza()
{
    Larghezza = 0;
    // With the name and the postal code ticked the sum is 31 + 6 = 37. It uses the window's
    // widths, which for the balance differ from the paper's (14 against 16).
    for (int i = 0; i < kColonne; ++i)
        if (Check2[i]->isChecked()) Larghezza += kElenco[i].larghezza;
    Label13->setText(QString::number(Larghezza));
}

// The two outputs exclude each other: while one is ticked the other is greyed and unticked.
void StampaParametrica::Check1_Click()
{
    // Unticking fires Check3_Click only if Check3 was ticked, and that call finds it unticked and
    // changes nothing here, so the two handlers can't call each other without end.
    if (Check1->isChecked()) Check3->setChecked(false);
    Check3->setEnabled(!Check1->isChecked());
}

void StampaParametrica::Check3_Click()
{
    if (Check3->isChecked()) Check1->setChecked(false);
    Check1->setEnabled(!Check3->isChecked());
}

void StampaParametrica::Command2_Click()
{
    ChiudiFinestra(this);
}

// Judges the global rPc, so it is meaningful only right after a read that succeeded.
bool StampaParametrica::elencato() const
{
    return rPc.livello == QLatin1String(m_parte.livello)
        && (!Check4->isChecked() || rPc.saldo != 0);
}

void StampaParametrica::Command1_Click()
{
    // Each column's width is above zero, so a sum of 0 means that no box is ticked.
    if (Val(Label13->text()) == 0) {
        Beep();
        MsgBox(kNessunDato, vbExclamation, QStringLiteral("Zelvo"));
        return;
    }
    if (Check3->isChecked()) {
        CaricaFoglio();
        return;
    }
    stampa();
}

void StampaParametrica::stampa()
{
    // The heading line is built once, before printing, and repeated on each page.
    QString colonne;
    for (int i = 0; i < kColonne; ++i) {
        if (Check2[i]->isChecked())
            colonne += testoColonna(
                QString::fromUtf8(kElenco[i].titoloStampa), kElenco[i].larghezzaStampa);
    }

    // The callback captures locals by reference and so must run before stampa returns. Its result
    // tells whether the listing was read to the end.
    ANTEP::Stampa(QLatin1String(m_parte.documento), Check1->isChecked(), [&](VsPrinter& vs) {
        // The floor of 70 keeps Space(larghezza - 56) in the heading positive: at 70 it gives 14
        // blanks.
        const int larghezza = std::max(70, Larghezza);
        const QString regola = String(larghezza, Chr(175));
        const QString data = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
        int pagina = 1;
        int contatore = 0;
        const auto intestazione = [&] {
            vs.RigaTesto(regola);
            // For customers the fixed parts take 6 + 10 + 18 + 14 + 5 = 53 characters, which
            // leaves 3 of the 56 for the page number.
            vs.RigaTesto(QStringLiteral("Data: ") + data + Space(18)
                + QLatin1String(m_parte.intestazione) + Space(larghezza - 56)
                + QStringLiteral("Pag. ") + QString::number(pagina));
            vs.RigaTesto(rDataz.ragsoc);
            vs.RigaTesto(regola);
            vs.RigaTesto(colonne);
            // The heading has just used five lines; the count must follow if a line is added to
            // it.
            contatore = 5;
        };
        intestazione();

        double totale = 0;
        QString valore, chiave;
        gEsitoArchivio = VmxBOF(hPc, 1);
        for (;;) {
            gEsitoArchivio = VmxGet(hPc, 1, 2, QString(), valore, chiave, rPc);
            if (gEsitoArchivio != 0) break;
            if (!elencato()) continue;
            // The total covers the entries that passed elencato, whether or not the balance column
            // is ticked.
            totale += rPc.saldo;
            QString riga;
            for (int i = 0; i < kColonne; ++i) {
                if (!Check2[i]->isChecked()) continue;
                const Colonna& c = kElenco[i];
                // A null campo marks the balance, which is a number and has no QString field to
                // point at.
                riga += c.campo ? testoColonna(rPc.*c.campo, c.larghezzaStampa)
                                : importoColonna(rPc.saldo);
            }
            vs.RigaTesto(riga);
            ++contatore;
            // The test comes after the line is printed: with gRighePagina at 60 and 5 heading
            // lines, the page changes after the 56th entry (5 + 56 = 61).
            if (contatore > gRighePagina) {
                vs.RigaTesto(regola);
                vs.Azione(VsPrinter::NuovaPagina);
                ++pagina;
                intestazione();
            }
        }
        // A scan that broke off ends here, before the totals, so a partial sum isn't printed as
        // the total.
        if (!ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizioneLettura))
            return false;

        QString totali;
        for (int i = 0; i < kColonne; ++i) {
            if (!Check2[i]->isChecked()) continue;
            // Text columns are replaced by blanks of the same width, which keeps the total under
            // the balances.
            totali += kElenco[i].campo ? Space(kElenco[i].larghezzaStampa) : importoColonna(totale);
        }
        vs.RigaTesto(regola);
        vs.RigaTesto(totali);
        return true;
    });
}

void StampaParametrica::CaricaFoglio()
{
    Clessidra clessidra;
    // The sheet open now is closed through its own closing, which may ask to save it; a sheet
    // the user keeps is left exactly as it is, and nothing is listed.
    Foglio* foglio = Foglio::Nuovo();
    if (!foglio) return;
    Griglia* g = foglio->F1Book1;
    // Postal codes, VAT numbers and names go in as the card holds them: "00184" stays text.
    g->SoloTesto(true);

    // Ticked columns are packed without gaps: with boxes 0 and 3 ticked, the postal code goes into
    // sheet column 2.
    int colonna = 0;
    for (int i = 0; i < kColonne; ++i) {
        if (Check2[i]->isChecked())
            g->TestoCella(2, ++colonna, QString::fromUtf8(kElenco[i].titoloFoglio));
    }
    // The count is kept here because colonna starts again from 0 on each entry.
    const int colonne = colonna;

    // Row 2 holds the headings; riga is raised before writing, so the first entry goes into row 3.
    int riga = 2;
    QString valore, chiave;
    VmxBOF(hPc, 1);
    gEsitoArchivio = 0;
    while (gEsitoArchivio == 0) {
        gEsitoArchivio = VmxGet(hPc, 1, 2, QString(), valore, chiave, rPc);
        // After a failed read, continue goes back to the loop's test, which ends the scan; an
        // entry not listed takes no row.
        if (gEsitoArchivio != 0 || !elencato()) continue;
        ++riga;
        colonna = 0;
        for (int i = 0; i < kColonne; ++i) {
            if (!Check2[i]->isChecked()) continue;
            ++colonna;
            // The balance goes in as a number, unlike the text fields, so that the number format
            // set below can apply to it.
            if (kElenco[i].campo)
                g->TestoCella(riga, colonna, rPc.*kElenco[i].campo);
            else
                g->NumeroCella(riga, colonna, rPc.saldo);
        }
    }
    g->SoloTesto(false);
    // Part of the chart is not left in a sheet as the whole list.
    if (!ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizioneLettura)) {
        clessidra.fine();
        // With the changed mark cleared, closing the half-filled sheet has nothing to ask to save.
        foglio->FoglioModificato = 0;
        ChiudiFinestra(foglio);
        return;
    }

    // Only the heading row gets this font; the selection decides what the formatting calls act on.
    g->SelezionaArea(2, 1, 2, colonne);
    g->ImpostaCarattere(QString(), 0, true, false, false, false, 0, false, false);
    g->SelezionaArea(1, 1, riga + 1, colonne + 1);
    g->FormatoNumero(QStringLiteral("#.##0"));
    // The widths are fitted last, once the contents, the font and the number format are in place.
    g->AdattaLarghezzaColonne(1, 1, riga, colonne);
    g->CellaAttiva(1, 1);
    g->SelezionaArea(1, 1, 1, 1);
}
