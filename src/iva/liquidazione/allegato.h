#pragma once
// The annual list of customers or of suppliers, one window for both: for every party with a VAT
// number, the year's register lines summed into taxable amounts, VAT and amounts without tax,
// once for the invoices dated in the working year and once for those of other years, rounded
// to thousands and printed straight to the printer, 13 parties to a page.

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

class StampaAllegato : public QWidget {
    Q_OBJECT
public:
    // What tells the two lists apart.
    struct Elenco {
        const char* nome; // the window's name
        const char* titolo;
        bool fornitori; // purchase register ia, column D and the invoice counts; else sales iv
    };

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3; // suppliers only
    QLabel* Label4; // suppliers only
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4; // column D for suppliers, a fourth code of column C for customers
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();

protected:
    explicit StampaAllegato(const Elenco& elenco);
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();

    Elenco m_elenco;
    bool m_caricata = false;
};
