#include "piattaforma/lista.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPersistentModelIndex>

ListaOrdinata::ListaOrdinata(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    lista::DaScegliere(this);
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

class SenzaContorno : public QObject {
public:
    explicit SenzaContorno(QListWidget* l)
        : QObject(l)
        , m_lista(l)
    {
        l->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Events still come while the list is being destroyed, when it is no list any more: it
        // is called into only on taking the focus and on a key, which never come then.
        switch (e->type()) {
        case QEvent::FocusIn:
            // A current index set here, even an empty one, keeps the list from making its first
            // line current itself.
            if (o == m_lista && m_lista->selectedItems().isEmpty())
                m_lista->setCurrentIndex(QModelIndex());
            return false;
        case QEvent::KeyPress:
            // With no current line the list takes every move to the first line; End goes to
            // the last one all the same.
            if (o == m_lista
                && static_cast<QKeyEvent*>(e)->keyCombination() == QKeyCombination(Qt::Key_End)
                && !m_lista->currentIndex().isValid() && m_lista->count() > 0) {
                m_lista->setCurrentRow(m_lista->count() - 1);
                return true;
            }
            // Space chooses the outlined line, and only it: Qt would also search for a line
            // beginning with a blank, as most lines do, and move the outline there.
            if (o == m_lista
                && static_cast<QKeyEvent*>(e)->keyCombination() == QKeyCombination(Qt::Key_Space)) {
                sceltaConSpazio();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    void sceltaConSpazio()
    {
        const QModelIndex riga = m_lista->currentIndex();
        if (!riga.isValid() || !(riga.flags() & Qt::ItemIsSelectable)
            || m_lista->selectionMode() == QAbstractItemView::NoSelection)
            return;
        m_lista->selectionModel()->select(riga,
            m_lista->selectionMode() == QAbstractItemView::MultiSelection
                ? QItemSelectionModel::Toggle
                : QItemSelectionModel::ClearAndSelect);
    }

    QListWidget* m_lista;
};

class Scelta : public QObject {
public:
    Scelta(QListWidget* l, std::function<void()> gestore)
        : QObject(l)
        , m_lista(l)
        , m_vista(l->viewport())
        , m_gestore(std::move(gestore))
    {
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
        // The viewport is known by its address alone: it may be on its way out.
        if (e->type() == QEvent::MouseButtonPress && o == m_vista)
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

void DaScegliere(QListWidget* l)
{
    for (QObject* figlio : l->children())
        if (dynamic_cast<SenzaContorno*>(figlio)) return;
    new SenzaContorno(l);
}

void SuScelta(QListWidget* l, std::function<void()> gestore)
{
    DaScegliere(l);
    new Scelta(l, std::move(gestore));
}

void TogliScelta(QListWidget* l)
{
    const QList<QListWidgetItem*> scelte = l->selectedItems();
    NessunaScelta(l);
    qDeleteAll(scelte);
}

void NessunaScelta(QListWidget* l)
{
    // With the current line gone the list would choose the next one by itself.
    l->setCurrentRow(-1);
    l->clearSelection();
}

} // namespace lista
