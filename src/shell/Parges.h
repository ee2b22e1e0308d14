#pragma once
// The parameters window: the installation's parameter record (print font, size and lines, the
// preview's zoom, the bars and the background of the main window, the search windows' rows, the
// minimum VAT due, the euro rate) and the file rr that chooses between one workstation and a
// network installation.

#include <QWidget>

class CampoNumero;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QShowEvent;
class QTabWidget;

class Parges : public QWidget {
    Q_OBJECT
public:
    explicit Parges(QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    // "Ambiente"
    QLabel* Label22; // the colour swatch
    QPushButton* Command8; // "..."
    QCheckBox* Check10; // "Mostra toolbar"
    QCheckBox* Check11; // "Mostra barra di stato"
    QCheckBox* Check12; // "Mostra agenda all'avvio del programma"
    CampoNumero* text100;
    QCheckBox* Check9; // "Visualizza anche descrizioni precedenti"
    // "Stampante"
    QListWidget* List3;
    CampoNumero* text50;
    CampoNumero* text51;
    QComboBox* Combo5;
    // "Contabile"
    CampoNumero* text1;
    CampoNumero* text200;
    // "Rete"
    QRadioButton* Option1; // "Monoutente"
    QRadioButton* Option2; // "Rete "
    QGroupBox* Frame1;
    QLabel* Label28;
    QPushButton* Command9; // "Sfoglia"
    QLabel* Label29; // the program's path on the server
    QLabel* Label8;

    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();
    void Command8_Click();
    void Command9_Click();
    void Option1_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void leggiRete();
    void text200_LostFocus();
    bool m_caricata = false;
};
