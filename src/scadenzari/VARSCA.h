#pragma once
// Due-date change: the amount and due date of a listed instalment rewritten, or the instalment
// deleted.

#include "archivio/scadenze.h"

#include <QWidget>

class CampoData;
class CampoNumero;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShowEvent;

class VARSCA : public QWidget {
    Q_OBJECT
public:
    VARSCA();

    QGroupBox* Frame1;
    QRadioButton* Option1; // "Clienti rimesse dirette"
    QRadioButton* Option2; // "Clienti ricevute bancarie"
    QRadioButton* Option3; // "Fornitori"
    QLabel* Label1; // "Dalla scadenza:"
    CampoData* TEXT1; // the from date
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

    void Option1_Click();
    void option2_Click();
    void Option3_Click();
    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void List1_Click();
    void text3_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void Azzera();
    void Elenca();
    Scadenzario scelto() const;
    QString chiaveScelta() const;
    bool m_caricata = false;
};
