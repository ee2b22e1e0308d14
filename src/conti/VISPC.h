#pragma once
// Chart-of-accounts view: an entry found by its description, with its opening balance,
// progressives and balance, and its mastro and conto (or the nature of a mastro).

#include <QWidget>

class CampoTesto;
class QLabel;

class VISPC : public QWidget {
    Q_OBJECT
public:
    VISPC();

    QLabel* Label1;
    CampoTesto* text1;
    QLabel* Label19; // "Mastro:"
    QLabel* Label4;
    QLabel* Label2; // "Conto:"
    QLabel* Label3;
    QLabel* Label6; // "Saldo iniziale:"
    QLabel* Label15;
    QLabel* Label7; // "Prog. Dare:"
    QLabel* Label16;
    QLabel* Label8; // "Prog. Avere:"
    QLabel* Label17;
    QLabel* Label9; // "Saldo finale:"
    QLabel* Label18;

    void TEXT1_LostFocus();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    bool m_caricata = false;
};
