#pragma once
// Due-date view: the instalments of one schedule from a due date on.

#include "scadenzari/finestrascadenzario.h"

class QKeyEvent;
class QLabel;
class QListWidget;

class VISSCA : public FinestraScadenzario {
    Q_OBJECT
public:
    VISSCA();

    QLabel* Label2; // the column heading
    QListWidget* List1;

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Azzera();
    bool Elenca();
};
