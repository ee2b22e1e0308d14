#pragma once
// What the journal's print windows share (the journal listing, its control listing and the general
// journal): OK and "&Annulla" under an etched separator, Enter and Esc pressing them, "&Annulla"
// closing the window; and, for the two that print a period, the "Dalla data:" and "Alla data:"
// fields with their rules and the focus in the first when the window opens.

#include <QString>
#include <QWidget>

class CampoData;
class QFrame;
class QLayout;
class QPushButton;
class QShowEvent;

class FinestraStampa : public QWidget {
    Q_OBJECT
public:
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QPushButton* Command1 = nullptr; // "OK"
    QPushButton* Command2 = nullptr; // "&Annulla"

    virtual void Command1_Click() = 0;
    void Command2_Click();

protected:
    FinestraStampa(const QString& nome, const QString& titolo);

    // Makes the separator and the buttons. A window calls it once it has made its own controls,
    // so that these come last among them.
    void costruisciPulsanti();
    // Lays out `alto` over the separator and the buttons at the right, which follow `ultimo` in
    // the tab order, and sizes the window.
    void impagina(QLayout* alto, QWidget* ultimo);

    void showEvent(QShowEvent* e) override;

private:
    // Runs once, when the window is first shown and placed.
    virtual void Form_Load() { }

    bool m_caricata = false;
};

class FinestraPeriodo : public FinestraStampa {
    Q_OBJECT
public:
    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();

protected:
    using FinestraStampa::FinestraStampa;

    // The period's fields: in "Courier New" 8.25 points, as wide as a date and empty until they
    // first get the focus; "Alla data:" takes digits only, and Esc in "Dalla data:" unloads the
    // journal browse. Returns the fields' width.
    int periodo(CampoData* dal, CampoData* al);

    // The focus in "Dalla data:", which shows its mask at once.
    void Form_Load() override;

private:
    CampoData* m_dal = nullptr;
    CampoData* m_al = nullptr;
};
