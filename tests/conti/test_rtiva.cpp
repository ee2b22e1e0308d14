/*
 * Tests the window that edits the table of VAT codes: loading the rows, refusing repeated codes,
 * saving, cancelling, and behaving when the archive fails or is held elsewhere. Rows are written
 * with riga() and read back with letta(), and the window is worked in between with clicks or keys.
 * The window shows what was stored when it opened, so a test writes its rows first and calls
 * apri() afterwards. Saving goes over the whole table, which is why several tests also look at
 * rows nobody typed in.
 */
#include "conti/ivaprova.h"
#include "conti/rtiva.h"
#include "conti/vistiva.h"
#include "piattaforma/controlli/campi.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Opening is a separate step and not part of SetUp, because a test has to store its rows before
// the window reads them. A further apri() replaces the previous window.
class RegistraTabellaIva : public TabellaIvaProva {
protected:
    void apri()
    {
        w = std::make_unique<rtiva>();
        mostraAttiva(w.get());
    }
    void registra() { QTest::mouseClick(w->Command1, Qt::LeftButton); }
    std::unique_ptr<rtiva> w;
};

} // namespace

TEST_F(RegistraTabellaIva, CaricaLeRigheConUnCodice)
{
    riga(0, { "20", 20, 0, "Ordinaria" });
    riga(1, { "4", 4.5, 100, "Agricola" });
    // A rate and a description without a code: the window shows the row blank.
    riga(2, { "", 10, 100, "Senza codice" });
    // The tick stands for 100 per cent; 50 opens unticked, like 0.
    riga(3, { "50", 7, 50, "" });
    riga(5, { "X", 1, 0, "Prima" });
    // The record is removed so that reading row 6 fails. Row 5 just before it is filled, so values
    // left over from the previous read would be visible in row 6.
    ASSERT_EQ(VmxDelete(hCiva, tabellaiva::Chiave(6)), 0);
    apri();
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("20"));
    EXPECT_EQ(w->text2[0]->text(), QStringLiteral("20,0"));
    EXPECT_EQ(w->text2[1]->Value(), 4.5);
    EXPECT_TRUE(w->Check1[1]->isChecked());
    EXPECT_FALSE(w->Check1[0]->isChecked());
    EXPECT_EQ(w->Text4[1]->text(), QStringLiteral("Agricola"));
    EXPECT_EQ(w->text2[2]->text(), QString());
    EXPECT_EQ(w->Text4[2]->text(), QString());
    EXPECT_FALSE(w->Check1[2]->isChecked());
    EXPECT_FALSE(w->Check1[3]->isChecked());
    // The row whose read failed is reported and shown empty, not as the row before it.
    ASSERT_EQ(risponditore.boxes().size(), 1);
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("170")));
    EXPECT_EQ(w->Text1[6]->text(), QString());
    EXPECT_EQ(w->Text4[6]->text(), QString());
}

TEST_F(RegistraTabellaIva, CodiciRipetuti)
{
    // Pairs of row and code to type, with the message expected.
    struct Caso {
        const char* nome;
        QList<std::pair<int, const char*>> codici;
        const char* messaggio; // nullptr: saved
    };
    // Codes are compared without regard to case, and the message quotes the one in the first row,
    // "a1" and not "A1". With two repeated codes the one met first by row wins: "c" is in rows 1
    // and 4, "b" in 3 and 10, so "c" is named. A single blank counts as a code, an empty field
    // does not, or 25 empty rows would be refused.
    const Caso casi[] = {
        { "maiuscole e minuscole", { { 2, "a1" }, { 7, "A1" } },
            "Il codice a1 è stato inserito  2 volte" },
        { "tre volte", { { 1, "X" }, { 5, "x" }, { 9, "X" } },
            "Il codice X è stato inserito  3 volte" },
        { "due codici doppi", { { 3, "b" }, { 10, "b" }, { 1, "c" }, { 4, "c" } },
            "Il codice c è stato inserito  2 volte" },
        { "uno spazio", { { 0, " " }, { 24, " " } }, "Il codice   è stato inserito  2 volte" },
        { "tutte vuote", {}, nullptr },
        { "codici diversi", { { 0, "20" }, { 1, "10" }, { 2, "4" } }, nullptr },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A stored code that the window then clears. It tells the outcomes apart: after a refusal
        // "zz" must still be in the archive, after a save it must be gone.
        riga(0, { "zz", 1, 0, "prima" });
        apri();
        w->Text1[0]->clear();
        for (const auto& [n, codice] : c.codici) w->Text1[n]->setText(QString::fromUtf8(codice));
        // A box collector for this case alone, so the counts start from zero in each turn of the
        // loop.
        RisponditoreProva box;
        registra();
        if (c.messaggio) {
            ASSERT_EQ(box.boxes().size(), 1);
            EXPECT_EQ(box.ultimo().prompt, QString::fromUtf8(c.messaggio));
            EXPECT_EQ(box.ultimo().titolo, QStringLiteral("Errore"));
            EXPECT_EQ(box.ultimo().stile, vbExclamation);
            EXPECT_EQ(box.beeps(), 0);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(letta(0).codiva, QStringLiteral("zz")) << "nothing written";
            continue;
        }
        EXPECT_TRUE(box.boxes().isEmpty());
        EXPECT_FALSE(w->isVisible());
        for (int n = 0; n < tabellaiva::kRighe; ++n)
            EXPECT_EQ(letta(n).codiva, w->Text1[n]->text());
    }
}

TEST_F(RegistraTabellaIva, RegistraLeVenticinqueRigheComeSono)
{
    // This row is not touched in the window, yet it comes back with 0 in place of 50: the tick can
    // express 0 or 100, and saving writes the rows as they are shown.
    riga(3, { "50", 7, 50, "Metà" });
    apri();
    w->Text1[0]->setText(QStringLiteral("20"));
    w->text2[0]->setText(QStringLiteral("20"));
    w->Text4[0]->setText(QStringLiteral("Ordinaria"));
    w->Text1[1]->setText(QStringLiteral("4"));
    // Typed with a decimal comma, stored as 4.5.
    w->text2[1]->setText(QStringLiteral("4,5"));
    w->Check1[1]->setChecked(true);
    w->text2[2]->setText(QStringLiteral("10")); // a rate without a code
    registra();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letta(0), (RecCiva { "20", 20, 0, "Ordinaria" }));
    EXPECT_EQ(letta(1), (RecCiva { "4", 4.5, 100, "" }));
    // Saved although it has no code, so the 10 remains in the archive; the loading test shows that
    // such a row opens blank.
    EXPECT_EQ(letta(2), (RecCiva { "", 10, 0, "" }));
    EXPECT_EQ(letta(3), (RecCiva { "50", 7, 0, "Metà" }));
    EXPECT_EQ(letta(24), RecCiva {});
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(RegistraTabellaIva, AnnullaNonScriveNulla)
{
    apri();
    w->Text1[0]->setText(QStringLiteral("20"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letta(0), RecCiva {});
}

TEST_F(RegistraTabellaIva, UnaScritturaFallitaNonScriveNullaELaFinestraResta)
{
    apri();
    // Each row gets a different code, so there is no repeated one to refuse and a single row left
    // behind by the failed save would be noticed.
    for (int n = 0; n < tabellaiva::kRighe; ++n) w->Text1[n]->setText(QString::number(n));
    // Three writes go through and the next one fails. If the save were not undone as a whole,
    // codes 0, 1 and 2 would remain in the archive.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("civa"), vmx::DISCO_PIENO, 3);
    registra();
    ASSERT_FALSE(risponditore.boxes().isEmpty());
    EXPECT_TRUE(risponditore.ultimo().prompt.contains(QStringLiteral("142")));
    EXPECT_TRUE(w->isVisible());
    // What was typed is still in the window, so the user can try again.
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("0"));
    for (int n = 0; n < tabellaiva::kRighe; ++n) EXPECT_EQ(letta(n).codiva, QString()) << n;
}

// The window opens with the focus in the first code: what is typed fills the first row, Enter
// saves nothing, and the access key saves what was typed.
TEST_F(RegistraTabellaIva, DallaTastieraSiCominciaDalPrimoCodice)
{
    riga(1, { "20", 20, 0, "Ordinaria" });
    apri();
    // The keys below go to the focused control, so this check makes sure they begin in the first
    // row.
    EXPECT_EQ(tastiera::fuoco(), w->Text1[0]);
    tastiera::campo(QStringLiteral("Z9"));
    tastiera::campo(QStringLiteral("12,5"));
    // Ticks the box of the row, which is saved as 100.
    tastiera::tasto(Qt::Key_Space);
    tastiera::tab();
    tastiera::scrivi(QStringLiteral("Prova"));
    tastiera::invio();
    // Read straight after Enter: the row is still empty in the archive, so it is Alt+R below that
    // saves it.
    EXPECT_EQ(letta(0).codiva, QString());
    tastiera::alt(Qt::Key_R);
    const RecCiva r = letta(0);
    EXPECT_EQ(r.codiva, QStringLiteral("Z9"));
    EXPECT_EQ(r.aliquota, 12.5);
    EXPECT_EQ(r.indetraibile, 100);
    EXPECT_EQ(r.descrizione, QStringLiteral("Prova"));
    EXPECT_EQ(letta(1).codiva, QStringLiteral("20"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

// The table held by another workstation longer than the program waits: the windows that read it
// tell the failure once, not once a row, and the registration, which writes every row back,
// closes without offering a table it did not read.
TEST_F(RegistraTabellaIva, UnaTabellaTenutaAltroveSiSegnalaUnaVolta)
{
    riga(0, { "20", 20, 0, "Ordinaria" });
    vmx::prova::AttesaOccupato(100);
    const QString file = nomeArchivio(catalogo::civa) + QStringLiteral(".isd");
    // The bytes of the file after the row is stored; they are compared at the end to prove that
    // neither window wrote to it.
    const QByteArray prima = LeggiFile(file);
    for (const bool registrazione : { true, false }) {
        SCOPED_TRACE(registrazione ? "rtiva" : "vistiva");
        RisponditoreProva box;
        std::unique_ptr<QWidget> finestra;
        {
            // The exclusive lock lasts for this inner block, so it covers the reading, the showing
            // and the events that close the window. It is released before the file is read again.
            Tenuta altra(nomeArchivio(catalogo::civa), "BEGIN EXCLUSIVE");
            finestra.reset(registrazione ? static_cast<QWidget*>(new rtiva) : new vistiva);
            // The registration closes as soon as it is shown: it never becomes active.
            finestra->show();
            QCoreApplication::processEvents();
        }
        // One report for the whole table, not 25, and each window reports with its own number.
        EXPECT_EQ(SegnalazioniArchivio(box),
            QStringList {
                QStringLiteral("lettura dati/codici iva/") + (registrazione ? "164" : "114") });
        // The loop treats both windows as plain widgets; the cast picks the checks that fit the
        // one just opened.
        if (auto* r = dynamic_cast<rtiva*>(finestra.get())) {
            EXPECT_FALSE(r->isVisible());
            EXPECT_EQ(r->Text1[0]->text(), QString());
        }
        if (auto* v = dynamic_cast<vistiva*>(finestra.get())) {
            EXPECT_EQ(v->Label1[0]->text(), QString()) << "no row of a table read in part";
        }
    }
    EXPECT_TRUE(LeggiFile(file) == prima) << "nothing written";
}
