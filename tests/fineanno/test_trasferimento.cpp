/*
 * Drives the TRAPA window, which carries the open items of the 2000 journal and the unsettled due
 * dates of customers and suppliers into 2001, and then marks ct so that a second run is refused.
 * Tests create the previous year, fill its journal and due dates, open the window and click
 * Command1. The results are compared with the lines written to 2000, renumbered after those
 * already counted in 2001. For refusals and failures, a copy of the archives' state taken
 * beforehand must match exactly.
 */
#include "partite.h"

#include "fineanno/TRAPA.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString kNonPresenti = QStringLiteral("Archivi anno precedente non presenti");
const QString kGia = QStringLiteral("Operazione già effettuata");
const QString kNonEffettuato = QStringLiteral("Il trasferimento non è stato effettuato");

// The line carried from `vecchia` under number n.
RecMc riportata(const RecMc& vecchia, int n)
{
    RecMc r = vecchia;
    r.numreg = QString::number(n);
    r.registro.clear();
    r.origine = 0;
    r.riserva.clear();
    return r;
}

} // namespace

// creaAnnoPrecedente() has to come before scriviGiornalePrec() and scadenze(), which write into
// the year it makes. The window stays allocated after closing, so that its state and result can
// still be read.
class TrasferimentoProva : public PartiteProva {
protected:
    void TearDown() override
    {
        // The window is destroyed and leftover faults are cleared while the base fixture is still
        // in place.
        finestra.reset();
        vmx::prova::Azzera();
        PartiteProva::TearDown();
    }

    void apri()
    {
        // Calling this again replaces the window, which is how a second run is tested.
        finestra = std::make_unique<TRAPA>();
        mostraAttiva(finestra.get());
    }
    void ok() { QTest::mouseClick(finestra->Command1, Qt::LeftButton); }
    bool chiusa() const { return finestra->isHidden(); }

    // The working journal holds exactly `righe`, carried in this order from 121 on.
    static void giornaleRiportato(const QList<RecMc>& righe)
    {
        const auto dopo = records<RecMc>(catalogo::mc);
        // Stops here on a different size, since the loop indexes both lists together.
        ASSERT_EQ(dopo.size(), righe.size());
        for (qsizetype i = 0; i < righe.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(dopo[i].first, chiaveMc(121 + i));
            EXPECT_EQ(campiDi(dopo[i].second), campiDi(riportata(righe[i], int(121 + i))));
        }
        // The counter ends on the last number given out: two lines take 121 and 122 and leave 122,
        // while an empty list leaves 120.
        EXPECT_EQ(contatore(QStringLiteral("mc")).numero, 120 + righe.size());
    }

    // Three unsettled due dates of customers and two of suppliers, among settled ones, and one
    // by bank receipt; returns the unsettled ones.
    static QPair<QList<RecSd>, QList<RecSf>> scadenze()
    {
        // An empty datasaldo is what makes a due date unsettled. It is cleared for i = 0, 2 and 4
        // here and for 1 and 2 among the suppliers, so settled records lie before and between the
        // ones to carry.
        QList<RecSd> sd;
        for (int i = 0; i < 5; ++i) {
            RecSd r = valoriDistinti<RecSd>(100 * i);
            if (i != 1 && i != 3) r.datasaldo.clear();
            sd << r;
        }
        QList<RecSf> sf;
        for (int i = 0; i < 3; ++i) {
            RecSf r = valoriDistinti<RecSf>(1000 + 100 * i);
            if (i != 0) r.datasaldo.clear();
            sf << r;
        }
        // Unsettled as well, so that its absence from 2001 can be put down to its archive and not
        // to a settlement date.
        RecSt st = valoriDistinti<RecSt>(5000);
        st.datasaldo.clear();
        scriviPrec(catalogo::sd, sd);
        scriviPrec(catalogo::sf, sf);
        scriviPrec(catalogo::st, QList<RecSt> { st });
        // Kept in the order written, because the tests compare by position.
        return { { sd[0], sd[2], sd[4] }, { sf[1], sf[2] } };
    }

    std::unique_ptr<TRAPA> finestra;
};

TEST_F(TrasferimentoProva, LaFinestraMostraIDueAnniEAnnullaHaIlFuoco)
{
    apri();
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Trasferimento partite aperte"));
    EXPECT_EQ(finestra->Label1->text(), QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(finestra->Label2->text(),
        QStringLiteral("L'operazione può essere effettuata una sola volta"));
    for (QLabel* l : { finestra->Label1, finestra->Label2 })
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(QStringList({ finestra->Label3->text(), finestra->Label4->text(),
                              finestra->Label5->text(), finestra->Label6->text() })
                  .join(QLatin1Char(' ')),
        QStringLiteral("Trasferimento partite aperte dall'anno 2000 all'anno 2001"));
    // The operation can be done once, so Enter must not start it: the focus is on Command2, and
    // Command1 is neither default nor auto-default.
    EXPECT_EQ(QApplication::focusWidget(), finestra->Command2);
    EXPECT_FALSE(finestra->Command1->isDefault());
    EXPECT_FALSE(finestra->Command1->autoDefault());
    // Gives the run an open item to carry. Without one, unchanged archives would not prove that
    // cancelling did nothing.
    creaAnnoPrecedente();
    scriviGiornalePrec({ { "00062", "fv", "20000310", "000001", 1000, 0 } });
    const QStringList prima = archivi();
    // Enter on the focused "&Annulla", then Esc: the window closes, nothing runs.
    QTest::keyClick(finestra->Command2, Qt::Key_Return);
    EXPECT_TRUE(chiusa());
    apri();
    QTest::keyClick(finestra.get(), Qt::Key_Escape);
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(archivi(), prima);
    EXPECT_TRUE(risponditore.sequenza().isEmpty());
}

// One journal of 2000 and the lines expected in 2001. An item is carried with all its lines or not
// at all: 1000 less 300 and 200 leaves 500 open, so { 1, 2, 3 } go over, while 1000 less 1000
// leaves nothing to carry.
struct CasoGiornale {
    const char* nome;
    QList<RigaPrec> righe;
    QList<int> riportate; // the lines carried, counted from 1, in the order they are carried
};

// Joins the window helpers to the case parameter; the fixture is built anew for each case, so
// numbering restarts at 121.
class Giornali : public TrasferimentoProva, public ::testing::WithParamInterface<CasoGiornale> { };

TEST_P(Giornali, RiportaLePartiteAperteRigaPerRiga)
{
    const CasoGiornale& caso = GetParam();
    creaAnnoPrecedente();
    const QList<RecMc> scritte = scriviGiornalePrec(caso.righe);
    const auto primaPc = records<RecPc>(catalogo::pc);
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(finestra->result(), QDialog::Accepted);
    EXPECT_TRUE(risponditore.sequenza().isEmpty()) << risponditore.testi().join('|').toStdString();
    QList<RecMc> attese;
    // The cases count lines from 1 and the list from 0.
    for (int i : caso.riportate) attese << scritte[i - 1];
    giornaleRiportato(attese);
    EXPECT_EQ(stato().trasferimento, QStringLiteral("n"));
    // The transfer copies journal lines without posting them, so the chart of accounts must keep
    // its balances.
    const auto dopoPc = records<RecPc>(catalogo::pc);
    ASSERT_EQ(dopoPc.size(), primaPc.size());
    for (qsizetype i = 0; i < dopoPc.size(); ++i)
        EXPECT_EQ(campiDi(dopoPc[i].second), campiDi(primaPc[i].second));
}

// The item reference is the invoice date followed by its number: 20000310 and 000001. Payments and
// credit notes carry it to join the invoice's item.
const char* const kFattura = "20000310000001";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Trasferimento, Giornali, ::testing::Values(
    CasoGiornale { "IncassataPerIntero", {
        { "00062", "fv", "20000310", "000001", 1000, 0 },
        { "00062", "if", "20000420", "000009", 0, 1000, kFattura } }, {} },
    CasoGiornale { "IncassataInParte", {
        { "00062", "fv", "20000310", "000001", 1000, 0 },
        { "00062", "if", "20000420", "000009", 0, 300, kFattura },
        { "00062", "if", "20000520", "000011", 0, 200, kFattura } }, { 1, 2, 3 } },
    CasoGiornale { "NotaDiCreditoNellaPartitaDellaFattura", {
        { "00062", "fv", "20000310", "000001", 1000, 0 },
        { "00062", "cv", "20000315", "000002", 0, 400, kFattura },
        { "00062", "fv", "20000320", "000003", 500, 0 },
        { "00062", "cv", "20000321", "000004", 0, 500, "20000320000003" } }, { 1, 2 } },
    CasoGiornale { "RigheSuSottocontiIgnorate", {
        { "00062", "fv", "20000310", "000001", 1000, 0 },
        { "00064", "fv", "20000310", "000001", 0, 1000 },
        { "00062", "if", "20000420", "000009", 0, 300, kFattura },
        { "00060", "if", "20000420", "000009", 300, 0 },
        { "00060", "mg", "20000501", "000010", 50, 0 } }, { 1, 3 } },
    CasoGiornale { "UltimaPartitaAperta", {
        { "00067", "fv", "20000601", "000004", 700, 0 },
        { "00062", "fv", "20000310", "000001", 1000, 0 },
        { "00062", "if", "20000420", "000009", 0, 1000, kFattura } }, { 1 } },
    CasoGiornale { "UltimaPartitaChiusa", {
        { "00062", "fv", "20000310", "000001", 1000, 0 },
        { "00067", "fv", "20000601", "000004", 700, 0 },
        { "00067", "if", "20000701", "000005", 0, 700, "20000601000004" } }, { 1 } },
    CasoGiornale { "FornitoreConPagamento", {
        { "00063", "fa", "20000205", "000012", 0, 900 },
        { "00063", "pf", "20000305", "000013", 400, 0, "20000205000012" } }, { 1, 2 } },
    CasoGiornale { "Agente", {
        { "00066", "fa", "20000630", "000020", 0, 50 } }, { 1 } }),
    [](const auto& info) { return std::string(info.param.nome); });
// clang-format on

TEST_F(TrasferimentoProva, LeScadenzeNonSaldateDiSdESfMaiQuelleDiSt)
{
    creaAnnoPrecedente();
    // 1000 less 300 leaves the item open, so both lines are expected in 2001 beside the due dates.
    const QList<RecMc> scritte
        = scriviGiornalePrec({ { "00062", "fv", "20000310", "000001", 1000, 0 },
            { "00062", "if", "20000420", "000009", 0, 300, kFattura } });
    const auto [sd, sf] = scadenze();
    const auto primaPc = records<RecPc>(catalogo::pc);
    const auto primaPr = records<RecPr>(catalogo::pr);
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_TRUE(risponditore.sequenza().isEmpty());

    const auto dopoSd = records<RecSd>(catalogo::sd);
    ASSERT_EQ(dopoSd.size(), sd.size());
    for (qsizetype i = 0; i < sd.size(); ++i) {
        // Built from an empty record with six fields copied, so any other field brought over from
        // 2000 makes the comparison fail. Supplier due dates are compared whole instead.
        RecSd atteso;
        atteso.nfatt = sd[i].nfatt;
        atteso.dfatt = sd[i].dfatt;
        atteso.cliente = sd[i].cliente;
        atteso.importo = sd[i].importo;
        atteso.dscad = sd[i].dscad;
        atteso.contoscad = sd[i].contoscad;
        // Three customer records take the keys 41 to 43; the two supplier ones take 71 and 72,
        // from a numbering of their own.
        EXPECT_EQ(dopoSd[i].first, chiaveSd(41 + i));
        EXPECT_EQ(campiDi(dopoSd[i].second), campiDi(atteso));
    }
    const auto dopoSf = records<RecSf>(catalogo::sf);
    ASSERT_EQ(dopoSf.size(), sf.size());
    for (qsizetype i = 0; i < sf.size(); ++i) {
        EXPECT_EQ(dopoSf[i].first, chiaveSf(71 + i));
        EXPECT_EQ(campiDi(dopoSf[i].second), campiDi(sf[i]));
    }
    EXPECT_TRUE(records<RecSt>(catalogo::st).isEmpty());

    // The counters grew by exactly what was carried; nothing else of pr or pc moved.
    giornaleRiportato(scritte);
    // Expected counters start from the earlier state and grow by 2 lines, 3 customer dates and 2
    // supplier dates. Comparing the whole table also catches a change to an unrelated counter.
    auto attesiPr = primaPr;
    for (auto& [k, r] : attesiPr) {
        if (k == QLatin1String("mc")) r.numero += 2;
        if (k == QLatin1String("scaclird")) r.numero += 3;
        if (k == QLatin1String("scafornrd")) r.numero += 2;
    }
    const auto dopoPr = records<RecPr>(catalogo::pr);
    ASSERT_EQ(dopoPr.size(), attesiPr.size());
    for (qsizetype i = 0; i < dopoPr.size(); ++i) {
        EXPECT_EQ(dopoPr[i].first, attesiPr[i].first);
        EXPECT_EQ(campiDi(dopoPr[i].second), campiDi(attesiPr[i].second));
    }
    const auto dopoPc = records<RecPc>(catalogo::pc);
    ASSERT_EQ(dopoPc.size(), primaPc.size());
    for (qsizetype i = 0; i < dopoPc.size(); ++i)
        EXPECT_EQ(campiDi(dopoPc[i].second), campiDi(primaPc[i].second));
    RecCt atteso = stato();
    EXPECT_EQ(atteso.trasferimento, QStringLiteral("n"));
    // Checked beside the mark because storing it must not wipe another field of the same record.
    EXPECT_EQ(atteso.riserva, QStringLiteral("r"));

    // A second run is refused and changes nothing.
    const QStringList dopo = archivi();
    // The first run left no messages, so the whole sequence can be compared after the second.
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(risponditore.sequenza(), (QStringList { RisponditoreProva::kBeep, kGia }));
    EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(archivi(), dopo);
}

TEST_F(TrasferimentoProva, UnaRigaSuUnContoAssenteDalPianoESegnalataENonConta)
{
    creaAnnoPrecedente();
    // Counted, the line on 00099 would close the invoice's item.
    const QList<RecMc> scritte
        = scriviGiornalePrec({ { "00062", "fv", "20000310", "000001", 1000, 0 },
            { "00099", "if", "20000420", "000009", 0, 1000, nullptr } });
    // The line was first written without a partita. It is stored again under its own key with the
    // invoice's reference, which makes it look like a full payment.
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivioPrecedente(catalogo::mc), 0, 3, h), 0);
    RecMc assente = scritte[1];
    assente.partita = scritte[0].partita;
    ASSERT_EQ(VmxPut(h, chiaveMc(2), assente, 2), 0);
    VmxClose(h);
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    // The missing account is reported once and the run still completes, with the mark set.
    EXPECT_EQ(terne(), std::vector<std::vector<std::string>> { terna(OpLettura, 1, 1079) });
    // Left out of the sum, the payment does not reduce the 1000 of the invoice, which stays open
    // and is carried alone.
    giornaleRiportato({ scritte[0] });
    EXPECT_EQ(stato().trasferimento, QStringLiteral("n"));
}

TEST_F(TrasferimentoProva, RifiutiPrimoAnnoOMarcaGiaPostaSoloIlPrimoMessaggio)
{
    // The second case has both reasons to refuse and expects the missing year alone, which fixes
    // the order of the checks.
    struct Caso {
        bool annoPrecedente;
        bool marca;
        QString messaggio;
    };
    // The previous year is made before the one case that has it.
    const Caso casi[]
        = { { false, false, kNonPresenti }, { false, true, kNonPresenti }, { true, true, kGia } };
    // The rounds share one set of archives, so the previous year cannot be removed again once
    // made; hence its case comes last.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio.toStdString() + (c.marca ? " marca" : ""));
        if (c.annoPrecedente) {
            creaAnnoPrecedente();
            scriviGiornalePrec({ { "00062", "fv", "20000310", "000001", 1000, 0 } });
        }
        RecCt ct = stato();
        ct.trasferimento = c.marca ? QStringLiteral("n") : QString();
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 2), 0);
        const QStringList prima = archivi();
        // The responder keeps messages from earlier rounds; this marks where the current one
        // begins. Exactly a beep and one message may follow.
        const qsizetype da = risponditore.sequenza().size();
        apri();
        ok();
        EXPECT_TRUE(chiusa());
        EXPECT_EQ(risponditore.sequenza().mid(da),
            (QStringList { RisponditoreProva::kBeep, c.messaggio }));
        EXPECT_EQ(archivi(), prima);
    }
}

TEST_F(TrasferimentoProva, UnGuastoNonLasciaNullaEPoiSiRiportaTuttoUnaVolta)
{
    creaAnnoPrecedente();
    const QList<RecMc> scritte
        = scriviGiornalePrec({ { "00062", "fv", "20000310", "000001", 1000, 0 },
            { "00062", "if", "20000420", "000009", 0, 300, kFattura },
            { "00062", "if", "20000520", "000011", 0, 200, kFattura },
            { "00063", "fa", "20000205", "000012", 0, 900 },
            { "00063", "pf", "20000305", "000013", 400, 0, "20000205000012" },
            { "00066", "fa", "20000630", "000020", 0, 50 } });
    const auto [sd, sf] = scadenze();
    const QStringList prima = archivi();
    // One window serves the four failures and the final run, since a failed run must leave it open
    // and usable.
    apri();
    struct Guasto {
        vmx::Chiamata chiamata;
        const char* archivio;
        int dopo;
        std::vector<std::vector<std::string>> terne;
    };
    // The failures move through the transfer: opening the old due dates, writing the journal,
    // writing customer dates, and storing the mark. The counts 4 and 2 are below the six lines and
    // three dates to write, so the fault comes with part of the work done.
    const Guasto guasti[] = {
        { vmx::Chiamata::Open, "2000ABsd", 0, { terna(OpApertura, 17, 2221) } },
        { vmx::Chiamata::Put, "2001ABmc", 4, { terna(OpScrittura, 8, 1083) } },
        { vmx::Chiamata::Put, "2001ABsd", 2, { terna(OpScrittura, 17, 2224) } },
        { vmx::Chiamata::Put, "2001ABct", 0, { terna(OpScrittura, 2, 1085) } },
    };
    for (const Guasto& g : guasti) {
        SCOPED_TRACE(std::string(g.archivio) + " " + std::to_string(g.dopo));
        const qsizetype da = terne().size();
        vmx::prova::Fallisci(g.chiamata, QLatin1String(g.archivio), 14, g.dopo);
        ok();
        // Without this, the reads made by the checks could meet the fault as well.
        vmx::prova::Azzera();
        EXPECT_FALSE(chiusa());
        EXPECT_EQ(terne(da), g.terne);
        EXPECT_EQ(risponditore.testi().last(), kNonEffettuato);
        EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(risponditore.ultimo().stile, vbExclamation);
        EXPECT_EQ(archivi(), prima);
        // A mark left behind would make the next attempt end with the message that the operation
        // was already done.
        EXPECT_TRUE(stato().trasferimento.isEmpty());
    }
    const qsizetype da = risponditore.sequenza().size();
    ok();
    EXPECT_TRUE(chiusa());
    EXPECT_EQ(risponditore.sequenza().size(), da);
    // Numbers still start at 121 and end at 126, so the four failed runs used none up. The three
    // items are open by 500, 500 and 50.
    giornaleRiportato(scritte);
    EXPECT_EQ(records<RecSd>(catalogo::sd).size(), sd.size());
    EXPECT_EQ(records<RecSf>(catalogo::sf).size(), sf.size());
    EXPECT_EQ(stato().trasferimento, QStringLiteral("n"));
}

TEST_F(TrasferimentoProva, UnaPartitaDiMoltissimeRighe)
{
    creaAnnoPrecedente();
    // 2500 payments of 1 against 3000 leave 500 open, so the whole item of 2501 lines is carried,
    // in order, under the numbers 121 to 2621.
    QList<RigaPrec> righe { { "00062", "fv", "20000310", "000001", 3000, 0 } };
    for (int i = 0; i < 2500; ++i)
        righe.append({ "00062", "if", "20000420", "000009", 0, 1, kFattura });
    const QList<RecMc> scritte = scriviGiornalePrec(righe);
    apri();
    ok();
    EXPECT_TRUE(chiusa());
    giornaleRiportato(scritte);
}
