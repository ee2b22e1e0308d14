#pragma once
// The sample company's first year chosen with "today" on 15 June 2001 and the date mask of that
// year, as the entry windows of a test see them; the window under test is deleted at the end and
// the record manager's test seam emptied.

#include "piattaforma/vmx/vmx.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QPointer>

template <class Finestra> class FinestraDellAnno : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        gOggi = QStringLiteral("15/06/2001");
        gMascheraData = QStringLiteral("__/__/2001");
    }
    void TearDown() override
    {
        delete w.data();
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }

    QPointer<Finestra> w;
};
