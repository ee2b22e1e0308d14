#pragma once
// The open-item references of one customer, supplier or agent: its lines that carry a
// reference, one block per reference; the chosen lines are grouped under the first one's
// reference, or freed from any.

#include "archivio/errori.h"

#include <QStringList>
#include <QWidget>

class CampoTesto;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

class VARRIFP : public QWidget {
    Q_OBJECT
public:
    VARRIFP();

    // Most entries of the reference index a fill reads.
    static constexpr int kLettureMassime = 1000;

    QLabel* Label1; // "Cliente/Fornitore"
    CampoTesto* Text1;
    QLabel* Label2; // the column heading
    QListWidget* List1;
    QPushButton* Command1; // "&Raggruppa"
    QPushButton* Command3; // "&Elimina"
    QPushButton* Command2; // "&Annulla"

    // The journal line key of each list row; empty for the separators. It grows with the list,
    // so every listed line keeps its own key.
    QStringList chiaviRighe;

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    // Its check: an account the chart lacks, or one that is no customer, supplier or agent,
    // beeps; nothing is changed.
    bool TEXT1_Valido() const;
    void Command1_Click();
    void Command3_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The party Text1 names, looked up in the chart (its key into `parte`) and judged: Assente,
    // with a beep, when the chart lacks it or it is no customer, supplier or agent; Fallita when
    // the chart could not be read (told).
    EsitoChiave giudicaParte(QString& parte) const;
    // The lines of the party typed; false when the party was refused (the focus back in its field)
    // or its lines could not be read (told), and nothing is listed.
    bool Riempi();
    // Rewrites the chosen lines with the reference of the first one (raggruppa) or with none,
    // in one unit of work; a failure leaves every line as it was.
    void CambiaRiferimenti(bool raggruppa);

    bool m_caricata = false;
};
