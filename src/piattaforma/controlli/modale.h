#pragma once
// Modal windows and the common dialogs (file, colour, font, printer). Every modal window of the
// program is shown through here, so that tests can drive it and script the dialogs' choices.

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

// Shows the window modally, as a dialog whose title bar has only the close box, and returns
// once it has closed: a QDialog's result, as exec() gives
// it, or 0 for any other window (which is shown as a top-level window until it is hidden or
// deleted).
int MostraModale(QWidget* finestra);

// The common dialogs. Each returns "nothing" (std::nullopt, false) when the user cancels, so
// that a cancelled dialog changes nothing.
//
// filtro is in the toolkit's form, pairs of description and patterns divided by "|":
// "Backup(*.zip)|*.zip" or "Testi|*.txt;*.doc|Tutti|*.*"; the first pair is the one chosen.
std::optional<QString> ScegliFileDaAprire(
    QWidget* parent, const QString& titolo, const QString& cartella, const QString& filtro);
// proposta: the folder and name offered.
std::optional<QString> ScegliFileDaSalvare(
    QWidget* parent, const QString& titolo, const QString& proposta, const QString& filtro);

namespace modale {
// A file chosen with the type the user picked in the dialog: the filter's pair, from 0.
struct FileScelto {
    QString percorso;
    int tipo = 0;
};
} // namespace modale

// The same, for a caller whose file's format follows the type chosen.
std::optional<modale::FileScelto> ScegliFileETipoDaSalvare(
    QWidget* parent, const QString& titolo, const QString& proposta, const QString& filtro);
std::optional<QColor> ScegliColore(QWidget* parent, const QColor& iniziale = QColor());

// A font with its effects (strikeout and underline are the QFont's) and its colour.
struct FontColore {
    QFont font;
    QColor colore;
};
std::optional<FontColore> ScegliCarattere(QWidget* parent, const FontColore& iniziale);

// Lets the user choose the printer and its settings; false when cancelled, the printer being
// left as it was.
bool ScegliStampante(QWidget* parent, QPrinter* stampante);

namespace modale {

enum class TipoFile { Apri, Salva };

struct RichiestaFile {
    TipoFile tipo;
    QString titolo;
    QString cartella; // for Salva, the proposed folder and name
    QString filtro; // as the caller gave it
};

// Takes the place of the user in front of modal windows and dialogs (tests).
class Intercettore {
public:
    virtual ~Intercettore() = default;
    // Called once the window is shown, from within its modal loop: drive it. The window is
    // closed (a dialog rejected) when it is still open on return.
    virtual void finestra(QWidget* finestra) = 0;
    virtual std::optional<FileScelto> sceltaFile(const RichiestaFile& richiesta) = 0;
    virtual std::optional<QColor> sceltaColore(const QColor& iniziale) = 0;
    virtual std::optional<FontColore> sceltaCarattere(const FontColore& iniziale) = 0;
    // May change the printer's settings before it answers true.
    virtual bool sceltaStampante(QPrinter* stampante) = 0;
};

// The font dialog itself, shown through MostraModale whatever the interceptor would choose, so
// that a test can drive the real one with the user's keys.
std::optional<FontColore> DialogoCarattere(QWidget* parent, const FontColore& iniziale);

// nullptr restores the real windows and dialogs.
void ImpostaIntercettore(Intercettore* i);
Intercettore* IntercettoreCorrente();

// The toolkit's filter in the form of Qt's file dialogs ("Backup (*.zip)"); a description that
// already names its patterns in brackets keeps them once.
QString FiltroQt(const QString& filtro);

} // namespace modale
