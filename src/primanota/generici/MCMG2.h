#pragma once
// Generic movement revision: the registration named by gRegistrazione shown in the entry
// window's fields and grid. Loading only reads; "&Registra" replaces the registration with what
// the window holds and "&Elimina" removes it, each as one unit under the lock on "mc"; leaving
// the window otherwise keeps it as it was.

#include "primanota/generici/MCMG.h"

class MCMG2 : public MCMG {
    Q_OBJECT
public:
    MCMG2();

    QPushButton* Command2; // "&Elimina"

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    bool m_daChiudere = false; // nothing there to revise
    bool m_letta = false; // the registration was read whole (or is no longer there)
};
