#pragma once
// What the due-date windows share: the schedule chosen among three options, the from date with
// its caption, and the load that places the window on its first show.

#include "archivio/scadenze.h"
#include "scadenzari/elenco.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class CampoData;
class QGroupBox;
class QListWidget;
class QLabel;
class QRadioButton;
class QShowEvent;

class FinestraScadenzario : public QWidget {
    Q_OBJECT
public:
    QGroupBox* Frame1;
    QRadioButton* Option1; // "Clienti rimesse dirette"
    QRadioButton* Option2; // "Clienti ricevute bancarie"
    QRadioButton* Option3; // "Fornitori"
    QLabel* Label1; // "Dalla scadenza:"
    CampoData* TEXT1; // the from date

protected:
    // The options placed at the window's top left, the first one ticked and focused, and
    // Tab going through them to the from date.
    FinestraScadenzario();

    // The schedule the ticked option names.
    Scadenzario scelto() const;
    // Calls `cambia` each time an option is clicked, with whether the suppliers' schedule is
    // the one chosen.
    void suScelta(const std::function<void(bool fornitori)>& cambia);
    // The from date being left: a box still showing one of `intatte` takes today; a date that
    // is not one keeps the focus (false).
    bool lasciaData(const QStringList& intatte);
    // The from date judged as leaving it would make it.
    bool dataValida(const QStringList& intatte) const;
    // The from date left and, once it passed, listed from (`elenca`, false when its read failed):
    // a list that could not be read keeps the focus and the date as typed, and the next leave
    // reads again.
    void lasciaDataEElenca(const QStringList& intatte, const std::function<bool()>& elenca);
    // The lines from the from date added to `lista`; false when a read failed (reported).
    bool elenca(QListWidget* lista, TracciatoScadenze t, int limite);

    void showEvent(QShowEvent* e) override;
    // On the first show: the window placed high.
    virtual void Form_Load();

private:
    bool m_caricata = false;
};
