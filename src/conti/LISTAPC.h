#pragma once
// The chart of accounts as a tree: the balance-sheet and the income-statement mastri, their
// conti and the conti's sottoconti, as the chart stood when the window opened. A view only: a
// click copies the node's text to the clipboard. Customers, suppliers and agents are left out.

#include <QHash>
#include <QString>
#include <QWidget>

class QShowEvent;
class QTreeWidget;
class QTreeWidgetItem;

class LISTAPC : public QWidget {
    Q_OBJECT
public:
    LISTAPC();

    QTreeWidget* TreeView1;

    void TreeView1_Expand(QTreeWidgetItem* nodo);
    void TreeView1_NodeClick(QTreeWidgetItem* nodo);

    // The node with that key ("piano", "patrimoniale", "x00001"...); nullptr when none.
    QTreeWidgetItem* Nodo(const QString& chiave) const { return m_nodi.value(chiave); }
    // Whether a node keeps its children in alphabetical order.
    static bool Ordinato(const QTreeWidgetItem* nodo);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    // Adds a node under the node keyed padre (a top node when padre is empty), in its place
    // when the parent is sorted; nullptr, nothing added, when the parent is missing or the key
    // is taken. An empty key adds a node no one can find.
    QTreeWidgetItem* aggiungi(const QString& padre, const QString& chiave, const QString& testo);
    bool scorri(const QString& livello, const QString& natura);

    QHash<QString, QTreeWidgetItem*> m_nodi;
    bool m_caricata = false;
};
