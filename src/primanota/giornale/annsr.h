#pragma once
// The deletion of one registration from the journal only: the journal lines of the working year
// from a start date, 500 at a time, a blank line before each registration; the chosen line's
// registration is deleted after a question. Progressives, register lines, typed rows, due dates
// and counters stay as they are, as the window tells the user.

#include "archivio/record.h"

#include <QDialog>
#include <QList>
#include <QString>

class CampoData;
class QCloseEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

class annsr : public QDialog {
    Q_OBJECT
public:
    annsr();
    ~annsr() override;

    QLabel* Label1; // "Dalla data:"
    CampoData* TEXT1;
    QLabel* Label3; // the column heading
    QListWidget* List1;
    QPushButton* Command3; // "&>>"
    QPushButton* Command2; // "&Elimina"
    QPushButton* Command1; // "&Annulla"
    QLabel* Label2; // the two warning lines
    QLabel* Label4;

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    // Its check: the date as leaving would make it, refused as leaving refuses it, with nothing
    // changed.
    bool TEXT1_Valido() const;
    void Command3_Click();
    void Command2_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The registrations from the date on; false when the journal could not be read (reported).
    bool Riempi();
    // Under the lock on "mc": the registration read again, the checks that forbid deleting it,
    // then every journal line of it deleted in one unit of work.
    void Elimina(const QString& numreg);
    // True, after the user has been told, when the registration may not leave the journal alone:
    // an invoice with a settled due date, or a collection or payment that settled due dates.
    bool Rifiutata(const QString& numreg, const QList<RecMc>& righe);

    qint32 m_hMc = 0; // the journal, from the first list to the window's close
    bool m_caricata = false;
};
