/*
 * Lets the user choose the order and whether customers and suppliers are included, then prints the
 * chart of accounts with four amounts on a line. Command1_Click scans the archive through hPc,
 * filters the records read into the shared rPc by level, builds each line with descrizione and
 * conImporti, and hands it to a Prospetto, which counts lines and breaks pages. The headings must
 * come before the first entry, because they start that count. A scan that did not finish makes the
 * print callback return false before the closing rule. The dialog unloads itself once the print
 * call returns.
 */
#include "conti/STPC.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/focus.h"
#include "piattaforma/runtime.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/menu.h"
#include "shell/stampa.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include <algorithm>

namespace {

const QString kColonne = QStringLiteral("Descrizione                         Saldo iniz.    "
                                        "Progr. dare   Progr. avere    Saldo finale");
// Must equal the number of lines that intestazione writes, because the page count restarts from
// it.
constexpr int kRigheIntestazione = 5;
constexpr int kPosizioneLettura = 3157;

// The description column: cut at its width and padded with blanks, so the amounts after it stay
// in their columns.
QString descrizione(const QString& testo, int larghezza)
{
    const QString t = Left(testo, larghezza);
    return t + Space(larghezza - Len(t));
}

// Appends an amount that ends at column `fine` (counted from 1). An amount wider than its column
// keeps all its digits and takes the blanks to its left, but never a character of the column
// before: one blank always parts the two.
void importo(QString& riga, double valore, int fine)
{
    const QString testo = Format(valore, QStringLiteral("###,###,###,##0"));
    // Number of characters that must stand before the amount. An amount of 5 characters ending at
    // column 46 gives 41, so a line of 31 characters receives 10 blanks first.
    int inizio = fine - Len(testo);
    if (inizio < Len(riga)) {
        // The amount would start inside the text already there. Trailing blanks may be given up,
        // so the search goes back to the last character that is not a blank. With 31 filled
        // columns and 16 characters due to end at 46, the start moves from 30 to 32 and the amount
        // ends at 48.
        int occupato = Len(riga);
        while (occupato > 0 && riga.at(occupato - 1) == QLatin1Char(' ')) --occupato;
        inizio = std::max(inizio, occupato > 0 ? occupato + 1 : 0);
        // Cutting to inizio also keeps the count passed to Space below from becoming negative.
        riga = Left(riga, inizio);
    }
    riga += Space(inizio - Len(riga)) + testo;
}

// The four amounts after a description column that ends at column `fine`.
QString conImporti(QString riga, const RecPc& r, int fine)
{
    // The ends are relative to the description, so both orders share this layout. With fine at 32
    // the last amount ends at column 93, inside the 95 characters of the rule.
    importo(riga, r.saldoiniz, fine + 15);
    importo(riga, r.progdare, fine + 30);
    importo(riga, r.progavere, fine + 45);
    importo(riga, r.saldo, fine + 61);
    return riga;
}

// The pages of the print: headings, the line count and the page breaks.
class Prospetto {
public:
    // Keeps a reference to the printer, which must outlive this object. The date is read once
    // here, so all pages carry the same one even if the print runs past midnight.
    explicit Prospetto(VsPrinter& vs)
        : m_vs(vs)
        , m_regola(String(95, Chr(175)))
        , m_data(Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy")))
    {
    }

    void intestazione()
    {
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(QStringLiteral("Data: ") + m_data + Space(24)
            + QStringLiteral("PIANO DEI CONTI") + Space(31) + QStringLiteral("Pag. ")
            + Str(m_pagina));
        m_vs.RigaTesto(rDataz.ragsoc);
        m_vs.RigaTesto(m_regola);
        m_vs.RigaTesto(kColonne);
        // Assigned, not added: the count belongs to the page just begun.
        m_contatore = kRigheIntestazione;
    }
    void riga(const QString& testo)
    {
        m_vs.RigaTesto(testo);
        ++m_contatore;
    }
    // The test comes after the lines are written, so a page can pass gRighePagina by what was
    // added since the last test. With a limit of 60, one more line brings the break at 61, while a
    // blank line and an entry added together bring it at 62.
    void provaPagina()
    {
        if (m_contatore <= gRighePagina) return;
        m_vs.RigaTesto(m_regola);
        m_vs.Azione(VsPrinter::NuovaPagina);
        // The number must grow before intestazione, which prints it.
        ++m_pagina;
        intestazione();
    }
    void chiudi() { m_vs.RigaTesto(m_regola); }

private:
    VsPrinter& m_vs;
    const QString m_regola;
    const QString m_data;
    int m_pagina = 1;
    int m_contatore = 0;
};

} // namespace

STPC* STPC::Apri()
{
    // The window has to be shown first, because the lookup that follows finds it among the open
    // ones. The result is null when none is found or its widget is not an STPC.
    menu::MostraFinestra(QStringLiteral("STPC"));
    QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("STPC"));
    return sotto ? qobject_cast<STPC*>(sotto->widget()) : nullptr;
}

STPC::STPC()
    : Frame1(new QGroupBox(QStringLiteral("Ordine"), this))
    , Option1(new QRadioButton(QStringLiteral("Alfabetico"), Frame1))
    , Option2(new QRadioButton(QStringLiteral("Per mastro"), Frame1))
    , Check1(new QCheckBox(QStringLiteral("Clienti"), this))
    , Check2(new QCheckBox(QStringLiteral("Fornitori"), this))
    , Check3(new QCheckBox(QStringLiteral("Anteprima di stampa"), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , Command2(new QPushButton(QStringLiteral("&Annulla"), this))
    , Line1(new QFrame(this))
    , Line3(new QFrame(this))
{
    setObjectName(QStringLiteral("STPC"));
    setWindowTitle(QStringLiteral("Stampa Piano dei Conti"));
    // Closing destroys the object, so a pointer obtained from Apri must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(TwipsInPixel(4470), TwipsInPixel(2745));
    CollocaTwips(Frame1, 480, 240, 1815, 1095);
    CollocaTwips(Option1, 240, 360, 1455, 255);
    CollocaTwips(Option2, 240, 720, 1455, 255);
    CollocaTwips(Check1, 2640, 480, 1455, 255);
    CollocaTwips(Check2, 2640, 960, 1455, 255);
    CollocaTwips(Check3, 480, 1560, 2535, 255);
    CollocaTwips(Line1, 120, 1920, 4200, 15);
    CollocaTwips(Line3, 120, 1935, 4200, 15);
    CollocaTwips(Command1, 1800, 2160, 1095, 375);
    CollocaTwips(Command2, 3120, 2160, 1095, 375);
    SeparatoreInciso(Line1, Line3);
    Option2->setChecked(true);
    focus::ImpostaPulsanti(this, Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &STPC::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &STPC::Command2_Click);
}

void STPC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The flag limits the placing to the first show; a window shown again stays where the user
    // moved it.
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

void STPC::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
}

void STPC::Command1_Click()
{
    // Decides by level which records are printed: "m", "cc" and "s" in every case, "c" with
    // Check1, "f" and "ag" with Check2. Any other level is left out.
    const auto ammesso = [this](const QString& livello) {
        if (livello == QLatin1String("m") || livello == QLatin1String("cc")
            || livello == QLatin1String("s"))
            return true;
        if (livello == QLatin1String("c")) return Check1->isChecked();
        if (livello == QLatin1String("f") || livello == QLatin1String("ag"))
            return Check2->isChecked();
        return false;
    };

    // The callback captures locals by reference, ammesso among them, so it has to run before this
    // method returns.
    ANTEP::Stampa(QStringLiteral("PianoDeiConti"), Check3->isChecked(), [&](VsPrinter& vs) {
        Prospetto prospetto(vs);
        prospetto.intestazione();
        QString valoreIndice;
        QString chiave;
        if (Option1->isChecked()) {
            gEsitoArchivio = VmxBOF(hPc, 1);
            gEsitoArchivio = VmxGet(hPc, 1, 1, QString(), valoreIndice, chiave, rPc);
            for (;;) {
                // The copy is needed because the same call takes the previous index value as input
                // and writes the new one into valoreIndice.
                const QString precedente = valoreIndice;
                gEsitoArchivio = VmxGet(hPc, 1, 2, precedente, valoreIndice, chiave, rPc);
                // Any nonzero outcome ends the loop, whether the entries are finished or a read
                // failed. ScansioneCompleta tells the two cases apart afterwards.
                if (gEsitoArchivio != 0) break;
                if (ammesso(rPc.livello)) {
                    // One character for the mark plus 30 of description make the 31 columns passed
                    // as fine. The asterisk singles out a mastro, since this order has no
                    // indentation.
                    prospetto.riga(
                        conImporti((rPc.livello == QLatin1String("m") ? QStringLiteral("*")
                                                                      : QStringLiteral(" "))
                                + descrizione(rPc.descrizione, 30),
                            rPc, 31));
                }
                prospetto.provaPagina();
            }
            if (!ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizioneLettura))
                return false;
        } else {
            // The index is scanned twice, once for each nature, so all "p" entries precede the "e"
            // ones. A record with neither value is not printed in this order.
            for (const QString& natura : { QStringLiteral("p"), QStringLiteral("e") }) {
                if (natura == QLatin1String("e")) prospetto.riga(QStringLiteral(" "));
                gEsitoArchivio = VmxGet(hPc, 18, 1, QStringLiteral("0"), valoreIndice, chiave, rPc);
                // Reset for each nature, so that the first mastro of the second scan is also set
                // apart by a blank line.
                QString mastroPrecedente = QStringLiteral("0");
                for (;;) {
                    const QString precedente = valoreIndice;
                    gEsitoArchivio = VmxGet(hPc, 18, 2, precedente, valoreIndice, chiave, rPc);
                    if (gEsitoArchivio != 0) break;
                    if (rPc.natura != natura) continue;
                    // The blank line depends on the change of mastro alone and is written even
                    // when the entry that brings the change is not admitted.
                    if (rPc.mastro != mastroPrecedente) {
                        prospetto.riga(QStringLiteral(" "));
                        mastroPrecedente = rPc.mastro;
                    }
                    if (ammesso(rPc.livello)) {
                        // The indentation is part of the 32 columns: a sottoconto uses two and
                        // keeps 30 for its description, so the amounts line up at every level.
                        const QString rientro = rPc.livello == QLatin1String("m") ? QString()
                            : rPc.livello == QLatin1String("cc") ? QStringLiteral(" ")
                                                                 : QStringLiteral("  ");
                        prospetto.riga(
                            conImporti(descrizione(rientro + rPc.descrizione, 32), rPc, 32));
                    }
                    prospetto.provaPagina();
                }
                if (!ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizioneLettura))
                    return false;
            }
        }
        prospetto.chiudi();
        return true;
    });
    // Runs whatever the outcome of the print, so the dialog also closes after a scan that failed.
    Unload();
}

void STPC::Command2_Click()
{
    Unload();
}

void STPC::Unload()
{
    // In the main window's area the parent is the subwindow, and closing it removes the frame
    // together with this widget.
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sotto->close();
    else
        close();
}
