#pragma once
// A company year with a VAT code table and register lines written through the record layer,
// for the settlement tests: rows "20" (20%), "A1" (10%), "nd" (20%, not deductible, kept in
// lower case) and "E1" (exempt, "Art. 10"); the carried balances written as chosen.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "conti/ivaprova.h"
#include "iva/liquidazione/periodo.h"
#include "piattaforma/stampa/vsprinter.h"
#include "piattaforma/vmx/vmx.h"
#include "shell/ANTEP.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/stampa.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <optional>

// What the settlement pages are made of.
namespace liquidazione_prova {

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

} // namespace liquidazione_prova

class LiquidazioneProva : public TabellaIvaProva {
protected:
    void SetUp() override
    {
        TabellaIvaProva::SetUp();
        if (HasFatalFailure()) return;
        riga(0, codice("20", 20));
        riga(1, codice("A1", 10));
        riga(2, codice("nd", 20, 100));
        RecCiva esente = codice("E1", 0);
        esente.descrizione = QStringLiteral("Art. 10");
        riga(3, esente);
        scriviSi(RecSi {});
    }

    // The lines of the example month, March, and around it.
    void esempio()
    {
        acquisti({ { "03", "20", 1000000, 200000 }, { "03", "20", -100000, -20000, "2" },
            { "03", "A1", 500000, 50400, "2" }, { "03", "ND", 300000, 60000 },
            { "03", "E1", 80000, 0 }, { "03", "", 999, 99 }, { "03", "ZZ", 777, 77 },
            { "02", "20", 5000000, 1000000 } });
        vendite({ { "03", "20", 2000000, 400000 }, { "03", "E1", 150000, 0, "2" },
            { "03", "nd", 100000, 20000 }, { "03", "", 1000, 268 },
            { "04", "20", 1000000, 200000 } });
        corrispettivi(
            { { "03", "a1", 181818, 18182 }, { "03", "E1", 10000, 0 }, { "03", "", 5, 5 } });
        RecSi si;
        si.saldo[1] = -12000;
        si.creditoprec = 100000;
        scriviSi(si);
    }

    static RecCiva codice(const char* c, double aliquota, qint16 indetraibile = 0)
    {
        RecCiva r;
        r.codiva = QString::fromLatin1(c);
        r.aliquota = aliquota;
        r.indetraibile = indetraibile;
        r.descrizione = QStringLiteral("Codice ") + r.codiva;
        return r;
    }

    static void scriviSi(const RecSi& si)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::si), 0, 3, h), 0);
        ASSERT_EQ(VmxPut(h, QStringLiteral("1"), si, 0), 0);
        VmxClose(h);
    }
    static RecSi leggiSi()
    {
        qint32 h = 0;
        RecSi si;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::si), 0, 3, h), 0);
        QString valore, chiave;
        EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("1"), valore, chiave, si), 0);
        VmxClose(h);
        return si;
    }

    struct Linea {
        const char* mese;
        const char* codice;
        double imponibile;
        double imposta;
        const char* registro = "1";
    };

    void acquisti(std::initializer_list<Linea> linee)
    {
        ApriIa();
        scrivi<RecIa>(hIa, m_ia, linee);
        ChiudiIa();
    }
    void vendite(std::initializer_list<Linea> linee)
    {
        ApriIv();
        scrivi<RecIv>(hIv, m_iv, linee);
        ChiudiIv();
    }
    void corrispettivi(std::initializer_list<Linea> linee)
    {
        ApriIc();
        scrivi<RecIc>(hIc, m_ic, linee);
        ChiudiIc();
    }

private:
    template <class Rec>
    static void scrivi(qint32 h, int& contatore, std::initializer_list<Linea> linee)
    {
        for (const Linea& l : linee) {
            Rec r;
            r.mese = QString::fromLatin1(l.mese);
            r.codiva = QString::fromLatin1(l.codice);
            r.imponibile = l.imponibile;
            r.importoiva = l.imposta;
            r.registro = QString::fromLatin1(l.registro);
            EXPECT_EQ(VmxPut(h, chiaveStr(++contatore), r, 1), 0);
        }
    }

    int m_ia = 0, m_iv = 0, m_ic = 0;
};

// The settlement windows at work: direct prints land in a home of their own, the print settings
// and the company's heading lines are set, the main window is shown for the menu items.
class StampaLiquidazioneProva : public LiquidazioneProva {
protected:
    void SetUp() override
    {
        LiquidazioneProva::SetUp();
        if (HasFatalFailure()) return;
        casa.emplace();
        gRighePagina = 65;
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

    // The window a menu item opens in the main window (named after its class), shown and active.
    template <class Finestra> Finestra* apriDalMenu(const QString& voce)
    {
        menu::Clic(voce);
        QMdiSubWindow* sotto
            = menu::Aperta(QString::fromLatin1(Finestra::staticMetaObject.className()));
        if (!sotto) return nullptr;
        mostraAttiva(&*principale);
        return qobject_cast<Finestra*>(sotto->widget());
    }

    // Types over what the box holds.
    static void digita(QLineEdit* campo, const char* testo)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QString::fromUtf8(testo));
    }

    // Clicks the month, and for a quarter "Trimestrale" and the quarter.
    static void scegliPeriodo(CorniciPeriodo& f, bool trimestrale, int mese, int trimestre)
    {
        f.mese[mese]->click();
        if (!trimestrale) return;
        f.Option2->click();
        f.trim[trimestre]->click();
    }

    // Every line of the last document drawn; nothing when no document was started.
    static QStringList documento()
    {
        QStringList tutte;
        ANTEP* a = ANTEP::Caricata();
        if (!a) return tutte;
        for (int n = 1; n <= a->vsPrinter->NumeroPagine(); ++n)
            tutte += a->vsPrinter->TestoPagina(n);
        return tutte;
    }

    std::optional<CasaProvvisoria> casa;
    std::optional<MDIForm1> principale;
    ModaleProva modale;
};
