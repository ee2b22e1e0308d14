/*
 * Checks the window that shows the counters of the working year and lets the user change them: two
 * numbers for each of nine registers, the months last printed and the date of the journal. The
 * fixture stores known counters in the archive pr, and each test opens the window when its data is
 * ready. The window starts read-only; Command1 switches it to editing and Command2 confirms, after
 * which the counters are read back from the archive. Some tests advance a counter through another
 * handle while the window is open, since it must not overwrite numbers taken meanwhile.
 */
#include "archivio/PROGRES.h"
#include "archivio/contatori.h"
#include "piattaforma/aiuto.h"
#include "piattaforma/controlli/campi.h"
#include "support/azienda.h"
#include "support/chiusura.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// SetUp stores the counters but opens no window: a test may first change or delete some of them,
// and calls apri() afterwards.
class FinestraContatori : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        // Seeds for the forms a counter takes: plain numbers up to the five-digit maximum, months
        // as two digits in the text, and the journal with both a number and a date written year,
        // month, day.
        segna("prot1", 7);
        segna("prot9", 99999);
        segna("co3", 4);
        segna("regia2", 0, "11");
        segna("regiv9", 0, "03");
        segna("giornale", 120, "20001231");
    }
    void TearDown() override
    {
        // The pointer is null if no window was opened or the window is already gone, and deleting
        // null does nothing.
        delete finestra.data();
        AziendaScelta::TearDown();
    }

    // Stores the whole record, so a call without text also clears the text that was there:
    // segna("giornale", 0) takes the journal's date away.
    static void segna(const char* chiave, qint32 numero, const char* testo = "")
    {
        RecPr r;
        r.numero = numero;
        r.testo = QString::fromLatin1(testo);
        ASSERT_EQ(VmxPut(hPr, QString::fromLatin1(chiave), r, 0), 0);
    }
    // Another window or workstation takes the next number of the counter.
    static void avanza(const char* chiave)
    {
        qint32 h = 0;
        // A handle of its own, so the number is taken behind the back of the open window, which
        // goes on showing the old one.
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, h), 0);
        EXPECT_NE(PrendiNumero(h, QString::fromLatin1(chiave), { 1, 2 }), 0);
        VmxClose(h);
    }
    static std::vector<RecPr> tutti()
    {
        std::vector<RecPr> out;
        for (const QString& c : chiavi<RecPr>(catalogo::pr, gCodAzienda, gAnnoLavoro))
            out.push_back(contatore(c));
        return out;
    }

    void apri()
    {
        finestra = new PROGRES;
        mostraAttiva(finestra);
    }
    // Holds both for a window that was hidden and for one that has been destroyed, as the QPointer
    // then becomes null.
    bool chiusa() const { return !finestra || !finestra->isVisible(); }
    // Works in editing mode only, as a read-only field ignores the keys. Delete empties the field
    // even when there is nothing to type after it.
    void scrivi(QLineEdit* campo, const QString& testo)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, testo);
    }
    void variazione() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }

    QPointer<PROGRES> finestra;
};

} // namespace

TEST_F(FinestraContatori, MostraINumeriIMesiEIlGiornaleInConsultazione)
{
    apri();
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Progressivi contabili"));
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    EXPECT_EQ(finestra->nprot[1]->text(), QStringLiteral("7"));
    // prot2 was not seeded: a stored counter never advanced shows 0, not an empty box.
    EXPECT_EQ(finestra->nprot[2]->text(), QStringLiteral("0"));
    EXPECT_EQ(finestra->nprot[9]->text(), QStringLiteral("99999")) << "a plain number";
    EXPECT_EQ(finestra->Ncorr[3]->text(), QStringLiteral("4"));
    // The text 11 of regia2 becomes the month's name, as does 03 of regiv9 below.
    EXPECT_EQ(finestra->ria[2]->text(), QStringLiteral("Novembre"));
    EXPECT_EQ(finestra->ria[1]->text(), QString()) << "never printed";
    EXPECT_EQ(finestra->riv[9]->text(), QStringLiteral("Marzo"));
    EXPECT_EQ(finestra->Label2->text(), QStringLiteral("31/12/2000"));
    // The register labels count from 0, while the boxes and the months use the register's number
    // as index: Label3[8] belongs to nprot[9].
    EXPECT_EQ(finestra->Label3[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(finestra->Label3[8]->text(), QStringLiteral("9"));
    for (int n = 1; n <= 9; ++n) {
        EXPECT_TRUE(finestra->nprot[n]->isReadOnly());
        EXPECT_TRUE(finestra->Ncorr[n]->isReadOnly());
    }
    EXPECT_TRUE(finestra->Command1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command2);

    // The window is opened anew to show the changed journal.
    delete finestra.data();
    segna("giornale", 0);
    apri();
    // With no date stored, the separators alone remain.
    EXPECT_EQ(finestra->Label2->text(), QStringLiteral("//")) << "journal never printed";
}

TEST_F(FinestraContatori, InConsultazioneOKInvioEdEscChiudonoSenzaScrivere)
{
    const auto prima = tutti();
    // A write to pr is made to fail, so that one storing the same values again, which the
    // comparison of the counters could not reveal, would still show itself by an error box.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("pr"), vmx::DISCO_PIENO, 0, 0);
    // The unary plus turns each lambda into a plain function pointer: the list needs elements of
    // one type, and each lambda has its own.
    for (const auto chiudi : { +[](PROGRES* f) { QTest::mouseClick(f->Command2, Qt::LeftButton); },
             +[](PROGRES* f) { QTest::keyClick(f, Qt::Key_Return); },
             +[](PROGRES* f) { QTest::keyClick(f, Qt::Key_Escape); } }) {
        apri();
        chiudi(finestra);
        EXPECT_TRUE(chiusa());
        delete finestra.data();
    }
    vmx::prova::Azzera();
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();
    EXPECT_EQ(tutti(), prima);
}

TEST_F(FinestraContatori, InVariazioneScriveSoloINumeriCambiatiAncheSePiùBassi)
{
    apri();
    variazione();
    EXPECT_FALSE(finestra->Command1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command2);
    EXPECT_FALSE(finestra->nprot[1]->isReadOnly());
    scrivi(finestra->nprot[1], QStringLiteral("3"));
    scrivi(finestra->Ncorr[5], QStringLiteral("12"));
    // Emptying the field is a change too: co3 goes from 4 to 0.
    scrivi(finestra->Ncorr[3], QString());
    // Meanwhile a registration takes the next protocol of register 2 and of register 1's
    // receipts: numbers the user left alone are not put back.
    avanza("prot2");
    avanza("co1");
    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.boxes().isEmpty()) << risponditore.testi().join('|').toStdString();

    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 3);
    EXPECT_EQ(contatore(QStringLiteral("co5")).numero, 12);
    EXPECT_EQ(contatore(QStringLiteral("co3")).numero, 0) << "an emptied field is 0";
    // The window still showed 0 for this counter and for co1. Had it stored all its boxes, both
    // would be back at 0 and the same numbers would be handed out twice.
    EXPECT_EQ(contatore(QStringLiteral("prot2")).numero, 1);
    EXPECT_EQ(contatore(QStringLiteral("co1")).numero, 1);
    EXPECT_EQ(contatore(QStringLiteral("giornale")).numero, 120);
    EXPECT_EQ(contatore(QStringLiteral("giornale")).testo, QStringLiteral("20001231"));
    EXPECT_EQ(contatore(QStringLiteral("regia2")).testo, QStringLiteral("11"));
}

TEST_F(FinestraContatori, EscInVariazioneSalvaLaChiusuraDellaFinestraNo)
{
    apri();
    variazione();
    scrivi(finestra->nprot[4], QStringLiteral("40"));
    // Closing by the title bar's button drops the 40 just typed; the second half of the test makes
    // the same edit and leaves with Esc.
    chiudiDalPulsante(finestra);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(contatore(QStringLiteral("prot4")).numero, 0);

    delete finestra.data();
    apri();
    variazione();
    scrivi(finestra->nprot[4], QStringLiteral("40"));
    // In editing mode Esc confirms like OK and does not cancel, so the number is stored.
    QTest::keyClick(finestra->nprot[4], Qt::Key_Escape);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(contatore(QStringLiteral("prot4")).numero, 40);
}

TEST_F(FinestraContatori, UnNumeroCambiatoNelFrattempoNonÈRiscrittoELaFinestraResta)
{
    apri();
    variazione();
    scrivi(finestra->nprot[1], QStringLiteral("3"));
    scrivi(finestra->Ncorr[2], QStringLiteral("5"));
    // Takes prot1 from 7 to 8 after the window has read it. The 3 typed by the user was meant to
    // replace 7, so it is not written.
    avanza("prot1");
    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_FALSE(chiusa());
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("Questi progressivi sono stati cambiati da un'altra registrazione dopo "
                       "l'apertura della finestra e non sono stati variati:\r"
                       "N.protoc. registro 1\r"
                       "La finestra ora mostra i numeri registrati."));
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    // The box drops the 3 typed and takes the stored number, which from now on is the one a change
    // is compared with.
    EXPECT_EQ(finestra->nprot[1]->text(), QStringLiteral("8"));
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 8);
    EXPECT_EQ(contatore(QStringLiteral("co2")).numero, 5) << "the other change is written";

    scrivi(finestra->nprot[1], QStringLiteral("3"));
    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_TRUE(chiusa()) << "typed again on the number now shown, it is written";
    EXPECT_EQ(contatore(QStringLiteral("prot1")).numero, 3);
}

TEST_F(FinestraContatori, UnaScritturaFallitaLasciaLaFinestraAperta)
{
    apri();
    variazione();
    scrivi(finestra->Ncorr[7], QStringLiteral("70"));
    // The fault hits one write only: the second click below succeeds without the fault being
    // cleared.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("pr"), vmx::DISCO_PIENO);
    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_FALSE(chiusa());
    ASSERT_EQ(risponditore.boxes().size(), 2);
    EXPECT_TRUE(risponditore.ultimo().prompt.endsWith(QStringLiteral("Posizione:  2483")));
    // The typed number stays in its box, so pressing OK again is enough to retry.
    EXPECT_EQ(finestra->Ncorr[7]->text(), QStringLiteral("70"));

    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(contatore(QStringLiteral("co7")).numero, 70);
}

TEST_F(FinestraContatori, UnContatoreMancanteSiSegnalaEIlCaricamentoProsegue)
{
    // The record itself is removed, which is not the same as a counter at 0: the window has to
    // report it and leave its box empty.
    ASSERT_EQ(VmxDelete(hPr, QStringLiteral("co5")), 0);
    apri();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt,
        QStringLiteral("Errore:  1\rOperazione: lettura dati\rArchivio: progressivi\r"
                       "Posizione:  2465"));
    EXPECT_EQ(finestra->Ncorr[5]->text(), QString());
    EXPECT_EQ(finestra->riv[9]->text(), QStringLiteral("Marzo")) << "read after it";

    variazione();
    scrivi(finestra->Ncorr[5], QStringLiteral("6"));
    QTest::mouseClick(finestra->Command2, Qt::LeftButton);
    EXPECT_TRUE(chiusa());
    // One box at opening and one on confirming, when the counter is read again before the write.
    // The missing record does not stop the write, which creates it.
    EXPECT_EQ(risponditore.boxes().size(), 2) << "the read before the write misses too";
    EXPECT_EQ(contatore(QStringLiteral("co5")).numero, 6) << "stored again";
}

TEST_F(FinestraContatori, UnNumeroHaAlPiùCinqueCifreIntere)
{
    apri();
    variazione();
    scrivi(finestra->nprot[3], QStringLiteral("1234567"));
    EXPECT_EQ(finestra->nprot[3]->text(), QStringLiteral("12345"));
    QTest::keyClick(finestra->nprot[3], Qt::Key_Tab);
    EXPECT_EQ(finestra->nprot[3]->text(), QStringLiteral("12345")) << "no separator on leaving";
    // The comma, the point and the minus sign are dropped as they are typed, so the digits close
    // up to 152.
    scrivi(finestra->nprot[3], QStringLiteral("1,5.-2"));
    EXPECT_EQ(finestra->nprot[3]->text(), QStringLiteral("152"));
}

// Each column stands under its title in the fixed-pitch heading, on a fresh company as with
// every month stored; a number box shows five digits.
TEST_F(FinestraContatori, OgniColonnaStaSottoIlSuoTitolo)
{
    const auto controlla = [this] {
        const QLabel* titoli = finestra->Label1;
        EXPECT_TRUE(QFontInfo(titoli->font()).fixedPitch());
        const QFontMetrics fm(titoli->font());
        // Where a title begins in pixels: the label's left edge plus the width of the text before
        // that title. The boxes below are held to these positions, so moving a title in the
        // heading means moving its column.
        const auto x = [&](const char* titolo) {
            return titoli->x()
                + fm.horizontalAdvance(
                    titoli->text().left(titoli->text().indexOf(QLatin1String(titolo))));
        };
        // Text fits when the label asks for no more width than it has; a label that asks for none
        // is accepted as well.
        const auto dentro = [](const QWidget* w) {
            return w->sizeHint().width() <= w->width() || w->sizeHint().width() == 0;
        };
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(finestra->Label3[n - 1]->x(), x("Registro"));
            EXPECT_EQ(finestra->nprot[n]->x(), x("N.protoc."));
            EXPECT_EQ(finestra->Ncorr[n]->x(), x("N.corrisp."));
            EXPECT_EQ(finestra->ria[n]->x(), x("Iva acquisti"));
            EXPECT_EQ(finestra->riv[n]->x(), x("Iva vendite"));
            EXPECT_LT(finestra->nprot[n]->geometry().right(), x("N.corrisp."));
            EXPECT_LT(finestra->Ncorr[n]->geometry().right(), x("Iva acquisti"));
            EXPECT_LT(finestra->ria[n]->geometry().right(), x("Iva vendite"));
            EXPECT_LT(finestra->riv[n]->geometry().right(), x("Giornale cont."));
            EXPECT_TRUE(dentro(finestra->ria[n])) << finestra->ria[n]->text().toStdString();
            EXPECT_TRUE(dentro(finestra->riv[n])) << finestra->riv[n]->text().toStdString();
            EXPECT_EQ(finestra->nprot[n]->maxLength(), 5);
            EXPECT_GE(finestra->nprot[n]->width() - 6,
                QFontMetrics(finestra->nprot[n]->font())
                    .horizontalAdvance(QStringLiteral("99999")));
        }
        EXPECT_EQ(finestra->Label2->x(), x("Giornale cont."));
        EXPECT_TRUE(dentro(finestra->Label2));
    };
    apri();
    controlla();

    // Second round with the boxes at their fullest: five digits everywhere, and Settembre, the
    // longest Italian month name, in the sales column.
    delete finestra.data();
    for (int n = 1; n <= 9; ++n) {
        segna(("prot" + std::to_string(n)).c_str(), 99999);
        segna(("co" + std::to_string(n)).c_str(), 88888);
        segna(("regia" + std::to_string(n)).c_str(), 0, "11");
        segna(("regiv" + std::to_string(n)).c_str(), 0, "09");
    }
    apri();
    EXPECT_EQ(finestra->ria[5]->text(), QStringLiteral("Novembre"));
    EXPECT_EQ(finestra->riv[5]->text(), QStringLiteral("Settembre"));
    controlla();
}

TEST_F(FinestraContatori, F1ApreLaGuidaAllArgomento39)
{
    QList<QUrl> aperture;
    aiuto::ImpostaFile(gPercorsoDati + QStringLiteral("zelvo95.hlp"));
    // The opener is replaced by one that collects the addresses, so no help viewer starts. It
    // refers to a local list and is emptied once the key has been sent.
    aiuto::ImpostaApertura([&aperture](const QUrl& u) { aperture.append(u); });
    apri();
    QTest::keyClick(finestra->Command2, Qt::Key_F1);
    aiuto::ImpostaApertura({});
    aiuto::ImpostaFile(QString());
    ASSERT_EQ(aperture.size(), 1);
    // The topic number travels as the fragment of the address.
    EXPECT_EQ(aperture.first().fragment(), QStringLiteral("39"));
}

TEST_F(FinestraContatori, IlTastoDestroApreIlMenuDiModificaInEntrambiIModi)
{
    int menu = 0;
    campi::ImpostaMenuModifica([&menu](const QPoint&) { ++menu; });
    apri();
    // One right click on a read-only box and one on an editable box, each of which has to bring up
    // the menu.
    clicDestro(finestra->nprot[2]);
    variazione();
    clicDestro(finestra->Ncorr[8]);
    campi::ImpostaMenuModifica({});
    EXPECT_EQ(menu, 2);
}
