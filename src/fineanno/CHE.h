#pragma once
// Closing of the income-statement accounts: every entry of nature "e" brought to 0 against a
// transit sub-account, in one registration of kind "ce".

#include "fineanno/finestrachiusura.h"

class CHE : public FinestraChiusura {
    Q_OBJECT
public:
    explicit CHE(QWidget* parent = nullptr);
};
