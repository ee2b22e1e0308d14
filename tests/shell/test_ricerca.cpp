/*
 * Tests the search keys that ricerca::Collega attaches to a text field, with plain dialogs
 * standing in for the search windows. A case says through sceglie what the next window will hand
 * back, then presses the key; the window and the field exchange the key and the chosen line
 * through the globals gChiaveRicerca and gRisultatoRicerca. F5 hands over the field's text and
 * empties the field, F9 does neither, and both put the result in the field.
 */
#include "piattaforma/controlli/campi.h"
#include "shell/MDIForm1.h"
#include "shell/ricerca.h"
#include "support/risponditore.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class Maschera : public QWidget {
public:
    Maschera()
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(conto);
        l->addWidget(text2);
        // The first name is the window opened by F5, the second the one opened by F9. The callback
        // runs after the result is in the field, so ricerche records the new text.
        ricerca::Collega(conto, QStringLiteral("ricerca6"), QStringLiteral("RICERCAF"),
            [this] { ricerche.append(conto->text()); });
    }

    CampoTesto* conto = new CampoTesto(this);
    CampoTesto* text2 = new CampoTesto(this);
    QStringList ricerche; // the field's text after each search
};

// A search window: it reads the key it was handed and hands back the line the test chose.
class Ricerca : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* nome : { "ricerca6", "RICERCAF" }) {
            // The lambda keeps a copy of the pointer nome, which stays valid because it points to
            // a string literal.
            ricerca::Imposta(QLatin1String(nome), [nome] {
                auto* d = new QDialog;
                d->setWindowTitle(QLatin1String(nome));
                return d;
            });
        }
        f.area()->addSubWindow(w);
        mostraAttiva(&f);
        w->conto->setFocus();
        gChiaveRicerca.clear();
        gRisultatoRicerca.clear();
    }
    void TearDown() override
    {
        // The factories are registered by name outside the fixture, so they are replaced with
        // empty ones lest they carry over into later tests.
        ricerca::Imposta(QStringLiteral("ricerca6"), {});
        ricerca::Imposta(QStringLiteral("RICERCAF"), {});
    }

    // The next search window finds the field empty or not, takes the key and hands back scelta.
    void sceglie(const QString& scelta)
    {
        // Has to be set before the key is pressed, since the handler runs while the search window
        // is open. Accepting the dialog lets the key press finish.
        m.quandoAperta([this, scelta](QWidget* finestra) {
            chiave = gChiaveRicerca;
            campoDurante = w->conto->text();
            gRisultatoRicerca = scelta;
            qobject_cast<QDialog*>(finestra)->accept();
        });
    }

    MDIForm1 f;
    Maschera* w = new Maschera;
    ModaleProva m;
    QString chiave;
    QString campoDurante;
};

} // namespace

TEST_F(Ricerca, F5ConsegnaIlTestoSvuotaIlCampoERiceveLaScelta)
{
    QTest::keyClicks(w->conto, QStringLiteral("Cassa"));
    sceglie(QStringLiteral("Cassa contanti"));
    QTest::keyClick(w->conto, Qt::Key_F5);
    EXPECT_EQ(m.finestre(), QStringList({ QStringLiteral("ricerca6") }));
    EXPECT_EQ(chiave, QStringLiteral("Cassa"));
    EXPECT_EQ(campoDurante, QString());
    EXPECT_EQ(w->conto->text(), QStringLiteral("Cassa contanti"));
    EXPECT_EQ(w->ricerche, QStringList({ QStringLiteral("Cassa contanti") }));

    // Giving up empties the field.
    sceglie(QString());
    // Shift+F5 searches like F5. The key handed over is the previous result, still in the field
    // when the key is pressed.
    QTest::keyClick(w->conto, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(chiave, QStringLiteral("Cassa contanti"));
    EXPECT_EQ(w->conto->text(), QString());
}

TEST_F(Ricerca, F9NonConsegnaNulla)
{
    // A marker: finding it unchanged in the window proves that F9 did not write the key.
    gChiaveRicerca = QStringLiteral("prima");
    QTest::keyClicks(w->conto, QStringLiteral("Ban"));
    // "Banca" padded to 40 characters plus a five-digit code makes a line of 45, and the field
    // receives it whole.
    const QString riga = QStringLiteral("Banca").leftJustified(40) + QStringLiteral("00012");
    sceglie(riga);
    QTest::keyClick(w->conto, Qt::Key_F9);
    EXPECT_EQ(m.finestre(), QStringList({ QStringLiteral("RICERCAF") }));
    EXPECT_EQ(chiave, QStringLiteral("prima"));
    EXPECT_EQ(campoDurante, QStringLiteral("Ban"));
    EXPECT_EQ(w->conto->text(), riga);
}

TEST_F(Ricerca, SenzaLaFinestraDiRicercaIlTastoNonFaNulla)
{
    bool dopo = false;
    // No factory is registered for "ricerca9" and the F9 name is empty, so neither key has a
    // window to open; the text stays and the callback does not run.
    ricerca::Collega(w->text2, QStringLiteral("ricerca9"), QString(), [&] { dopo = true; });
    w->text2->setFocus();
    QTest::keyClicks(w->text2, QStringLiteral("Cassa"));
    QTest::keyClick(w->text2, Qt::Key_F5);
    QTest::keyClick(w->text2, Qt::Key_F9);
    EXPECT_EQ(w->text2->text(), QStringLiteral("Cassa"));
    EXPECT_FALSE(dopo);
}

TEST_F(Ricerca, IlSuggerimentoRestaFinchéIlCampoHaIlFocus)
{
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F5 ricerca facilitata"));
    QTest::keyClick(w->conto, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->text2);
    EXPECT_EQ(f.Pannello(2), QString());
    QTest::keyClick(w->text2, Qt::Key_Backtab);
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F5 ricerca facilitata"));

    // Back from the search window the field has the focus, and the hint, again.
    sceglie(QStringLiteral("Cassa"));
    QTest::keyClick(w->conto, Qt::Key_F5);
    EXPECT_EQ(f.Pannello(2), QStringLiteral("F5 ricerca facilitata"));
}
