#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class CampoTesto;
class Griglia;
class QComboBox;
class QFrame;
class QPushButton;

// The spreadsheet window: the grid F1Book1, its buttons, the zoom list, the sheet's name and
// the border palette. One at a time; other windows write into its grid.
class Foglio : public QWidget {
    Q_OBJECT
public:
    explicit Foglio(QWidget* parent = nullptr);
    ~Foglio() override;

    // The open spreadsheet window, nullptr when none.
    static Foglio* Istanza();
    // Its grid, nullptr when the window is not open.
    static Griglia* GrigliaAperta();
    // A newly opened window with an empty sheet, for a listing that fills one. The window open
    // now closes first through its own closing, which may ask to save the sheet; nullptr, and
    // that window left as it is, when the user keeps it.
    static Foglio* Nuovo();

    QPushButton* CSCmdBtn18; // "Nuovo foglio"
    QPushButton* CSCmdBtn1; // "Apri nuovo foglio"
    QPushButton* CSCmdBtn2; // "Salva foglio"
    QPushButton* CSCmdBtn4; // "Stampa"
    QPushButton* CSCmdBtn5; // "Taglia"
    QPushButton* CSCmdBtn6; // "Copia"
    QPushButton* CSCmdBtn7; // "Incolla"
    QPushButton* CSCmdBtn8; // "Ordina crescente"
    QPushButton* CSCmdBtn9; // "Ordina descrescente"
    QPushButton* CSCmdBtn3; // "Caratteri e colori"
    QPushButton* CSCmdBtn16; // "Colore sfondo cella"
    QPushButton* CSCmdBtn13; // "Allinea a sinistra"
    QPushButton* CSCmdBtn14; // "Centra"
    QPushButton* CSCmdBtn15; // "Allinea a destra"
    QPushButton* CSCmdBtn11; // "Centra fra le celle"
    QPushButton* CSCmdBtn10; // "Mostra/nasconde griglia"
    QPushButton* CSCmdBtn26; // "Bordi"
    QComboBox* Combo1;
    CampoTesto* TEXT1;
    QFrame* Frame1;
    QList<QPushButton*> bordo; // 0 to 11
    Griglia* F1Book1;

    int GrigliaVisibile = 1;
    int BordiVisibili = 0;
    int FoglioModificato = 0;

    // The user changed the sheet (also through the pop-up menu and the dialogs).
    void Modificato() { FoglioModificato = 1; }

    void Form_Load();
    void Combo1_Click();
    void TEXT1_LostFocus();
    void Allinea(int orizzontale);
    void CSCmdBtn3_Click();
    void CSCmdBtn5_Click();
    void CSCmdBtn6_Click();
    void CSCmdBtn7_Click();
    void CSCmdBtn16_Click();
    void CSCmdBtn10_Click();
    void CSCmdBtn26_Click();
    void bordo_Click(int indice);
    void Ordina(int chiave);
    void CSCmdBtn4_Click();
    void CSCmdBtn18_Click();
    void CSCmdBtn1_Click();
    // False when nothing was written: the dialog cancelled or the file not written.
    bool CSCmdBtn2_Click();
    void F5();

    // The window's first inner size; the grid takes whatever it is given.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPushButton* pulsante(
        const char* nome, const QString& testo, const QString& icona, int sinistra);
    QColor m_colore; // the colour dialog's last choice
    bool m_caricata = false;
};
