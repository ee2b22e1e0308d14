#include "manutenzione/elencoaziende.h"

#include "archivio/aziende.h"
#include "piattaforma/combo.h"

#include <QComboBox>

namespace elencoaziende {

void RiempiAziende(QComboBox* lista)
{
    lista->clear();
    for (const VoceAzienda& a : ElencoAziende()) {
        combo::Aggiungi(lista, a.nome);
        lista->setItemData(lista->count() - 1, a.codice);
    }
}

QString CodiceScelto(const QComboBox* lista)
{
    return lista->currentIndex() < 0 ? QString() : lista->currentData().toString();
}

bool SelezionaCodice(QComboBox* lista, const QString& codice)
{
    const int i = lista->findData(codice);
    if (i < 0) return false;
    lista->setCurrentIndex(i);
    return true;
}

void RiempiAnni(QComboBox* lista, const QString& codice)
{
    lista->clear();
    for (const QString& anno : AnniAzienda(codice)) combo::Aggiungi(lista, anno);
}

bool SelezionaTesto(QComboBox* lista, const QString& testo)
{
    const int i = lista->findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    lista->setCurrentIndex(i);
    return true;
}

} // namespace elencoaziende
