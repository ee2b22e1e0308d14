#pragma once
// Chart-of-accounts change: the description and the opening balance of an entry of any level,
// found by its description; the balance follows the new opening balance.

#include "conti/pianoconti.h"

#include <QString>
#include <QWidget>

class CampoTesto;
class QLabel;

class VARPC : public QWidget, public pianoconti::CampiVoce {
    Q_OBJECT
public:
    VARPC();

    QLabel* Label2; // "Mastro/Conto/Sottoconto"
    CampoTesto* text7;

    void text7_GotFocus();
    void text7_LostFocus();
    // The chart has the entry named: refusing it, the user hears the beep.
    bool text7_Valido() const;
    void Command1_Click();
    void Command3_Click();

    // The description the program gave the entry under that number when it set up the company;
    // empty for a number it does not set up.
    static QString DescrizionePredefinita(const QString& numero);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The judgement of text7_Valido, with the entry's number and record read into numero and
    // voce.
    bool text7_Valido(QString& numero, RecPc& voce) const;
    // The entry the next save rewrites, found by the last lookup; empty after a save or a
    // failed lookup, so that a save never rewrites an entry the user has not just chosen.
    QString contoScelto;
    QString descrizioneLetta;
    bool m_caricata = false;
};
