/*
 * Loads the counters of the nine registers from the pr archive, remembers each as it was loaded,
 * and saves only those the user has changed and nobody else has touched meanwhile. Reads pass
 * through leggi, which fills the shared rPr and gEsitoArchivio, so callers use both before the
 * next read. The fields start read-only; Command1 unlocks them, and Command2 then saves and
 * closes, or just closes when they were never unlocked. The code works on hPr without opening it,
 * so that archive must be open before the window is shown.
 */
#include "archivio/PROGRES.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The positions go to SegnalaErroreArchivio to tell which operation failed; they play no part in
// choosing the record.
constexpr int kPosGiornale = 1367;

// Positions of the reads at load and of the read and write on "OK", register 1 to 9.
struct Posizioni {
    int carica;
    int lettura;
    int scrittura;
};
// Row 0 is an empty filler so that the register number is the index: register 3 loads at 2463 and
// on "OK" is read at 2475 and written at 2476.
constexpr Posizioni kCo[10] = { {}, { 2461, 2471, 2472 }, { 2462, 2473, 2474 },
    { 2463, 2475, 2476 }, { 2464, 2477, 2478 }, { 2465, 2479, 2480 }, { 2466, 2481, 2482 },
    { 2467, 2483, 2483 }, { 2468, 2484, 2485 }, { 2469, 2486, 2487 } };
constexpr Posizioni kProt[10] = { {}, { 1377, 1335, 1336 }, { 1378, 1337, 1338 },
    { 1379, 1339, 1340 }, { 1380, 1341, 1342 }, { 1381, 1343, 1344 }, { 1382, 1345, 1346 },
    { 1383, 1347, 1348 }, { 1384, 1349, 1350 }, { 1385, 1351, 1352 } };
// Consecutive positions: register 4 is reported at 1386 + 3 = 1389, and register 9 at 1394, just
// before the regiv ones begin.
constexpr int kPosRegia = 1386; // + register - 1
constexpr int kPosRegiv = 1395;

// The register number is not padded: radice "co" and n 3 give "co3".
QString chiave(const char* radice, int n)
{
    return QLatin1String(radice) + QString::number(n);
}

// The counter into rPr; false when the read failed (reported).
bool leggi(const QString& chiave, int posizione)
{
    QString valore, primaria;
    gEsitoArchivio = VmxGet(hPr, 0, 1, chiave, valore, primaria, rPr);
    // gEsitoArchivio is left set for the callers, who need it to tell a missing counter from a
    // failed read.
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posizione);
    return gEsitoArchivio == 0;
}

// The stored text is an index into gMesi, so "3" gives gMesi[3]. The range is tested on the
// double, before the conversion, because converting a negative or too large double to size_t is
// undefined; a number out of range gives an empty text.
QString mese(const QString& testo)
{
    const double n = Val(testo);
    return n >= 0 && n < double(gMesi.size()) ? gMesi[std::size_t(n)] : QString();
}

} // namespace

// Builds the window with empty fields; no record is read until it is first shown.
PROGRES::PROGRES(QWidget* parent)
    : QWidget(parent)
    , Label1(new QLabel(QStringLiteral("Registro    N.protoc.   N.corrisp.         Iva acquisti  "
                                       "              Iva vendite       Giornale cont."),
          this))
    , Label2(new QLabel(this))
    , Line1(new QFrame(this))
    , Command1(new QPushButton(QStringLiteral("&Variazione"), this))
    , Command2(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Progressivi contabili"));
    setAttribute(Qt::WA_DeleteOnClose);
    Line1->setFrameShape(QFrame::Box);
    Line1->setFrameShadow(QFrame::Sunken);
    // The labels move into the frame because disponiTabella places them in the frame's
    // coordinates, beside the rows.
    Label1->setParent(Line1);
    Label2->setParent(Line1);
    for (int n = 1; n <= 9; ++n) {
        // Label3 counts from 0 and the other arrays from 1, hence the n - 1.
        Label3[n - 1] = new QLabel(QString::number(n), Line1);
        nprot[n] = new CampoNumero(Line1);
        Ncorr[n] = new CampoNumero(Line1);
        ria[n] = new QLabel(Line1);
        riv[n] = new QLabel(Line1);
        for (CampoNumero* campo : { nprot[n], Ncorr[n] }) {
            // Without thousands separators the largest number, 99999, takes exactly the five
            // characters allowed.
            campo->impostaIntervallo(0, 99999);
            campo->impostaMigliaia(false);
            campo->setMaxLength(5);
        }
    }
    // Must follow the creation of the rows: it measures nprot[1] and places the widgets of all
    // nine.
    disponiTabella();

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line1);
    layout->addLayout(pulsanti);

    // Tab goes from "OK" to "Variazione", then down the protocol numbers and down the receipt
    // numbers, not across the rows.
    setTabOrder(Command2, Command1);
    QWidget* prima = Command1;
    for (const auto* elenco : { &nprot, &Ncorr }) {
        for (int n = 1; n <= 9; ++n) {
            setTabOrder(prima, (*elenco)[n]);
            prima = (*elenco)[n];
        }
    }

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command2, Command2);
    aiuto::Imposta(this, 39);
    adjustSize();
}

// The heading is a line of fixed-pitch text: each column starts where its title starts in it, so
// that what the rows hold, whatever its length, never moves a column.
void PROGRES::disponiTabella()
{
    const QFont fisso(QStringLiteral("Courier New"));
    Line1->setFont(fisso);
    const QFontMetrics fm(Line1->font());
    const QString titoli = Label1->text();
    // A column's offset is the width of the heading before its title: "N.protoc." follows 12
    // characters, so it starts 12 character widths in. The titles passed must match Label1's text
    // exactly, for one not found would give the width of the whole heading.
    const auto colonna = [&](const char* titolo) {
        return fm.horizontalAdvance(titoli.left(titoli.indexOf(QLatin1String(titolo))));
    };
    const int margine = fm.height() / 2;
    const int altezzaRiga = std::max(nprot[1]->sizeHint().height(), fm.height()) + 2;
    const int x[6] = { colonna("Registro"), colonna("N.protoc."), colonna("N.corrisp."),
        colonna("Iva acquisti"), colonna("Iva vendite"), colonna("Giornale cont.") };

    Label1->setGeometry(margine, margine, fm.horizontalAdvance(titoli), fm.height());
    // A widget keeps its preferred width unless that would reach the next column; at least one
    // character of space stays between the two.
    const auto metti = [&](QWidget* w, int col, int y, int fine) {
        const int larghezza = fine - x[col] - fm.averageCharWidth();
        w->setGeometry(
            margine + x[col], y, std::min(w->sizeHint().width(), larghezza), altezzaRiga);
    };
    const int fineTitoli = fm.horizontalAdvance(titoli);
    int y = margine + fm.height() + margine / 2;
    for (int n = 1; n <= 9; ++n, y += altezzaRiga) {
        metti(Label3[n - 1], 0, y, x[1]);
        metti(nprot[n], 1, y, x[2]);
        metti(Ncorr[n], 2, y, x[3]);
        // These labels are still empty, so their size hint cannot serve: they take the whole
        // column less the gap.
        ria[n]->setGeometry(margine + x[3], y, x[4] - x[3] - fm.averageCharWidth(), altezzaRiga);
        riv[n]->setGeometry(margine + x[4], y, x[5] - x[4] - fm.averageCharWidth(), altezzaRiga);
    }
    Label2->setGeometry(
        margine + x[5], margine + fm.height() + margine / 2, fineTitoli - x[5], altezzaRiga);
    // After the loop y lies just below the ninth row, so it gives the frame its height.
    Line1->setFixedSize(2 * margine + fineTitoli, y + margine);
}

// The flag is exchanged before loading, so a window hidden and shown again is not reloaded over
// what the user has typed.
void PROGRES::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!std::exchange(m_caricata, true)) Form_Load();
}

// Each key is read on its own: a failed read leaves its field or label as it was, and the rest are
// still read.
void PROGRES::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    modoVariazione(false);
    Command2->setFocus();

    if (leggi(QStringLiteral("giornale"), kPosGiornale))
        Label2->setText(DataConBarre(DataDaArchivio(rPr.testo)));
    for (int n = 1; n <= 9; ++n) carica(Ncorr[n], chiave("co", n), kCo[n].carica);
    for (int n = 1; n <= 9; ++n) carica(nprot[n], chiave("prot", n), kProt[n].carica);
    for (int n = 1; n <= 9; ++n) {
        if (leggi(chiave("regia", n), kPosRegia + n - 1)) ria[n]->setText(mese(rPr.testo));
    }
    for (int n = 1; n <= 9; ++n) {
        if (leggi(chiave("regiv", n), kPosRegiv + n - 1)) riv[n]->setText(mese(rPr.testo));
    }
}

// The state stays Ignoto when the read fails for any reason but a missing key. The difference
// matters in salva: a counter known to be missing may be created, while an unknown one never
// matches what is read later and is therefore shown again instead of overwritten.
void PROGRES::carica(CampoNumero* campo, const QString& chiave, int posizione)
{
    Caricato c;
    if (leggi(chiave, posizione)) {
        c = { Caricato::Numero, rPr.numero };
        campo->setValue(rPr.numero);
    } else if (gEsitoArchivio == vmx::NON_TROVATO) {
        c.stato = Caricato::Mancante;
    }
    m_caricati.insert(chiave, c);
}

void PROGRES::modoVariazione(bool variazione)
{
    for (const auto* elenco : { &nprot, &Ncorr }) {
        for (int n = 1; n <= 9; ++n) {
            CampoNumero* campo = (*elenco)[n];
            campo->setReadOnly(!variazione);
            QPalette p = campo->palette();
            // The colours come from the window's palette, since the field's own Base may already
            // have been changed by an earlier call.
            p.setColor(
                QPalette::Base, palette().color(variazione ? QPalette::Base : QPalette::Button));
            campo->setPalette(p);
        }
    }
}

void PROGRES::Command1_Click()
{
    modoVariazione(true);
    // The disabled button is also the mark of editing mode, which Command2_Click reads to choose
    // between closing and saving.
    Command1->setEnabled(false);
    Command2->setFocus();
}

void PROGRES::Command2_Click()
{
    if (Command1->isEnabled()) {
        ChiudiFinestra(this);
        return;
    }
    // Only the numbers the user changed are written, so that a number advanced meanwhile by a
    // registration, here or at another workstation, is not put back.
    bool salvati = true;
    QStringList cambiati;
    for (int n = 1; n <= 9; ++n) {
        // salva stands to the left of && so that it runs even after an earlier failure; the other
        // way round, one failure would skip all the counters after it.
        salvati = salva(Ncorr[n], chiave("co", n), kCo[n].lettura, kCo[n].scrittura, cambiati,
                      QStringLiteral("N.corrisp. registro ") + QString::number(n))
            && salvati;
    }
    for (int n = 1; n <= 9; ++n) {
        salvati = salva(nprot[n], chiave("prot", n), kProt[n].lettura, kProt[n].scrittura, cambiati,
                      QStringLiteral("N.protoc. registro ") + QString::number(n))
            && salvati;
    }
    if (!cambiati.isEmpty()) {
        const QString cr(QChar(13));
        Beep();
        MsgBox(QStringLiteral("Questi progressivi sono stati cambiati da un'altra registrazione "
                              "dopo l'apertura della finestra e non sono stati variati:")
                + cr + cambiati.join(cr) + cr
                + QStringLiteral("La finestra ora mostra i numeri registrati."),
            vbExclamation, QStringLiteral("Errore"));
    }
    // After a failure or a conflict the window stays open. Another "OK" tries only what still
    // differs, because the counters already written now equal their loaded value.
    if (salvati && cambiati.isEmpty()) ChiudiFinestra(this);
}

// A loaded number is compared by value. A counter that was missing or unread has nothing to be
// compared with, so any text in its field counts as a change and an empty field is left alone.
bool PROGRES::cambiato(const CampoNumero* campo, const QString& chiave) const
{
    const Caricato c = m_caricati.value(chiave);
    if (c.stato == Caricato::Numero) return CLng(campo->Value()) != c.numero;
    return !campo->text().isEmpty();
}

// No lock is held while the user types, so the counter is locked, read again and compared before
// writing. Say 41 was loaded and the user typed 50: if the record still holds 41, 50 is written;
// if it now holds 43, the field shows 43, the name joins `cambiati` and nothing is written.
bool PROGRES::salva(CampoNumero* campo, const QString& chiave, int lettura, int scrittura,
    QStringList& cambiati, const QString& nome)
{
    if (!cambiato(campo, chiave)) return true;
    gEsitoArchivio = vmx::BloccaRecord(hPr, chiave);
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, lettura);
    if (gEsitoArchivio != 0) return false;
    // Declared only once the lock is held, so that each return from here on releases it and the
    // failed lock above releases nothing.
    struct Sblocco {
        const QString& chiave;
        ~Sblocco() { VmxUnlock(hPr, chiave); }
    } sblocco { chiave };

    Caricato memorizzato;
    if (leggi(chiave, lettura)) {
        memorizzato = { Caricato::Numero, rPr.numero };
    } else if (gEsitoArchivio == vmx::NON_TROVATO) {
        memorizzato.stato = Caricato::Mancante;
        // Clears the text left by an earlier read, which would otherwise be written into the new
        // record below.
        rPr = RecPr {};
    } else {
        return false;
    }

    // A reference into the hash: assigning to it updates what the window remembers of this
    // counter.
    Caricato& caricato = m_caricati[chiave];
    if (memorizzato.stato != caricato.stato || memorizzato.numero != caricato.numero) {
        caricato = memorizzato;
        if (memorizzato.stato == Caricato::Numero)
            campo->setValue(memorizzato.numero);
        else
            campo->clear();
        cambiati.append(nome);
        // A conflict is not a failure: the caller learns of it from `cambiati` alone.
        return true;
    }

    wPr.numero = CLng(campo->Value());
    // The record is written whole, so the text just read is carried over unchanged.
    wPr.testo = rPr.testo;
    gEsitoArchivio = VmxPut(hPr, chiave, wPr, 0);
    SegnalaErroreArchivio(OpScrittura, catalogo::pr.numero, scrittura);
    if (gEsitoArchivio != 0) return false;
    // Without this, a further "OK" would take the number just written for someone else's change.
    caricato = { Caricato::Numero, wPr.numero };
    return true;
}
