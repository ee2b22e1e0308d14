#pragma once
// The statement of account on the screen: the open partitas or the whole history of one
// customer, supplier or agent, with its balance as the chart of accounts holds it.

#include <QWidget>

class CampoTesto;
class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QRadioButton;
class QShowEvent;

class vec : public QWidget {
    Q_OBJECT
public:
    vec();

    // Most journal lines a listing reads.
    static constexpr int kLettureMassime = 1000;
    static constexpr int kPosizioneLettura = 3153;

    QGroupBox* Frame1;
    QRadioButton* Option1; // "Partite aperte"
    QRadioButton* Option2; // "Storico"
    QLabel* Label2; // "Cliente/Fornitore"
    CampoTesto* text1;
    QLabel* Label1; // the column heading
    QListWidget* List1;
    QLabel* Label4; // "Saldo:"
    QLabel* Label5;

    void TEXT1_GotFocus();
    void TEXT1_LostFocus();
    // The party is one the statement shows: refusing it, the user hears the beep.
    bool text1_Valido() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();

    bool m_caricata = false;
    bool m_ricerca = false; // F5 or F9 has opened a search window from text1
};
