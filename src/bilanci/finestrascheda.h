#pragma once
// What the two account cards on the screen share (the card reached from the chart of accounts and
// the card of a line of the journal browse): the column heading over the account's journal lines,
// the four year figures its chart entry holds, the start date of the listing, and Esc closing the
// window. Each card lays the pieces out and finds its account in its own way.

#include "archivio/record.h"

#include <QString>
#include <QWidget>

class CampoTesto;
class QCloseEvent;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QListWidget;
class QShowEvent;

class FinestraScheda : public QWidget {
    Q_OBJECT
public:
    // Most lines a listing reads after the line on the start date.
    static constexpr int kRigheMassime = 500;

    QLabel* Label3 = nullptr; // the column heading
    QListWidget* List1 = nullptr;
    QLabel* Label4 = nullptr; // "Saldo iniz.:"
    QLabel* Label5 = nullptr; // "Prog. dare:"
    QLabel* Label6 = nullptr; // "Prog. avere:"
    QLabel* Label7 = nullptr; // "Saldo finale:"
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;

protected:
    FinestraScheda();

    // Makes the heading, the list and the figures. A card calls it once it has made its own
    // fields, so that they come first among the window's controls.
    void costruisciScheda();
    // The four figures with their captions, `colonne` caption-and-figure pairs a row.
    QGridLayout* valori(int colonne);
    // The year figures of `conto`; nullptr empties them.
    void mostraTotali(const RecPc* conto);
    // The start date being left: an untouched mask takes the first day of the year, and a date
    // outside the working year is emptied and keeps the focus (false).
    bool lasciaData(CampoTesto* data);
    // The check of the start date: whether lasciaData takes it, refusing it as lasciaData does
    // but changing nothing.
    static bool dataValida(const CampoTesto* data);
    // The lines of m_conto from `inizio` ("yyyymmdd") on, the reading positioned on `chiave`. False
    // when the journal could not be opened or read (reported): nothing is listed then.
    bool elenca(const QString& chiave, const QString& inizio);

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    QString m_conto; // the account whose lines the card lists

private:
    // Runs once, when the window is first shown.
    virtual void Form_Load() = 0;
    // The date left untouched, which stands for the first day of the year.
    static bool intatta(const CampoTesto* data);

    bool m_caricata = false;
};
