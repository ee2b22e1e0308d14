#pragma once
// Entry through an automated causal: the chosen schema lays out its accounts, additional
// descriptions and sides in a grid of 14 rows; the user types the amounts and the header, and
// "&Registra" checks that every account still exists and that the grid balances, then writes an
// ordinary generic movement through the registration writer.

#include <QWidget>
#include <array>

class CampoNumero;
class CampoTesto;
class QComboBox;
class QLabel;
class QPushButton;

class MCXX : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRighe = 14;

    MCXX();

    QLabel* Label5;
    QComboBox* Combo1; // "Causale"
    QLabel* Label1;
    CampoTesto* TEXT1; // "Data reg.:"
    QLabel* Label2;
    CampoTesto* text2; // "N. doc.:"
    QLabel* Label3;
    CampoTesto* text3; // "Data doc.:"
    QLabel* Label4;
    CampoTesto* text4; // "Descrizione:"
    QLabel* LabelConto;
    QLabel* LabelAgg;
    QLabel* LabelDare;
    QLabel* LabelAvere;
    std::array<CampoTesto*, kRighe> conto;
    std::array<CampoTesto*, kRighe> agg;
    std::array<CampoNumero*, kRighe> dare;
    std::array<CampoNumero*, kRighe> avere;
    QPushButton* Command1; // "&Registra"
    QPushButton* Command3; // "&Annulla"

    void Combo1_LostFocus();
    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    // The checks of the leave handlers: each judges what its box holds as leaving it would,
    // telling the user why it refuses, and changes nothing.
    bool Combo1_Valido() const;
    bool TEXT1_Valido() const;
    bool text3_Valido() const;
    void Command1_Click();
    void Command3_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci();
    void Form_Load();
    bool m_caricata = false;
};
