/*
 * Fills the main window's toolbar from a table and turns clicks on it into program actions.
 * InstallaBarra creates one action per row and names it by its key; a click reaches
 * Toolbar1_ButtonClick, which passes that name to clic, and clic opens a window, runs a menu item
 * or acts directly. The pn button shows or hides the nine entry shortcuts, with their state kept
 * as a property of Toolbar1. The status bar's double click and its F5 hint are handled here too.
 */
#include "shell/barra.h"

#include "archivio/globali.h"
#include "piattaforma/calcolatrice.h"
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/barrastato.h"
#include "piattaforma/controlli/messaggi.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QToolBar>
#include <array>
#include <exception>

namespace {

const char* const kPrimaNota = "primaNotaVisibile";

struct Pulsante {
    // Becomes the action's object name, which clic compares and menu::Voce looks up, so spelling
    // and case count: "P20" is not "p20". A nullptr makes the row a separator.
    const char* chiave;
    const char* suggerimento;
    const char* icona; // the theme's name; nullptr: the short text stands in its place
    const char* testo;
};

// clang-format off
const Pulsante kPulsanti[] = {
    { "p4", "Esci", "application-exit", "Esci" },
    { "p5", "Parametri", "configure", "Parametri" },
    { "p6", "Foglio elettronico", "x-office-spreadsheet", "Foglio" },
    { "p7", "Estratto conto", "view-financial-account", "Estratto" },
    { "p8", "Cerca cliente/fornitore", "edit-find", "Cerca" },
    { "p9", "Agenda", "view-calendar-agenda", "Agenda" },
    { "p10", "Calcolatrice", "accessories-calculator", "Calc" },
    { "P20", "Struttura piano dei conti", "view-list-tree", "Piano" },
    { "p11", "Disponi finestre", "window-duplicate", "Disponi" },
    { nullptr, nullptr, nullptr, nullptr },
    { "pn", "Prima nota", "document-edit", "Prima nota" },
    { "pn1", "Movimento generico", nullptr, "MG" },
    { "pn2", "Fattura vendita", nullptr, "FV" },
    { "pn3", "Fattura acquisto", nullptr, "FA" },
    { "pn4", "Nota credito cliente", nullptr, "NCC" },
    { "pn5", "Nota credito fornitore", nullptr, "NCF" },
    { "pn6", "Incasso fattura", nullptr, "IF" },
    { "pn7", "Pagamento fattura", nullptr, "PF" },
    { "pn8", "Corrispettivo", nullptr, "C" },
    { "pn9", "Causale automatizzata", nullptr, "CA" },
};
// clang-format on

// The menu items whose handlers pn1 to pn9 run.
const std::array<const char*, 9> kVociPrimaNota
    = { "mbb1", "mbb2", "mbb3", "mbb5", "mbb6", "mbb7", "mbb8", "mbb4", "mbb9" };

void primaNota(MDIForm1& f)
{
    QAction* pn = menu::Voce(QStringLiteral("pn"));
    // Before the first click the property does not exist and reads as false, which matches the
    // hidden buttons InstallaBarra leaves; the first click therefore shows them.
    const bool mostrati = !f.Toolbar1->property(kPrimaNota).toBool();
    // Qt has already toggled the checkable action by the time the click arrives. Setting the mark
    // from the property keeps it in step with the buttons' visibility, and setChecked does not
    // trigger the action again.
    pn->setChecked(mostrati);
    for (int i = 1; i <= 9; ++i) {
        if (QAction* b = menu::Voce(QStringLiteral("pn") + QString::number(i)))
            b->setVisible(mostrati);
    }
    f.Toolbar1->setProperty(kPrimaNota, mostrati);
}

void clic(MDIForm1& f, const QString& chiave)
{
    if (chiave == QLatin1String("p4")) {
        f.Esci();
    } else if (chiave == QLatin1String("p5")) {
        menu::MostraFinestra(QStringLiteral("Parges"));
    } else if (chiave == QLatin1String("p6")) {
        menu::MostraFinestra(QStringLiteral("Foglio"));
    } else if (chiave == QLatin1String("p7")) {
        menu::MostraFinestra(QStringLiteral("vec"));
    } else if (chiave == QLatin1String("p8")) {
        menu::MostraFinestra(QStringLiteral("TROVA"));
    } else if (chiave == QLatin1String("p9")) {
        menu::MostraFinestra(QStringLiteral("AGENDA"));
    } else if (chiave == QLatin1String("p10")) {
        calcolatrice::Avvia();
    } else if (chiave == QLatin1String("P20")) {
        menu::MostraFinestra(QStringLiteral("LISTAPC"));
    } else if (chiave == QLatin1String("p11")) {
        f.area()->cascadeSubWindows();
    } else if (chiave == QLatin1String("pn")) {
        primaNota(f);
    } else if (chiave.size() == 3 && chiave.startsWith(QLatin1String("pn"))) {
        // The key's last digit picks the menu item, and the table is not in numeric order: "pn4"
        // gives n = 4 and entry 3, "mbb5", while "pn8" gives entry 7, "mbb4". A last character
        // that is no digit gives -1, which the range test drops.
        const int n = chiave.back().digitValue();
        if (n >= 1 && n <= 9) menu::Clic(QLatin1String(kVociPrimaNota[n - 1]));
    }
}

} // namespace

void InstallaBarra(MDIForm1& f)
{
    for (const Pulsante& p : kPulsanti) {
        if (!p.chiave) {
            f.Toolbar1->addSeparator();
            continue;
        }
        QAction* a = f.Toolbar1->addAction(QString::fromUtf8(p.testo));
        a->setObjectName(QLatin1String(p.chiave));
        a->setToolTip(QString::fromUtf8(p.suggerimento));
        if (p.icona) a->setIcon(aspetto::IconaTema(QLatin1String(p.icona)));
    }
    // Must follow the loop above: the action is looked up by the name given there, and the result
    // is used at once.
    menu::Voce(QStringLiteral("pn"))->setCheckable(true);
    for (int i = 1; i <= 9; ++i)
        menu::Voce(QStringLiteral("pn") + QString::number(i))->setVisible(false);
    // One connection on the toolbar serves all its buttons; the action it passes tells them apart
    // by name.
    QObject::connect(f.Toolbar1, &QToolBar::actionTriggered, &f, Toolbar1_ButtonClick);
    QObject::connect(f.StatusBar1, &BarraStato::pannelloDoppioClic, &f, StatusBar1_PanelDblClick);
}

void Toolbar1_ButtonClick(QAction* Button)
{
    MDIForm1* f = MDIForm1::Principale();
    if (!f || !Button) return;
    // An exception must not leave a slot and travel through Qt's event loop, so it is stopped
    // here.
    try {
        clic(*f, Button->objectName());
    } catch (const std::exception&) {
        // The toolbar passes over whatever fails behind its buttons.
    }
}

void StatusBar1_PanelDblClick()
{
    // SCELTA clears gCodAzienda when it is left without a choice; the box then shows the label
    // alone.
    MsgBox(
        QStringLiteral("Codice azienda: ") + gCodAzienda, vbInformation, QStringLiteral("Zelvo"));
}

void MostraSuggerimentoF5()
{
    if (MDIForm1* f = MDIForm1::Principale())
        f->ImpostaPannello(2, QStringLiteral("F5 ricerca facilitata"));
}

void CancellaSuggerimentoF5()
{
    // The panel is emptied, not put back to what it held before the hint.
    if (MDIForm1* f = MDIForm1::Principale()) f->ImpostaPannello(2, QString());
}
