#include "primanota/giornale/VARRIFP.h"

#include "bilanci/estratti.h"
#include "piattaforma/controlli/campi.h"
#include "piattaforma/controlli/finestre.h"
#include "piattaforma/controlli/messaggi.h"
#include "shell/MDIForm1.h"
#include "shell/menu.h"
#include "support/annorovinato.h"
#include "support/risponditore.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString kSep = QStringLiteral(" ");

class RiferimentiPartita : public ProvaEstratti {
protected:
    VARRIFP* apri()
    {
        menu::Clic(QStringLiteral("mb8"));
        QMdiSubWindow* sotto = menu::Aperta(QStringLiteral("VARRIFP"));
        EXPECT_NE(sotto, nullptr);
        if (!sotto) return nullptr;
        mostraAttiva(&principale);
        return qobject_cast<VARRIFP*>(sotto->widget());
    }
    static void parte(VARRIFP* w, const QString& testo)
    {
        w->Text1->setFocus();
        w->Text1->clear();
        QTest::keyClicks(w->Text1, testo);
        QTest::keyClick(w->Text1, Qt::Key_Tab);
    }
    static QStringList righe(VARRIFP* w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i) out << w->List1->item(i)->text();
        return out;
    }
    static void scegli(VARRIFP* w, std::initializer_list<int> righe)
    {
        for (int r : righe) w->List1->item(r)->setSelected(true);
    }
    RecMc leggiRiga(const QString& chiave)
    {
        RecMc r;
        QString valore, primaria;
        EXPECT_EQ(VmxGet(hMcProva, 0, 1, chiave, valore, primaria, r), 0);
        return r;
    }
    // The keys of the customer's lines in the order partiteProva writes them.
    static QString chiave(int n) { return chiaveMc(n); }
    // The customer's lines, shown by typing the name and Tab, then the keys pressed in the list.
    VARRIFP* tastiInLista(const std::vector<Qt::Key>& tasti)
    {
        partiteProva();
        VARRIFP* w = apri();
        if (!w) return nullptr;
        tastiera::campo(QStringLiteral("Bianchi Srl"));
        EXPECT_EQ(tastiera::fuoco(), w->List1);
        for (const Qt::Key k : tasti) tastiera::tasto(k);
        return w;
    }
    static QList<int> righeScelte(VARRIFP* w)
    {
        QList<int> out;
        for (int i = 0; i < w->List1->count(); ++i)
            if (w->List1->item(i)->isSelected()) out << i;
        return out;
    }
    // The customer's three partitas of partiteProva, each under a blank line.
    static QStringList treBlocchi()
    {
        return QStringList { kSep } + partitaSaldata() + QStringList { kSep } + partitaAcconto()
            + QStringList { kSep } + partitaNota();
    }
};

} // namespace

TEST_F(RiferimentiPartita, TreBlocchiConLeChiaviDelleRighe)
{
    partiteProva();
    VARRIFP* w = apri();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Variazione riferimento partita"));
    EXPECT_EQ(w->Label2->text().size(), 83);
    EXPECT_EQ(QApplication::focusWidget(), w->Text1);
    parte(w, QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(righe(w), treBlocchi());
    // Lines 2 to 7 of the fixture are the customer's partita lines, in partita order.
    EXPECT_EQ(w->chiaviRighe,
        QStringList({ QString(), chiave(2), chiave(3), QString(), chiave(4), chiave(5), QString(),
            chiave(6), chiave(7) }));
    EXPECT_EQ(risponditore.beeps(), 0);

    parte(w, QStringLiteral("Neri agente"));
    EXPECT_TRUE(righe(w).isEmpty());
    EXPECT_TRUE(w->chiaviRighe.isEmpty());
}

TEST_F(RiferimentiPartita, RaggruppaSoloLeRigheScelte)
{
    partiteProva();
    VARRIFP* w = apri();
    parte(w, QStringLiteral("Bianchi Srl"));
    const RecMc prima = leggiRiga(chiave(4));
    scegli(w, { 1, 4 }); // "Fattura 1" and "Fattura 2"
    w->Command1->click();
    const QString fattura1 = QStringLiteral("0005120010105000001");
    EXPECT_EQ(leggiRiga(chiave(2)).partita, fattura1);
    const RecMc dopo = leggiRiga(chiave(4));
    EXPECT_EQ(dopo.partita, fattura1);
    EXPECT_EQ(dopo.descrizione, prima.descrizione);
    EXPECT_EQ(dopo.dare, prima.dare);
    EXPECT_EQ(dopo.numreg, prima.numreg);
    EXPECT_EQ(dopo.datareg, prima.datareg);
    EXPECT_EQ(dopo.contodata, prima.contodata);
    EXPECT_EQ(leggiRiga(chiave(5)).partita, QStringLiteral("0005120010210000002"));
    const QStringList attese = QStringList { kSep } + partitaSaldata()
        + QStringList { partitaAcconto().at(0), kSep, partitaAcconto().at(1), kSep }
        + partitaNota();
    EXPECT_EQ(righe(w), attese);
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
}

// From the keyboard: the list entered by Tab outlines nothing, the arrows pass the blank lines by
// and Space chooses the invoice outlined; "&Raggruppa" groups the invoices chosen.
TEST_F(RiferimentiPartita, RaggruppaDallaTastiera)
{
    using namespace tastiera;
    partiteProva();
    VARRIFP* w = apri();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(fuoco(), w->Text1);
    campo(QStringLiteral("Bianchi Srl"));
    ASSERT_EQ(fuoco(), w->List1);
    EXPECT_EQ(w->List1->currentRow(), -1);
    tasto(Qt::Key_Space);
    EXPECT_TRUE(w->List1->selectedItems().isEmpty());
    tasto(Qt::Key_Down);
    EXPECT_EQ(w->List1->currentRow(), 1);
    tasto(Qt::Key_Up);
    tasto(Qt::Key_Home);
    EXPECT_EQ(w->List1->currentRow(), 1) << "no blank line above the first invoice";
    tasto(Qt::Key_Space); // "Fattura 1"
    tasto(Qt::Key_Down);
    tasto(Qt::Key_Down);
    EXPECT_EQ(w->List1->currentRow(), 4);
    tasto(Qt::Key_Space); // "Fattura 2"
    tasto(Qt::Key_Up);
    EXPECT_EQ(w->List1->currentRow(), 2);
    tasto(Qt::Key_Space);
    tasto(Qt::Key_Space);
    QList<int> scelte;
    for (const QListWidgetItem* i : w->List1->selectedItems()) scelte << w->List1->row(i);
    std::sort(scelte.begin(), scelte.end());
    EXPECT_EQ(scelte, QList<int>({ 1, 4 }));
    alt(Qt::Key_R);
    const QString fattura1 = QStringLiteral("0005120010105000001");
    EXPECT_EQ(leggiRiga(chiave(2)).partita, fattura1);
    EXPECT_EQ(leggiRiga(chiave(4)).partita, fattura1);
    EXPECT_EQ(leggiRiga(chiave(5)).partita, QStringLiteral("0005120010210000002"));
    EXPECT_EQ(risponditore.boxes().size(), 0) << righe(w).join('\n').toStdString();
}

// End from a list that outlines nothing outlines the last line and chooses none: only the line
// taken in by Space is grouped under the first chosen line's reference.
TEST_F(RiferimentiPartita, FineNonSceglieLUltimaRiga)
{
    using namespace tastiera;
    VARRIFP* w = tastiInLista(
        { Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Space, Qt::Key_Home, Qt::Key_Space });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(righeScelte(w), QList<int>({ 1, 5 }));
    alt(Qt::Key_R);
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    const QString fattura1 = QStringLiteral("0005120010105000001");
    const QString fattura2 = QStringLiteral("0005120010210000002");
    const QString fattura3 = QStringLiteral("0005120010315000003");
    const QStringList attesi { fattura1, fattura1, fattura2, fattura1, fattura3, fattura3 };
    for (int n = 2; n <= 7; ++n)
        EXPECT_EQ(leggiRiga(chiave(n)).partita, attesi.at(n - 2)) << "line " << n;
}

namespace {

struct Sequenza {
    const char* nome;
    std::vector<Qt::Key> tasti;
    QList<int> scelte; // the list rows chosen, in order
};

void PrintTo(const Sequenza& s, std::ostream* os)
{
    *os << s.nome;
}

class RiferimentiDallaTastiera : public RiferimentiPartita,
                                 public ::testing::WithParamInterface<Sequenza> { };

} // namespace

// The keys move the outline and Space alone chooses; "&Elimina", confirmed, frees exactly the
// lines chosen and no other.
TEST_P(RiferimentiDallaTastiera, EliminaSoloLeRigheScelte)
{
    VARRIFP* w = tastiInLista(GetParam().tasti);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(righeScelte(w), GetParam().scelte);

    const QStringList chiavi = w->chiaviRighe;
    QStringList prima;
    for (int n = 2; n <= 7; ++n) prima << leggiRiga(chiave(n)).partita;
    risponditore.rispondi(vbYes);
    tastiera::alt(Qt::Key_E);
    EXPECT_EQ(risponditore.testi(),
        QStringList({ QStringLiteral("Eliminare le partite selezionate  ?") }));
    for (int n = 2; n <= 7; ++n) {
        const bool scelta = GetParam().scelte.contains(chiavi.indexOf(chiave(n)));
        EXPECT_EQ(leggiRiga(chiave(n)).partita, scelta ? QString() : prima.at(n - 2))
            << "line " << n;
    }
}

// Rows: 0 blank, 1 and 2 the first invoice, 3 blank, 4 and 5 the second, 6 blank, 7 and 8 the
// third with its credit note.
INSTANTIATE_TEST_SUITE_P(Tasti, RiferimentiDallaTastiera,
    ::testing::Values(Sequenza { "FineSuSuSpazio",
                          { Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Space }, { 5 } },
        Sequenza { "FineSpazio", { Qt::Key_End, Qt::Key_Space }, { 8 } },
        Sequenza { "InizioSpazio", { Qt::Key_Home, Qt::Key_Space }, { 1 } },
        Sequenza {
            "PaginaGiuSpazio", { Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Space }, { 8 } },
        Sequenza { "PaginaSuSpazio", { Qt::Key_End, Qt::Key_PageUp, Qt::Key_Space }, { 1 } },
        Sequenza { "LoSpazioLasciaAndare",
            { Qt::Key_End, Qt::Key_Space, Qt::Key_Home, Qt::Key_Space, Qt::Key_End, Qt::Key_Space },
            { 1 } },
        Sequenza { "LeMosseNonLascianoAndare",
            { Qt::Key_Down, Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Space,
                Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home },
            { 1, 5 } }),
    [](const auto& info) { return std::string(info.param.nome); });

// One chosen line is rewritten as it was; only separators, or nothing, write nothing (a write
// would fail and be reported).
TEST_F(RiferimentiPartita, ScelteSenzaEffetto)
{
    partiteProva();
    VARRIFP* w = apri();
    parte(w, QStringLiteral("Bianchi Srl"));
    scegli(w, { 4 });
    w->Command1->click();
    EXPECT_EQ(leggiRiga(chiave(4)).partita, QStringLiteral("0005120010210000002"));
    EXPECT_EQ(righe(w), treBlocchi());

    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("mc"), 13, 0, 0);
    scegli(w, { 0, 3 });
    w->Command1->click();
    EXPECT_EQ(righe(w), treBlocchi());
    w->Command1->click();
    scegli(w, { 6 });
    risponditore.rispondi(vbYes);
    w->Command3->click();
    EXPECT_EQ(righe(w), treBlocchi());
    EXPECT_EQ(risponditore.testi(),
        QStringList({ QStringLiteral("Eliminare le partite selezionate  ?") }));
}

TEST_F(RiferimentiPartita, EliminaConNoEConSi)
{
    partiteProva();
    VARRIFP* w = apri();
    parte(w, QStringLiteral("Bianchi Srl"));
    scegli(w, { 4, 5 });
    risponditore.rispondi(vbNo);
    w->Command3->click();
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_EQ(risponditore.ultimo().prompt, QStringLiteral("Eliminare le partite selezionate  ?"));
    EXPECT_EQ(risponditore.ultimo().stile, 292);
    EXPECT_EQ(risponditore.ultimo().titolo, QStringLiteral("Zelvo"));
    EXPECT_EQ(leggiRiga(chiave(4)).partita, QStringLiteral("0005120010210000002"));

    risponditore.rispondi(vbYes);
    w->Command3->click();
    const RecMc r = leggiRiga(chiave(5));
    EXPECT_TRUE(r.partita.isEmpty());
    EXPECT_EQ(r.descrizione, QStringLiteral("Acconto fattura 2"));
    EXPECT_EQ(r.avere, 200000);
    EXPECT_TRUE(leggiRiga(chiave(4)).partita.isEmpty());
    EXPECT_EQ(
        righe(w), QStringList { kSep } + partitaSaldata() + QStringList { kSep } + partitaNota());
}

// A rewrite that fails is reported and the unit rolled back: the line rewritten before it keeps
// its old reference.
TEST_F(RiferimentiPartita, RiscritturaFallitaNonCambiaNulla)
{
    partiteProva();
    VARRIFP* w = apri();
    parte(w, QStringLiteral("Bianchi Srl"));
    scegli(w, { 1, 4, 7 });
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("mc"), 13, 2);
    w->Command1->click();
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    const QString testo = risponditore.ultimo().prompt;
    EXPECT_TRUE(testo.contains(QStringLiteral("registrazione dati"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("mov. contabili")));
    EXPECT_TRUE(testo.endsWith(QStringLiteral(" 299")));
    EXPECT_EQ(leggiRiga(chiave(4)).partita, QStringLiteral("0005120010210000002"));
    EXPECT_EQ(leggiRiga(chiave(6)).partita, QStringLiteral("0005120010315000003"));
    EXPECT_EQ(righe(w), treBlocchi());
}

// Another workstation deletes a chosen line after the fill: it is passed over and the others
// take the reference of the first chosen line still there.
TEST_F(RiferimentiPartita, RigaCancellataNelFrattempoSaltata)
{
    partiteProva();
    VARRIFP* w = apri();
    parte(w, QStringLiteral("Bianchi Srl"));
    scegli(w, { 1, 4, 7 });
    ASSERT_EQ(VmxDelete(hMcProva, chiave(2)), 0);
    w->Command1->click();
    EXPECT_TRUE(risponditore.boxes().isEmpty());
    EXPECT_EQ(leggiRiga(chiave(4)).partita, QStringLiteral("0005120010210000002"));
    EXPECT_EQ(leggiRiga(chiave(6)).partita, QStringLiteral("0005120010210000002"));
    EXPECT_EQ(leggiRiga(chiave(7)).partita, QStringLiteral("0005120010315000003"));
}

// Only customers, suppliers and agents are parties; anything else, or a name not found, beeps.
TEST_F(RiferimentiPartita, NonPartiBeep)
{
    partiteProva();
    VARRIFP* w = apri();
    for (const QString& testo : { QStringLiteral("Banca Popolare"), QStringLiteral("Nessuno") }) {
        const int beeps = risponditore.beeps();
        parte(w, testo);
        EXPECT_EQ(risponditore.beeps(), beeps + 1) << testo.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), w->Text1);
        EXPECT_EQ(w->List1->count(), 0);
    }
    RecPc mastro;
    QString valore, primaria;
    ASSERT_EQ(VmxGet(hPc, 0, 1, QStringLiteral("00003"), valore, primaria, mastro), 0);
    ASSERT_EQ(mastro.livello, QStringLiteral("m"));
    const int beeps = risponditore.beeps();
    parte(w, mastro.descrizione);
    EXPECT_EQ(risponditore.beeps(), beeps + 1);
}

// The chart held by another workstation beyond the wait as the party is typed: the failed read
// is told once, the party is not refused as if it did not exist, the list stays empty and the party
// keeps the focus as typed; once the chart is free, Tab lists its lines.
TEST_F(RiferimentiPartita, UnPianoTenutoNonRifiutaLaParte)
{
    partiteProva();
    VARRIFP* w = apri();
    ASSERT_NE(w, nullptr);
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::pc), "BEGIN EXCLUSIVE");
        tastiera::campo(QStringLiteral("Bianchi Srl"));
    }
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList(QStringLiteral("lettura dati/piano conti/3307")));
    EXPECT_EQ(risponditore.beeps(), 1) << "the archive box's own";
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Bianchi Srl"));
    EXPECT_EQ(w->List1->count(), 0);
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    tastiera::tab();
    EXPECT_EQ(SegnalazioniArchivio(risponditore).size(), 1);
    EXPECT_EQ(righe(w), treBlocchi());
    vmx::prova::Azzera();
}

// One of the lines chosen lies on a damaged page of the journal: the change stops at it with one
// box, no reference of the lines chosen changes, and the list stays as it was.
TEST_F(RiferimentiPartita, UnaRigaIlleggibileFermaIlCambio)
{
    using namespace tastiera;
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int i = 1; i <= 600; ++i) {
        Movimento m;
        m.datareg = QStringLiteral("20010301");
        m.numdoc = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        m.datadoc = m.datareg;
        m.dare = i;
        m.partita = QStringLiteral("00051") + m.datadoc + m.numdoc;
        movimento(QStringLiteral("00051"), m, false);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VARRIFP* w = apri();
    ASSERT_NE(w, nullptr);
    campo(QStringLiteral("Bianchi Srl"));
    ASSERT_EQ(w->List1->count(), 1200);
    VmxClose(hMcProva);
    ASSERT_GT(RovinaArchivio(catalogo::mc), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::mc), 0, 3, hMcProva), 0);
    // The first line on the damaged page and the first readable one after it.
    const auto leggibile = [this](int n) {
        RecMc r;
        QString valore, primaria;
        return VmxGet(hMcProva, 0, 1, chiave(n), valore, primaria, r) == 0;
    };
    int rovinata = 1;
    while (rovinata <= 600 && leggibile(rovinata)) ++rovinata;
    int dopo = rovinata;
    while (dopo <= 600 && !leggibile(dopo)) ++dopo;
    ASSERT_GT(rovinata, 1);
    ASSERT_LE(dopo, 600);
    const QString partitaDopo = leggiRiga(chiave(dopo)).partita;

    // Line n stands on row 2n - 1: the line before the page, the first on it and the one after
    // it chosen with Down and Space.
    for (int n = 1; n <= dopo; ++n) {
        tasto(Qt::Key_Down);
        if (n == rovinata - 1 || n == rovinata || n == dopo) tasto(Qt::Key_Space);
    }
    ASSERT_EQ(righeScelte(w), QList<int>({ 2 * rovinata - 3, 2 * rovinata - 1, 2 * dopo - 1 }));
    alt(Qt::Key_R);
    EXPECT_EQ(SegnalazioniArchivio(risponditore),
        QStringList(QStringLiteral("lettura dati/mov. contabili/3308")));
    EXPECT_EQ(leggiRiga(chiave(dopo)).partita, partitaDopo);
    EXPECT_EQ(w->List1->count(), 1200);
    EXPECT_EQ(righeScelte(w), QList<int>({ 2 * rovinata - 3, 2 * rovinata - 1, 2 * dopo - 1 }));
}

TEST_F(RiferimentiPartita, F9TrovaLaParteDallaRigaIntera)
{
    partiteProva();
    RicercheProva ricerche { "ricerca7", "RICERCAF" };
    VARRIFP* w = apri();
    w->Text1->setFocus();
    ricerche.sceglie(QStringLiteral("Bianchi Srl").leftJustified(40) + QStringLiteral("00051"));
    QTest::keyClick(w->Text1, Qt::Key_F9);
    mostraAttiva(&principale);
    EXPECT_EQ(w->Text1->text().size(), 45);
    QTest::keyClick(w->Text1, Qt::Key_Tab);
    EXPECT_EQ(righe(w), treBlocchi());

    w->Text1->setFocus();
    EXPECT_EQ(w->List1->count(), 0);
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("Ver"));
    ricerche.sceglie(QStringLiteral("Verdi Snc"));
    QTest::keyClick(w->Text1, Qt::Key_F5);
    mostraAttiva(&principale);
    EXPECT_EQ(gChiaveRicerca, QStringLiteral("Ver"));
    QTest::keyClick(w->Text1, Qt::Key_Tab);
    EXPECT_EQ(w->List1->count(), 5);
    EXPECT_EQ(risponditore.beeps(), 0);
}

// Beyond a thousand rows every listed line still carries its own key.
TEST_F(RiferimentiPartita, MilleduecentoRigheConChiave)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int i = 1; i <= 600; ++i) {
        Movimento m;
        m.datareg = QStringLiteral("20010301");
        m.numdoc = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        m.datadoc = QStringLiteral("20010301");
        m.dare = i;
        m.partita = QStringLiteral("00051") + m.datadoc + m.numdoc;
        movimento(QStringLiteral("00051"), m, false);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
    VARRIFP* w = apri();
    parte(w, QStringLiteral("Bianchi Srl"));
    ASSERT_EQ(w->List1->count(), 1200);
    ASSERT_EQ(w->chiaviRighe.size(), 1200);
    for (int i = 0; i < 600; ++i) {
        EXPECT_TRUE(w->chiaviRighe.at(2 * i).isEmpty());
        EXPECT_EQ(w->chiaviRighe.at(2 * i + 1), chiave(i + 1));
    }
    scegli(w, { 1199 });
    risponditore.rispondi(vbYes);
    w->Command3->click();
    EXPECT_TRUE(leggiRiga(chiave(600)).partita.isEmpty());
    EXPECT_EQ(w->List1->count(), 1198);
}

TEST_F(RiferimentiPartita, VirgolaDalTastierinoEdEscChiude)
{
    QPointer<VARRIFP> w = apri();
    w->Text1->setFocus();
    QTest::keyClick(w->Text1, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(w->Text1->text(), QStringLiteral(","));
    w->Text1->clear();
    QTest::keyClick(w->List1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}
