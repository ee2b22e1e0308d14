/*
 * Checks the RICERCAF pop-up list of the most used accounts, both alone and opened with a key from
 * the VARCLI window. A test stores use counts, opens the list, presses keys and then looks at the
 * chosen row in gRisultatoRicerca and at the counts, which Enter on a row raises by one. The
 * result, the parameters and the registered search window are global, so they carry over from one
 * window to the next.
 */
#include "conti/RICERCAF.h"
#include "conti/VARCLI.h"
#include "conti/piano.h"
#include "conti/piuusati.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/lista.h"
#include "shell/ricerca.h"
#include "support/azienda.h"
#include "support/tastiera.h"

#include <QTabWidget>
#include <QTest>

namespace {

class SottocontiPiuUsati : public PiuUsati {
protected:
    void TearDown() override
    {
        // Both settings outlive the windows: the search registered under this name is withdrawn
        // and the parameters go back to their defaults, or a later test would inherit them.
        ricerca::Imposta(QStringLiteral("RICERCAF"), {});
        rParam = RecParam();
        PiuUsati::TearDown();
    }
    static void usato(const QString& numero, double volte) { scriviUtilizzi(numero, volte); }
    static std::optional<double> utilizzi(const QString& numero) { return utilizziDi(numero); }
};

} // namespace

TEST_F(SottocontiPiuUsati, PreselezionaIlPiuUsatoEAParitaIlNumeroMinore)
{
    usato("00051", 3);
    usato("00052", 5);
    usato("00053", 5);
    usato("00099", 9); // no longer in the chart
    RICERCAF w;
    // Rows are in order of description, and 00099 has none because the chart no longer holds it,
    // for all its 9 uses. 00052 and 00053 tie at 5: the lower number is preselected, although
    // "Alfa Spa" comes first in the list.
    EXPECT_EQ(w.List1->righe(),
        QStringList({ RICERCAF::Riga("Alfa Spa", "00053"), RICERCAF::Riga("Mario Bianchi", "00052"),
            RICERCAF::Riga("Zeta Srl", "00051") }));
    // A row is the description padded to 40 characters plus the number of 5, hence 45: "Mario
    // Bianchi" has 13 and gets 27 blanks.
    EXPECT_EQ(w.List1->Text(), QStringLiteral("Mario Bianchi").leftJustified(40) + "00052");
    EXPECT_EQ(w.List1->Text().size(), 45);

    QTest::keyClick(w.List1, Qt::Key_Return);
    EXPECT_EQ(gRisultatoRicerca, RICERCAF::Riga("Mario Bianchi", "00052"));
    EXPECT_EQ(utilizzi("00052"), 6);
    EXPECT_EQ(utilizzi("00053"), 5);
    EXPECT_EQ(utilizzi("00099"), 9);

    RICERCAF dopo;
    EXPECT_EQ(dopo.List1->Text(), RICERCAF::Riga("Mario Bianchi", "00052"));
}

TEST_F(SottocontiPiuUsati, SenzaUtilizziNienteEPreselezionatoEEscDaVuoto)
{
    usato("00051", 0);
    usato("00053", 0);
    // A leftover value, to show that opening the window already blanks the result; Enter without a
    // row and Escape then leave it blank.
    gRisultatoRicerca = QStringLiteral("prima");
    RICERCAF w;
    EXPECT_EQ(gRisultatoRicerca, QString());
    EXPECT_EQ(w.List1->count(), 2);
    EXPECT_EQ(w.List1->Text(), QString());
    QTest::keyClick(w.List1, Qt::Key_Return);
    EXPECT_EQ(gRisultatoRicerca, QString());
    EXPECT_EQ(utilizzi("00051"), 0);

    RICERCAF esc;
    esc.List1->setCurrentRow(0);
    QTest::keyClick(esc.List1, Qt::Key_Escape);
    EXPECT_EQ(gRisultatoRicerca, QString());
    EXPECT_EQ(utilizzi("00053"), 0);
}

TEST_F(SottocontiPiuUsati, F9NellaVariazioneCaricaIlCliente)
{
    usato("00052", 1);
    ricerca::Imposta(QStringLiteral("RICERCAF"), [] { return new RICERCAF; });
    VARCLI w;
    mostraAttiva(&w);
    ModaleProva m;
    // Set before F9 is pressed, because the handler has to act while the list is open: its Enter
    // closes the list, and only then does the code after keyClick() find the customer loaded.
    m.quandoAperta([](QWidget* finestra) {
        auto* r = qobject_cast<RICERCAF*>(finestra);
        ASSERT_NE(r, nullptr);
        QTest::keyClick(r->List1, Qt::Key_Return);
    });
    w.text17->setFocus();
    QTest::keyClick(w.text17, Qt::Key_F9);
    EXPECT_EQ(w.chiaveScheda, QStringLiteral("00052"));
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(utilizzi("00052"), 2);
}

TEST_F(SottocontiPiuUsati, UnaVoceToltaNelFrattempoNonVieneRiscritta)
{
    usato("00052", 1);
    RICERCAF w;
    ASSERT_EQ(w.List1->Text(), RICERCAF::Riga("Mario Bianchi", "00052"));
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ff), 0, 3, h), 0);
    ASSERT_EQ(VmxDelete(h, QStringLiteral("00052")), 0);
    VmxClose(h);
    // The choice still counts as the result, but the use record deleted above must not come back:
    // raising a count only updates a record that exists.
    QTest::keyClick(w.List1, Qt::Key_Return);
    EXPECT_EQ(gRisultatoRicerca, RICERCAF::Riga("Mario Bianchi", "00052"));
    EXPECT_EQ(utilizzi("00052"), std::nullopt);
}

// A pop-up list with no line preselected takes the focus outlining nothing: Down and Enter pick
// its first line, whichever of the two lists the field opens.
TEST_F(SottocontiPiuUsati, SenzaPreselezioneGiuEInvioPrendonoLaPrimaRiga)
{
    usato("00051", 0);
    usato("00052", 0);
    rParam.maxricerca = 30;
    rParam.descrprec = 1;
    ricerca::Imposta(QStringLiteral("RICERCAF"), [] { return new RICERCAF; });
    const struct {
        const char* nome;
        const char* battuto;
        Qt::Key tasto;
    } casi[] = {
        { "F5: i clienti prima di un testo oltre l'ultimo", "zzz", Qt::Key_F5 },
        { "F9: i più usati, nessuno mai scelto", "", Qt::Key_F9 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        VARCLI w;
        mostraAttiva(&w);
        ModaleProva m;
        m.quandoAperta([](QWidget* f) {
            auto* l = f->findChild<ListaOrdinata*>();
            ASSERT_NE(l, nullptr);
            ASSERT_EQ(l->count(), 2);
            ASSERT_EQ(tastiera::fuoco(), l);
            EXPECT_EQ(l->currentItem(), nullptr);
            tastiera::tasto(Qt::Key_Down);
            tastiera::invio();
        });
        ASSERT_EQ(tastiera::fuoco(), w.text17);
        tastiera::scrivi(QString::fromUtf8(c.battuto));
        tastiera::tasto(c.tasto);
        EXPECT_EQ(w.chiaveScheda, QStringLiteral("00052")); // Mario Bianchi, the first line
    }
    // Both cases choose 00052, yet the count is 1: choosing from the F5 list adds no use, so the
    // F9 list still finds both counts at 0 and preselects nothing.
    EXPECT_EQ(utilizzi("00052"), 1);
    EXPECT_EQ(utilizzi("00051"), 0);
    EXPECT_EQ(risponditore.beeps(), 0);
}
