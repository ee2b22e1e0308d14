#pragma once
// The journal listing print: the journal lines of a period, with the debit and credit totals of
// the period and the progressive totals of the year.

#include <QWidget>

class CampoData;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;
class VsPrinter;

class STMC : public QWidget {
    Q_OBJECT
public:
    STMC();

    static constexpr int kPosizioneConto = 653;

    QLabel* Label1; // "Dalla data:"
    CampoData* text1;
    QLabel* Label2; // "Alla data:"
    CampoData* text2;
    QCheckBox* Check2; // "Anteprima di stampa"
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void Command1_Click();
    void Command2_Click();

    // The print from `inizio` to `fine` ("yyyymmdd") on the surface, from the first heading to the
    // totals; the caller begins and ends the document.
    static void Stampa(VsPrinter& vs, const QString& inizio, const QString& fine);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_caricata = false;
};
