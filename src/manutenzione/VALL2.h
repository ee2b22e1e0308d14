#pragma once

#include "manutenzione/controlloarchivi.h"

class QLabel;

// Rebuild of the indexes of the archives of the working company year and of the installation.
class VALL2 : public FinestraControlloArchivi {
    Q_OBJECT
public:
    explicit VALL2(QWidget* parent = nullptr);

    QLabel* Label1;
};
