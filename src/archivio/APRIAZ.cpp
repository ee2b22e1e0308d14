#include "archivio/APRIAZ.h"

#include "archivio/aziende.h"
#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kPosRegistro = 654;

// The years a company can have: those the year field accepts and the company choice lists.
constexpr int kPrimoAnno = 1990;
constexpr int kUltimoAnno = 2030;

struct SceltaCodice {
    QString codice; // empty: no slot is free
    int conteggio = 0; // the registry records read
    bool letto = true; // false: a read of the registry failed, and was reported
};

// The first never-used slot in code order, or else the first one of a deleted company, passing
// over the slots in `saltati`. The records read are counted, and the count limits the companies
// that can be opened. A registry that could not be read through is no full registry.
SceltaCodice scegliCodice(const QSet<QString>& saltati)
{
    SceltaCodice s;
    for (int passata = 1; passata <= 2 && s.codice.isEmpty(); ++passata) {
        gEsitoArchivio = VmxBOF(hDataz, 0);
        RecDataz r;
        QString valore, codice;
        while ((gEsitoArchivio = VmxGet(hDataz, 0, 2, QString(), valore, codice, r)) == 0) {
            if (codice.isEmpty()) continue;
            ++s.conteggio;
            if (r.ragsoc.isEmpty() && (passata == 2 || r.usato == 0) && !saltati.contains(codice)) {
                s.codice = codice;
                break;
            }
        }
        if (!ScansioneCompleta(gEsitoArchivio, catalogo::dataz.numero, kPosRegistro)) {
            s.letto = false;
            break;
        }
    }
    return s;
}

void nonCreata()
{
    Beep();
    MsgBox(QStringLiteral("L'azienda non è stata creata"), vbExclamation, QStringLiteral("Errore"));
}

// False, once the user has been told, when a company already bears the name or the registry
// could not be read: a failed read says nothing of the name.
bool nomeLibero(const QString& nome)
{
    const int esito = CercaRagioneSociale(nome);
    if (esito == vmx::NON_TROVATO) return true;
    if (esito == 0) {
        Beep();
        MsgBox(QStringLiteral("Archivi già creati"), vbExclamation, QStringLiteral("Errore"));
    } else {
        SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, kPosRegistro);
        nonCreata();
    }
    return false;
}

// Archives of a free slot whose year has no ct are what a creation interrupted by a crash left
// behind: no company owns them, and they would keep the new company's archives from being
// created. Returns true when a year of that code is complete (its ct exists): nothing of it is
// removed, and the slot cannot take a new company (its archives may be all that is left of one).
bool rimuoviAvanzi(const QString& codice)
{
    bool completo = false;
    for (int a = kPrimoAnno; a <= kUltimoAnno; ++a) {
        const QString anno = QString::number(a);
        if (vmx::Esiste(nomeArchivio(catalogo::ct, codice, anno)))
            completo = true;
        else if (EsisteQualcheArchivioAnno(codice, anno, false))
            RimuoviArchiviAnno(codice, anno, false);
    }
    if (!completo) {
        for (const Archivio* a : catalogo::azienda()) {
            const QString nome = nomeArchivio(*a, codice, QString());
            if (vmx::Esiste(nome)) VmxKill(nome);
        }
    }
    return completo;
}

void chiudiArchiviAnno()
{
    ChiudiArchivi(
        { { catalogo::pc, hPc, 655 }, { catalogo::pr, hPr, 656 }, { catalogo::ct, hCt, 657 } });
}

void riapriArchiviAnno()
{
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc);
    SegnalaErroreArchivio(OpApertura, catalogo::pc.numero, 770);
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr);
    SegnalaErroreArchivio(OpApertura, catalogo::pr.numero, 771);
    gEsitoArchivio = VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt);
    SegnalaErroreArchivio(OpApertura, catalogo::ct.numero, 772);
}

} // namespace

APRIAZ::APRIAZ(QWidget* parent)
    : QDialog(parent)
    , Label5(new QLabel(QStringLiteral("Anno contabile:"), this))
    , text5(new CampoTesto(this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
{
    setWindowTitle(QStringLiteral("Apertura archivi nuova azienda"));
    text5->setMaxLength(4);
    Label5->setBuddy(text5);

    auto* griglia = new QGridLayout;
    griglia->addWidget(Label5, 0, 0);
    griglia->addWidget(text5, 0, 1, Qt::AlignLeft);
    AggiungiCampiAzienda(this, griglia, 1, { &Label1, &Label2, &Label3, &Label4 },
        { &text1, &text2, &text3, &text4 });
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);
    setTabOrder(text5, text1);
    setTabOrder(text1, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, text4);
    setTabOrder(text4, Command1);
    setTabOrder(Command1, Command2);

    text5->installEventFilter(this);
    focus::SuUscita(
        text5, [this] { Text5_LostFocus(); }, [this] { return Text5_Valido(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    focus::ImpostaPulsanti(this, Command1, Command2);

    adjustSize();
    Form_Load();
}

void APRIAZ::Form_Load()
{
    PosizionaFinestra(this, Posizione::Centrata);
    text5->setText(Format(orologio::Oggi(), QStringLiteral("yyyy")));
}

bool APRIAZ::eventFilter(QObject* o, QEvent* e)
{
    if (o != text5 || e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    // Tab, Enter and Esc belong to the window: they move the focus or press its buttons. Delete
    // types no character (though it carries code 127): it edits like Backspace.
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    if (k->text().isEmpty()) return false;
    int KeyAscii = k->text().at(0).unicode();
    Text5_KeyPress(KeyAscii);
    return KeyAscii == 0;
}

void APRIAZ::Text5_KeyPress(int& KeyAscii)
{
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}

void APRIAZ::Text5_LostFocus()
{
    if (!Text5_Valido()) text5->setFocus();
}

bool APRIAZ::Text5_Valido() const
{
    const double anno = Val(text5->text());
    if (anno == 0 || (anno >= kPrimoAnno && anno <= kUltimoAnno)) return true;
    Beep();
    return false;
}

void APRIAZ::Command2_Click()
{
    reject();
}

void APRIAZ::Command1_Click()
{
    const int anno = int(Val(text5->text()));
    if (anno == 0) {
        Beep();
        focus::Rifiuta(text5);
        return;
    }
    // A year out of range stays refused as the box is left, as its own check judges it.
    if (!Text5_Valido()) {
        focus::Rifiuta(text5, [this] { return Text5_Valido(); });
        return;
    }
    if (RagioneSocialeMancante(text1->text())) {
        focus::Rifiuta(text1);
        return;
    }
    // The registry is read and written, and the company in use closed and opened again, only
    // once they are of one generation. The slot the new company takes is not known yet, so any
    // original still aside counts.
    if (!RimettiOriginali(QString(), QStringLiteral("L'azienda non può essere creata"))) return;
    if (!nomeLibero(text1->text())) return;

    // The slot chosen is locked and read again: another workstation may have taken it in the
    // meantime, and then the choice starts over.
    QString codice;
    QSet<QString> saltati;
    for (;;) {
        const SceltaCodice s = scegliCodice(saltati);
        if (!s.letto) {
            nonCreata();
            return;
        }
        if (s.codice.isEmpty() || s.conteggio == 100) {
            Beep();
            MsgBox(QStringLiteral("Non si possono aprire più aziende"), vbExclamation,
                QStringLiteral("Zelvo"));
            return;
        }
        gEsitoArchivio = vmx::BloccaRecord(hDataz, s.codice);
        if (gEsitoArchivio != 0) {
            SegnalaErroreArchivio(OpScrittura, catalogo::dataz.numero, kPosRegistro);
            nonCreata();
            return;
        }
        RecDataz slot;
        QString valore, chiave;
        // Kept apart from gEsitoArchivio, which the removal of leftovers sets.
        const int letto = VmxGet(hDataz, 0, 1, s.codice, valore, chiave, slot);
        if (letto == 0 && slot.ragsoc.isEmpty()) {
            // Leftovers are removed only under the slot's lock, and a slot that still holds a
            // complete year is passed over for the next one.
            if (!rimuoviAvanzi(s.codice)) {
                codice = s.codice;
                break;
            }
            saltati.insert(s.codice);
        }
        VmxUnlock(hDataz, s.codice);
        if (letto != 0) {
            gEsitoArchivio = letto;
            SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, kPosRegistro);
            nonCreata();
            return;
        }
    }

    bool creata = false;
    {
        BloccoSlot blocco(codice);
        // Under the slot's lock the name is checked again, for another workstation may have
        // given it to a company meanwhile.
        if (!nomeLibero(text1->text())) return;
        creata = creaAzienda(codice, QString::number(anno));
    }
    if (creata) accept();
}

// The archives first, ct last, and the registry record only when the year is complete: a
// company is never listed without its archives, and whatever fails leaves the slot free and
// no archive of it behind. Says why when the company was not created.
bool APRIAZ::creaAzienda(const QString& codice, const QString& anno)
{
    chiudiArchiviAnno();
    Clessidra clessidra;
    bool creata
        = CreaAnnoAzienda(codice, anno, true, [&] { return SeminaNuovaAzienda(codice, anno); });
    if (creata) {
        wDataz = RecDataz {};
        wDataz.ragsoc = text1->text();
        wDataz.indirizzo = text2->text();
        wDataz.citta = text3->text();
        wDataz.partitaiva = text4->text();
        wDataz.usato = 1;
        wDataz.attivo = 1;
        gEsitoArchivio = VmxPut(hDataz, codice, wDataz, 2);
        SegnalaErroreArchivio(OpScrittura, catalogo::dataz.numero, kPosRegistro);
        if (gEsitoArchivio != 0) {
            RimuoviArchiviAnno(codice, anno, true);
            creata = false;
        }
    }
    riapriArchiviAnno();
    clessidra.fine();
    if (!creata) nonCreata();
    return creata;
}
