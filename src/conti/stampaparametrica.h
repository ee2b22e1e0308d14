#pragma once
// The parametric listing of customers or suppliers: the user ticks the columns, may keep only
// the parties whose balance is not zero, and sends the listing to the printer, to the print
// preview or into the spreadsheet window. The customer and the supplier window differ only in
// their Parte.

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;

class StampaParametrica : public QWidget {
    Q_OBJECT
public:
    struct Parte {
        const char* nome; // the window's name
        const char* titolo;
        const char* livello; // "c" or "f": the only parties listed
        const char* intestazione; // the print's title
        const char* documento; // the print's name
    };

    static constexpr int kColonne = 12;

    QGroupBox* Frame1; // "Dati da stampare"
    QList<QCheckBox*> Check2; // the columns, 0 to 11
    QCheckBox* Check4; // "Solo con saldo finale diverso da zero"
    QCheckBox* Check1; // "Anteprima di stampa"
    QCheckBox* Check3; // "Carica dati nel foglio elettronico"
    QLabel* Label13; // the width of the ticked columns
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    // The width in characters of the ticked columns, as CalcolaLarghezza last worked it out.
    int Larghezza = 0;

    void Check2_Click(int indice);
    void Check1_Click();
    void Check3_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    explicit StampaParametrica(const Parte& parte);
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void CalcolaLarghezza();
    void CaricaFoglio();
    void stampa();
    // Whether the entry just read into rPc is a party of the listing.
    bool elencato() const;

    Parte m_parte;
    bool m_caricata = false;
};
