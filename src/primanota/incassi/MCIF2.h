#pragma once
// Collection revision: the registration named by gRegistrazione shown in the collection window's
// fields and grid. Loading only reads; "&Registra" replaces the registration with what the window
// holds and "&Elimina" removes it, each as one unit under the lock on "mc", reopening the due
// dates it settled; leaving the window otherwise keeps it as it was. The payment revision MCPF2
// is this window with the payment descriptor.

#include "primanota/incassi/MCIF.h"

class MCIF2 : public MCIF {
    Q_OBJECT
public:
    MCIF2();

    void Command1_Click();
    void Command4_Click();

protected:
    explicit MCIF2(const incassi::Revisione& r);

private:
    void Form_Load();

    bool m_letta = false; // the registration was read whole
};
