#include "piattaforma/aiuto.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QShortcut>
#include <QUrl>
#include <QWidget>

namespace aiuto {
namespace {
QString gFile;
std::function<void(const QUrl&)> gApertura;
} // namespace

void ImpostaFile(const QString& percorso)
{
    gFile = percorso;
}

QString File()
{
    return gFile;
}

void Apri(int argomento)
{
    if (gFile.isEmpty()) return;
    QUrl indirizzo = QUrl::fromLocalFile(gFile);
    if (argomento > 0) indirizzo.setFragment(QString::number(argomento));
    if (gApertura)
        gApertura(indirizzo);
    else
        QDesktopServices::openUrl(indirizzo);
}

void Imposta(QWidget* finestra, int argomento)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), finestra);
    // Each MDI child has its own F1 among the main window's: only the one holding the focus.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f1, &QShortcut::activated, finestra, [argomento] { Apri(argomento); });
}

void ImpostaApertura(std::function<void(const QUrl&)> apertura)
{
    gApertura = std::move(apertura);
}

} // namespace aiuto
