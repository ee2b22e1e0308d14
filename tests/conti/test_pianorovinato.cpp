/*
 * Checks that the chart's prints and its tree give no partial result when one page of the archive
 * cannot be read. The fixture adds the accounts, damages the closed archive and opens it again
 * before building the main window, so the tests start with a chart that opens but fails while
 * being read. Each print is wrapped in a function taking the preview choice and handed to a shared
 * check with the message expected.
 */
#include "conti/LISTAPC.h"
#include "conti/STPC.h"
#include "conti/stampaparametrica.h"
#include "shell/ANTEP.h"
#include "shell/Foglio.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "shell/stampa.h"
#include "support/annorovinato.h"
#include "support/azienda.h"
#include "support/stampa.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kLettura = QStringLiteral("lettura dati/piano conti/");

// A chart of 300 sub-accounts more, one page of its records damaged.
class PianoRovinato : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked for here before going on.
        if (HasFatalFailure()) return;
        gRighePagina = 65;
        gCarattereStampa = QStringLiteral("Courier New");
        gDimensioneCarattere = 10;
        ScriviContiDiProva(300);
        if (HasFatalFailure()) return;
        // The archive is closed while its file is damaged, then opened again on the same handle;
        // the opening must still succeed, since the tests are about the reads that follow.
        VmxClose(hPc);
        ASSERT_GT(RovinaArchivio(catalogo::pc), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
        principale.emplace();
        mostraAttiva(&*principale);
    }
    void TearDown() override
    {
        if (Foglio* f = Foglio::Istanza()) f->FoglioModificato = 0;
        principale.reset();
        // Deleting null does nothing, so this also serves the tests that opened no preview.
        delete ANTEP::Caricata();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AziendaScelta::TearDown();
    }

    template <class W> W* apri(const char* voce, const char* nome)
    {
        menu::Voce(QLatin1String(voce))->trigger();
        QMdiSubWindow* s = menu::Aperta(QLatin1String(nome));
        return s ? qobject_cast<W*>(s->widget()) : nullptr;
    }
    static void scegli(QAbstractButton* casella, bool spuntata)
    {
        // A click toggles the box, so it is sent only when the state differs: a box already ticked
        // stays ticked when `spuntata` is true.
        if (casella->isChecked() != spuntata) QTest::mouseClick(casella, Qt::LeftButton);
    }

    // Optional so that SetUp can build the window after the damage and TearDown can destroy it
    // before the base fixture ends.
    std::optional<MDIForm1> principale;
    CasaProvvisoria casa;
};

} // namespace

// The prints of the chart stop at the damaged page: the failed read is told, and nothing of the
// print is printed or shown.
TEST_F(PianoRovinato, LeStampeDelPianoNonEscono)
{
    const auto piano = [this](bool alfabetico) {
        // The order is captured by value because the outer lambda has returned by the time the
        // print is run.
        return [this, alfabetico](bool anteprima) {
            QPointer<STPC> w = STPC::Apri();
            ASSERT_TRUE(w);
            mostraAttiva(&*principale);
            QTest::mouseClick(alfabetico ? w->Option1 : w->Option2, Qt::LeftButton);
            scegli(w->Check3, anteprima);
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        };
    };
    const auto clienti = [this](bool anteprima) {
        QPointer<StampaParametrica> w = apri<StampaParametrica>("mq3", "sps");
        ASSERT_TRUE(w);
        QCheckBox* nome = w->Check2[0];
        // Clicks half the height in from the left edge, on the tick square: with a height of 20
        // the point is (10, 10), while the centre of a wide box could fall beyond its text.
        QTest::mouseClick(nome, Qt::LeftButton, {}, QPoint(nome->height() / 2, nome->height() / 2));
        scegli(w->Check1, anteprima);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Pending deletions are run first so that the QPointer is null if the window has gone;
        // only a window still there gets Command2.
        if (w) QTest::mouseClick(w->Command2, Qt::LeftButton);
    };
    const StampaRovinata casi[] = {
        { "piano in ordine alfabetico", piano(true), kLettura + QStringLiteral("3157") },
        { "piano per mastro", piano(false), kLettura + QStringLiteral("3157") },
        { "stampa dei clienti", clienti, kLettura + QStringLiteral("3158") },
    };
    for (const StampaRovinata& c : casi) NessunaStampaEsce(c, casa);
}

// The outline of the chart shows nothing of a chart it cannot read whole.
TEST_F(PianoRovinato, LAlberoDelPianoRestaVuoto)
{
    LISTAPC* w = apri<LISTAPC>("P20", "LISTAPC");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(
        SegnalazioniArchivio(risponditore), QStringList { kLettura + QStringLiteral("3159") });
    // Zero top-level items also rules out a tree partly filled with the accounts read before the
    // damaged page.
    EXPECT_EQ(w->TreeView1->topLevelItemCount(), 0);
}
