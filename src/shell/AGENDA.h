#pragma once

#include <QWidget>

// The agenda: for now only its window, which start-up opens when the parameters ask for it.
class AGENDA : public QWidget {
    Q_OBJECT
public:
    explicit AGENDA(QWidget* parent = nullptr);
};
