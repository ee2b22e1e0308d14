/*
 * Gives the shared check window its title, its success message and the VTVal call to run on an
 * archive name.
 */
#include "manutenzione/VALL1.h"

#include "piattaforma/vmx/utilitaarchivi.h"

VALL1::VALL1(QWidget* parent)
    : FinestraControlloArchivi(
        QStringLiteral("Verifica archivi"),
        [](const QString& nome) {
            QString report;
            qint32 extra = 0;
            return VTVal(nome, report, 0, extra);
        },
        QStringLiteral("Gli archivi sono corretti"), nullptr, parent)
{
}
