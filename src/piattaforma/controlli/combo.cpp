#include "piattaforma/controlli/combo.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>
#include <memory>

namespace combo {

void SuClic(QComboBox* lista, std::function<void()> gestore)
{
    // A user's choice emits currentIndexChanged (when the entry changes) and then activated,
    // within the same event; the program's emits only the first. The flag lets activated run
    // the handler only for the entry that was already selected. It is let go only once the
    // handler has returned: a box the handler shows runs the event loop, and a choice must not
    // run its handler twice.
    auto appenaGestito = std::make_shared<bool>(false);
    QObject::connect(
        lista, &QComboBox::currentIndexChanged, lista, [lista, gestore, appenaGestito](int indice) {
            if (indice < 0) return;
            *appenaGestito = true;
            const QPointer<QComboBox> ancora(lista);
            gestore();
            if (ancora)
                QMetaObject::invokeMethod(
                    lista, [appenaGestito] { *appenaGestito = false; }, Qt::QueuedConnection);
        });
    QObject::connect(lista, &QComboBox::activated, lista, [gestore, appenaGestito](int indice) {
        if (std::exchange(*appenaGestito, false) || indice < 0) return;
        gestore();
    });
}

void Aggiungi(QComboBox* lista, const QString& testo)
{
    const int selezionata = lista->currentIndex();
    const QSignalBlocker blocco(lista);
    lista->addItem(testo);
    if (selezionata < 0) lista->setCurrentIndex(-1);
}

} // namespace combo
