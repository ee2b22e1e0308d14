#pragma once
// The account card on the screen: the year figures of one posting account as the chart of
// accounts holds them, and its journal lines from a date onwards.

#include <QString>
#include <QWidget>

class CampoTesto;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QListWidget;
class QShowEvent;

class visched : public QWidget {
    Q_OBJECT
public:
    visched();

    // Most lines a listing reads after the line on the start date.
    static constexpr int kRigheMassime = 500;

    QLabel* Label1; // "Sottoconto:"
    CampoTesto* text2;
    QLabel* Label2; // "Dalla data:"
    CampoTesto* text1;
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

    void text2_GotFocus();
    void text2_LostFocus();
    void TEXT1_GotFocus();
    void TEXT1_LostFocus();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();

    bool m_caricata = false;
    bool m_ricerca = false; // F5 or F9 has opened a search window from text2
    QString m_conto; // the account of the last lookup this window accepted
};
