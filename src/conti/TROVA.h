#pragma once
// The finder of customers or suppliers: every party of the chosen kind whose name, second name
// line, address or city matches the typed pattern as a whole ("*", "?", "#", "[...]"), whatever
// the case, listed with its address and city. A double click opens the party's card.

#include <QWidget>

class CampoTesto;
class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;

class TROVA : public QWidget {
    Q_OBJECT
public:
    TROVA();

    QGroupBox* Frame1;
    QRadioButton* Option1; // "Cliente"
    QRadioButton* Option2; // "Fornitore"
    QLabel* Label1; // "Trova"
    CampoTesto* text1;
    QLabel* Label2; // the heading of the list
    QListWidget* List1;

    void TEXT1_LostFocus();
    void List1_DblClick();

    // The line of a party: name, address and city in columns of 31, 31 and 26 characters.
    static QString Riga(const QString& descrizione, const QString& indirizzo, const QString& citta);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_caricata = false;
};
