#pragma once
// The VAT code table, read-only: code, rate, a mark for non-deductible VAT and description of
// each of its 25 rows. Esc closes it.

#include <QWidget>
#include <array>

class QFrame;
class QLabel;

class vistiva : public QWidget {
    Q_OBJECT
public:
    vistiva();

    QLabel* Label61; // "Codice"
    QLabel* Label62; // "Aliquota"
    QLabel* Label63; // "Indetraibile"
    QLabel* Label64; // "Descrizione"
    std::array<QLabel*, 25> Label1 {};
    std::array<QLabel*, 25> Label2 {};
    std::array<QLabel*, 25> Label3 {}; // "X", shown for non-deductible VAT
    std::array<QLabel*, 25> Label4 {};
    QFrame* Line1;
    QFrame* Line2;
    QFrame* Line3;
    QFrame* Line4;

    // A rate as the table shows it: no thousands separator, decimals only where it has them.
    static QString Aliquota(double aliquota);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    bool m_caricata = false;
};
