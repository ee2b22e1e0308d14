#pragma once
// The journal revision list: the journal lines of a period, of every kind or of one, a blank
// line between registrations; "&Varia" hands the registration of the chosen line to the
// revision window of its kind, or cancels a closing or opening entry, and the list unloads.

#include "primanota/giornale/elencogiornale.h"
#include "primanota/giornale/opzionitipo.h"

#include <QDialog>

class CampoData;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

class AMC : public QDialog {
    Q_OBJECT
public:
    AMC();
    ~AMC() override;

    QLabel* Label1; // "Dalla data:"
    CampoData* TEXT1;
    QLabel* Label2; // "Alla data:"
    CampoData* text2;
    QGroupBox* Frame1;
    giornale::Opzioni Option; // Option1 to Option9
    QLabel* Label3; // the column heading
    QListWidget* List1;
    QPushButton* Command1; // "&Annulla"
    QPushButton* Command2; // "&Varia"
    QPushButton* Command3; // "&>>"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // The checks of "Alla data:"'s leave handler, which judges both dates as it would make them,
    // telling the user why it refuses and changing nothing.
    bool inizioValido() const;
    bool fineValida() const;

    void done(int esito) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The period as leaving "Alla data:" makes it: an untouched or empty start is today, an
    // untouched end or one before the start is the start.
    QString inizio() const;
    QString fine() const;
    void Form_Load();
    void chiudiGiornale();
    // A page of the list, shown only when the journal was read through to its end.
    // False when its read failed (reported): nothing is listed.
    bool mostra(const QStringList& righe);

    // The journal this window opened: the revision windows and the cancellation open it again
    // on the shared handle for their own work, and close it.
    qint32 m_hMc = 0;
    bool m_giornaleAperto = false;
    giornale::ElencoGiornale m_elenco;
    bool m_caricata = false;
};
