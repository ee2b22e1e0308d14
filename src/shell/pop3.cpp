/*
 * Builds the spreadsheet menu from a table of names, captions and handlers, and runs its items on
 * the grid that Foglio::GrigliaAperta returns. Insertions, deletions, automatic widths, sums and
 * account balances are applied here and reported to the sheet through modificato. Row height,
 * column width, number format and sorting are left to modal dialogs, opened by mostra. Without an
 * open grid the handlers change no cell.
 */
#include "shell/pop3.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/griglia.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/Foglio.h"
#include "shell/MDIForm1.h"
#include "shell/fogliod1.h"
#include "shell/fogliod2.h"
#include "shell/fogliod3.h"
#include "shell/globali_shell.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int kPosizioneConto = 3445;

// The user changed the sheet through the menu.
void modificato()
{
    if (Foglio* f = Foglio::Istanza()) f->Modificato();
}

// tipo is 1 to move cells right, 2 to move them down, 3 for a row and 4 for a column. The sheet is
// marked as changed only when the grid returns true.
void inserisci(int tipo)
{
    if (Griglia* g = Foglio::GrigliaAperta(); g && g->InserisciCelle(tipo)) modificato();
}

// tipo runs as in inserisci, but 1 closes the gap from the right and 2 from below.
void elimina(int tipo)
{
    if (Griglia* g = Foglio::GrigliaAperta(); g && g->EliminaCelle(tipo)) modificato();
}

template <class Dialogo> void mostra()
{
    if (!Foglio::GrigliaAperta()) return;
    auto* d = new Dialogo;
    // The dialog is deleted when it closes, so d must not be used after MostraModale.
    d->setAttribute(Qt::WA_DeleteOnClose);
    MostraModale(d);
}

} // namespace

QMenu* CreaPop3(QWidget* parent)
{
    auto* pop3 = new QMenu(parent);
    pop3->setObjectName(QStringLiteral("pop3"));
    const struct {
        const char* nome;
        const char* caption; // nullptr: a separator
        void (*gestore)();
    } voci[] = {
        { "pop3a", "Inserisci cella (sposta a destra)", pop3a_Click },
        { "pop3b", "Inserisci cella (sposta in basso)", pop3b_Click },
        { "pop3c", "Inserisci riga", pop3c_Click },
        { "pop3d", "Inserisci colonna", pop3d_Click },
        { "pop3l1", nullptr, nullptr },
        { "pop3e", "Elimina cella (sposta a sinistra)", pop3e_Click },
        { "pop3f", "Elimina cella (sposta in alto)", pop3f_Click },
        { "pop3g", "Elimina riga", pop3g_Click },
        { "pop3h", "Elimina colonna", pop3h_Click },
        { "pop3l2", nullptr, nullptr },
        { "pop3i", "Altezza riga", pop3i_Click },
        { "pop3m", "Larghezza colonna", pop3m_Click },
        { "pop3mmm", "Larghezza colonna automatica", pop3mmm_Click },
        { "pop3l3", nullptr, nullptr },
        { "pop3n", "Formato numero", pop3n_Click },
        { "pop3t", "Ordinamento", pop3t_Click },
        { "pop3p", "Somma automatica ", pop3p_Click },
        { "pop3l5", nullptr, nullptr },
        { "pop3r", "Aggiorna dati", pop3r_Click },
    };
    for (const auto& v : voci) {
        QAction* a
            = v.caption ? pop3->addAction(QString::fromUtf8(v.caption)) : pop3->addSeparator();
        a->setObjectName(QLatin1String(v.nome));
        // Separator rows have no handler and are not connected; they still get an object name like
        // the other items.
        if (v.gestore) QObject::connect(a, &QAction::triggered, pop3, v.gestore);
    }
    return pop3;
}

void MostraPop3(const QPoint& globale)
{
    MDIForm1* f = MDIForm1::Principale();
    // Found by the object name that CreaPop3 sets, so the two strings must match and the menu must
    // be a descendant of the main window.
    QMenu* pop3 = f ? f->findChild<QMenu*>(QStringLiteral("pop3")) : nullptr;
    if (pop3) pop3->exec(globale);
}

void pop3a_Click()
{
    inserisci(1);
}

void pop3b_Click()
{
    inserisci(2);
}

void pop3c_Click()
{
    inserisci(3);
}

void pop3d_Click()
{
    inserisci(4);
}

void pop3e_Click()
{
    elimina(1);
}

void pop3f_Click()
{
    elimina(2);
}

void pop3g_Click()
{
    elimina(3);
}

void pop3h_Click()
{
    elimina(4);
}

void pop3i_Click()
{
    // fogliod1 serves both sizes: 1 stands for row height here, 2 for column width in pop3m_Click.
    // The value is set before the dialog is built, so it is in place from its constructor on.
    gTipoDimensione = 1;
    mostra<fogliod1>();
}

void pop3m_Click()
{
    gTipoDimensione = 2;
    mostra<fogliod1>();
}

void pop3mmm_Click()
{
    Griglia* g = Foglio::GrigliaAperta();
    if (!g) return;
    g->AdattaLarghezzaColonne(1, 1, g->UltimaRiga(), g->UltimaColonna(), true);
    modificato();
}

void pop3n_Click()
{
    mostra<fogliod2>();
}

void pop3t_Click()
{
    mostra<fogliod3>();
}

// Writes the sum just past the selection. Row 2, columns 3 to 5, puts the formula in row 2, column
// 6; column 3, rows 2 to 5, puts it in row 6, column 3. A single cell only beeps, and a block of
// several rows and columns gets no formula.
void pop3p_Click()
{
    Griglia* g = Foglio::GrigliaAperta();
    if (!g) return;
    const Griglia::Zona z = g->LeggiSelezione(0);
    const QString formula = QStringLiteral("Sum(") + g->TestoSelezione() + u')';
    if (z.riga1 == z.riga2) {
        if (z.colonna1 == z.colonna2) {
            Beep();
            return;
        }
        if (g->FormulaCella(z.riga1, z.colonna2 + 1, formula)) modificato();
    } else if (z.colonna1 == z.colonna2) {
        if (g->FormulaCella(z.riga2 + 1, z.colonna1, formula)) modificato();
    }
}

// Works in two passes: the first looks up each cell's text as an account and collects the
// balances, the second writes them. A failed read can thus return before a single cell has
// changed. An account in row 4, column 2 with balance 120.5 is kept as { 4, 3, 120.5 } and written
// to column 3.
void pop3r_Click()
{
    Griglia* g = Foglio::GrigliaAperta();
    if (!g) return;
    const int ultimaColonna = g->UltimaColonna();
    const int ultimaRiga = g->UltimaRiga();
    struct Saldo {
        int riga;
        int colonna;
        double saldo;
    };
    QList<Saldo> saldi;
    for (int r = 1; r <= ultimaRiga; ++r) {
        // Columns run left to right, so only the newest entry can point at the current cell and
        // saldi.last() is enough to check. With accounts in columns 2 and 4, column 3 is skipped
        // and column 4 is looked up.
        for (int c = 1; c <= ultimaColonna; ++c) {
            // A cell that takes the balance of the one at its left holds a number, no account.
            if (!saldi.isEmpty() && saldi.last().riga == r && saldi.last().colonna == c) continue;
            const QString testo = g->TestoCella(r, c);
            if (testo.isEmpty()) continue;
            QString valore, chiave;
            const EsitoChiave esito = LetturaChiave(VmxGet(hPc, 1, 1, testo, valore, chiave, rPc),
                catalogo::pc.numero, kPosizioneConto);
            // A chart that could not be read puts no balance in the sheet: none is taken for an
            // account that is not there, and the sheet stays as the user left it.
            if (esito == EsitoChiave::Fallita) return;
            if (esito == EsitoChiave::Trovata) saldi.append({ r, c + 1, rPc.saldo });
        }
    }
    for (const Saldo& s : saldi) {
        g->NumeroCella(s.riga, s.colonna, s.saldo);
        // FormatoNumero takes no cell, so the cell is made active first. The active cell ends on
        // the last balance written.
        g->CellaAttiva(s.riga, s.colonna);
        g->FormatoNumero(QStringLiteral("###.###"));
    }
    if (!saldi.isEmpty()) modificato();
}
