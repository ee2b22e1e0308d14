#pragma once
// The settlement tests' company with its printed page: the heading's company record, the print
// font, a temporary home for the printer's output, the main window and the scripted modal
// windows; the lines of the page as they print.

#include "liquidazione_prova.h"
#include "piattaforma/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/stampa.h"
#include "support/stampa.h"

#include <QCoreApplication>
#include <QEvent>

#include <optional>

namespace paginaprova {

inline const QString kRegolaLunga = QString(95, QChar(0xAF));
inline const QString kRegola = QString(50, QChar(0xAF));
inline const QString kTestaAliquota
    = QStringLiteral("Aliquota             Imponibile       Imposta");
inline const QString kTestaArticolo = QStringLiteral("Articolo           Imponibile  ");

inline QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}
// An amount as the blocks show it, right-aligned in 14.
inline QString c(const char* testo)
{
    return QString::fromUtf8(testo).rightJustified(14);
}
// A closing line: its label and the amount right-aligned in 15.
inline QString chiusura(const char* etichetta, const char* importo)
{
    return QString::fromUtf8(etichetta) + QString::fromUtf8(importo).rightJustified(15);
}

} // namespace paginaprova

class PaginaLiquidazioneProva : public LiquidazioneProva {
protected:
    void SetUp() override
    {
        LiquidazioneProva::SetUp();
        if (HasFatalFailure()) return;
        casa.emplace();
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        rDataz.indirizzo = QStringLiteral("Via Roma 1");
        rDataz.citta = QStringLiteral("Milano");
        rDataz.partitaiva = QStringLiteral("11111111111");
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        delete ANTEP::Caricata();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principale.reset();
        casa.reset();
        rDataz = RecDataz();
        LiquidazioneProva::TearDown();
    }

    // Every line of the document last drawn, page after page.
    static QStringList documento()
    {
        QStringList tutte;
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte += vs.TestoPagina(n);
        return tutte;
    }

    std::optional<CasaProvvisoria> casa;
    std::optional<MDIForm1> principale;
    ModaleProva modale;
};
