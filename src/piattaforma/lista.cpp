#include "piattaforma/lista.h"

#include <QEvent>
#include <QPersistentModelIndex>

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

namespace lista {
namespace {

class Scelta : public QObject {
public:
    Scelta(QListWidget* l, std::function<void()> gestore)
        : QObject(l)
        , m_lista(l)
        , m_vista(l->viewport())
        , m_gestore(std::move(gestore))
    {
        l->installEventFilter(this);
        l->viewport()->installEventFilter(this);
        connect(l, &QListWidget::itemSelectionChanged, this, [this] {
            const QList<QListWidgetItem*> scelte = m_lista->selectedItems();
            if (scelte.isEmpty()) return;
            m_appenaScelta = m_lista->indexFromItem(scelte.first());
            esegui();
        });
        // A click on the line already chosen shows it again; the click that chose it does not.
        connect(l, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
            const bool appena = m_lista->indexFromItem(i) == m_appenaScelta;
            m_appenaScelta = QPersistentModelIndex();
            if (!appena && i->isSelected()) esegui();
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Events still come while the list is being destroyed, when it is no list any more: it
        // is called into only on the two events that matter, which never come then.
        if (e->type() == QEvent::FocusIn && o == m_lista && m_lista->selectedItems().isEmpty())
            m_lista->setCurrentIndex(QModelIndex());
        else if (e->type() == QEvent::MouseButtonPress && o == m_vista)
            m_appenaScelta = QPersistentModelIndex();
        return false;
    }

private:
    void esegui()
    {
        // The handler may close the window, and the list with it.
        const std::function<void()> gestore = m_gestore;
        gestore();
    }

    QListWidget* m_lista;
    QObject* m_vista;
    std::function<void()> m_gestore;
    QPersistentModelIndex m_appenaScelta;
};

} // namespace

void SuScelta(QListWidget* l, std::function<void()> gestore)
{
    new Scelta(l, std::move(gestore));
}

void TogliScelta(QListWidget* l)
{
    const QList<QListWidgetItem*> scelte = l->selectedItems();
    // With the current line gone the list would choose the next one by itself.
    l->setCurrentRow(-1);
    qDeleteAll(scelte);
}

} // namespace lista
