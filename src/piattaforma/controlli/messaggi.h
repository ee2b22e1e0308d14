#pragma once
// Message boxes, the beep and the input box with the toolkit's call shape. Every box and beep
// of the program goes through here, so that tests can answer and record them.

#include <QList>
#include <QString>

// Style numbers (added together): buttons 0 OK, 1 OK-Cancel, 3 Yes-No-Cancel, 4 Yes-No,
// 5 Retry-Cancel; icons 16 stop, 32 question, 48 exclamation, 64 information; 256 makes
// the second button the default.
// Answers: 1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No.
enum : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};
enum : int { vbOK = 1, vbCancel = 2, vbRetry = 4, vbYes = 6, vbNo = 7 };

// The title given to boxes shown with an empty title.
inline const QString kTitoloApplicazione = QStringLiteral("Zelvo III Cont. Dezidizud");

int MsgBox(const QString& prompt, int stile = vbOKOnly, const QString& titolo = QString());
void Beep();
// Returns the text typed, or an empty text when the user cancels.
QString InputBox(const QString& prompt, const QString& titolo = QString(),
    const QString& predefinito = QString());

namespace messaggi {

// Takes the place of the real boxes (tests). The title is passed as the caller gave it.
class Risponditore {
public:
    virtual ~Risponditore() = default;
    virtual int msgBox(const QString& prompt, int stile, const QString& titolo) = 0;
    virtual void beep() = 0;
    virtual QString inputBox(
        const QString& prompt, const QString& titolo, const QString& predefinito)
        = 0;
};

// While a unit of work holds its write locks no box may wait for the user: from Trattieni to
// the matching Rilascia, the boxes that only inform (OK alone) and the beeps are kept and shown
// in order at the last Rilascia. Scarta forgets them (the program or the test is ending).
// A question cannot wait: a save asks its questions before its first write.
void Trattieni();
void Rilascia();
void Scarta();

// What a box or a beep said.
struct Avviso {
    bool beep = false;
    QString prompt;
    int stile = 0;
    QString titolo;
};

// nullptr restores the real boxes.
void ImpostaRisponditore(Risponditore* r);
Risponditore* RisponditoreCorrente();

// The answers of the buttons of a box of this style, in the order the buttons show; the last one
// gives up.
QList<int> Risposte(int stile);

} // namespace messaggi
