#include "shell/sessione.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/vmx/vmx.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QWidget>

#include <array>

int FinestreVisibili()
{
    int conto = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        const Qt::WindowType tipo = w->windowType();
        if (tipo != Qt::Window && tipo != Qt::Dialog) continue;
        ++conto;
        for (QMdiSubWindow* figlia : w->findChildren<QMdiSubWindow*>()) {
            // A form that hides itself leaves its frame in the area: that frame is no window.
            // A minimised frame hides its form too, and is a window.
            const bool nascosta
                = figlia->widget() && figlia->widget()->isHidden() && !figlia->isMinimized();
            if (figlia->isVisible() && !nascosta) ++conto;
        }
    }
    return conto;
}

void ChiudiSessione()
{
    Clessidra clessidra;
    ChiudiArchivi({ { catalogo::dataz, hDataz, 85 }, { catalogo::civa, hCiva, 86 },
        { catalogo::ct, hCt, 87 }, { catalogo::pc, hPc, 88 }, { catalogo::pr, hPr, 89 } });

    // A www that cannot be written only loses the preselection of the next start.
    QSaveFile www(gPercorsoDati + QStringLiteral("www"));
    if (www.open(QIODevice::WriteOnly)) {
        www.write((rDataz.ragsoc + QStringLiteral("\r\n")).toUtf8());
        www.commit();
    }
}
