#include "piattaforma/lista.h"

ListaOrdinata::ListaOrdinata(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

int ListaOrdinata::AddItem(const QString& riga)
{
    int basso = 0;
    int alto = count();
    while (basso < alto) {
        const int mezzo = (basso + alto) / 2;
        if (item(mezzo)->text() <= riga)
            basso = mezzo + 1;
        else
            alto = mezzo;
    }
    insertItem(basso, riga);
    return basso;
}

QString ListaOrdinata::Text() const
{
    const QList<QListWidgetItem*> scelte = selectedItems();
    return scelte.isEmpty() ? QString() : scelte.first()->text();
}

QStringList ListaOrdinata::righe() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out.append(item(i)->text());
    return out;
}
