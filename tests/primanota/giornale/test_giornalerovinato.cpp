#include "amc_prova.h"
#include "piattaforma/controlli/campi.h"
#include "primanota/archivi.h"
#include "primanota/giornale/STGC.h"
#include "primanota/giornale/STMC.h"
#include "primanota/giornale/STMC1.h"
#include "primanota/giornale/VMC.h"
#include "stampe_prova.h"
#include "support/annorovinato.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <utility>

namespace {

const QString kLettura = QStringLiteral("lettura dati/mov. contabili/");
const QString kPiano = QStringLiteral("lettura dati/piano conti/");

// The journal prints as the user asks for them, from 1 January to 15 June.
class StampeRovinate : public ProvaStampeGiornale {
protected:
    static void imposta(QCheckBox* casella, bool spuntata)
    {
        if (casella->isChecked() != spuntata) QTest::mouseClick(casella, Qt::LeftButton);
    }
    // Types the period into the two date fields of a print window, tabbing out of each.
    static void periodo(QWidget* dal, QWidget* al, const char* fine = "1506")
    {
        for (const auto& [campo, data] : { std::pair { dal, "0101" }, std::pair { al, fine } }) {
            QTest::keyClicks(campo, QLatin1String(data));
            QTest::keyClick(campo, Qt::Key_Tab);
        }
    }

    // The print asked for with `premi`: a journal read in part keeps the window, with its period,
    // for another try, which the user then closes with "Annulla".
    static void stampa(FinestraStampa* finestra, const std::function<void()>& premi)
    {
        const QPointer<FinestraStampa> w(finestra);
        premi();
        EXPECT_FALSE(w.isNull()) << "the window closed on a failed read";
        if (w) QTest::mouseClick(w->Command2, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The general journal, final or not, to the day `fine` ("ddmm").
    std::function<void(bool)> giornale(bool definitiva, const char* fine = "1506")
    {
        return [this, definitiva, fine](bool anteprima) {
            QPointer<STGC> w = apri<STGC>("mc7", "STGC");
            ASSERT_TRUE(w);
            periodo(w->text1, w->text2, fine);
            imposta(w->Check1, definitiva);
            imposta(w->Check2, anteprima);
            stampa(w, [&w] { QTest::mouseClick(w->Command1, Qt::LeftButton); });
        };
    }
    // The journal listing.
    std::function<void(bool)> primaNota()
    {
        return [this](bool anteprima) {
            QPointer<STMC> w = apri<STMC>("mb4", "STMC");
            ASSERT_TRUE(w);
            periodo(w->text1, w->text2);
            imposta(w->Check2, anteprima);
            stampa(w, [&w] { QTest::mouseClick(w->Command1, Qt::LeftButton); });
        };
    }
    // The control print, by line number from the first.
    std::function<void(bool)> controllo()
    {
        return [this](bool anteprima) {
            QPointer<STMC1> w = apri<STMC1>("mb5", "STMC1");
            ASSERT_TRUE(w);
            imposta(w->Check1, anteprima);
            w->Text1->setFocus();
            stampa(w, [&w] { QTest::keyClick(w->Text1, Qt::Key_Return); });
        };
    }
};

// A journal of 300 lines between the bank and the cash.
class GiornaleDiGiroconti : public StampeRovinate {
protected:
    void SetUp() override
    {
        StampeRovinate::SetUp();
        if (HasFatalFailure()) return;
        RegistraGiroconti(150, QStringLiteral("Banca Popolare"), QStringLiteral("Cassa"));
    }
};

// The same, one page of its records damaged.
class GiornaleRovinato : public GiornaleDiGiroconti {
protected:
    void SetUp() override
    {
        GiornaleDiGiroconti::SetUp();
        if (HasFatalFailure()) return;
        VmxClose(hMcProva);
        ASSERT_GT(RovinaArchivio(catalogo::mc), 0);
    }
};

// A sound journal of 300 lines, one on each of 300 accounts, over a chart one page of whose
// records is damaged.
class PianoRovinatoSottoIlGiornale : public StampeRovinate {
protected:
    void SetUp() override
    {
        StampeRovinate::SetUp();
        if (HasFatalFailure()) return;
        for (int n = 0; n < 300; ++n) {
            const QString chiave = QStringLiteral("%1").arg(1000 + n, 5, 10, QLatin1Char('0'));
            conto(chiave, QStringLiteral("Conto di prova %1").arg(n));
            if (HasFatalFailure()) return;
            RigaProva p;
            p.datareg = QDate(2001, 1, 2).addDays(n % 150).toString(QStringLiteral("yyyyMMdd"));
            p.numreg = QString::number(n + 1);
            p.conto = chiave;
            p.dare = 1000.0 * (n + 1);
            riga(p);
            if (HasFatalFailure()) return;
        }
        VmxClose(hPc);
        ASSERT_GT(RovinaArchivio(catalogo::pc), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    }
};

// A journal of 300 lines between the bank and the cash, the two of 20 May moved by another
// program in the index of dates among those of 5 January, their dates as they were.
class GiornaleFuoriPosto : public GiornaleDiGiroconti {
protected:
    void SetUp() override
    {
        GiornaleDiGiroconti::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(EseguiSql(nomeArchivio(catalogo::mc) + QStringLiteral(".isd"),
            "UPDATE dati SET k12=(SELECT k12 FROM dati WHERE c1='20010105' LIMIT 1)"
            " WHERE c1='20010520'"));
    }
};

} // namespace

// However they are asked, the journal prints read in part reach neither the printer nor the
// preview, the failed read is told, and a final print leaves its mark as it was.
TEST_F(GiornaleRovinato, LeStampeDelGiornaleNonEscono)
{
    segna(QStringLiteral("20001231"), 7);
    const StampaRovinata casi[] = {
        { "definitiva", giornale(true), kLettura + QStringLiteral("3140") },
        { "di prova", giornale(false), kLettura + QStringLiteral("3140") },
        { "di controllo", controllo(), kLettura + QStringLiteral("3142") },
    };
    for (const StampaRovinata& c : casi) NessunaStampaEsce(c, casa);
    EXPECT_EQ(segno().testo, QStringLiteral("20001231"));
    EXPECT_EQ(segno().numero, 7);
}

// A line out of its place in the index of dates ends a journal print to 15 April there, before
// that line, dated past the period, made it end as if complete: the failed read is told once,
// nothing is printed nor shown, and a final print leaves its mark as it was.
TEST_F(GiornaleFuoriPosto, LaStampaDelGiornaleNonSembraCompleta)
{
    segna(QStringLiteral("20001231"), 7);
    const StampaRovinata casi[] = {
        { "definitiva", giornale(true, "1504"), kLettura + QStringLiteral("3140") },
        { "di prova", giornale(false, "1504"), kLettura + QStringLiteral("3140") },
    };
    for (const StampaRovinata& c : casi) NessunaStampaEsce(c, casa);
    EXPECT_EQ(segno().testo, QStringLiteral("20001231"));
    EXPECT_EQ(segno().numero, 7);
}

// An account of a line that cannot be read ends each journal print at that line: one failure
// told once, however many lines name an account of the damaged page, nothing printed or shown
// with blank names, and a final print leaves its mark as it was.
TEST_F(PianoRovinatoSottoIlGiornale, UnContoIlleggibileFermaLaStampa)
{
    segna(QStringLiteral("20001231"), 7);
    const StampaRovinata casi[] = {
        { "definitiva", giornale(true), kPiano + QStringLiteral("773") },
        { "di prova", giornale(false), kPiano + QStringLiteral("773") },
        { "prima nota", primaNota(), kPiano + QStringLiteral("653") },
        { "di controllo", controllo(), kPiano + QStringLiteral("776") },
    };
    for (const StampaRovinata& c : casi) NessunaStampaEsce(c, casa);
    EXPECT_EQ(segno().testo, QStringLiteral("20001231"));
    EXPECT_EQ(segno().numero, 7);
}

// The journal list of a period the damage falls in lists nothing: part of the period is not
// shown as the whole of it.
TEST_F(GiornaleRovinato, LElencoDellaPrimaNotaRestaVuoto)
{
    QPointer<VMC> w = apri<VMC>("mb2", "VMC");
    ASSERT_TRUE(w);
    w->TEXT1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->TEXT1, QStringLiteral("0101"));
    QTest::keyClick(w->TEXT1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->text2);
    QTest::keyClicks(w->text2, QStringLiteral("1506"));
    QTest::keyClick(w->text2, Qt::Key_Tab);
    EXPECT_EQ(
        SegnalazioniArchivio(risponditore), QStringList { kLettura + QStringLiteral("3143") });
    EXPECT_EQ(w->List1->count(), 0);
}

// The revision list of a period the damage falls in offers nothing, of every kind or of one: the
// failed read is told once at each leave of the end date, and no registration is offered from part
// of the journal.
TEST_F(GiornaleRovinato, LaRevisioneNonOffreNulla)
{
    ModaleProva modale;
    const QString file = nomeArchivio(catalogo::mc) + QStringLiteral(".isd");
    const QByteArray bytePrima = LeggiFile(file);
    const QStringList prima = istantanea();
    const struct {
        const char* nome;
        int opzione;
    } casi[] = { { "Tutti", 0 }, { "Mov. generico", 8 } };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        RisponditoreProva r;
        const bool chiusa = conAMC(modale, [&](AMC* w) {
            QTest::mouseClick(w->Option[c.opzione], Qt::LeftButton);
            ::periodo(w, QStringLiteral("0101"), QStringLiteral("1506"));
            EXPECT_EQ(SegnalazioniArchivio(r),
                QStringList { QStringLiteral("lettura dati/mov. contabili/418") });
            EXPECT_EQ(r.testi().size(), 2) << r.testi().join('\n').toStdString();
            EXPECT_EQ(w->List1->count(), 0);
            // The end date keeps the focus, as typed, for the next leave to read again.
            EXPECT_EQ(QApplication::focusWidget(), w->text2);
            EXPECT_EQ(w->text2->Text(), QStringLiteral("15/06/2001"));
            varia(w, 0);
            EXPECT_EQ(SegnalazioniArchivio(r),
                QStringList({ QStringLiteral("lettura dati/mov. contabili/418"),
                    QStringLiteral("lettura dati/mov. contabili/418") }));
            EXPECT_EQ(r.ultimo().prompt, QStringLiteral("Non è stato scelto un articolo"));
            EXPECT_TRUE(gRegistrazione.isEmpty());
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        });
        EXPECT_TRUE(chiusa);
        EXPECT_EQ(r.testi().size(), 5) << r.testi().join('\n').toStdString();
    }
    EXPECT_EQ(istantanea(), prima);
    EXPECT_EQ(LeggiFile(file), bytePrima);
    gRegistrazione.clear();
}
