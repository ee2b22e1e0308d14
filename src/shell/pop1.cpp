/*
 * Builds the edit menu and carries out its items on the focused control, through helpers that
 * treat line edits, editable combo boxes and the two kinds of multi-line box alike. Opening the
 * menu records the focused control in gAperto and sets which items are enabled; choosing an item
 * asks controllo for the control afresh.
 */
#include "shell/pop1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <optional>

namespace {

// A combo box that is not editable has no line edit and gives nullptr, like a control of another
// kind. A null w gives nullptr too, as qobject_cast passes null through.
QLineEdit* riga(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return nullptr;
}

// The text cursor of a multi-line box; std::nullopt for any other control.
std::optional<QTextCursor> cursore(QWidget* w)
{
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->textCursor();
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return t->textCursor();
    return std::nullopt;
}

// textCursor() returns a copy, so a selection made on it reaches the box only when it is set back
// here.
void impostaCursore(QWidget* w, const QTextCursor& c)
{
    if (auto* t = qobject_cast<QTextEdit*>(w)) t->setTextCursor(c);
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setTextCursor(c);
}

// The control the menu was opened over: while a pop-up menu is open nothing else takes the focus,
// but some window systems give the pop-up itself the activation and, once it closes, hand the
// focus back to the window only after the chosen item has run.
QPointer<QWidget> gAperto;

// gAperto serves only when no widget of the application has the focus; as a QPointer it turns null
// if its control is deleted.
QWidget* controllo()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w : gAperto.data();
}

// Zero means a control that can select but has nothing selected; std::nullopt means one with no
// selection to ask about.
std::optional<int> lunghezzaSelezione(QWidget* w)
{
    if (QLineEdit* l = riga(w)) return int(l->selectedText().size());
    if (auto c = cursore(w)) return c->selectionEnd() - c->selectionStart();
    return std::nullopt;
}

std::optional<QString> testoSelezionato(QWidget* w)
{
    if (QLineEdit* l = riga(w)) return l->selectedText();
    if (auto c = cursore(w)) return c->selection().toPlainText();
    return std::nullopt;
}

void sostituisciSelezione(QWidget* w, const QString& testo)
{
    if (QLineEdit* l = riga(w)) {
        // insert() first deletes the selected text, so an empty testo simply removes the
        // selection; insertText() below does the same.
        l->insert(testo);
    } else if (auto c = cursore(w)) {
        c->insertText(testo);
        impostaCursore(w, *c);
    }
}

void copia(QWidget* w)
{
    QClipboard* appunti = QGuiApplication::clipboard();
    // Cleared first, so a control without text leaves the clipboard empty instead of holding its
    // old contents.
    appunti->clear();
    if (auto testo = testoSelezionato(w)) appunti->setText(*testo);
}

QAction* voce(QMenu* menu, const char* nome, const QString& caption, void (*gestore)())
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(nome));
    QObject::connect(a, &QAction::triggered, menu, gestore);
    return a;
}

} // namespace

QMenu* CreaPop1(QWidget* parent)
{
    auto* pop1 = new QMenu(parent);
    pop1->setObjectName(QStringLiteral("pop1"));
    voce(pop1, "Poptaglia", QStringLiteral("Taglia"), Poptaglia_Click);
    voce(pop1, "popcopia", QStringLiteral("Copia"), popcopia_Click);
    voce(pop1, "popincolla", QStringLiteral("Incolla"), popincolla_Click);
    pop1->addSeparator()->setObjectName(QStringLiteral("pop1linea1"));
    voce(pop1, "popseleziona", QStringLiteral("Seleziona tutto"), popseleziona_Click);
    QObject::connect(pop1, &QMenu::aboutToShow, pop1, [pop1] { pop1_Click(pop1); });
    return pop1;
}

void pop1_Click(QMenu* pop1)
{
    gAperto = QApplication::focusWidget();
    const std::optional<int> lunghezza = lunghezzaSelezione(gAperto);
    // No length leaves the two items enabled, 0 disables them, and 5 selected characters enable
    // them.
    const bool selezione = !lunghezza || *lunghezza > 0;
    for (const char* nome : { "Poptaglia", "popcopia" }) {
        if (auto* a = pop1->findChild<QAction*>(QLatin1String(nome))) a->setEnabled(selezione);
    }
}

void Poptaglia_Click()
{
    QWidget* w = controllo();
    // The copy must come first: the next step removes the selected text.
    copia(w);
    sostituisciSelezione(w, QString());
}

void popcopia_Click()
{
    copia(controllo());
}

void popincolla_Click()
{
    sostituisciSelezione(controllo(), QGuiApplication::clipboard()->text());
}

void popseleziona_Click()
{
    QWidget* w = controllo();
    if (QLineEdit* l = riga(w)) {
        // With an input mask the displayed text can be longer than text(), which drops the blanks;
        // its length covers the whole field.
        l->setSelection(0, int(l->displayText().size()));
    } else if (auto c = cursore(w)) {
        c->select(QTextCursor::Document);
        impostaCursore(w, *c);
    }
}
