/*
 * Loads the chart of accounts into a tree when the window is first shown. Form_Load creates the
 * root and its two groups, then scorri reads the chart level by level and aggiungi hangs each
 * entry under its parent, found by key in m_nodi. The levels must be read from the top down, since
 * an entry whose parent isn't there yet is not added. A flag stored on each node tells aggiungi
 * whether to insert new children alphabetically or at the end.
 */
#include "conti/LISTAPC.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/vmx/vmx.h"

#include <QApplication>
#include <QClipboard>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The item data role that holds the sorted flag; a node that was never marked has no value there,
// which Ordinato reads as false.
constexpr int kOrdinato = Qt::UserRole + 1;
constexpr int kPosizioneLettura = 3159;
const QString kRadice = QStringLiteral("Piano dei conti");

bool precede(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Puts the children of a node in alphabetical order of their text; equal texts keep theirs.
// Children already in order are left in place, so their own expanded state stays.
void ordinaFigli(QTreeWidgetItem* nodo)
{
    const auto ordine = [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return precede(a->text(0), b->text(0));
    };
    bool inOrdine = true;
    // Compares neighbours and stops at the first pair in the wrong order; equal texts count as
    // ordered.
    for (int i = 1; i < nodo->childCount() && inOrdine; ++i)
        inOrdine = !ordine(nodo->child(i), nodo->child(i - 1));
    if (inOrdine) return;
    QList<QTreeWidgetItem*> figli = nodo->takeChildren();
    std::stable_sort(figli.begin(), figli.end(), ordine);
    nodo->addChildren(figli);
}

} // namespace

LISTAPC::LISTAPC()
    : TreeView1(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("LISTAPC"));
    setWindowTitle(QStringLiteral("Struttura piano dei conti"));
    setAttribute(Qt::WA_DeleteOnClose);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* strato = new QVBoxLayout(this);
    strato->setContentsMargins(0, 0, 0, 0);
    strato->addWidget(TreeView1);
    resize(sizeHint());
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &LISTAPC::TreeView1_Expand);
    connect(TreeView1, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* nodo) { TreeView1_NodeClick(nodo); });
}

QSize LISTAPC::sizeHint() const
{
    return { TwipsInPixel(5400), TwipsInPixel(6600) };
}

void LISTAPC::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_caricata) {
        m_caricata = true;
        Form_Load();
    }
}

bool LISTAPC::Ordinato(const QTreeWidgetItem* nodo)
{
    return nodo->data(0, kOrdinato).toBool();
}

QTreeWidgetItem* LISTAPC::aggiungi(
    const QString& padre, const QString& chiave, const QString& testo)
{
    if (!chiave.isEmpty() && m_nodi.contains(chiave)) return nullptr;
    QTreeWidgetItem* sopra = nullptr;
    if (!padre.isEmpty()) {
        sopra = m_nodi.value(padre);
        if (!sopra) return nullptr;
    }
    auto* nodo = new QTreeWidgetItem(QStringList { testo });
    if (!sopra) {
        TreeView1->addTopLevelItem(nodo);
    } else {
        // A sorted parent takes the new node before the first child that follows it, hence after
        // equal texts: with "Banca" and "Cassa" present, "banca" goes to place 1.
        int posto = sopra->childCount();
        if (Ordinato(sopra)) {
            posto = 0;
            while (posto < sopra->childCount() && !precede(testo, sopra->child(posto)->text(0)))
                ++posto;
        }
        sopra->insertChild(posto, nodo);
    }
    // Only keyed nodes can be found later as parents, or refused as duplicates.
    if (!chiave.isEmpty()) m_nodi.insert(chiave, nodo);
    return nodo;
}

void LISTAPC::Form_Load()
{
    PosizionaFinestra(this, Posizione::Alta);
    aggiungi(QString(), QStringLiteral("piano"), kRadice);
    for (const auto& [chiave, testo] :
        { std::pair { QStringLiteral("patrimoniale"), QStringLiteral("Mastri patrimoniali") },
            std::pair { QStringLiteral("economico"), QStringLiteral("Mastri economici") } }) {
        // Marked before the mastri are read, so that they are inserted in order. The root is left
        // unmarked and keeps its two groups in the order given here.
        if (QTreeWidgetItem* gruppo = aggiungi(QStringLiteral("piano"), chiave, testo))
            gruppo->setData(0, kOrdinato, true);
    }
    // Mastri, then conti, then sottoconti, so that each parent is in m_nodi before its children
    // are looked up. The && stops the loading at the first scan that fails.
    const bool letto = scorri(QStringLiteral("m"), QStringLiteral("p"))
        && scorri(QStringLiteral("m"), QStringLiteral("e"))
        && scorri(QStringLiteral("cc"), QString()) && scorri(QStringLiteral("s"), QString());
    // Part of the chart is not shown as the whole of it.
    if (!letto) {
        TreeView1->clear();
        // clear() on the tree has deleted the nodes, so the pointers in m_nodi must go too, or
        // Nodo would return dangling ones.
        m_nodi.clear();
    }
}

// One scan of the level index from the first entry of a level to the last; the mastri scans
// take only the mastri of their nature. False when a read failed (reported).
bool LISTAPC::scorri(const QString& livello, const QString& natura)
{
    QString valore, chiave;
    gEsitoArchivio = VmxGet(hPc, 7, 1, livello, valore, chiave, rPc);
    // Leaves the loop either at an entry of another level, with gEsitoArchivio still 0, or at a
    // read that returned no entry; ScansioneCompleta then tells the end of the index from a
    // failure.
    while (gEsitoArchivio == 0 && rPc.livello == livello) {
        QTreeWidgetItem* nodo = nullptr;
        if (livello == QLatin1String("m")) {
            if (rPc.natura == natura)
                nodo = aggiungi(natura == QLatin1String("p") ? QStringLiteral("patrimoniale")
                                                             : QStringLiteral("economico"),
                    QStringLiteral("x") + rPc.mastro, rPc.descrizione);
        } else if (livello == QLatin1String("cc")) {
            nodo = aggiungi(QStringLiteral("x") + rPc.mastro, QStringLiteral("x") + rPc.codice,
                rPc.descrizione);
        } else {
            // The first ten characters of the code name the conto: 000010000200003 belongs under
            // x000010000200000. The key is empty because nothing hangs below a sottoconto.
            nodo = aggiungi(QStringLiteral("x") + rPc.codice.left(10) + QStringLiteral("00000"),
                QString(), rPc.descrizione);
        }
        if (nodo) nodo->setData(0, kOrdinato, true);
        gEsitoArchivio = VmxGet(hPc, 7, 2, livello, valore, chiave, rPc);
    }
    return ScansioneCompleta(gEsitoArchivio, catalogo::pc.numero, kPosizioneLettura);
}

void LISTAPC::TreeView1_Expand(QTreeWidgetItem* nodo)
{
    // The root stays unsorted, since alphabetical order would put "Mastri economici" before
    // "Mastri patrimoniali".
    const bool ordinato = nodo->text(0) != kRadice;
    nodo->setData(0, kOrdinato, ordinato);
    if (ordinato) ordinaFigli(nodo);
}

void LISTAPC::TreeView1_NodeClick(QTreeWidgetItem* nodo)
{
    QClipboard* appunti = QApplication::clipboard();
    if (!appunti) return;
    appunti->clear();
    appunti->setText(nodo->text(0));
}
