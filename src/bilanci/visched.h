#pragma once
// The account card on the screen: the year figures of one posting account as the chart of
// accounts holds them, and its journal lines from a date onwards.

#include "bilanci/finestrascheda.h"

class CampoTesto;
class QLabel;

class visched : public FinestraScheda {
    Q_OBJECT
public:
    visched();

    QLabel* Label1; // "Sottoconto:"
    CampoTesto* text2;
    QLabel* Label2; // "Dalla data:"
    CampoTesto* text1;

    void text2_GotFocus();
    void text2_LostFocus();
    // The account is one the card shows: refusing it, the user hears the beep.
    bool text2_Valido() const;
    void TEXT1_GotFocus();
    void TEXT1_LostFocus();

private:
    void Form_Load() override;

    bool m_ricerca = false; // F5 or F9 has opened a search window from text2
};
