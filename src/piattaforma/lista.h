#pragma once
// A list box that keeps its lines in ascending text order whatever the order they are added
// in. The order is binary on the text, as the record manager's indexes keep it, so a list
// filled from an index shows its lines in the index's order. Beside it, how a window hears of
// the line the user chooses in any list box, and takes a chosen line away.

#include <QListWidget>
#include <QString>

#include <functional>

class ListaOrdinata : public QListWidget {
    Q_OBJECT
public:
    explicit ListaOrdinata(QWidget* parent = nullptr);

    // Adds the line at its place; returns its row.
    int AddItem(const QString& riga);
    // The selected line; empty when no line is selected.
    QString Text() const;
    QStringList righe() const;
};

namespace lista {

// Runs `gestore` when the user chooses a line, with the mouse or with the keyboard, as a click
// on it does. A line that is only the current one, outlined but not selected, is no choice: the
// list takes the focus without outlining a line, so that the first arrow key chooses the first.
void SuScelta(QListWidget* l, std::function<void()> gestore);

// Takes the selected line out of the list. No line is selected afterwards: a second press of the
// button that removed it finds nothing chosen.
void TogliScelta(QListWidget* l);

} // namespace lista
