/*
 * Builds the menu bar from one table and runs each click from the same row that made the item. A
 * triggered action passes its code to Clic, which finds the row, and esegui applies the row's
 * flags in a fixed order: guards, closing of the year, hourglass, load trap, then the action or
 * window. Windows are found again by object name, so a non-modal one is reused instead of loaded
 * twice. Functions registered through ImpostaAzione take the place of an item's window. Actions
 * also carry their code as object name, which is how Voce finds them to enable or disable.
 */
#include "shell/menu.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/MDIForm1.h"
#include "shell/globali_shell.h"
#include "shell/moduli.h"
#include "shell/pop1.h"
#include "shell/pop3.h"
#include "shell/sessione.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <new>
#include <optional>

namespace menu {
namespace {

// Flags that combine in Riga::modo, one bit each: Guardata | Normale is 2 + 32 = 34. Either guard
// flag makes the window modal as well, so Modale is needed only where no guard is wanted.
enum Modo : unsigned {
    NonModale = 0,
    Modale = 1u << 0, // shown modally at once
    Guardata = 1u << 1, // the guard with the long text, then modal
    GuardataBreve = 1u << 2, // the guard with the short text, then modal
    ConClessidra = 1u << 3, // the hourglass while the window loads and shows
    Ripristina = 1u << 4, // a minimised window back to its normal size
    Normale = 1u << 5, // the normal pointer once the modal window has closed
    SvuotaNome = 1u << 6, // gNomeTrovato emptied first
    ChiudeAnno = 1u << 7, // the year archives closed first
};

// Chooses the message for a failed load; with Nessuna the exception leaves esegui.
enum class Trappola {
    Nessuna,
    Modulo, // "Impossibile caricare il modulo. " and the error number
    Backup,
    Verifica,
};

void esci()
{
    if (MDIForm1* f = MDIForm1::Principale()) f->Esci();
}

void guida()
{
    aiuto::Apri(0);
}

// One row of the menu table. A row below level 0 with a caption but neither window nor action
// heads a submenu, so an item meant to be clicked needs one of the two. Rows that name no trap get
// Modulo.
struct Riga {
    int livello; // 0 a menu of the bar, 1 its item, 2 an item of a submenu
    const char* codice;
    const char* caption; // nullptr: a separator line
    const char* finestra = nullptr; // the window the item opens
    unsigned modo = NonModale;
    Trappola trappola = Trappola::Modulo;
    void (*azione)() = nullptr; // what the item does in place of opening a window
};

// Short names that keep the table's rows on one line.
constexpr auto N = Trappola::Nessuna;
constexpr auto B = Trappola::Backup;
constexpr auto V = Trappola::Verifica;
constexpr auto M = Trappola::Modulo;

// clang-format off
const Riga kVoci[] = {
    { 0, "ma", "&Azienda" },
    { 1, "ma1", "&Scelta azienda", "SCELTA", GuardataBreve | ChiudeAnno, N },
    { 1, "max1", nullptr },
    { 1, "ma3", "&Nuova azienda", "APRIAZ", GuardataBreve, N },
    { 1, "max", nullptr },
    { 1, "ma2", "&Esci", nullptr, NonModale, N, esci },

    { 0, "mb", "&Prima nota" },
    { 1, "mb1", "&Registrazione" },
    { 2, "mbb1", "Movimento &generico", "MCMG" },
    { 2, "mbb2", "Fattura &vendita", "mcfv" },
    { 2, "mbb3", "Fattura &acquisto", "MCFA" },
    { 2, "mbb4", "&Corrispettivo", "mcco" },
    { 2, "mbb5", "Nota c&redito cliente", "mccv" },
    { 2, "mbb6", "Nota cr&edito fornitore", "mcca" },
    { 2, "mbb7", "&Incasso fattura", "MCIF" },
    { 2, "mbb8", "&Pagamento fattura", "MCPF" },
    { 2, "mbb9", "Ca&usali automatizzate", "MCXX" },
    { 2, "rege1", "Fa&ttura acquisto in Euro", "MCFA3" },
    { 2, "rege2", "N&ota credito fornitore in Euro", "mcca3" },
    { 2, "rege3", "Movi&mento generico in Euro", "MCMG3" },
    { 1, "mb2", "&Visualizzazione", "VMC", Ripristina },
    { 1, "mb3", "R&evisione", "AMC", Guardata },
    { 1, "mb4", "&Stampa", "STMC" },
    { 1, "mb5", "S&tampa controllo", "STMC1" },
    { 1, "mb6", "&Causali automatizzate", "regxx", ConClessidra },
    { 1, "mb7", "Veri&fica", "VERPN" },
    { 1, "mb8", "V&ariazione riferimento partita", "VARRIFP", ConClessidra },
    { 1, "mb9", "A&nnullamento singola registrazione", "annsr", Guardata },

    { 0, "mc", "&Contabilità" },
    { 1, "mc1", "&Visualizzazione scheda", "visched", Ripristina },
    { 1, "mc2", "&Stampa scheda", "STSCHED" },
    { 1, "mc3", "V&isualizz. estratto conto", "vec", Ripristina },
    { 1, "mc5", "S&tampa estratto conto", "STEC" },
    { 1, "mc6", "Stampa &bilancio", "BIL" },
    { 1, "mc7", "&Giornale contabilità", "STGC" },
    { 1, "mc8", "&Progressivi contabili", "PROGRES", ConClessidra },
    { 1, "mc12", "&Dati aziendali", "REGDATI", ConClessidra },
    { 1, "mc14", "&Registraz. dati bilancio CEE", "REGCEE" },
    // The program hands over the build of the EEC balance sheet in the spreadsheet.
    { 1, "mc15", "Bi&lancio CEE", "Foglio", ConClessidra },

    { 0, "md", "P&iano conti" },
    { 1, "md1", "&Registrazione", "RPC", ConClessidra },
    { 1, "md2", "&Variazione", "VARPC", ConClessidra },
    { 1, "md3", "V&isualizzazione", "VISPC", Ripristina },
    { 1, "md4", "&Annullamento", "anpc", Guardata },
    { 1, "md5", "&Stampa", "STPC" },
    { 1, "mc9", "Ric&ostruzione progressivi", "RICO", Guardata },
    { 1, "sott5", "S&ottoconti più usati", "REGFACIL", ConClessidra },

    { 0, "me", "I&va" },
    { 1, "me1", "&Registrazione tabella", "rtiva", Guardata | Normale },
    { 1, "me2", "&Visualizzazione tabella", "vistiva", Ripristina },
    { 1, "me3", "R&egistro iva vendite", "STRIV" },
    { 1, "me4", "Re&gistro iva acquisti", "STRIA" },
    { 1, "me13", "Registr&o iva corrispettivi", "STRIC" },
    { 1, "me5", "&Liquidazione ", "LIQIVA", ConClessidra },
    { 1, "me6", "L&iquidazione annuale", "LIQIVA1", Modale },
    { 1, "me6bb", "Li&quidazione singolo registro", "LIQIVASR", ConClessidra },
    { 1, "me7", "&Situazione iva", "VIVA", ConClessidra },
    { 1, "m277", "Rie&pilogo corrispettivi", "RIEPCORR", ConClessidra },
    { 1, "me8", "Registra&z. credito anno prec.", "REGCRED" },
    { 1, "me9", "&Allegato clienti", "elc" },
    { 1, "me10", "Allega&to fornitori", "ELF" },
    { 1, "me15", "Registrazione &manuale", "RMIVA", ConClessidra },
    { 1, "me16", "A&nnullamento registrazione", "ANNRIVA" },
    { 1, "VARSIASFAGFSGA", "Variazione sal&do liquidazione", "varsi", Guardata | Normale },

    { 0, "ss", "&Scadenzari" },
    { 1, "ss1", "&Registrazione", "REGSCA", ConClessidra },
    { 1, "ss2", "&Variazione", "VARSCA", ConClessidra },
    { 1, "ss3", "V&isualizzazione", "VISSCA" },
    { 1, "ss4", "&Stampa", "STSCAD" },

    { 0, "mq", "C&lienti" },
    { 1, "mq1", "&Visualizzazione", "VISCLI", ConClessidra | SvuotaNome },
    { 1, "mq2", "&Registrazione", "RCLIENTE", ConClessidra },
    { 1, "mq4", "V&ariazione", "VARCLI", ConClessidra | SvuotaNome },
    { 1, "mq3", "&Stampa parametrica ", "sps" },

    { 0, "mr", "&Fornitori" },
    { 1, "mr1", "&Visualizzazione", "visforn", ConClessidra },
    { 1, "mr2", "&Registrazione", "regforn", ConClessidra },
    { 1, "mr3", "V&ariazione", "varforn", ConClessidra | SvuotaNome },
    { 1, "mr4", "&Stampa parametrica", "spsforn" },

    { 0, "m7", "Va&rie" },
    { 1, "magend", "&Agenda", "AGENDA", ConClessidra },
    { 1, "m7ff", "&Foglio elettronico", "Foglio", ConClessidra },
    { 1, "m7aa", "&Parametri", "Parges", ConClessidra },
    { 1, "mf", "&Gestione fine/inizio anno" },
    { 2, "mf1", "&Apertura archivi nuovo anno", "APANNO", Guardata },
    { 2, "mf2", "A&ggiornamento saldi iniziali", "agg", Guardata },
    { 2, "mf3", "&Chiusura conti economici", "CHE", Guardata },
    { 2, "mf4", "C&hiusura conti patrimoniali", "CHP", Guardata },
    { 2, "mf5", "&Trasferimento partite aperte", "TRAPA", Guardata },
    { 2, "mf6", "&Bilancio apertura conti patrimoniali", "BAP", Guardata },
    { 1, "g2", "C&ondizioni pagamento", "REGPAG", ConClessidra },
    { 1, "mf7", "Cop&ia archivi", "COPIAPC", ConClessidra },
    { 1, "m7dd", nullptr },
    { 1, "m7c", "Ca&ncellazione archivi", "cancella", Guardata },
    { 1, "mdlll", nullptr },
    { 1, "back10", "&Backup archivi", "BACK1", Guardata, B },
    { 1, "back20", "&Ripristino archivi", "BACK2", Guardata, B },
    { 1, "lll99", nullptr },
    { 1, "val1", "&Verifica archivi", "VALL1", Guardata, V },
    { 1, "val2", "R&icostruzione indici", "VALL2", Guardata, V },
    { 1, "val3", "Ripara arc&hivi", "VALL3", Guardata, V },

    { 0, "m8", "?" },
    { 1, "fff1", "Guida               F1", nullptr, NonModale, N, guida },
    { 1, "m8b", "&Informazioni su ...", "primo", ConClessidra, M },
};
// clang-format on

const Riga* riga(const QString& codice)
{
    // The comparison is case-sensitive and the first match wins, so each code must stay unique in
    // the table.
    for (const Riga& v : kVoci) {
        if (codice == QLatin1String(v.codice)) return &v;
    }
    return nullptr;
}

// The error number of the failure that stopped a window's loading.
int numeroErrore(const std::exception& e)
{
    // The program's own run-time errors keep their number; other exceptions are mapped to 7 or 5,
    // so that the message always has a number to show.
    if (const auto* r = dynamic_cast<const ErroreRuntime*>(&e)) return r->numero();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return 7; // out of memory
    return 5; // an invalid call
}

void segnalaCaricamento(Trappola t, int numero)
{
    switch (t) {
    case Trappola::Backup:
        MsgBox(
            QStringLiteral("Impossibile caricare il modulo. Leggere la guida alla voce backup per "
                           "istruzioni."),
            vbCritical);
        break;
    case Trappola::Verifica:
        MsgBox(QStringLiteral("Errore nel caricamento del modulo"), vbCritical);
        break;
    // Takes Modulo; Nessuna does not get here, because inTrappola runs such items outside its try
    // block.
    default:
        MsgBox(QStringLiteral("Impossibile caricare il modulo. ") + Str(numero), vbCritical);
        break;
    }
}

// A run-time failure of passi is reported by the item's trap; an item without a trap lets it
// through.
void inTrappola(Trappola t, const std::function<void()>& passi)
{
    if (t == Trappola::Nessuna) {
        passi();
        return;
    }
    try {
        passi();
    } catch (const std::exception& e) {
        segnalaCaricamento(t, numeroErrore(e));
    }
}

// Closes the three archives pc, pr and ct under the hourglass, which lasts until the function
// returns. Both ways to the company choice, the menu item and SceltaAzienda, come through here.
void chiudiAnno()
{
    Clessidra clessidra;
    ChiudiArchivi(
        { { catalogo::pc, hPc, 106 }, { catalogo::pr, hPr, 107 }, { catalogo::ct, hCt, 108 } });
}

// The replacement functions by item code. The table is built on first use, so it can be filled at
// any point of start-up.
std::map<QString, std::function<void()>>& azioni()
{
    static std::map<QString, std::function<void()>> tabella;
    return tabella;
}

void esegui(const Riga& v)
{
    // The guards come first: a refused click must leave the year's archives open and every window
    // as it was.
    if ((v.modo & GuardataBreve) && !Guardia(kGuardiaBreve)) return;
    if ((v.modo & Guardata) && !Guardia(kGuardia)) return;
    // This runs outside the load trap, so a failure here is not reported as a window that could
    // not be loaded.
    if (v.modo & ChiudeAnno) chiudiAnno();
    // Null for a row without a window, such as ma2; its action returns before the name is used.
    const QString finestra = QString::fromLatin1(v.finestra);
    const bool modale = v.modo & (Modale | Guardata | GuardataBreve);
    {
        // The inner block limits the hourglass to the load and the show: it is destroyed before
        // the pointer is reset below.
        std::optional<Clessidra> clessidra;
        if (v.modo & ConClessidra) clessidra.emplace();
        inTrappola(v.trappola, [&] {
            if (v.azione) {
                v.azione();
                return;
            }
            // A registered function replaces only the window. The guards, the hourglass and the
            // trap of the row still apply, but gNomeTrovato is not emptied for it.
            if (const auto a = azioni().find(QString::fromLatin1(v.codice)); a != azioni().end()) {
                a->second();
                return;
            }
            // Emptied before the window loads, so that a name left by an earlier search is not
            // there when it starts.
            if (v.modo & SvuotaNome) gNomeTrovato.clear();
            if (modale)
                MostraFinestraModale(finestra);
            else
                MostraFinestra(finestra, v.modo & Ripristina);
        });
    }
    // Also reached after a trapped load failure, since inTrappola has by then reported it and
    // returned.
    if (v.modo & Normale) PuntatoreNormale();
}

} // namespace

// Searches the main window at any depth, so menu items and toolbar buttons are found alike. A menu
// shares its code with its own action, but the search by type returns the action.
QAction* Voce(const QString& nome)
{
    MDIForm1* f = MDIForm1::Principale();
    return f ? f->findChild<QAction*>(nome) : nullptr;
}

void ImpostaAzione(const QString& codice, std::function<void()> azione)
{
    // Keyed by item, not by window: mc15 and m7ff both open Foglio, and a function given for mc15
    // leaves m7ff opening the window.
    if (azione)
        azioni()[codice] = std::move(azione);
    else
        azioni().erase(codice);
}

void Clic(const QString& codice)
{
    // An unknown code does nothing.
    if (const Riga* v = riga(codice)) esegui(*v);
}

void MostraFinestraModale(const QString& nome)
{
    // The QPointer turns null if the window is destroyed while it is shown, and the delete below
    // then does nothing instead of freeing it twice.
    QPointer<QWidget> w(moduli::Crea(nome));
    MostraModale(w);
    delete w;
}

void SceltaAzienda()
{
    chiudiAnno();
    MostraFinestraModale(QStringLiteral("SCELTA"));
}

bool Guardia(const QString& testo)
{
    // The main window counts as one, so a second visible window is enough to refuse.
    if (FinestreVisibili() <= 1) return true;
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Zelvo"));
    return false;
}

QMdiSubWindow* Aperta(const QString& nome)
{
    MDIForm1* f = MDIForm1::Principale();
    if (!f) return nullptr;
    for (QMdiSubWindow* s : f->area()->findChildren<QMdiSubWindow*>()) {
        // The inner widget carries the name, not the frame around it; a frame without a widget is
        // passed over.
        if (s->widget() && s->widget()->objectName() == nome) return s;
    }
    return nullptr;
}

QWidget* ApertaAParte(const QString& nome)
{
    MDIForm1* f = MDIForm1::Principale();
    if (!f) return nullptr;
    // Only direct children that are windows in their own right count, which is how MostraFinestra
    // attaches the agenda; an embedded control of the same name is skipped.
    for (QWidget* w : f->findChildren<QWidget*>(nome, Qt::FindDirectChildrenOnly)) {
        if (w->isWindow()) return w;
    }
    return nullptr;
}

void MostraFinestra(const QString& nome, bool ripristina)
{
    MDIForm1* f = MDIForm1::Principale();
    if (!f) return;
    if (nome == QLatin1String("AGENDA")) {
        QWidget* w = ApertaAParte(nome);
        if (!w) {
            w = moduli::Crea(nome);
            // Qt::Window keeps it a separate window although the main window owns it, and destroys
            // it along with the main window. setParent hides the widget, so the show below must
            // follow it.
            w->setParent(f, Qt::Window);
        } else if (ripristina && w->isMinimized()) {
            w->showNormal();
        }
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    QMdiSubWindow* s = Aperta(nome);
    if (!s) {
        s = f->area()->addSubWindow(moduli::Crea(nome));
    } else if (ripristina && s->isMinimized()) {
        s->showNormal();
    }
    // The frame and the widget inside have separate visibility: a loaded window whose widget was
    // hidden would come back as an empty frame if only the frame were shown.
    s->widget()->show();
    s->show();
    f->area()->setActiveSubWindow(s);
}

// Each row lists what must not be opened beside its window. With MCFA and false, mbb6, rege1,
// rege2 and pn5 are disabled in that order; the same call with true enables them again.
void AbilitaAcquisti(const QString& finestra, bool abilitate)
{
    struct Acquisto {
        const char* finestra;
        std::array<const char*, 5> voci; // in the order they are switched; nullptr after the last
    };
    static const Acquisto acquisti[] = {
        { "MCFA", { "mbb6", "rege1", "rege2", "pn5" } },
        { "mcca", { "mbb3", "pn3", "rege1", "rege2" } },
        { "MCFA3", { "mbb6", "pn5", "mbb3", "pn3", "rege2" } },
        { "mcca3", { "mbb3", "pn3", "mbb6", "pn5", "rege1" } },
    };
    for (const Acquisto& a : acquisti) {
        if (finestra != QLatin1String(a.finestra)) continue;
        for (const char* nome : a.voci) {
            // Shorter lists are padded with nullptr by the array's initialisation; a full list of
            // five ends with the array.
            if (!nome) break;
            // A name the main window lacks is skipped, and the rest are still switched.
            if (QAction* v = Voce(QLatin1String(nome))) v->setEnabled(abilitate);
        }
    }
}

} // namespace menu

// Walks the table once, so the order of its rows is the order on screen. A level 1 row goes to the
// last bar menu and a level 2 row to the last submenu, which must therefore come before its items.
void InstallaMenu(MDIForm1& f)
{
    QMenuBar* barra = f.menuBar();
    QMenu* corrente = nullptr;
    QMenu* sottomenu = nullptr;
    for (const auto& v : menu::kVoci) {
        const QString codice = QLatin1String(v.codice);
        if (v.livello == 0) {
            corrente = barra->addMenu(QString::fromUtf8(v.caption));
            corrente->setObjectName(codice);
            // The menu and its action are two objects, and Voce looks for the action, so both get
            // the code.
            corrente->menuAction()->setObjectName(codice);
            continue;
        }
        QMenu* dove = v.livello == 2 ? sottomenu : corrente;
        QAction* a = nullptr;
        if (!v.caption) {
            // Separators get a code as object name too, through the common line at the end of the
            // loop.
            a = dove->addSeparator();
        } else if (!v.finestra && !v.azione) {
            // The heading opens nothing itself: mb1 only becomes the place for the level 2 rows
            // after it, mbb1 to rege3.
            sottomenu = dove->addMenu(QString::fromUtf8(v.caption));
            sottomenu->setObjectName(codice);
            a = sottomenu->menuAction();
        } else {
            a = dove->addAction(QString::fromUtf8(v.caption));
            // The code is captured by value because the loop's variable is gone by the time of the
            // click. With the main window as context, the connection ends when that window is
            // destroyed.
            QObject::connect(a, &QAction::triggered, &f, [codice] { menu::Clic(codice); });
        }
        a->setObjectName(codice);
    }

    CreaPop3(&f);
    // The handler given to the edit controls may outlive the main window that owns the menu; the
    // QPointer then reads null and no menu opens.
    QPointer<QMenu> pop1 = CreaPop1(&f);
    campi::ImpostaMenuModifica([pop1](const QPoint& dove) {
        if (pop1) pop1->exec(dove);
    });
}
