#pragma once
// The journal prints' company: the journal company with two accounts, the registry lines of the
// headings, 65 lines a page, the PDF printer as the only printer in a home of its own, and the
// pages the last print left on the preview's surface.

#include "giornale_prova.h"

#include "piattaforma/stampa/vsprinter.h"
#include "shell/ANTEP.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/stampa.h"

#include <QMdiSubWindow>

#include <optional>

inline const QString kRegolaGiornale = QString(97, QChar(0xAF));
inline const QString kTrattiniGiornale = QString(97, QLatin1Char('-'));
inline const QString kColonneGiornale
    = QStringLiteral("  Descrizione movimento                Conto                           "
                     "        Dare         Avere");

class ProvaStampeGiornale : public ProvaGiornale {
protected:
    void SetUp() override
    {
        ProvaGiornale::SetUp();
        if (HasFatalFailure()) return;
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        rDataz.ragsoc = QStringLiteral("ROSSI MARIO S.P.A.");
        rDataz.indirizzo = QStringLiteral("Via Roma 1");
        rDataz.citta = QStringLiteral("Milano");
        rDataz.partitaiva = QStringLiteral("01234567890");
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"));
        conto(QStringLiteral("00051"), QStringLiteral("Cassa"));
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        delete ANTEP::Caricata();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        principale.reset();
        rDataz = RecDataz();
        ProvaGiornale::TearDown();
    }

    // The window that the menu item opens.
    template <class W> W* apri(const char* voce, const char* nome)
    {
        menu::Clic(QString::fromLatin1(voce));
        QMdiSubWindow* sotto = menu::Aperta(QString::fromLatin1(nome));
        if (!sotto) return nullptr;
        mostraAttiva(&*principale);
        return qobject_cast<W*>(sotto->widget());
    }

    static QList<QStringList> pagine()
    {
        QList<QStringList> tutte;
        VsPrinter& vs = *ANTEP::Istanza().vsPrinter;
        for (int n = 1; n <= vs.NumeroPagine(); ++n) tutte.append(vs.TestoPagina(n));
        return tutte;
    }

    // The counter "giornale" as stored.
    static RecPr segno()
    {
        RecPr r;
        QString valore, chiave;
        EXPECT_EQ(VmxGet(hPr, 0, 1, QStringLiteral("giornale"), valore, chiave, r), 0);
        return r;
    }
    static void segna(const QString& testo, qint32 numero)
    {
        RecPr r;
        r.testo = testo;
        r.numero = numero;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("giornale"), r, 0), 0);
    }

    std::optional<MDIForm1> principale;
    CasaProvvisoria casa;
};
