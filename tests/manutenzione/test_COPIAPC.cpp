/*
 * Drives the window that copies the chart of accounts from the working company into a year of
 * another company, and checks what reaches the target archives. The fixture seeds the working
 * chart and a fresh target, then keeps the target's records as they were before any copy. A test
 * chooses the company, which fills the year list, sets the ticks and clicks Command1. It then
 * reads the target's chart and counter back from the archives and compares the message boxes
 * collected in risposte. Tests of a failed copy expect the old records and the counter still at
 * 50, and several click again once the obstacle is gone.
 */
#include "manutenzione/COPIAPC.h"
#include "manutenzione/ambiente.h"
#include "support/danni.h"
#include "support/ripristinosospeso.h"
#include "support/tenuta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Must match the text shown in Combo1 exactly: findText gives -1 for anything else, which would
// leave no company chosen.
const QString kAltra = QStringLiteral("Azienda AAAAAAAAA");
const QString kAnno = QStringLiteral("2002"); // the clock's year
const QString kConto = QStringLiteral("conto");

QStringList voci(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

} // namespace

// The working year 1999 of ALFA SRL gets a mastro, a conto, a sub-account with amounts, a
// customer, a supplier and an agent after its predefined entries, and its counter "conto" at
// 56; the other company AC is new, with the year 2002.
class CopiaPiano : public ProvaManutenzione {
protected:
    // The base SetUp comes first because the later steps write through hPc and hPr. The target
    // year is created before its records are saved at the end, and nothing in between writes to
    // it.
    void SetUp() override
    {
        ProvaManutenzione::SetUp();
        ASSERT_TRUE(CreaAnnoAzienda(QStringLiteral("AC"), kAnno, true,
            [] { return SeminaNuovaAzienda(QStringLiteral("AC"), kAnno); }));
        voce(51, "Immobilizzazioni", "m");
        voce(52, "Fabbricati", "cc");
        voce(53, "Capannone", "s");
        voce(54, "Rossi spa", "c");
        voce(55, "Bianchi srl", "f");
        voce(56, "Verdi agente", "ag");
        // Entry 1 is in both charts. Giving it another description in the working chart lets a
        // test tell whether a copy overwrote the target's own entry.
        RecPc predefinita = pcLavoro(1);
        predefinita.descrizione = QStringLiteral("Crediti diversi");
        ASSERT_EQ(VmxPut(hPc, chiavePc(1), predefinita, 2), 0);
        // The counter equals the highest number written above, the agent's 56, while the target's
        // stands at 50.
        contatore(hPr, 56);
        destinazionePrima = record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno));
    }

    // Gives every entry the same amounts, so a zero read in the target can only come from the copy
    // clearing them. The balance is consistent: 1000 + 300 - 200 = 1100. The final 1 of VmxPut is
    // used for numbers not yet in the chart; entries already there are rewritten with 2.
    static void voce(int numero, const char* descrizione, const char* livello)
    {
        RecPc r;
        r.descrizione = QString::fromUtf8(descrizione);
        r.livello = QString::fromUtf8(livello);
        r.natura = QStringLiteral("p");
        r.saldoiniz = 1000;
        r.progdare = 300;
        r.progavere = 200;
        r.saldo = 1100;
        // campo29 and telefono must survive the copy, while campo36, campo37, campo44 and campo45
        // must arrive empty. All of them need a value other than zero or empty here, or the checks
        // would prove nothing.
        r.campo29 = 7;
        r.campo36 = 3;
        r.campo37 = QStringLiteral("x");
        r.campo44 = 4;
        r.campo45 = 5;
        r.telefono = QStringLiteral("02 123456");
        ASSERT_EQ(VmxPut(hPc, chiavePc(numero), r, 1), 0);
    }

    // Uses EXPECT because the ASSERT macros need a function that returns void. After a failed read
    // the test goes on, and the comparisons see whatever r then holds.
    static RecPc pcLavoro(int numero)
    {
        RecPc r;
        QString v, k;
        EXPECT_EQ(VmxGet(hPc, 0, 1, chiavePc(numero), v, k, r), 0);
        return r;
    }

    // Takes the handle so that the same helper can set the working counter through hPr or the
    // target's through a handle opened for the purpose.
    static void contatore(qint32 h, qint32 numero)
    {
        RecPr r;
        r.numero = numero;
        ASSERT_EQ(VmxPut(h, kConto, r, 2), 0);
    }

    // The target's entries by number.
    static QMap<QString, RecPc> destinazione()
    {
        QMap<QString, RecPc> out;
        for (const auto& [chiave, valori] :
            record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno))) {
            RecPc r;
            vmx::daValori(valori, r);
            out.insert(chiave, r);
        }
        return out;
    }

    // Reads the counter from the first value of the "conto" record. The -1 marks a missing record
    // and cannot be mistaken for the 50, 56, 60 or 219 the tests expect.
    static qint32 contoDestinazione()
    {
        for (const auto& [chiave, valori] :
            record(nomeArchivio(catalogo::pr, QStringLiteral("AC"), kAnno)))
            if (chiave == kConto) return valori.value(0).toInt();
        return -1;
    }

    // Changing the index is also what fills Combo2 with the company's years, so it has to come
    // before any click that should find a year.
    static void scegli(COPIAPC& f) { f.Combo1->setCurrentIndex(f.Combo1->findText(kAltra)); }

    // Raw records rather than RecPc, so comparing with them catches a change in any stored value
    // or in the number of entries.
    QList<std::pair<QString, vmx::Valori>> destinazionePrima;
};

TEST_F(CopiaPiano, SiApreConLeAltreAziendeELAnnoInCorso)
{
    COPIAPC f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Copia archivi"));
    EXPECT_EQ(f.Label3->text(), QStringLiteral("Copia archivi dall'azienda corrente"));
    EXPECT_EQ(f.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_EQ(voci(f.Combo1), QStringList { kAltra });
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    for (QCheckBox* c : { f.Check4, f.Check1, f.Check2 }) EXPECT_TRUE(c->isChecked());
    scegli(f);
    EXPECT_EQ(voci(f.Combo2), QStringList { kAnno });
    EXPECT_EQ(f.Combo2->currentText(), kAnno);

    // Unticking the chart disables the customer and supplier boxes but keeps their ticks, so
    // ticking it again brings the earlier choice back.
    f.Check4->click();
    EXPECT_FALSE(f.Check1->isEnabled());
    EXPECT_FALSE(f.Check2->isEnabled());
    EXPECT_TRUE(f.Check1->isChecked());
    f.Check4->click();
    EXPECT_TRUE(f.Check1->isEnabled());
    EXPECT_TRUE(f.Check2->isEnabled());
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(CopiaPiano, UnaNuovaAziendaRiceveIlPianoAZeroEIlContatore)
{
    // Kept to show that working on another company's year leaves the program's current rDataz as
    // it was.
    const RecDataz lavoro = rDataz;
    COPIAPC f;
    f.show();
    scegli(f);
    f.Command1->click();

    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_FALSE(f.isVisible());
    const QMap<QString, RecPc> pc = destinazione();
    // 22 entries the target already had, plus 51 to 55. Number 56 is the agent and stays out.
    EXPECT_EQ(pc.size(), 22 + 5);
    EXPECT_FALSE(pc.contains(chiavePc(56))) << "agents are never copied";
    for (const int n : { 51, 52, 53, 54, 55 }) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(pc.contains(chiavePc(n)));
        const RecPc& r = pc[chiavePc(n)];
        EXPECT_EQ(r.descrizione, pcLavoro(n).descrizione);
        EXPECT_EQ(r.livello, pcLavoro(n).livello);
        EXPECT_EQ(r.saldoiniz, 0);
        EXPECT_EQ(r.progdare, 0);
        EXPECT_EQ(r.progavere, 0);
        EXPECT_EQ(r.saldo, 0);
        EXPECT_EQ(r.campo36, 0);
        EXPECT_TRUE(r.campo37.isEmpty());
        EXPECT_EQ(r.campo44, 0);
        EXPECT_EQ(r.campo45, 0);
        EXPECT_EQ(r.campo29, 7) << "other fields come as they are";
        EXPECT_EQ(r.telefono, QStringLiteral("02 123456"));
    }
    EXPECT_EQ(pc[chiavePc(1)].descrizione, QStringLiteral("Crediti")) << "the target's own entry";
    // The counter is carried over whole, although entry 56 was not copied.
    EXPECT_EQ(contoDestinazione(), 56);
    EXPECT_EQ(rDataz, lavoro);
    EXPECT_EQ(pcLavoro(53).saldo, 1100) << "the working chart is only read";
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(CopiaPiano, ClientiEFornitoriSeguonoLeSpunte)
{
    struct Caso {
        bool clienti, fornitori;
    };
    // Both ticks set is the window's opening state, already covered by the test before, so only
    // the other three combinations run here.
    for (const Caso c : { Caso { false, true }, Caso { true, false }, Caso { false, false } }) {
        SCOPED_TRACE(testing::Message() << c.clienti << c.fornitori);
        // A target that has received a copy refuses another, so each round recreates its chart
        // empty and puts its counter back to 50. Without this the second round would be turned
        // down.
        ASSERT_TRUE(VmxKill(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)) == 0);
        ASSERT_EQ(VmxCreate(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno),
                      catalogo::pc.lunghezzaChiave, 0, 0, 0, QLatin1String(catalogo::pc.spec)),
            0);
        {
            qint32 h = 0;
            ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr, QStringLiteral("AC"), kAnno), 0, 3, h), 0);
            contatore(h, 50);
            VmxClose(h);
        }
        COPIAPC f;
        scegli(f);
        f.Check1->setChecked(c.clienti);
        f.Check2->setChecked(c.fornitori);
        f.Command1->click();
        const QMap<QString, RecPc> pc = destinazione();
        EXPECT_EQ(pc.contains(chiavePc(54)), c.clienti);
        EXPECT_EQ(pc.contains(chiavePc(55)), c.fornitori);
        EXPECT_TRUE(pc.contains(chiavePc(53)));
        EXPECT_FALSE(pc.contains(chiavePc(56)));
        // Even with 54 and 55 both left out the counter becomes 56: it follows the working
        // company's counter, not the highest number copied.
        EXPECT_EQ(contoDestinazione(), 56) << "the numbers left out stay free";
    }
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(CopiaPiano, UnaSecondaCopiaVieneRifiutata)
{
    {
        COPIAPC f;
        scegli(f);
        f.Command1->click();
    }
    const auto dopoPrima = record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno));
    // Gives the second copy something new to bring. With the working chart unchanged, a copy
    // wrongly accepted could leave the same records and go unnoticed.
    voce(57, "Nuovo conto", "s");
    contatore(hPr, 57);
    COPIAPC f;
    f.show();
    scegli(f);
    f.Command1->click();
    EXPECT_EQ(risposte.sequenza(),
        (QStringList { RisponditoreProva::kBeep, QStringLiteral("Operazione non effettuabile") }));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    // This refusal closes the window, unlike the failures in the tests below, which leave it open
    // for another try.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)), dopoPrima);
    EXPECT_EQ(contoDestinazione(), 56);
}

TEST_F(CopiaPiano, SenzaPianoDeiContiNonCopiaNullaEChiude)
{
    COPIAPC f;
    f.show();
    scegli(f);
    f.Check4->click();
    f.Command1->click();
    EXPECT_TRUE(risposte.boxes().isEmpty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)), destinazionePrima);
    EXPECT_EQ(contoDestinazione(), 50);
}

TEST_F(CopiaPiano, SenzaAziendaOAnnoGliArchiviNonSonoPresenti)
{
    COPIAPC f;
    f.show();
    f.Command1->click();
    scegli(f);
    // Removed after the company is chosen, so the year is already in the list and its absence is
    // met only at the click. The first click, with no company chosen, must give the same message.
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::ct, QStringLiteral("AC"), kAnno)), 0);
    f.Command1->click();
    const QString kAssenti = QStringLiteral("Archivi non presenti");
    EXPECT_EQ(risposte.sequenza(),
        (QStringList { RisponditoreProva::kBeep, kAssenti, RisponditoreProva::kBeep, kAssenti }));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)), destinazionePrima);
}

TEST_F(CopiaPiano, UnErroreDiScritturaLasciaLaDestinazioneComEra)
{
    // Entries 100 to 219 add 120 to the five copied by default, making 125 new ones, more than the
    // 99 given to Fallisci. The counter below follows the last number, 219.
    for (int n = 100; n < 220; ++n)
        voce(n, qPrintable(QStringLiteral("Sottoconto %1").arg(n)), "s");
    contatore(hPr, 219);
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("2002ACpc"), vmx::ERRORE_DISCO, 99);
    COPIAPC f;
    f.show();
    scegli(f);
    f.Command1->click();
    // Clears the prepared failure before the target is read and before the second click, which has
    // to succeed.
    vmx::prova::Azzera();

    EXPECT_EQ(risposte.testi(),
        QStringList { QStringLiteral("La copia del piano dei conti non è stata effettuata") });
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_TRUE(f.isVisible());
    // Neither the entries nor the counter may keep part of a failed copy.
    EXPECT_EQ(record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)), destinazionePrima);
    EXPECT_EQ(contoDestinazione(), 50);

    f.Command1->click();
    EXPECT_EQ(destinazione().size(), 22 + 5 + 120) << "a second try copies everything";
    EXPECT_EQ(contoDestinazione(), 219);
}

TEST_F(CopiaPiano, UnaDestinazioneTenutaDaUnAltraPostazioneLasciaTuttoComEra)
{
    // A value other than the 56 set by SetUp, so the final check shows that the counter is read at
    // the time of the copy.
    contatore(hPr, 60);
    vmx::prova::AttesaOccupato(100);
    COPIAPC f;
    f.show();
    scegli(f);
    {
        Tenuta altra(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno));
        f.Command1->click();
    }
    vmx::prova::Azzera();
    // last() needs a non-empty list, and only the closing message is checked because others may
    // come before it.
    ASSERT_FALSE(risposte.testi().isEmpty());
    EXPECT_EQ(risposte.testi().last(),
        QStringLiteral("La copia del piano dei conti non è stata effettuata"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)), destinazionePrima);
    EXPECT_EQ(contoDestinazione(), 50);

    f.Command1->click();
    EXPECT_EQ(contoDestinazione(), 60) << "copied once the other workstation lets go";
}

// The target year's ct held by another workstation beyond the wait: the year is there, so the
// failed open is told instead of "Archivi non presenti", and nothing is copied.
TEST_F(CopiaPiano, UnAnnoTenutoAltroveNonEUnAnnoMancante)
{
    contatore(hPr, 60);
    vmx::prova::AttesaOccupato(100);
    COPIAPC f;
    f.show();
    scegli(f);
    {
        // An exclusive transaction can shut out readers too, not just writers, so opening ct
        // fails. The hold starts after scegli, when the year has already been listed, and ends
        // with the block, before the second click.
        Tenuta altra(nomeArchivio(catalogo::ct, QStringLiteral("AC"), kAnno), "BEGIN EXCLUSIVE");
        f.Command1->click();
    }
    vmx::prova::Azzera();
    EXPECT_EQ(
        SegnalazioniArchivio(risposte), QStringList { QStringLiteral("apertura file/ct/958") });
    EXPECT_FALSE(risposte.testi().contains(QStringLiteral("Archivi non presenti")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)), destinazionePrima);
    EXPECT_EQ(contoDestinazione(), 50);

    f.Command1->click();
    EXPECT_EQ(contoDestinazione(), 60) << "copied once the other workstation lets go";
}

// A year another workstation holds is waited for and told once, when the company is chosen:
// leaving the company list, and coming back and leaving it again, waits for nothing and says
// nothing, and the keyboard reaches the year list.
TEST_F(CopiaPiano, UnAnnoTenutoSiAttendeUnaVoltaPerAzienda)
{
    creaAnno(QStringLiteral("AC"), QStringLiteral("2001"));
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::ct, QStringLiteral("AC"), QStringLiteral("2001")),
            "BEGIN EXCLUSIVE");
        COPIAPC f;
        annoTenutoUnaVolta(f, kAltra);
        // The held year stays in the list beside the free one: being busy does not make it
        // missing.
        EXPECT_EQ(voci(f.Combo2), (QStringList { QStringLiteral("2001"), kAnno }));
    }
    vmx::prova::Azzera();
}

TEST_F(CopiaPiano, UnNomeCambiatoAltroveNonFaCopiareNulla)
{
    COPIAPC f;
    f.show();
    scegli(f);
    // The rename comes after the choice, so the window still holds the old name when Command1 is
    // clicked and must notice the difference before writing.
    rinomina(QStringLiteral("AC"), QStringLiteral("BETA SPA"));
    f.Command1->click();
    EXPECT_EQ(risposte.testi(),
        QStringList { QStringLiteral("L'azienda è stata modificata da un'altra postazione") });
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(record(nomeArchivio(catalogo::pc, QStringLiteral("AC"), kAnno)), destinazionePrima);
    EXPECT_EQ(contoDestinazione(), 50);
}

TEST_F(CopiaPiano, GliOriginaliDiUnRipristinoInterrottoTornanoPrimaOLaCopiaNonSiFa)
{
    const QString pc = kAnno + QStringLiteral("ACpc");
    RipristinoUcciso(cartella(), { pc + QStringLiteral(".isd") });
    const QMap<QString, RecPc> restaurato = destinazione();
    COPIAPC f;
    // A fatal failure inside a helper only leaves the helper; this wrapper ends the test too, so
    // the copy is never tried without a company and year.
    ASSERT_NO_FATAL_FAILURE(scegliDaTastiera(f, kAltra, kAnno));
    {
        RisponditoreProva box;
        // Its original cannot be read back, a folder standing in its place.
        const Ostacolo cartellaAlPosto(
            cartella() + pc + QStringLiteral(".isd.originale"), Ostacolo::Tipo::Cartella);
        // The obstacle is a named object so that it lasts through this click; it goes at the end
        // of the block, which lets the next click succeed.
        f.Command1->click();
        EXPECT_EQ(box.sequenza(),
            RifiutoPerOriginale(QStringLiteral("Il piano dei conti non può essere copiato"),
                pc + QStringLiteral(".isd")));
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(destinazione().keys(), restaurato.keys());
        EXPECT_TRUE(ConCopia(cartella() + pc));
    }

    // A new collector for the second attempt, so the refusal above is not counted among its
    // messages.
    RisponditoreProva box;
    f.Command1->click();
    EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(ConCopia(cartella() + pc)) << "the original is back";
    // The 22 entries of the original plus the five copied: the original was put back first and the
    // copy went into it.
    EXPECT_EQ(destinazione().size(), 22 + 5);
    EXPECT_EQ(contoDestinazione(), 56);
    EXPECT_TRUE(cinqueAperti());
}
