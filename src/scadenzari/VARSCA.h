#pragma once
// Due-date change: the amount and due date of a listed instalment rewritten, or the instalment
// deleted.

#include "scadenzari/finestrascadenzario.h"

class CampoData;
class CampoNumero;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class VARSCA : public FinestraScadenzario {
    Q_OBJECT
public:
    VARSCA();

    QLabel* Label2; // the column heading
    QListWidget* List1;
    QLabel* Label3; // "Importo:"
    CampoNumero* text2;
    QLabel* Label4; // "Scadenza:"
    CampoData* text3;
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "&Varia"
    QPushButton* Command2; // "&Elimina"
    QPushButton* Command3; // "&Annulla"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void List1_Click();
    void text3_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

private:
    bool text3_Valido() const;
    void Azzera();
    bool Elenca();
    QString chiaveScelta() const;
};
