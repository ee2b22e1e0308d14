/*
 * Fills and reads the company and year lists, tying each company entry to its registry code by the
 * item data, so that choices rest on the code and not on the name. A list is filled first, then a
 * code is read from it to fill the years. Before a job acts on the choice, AziendaConfermata locks
 * the registry record and compares it with what the list showed.
 */
#include "manutenzione/elencoaziende.h"

#include "archivio/aziende.h"
#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/originali.h"
#include "piattaforma/controlli/combo.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QComboBox>
#include <QLabel>

namespace elencoaziende {

void DimensionaElenchi(
    QLabel* etichettaAziende, QComboBox* aziende, QLabel* etichettaAnni, QComboBox* anni)
{
    aziende->setMinimumContentsLength(40);
    aziende->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    anni->setMinimumContentsLength(4);
    anni->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    etichettaAziende->setBuddy(aziende);
    etichettaAnni->setBuddy(anni);
}

void RiempiAziende(QComboBox* lista, int posizione)
{
    lista->clear();
    // A company is chosen by its slot in the registry: the slots listed must be those of the
    // registry the job then puts back.
    if (!RimettiOriginaliPrimaDiMostrare(lista->window(), catalogo::dataz,
            QStringLiteral("Le aziende non possono essere elencate")))
        return;
    for (const VoceAzienda& a : ElencoAziende(posizione)) {
        combo::Aggiungi(lista, a.nome);
        // The entry just added is the last one, so its code goes at count minus one.
        lista->setItemData(lista->count() - 1, a.codice);
    }
}

void RiempiAltreAziende(QComboBox* lista, int posizione)
{
    RiempiAziende(lista, posizione);
    const int i = lista->findData(gCodAzienda);
    // findData gives -1 when the working company is not listed, as after a refused fill.
    if (i >= 0) lista->removeItem(i);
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

void RiempiAnni(QComboBox* lista, const QString& codice, int posizione)
{
    lista->clear();
    for (const QString& anno : AnniAzienda(codice, posizione)) combo::Aggiungi(lista, anno);
}

bool SelezionaTesto(QComboBox* lista, const QString& testo)
{
    const int i = lista->findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) return false;
    lista->setCurrentIndex(i);
    return true;
}

bool AziendaConfermata(const QString& codice, const QString& nome, RecDataz& slot, int posizione)
{
    // Locked before it is read, so that no other workstation changes the name between the
    // comparison and the job. If the lock fails, the read is skipped and the lock's code is the
    // one reported.
    gEsitoArchivio = vmx::BloccaRecord(hDataz, codice);
    if (gEsitoArchivio == 0) {
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hDataz, 0, 1, codice, valore, chiave, slot);
    }
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, posizione);
        return false;
    }
    // A slot emptied by cancella has a blank ragsoc and so fails against the name shown.
    if (slot.ragsoc == nome && codice != gCodAzienda) return true;
    Errore(QStringLiteral("L'azienda è stata modificata da un'altra postazione"));
    return false;
}

void Errore(const QString& testo)
{
    Beep();
    MsgBox(testo, vbExclamation, QStringLiteral("Errore"));
}

} // namespace elencoaziende
