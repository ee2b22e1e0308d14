#pragma once
// Causal schema editor: a named schema of up to 14 rows (account, additional description, side)
// that the causal entry window lays out. Leaving the code loads its schema; "&Registra" stores
// what the window shows under the code, replacing a stored schema whole; "&Elimina" deletes the
// schema just loaded. The archive ax is opened and closed around each call.

#include "archivio/errori.h"

#include <QWidget>
#include <array>

class CampoTesto;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class regxx : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRighe = 14;

    regxx();

    QLabel* Label1;
    CampoTesto* TEXT1; // the causal code
    QLabel* Label2;
    CampoTesto* text2; // its description
    QLabel* LabelConto;
    QLabel* LabelAgg;
    std::array<CampoTesto*, kRighe> conto;
    std::array<CampoTesto*, kRighe> agg;
    std::array<QFrame*, kRighe> Frame1;
    std::array<QRadioButton*, kRighe> Option1; // "Dare"
    std::array<QRadioButton*, kRighe> Option2; // "Avere"
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Elimina"
    QPushButton* Command3; // "&Nuovo sottoconto"
    QPushButton* Command4; // "&Annulla"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    // Its check: a schema the archive could not be read for is refused (told with the archive
    // box).
    bool TEXT1_Valido() const;
    void conto_LostFocus(int i);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void costruisci();
    // The account of row i judged as its box judges it, changing nothing: an empty one passes;
    // one not in the chart, or a mastro or a conto, beeps (Assente); Fallita when the chart could
    // not be read (told).
    EsitoChiave esitoConto(int i) const;
    // Causal, description, accounts and additional descriptions emptied; the sides stay.
    void azzera();
    bool m_caricata = false;
};
