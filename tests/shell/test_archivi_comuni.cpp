#include "archivio/parametri.h"
#include "conti/REGPAG.h"
#include "conti/rtiva.h"
#include "conti/tabellaiva.h"
#include "piattaforma/campi.h"
#include "piattaforma/lista.h"
#include "shell/AGENDA.h"
#include "shell/MDIForm1.h"
#include "shell/Parges.h"
#include "shell/REGDATI.h"
#include "shell/ambiente.h"
#include "shell/globali_shell.h"
#include "support/figlio.h"
#include "support/tastiera.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

const QString kUtente = QStringLiteral("amministratore");

// The company AB chosen, with the archives every company uses that the session keeps open.
class ArchiviComuni : public ProvaShell {
protected:
    void SetUp() override
    {
        ProvaShell::SetUp();
        gPercorsoDati = inst.cartella();
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = kAnno;
        gUtente = kUtente;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        LeggiParametri();
        principale.emplace();
    }
    void TearDown() override
    {
        principale.reset();
        ProvaShell::TearDown();
    }

    // A window of the main window's area, shown and active.
    QWidget* nellArea(QWidget* w)
    {
        mostraAttiva(&*principale);
        principale->area()->addSubWindow(w)->show();
        principale->area()->setActiveSubWindow(principale->area()->subWindowList().last());
        return w;
    }

    // A digest of the archive's file.
    QByteArray impronta(const QString& archivio) const
    {
        return QCryptographicHash::hash(
            leggiFile(inst.cartella() + archivio + QStringLiteral(".isd")),
            QCryptographicHash::Sha256);
    }

    template <class R>
    static std::optional<R> leggi(const Archivio& a, const QString& chiave, int indice = 0)
    {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0);
        R r;
        QString valore, primaria;
        const int esito = VmxGet(h, indice, 1, chiave, valore, primaria, r);
        VmxClose(h);
        if (esito != 0) return std::nullopt;
        return r;
    }

    std::optional<MDIForm1> principale;
};

struct Caso {
    const char* archivio;
    const char* rifiuto; // what the box says is not done
    std::function<QWidget*()> apri; // the window, shown and active
    std::function<void(QWidget*)> prepara; // the clicks and keys that change what is shown
    std::function<void()> conferma; // the key that writes
    std::function<bool()> scritto; // the change is in the archive
};

} // namespace

// A restore that kept an archive's original aside, with another workstation keeping that
// archive open: every window that writes it refuses and writes nothing, and once the other
// workstation ends, puts the original back before it writes.
TEST_F(ArchiviComuni, OgniScritturaAspettaCheLOriginaleTorni)
{
    QString scelta; // the payment term the user deletes
    const Caso casi[] = {
        { "dataz", "I dati dell'azienda non possono essere registrati",
            [this] { return nellArea(new REGDATI); },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<REGDATI*>(w)->text2, Qt::LeftButton);
                tastiera::tasto(Qt::Key_End);
                tastiera::scrivi(QStringLiteral("Via Nuova 1"));
            },
            [] { tastiera::invio(); },
            [] {
                const auto r = leggi<RecDataz>(catalogo::dataz, QStringLiteral("AB"));
                return r && r->indirizzo.contains(QStringLiteral("Via Nuova 1"));
            } },
        { "civa", "La tabella IVA non può essere registrata",
            [] {
                auto* w = new rtiva;
                mostraAttiva(w);
                return w;
            },
            [](QWidget*) {
                tastiera::tab(3);
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("Nuova"));
            },
            [] { tastiera::alt(Qt::Key_R); },
            [] {
                const auto r = leggi<RecCiva>(catalogo::civa, tabellaiva::Chiave(0));
                return r && r->descrizione == QLatin1String("Nuova");
            } },
        { "cpag", "La condizione di pagamento non può essere registrata",
            [] {
                auto* w = new REGPAG;
                mostraAttiva(w);
                return w;
            },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<REGPAG*>(w)->text1, Qt::LeftButton);
                tastiera::scrivi(QStringLiteral("Bonifico novanta"));
            },
            [] { tastiera::alt(Qt::Key_A); },
            [] {
                return leggi<RecCpag>(catalogo::cpag, QStringLiteral("Bonifico novanta"), 1)
                    .has_value();
            } },
        { "cpag", "La condizione di pagamento non può essere cancellata",
            [] {
                auto* w = new REGPAG;
                mostraAttiva(w);
                return w;
            },
            [&scelta](QWidget* w) {
                auto* f = static_cast<REGPAG*>(w);
                tastiera::tabFino(f->List1);
                tastiera::tasto(Qt::Key_Down);
                scelta = f->text1->text();
                EXPECT_FALSE(scelta.isEmpty());
            },
            [] { tastiera::alt(Qt::Key_E); },
            [&scelta] { return !leggi<RecCpag>(catalogo::cpag, scelta, 1).has_value(); } },
        { "param", "I parametri non possono essere registrati",
            [this] { return nellArea(new Parges); },
            [](QWidget* w) {
                QTest::mouseClick(static_cast<Parges*>(w)->text100, Qt::LeftButton);
                tastiera::tasto(Qt::Key_A, Qt::ControlModifier);
                tastiera::scrivi(QStringLiteral("7"));
            },
            [] { tastiera::invio(); },
            [] {
                const auto r = leggi<RecParam>(catalogo::param, QStringLiteral("1"));
                return r && r->maxricerca == 7;
            } },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.rifiuto);
        const QString archivio = QString::fromLatin1(c.archivio);
        ripristinoUcciso({ archivio + QStringLiteral(".isd") });
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZELVO_ARCHIVIO"), inst.cartella() + archivio);
        auto altra = avviaFiglio(QStringLiteral("UtilitaFiglio.TieneAperto"), env);
        ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
        const QByteArray copia = impronta(archivio);

        QPointer<QWidget> w = c.apri();
        c.prepara(w);
        {
            RisponditoreProva box;
            c.conferma();
            EXPECT_EQ(
                box.sequenza(), RifiutoPerArchivioInUso(QString::fromUtf8(c.rifiuto), archivio));
            EXPECT_EQ(box.ultimo().stile, vbExclamation);
            EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
        }
        EXPECT_TRUE(w && w->isVisible());
        EXPECT_FALSE(c.scritto());
        EXPECT_EQ(impronta(archivio), copia) << "nothing written";
        EXPECT_TRUE(conCopia(archivio));

        altra->kill();
        altra->waitForFinished();
        RisponditoreProva box;
        c.conferma();
        EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
        EXPECT_TRUE(c.scritto());
        EXPECT_FALSE(conCopia(archivio)) << "the original went back first";
        EXPECT_FALSE(QFileInfo::exists(inst.cartella() + QStringLiteral("ripristino.in-corso")));
        EXPECT_FALSE(
            QFileInfo::exists(inst.cartella() + archivio + QStringLiteral(".isd.originale")));
        delete w;
    }
}

// The agenda writes its note as it is typed: it opens only once gg's original is back.
TEST_F(ArchiviComuni, LAgendaSiApreSoloQuandoLOriginaleDiGgETornato)
{
    const QString oggi = chiaveGg(DataSeriale(orologio::Oggi()), kUtente);
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::gg), 0, 3, h), 0);
        RecGg r;
        r.testo = QStringLiteral("Ieri");
        r.testorich = QStringLiteral("<p>Ieri</p>");
        ASSERT_EQ(VmxPut(h, chiaveGg(DataSeriale(orologio::Oggi()) - 1, kUtente), r, 0), 0);
        VmxClose(h);
    }
    ripristinoUcciso({ QStringLiteral("gg.isd") });
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"), inst.cartella() + QStringLiteral("gg"));
    auto altra = avviaFiglio(QStringLiteral("UtilitaFiglio.TieneAperto"), env);
    ASSERT_TRUE(attendiRiga(altra.get(), "APERTO"));
    const QByteArray copia = impronta(QStringLiteral("gg"));
    {
        RisponditoreProva box;
        QPointer<AGENDA> agenda = new AGENDA;
        agenda->show();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(box.sequenza(),
            RifiutoPerArchivioInUso(
                QStringLiteral("L'agenda non può essere aperta"), QStringLiteral("gg")));
        EXPECT_TRUE(agenda.isNull()) << "the window closed";
    }
    EXPECT_EQ(impronta(QStringLiteral("gg")), copia) << "nothing written";
    EXPECT_TRUE(conCopia(QStringLiteral("gg")));

    altra->kill();
    altra->waitForFinished();
    QPointer<AGENDA> agenda = new AGENDA;
    mostraAttiva(agenda);
    EXPECT_FALSE(conCopia(QStringLiteral("gg"))) << "the original went back first";
    QTest::mouseClick(agenda->RichTextBox1->viewport(), Qt::LeftButton);
    tastiera::scrivi(QStringLiteral("Riunione"));
    tastiera::tasto(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(agenda.isNull());
    const auto nota = leggi<RecGg>(catalogo::gg, oggi);
    ASSERT_TRUE(nota.has_value());
    EXPECT_EQ(nota->testo, QStringLiteral("Riunione"));
    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
}
