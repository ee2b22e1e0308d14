#include "piattaforma/controlli/lista.h"

#include "piattaforma/vmx/ordine.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPersistentModelIndex>

#include <algorithm>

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
        const QString testo = item(mezzo)->text();
        const int ordine = m_lunghezzaChiave < 0
            ? vmx::confrontaTesti(testo, riga)
            : vmx::confrontaChiavi(testo, riga, m_lunghezzaChiave);
        if (ordine <= 0)
            basso = mezzo + 1;
        else
            alto = mezzo;
    }
    insertItem(basso, riga);
    return basso;
}

void ListaOrdinata::ordinaComeIndice(int lunghezza)
{
    m_lunghezzaChiave = lunghezza;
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
        case QEvent::KeyPress: {
            if (o != m_lista) return false;
            const auto* tasto = static_cast<QKeyEvent*>(e);
            // Space chooses the outlined line, and only it: Qt would also search for a line
            // beginning with a blank, as most lines do, and move the outline there.
            if (tasto->keyCombination() == QKeyCombination(Qt::Key_Space)) {
                sceltaConSpazio();
                return true;
            }
            const Qt::KeyboardModifiers modi = tasto->modifiers() & ~Qt::KeypadModifier;
            if (modi == Qt::NoModifier && salto(tasto->key())) return true;
            if (!moltiScelte()) return false;
            // Where several lines may be chosen, each is chosen by itself: no key takes them
            // all at once.
            if (tasto->matches(QKeySequence::SelectAll)) return true;
            if (!tasto->text().isEmpty() && tasto->text().front().isPrint()
                && !(modi & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
                cercaSenzaScegliere(tasto->text());
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    // A list of many choices: there Qt's arrows shift the outline and leave the choices alone.
    bool moltiScelte() const
    {
        return m_lista->selectionMode() == QAbstractItemView::MultiSelection;
    }

    bool raggiungibile(int riga) const { return m_lista->item(riga)->flags() & Qt::ItemIsEnabled; }

    // Home, End, PageUp and PageDown. Qt leaves the outline where it is when the line they
    // reach is one that cannot be chosen, such as a blank line between blocks: the outline
    // goes on past it in the key's direction, or back to the nearest line that can be chosen.
    // With no line outlined, every key but End goes to the first line, as Qt's arrows do.
    bool salto(int tasto)
    {
        const int righe = m_lista->count();
        const int attuale = m_lista->currentRow();
        int meta;
        int verso;
        switch (tasto) {
        case Qt::Key_Home:
            meta = 0;
            verso = -1;
            break;
        case Qt::Key_End:
            meta = righe - 1;
            verso = 1;
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            verso = tasto == Qt::Key_PageDown ? 1 : -1;
            if (attuale < 0) {
                meta = 0;
                break;
            }
            const int altezza = std::max(1, m_lista->sizeHintForRow(attuale));
            const int pagina = std::max(1, m_lista->viewport()->height() / altezza - 1);
            meta = std::clamp(attuale + verso * pagina, 0, std::max(0, righe - 1));
            break;
        }
        default:
            return false;
        }
        int riga = -1;
        for (int r = meta; r >= 0 && r < righe && riga < 0; r += verso)
            if (raggiungibile(r)) riga = r;
        for (int r = meta - verso; r >= 0 && r < righe && riga < 0; r -= verso)
            if (raggiungibile(r)) riga = r;
        if (riga >= 0 && riga != attuale) {
            // Only where the outline is the choice does moving it choose.
            m_lista->selectionModel()->setCurrentIndex(m_lista->model()->index(riga, 0),
                m_lista->selectionMode() == QAbstractItemView::SingleSelection
                    ? QItemSelectionModel::ClearAndSelect
                    : QItemSelectionModel::NoUpdate);
        }
        return true;
    }

    // Qt makes the line found by the typed letters current as a click on it would, which in a
    // list of many choices takes it in or out. A list that chooses nothing moves the outline
    // alone.
    void cercaSenzaScegliere(const QString& testo)
    {
        m_lista->setSelectionMode(QAbstractItemView::NoSelection);
        m_lista->keyboardSearch(testo);
        m_lista->setSelectionMode(QAbstractItemView::MultiSelection);
    }

    void sceltaConSpazio()
    {
        const QModelIndex riga = m_lista->currentIndex();
        if (!riga.isValid() || !(riga.flags() & Qt::ItemIsSelectable)
            || m_lista->selectionMode() == QAbstractItemView::NoSelection)
            return;
        m_lista->selectionModel()->select(riga,
            moltiScelte() ? QItemSelectionModel::Toggle : QItemSelectionModel::ClearAndSelect);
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
