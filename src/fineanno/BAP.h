#pragma once
// Opening entry of the balance-sheet accounts: for every entry of nature "p" with an opening
// balance, a line on its own side and one on a transit sub-account, in one registration of kind
// "ap"; only the transit lines are posted.

#include "fineanno/finestrachiusura.h"

class BAP : public FinestraChiusura {
    Q_OBJECT
public:
    explicit BAP(QWidget* parent = nullptr);
};
