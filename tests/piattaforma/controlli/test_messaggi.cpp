/*
 * Checks message and input boxes at two levels. The first tests keep a RisponditoreProva alive,
 * which records MsgBox, InputBox and Beep and answers from replies queued beforehand. The later
 * ones declare BoxVeri and a ModaleProva instead, so the real window is built and a callback given
 * to quandoAperta reads it and presses its buttons. The helpers work by lifetime: they must exist
 * before the call they are to catch, and a reply left unused is reported when the responder is
 * destroyed.
 */
#include "piattaforma/controlli/messaggi.h"
#include "support/risponditore.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Risponditore, RegistraIBoxConIlTitoloPassatoERispondeOkDaSolo)
{
    RisponditoreProva r;
    EXPECT_EQ(MsgBox(QStringLiteral("Codice inesistente"), vbExclamation), vbOK);
    EXPECT_EQ(MsgBox(QStringLiteral("Disco pieno"), vbCritical, QStringLiteral("Errore")), vbOK);
    ASSERT_EQ(r.boxes().size(), 2);
    EXPECT_EQ(r.boxes().at(0).prompt, QStringLiteral("Codice inesistente"));
    EXPECT_EQ(r.boxes().at(0).stile, vbExclamation);
    // The recorder keeps the title as passed, so an omitted one stays empty here; the program's
    // title is filled in only for the real box, as tested further down.
    EXPECT_TRUE(r.boxes().at(0).titolo.isEmpty());
    EXPECT_EQ(r.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(r.testi(), QStringList({ "Codice inesistente", "Disco pieno" }));
}

TEST(Risponditore, DaLeRisposteInCodaAlleDomande)
{
    RisponditoreProva r;
    // Replies are used in the order queued: the three MsgBox calls below take Yes, No and Cancel
    // in turn.
    r.rispondi(vbYes);
    r.rispondi(vbNo);
    r.rispondi(vbCancel);
    r.rispondiInput(QStringLiteral("12"));
    EXPECT_EQ(MsgBox(QStringLiteral("Confermi?"), 292), vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Confermi ancora?"), 36), vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Salvo?"), vbYesNoCancel), vbCancel);
    EXPECT_EQ(InputBox(QStringLiteral("Quante copie?")), QStringLiteral("12"));
    EXPECT_TRUE(r.ultimo().input);
}

TEST(Risponditore, MetteBeepEBoxInSequenza)
{
    RisponditoreProva r;
    Beep();
    MsgBox(QStringLiteral("A"), vbCritical);
    MsgBox(QStringLiteral("B"), vbExclamation);
    // Only the explicit Beep counts; the critical and exclamation boxes add none of their own.
    EXPECT_EQ(r.beeps(), 1);
    EXPECT_EQ(r.sequenza(), QStringList({ RisponditoreProva::kBeep, "A", "B" }));
}

TEST(Risponditore, UnaDomandaSenzaRispostaFallisceESiChiudeSenzaDanno)
{
    struct Caso {
        int stile;
        // The answer expected when nothing is queued: Cancel where the box offers it, otherwise
        // No.
        int innocua;
    };
    for (const Caso c : { Caso { 292, vbNo }, Caso { vbOKCancel, vbCancel },
             Caso { vbYesNoCancel, vbCancel }, Caso { vbRetryCancel, vbCancel } }) {
        RisponditoreProva r;
        // Zero is none of the expected answers, so the later check proves that MsgBox returned one
        // even while reporting the failure.
        int risposta = 0;
        EXPECT_NONFATAL_FAILURE(
            risposta = MsgBox(QStringLiteral("Cancello il conto?"), c.stile), "Cancello il conto?");
        EXPECT_EQ(risposta, c.innocua) << c.stile;
    }
}

TEST(Risponditore, RifiutaUnaRispostaCheIlBoxNonOffre)
{
    RisponditoreProva r;
    // Style 292 offers only Sì and No, so OK is refused and the answer falls back to No. The
    // refused reply must also leave the queue: r is destroyed outside the macro, where an unused
    // reply would fail this test.
    r.rispondi(vbOK);
    int risposta = 0;
    EXPECT_NONFATAL_FAILURE(risposta = MsgBox(QStringLiteral("Confermi?"), 292), "Confermi?");
    EXPECT_EQ(risposta, vbNo);
}

TEST(Risponditore, LeRispostePreparateENonUsateFallisconoIlTest)
{
    // The inner braces destroy r within the macro's statement. Unused replies are reported at
    // destruction, so with r declared outside, the failure would count against this test instead
    // of being caught.
    EXPECT_NONFATAL_FAILURE(
        {
            RisponditoreProva r;
            r.rispondi(vbYes);
        },
        "mai date");
    EXPECT_NONFATAL_FAILURE(
        {
            RisponditoreProva r;
            InputBox(QStringLiteral("Nome?"));
        },
        "InputBox inatteso: Nome?");
}

TEST(Risponditore, SiTogliePerLasciareIlPostoAQuelloDiPrima)
{
    RisponditoreProva esterno;
    {
        // While it lives the inner responder takes the calls, and its destruction hands them back
        // to the outer one, which therefore never records "dentro".
        RisponditoreProva interno;
        MsgBox(QStringLiteral("dentro"));
    }
    MsgBox(QStringLiteral("fuori"));
    EXPECT_EQ(esterno.testi(), QStringList({ "fuori" }));
}

// The real box, shown through the modal seam and answered by pressing its buttons.
namespace {

// What the box showed, copied while it is open so that it can be compared after MsgBox has
// returned.
struct BoxVisto {
    QString titolo;
    QString testo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    QStringList pulsanti;
    QString predefinito;
};

// Shows the box of the given style, presses its button with the given text and returns the
// answer, with what the box looked like.
int mostraEPremi(const QString& prompt, int stile, const QString& titolo, const QString& daPremere,
    BoxVisto& visto)
{
    BoxVeri veri;
    ModaleProva m;
    m.quandoAperta([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failed assertion leaves only this callback, not the test; MsgBox still has to return
        // through the helper.
        ASSERT_NE(box, nullptr);
        visto.titolo = box->windowTitle();
        visto.testo = box->text();
        visto.icona = box->icon();
        // Texts are appended and never cleared, so a caller that compares pulsanti needs a fresh
        // BoxVisto for each box.
        for (QAbstractButton* b : box->buttons()) visto.pulsanti.append(b->text());
        // Sorted so that the comparison does not depend on the order in which the box lists its
        // buttons.
        visto.pulsanti.sort();
        if (box->defaultButton()) visto.predefinito = box->defaultButton()->text();
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == daPremere) QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    return MsgBox(prompt, stile, titolo);
}

} // namespace

TEST(MsgBox, MostraPulsantiIconaEPredefinitoDelloStile)
{
    using I = QMessageBox::Icon;
    struct Caso {
        // A sum of buttons, icon and default button: 256 makes the second button the default and
        // 512 the third. So 292 is 4 (Sì and No) + 32 (question icon) + 256, with No as default,
        // while 36 lacks the 256 and defaults to Sì.
        int stile;
        I icona;
        QStringList pulsanti; // sorted
        QString predefinito;
        QString daPremere;
        int risposta;
    };
    const QString si = QStringLiteral("Sì");
    const QList<Caso> casi = {
        { 0, I::NoIcon, { "OK" }, "OK", "OK", vbOK },
        { 16, I::Critical, { "OK" }, "OK", "OK", vbOK },
        { 48, I::Warning, { "OK" }, "OK", "OK", vbOK },
        { 64, I::Information, { "OK" }, "OK", "OK", vbOK },
        { 292, I::Question, { "No", si }, "No", si, vbYes },
        { 292, I::Question, { "No", si }, "No", "No", vbNo },
        { 36, I::Question, { "No", si }, si, "No", vbNo },
        { 4, I::NoIcon, { "No", si }, si, si, vbYes },
        { 1, I::NoIcon, { "Annulla", "OK" }, "OK", "Annulla", vbCancel },
        { 1 + 256, I::NoIcon, { "Annulla", "OK" }, "Annulla", "OK", vbOK },
        { 3 + 32, I::Question, { "Annulla", "No", si }, si, "Annulla", vbCancel },
        { 3 + 512, I::NoIcon, { "Annulla", "No", si }, "Annulla", "No", vbNo },
        { 5 + 48, I::Warning, { "Annulla", "Riprova" }, "Riprova", "Riprova", vbRetry },
    };
    for (const Caso& c : casi) {
        BoxVisto v;
        EXPECT_EQ(mostraEPremi(
                      QStringLiteral("Testo"), c.stile, QStringLiteral("Titolo"), c.daPremere, v),
            c.risposta)
            << c.stile << " " << c.daPremere.toStdString();
        EXPECT_EQ(v.icona, c.icona) << c.stile;
        EXPECT_EQ(v.pulsanti, c.pulsanti) << c.stile;
        EXPECT_EQ(v.predefinito, c.predefinito) << c.stile;
    }
}

TEST(MsgBox, TitoloVuotoDiventaQuelloDelProgrammaEChr13VaACapo)
{
    BoxVisto v;
    const QString cr(QChar(13));
    // A lone carriage return becomes one line feed, and so does the CR LF pair in the second box,
    // not two. The angle brackets must come through unchanged.
    mostraEPremi(QStringLiteral("Errore: 11") + cr + QStringLiteral("Operazione: <lettura>"),
        vbExclamation, QString(), QStringLiteral("OK"), v);
    EXPECT_EQ(v.titolo, kTitoloApplicazione);
    EXPECT_EQ(v.testo, QStringLiteral("Errore: 11\nOperazione: <lettura>"));

    mostraEPremi(
        QStringLiteral("a\r\nb"), vbOKOnly, QStringLiteral("Zelvo"), QStringLiteral("OK"), v);
    EXPECT_EQ(v.titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(v.testo, QStringLiteral("a\nb"));
}

TEST(MsgBox, UnaDomandaChiusaSenzaPulsanteRispondeComeIlPulsanteCheRinuncia)
{
    BoxVeri veri;
    ModaleProva m;
    // Presses nothing, so the box is closed with no button chosen; a Sì/No box has no Annulla, and
    // the answer is No.
    m.quandoAperta([](QWidget*) {});
    EXPECT_EQ(MsgBox(QStringLiteral("Confermi?"), 292), vbNo);
}

TEST(InputBox, RestituisceIlTestoScrittoOVuotoSeAnnullato)
{
    BoxVeri veri;
    for (const bool conferma : { true, false }) {
        // Made anew on each pass, because finestre() is expected to hold this pass's single title.
        ModaleProva m;
        m.quandoAperta([conferma](QWidget* w) {
            auto* campo = w->findChild<QLineEdit*>();
            ASSERT_NE(campo, nullptr);
            EXPECT_EQ(campo->text(), QStringLiteral("1"));
            // Without clearing, the "3" typed next would join the initial "1" instead of replacing
            // it.
            campo->clear();
            QTest::keyClicks(campo, QStringLiteral("3"));
            for (auto* b : w->findChildren<QAbstractButton*>()) {
                if (b->text() == (conferma ? QStringLiteral("OK") : QStringLiteral("Annulla")))
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        // Giving up yields neither the typed "3" nor the initial "1". QString compares null and
        // empty as equal, so either would pass.
        EXPECT_EQ(InputBox(QStringLiteral("Copie?"), QString(), QStringLiteral("1")),
            conferma ? QStringLiteral("3") : QString());
        EXPECT_EQ(m.finestre(), QStringList({ kTitoloApplicazione }));
    }
}
