#pragma once
// The account card of a line of the journal browse: the account named by gChiaveConto with the
// totals its chart entry holds, and its journal lines from a date on.

#include <QString>
#include <QWidget>

class CampoData;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QListWidget;
class QShowEvent;

class visched1 : public QWidget {
    Q_OBJECT
public:
    visched1();

    static constexpr int kRigheMassime = 500;

    QLabel* Label2; // the account's description
    QLabel* Label1; // "Dalla data:"
    CampoData* TEXT1;
    QLabel* Label3; // the column heading
    QListWidget* List1;
    QLabel* Label4; // "Saldo iniz.:"
    QLabel* Label5; // "Prog. dare:"
    QLabel* Label6; // "Prog. avere:"
    QLabel* Label7; // "Saldo finale:"
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;

    // The account of gChiaveConto: its description and totals, the list emptied.
    void CaricaConto();

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();

    bool m_caricata = false;
    QString m_conto; // the account the card shows
};
