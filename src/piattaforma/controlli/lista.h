#pragma once
// A list box that keeps its lines in ascending text order whatever the order they are added
// in. The order is the record manager's (code point order), so a list filled from an index shows
// its lines in the index's order. Beside it, how any list box is
// made one the user picks a line from, how a window hears of the line chosen, and how lines
// are taken away.

#include <QListWidget>
#include <QString>

#include <functional>

// A list the user picks from (lista::DaScegliere).
class ListaOrdinata : public QListWidget {
    Q_OBJECT
public:
    explicit ListaOrdinata(QWidget* parent = nullptr);

    // Adds the line at its place, after the lines equal to it; returns its row.
    int AddItem(const QString& riga);
    // Lines that stand for the values of an index compare as its keys of length `lunghezza` do:
    // what lies past it and blanks at the end do not count. Lines added in the index's order then
    // keep it, equal values included. A negative length: the whole line compares.
    void ordinaComeIndice(int lunghezza);
    // The selected line; empty when no line is selected.
    QString Text() const;
    QStringList righe() const;

private:
    int m_lunghezzaChiave = -1; // none: the whole line compares
};

namespace lista {

// A line that is only the current one, outlined but not selected, is no choice: the list takes
// the focus without outlining a line unless one is chosen, so that the first arrow key chooses
// the first line (End the last) and what the user sees framed is what a button acts on. Space
// chooses the framed line and moves nothing. The movement keys pass by lines that are not
// enabled. In a list of many choices (MultiSelection) the arrows, Home, End, PageUp, PageDown
// and typed letters move the outline only, Space alone takes the outlined line in or out, and
// no key chooses every line at once.
void DaScegliere(QListWidget* l);

// Runs `gestore` when the user chooses a line, with the mouse or with the keyboard, as a click
// on it does. The list is made one to pick from, as above.
void SuScelta(QListWidget* l, std::function<void()> gestore);

// Takes the selected line out of the list. No line is selected afterwards: a second press of the
// button that removed it finds nothing chosen.
void TogliScelta(QListWidget* l);

// Leaves no line chosen nor current, so that lines taken out afterwards do not make the list
// choose another line in their place.
void NessunaScelta(QListWidget* l);

} // namespace lista
