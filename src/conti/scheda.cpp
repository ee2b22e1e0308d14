/*
 * Builds and serves the card of a customer or supplier inside a window that owns the record.
 * costruisci must run first, since every other method uses the widgets it creates. The payment
 * terms come from their own archive and must be listed before mostra, which can only select a term
 * already in the list. mostra and leggi are mirror images, one taking a record to the widgets and
 * the other bringing it back, so a new field has to be added to both, and to svuota.
 */
#include "conti/scheda.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "conti/note.h"
#include "conti/pianoconti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/lista.h"
#include "piattaforma/vmx/vmx.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

namespace {

constexpr int kPosizionePagamenti = 3169;

// The width is three quarters of lunghezza + 1 letters M: for 30 characters, 31 Ms of 12 pixels
// make 372, so the field gets 279.
CampoTesto* campo(QWidget* parent, int lunghezza)
{
    auto* c = new CampoTesto(parent);
    c->setMaxLength(lunghezza);
    c->setFixedWidth(
        c->fontMetrics().horizontalAdvance(QString(lunghezza + 1, QLatin1Char('M'))) * 3 / 4);
    return c;
}

} // namespace

void SchedaParte::costruisci(QWidget* finestra)
{
    SSTab1 = new QTabWidget(finestra);
    auto* dati = new QWidget;
    text1 = campo(dati, 30);
    text2 = campo(dati, 30);
    text3 = campo(dati, 30);
    text4 = campo(dati, 5);
    text5 = campo(dati, 25);
    text6 = campo(dati, 2);
    TEXT7 = campo(dati, 11);
    text9 = campo(dati, 16);
    text13 = campo(dati, 24);
    text14 = campo(dati, 24);
    List1 = new QListWidget(dati);
    // The fixed width of text1 is also its maximum width, so it can be read before any layout has
    // run.
    List1->setFixedSize(text1->maximumWidth(), TwipsInPixel(1200));
    lista::DaScegliere(List1);
    saldoiniz = new CampoNumero(dati);
    pianoconti::ImpostaSaldo(saldoiniz);
    pianoconti::SoloCifre(text4);
    pianoconti::SoloCifre(TEXT7);
    auto* g = new QGridLayout(dati);
    // The caption goes in colonna and the field in the next column; CAP passes 2 and so shares row
    // 4 with the province. A null caption leaves its cell empty, as for the second line of the
    // name.
    const auto riga = [&](int r, const char* etichetta, QWidget* w, int colonna = 0) {
        if (etichetta) g->addWidget(new QLabel(QString::fromUtf8(etichetta), dati), r, colonna);
        g->addWidget(w, r, colonna + 1, Qt::AlignLeft);
    };
    riga(0, "Ragione sociale", text1);
    riga(1, nullptr, text2);
    riga(2, "Indirizzo", text3);
    riga(3, "Città", text5);
    riga(4, "Prov.", text6);
    riga(4, "CAP", text4, 2);
    riga(5, "Partita iva", TEXT7);
    riga(6, "Codice fiscale", text9);
    riga(7, "Condizioni di pagamento", List1);
    riga(8, "Tel.", text13);
    riga(9, "Fax", text14);
    riga(10, "Saldo iniziale", saldoiniz);
    // Column 4 and row 11 are empty and take up the spare space, keeping the fields together at
    // the top left.
    g->setColumnStretch(4, 1);
    g->setRowStretch(11, 1);
    SSTab1->addTab(dati, QStringLiteral("Anagrafica"));

    // Created without a parent: the layout and addTab below hand it over to the tab widget, which
    // belongs to finestra. The pointers in this struct therefore own nothing.
    editorNote = new EditorNote;
    RichTextBox1 = editorNote->RichTextBox1;
    CSCmdBtn1 = editorNote->CSCmdBtn1;
    CSCmdBtn2 = editorNote->CSCmdBtn2;
    CSCmdBtn3 = editorNote->CSCmdBtn3;
    CSCmdBtn4 = editorNote->CSCmdBtn4;
    auto* note = new QWidget;
    auto* n = new QGridLayout(note);
    n->addWidget(editorNote);
    SSTab1->addTab(note, QStringLiteral("Note"));

    // These handlers keep the address of this SchedaParte, so it must neither move nor be
    // destroyed while the widgets can still send events.
    focus::SuUscita(text6, [this] { text6->setText(text6->text().toUpper()); });
    focus::SuUscita(text9, [this] { text9->setText(text9->text().toUpper()); });
    QObject::connect(List1, &QListWidget::itemDoubleClicked, List1, [this] { rileggiPagamenti(); });
}

// Follows the rows on screen, not the order of creation: city and province come before the CAP,
// though text4 was created first.
QList<QWidget*> SchedaParte::ordine() const
{
    return { text1, text2, text3, text5, text6, text4, TEXT7, text9, List1, text13, text14,
        saldoiniz };
}

void SchedaParte::apriPagamenti(QWidget* finestra)
{
    if (RimettiOriginaliPrimaDiMostrare(
            finestra, catalogo::cpag, QStringLiteral("La scheda non può essere aperta")))
        riempiPagamenti();
}

// Run by a double click on the list. Filling it again clears it first, so the current choice is
// lost.
void SchedaParte::rileggiPagamenti()
{
    if (RimettiOriginaliDi(catalogo::cpag,
            QStringLiteral("Le condizioni di pagamento non possono essere elencate")))
        riempiPagamenti();
}

void SchedaParte::riempiPagamenti()
{
    List1->clear();
    ApriCpag();
    gEsitoArchivio = VmxBOF(hCpag, 1);
    QString valore, chiave;
    RecCpag r;
    // A failed VmxBOF skips the loop and its code is judged below like that of a read. The loop
    // ends only on a code other than 0, which ScansioneCompleta tells apart as the end of the
    // index or a failure.
    while (gEsitoArchivio == 0) {
        gEsitoArchivio = VmxGet(hCpag, 1, 2, QString(), valore, chiave, r);
        if (gEsitoArchivio == 0) List1->addItem(valore);
    }
    // Kept aside before the closing, so that the code judged is that of the scan.
    const int esito = gEsitoArchivio;
    ChiudiCpag();
    // Part of the terms is no list to choose from.
    if (!ScansioneCompleta(esito, catalogo::cpag.numero, kPosizionePagamenti)) List1->clear();
}

// The payment terms stay listed and only the choice is dropped, so the next card needs no new
// read.
void SchedaParte::svuota()
{
    for (CampoTesto* c : { text1, text2, text3, text4, text5, text6, TEXT7, text9, text13, text14 })
        c->clear();
    saldoiniz->clear();
    editorNote->Svuota();
    lista::NessunaScelta(List1);
    SSTab1->setCurrentIndex(0);
}

void SchedaParte::mostra(const RecPc& r)
{
    text1->setText(r.descrizione);
    text2->setText(r.ragsoc2);
    text3->setText(r.indirizzo);
    text4->setText(r.cap);
    text5->setText(r.citta);
    text6->setText(r.provincia);
    TEXT7->setText(r.partitaiva);
    text9->setText(r.codfiscale);
    text13->setText(r.telefono);
    text14->setText(r.fax);
    // Drops the choice of the card shown before, which would otherwise remain when this one's term
    // is not in the list.
    lista::NessunaScelta(List1);
    for (int i = 0; i < List1->count(); ++i) {
        // The texts must match exactly, case and spaces included; without a match nothing is
        // selected and leggi returns an empty term.
        if (List1->item(i)->text() == r.pagamento) {
            List1->setCurrentRow(i);
            break;
        }
    }
    saldoiniz->setValue(r.saldoiniz);
    editorNote->Carica(r.note);
}

// Fields of r not set here keep their values, so the caller supplies the rest of the record, such
// as its level.
void SchedaParte::leggi(RecPc& r) const
{
    r.descrizione = text1->text();
    r.ragsoc2 = text2->text();
    r.indirizzo = text3->text();
    r.cap = text4->text();
    r.citta = text5->text();
    r.provincia = text6->text();
    r.partitaiva = TEXT7->text();
    r.codfiscale = text9->text();
    r.telefono = text13->text();
    r.fax = text14->text();
    r.saldoiniz = saldoiniz->Value();
    const QList<QListWidgetItem*> scelti = List1->selectedItems();
    r.pagamento = scelti.isEmpty() ? QString() : scelti.first()->text();
    r.note = editorNote->Testo();
}
