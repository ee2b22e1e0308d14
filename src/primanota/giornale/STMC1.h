#pragma once
// The journal control print: the journal lines in the order of their numbers, from a number typed
// to the last line of the journal, each led by its number.

#include <QWidget>

class CampoTesto;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;
class VsPrinter;

class STMC1 : public QWidget {
    Q_OBJECT
public:
    STMC1();

    static constexpr int kPosizioneConto = 776;

    QLabel* Label1; // "Dal numero:"
    CampoTesto* Text1;
    QCheckBox* Check1; // "Anteprima di stampa"
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();

    // The print from the first line numbered `dal` or above ("" or 0 from the first) on the
    // surface, from the first heading to the closing rule; the caller begins and ends the
    // document.
    static void Stampa(VsPrinter& vs, const QString& dal);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_caricata = false;
};
