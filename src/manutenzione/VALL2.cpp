/*
 * Gives the shared check window a VTRebuild call to run on an archive name, and a bold notice
 * asking for backups before the user confirms.
 */
#include "manutenzione/VALL2.h"

#include "piattaforma/vmx/utilitaarchivi.h"

#include <QLabel>

namespace {

// The label is made without a parent because it is an argument of the base constructor, evaluated
// before the window exists.
QLabel* avviso()
{
    auto* l = new QLabel(QStringLiteral("Effettuare le copie di backup prima di confermare"));
    QFont f(QStringLiteral("MS Sans Serif"), 12);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

VALL2::VALL2(QWidget* parent)
    : FinestraControlloArchivi(
        QStringLiteral("Ricostruzione indici archivi"),
        [](const QString& nome) {
            QString report;
            qint32 primo = 0, secondo = 0;
            return VTRebuild(nome, report, 0, primo, secondo);
        },
        QStringLiteral("La ricostruzione degli indici è stata effettuata"), avviso(), parent)
    , Label1(findChild<QLabel*>()) // the notice is the window's only label
{
}
