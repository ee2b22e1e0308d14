#pragma once
// The journal browse: the journal lines of a period, of every kind or of one, a blank line
// between registrations; a double click or Enter on a line opens its account's card.

#include "primanota/giornale/opzionitipo.h"

#include <QWidget>

class CampoData;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QShowEvent;

class VMC : public QWidget {
    Q_OBJECT
public:
    VMC();

    QGroupBox* Frame1;
    giornale::Opzioni Option; // Option1 to Option9
    QLabel* Label1; // "Dalla data:"
    CampoData* TEXT1;
    QLabel* Label2; // "Alla data:"
    CampoData* text2;
    QLabel* Label3; // the column heading
    QListWidget* List1;

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void List1_DblClick();
    // The checks of "Alla data:"'s leave handler, which judges both dates as it would make them,
    // telling the user why it refuses and changing nothing.
    bool inizioValido() const;
    bool fineValida() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* e) override;

private:
    // The period as leaving "Alla data:" makes it: an untouched start is today, an untouched end
    // or one before the start is the start.
    QString inizio() const;
    QString fine() const;

    bool m_caricata = false;
};
