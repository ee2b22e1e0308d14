#pragma once

#include "manutenzione/controlloarchivi.h"

// Verification of the archives of the working company year and of the installation.
class VALL1 : public FinestraControlloArchivi {
    Q_OBJECT
public:
    explicit VALL1(QWidget* parent = nullptr);
};
