#pragma once
// VAT code table registration: the 25 rows of civa edited in place; "&Registra" refuses a code
// used twice and rewrites all 25 rows at once.

#include <QDialog>
#include <array>

class CampoNumero;
class CampoTesto;
class QCheckBox;
class QLabel;
class QPushButton;

class rtiva : public QDialog {
    Q_OBJECT
public:
    rtiva();

    QLabel* Label1; // "Codice"
    QLabel* Label2; // "Aliquota"
    QLabel* Label3; // "Indetraibile"
    QLabel* Label4; // "Descrizione"
    std::array<CampoTesto*, 25> Text1 {};
    std::array<CampoNumero*, 25> text2 {};
    std::array<QCheckBox*, 25> Check1 {};
    std::array<CampoTesto*, 25> Text4 {};
    QPushButton* Command1; // "&Registra"
    QPushButton* Command2; // "&Annulla"

    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    void Form_Load();
    bool m_caricata = false;
};
