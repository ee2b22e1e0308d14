#include "archivio/originali.h"

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "archivio/parametri.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/sostituzione.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

const QString kEstensione = QStringLiteral(".isd");

bool dellAzienda(const QString& file, const QString& codice)
{
    const QString nome = file.chopped(kEstensione.size());
    const Archivio* a = catalogo::daNomeFile(nome);
    if (!a) return false;
    if (codice.isEmpty()) return true;
    switch (a->forma) {
    case FormaNome::Installazione:
        return true;
    case FormaNome::Azienda:
        return nome.left(2) == codice;
    case FormaNome::AziendaAnno:
        return nome.mid(4, 2) == codice;
    }
    return true;
}

// True when the set a restore left pending holds a file for which `tocca` holds; a set that
// cannot be read may hold any archive.
bool inSospeso(const std::function<bool(const QString&)>& tocca)
{
    const std::optional<QStringList> file = sostituzione::InSospeso(gPercorsoDati);
    if (!file) return false;
    return file->isEmpty() || std::any_of(file->cbegin(), file->cend(), tocca);
}

class FiltroInput : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override { return e->isInputEvent(); }
};

// Keys and clicks given under the hourglass were meant for a window that is refused: they go
// neither into it nor into the box that says why.
void scartaInputInAttesa()
{
    FiltroInput filtro;
    QCoreApplication::instance()->installEventFilter(&filtro);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&filtro);
}

bool rimetti(const QString& rifiuto, bool finestraRifiutata = false)
{
    const QString param = QLatin1String(catalogo::param.codice) + kEstensione;
    const bool parametri = inSospeso([&param](const QString& f) { return f == param; });
    Clessidra clessidra;
    QString motivo;
    const bool rimessi = sostituzione::CompletaInterrotta(gPercorsoDati, &motivo);
    clessidra.fine();
    if (rimessi) {
        // What the program took from the parameters must come from the generation put back.
        if (parametri) RileggiParametri();
        return true;
    }
    if (finestraRifiutata) scartaInputInAttesa();
    Beep();
    MsgBox(rifiuto
            + QStringLiteral(": alcuni archivi originali, messi da parte da un ripristino non "
                             "riuscito, non sono ancora stati rimessi al loro posto. ")
            + motivo,
        vbExclamation, QStringLiteral("Errore"));
    return false;
}

bool rimettiPerArchivio(const Archivio& archivio, const QString& rifiuto, bool finestraRifiutata)
{
    const QString file = QLatin1String(archivio.codice) + kEstensione;
    return !inSospeso([&file](const QString& f) { return f == file; })
        || rimetti(rifiuto, finestraRifiutata);
}

void chiudiPresto(QWidget* finestra)
{
    QTimer::singleShot(0, finestra, [finestra] { ChiudiFinestra(finestra); });
}

// Closes a window refused before it shows, once it does: closed earlier, it would show all the
// same.
class ChiusuraAllaComparsa : public QObject {
public:
    explicit ChiusuraAllaComparsa(QWidget* finestra)
        : QObject(finestra)
    {
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* e) override
    {
        if (e->type() == QEvent::Show && oggetto == parent()) {
            chiudiPresto(static_cast<QWidget*>(oggetto));
            oggetto->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

bool OriginaliDaRimettere(const QString& codice)
{
    return inSospeso([&codice](const QString& f) { return dellAzienda(f, codice); });
}

bool RimettiOriginali(const QString& codice, const QString& rifiuto)
{
    return !OriginaliDaRimettere(codice) || rimetti(rifiuto);
}

bool RimettiOriginaliDi(const Archivio& archivio, const QString& rifiuto)
{
    return rimettiPerArchivio(archivio, rifiuto, false);
}

bool RimettiOriginaliPrimaDiMostrare(
    QWidget* finestra, const Archivio& archivio, const QString& rifiuto)
{
    if (rimettiPerArchivio(archivio, rifiuto, true)) return true;
    if (finestra->isVisible())
        chiudiPresto(finestra);
    else
        finestra->installEventFilter(new ChiusuraAllaComparsa(finestra));
    return false;
}
