#include "chiusure.h"

#include "archivio/copie.h"
#include "fineanno/RICO.h"
#include "fineanno/ricostruzione.h"
#include "piattaforma/runtime.h"
#include "primanota/archivi.h"
#include "support/tenuta.h"

#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kNonEffettuata
    = QStringLiteral("La ricostruzione dei progressivi non è stata effettuata");

struct Riga {
    const char* data;
    const char* conto;
    double dare;
    double avere;
};

} // namespace

class Ricostruzione : public ChiusureProva {
protected:
    void SetUp() override
    {
        ChiusureProva::SetUp();
        if (HasFatalFailure()) return;
        ApriMc();
        ASSERT_EQ(gEsitoArchivio, 0);
    }
    void TearDown() override
    {
        finestra.reset();
        vmx::prova::Azzera();
        ChiusureProva::TearDown();
    }

    void righe(const QList<Riga>& lista)
    {
        for (const Riga& r : lista) {
            RecMc m;
            m.datareg = QLatin1String(r.data);
            m.numdoc = QStringLiteral("000001");
            m.datadoc = m.datareg;
            m.conto = QLatin1String(r.conto);
            m.dare = r.dare;
            m.avere = r.avere;
            m.datanumero = m.datareg + m.numdoc;
            ASSERT_EQ(VmxPut(hMc, chiaveMc(++m_righe), m, 1), 0);
        }
    }
    void apertura()
    {
        RecCt ct = stato();
        ct.apertura = QStringLiteral("n");
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 2), 0);
    }
    void apri()
    {
        finestra = std::make_unique<RICO>();
        mostraAttiva(finestra.get());
    }
    void ok()
    {
        apri();
        QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    }
    bool chiusa() const { return finestra->isHidden(); }
    // The positions the archive reports named, in the order they came.
    QStringList posizioniSegnalate() const
    {
        QStringList posizioni;
        for (const BoxRegistrato& b : risponditore.boxes())
            if (b.titolo == QLatin1String("Errore durante operazione sugli archivi"))
                posizioni << b.prompt.section(QStringLiteral("Posizione: "), -1);
        return posizioni;
    }
    static void progressivi(const char* conto, double dare, double avere, double saldo)
    {
        SCOPED_TRACE(conto);
        const RecPc r = contoPc(QLatin1String(conto));
        EXPECT_EQ(r.progdare, dare);
        EXPECT_EQ(r.progavere, avere);
        EXPECT_EQ(r.saldo, saldo);
    }

    // Every entry of the chart with the sums of the lines that reach it as their account, mastro or
    // conto, and its opening balance plus them (no opening entry posted).
    static void progressiviDelleRighe(const QList<Riga>& lista)
    {
        struct Somme {
            double dare = 0;
            double avere = 0;
        };
        QMap<QString, Somme> attese;
        for (const Riga& r : lista) {
            const RecPc conto = contoPc(QLatin1String(r.conto));
            for (const QString& voce :
                { QString::fromLatin1(r.conto), conto.mastro, conto.conto }) {
                attese[voce].dare += r.dare;
                attese[voce].avere += r.avere;
            }
        }
        for (const auto& [chiave, r] : records<RecPc>(catalogo::pc)) {
            const Somme s = attese.value(chiave.trimmed());
            progressivi(
                chiave.toLatin1().constData(), s.dare, s.avere, r.saldoiniz + s.dare - s.avere);
        }
    }

    std::unique_ptr<RICO> finestra;
    int m_righe = 0;
};

TEST_F(Ricostruzione, LaFinestraParteDaAnnulla)
{
    apri();
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Ricostruzione progressivi"));
    EXPECT_EQ(finestra->Label1->text(),
        QStringLiteral("Ricostruzione dei progressivi del piano dei conti"));
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command2);
    const QStringList prima = istantanea();
    QTest::keyClick(finestra->Command2, Qt::Key_Return);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(istantanea(), prima);
}

// The Part's arithmetic: Banca opens at 100 and Cassa at −100 (both under 00001 / 00005), Spese
// varie (nature "e") at 50 typed by hand.
TEST_F(Ricostruzione, SenzaAperturaOgniSaldoEIlSaldoInizialePiuIProgressivi)
{
    scriviVoce({ "00061", "Cassa", "s", "p", "00001", "00005", -100, 7, 7 });
    scriviVoce({ "00065", "Spese varie", "s", "e", "00004", "00010", 50, 9, 0 });
    righe({ { "20010301", "00060", 30, 0 }, { "20010302", "00060", 0, 10 } });
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.sequenza().isEmpty()) << risponditore.testi().join('|').toStdString();
    progressivi("00060", 30, 10, 120);
    progressivi("00061", 0, 0, -100);
    progressivi("00065", 0, 0, 50);
    progressivi("00005", 30, 10, 20);
    progressivi("00001", 30, 10, 520);
    progressivi("00062", 0, 0, 0);
}

TEST_F(Ricostruzione, ConLAperturaPostataIlSaldoInizialeEsceDaUnLato)
{
    apertura();
    scriviVoce({ "00005", "Crediti clienti", "cc", "p", "00001", "00005", 60, 0, 0 });
    scriviVoce({ "00001", "Crediti", "m", "p", "00001", "", 60, 0, 0 });
    scriviVoce({ "00061", "Cassa", "s", "p", "00001", "00005", -40, 0, 0 });
    scriviVoce({ "00063", "Fornitore Bianchi", "f", "p", "00002", "00006", -100, 0, 0 });
    scriviVoce({ "00065", "Spese varie", "s", "e", "00004", "00010", 50, 0, 0 });
    scriviVoce({ "00066", "Agente Rossi", "ag", "e", "00004", "00010", 50, 0, 0 });
    righe({
        { "20010101", "00060", 100, 0 }, // opening lines
        { "20010101", "00061", 0, 40 },
        { "20010101", "00063", 0, 100 },
        { "20010301", "00060", 30, 0 },
        { "20010302", "00060", 0, 10 },
        { "20010303", "00063", 30, 0 },
        { "20010304", "00063", 0, 10 },
        { "20010305", "00065", 20, 0 },
    });
    ok();
    EXPECT_TRUE(chiusa());
    progressivi("00060", 30, 10, 120);
    progressivi("00063", 30, 10, -80);
    progressivi("00061", 0, 0, -40);
    // The mastro and conto over 100 and −40, with lines of 30 and 10 too.
    progressivi("00005", 70, 50, 80);
    progressivi("00001", 70, 50, 80);
    progressivi("00065", 20, 0, 20);
    progressivi("00066", 0, 0, 50);
}

TEST_F(Ricostruzione, IlMastroDi60Su100EMeno40)
{
    apertura();
    scriviVoce({ "00001", "Crediti", "m", "p", "00001", "", 60, 0, 0 });
    scriviVoce({ "00005", "Crediti clienti", "cc", "p", "00001", "00005", 60, 0, 0 });
    scriviVoce({ "00061", "Cassa", "s", "p", "00001", "00005", -40, 0, 0 });
    righe({ { "20010101", "00060", 100, 0 }, { "20010101", "00061", 0, 40 } });
    ok();
    progressivi("00001", 40, 40, 60);
    progressivi("00005", 40, 40, 60);
}

// Several accounts under each mastro and conto, of both natures: every entry ends with the sums
// of the year's lines that reach it as their account, mastro or conto.
TEST_F(Ricostruzione, OgniLivelloHaLeSommeDelleRigheCheLoRaggiungono)
{
    const QList<Riga> lista {
        { "20010110", "00060", 30, 0 },
        { "20010115", "00061", 5, 20 },
        { "20010120", "00022", 11, 0 },
        { "20010201", "00063", 0, 40 },
        { "20010205", "00011", 9, 0 },
        { "20010210", "00060", 0, 10 },
        { "20010301", "00064", 0, 50 },
        { "20010305", "00015", 2, 0 },
        { "20010310", "00065", 13, 0 },
        { "20010315", "00066", 4, 0 },
        { "20010401", "00062", 7, 0 },
        { "20010405", "00022", 0, 3 },
        { "20010410", "00065", 6, 1 },
    };
    righe(lista);
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.sequenza().isEmpty()) << risponditore.testi().join('|').toStdString();
    progressiviDelleRighe(lista);
}

// A chart whose entries were written out of their keys' order (accounts before their levels, a
// low key last, a level deleted and written again) gives every entry the sums of the lines that
// reach it, as the same chart written in order would, and a missing level is reported for each
// line in the journal's order.
TEST_F(Ricostruzione, UnPianoScrittoFuoriOrdineHaLeStesseSomme)
{
    scriviVoce({ "00095", "Cliente ultimo", "s", "p", "00090", "00091", 5, 0, 0 });
    scriviVoce({ "00092", "Spesa", "s", "e", "00090", "00091", 0, 7, 7 });
    scriviVoce({ "00091", "Clienti", "cc", "p", "00090", "", 0, 0, 0 });
    scriviVoce({ "00090", "Crediti diversi", "m", "p", "00090", "", 20, 0, 0 });
    scriviVoce({ "00093", "Senza conto", "s", "p", "00090", "00089", 0, 0, 0 });
    scriviVoce({ "00030", "Cliente primo", "s", "p", "00090", "00091", -3, 0, 0 });
    ASSERT_EQ(VmxDelete(hPc, QStringLiteral("00091")), 0);
    scriviVoce({ "00091", "Clienti", "cc", "p", "00090", "", 0, 0, 0 });
    const QList<Riga> lista {
        { "20010110", "00095", 30, 0 },
        { "20010111", "00093", 4, 0 },
        { "20010115", "00030", 0, 12 },
        { "20010120", "00092", 9, 0 },
        { "20010201", "00060", 0, 40 },
        { "20010205", "00093", 0, 1 },
        { "20010210", "00095", 0, 10 },
    };
    righe(lista);
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(posizioniSegnalate(), QStringList({ Str(1093), Str(1093) }));
    progressiviDelleRighe(lista);
}

// A mastro or conto missing from the chart is reported for each line that would reach it; the
// account and its other level are posted.
TEST_F(Ricostruzione, UnMastroOUnContoMancanteUnAvvisoPerRiga)
{
    scriviVoce({ "00067", "Senza mastro", "s", "p", "00099", "00005", 0, 0, 0 });
    scriviVoce({ "00068", "Senza conto", "s", "p", "00001", "00098", 0, 0, 0 });
    righe({
        { "20010301", "00067", 10, 0 },
        { "20010302", "00068", 0, 3 },
        { "20010303", "00067", 0, 4 },
        { "20010304", "00060", 30, 0 },
    });
    ok();
    EXPECT_TRUE(chiusa());
    QStringList posizioni;
    for (const BoxRegistrato& b : risponditore.boxes()) {
        if (b.titolo != QLatin1String("Errore durante operazione sugli archivi")) continue;
        EXPECT_TRUE(b.prompt.contains(QStringLiteral("lettura dati")));
        posizioni << b.prompt.section(QStringLiteral("Posizione: "), -1);
    }
    EXPECT_EQ(posizioni, QStringList({ Str(1091), Str(1093), Str(1091) }));
    progressivi("00067", 10, 4, 6);
    progressivi("00068", 0, 3, -3);
    progressivi("00005", 40, 4, 36);
    progressivi("00001", 30, 3, 527);
}

// Keys as they were given: shorter than the key's length, of characters past plain ASCII, and
// reached by lines that give them filled with blanks or cut. Each entry gets its lines and keeps
// its key as given.
TEST_F(Ricostruzione, UnaChiaveCortaOAccentataSiTrovaEResta)
{
    scriviVoce({ "95", "Cliente corto", "s", "p", "00001", "00005", 0, 0, 0 });
    scriviVoce({ "\xc8\xe0" "7", "Cliente accentato", "cc", "p", "00001", "", 0, 0, 0 });
    scriviVoce({ "00096", "Sotto l'accentato", "s", "p", "00001", "\xc8\xe0" "7", 0, 0, 0 });
    const QList<Riga> lista {
        { "20010301", "95", 10, 0 },
        { "20010302", "95   ", 0, 4 },
        { "20010303", "\xc8\xe0" "7", 6, 0 },
        { "20010304", "00096", 0, 2 },
        { "20010305", "95   X", 1, 0 },
    };
    righe(lista);
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(posizioniSegnalate().isEmpty());
    progressivi("95", 11, 4, 7);
    progressivi("\xc8\xe0" "7", 6, 2, 4);
    progressivi("00096", 0, 2, -2);
    QStringList chiavi;
    for (const auto& [chiave, r] : records<RecPc>(catalogo::pc)) chiavi << chiave;
    EXPECT_TRUE(chiavi.contains(QStringLiteral("95")));
    EXPECT_TRUE(chiavi.contains(QString::fromLatin1("\xc8\xe0" "7")));
}

// With the opening entry posted, an entry that is both a line's account and another account's
// level keeps the balance of the posting that reached it last: without its opening balance as
// an account, with it as a level.
TEST_F(Ricostruzione, ContoELivelloIlSaldoDellUltimaPostazione)
{
    apertura();
    scriviVoce({ "00067", "Spese prima", "cc", "e", "00004", "", 30, 0, 0 });
    scriviVoce({ "00068", "Spesa di 00067", "s", "e", "00004", "00067", 0, 0, 0 });
    scriviVoce({ "00073", "Spese dopo", "cc", "e", "00004", "", 30, 0, 0 });
    scriviVoce({ "00074", "Spesa di 00073", "s", "e", "00004", "00073", 0, 0, 0 });
    righe({
        { "20010301", "00067", 5, 0 },
        { "20010302", "00068", 8, 0 },
        { "20010303", "00074", 8, 0 },
        { "20010304", "00073", 5, 0 },
    });
    ok();
    EXPECT_TRUE(chiusa());
    progressivi("00067", 13, 0, 43);
    progressivi("00073", 13, 0, 13);
    progressivi("00068", 8, 0, 8);
    progressivi("00074", 8, 0, 8);
}

// Every entry is written as a whole rewrite of the record read would write it, the first element
// of each list taken from the record buffer as every copy into it does: whether that element is as
// stored (only the amounts move) or left there by an earlier window.
TEST_F(Ricostruzione, OgniVoceScrittaComeUnaRiscritturaIntera)
{
    righe({ { "20010301", "00060", 30, 0 }, { "20010302", "00060", 0, 10 } });
    for (const QString& residuo : { QString(), QStringLiteral("Residuo") }) {
        SCOPED_TRACE(residuo.toStdString());
        wPc.elenco1[0] = residuo;
        ok();
        ASSERT_TRUE(chiusa());
        const auto ricostruite = records<RecPc>(catalogo::pc);
        vmx::InizioTransazione();
        for (const auto& [chiave, r] : ricostruite) {
            rPc = r;
            CopiaRecPc();
            ASSERT_EQ(VmxPut(hPc, chiave, wPc, 2), 0);
        }
        ASSERT_EQ(vmx::FineTransazione(), 0);
        EXPECT_TRUE(records<RecPc>(catalogo::pc) == ricostruite);
        EXPECT_EQ(contoPc(QStringLiteral("00060")).elenco1[0], residuo);
        progressivi("00060", 30, 10, 120);
    }
}

TEST_F(Ricostruzione, LeRigheDiAltriAnniEIlBarraNonOltreIlMassimo)
{
    // The counter at 0 and 150 lines of the year: the bar keeps its 100 and stops there.
    QList<Riga> lista;
    for (int i = 0; i < 150; ++i) lista.append({ "20010401", "00064", 1, 0 });
    lista.append({ "20000401", "00064", 1000, 0 }); // never read
    lista.append({ "20020401", "00064", 500, 0 }); // read, not posted
    righe(lista);
    scriviContatore(0);
    apri();
    QList<int> valori;
    QObject::connect(finestra->ProgressBar1, &QProgressBar::valueChanged,
        [&valori](int v) { valori.append(v); });
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    EXPECT_EQ(finestra->ProgressBar1->maximum(), 100);
    EXPECT_EQ(finestra->ProgressBar1->value(), 100);
    ASSERT_FALSE(valori.isEmpty());
    EXPECT_EQ(valori.last(), 100);
    progressivi("00064", 150, 0, 150);

    // With the counter at 120 the maximum is 180 and every line read moves the bar.
    scriviContatore(120);
    apri();
    valori.clear();
    QObject::connect(finestra->ProgressBar1, &QProgressBar::valueChanged,
        [&valori](int v) { valori.append(v); });
    QTest::mouseClick(finestra->Command1, Qt::LeftButton);
    EXPECT_EQ(finestra->ProgressBar1->maximum(), 180);
    EXPECT_EQ(valori.size(), 151);
    EXPECT_EQ(finestra->ProgressBar1->value(), 151);
    // Two runs, the same values.
    progressivi("00064", 150, 0, 150);
}

TEST_F(Ricostruzione, UnaRigaSuUnContoCancellatoUnSoloAvviso)
{
    righe({ { "20010301", "00088", 5, 0 }, { "20010302", "00060", 30, 0 } });
    ok();
    EXPECT_TRUE(chiusa());
    QStringList rapporti;
    for (const BoxRegistrato& b : risponditore.boxes())
        if (b.titolo == QLatin1String("Errore durante operazione sugli archivi"))
            rapporti << b.prompt;
    ASSERT_EQ(rapporti.size(), 1);
    EXPECT_TRUE(rapporti[0].contains(QStringLiteral("lettura dati")));
    EXPECT_TRUE(rapporti[0].endsWith(QStringLiteral("Posizione: ") + Str(1089)));
    progressivi("00060", 30, 0, 130);
}

TEST_F(Ricostruzione, UnGuastoLasciaIlPianoComEraDaIlMessaggioEChiudeLaFinestra)
{
    QList<Riga> lista;
    for (int i = 0; i < 60; ++i) lista.append({ "20010401", i % 2 ? "00064" : "00060", 1, 0 });
    righe(lista);
    const QStringList prima = istantanea();
    struct Guasto {
        vmx::Chiamata chiamata;
        const char* archivio;
        int dopo;
    };
    for (const Guasto& g : { Guasto { vmx::Chiamata::Get, "ct", 0 },
             Guasto { vmx::Chiamata::Put, "pc", 3 }, Guasto { vmx::Chiamata::Get, "mc", 0 } }) {
        SCOPED_TRACE(g.archivio);
        vmx::prova::Fallisci(g.chiamata, QLatin1String(g.archivio), 14, g.dopo);
        ok();
        vmx::prova::Azzera();
        EXPECT_TRUE(chiusa());
        EXPECT_EQ(risponditore.testi().last(), kNonEffettuata);
        EXPECT_EQ(istantanea(), prima);
    }
    ok();
    EXPECT_TRUE(chiusa());
    progressivi("00060", 30, 0, 130);
}

TEST_F(Ricostruzione, UnPianoTenutoDaUnAltraPostazioneFaFallireLaScritturaEChiudeLaFinestra)
{
    righe({ { "20010301", "00060", 30, 0 } });
    const QStringList prima = istantanea();
    vmx::prova::AttesaOccupato(200);
    {
        const Tenuta altra(nomeArchivio(catalogo::pc));
        ok();
        EXPECT_TRUE(chiusa());
    }
    // The busy archive's box, the report of the chart that could not be taken for writing (where
    // its read would have been), then the window's own message.
    ASSERT_EQ(risponditore.boxes().size(), 3) << risponditore.testi().join('\n').toStdString();
    EXPECT_EQ(risponditore.boxes()[0].prompt, QStringLiteral("ERRORE DOS"));
    const BoxRegistrato rapporto = risponditore.boxes()[1];
    EXPECT_EQ(rapporto.titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    EXPECT_TRUE(rapporto.prompt.contains(QStringLiteral("lettura dati")));
    EXPECT_TRUE(rapporto.prompt.endsWith(QStringLiteral("Posizione: ") + Str(1087)));
    EXPECT_EQ(risponditore.ultimo().prompt, kNonEffettuata);
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(istantanea(), prima);
}

// A scan of the chart or of the journal that fails is no end of it: the archive's report, naming
// the archive, comes before the window's message, and the chart keeps what it held.
TEST_F(Ricostruzione, UnaLetturaCheFallisceNonEIlFondoDellArchivio)
{
    QList<Riga> lista;
    for (int i = 0; i < 200; ++i)
        lista.append({ i % 2 ? "20010301" : "20010402", i % 3 ? "00060" : "00064", 1, 0 });
    righe(lista);
    vmx::prova::AttesaOccupato(200);
    const struct {
        const char* nome;
        std::function<void()> guasto; // runs the rebuild under it
        const char* codice;
        const char* archivio;
        int posizione;
    } casi[] = {
        { "piano tenuto da un'altra postazione",
            [this] {
                const Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
                ok();
            },
            "Errore:  13", "piano conti", 1087 },
        // The journal is read under one read lock, which another workstation's write keeps off.
        { "giornale tenuto da un'altra postazione",
            [this] {
                const Tenuta altra(nomeArchivio(catalogo::mc), "BEGIN EXCLUSIVE");
                ok();
            },
            "Errore:  13", "mov. contabili", 1088 },
        { "pagina del giornale rovinata",
            [this] {
                ASSERT_GT(rovinaFoglia(catalogo::mc), 0);
                ok();
            },
            "Errore:  14", "mov. contabili", 1088 },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto prima = records<RecPc>(catalogo::pc);
        const qsizetype boxes = risponditore.boxes().size();
        c.guasto();
        EXPECT_TRUE(chiusa());
        const QList<BoxRegistrato> mostrati = risponditore.boxes().mid(boxes);
        qsizetype rapporto = -1;
        for (qsizetype i = 0; i < mostrati.size(); ++i)
            if (mostrati[i].titolo == QLatin1String("Errore durante operazione sugli archivi")) {
                EXPECT_EQ(rapporto, -1) << "reported once";
                rapporto = i;
            }
        ASSERT_GE(rapporto, 0) << risponditore.testi().join('\n').toStdString();
        const QString testo = mostrati[rapporto].prompt;
        EXPECT_TRUE(testo.startsWith(QLatin1String(c.codice))) << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("Operazione: lettura dati")));
        EXPECT_TRUE(testo.contains(QStringLiteral("Archivio: ") + QLatin1String(c.archivio)));
        EXPECT_TRUE(testo.endsWith(QStringLiteral("Posizione: ") + Str(c.posizione)));
        EXPECT_EQ(rapporto, mostrati.size() - 2) << "then only the window's message";
        EXPECT_EQ(mostrati.last().prompt, kNonEffettuata);
        EXPECT_TRUE(records<RecPc>(catalogo::pc) == prima);
    }
}
