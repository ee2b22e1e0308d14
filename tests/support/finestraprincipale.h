#pragma once
// The program's main window for a test: shown and active while the object lives, the windows its
// menu opens found by name, and at the end the print preview a print may have left gone with it.

#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/risponditore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>

class PrincipaleProva {
public:
    PrincipaleProva() { mostraAttiva(&m_principale); }
    ~PrincipaleProva()
    {
        delete ANTEP::Caricata();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PrincipaleProva(const PrincipaleProva&) = delete;
    PrincipaleProva& operator=(const PrincipaleProva&) = delete;

    // The window the menu item `voce` opens, by its name, with the main window active again.
    template <class W> W* apri(const char* voce, const char* nome)
    {
        menu::Clic(QLatin1String(voce));
        const QMdiSubWindow* aperta = menu::Aperta(QLatin1String(nome));
        mostraAttiva(&m_principale);
        return aperta ? qobject_cast<W*>(aperta->widget()) : nullptr;
    }

private:
    MDIForm1 m_principale;
};
