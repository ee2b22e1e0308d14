#pragma once
// The scripted user of the tests: answers message boxes and input boxes, drives modal windows
// and chooses in the common dialogs, as a test has queued. Anything shown that the test did not
// expect fails the test and gets a harmless answer instead of blocking.

#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

struct BoxRegistrato {
    QString prompt;
    int stile = 0;
    QString titolo; // as the caller passed it, before an empty one becomes the program's title
    bool input = false; // an input box
};

// Installs itself for its lifetime (restoring what was there before). A box with only the OK
// button is answered OK; every other box, and every input box, takes the next queued answer.
// Answers still queued at the end fail the test: the box that should have asked did not.
class RisponditoreProva : public messaggi::Risponditore {
public:
    RisponditoreProva();
    ~RisponditoreProva() override;
    RisponditoreProva(const RisponditoreProva&) = delete;
    RisponditoreProva& operator=(const RisponditoreProva&) = delete;

    // The answer of the next question box (vbYes, vbNo, vbCancel, vbOK, vbRetry).
    void rispondi(int risposta);
    // The text the next input box returns ("" is the user cancelling).
    void rispondiInput(const QString& testo);

    const QList<BoxRegistrato>& boxes() const { return m_boxes; }
    const BoxRegistrato& ultimo() const; // fails the test when no box was shown
    QStringList testi() const; // the prompts of the boxes, in order
    int beeps() const { return m_beep; }
    // Boxes and beeps in the order they came: a box by its prompt, a beep as kBeep.
    const QStringList& sequenza() const { return m_sequenza; }
    static inline const QString kBeep = QStringLiteral("<beep>");

    int msgBox(const QString& prompt, int stile, const QString& titolo) override;
    void beep() override;
    QString inputBox(
        const QString& prompt, const QString& titolo, const QString& predefinito) override;

private:
    messaggi::Risponditore* m_precedente;
    std::deque<int> m_risposte;
    std::deque<QString> m_input;
    QList<BoxRegistrato> m_boxes;
    QStringList m_sequenza;
    int m_beep = 0;
};

// The boxes of the archive error reporter as "operation/archive/position", in order.
QStringList SegnalazioniArchivio(const RisponditoreProva& r);

// For tests of the real boxes: takes away whatever answers boxes for its lifetime.
class BoxVeri {
public:
    BoxVeri()
        : m_precedente(messaggi::RisponditoreCorrente())
    {
        messaggi::ImpostaRisponditore(nullptr);
    }
    ~BoxVeri() { messaggi::ImpostaRisponditore(m_precedente); }
    BoxVeri(const BoxVeri&) = delete;
    BoxVeri& operator=(const BoxVeri&) = delete;

private:
    messaggi::Risponditore* m_precedente;
};

// Installs itself for its lifetime in front of modal windows and common dialogs. Each modal
// window shown takes the next queued action, called once the window is shown and active; the
// window is closed afterwards if the action left it open. Each dialog takes the next queued
// choice of its kind. What comes with nothing queued fails the test and is cancelled; actions
// or choices still queued at the end fail it too.
class ModaleProva : public modale::Intercettore {
public:
    ModaleProva();
    ~ModaleProva() override;
    ModaleProva(const ModaleProva&) = delete;
    ModaleProva& operator=(const ModaleProva&) = delete;

    void quandoAperta(std::function<void(QWidget*)> azione);
    void sceglieFile(std::optional<QString> file); // std::nullopt: cancelled
    // The file with the type picked in the dialog's list (its pair in the filter, from 0).
    void sceglieFile(const QString& file, int tipo);
    void sceglieColore(std::optional<QColor> colore);
    void sceglieCarattere(std::optional<FontColore> carattere);
    // The next font dialog is the real one, driven as a window by the next quandoAperta action.
    void sceglieCarattereDalDialogo();
    // impostazione, when given, changes the printer's settings before the choice is confirmed.
    void sceglieStampante(bool conferma, std::function<void(QPrinter*)> impostazione = {});

    // The windows shown, by title, in order.
    const QStringList& finestre() const { return m_finestre; }
    const QList<modale::RichiestaFile>& richiesteFile() const { return m_richiesteFile; }
    // What each font dialog was opened with, in order.
    const QList<FontColore>& caratteriProposti() const { return m_caratteriProposti; }

    void finestra(QWidget* finestra) override;
    std::optional<modale::FileScelto> sceltaFile(const modale::RichiestaFile& richiesta) override;
    std::optional<QColor> sceltaColore(const QColor& iniziale) override;
    std::optional<FontColore> sceltaCarattere(const FontColore& iniziale) override;
    bool sceltaStampante(QPrinter* stampante) override;

private:
    modale::Intercettore* m_precedente;
    std::deque<std::function<void(QWidget*)>> m_azioni;
    std::deque<std::optional<modale::FileScelto>> m_file;
    std::deque<std::optional<QColor>> m_colori;
    std::deque<std::function<std::optional<FontColore>(const FontColore&)>> m_caratteri;
    std::deque<std::pair<bool, std::function<void(QPrinter*)>>> m_stampanti;
    QStringList m_finestre;
    QList<modale::RichiestaFile> m_richiesteFile;
    QList<FontColore> m_caratteriProposti;
};

// Clicks with the right button as the user does, through the window system, so that the focus
// rules hold (see piattaforma/controlli/focus.h): in the middle of the control, or at a point of it
// with the action given (a click, a press, a release, a double click).
void clicDestro(QWidget* w);
void clicDestro(QWidget* w, QPoint punto, QTest::MouseAction azione = QTest::MouseClick);

// Shows the window and waits until it is the active one, so that focus changes and access keys
// behave as on a desktop.
void mostraAttiva(QWidget* finestra);
