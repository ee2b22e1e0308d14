#pragma once
// Closing of the balance-sheet accounts: every entry of nature "p" brought to 0 against a
// transit sub-account, in one registration of kind "cp". The window warns at every opening that
// the new year's opening balances must be up to date first.

#include "fineanno/finestrachiusura.h"

class CHP : public FinestraChiusura {
    Q_OBJECT
public:
    explicit CHP(QWidget* parent = nullptr);

protected:
    void Form_Load() override;
};
