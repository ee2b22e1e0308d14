#pragma once
// Generic movement entry in euro: the entry window whose amounts are typed in euro with cents,
// then turned into whole lire by "&Converti in Lire" before "&Registra" can save them. The save
// is the entry window's, and the window goes back to euro entry after it.

#include "primanota/generici/MCMG.h"

class MCMG3 : public MCMG {
    Q_OBJECT
public:
    MCMG3();

    QPushButton* Command2; // "&Converti in Lire"

    void Command1_Click();
    void Command2_Click();

private:
    void Form_Load();
    // Euro entry: the amounts with two decimals, only the conversion enabled.
    void inEuro();
};
