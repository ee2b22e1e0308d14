#include "saldi.h"

#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/runtime.h"
#include "primanota/incassi/MCIF2.h"
#include "primanota/incassi/MCPF2.h"
#include "primanota/registrazione.h"
#include "primanota/rimozione.h"
#include "shell/moduli.h"
#include "shell/ricerca.h"
#include "support/danni.h"
#include "support/figlio.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QDialog>
#include <QFile>
#include <QThread>

#include <memory>

namespace {

const incassi::Revisione& revisioneDi(const incassi::Gemello& g)
{
    return &g == &incassi::kPagamento ? incassi::kRevisionePagamento : incassi::kRevisioneIncasso;
}

MCIF2* creaRevisione(const incassi::Gemello& g)
{
    return &g == &incassi::kPagamento ? new MCPF2 : new MCIF2;
}

QString posizione(int p)
{
    return QStringLiteral("Posizione: ") + Str(p);
}

void eliminaRimandati()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FinestraRevisione : public FinestraSaldo {
protected:
    void TearDown() override
    {
        delete r.data();
        gRegistrazione.clear();
        FinestraSaldo::TearDown();
    }

    const incassi::Revisione& rev() const { return revisioneDi(g()); }

    // Shows the revision of numreg modally, as the journal revision list does; azione drives it
    // from inside its modal loop, and the close box ends the loop if the window is still open.
    void rivedi(const QString& numreg, const std::function<void()>& azione)
    {
        gRegistrazione = numreg;
        r = creaRevisione(g());
        ModaleProva modale;
        modale.quandoAperta([&azione](QWidget*) { azione(); });
        MostraModale(r);
        eliminaRimandati();
    }

    // Invoices 45 and 46 settled by one registration, 1,000 each, 50 allowed on the first; the
    // registration number.
    QString salvaConAbbuono()
    {
        dueRate();
        testata(parte(), 2000);
        riga(0, QStringLiteral("45"), QStringLiteral("05012001"), 1000, QStringLiteral("30042001"),
            50);
        riga(1, QStringLiteral("46"), QStringLiteral("05012001"), 1000, QStringLiteral("31052001"));
        registra();
        EXPECT_TRUE(risponditore.boxes().isEmpty())
            << risponditore.testi().join('\n').toStdString();
        const auto righe = records<RecMc>(catalogo::mc);
        EXPECT_EQ(righe.size(), 5);
        return righe.isEmpty() ? QString() : righe.first().second.numreg;
    }

    QString contoAbbuono() const { return QString::fromLatin1(g().contoAbbuono); }

    QPointer<MCIF2> r;
};

// Rewrites every record of an archive through a handle of its own.
template <class R> void riscrivi(const Archivio& a, const std::function<void(R&)>& f)
{
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
    for (auto [k, rec] : records<R>(a)) {
        f(rec);
        ASSERT_EQ(VmxPut(h, k, rec, 2), 0);
    }
    VmxClose(h);
}

// The window as loaded: the header from the first line, the party from the second, the grid from
// the typed rows; nothing in the archives changes and nothing is asked.
TEST_P(FinestraRevisione, CaricaSenzaToccareGliArchivi)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    // An empty stored document date; the second typed row without its number; a third row with
    // no allowance.
    riscrivi<RecMc>(catalogo::mc, [](RecMc& m) { m.datadoc.clear(); });
    riscrivi<RecTt>(catalogo::tt, [](RecTt& t) {
        if (t.colonna1 == QLatin1String("46")) t.colonna1.clear();
    });
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::tt), 0, 3, h), 0);
        RecTt t;
        t.numreg = numreg;
        t.colonna1 = QStringLiteral("47");
        t.colonna2 = QStringLiteral("06/01/2001");
        t.colonna3 = QStringLiteral("1.000");
        ASSERT_EQ(VmxPut(h, QStringLiteral(" 999"), t, 1), 0);
        VmxClose(h);
    }
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    bool mostrata = false;
    rivedi(numreg, [&] {
        mostrata = true;
        EXPECT_EQ(r->TEXT1->Text(), QStringLiteral("15/06/2001"));
        EXPECT_EQ(r->text2->text(), QStringLiteral("77"));
        EXPECT_EQ(r->text3->Text(), QStringLiteral("__/__/____"));
        EXPECT_EQ(r->text4->text(), QString::fromUtf8(g().descrizione));
        EXPECT_EQ(r->text5->text(), parte());
        EXPECT_EQ(r->text6->Value(), 2000);
        EXPECT_EQ(r->text7->text(), QStringLiteral("Cassa"));
        struct Riga {
            const char* nfatt;
            const char* dfatt;
            const char* importo;
            const char* abbuono;
        };
        const Riga attese[] = {
            { "45", "05/01/2001", "1.000", "50" },
            { "47", "06/01/2001", "1.000", "" },
            { "", "", "", "" },
        };
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r->nfatt[i]->text(), QLatin1String(attese[i].nfatt));
            EXPECT_EQ(r->dfatt[i]->Text(), QLatin1String(attese[i].dfatt));
            EXPECT_EQ(r->impfatt[i]->text(), QLatin1String(attese[i].importo));
            EXPECT_EQ(r->abbuono[i]->text(), QLatin1String(attese[i].abbuono));
        }
        EXPECT_EQ(QApplication::focusWidget(), r->TEXT1);
        EXPECT_EQ(istantanea(), prima);
    });
    EXPECT_TRUE(mostrata);
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(rate(g()), ratePrima);
    EXPECT_EQ(gRegistrazione, numreg);
}

// A registration no longer there: reported at loading with empty fields; "&Registra" reports it
// again and writes nothing, "&Elimina" just closes.
TEST_P(FinestraRevisione, UnaRegistrazioneSparita)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    rivedi(QStringLiteral("999"), [&] {
        ASSERT_EQ(risponditore.boxes().size(), 1);
        EXPECT_TRUE(risponditore.ultimo().prompt.contains(posizione(rev().testata)));
        EXPECT_EQ(r->TEXT1->Text(), QStringLiteral("__/__/____"));
        EXPECT_EQ(r->text4->text(), QString());
        EXPECT_EQ(r->text5->text(), QString());
        EXPECT_EQ(r->nfatt[0]->text(), QString());
    });

    rivedi(numreg, [&] {
        EXPECT_EQ(primanota::RimuoviRegistrazione(incassi::RimozioneRevisione(rev(), numreg), 1),
            primanota::EsitoRimozione::Rimossa);
        const QStringList prima = istantanea();
        const QStringList ratePrima = rate(g());
        QTest::mouseClick(r->Command1, Qt::LeftButton);
        ASSERT_EQ(risponditore.boxes().size(), 2) << risponditore.testi().join('\n').toStdString();
        EXPECT_TRUE(risponditore.ultimo().prompt.contains(posizione(rev().testata)));
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(istantanea(), prima);
        EXPECT_EQ(rate(g()), ratePrima);
        QTest::mouseClick(r->Command4, Qt::LeftButton);
        EXPECT_EQ(risponditore.boxes().size(), 2);
    });
    EXPECT_TRUE(r.isNull());
}

// Saved unchanged, the registration is in the journal once, under a new number, with the same
// lines; the progressives end as they were and its invoices stay settled, now by the new number.
TEST_P(FinestraRevisione, RegistraSenzaModifiche)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const auto righePrima = records<RecMc>(catalogo::mc);
    const QStringList pianoPrima = piano();
    const qint32 mc = contatore(QStringLiteral("mc")).numero;
    rivedi(numreg, [&] { QTest::mouseClick(r->Command1, Qt::LeftButton); });
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();

    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), righePrima.size());
    const QString nuova = QString::number(mc + 1);
    for (qsizetype i = 0; i < righe.size(); ++i) {
        SCOPED_TRACE(i);
        const RecMc& a = righe[i].second;
        const RecMc& b = righePrima[i].second;
        EXPECT_EQ(righe[i].first, chiaveMc(mc + 1 + qint32(i)));
        EXPECT_EQ(a.numreg, nuova);
        EXPECT_EQ(a.conto, b.conto);
        EXPECT_EQ(a.dare, b.dare);
        EXPECT_EQ(a.avere, b.avere);
        EXPECT_EQ(a.partita, b.partita);
        EXPECT_EQ(a.descrizione, b.descrizione);
        EXPECT_EQ(a.datareg, b.datareg);
        EXPECT_EQ(a.numdoc, b.numdoc);
        EXPECT_EQ(a.datadoc, b.datadoc);
        EXPECT_EQ(a.tipo, b.tipo);
    }
    EXPECT_EQ(piano(), pianoPrima);
    EXPECT_EQ(segni(),
        (QList<Segno> { { "00000001", "20010615", nuova }, { "00000002", "20010615", nuova } }));
    // The old typed rows stay beside the new ones.
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 4);
    EXPECT_EQ(digitate[2].second.numreg, nuova);
    EXPECT_EQ(digitate[2].second.colonna4, QStringLiteral("50"));
    EXPECT_EQ(gRegistrazione, numreg);
}

// A revision that drops an invoice row reopens that invoice, listed again by the entry window;
// the other stays settled, by the new registration with its date.
TEST_P(FinestraRevisione, UnaRigaToltaRiapreLaSuaFattura)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    rivedi(numreg, [&] {
        digita(r->TEXT1, QStringLiteral("20062001"));
        digita(r->text6, QStringLiteral("1000"));
        digita(r->nfatt[1], QString());
        digita(r->impfatt[1], QString());
        QTest::mouseClick(r->Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    const QString nuova = righe.first().second.numreg;
    EXPECT_EQ(
        segni(), (QList<Segno> { { "00000001", "20010620", nuova }, { "00000002", "", "" } }));

    mostraAttiva(w);
    digita(w->text5, parte());
    digita(w->text6, QString());
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_TRUE(w->List1->item(0)->text().startsWith(QStringLiteral("46 ")));
}

// A row naming an invoice the registration had not settled settles it as the entry window
// would, under the new number: of invoice 47's two instalments, the earliest, which the row's
// amount covers; the later one stays open.
TEST_P(FinestraRevisione, UnaFatturaAggiuntaVieneSaldata)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    rata("00000003", "00047", "20010105", "00051", 400, "20010731");
    rata("00000004", "00047", "20010105", "00051", 600, "20010630");
    rivedi(numreg, [&] {
        digita(r->text6, QStringLiteral("2600"));
        digita(r->nfatt[2], QStringLiteral("47"));
        digita(r->dfatt[2], QStringLiteral("05012001"));
        digita(r->impfatt[2], QStringLiteral("600"));
        QTest::mouseClick(r->Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_FALSE(righe.isEmpty());
    const QString nuova = righe.first().second.numreg;
    EXPECT_EQ(segni(),
        (QList<Segno> { { "00000001", "20010615", nuova }, { "00000002", "20010615", nuova },
            { "00000003", "", "" }, { "00000004", "20010615", nuova } }));

    // The entry window no longer offers it to be collected or paid again.
    mostraAttiva(w);
    digita(w->text5, parte());
    digita(w->text6, QString());
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_TRUE(w->List1->item(0)->text().startsWith(QStringLiteral("47 ")));
    EXPECT_TRUE(w->List1->item(0)->text().endsWith(QStringLiteral("00000003")));
}

// A row naming an invoice that another registration has settled refuses the save as the entry
// window does: the window stays with the focus on the row's number, nothing is written.
TEST_P(FinestraRevisione, UnaFatturaAggiuntaGiaSaldataERifiutata)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    rata("00000003", "00047", "20010105", "00051", 600, "20010630", "20010601");
    if (g().scadenzario == Scadenzario::Sf)
        collega<RecSf>(catalogo::sf, QStringLiteral("00000003"));
    else
        collega<RecSd>(catalogo::sd, QStringLiteral("00000003"));
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    rivedi(numreg, [&] {
        digita(r->text6, QStringLiteral("2600"));
        digita(r->nfatt[2], QStringLiteral("47"));
        digita(r->impfatt[2], QStringLiteral("600"));
        QTest::mouseClick(r->Command1, Qt::LeftButton);
        EXPECT_EQ(
            risponditore.testi(), QStringList(QStringLiteral("La scadenza è già stata saldata")));
        EXPECT_EQ(risponditore.beeps(), 1);
        EXPECT_EQ(QApplication::focusWidget(), r->nfatt[2]);
        EXPECT_TRUE(r->isVisible());
    });
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(rate(g()), ratePrima);
}

// "&Elimina" takes the lines and their postings away at three levels, the allowance account
// included, and reopens the invoices; one settled by another registration stays as it was, and
// the invoice may be revised again.
TEST_P(FinestraRevisione, EliminaRiapreLeFatture)
{
    rata("00000003", "00047", "20010105", "00051", 1000, "20010531", "20010601");
    if (g().scadenzario == Scadenzario::Sf)
        collega<RecSf>(catalogo::sf, QStringLiteral("00000003"));
    else
        collega<RecSd>(catalogo::sd, QStringLiteral("00000003"));
    const QStringList pianoPrima = piano();
    const RecPc abbuonoPrima = contoPc(contoAbbuono());
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList ratePrima = rate(g());
    const RecPc abbuonoDopo = contoPc(contoAbbuono());
    ASSERT_EQ(abbuonoDopo.progdare + abbuonoDopo.progavere,
        abbuonoPrima.progdare + abbuonoPrima.progavere + 50);
    const qsizetype digitate = records<RecTt>(catalogo::tt).size();

    rivedi(numreg, [&] { QTest::mouseClick(r->Command4, Qt::LeftButton); });
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
    EXPECT_EQ(records<RecTt>(catalogo::tt).size(), digitate);
    EXPECT_EQ(piano(), pianoPrima);
    EXPECT_EQ(segni(),
        (QList<Segno> {
            { "00000001", "", "" }, { "00000002", "", "" }, { "00000003", "20010601", "999" } }));
    EXPECT_EQ(rate(g()).last(), ratePrima.last());

    const primanota::ScadenzeRimosse fattura { g().scadenzario, QStringLiteral("00051"),
        QStringLiteral("00045"), QStringLiteral("20010105"), 1 };
    EXPECT_FALSE(primanota::RifiutoPerSaldata(fattura).has_value());
}

// Esc and Enter press nothing; the close box leaves everything as it was.
TEST_P(FinestraRevisione, EscEChiusuraNonCambianoNulla)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    rivedi(numreg, [&] {
        digita(r->impfatt[0], QStringLiteral("5"));
        QTest::keyClick(r->impfatt[0], Qt::Key_Escape);
        QTest::keyClick(r->impfatt[0], Qt::Key_Return);
        EXPECT_TRUE(r->isVisible());
        EXPECT_TRUE(risponditore.boxes().isEmpty());
    });
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(rate(g()), ratePrima);
}

// Enter presses neither "&Registra" nor "&Elimina", each reached with Shift+Tab from the
// registration date: nothing written, no box, the window open. Space on "&Elimina" removes the
// registration and closes the window.
TEST_P(FinestraRevisione, InvioNonPremeNessunPulsanteSpazioElimina)
{
    using namespace tastiera;
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    bool mostrata = false;
    rivedi(numreg, [&] {
        mostrata = true;
        ASSERT_EQ(fuoco(), r->TEXT1);
        EXPECT_EQ(invioSuiPulsanti(r, { r->Command4, r->Command1 }, true), 0);
        ASSERT_FALSE(r.isNull());
        ASSERT_EQ(fuoco(), r->Command1);
        EXPECT_TRUE(risponditore.sequenza().isEmpty())
            << risponditore.sequenza().join('\n').toStdString();
        EXPECT_EQ(istantanea(), prima);
        EXPECT_EQ(rate(g()), ratePrima);
        tab();
        ASSERT_EQ(fuoco(), r->Command4);
        tasto(Qt::Key_Space);
    });
    EXPECT_TRUE(mostrata);
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.sequenza().isEmpty())
        << risponditore.sequenza().join('\n').toStdString();
    EXPECT_TRUE(records<RecMc>(catalogo::mc).isEmpty());
}

// A failed rewrite of a reopened due date leaves the old registration and its marks whole, and
// the window open with what it holds.
TEST_P(FinestraRevisione, UnaRiaperturaFallitaNonToglieNulla)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    const QString sd = QString::fromLatin1(g().scadenzario == Scadenzario::Sf ? "sf" : "sd");
    for (QPushButton* MCIF::*pulsante : { &MCIF::Command1, &MCIF::Command4 }) {
        const qsizetype n0 = risponditore.boxes().size();
        rivedi(numreg, [&] {
            vmx::prova::Fallisci(vmx::Chiamata::Put, sd, 14);
            QTest::mouseClick(r->*pulsante, Qt::LeftButton);
            vmx::prova::Azzera();
            ASSERT_GT(risponditore.boxes().size(), n0);
            EXPECT_TRUE(risponditore.ultimo().prompt.contains(posizione(rev().riapertura)))
                << risponditore.testi().join('\n').toStdString();
            EXPECT_TRUE(r->isVisible());
            EXPECT_EQ(r->nfatt[1]->text(), QStringLiteral("46"));
        });
        EXPECT_EQ(istantanea(), prima);
        EXPECT_EQ(rate(g()), ratePrima);
    }
}

// What the two revision windows differ by, and how their boxes differ from the entry windows'.
TEST_P(FinestraRevisione, LeDueFinestre)
{
    struct Attesa {
        const char* nome;
        const char* titolo;
        const char* etichetta;
        const char* ricerca;
        int larghezza;
        int altoContropartita;
        int altoGriglia;
    };
    const Attesa attese[] = {
        { "MCIF2", "Revisione incasso fattura", "Cliente:", "ricerca2", 8220, 1440, 2160 },
        { "MCPF2", "Revisione pagamento fattura", "Fornitore:", "ricerca3", 8175, 1320, 2040 },
    };
    const Attesa& a = attese[pagamento() ? 1 : 0];
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList prima = istantanea();
    QString aperta;
    ricerca::Imposta(QLatin1String(a.ricerca), [&aperta, a] {
        aperta = QLatin1String(a.ricerca);
        return new QDialog;
    });
    rivedi(numreg, [&] {
        EXPECT_EQ(r->objectName(), QLatin1String(a.nome));
        EXPECT_EQ(r->windowTitle(), QLatin1String(a.titolo));
        EXPECT_EQ(moduli::Titolo(QLatin1String(a.nome)), QLatin1String(a.titolo));
        EXPECT_EQ(r->Label5->text(), QLatin1String(a.etichetta));
        EXPECT_GE(r->width(), TwipsInPixel(a.larghezza));
        EXPECT_EQ(r->text7->y(), TwipsInPixel(a.altoContropartita));
        EXPECT_EQ(r->nfatt[0]->y(), TwipsInPixel(a.altoGriglia));
        EXPECT_EQ(r->Command4->text(), QStringLiteral("&Elimina"));
        for (QWidget* x : std::initializer_list<QWidget*> {
                 r->Command2, r->Command3, r->Command5, r->List1, r->dscad[0], r->Intestazioni[3] })
            EXPECT_FALSE(x->isVisible());
        for (QWidget* x : std::initializer_list<QWidget*> {
                 r->Command1, r->Command4, r->nfatt[9], r->abbuono[9] }) {
            EXPECT_TRUE(x->isVisible());
            EXPECT_LE(x->x() + x->width(), r->width());
            EXPECT_LE(x->y() + x->height(), r->height());
        }

        // The party: selected on entry, checked on leaving, never listed.
        r->text5->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(r->text5->selectedText(), parte());
        digita(r->text5, QLatin1String(GetParam().estranea));
        r->text6->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), r->text5);
        EXPECT_EQ(risponditore.beeps(), 1);
        digita(r->text5, parte());
        r->text6->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), r->text6);
        EXPECT_EQ(r->List1->count(), 0);
        ModaleProva cerca;
        cerca.quandoAperta([](QWidget* f) { qobject_cast<QDialog*>(f)->reject(); });
        QTest::keyClick(r->text5, Qt::Key_F5);
        EXPECT_EQ(aperta, QLatin1String(a.ricerca));
        mostraAttiva(r);

        // Dates: the untouched mask is "__/__/____"; Data doc. keeps its date on entry; an
        // untouched invoice date is emptied, keeping its mask, in both windows.
        digita(r->TEXT1, QString());
        EXPECT_EQ(r->TEXT1->Text(), QStringLiteral("__/__/____"));
        r->text3->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(r->TEXT1->Text(), QStringLiteral("15/06/2001"));
        EXPECT_EQ(r->text3->Text(), QStringLiteral("14/06/2001"));
        digita(r->text3, QString());
        r->text4->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(r->text3->Text(), QStringLiteral("15/06/2001"));
        r->dfatt[1]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(r->dfatt[1]->Text(), QStringLiteral("__/__/2001"));
        r->impfatt[1]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(r->dfatt[1]->Text(), QStringLiteral("__/__/____"));
        EXPECT_EQ(r->dfatt[1]->maschera(), kMascheraData);

        // F6 adds nothing up.
        digita(r->impfatt[1], QStringLiteral("7"));
        QTest::keyClick(r->impfatt[1], Qt::Key_F6);
        EXPECT_EQ(r->text6->Value(), 2000);
    });
    EXPECT_EQ(istantanea(), prima);
    ricerca::Imposta(QLatin1String(a.ricerca), {});
}

// An emptied invoice date stays empty in its typed row, while the party line's reference takes
// the date of the invoice the row still names; a refused save keeps the window and the
// registration.
TEST_P(FinestraRevisione, DataFatturaSvuotataERifiuti)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList prima = istantanea();
    rivedi(numreg, [&] {
        digita(r->text5, QString());
        QTest::mouseClick(r->Command1, Qt::LeftButton);
        EXPECT_EQ(risponditore.testi(), QStringList(QString::fromUtf8(g().parteMancante)));
        EXPECT_EQ(QApplication::focusWidget(), r->text5);
        EXPECT_TRUE(r->isVisible());
        EXPECT_EQ(istantanea(), prima);
        digita(r->text5, parte());
        r->dfatt[1]->setFocus(Qt::TabFocusReason);
        r->impfatt[1]->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(r->Command1, Qt::LeftButton);
    });
    EXPECT_TRUE(r.isNull());
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 5);
    EXPECT_EQ(righe[2].second.partita, QStringLiteral("0005120010105000046"));
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 4);
    EXPECT_EQ(digitate[3].second.colonna2, QString());
    // Without its invoice date the row still names its invoice, which stays settled.
    EXPECT_EQ(segni()[1].datasaldo, QStringLiteral("20010615"));
}

// Tabbing through every box without typing empties each invoice date on the way; the save then
// writes the lines as they were, every reference with its invoice date, and the invoices stay
// settled, by the new number.
TEST_P(FinestraRevisione, TabSenzaDigitareTieneLeDateNeiRiferimenti)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const auto righePrima = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righePrima[1].second.partita, QStringLiteral("0005120010105000045"));
    rivedi(numreg, [&] {
        ASSERT_EQ(tastiera::fuoco(), r->TEXT1);
        tastiera::tabFino(r->Command1);
        EXPECT_EQ(r->dfatt[0]->Text(), QStringLiteral("__/__/____"));
        EXPECT_EQ(r->dfatt[1]->Text(), QStringLiteral("__/__/____"));
        tastiera::alt(Qt::Key_R);
    });
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), righePrima.size());
    const QString nuova = righe.first().second.numreg;
    EXPECT_NE(nuova, numreg);
    for (qsizetype i = 0; i < righe.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(righe[i].second.partita, righePrima[i].second.partita);
        EXPECT_EQ(righe[i].second.dare, righePrima[i].second.dare);
        EXPECT_EQ(righe[i].second.avere, righePrima[i].second.avere);
    }
    EXPECT_EQ(segni(),
        (QList<Segno> { { "00000001", "20010615", nuova }, { "00000002", "20010615", nuova } }));
    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 4);
    EXPECT_EQ(digitate[2].second.colonna2, QString());
}

// Invoice 45 of two years settled by one registration: a row whose date is typed again keeps
// it, and the row left without one takes the other invoice's date.
TEST_P(FinestraRevisione, StessoNumeroDiDueAnni)
{
    rata("00000001", "00045", "20010105", "00051", 1000, "20010430");
    rata("00000002", "00045", "20001105", "00051", 700, "20010131");
    testata(parte(), 1700);
    riga(0, QStringLiteral("45"), QStringLiteral("05012001"), 1000, QStringLiteral("30042001"));
    riga(1, QStringLiteral("45"), QStringLiteral("05112000"), 700, QStringLiteral("31012001"));
    registra();
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const QString numreg = records<RecMc>(catalogo::mc).first().second.numreg;

    rivedi(numreg, [&] {
        tastiera::tabFino(r->dfatt[1]);
        tastiera::campo(QStringLiteral("05112000"));
        tastiera::tabFino(r->Command1);
        EXPECT_EQ(r->dfatt[0]->Text(), QStringLiteral("__/__/____"));
        tastiera::alt(Qt::Key_R);
    });
    EXPECT_TRUE(r.isNull());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[1].second.partita, QStringLiteral("0005120010105000045"));
    EXPECT_EQ(righe[2].second.partita, QStringLiteral("0005120001105000045"));
    const QString nuova = righe.first().second.numreg;
    EXPECT_EQ(segni(),
        (QList<Segno> { { "00000001", "20010615", nuova }, { "00000002", "20010615", nuova } }));
}

// ---------------------------------------------------------------------------------------------
// Two workstations revising the same registration.

TEST(RevisioneFiglio, Registra)
{
    if (qEnvironmentVariableIsEmpty("ZELVO_FIGLIO")) GTEST_SKIP() << "run by another test";
    RisponditoreProva risponditore;
    gPercorsoDati = qEnvironmentVariable("ZELVO_ARCHIVI");
    gCodAzienda = QStringLiteral("AB");
    gAnnoLavoro = QStringLiteral("2001");
    gMascheraData = QStringLiteral("__/__/2001");
    apriAnnoScelto();
    const bool pagamento = qEnvironmentVariable("ZELVO_GEMELLO") == QLatin1String("MCPF");
    gRegistrazione = qEnvironmentVariable("ZELVO_REGISTRAZIONE");
    QPointer<MCIF2> r = pagamento ? new MCPF2 : new MCIF2;
    mostraAttiva(r);
    std::printf("caricata\n");
    std::fflush(stdout);
    const QString via = qEnvironmentVariable("ZELVO_FIGLIO_VIA");
    while (!QFile::exists(via)) QThread::msleep(2);
    r->Command1_Click();
    std::printf("ESITO %d %s\n", r && r->isVisible() ? 0 : 1,
        risponditore.testi().join('|').toUtf8().constData());
    std::fflush(stdout);
    delete r.data();
    vmx::ChiudiTutto();
}

// Both windows loaded before either saves: one registration written, the other refused with the
// report of a registration no longer there, the postings reversed once.
TEST_P(FinestraRevisione, DuePostazioniUnaSolaRevisione)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList pianoPrima = piano();
    const qsizetype righePrima = records<RecMc>(catalogo::mc).size();

    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVI"), gPercorsoDati);
    const QString via = gPercorsoDati + QStringLiteral("via");
    env.insert(QStringLiteral("ZELVO_FIGLIO_VIA"), via);
    env.insert(QStringLiteral("ZELVO_GEMELLO"), QString::fromLatin1(g().nome));
    env.insert(QStringLiteral("ZELVO_REGISTRAZIONE"), numreg);
    auto figlio = avviaFiglio(QStringLiteral("RevisioneFiglio.Registra"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "caricata"));

    bool registrata = false;
    rivedi(numreg, [&] {
        QFile(via).open(QIODevice::WriteOnly);
        QTest::mouseClick(r->Command1, Qt::LeftButton);
        registrata = !r->isVisible();
    });
    const QString esito = esitoFiglio(*figlio);
    ASSERT_FALSE(esito.isEmpty());
    const bool figlioRegistra = esito.startsWith(QLatin1Char('1'));
    EXPECT_NE(registrata, figlioRegistra) << esito.toStdString();
    const QStringList rifiuto = figlioRegistra ? risponditore.testi() : QStringList(esito);
    ASSERT_FALSE(rifiuto.isEmpty());
    EXPECT_TRUE(rifiuto.join('|').contains(posizione(rev().testata))) << esito.toStdString();

    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), righePrima);
    for (const auto& [k, m] : righe) EXPECT_EQ(m.numreg, righe.first().second.numreg);
    EXPECT_NE(righe.first().second.numreg, numreg);
    EXPECT_EQ(piano(), pianoPrima);
}

// Sixty registrations of ten typed rows each, one page of the typed rows damaged: the revision
// of a registration whose rows cannot all be read tells the failed read once and cannot be saved
// over the registration; nothing is written.
TEST_P(FinestraRevisione, RigheDigitateRovinateNonSiRegistrano)
{
    for (int n = 1; n <= 60; ++n) {
        incassi::DatiSaldo d;
        d.datareg = QStringLiteral("15/06/2001");
        d.numdoc = QString::number(n);
        d.datadoc = d.datareg;
        d.descrizione = QString::fromUtf8(g().descrizione);
        d.parte = parte();
        d.importoTesto = QStringLiteral("1.000");
        d.importo = 1000;
        d.contropartita = QStringLiteral("Cassa");
        for (int i = 0; i < incassi::kRighe; ++i)
            d.righe[i] = { QString::number(10 * n + i), QString(), QStringLiteral("100"), 100,
                QString(), 0, QString() };
        ASSERT_TRUE(incassi::RegistraSaldo(g(), d).riuscita) << n;
    }
    ASSERT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('\n').toStdString();
    QStringList numeri;
    for (const auto& [k, m] : records<RecMc>(catalogo::mc))
        if (!numeri.contains(m.numreg)) numeri << m.numreg;
    ASSERT_EQ(numeri.size(), 60);
    ASSERT_GT(rovinaFoglia(catalogo::tt), 0);

    const QString rovinata = DigitateIlleggibili(numeri);
    ASSERT_FALSE(rovinata.isEmpty());

    const QString file = nomeArchivio(catalogo::tt) + QStringLiteral(".isd");
    const QByteArray bytePrima = LeggiFile(file);
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    rivedi(rovinata, [&] {
        EXPECT_EQ(SegnalazioniArchivio(risponditore),
            QStringList { QStringLiteral("lettura dati/tt/") + QString::number(rev().testata) });
        EXPECT_EQ(r->text5->text(), parte());
        EXPECT_FALSE(r->Command1->isEnabled());
        tastiera::alt(Qt::Key_R);
        QTest::mouseClick(r->Command1, Qt::LeftButton);
        EXPECT_TRUE(r->isVisible());
    });
    EXPECT_EQ(risponditore.boxes().size(), 2) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(rate(g()), ratePrima);
    EXPECT_EQ(LeggiFile(file), bytePrima);
}

// The typed rows held by another workstation while the registration loads: "&Elimina", pressed
// once the hold has ended, deletes nothing, since what the registration settled was not read
// whole, and says so.
TEST_P(FinestraRevisione, EliminaDopoUnaLetturaFallitaNonCancellaNulla)
{
    const QString numreg = salvaConAbbuono();
    ASSERT_FALSE(numreg.isEmpty());
    const QStringList prima = istantanea();
    const QStringList ratePrima = rate(g());
    vmx::prova::AttesaOccupato(100);
    auto altra = std::make_unique<Tenuta>(nomeArchivio(catalogo::tt), "BEGIN EXCLUSIVE");
    qsizetype boxes = 0;
    rivedi(numreg, [&] {
        altra.reset();
        vmx::prova::Azzera();
        EXPECT_FALSE(r->Command1->isEnabled());
        boxes = risponditore.boxes().size();
        QTest::mouseClick(r->Command4, Qt::LeftButton);
    });
    EXPECT_TRUE(r.isNull());
    EXPECT_EQ(SegnalazioniArchivio(risponditore).size(), 1);
    EXPECT_EQ(risponditore.testi().mid(boxes),
        QStringList { QStringLiteral("La registrazione n. ") + numreg
            + QStringLiteral(" non si è potuta leggere: non è stata eliminata") });
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(rate(g()), ratePrima);
}

INSTANTIATE_TEST_SUITE_P(Gemelli, FinestraRevisione,
    ::testing::Values(kCollezione, kPagamentoFatture),
    [](const ::testing::TestParamInfo<Gemello>& i) { return std::string(i.param.g->nome); });

} // namespace
