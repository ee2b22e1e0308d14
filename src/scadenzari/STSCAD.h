#pragma once
// Due-date print: the instalments of one schedule due between two dates, with their total.

#include "archivio/scadenze.h"

#include <QWidget>

class CampoData;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QShowEvent;
class VsPrinter;

class STSCAD : public QWidget {
    Q_OBJECT
public:
    STSCAD();

    QGroupBox* Frame1;
    QRadioButton* Option1; // "Clienti rimesse dirette"
    QRadioButton* Option2; // "Clienti ricevute bancarie"
    QRadioButton* Option3; // "Fornitori"
    QLabel* Label1; // "Dalla scadenza:"
    CampoData* TEXT1;
    QLabel* Label2; // "Alla scadenza:"
    CampoData* text2;
    QCheckBox* Check1; // "Anteprima di stampa"
    QFrame* Line1;
    QFrame* Line2;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "&Annulla"

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void Command1_Click();
    void Command2_Click();

    // The print of one schedule from `dal` to `al` ("yyyymmdd") on the surface, from its page
    // head to its total; the caller begins and ends the document.
    static void Stampa(VsPrinter& vs, Scadenzario s, const QString& dal, const QString& al);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    bool m_caricata = false;
};
