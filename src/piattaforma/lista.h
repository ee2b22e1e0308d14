#pragma once
// A list box that keeps its lines in ascending text order whatever the order they are added
// in. The order is binary on the text, as the record manager's indexes keep it, so a list
// filled from an index shows its lines in the index's order.

#include <QListWidget>
#include <QString>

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
