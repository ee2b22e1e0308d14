/*
 * Runs the whole test binary with no real user or screen needed. One object stands in for whoever
 * would answer message boxes and dialogs: it records a failure and returns an answer at once, so
 * the code under test goes on to its end. It is installed before the tests start and serves
 * whenever a test has not put its own answers in place.
 */
#include "finestre.h"
#include "piattaforma/controlli/aspetto.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/controlli/modale.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// What a test did not script fails it at once instead of waiting for a user who never comes.
class Rigido : public messaggi::Risponditore, public modale::Intercettore {
public:
    int msgBox(const QString& prompt, int stile, const QString&) override
    {
        ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
        // The caller still needs a button that belongs to the box's style, so the last one offered
        // is given.
        return messaggi::Risposte(stile).last();
    }
    void beep() override { }
    QString inputBox(const QString& prompt, const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return QString();
    }
    void finestra(QWidget* f) override
    {
        ADD_FAILURE() << "unexpected modal window: " << f->windowTitle().toStdString();
        // Closed at once, so that it does not stay open after the failure.
        f->close();
    }
    std::optional<modale::FileScelto> sceltaFile(const modale::RichiestaFile&) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    std::optional<QColor> sceltaColore(const QColor&) override
    {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    std::optional<FontColore> sceltaCarattere(const FontColore&) override
    {
        ADD_FAILURE() << "unexpected font dialog";
        return std::nullopt;
    }
    bool sceltaStampante(QPrinter*) override
    {
        ADD_FAILURE() << "unexpected printer dialog";
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is made, so it must be set earlier; a platform
    // chosen outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test prints or saves may land in the real home directory.
    QTemporaryDir casa;
    // Declared before the application, the folder is deleted after it.
    qputenv("HOME", casa.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    aspetto::Prepara();
    finestre::Registra();
    Rigido rigido;
    messaggi::ImpostaRisponditore(&rigido);
    modale::ImpostaIntercettore(&rigido);
    return RUN_ALL_TESTS();
}
