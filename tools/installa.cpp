// zelvo-installa DIR: writes a new installation into DIR.

#include "archivio/installazione.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// No windows here: the archive error reporter's boxes go to the standard error.
class Console : public messaggi::Risponditore {
public:
    int msgBox(const QString& prompt, int stile, const QString&) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(QString(prompt).replace(QChar(13), QChar(10))));
        return messaggi::Risposte(stile).first();
    }
    void beep() override { }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: zelvo-installa CARTELLA\n");
        return 2;
    }
    Console console;
    messaggi::ImpostaRisponditore(&console);
    const QString errore = CreaInstallazione(QString::fromLocal8Bit(argv[1]));
    vmx::ChiudiTutto();
    if (!errore.isEmpty()) {
        std::fprintf(stderr, "zelvo-installa: %s\n", qPrintable(errore));
        return 1;
    }
    return 0;
}
