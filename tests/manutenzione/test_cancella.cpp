/*
 * Drives the form cancella, which deletes one year of a company's archives after a confirmation in
 * the pop-up cancell1. Each form test works on company AC while AB stays the working company, and
 * checks the files on disk, AC's slot in the registry and the boxes shown. Deleting one of several
 * years takes just that year's archives; deleting the only year also takes the all-year archives
 * and blanks the slot. The other cases cover refusals and interference: archives held elsewhere, a
 * renamed company, a year added meanwhile, a restore left halfway. Answers to the pop-up are
 * registered before the click, since the click does not return until the pop-up is closed.
 */
#include "manutenzione/ambiente.h"
#include "manutenzione/cancell1.h"
#include "manutenzione/cancella.h"

#include "archivio/aziende.h"
#include "archivio/quadratura.h"
#include "piattaforma/controlli/modale.h"
#include "piattaforma/vmx/avanzi.h"
#include "support/danni.h"
#include "support/figlio.h"
#include "support/ripristinosospeso.h"
#include "support/tastiera.h"
#include "support/tenuta.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// The name AC bears in the registry when a test starts.
const QString kAltra = QStringLiteral("Azienda AAAAAAAAA");
// Codes of the thirteen archives a company has for each year. The order matters, because
// presenti() and tuttiIAnno() both follow it and their lists are compared item by item.
const char* const kAnno[]
    = { "ct", "pc", "ff", "pr", "mc", "tt", "ia", "iv", "ic", "si", "sd", "st", "sf" };

QStringList voci(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// The archives of that company year still there, by code.
QStringList presenti(const QString& codice, const QString& anno)
{
    QStringList out;
    for (const char* a : kAnno)
        if (vmx::Esiste(gPercorsoDati + anno + codice + QLatin1String(a))) out << QLatin1String(a);
    return out;
}

QStringList tuttiIAnno()
{
    QStringList out;
    for (const char* a : kAnno) out << QLatin1String(a);
    return out;
}

bool esisteAzienda(const QString& codice, const char* archivio)
{
    return vmx::Esiste(gPercorsoDati + codice + QLatin1String(archivio));
}

// Reads the registry from disk through the open handle, not from the global rDataz. A failed read
// is reported as a test failure and the record comes back as it was built, so the caller goes on.
RecDataz slot(const QString& codice)
{
    RecDataz r;
    QString v, k;
    EXPECT_EQ(VmxGet(hDataz, 0, 1, codice, v, k, r), 0);
    return r;
}

} // namespace

class Cancellazione : public ProvaManutenzione {
protected:
    // AC with its all-year archives (as a new company has them) and the years given.
    void aziendaAC(const QStringList& anni)
    {
        // True for the first year and false after it: with 1998 and 2000 the calls pass true, then
        // false, as the second year joins a company that already has its all-year archives.
        bool prima = true;
        for (const QString& anno : anni) {
            ASSERT_TRUE(CreaAnnoAzienda(QStringLiteral("AC"), anno, prima,
                [&] { return SeminaNuovaAzienda(QStringLiteral("AC"), anno); }));
            prima = false;
        }
    }

    static void scegli(cancella& f, const QString& nome, const QString& anno)
    {
        // The company goes first, because choosing it is what fills the list of years. A text that
        // is not in the list gives index -1, which leaves nothing chosen.
        f.Combo1->setCurrentIndex(f.Combo1->findText(nome));
        f.Combo2->setCurrentIndex(f.Combo2->findText(anno));
    }

    // The user's answer in the pop-up: a button, or Enter.
    void rispondeSi()
    {
        // Only registers the answer: it runs once the pop-up is open. A different window fails the
        // test instead of being clicked.
        modali.quandoAperta([](QWidget* w) {
            auto* p = qobject_cast<cancell1*>(w);
            ASSERT_NE(p, nullptr);
            p->Command1->click();
        });
    }
};

TEST_F(Cancellazione, LAziendaDiLavoroNonVieneOffertaENullaSceltoDiceCosaManca)
{
    cancella f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cancellazione archivi"));
    EXPECT_EQ(voci(f.Combo1), QStringList { kAltra });
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    EXPECT_EQ(f.Combo2->count(), 0);
    EXPECT_EQ(f.Combo1->font().family(), QStringLiteral("Courier New"));

    // The two checks come in order: with nothing chosen the company is asked for, and only with a
    // company chosen is the year asked for. Neither click gets as far as the pop-up.
    f.Command1->click();
    EXPECT_EQ(risposte.sequenza(),
        (QStringList {
            RisponditoreProva::kBeep, QStringLiteral("Non è stata selezionata l'azienda") }));
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);

    f.Combo1->setCurrentIndex(0); // AC has no year
    EXPECT_EQ(f.Combo2->count(), 0);
    f.Command1->click();
    EXPECT_EQ(risposte.testi().last(), QStringLiteral("Non è stato selezionato l'anno"));
    EXPECT_TRUE(modali.finestre().isEmpty());
}

// The registry held by another workstation longer than the program waits: the list that could
// not be read is no list of companies without one.
TEST_F(Cancellazione, UnRegistroCheNonSiLeggeESegnalatoNellElenco)
{
    // The shortened wait is set before the registry is locked, so that the form's constructor
    // gives up on it quickly. Azzera() puts the test settings back.
    vmx::prova::AttesaOccupato(100);
    std::optional<cancella> f;
    {
        // The form is built inside this block, while the lock is held, but is examined after it;
        // the optional lets it outlive the lock.
        Tenuta altra(nomeArchivio(catalogo::dataz), "BEGIN EXCLUSIVE");
        f.emplace();
    }
    vmx::prova::Azzera();
    EXPECT_EQ(SegnalazioniArchivio(risposte),
        QStringList { QStringLiteral("lettura dati/azienda/6101") });
    EXPECT_EQ(f->Combo1->count(), 0);
}

TEST_F(Cancellazione, UnoDiDueAnniLasciaLAziendaConLAltroAnno)
{
    aziendaAC({ QStringLiteral("1998"), QStringLiteral("2000") });
    // Two records to keep apart: AC's slot as stored, and the working company's record in the
    // global rDataz. Neither may change when one of two years is deleted.
    const RecDataz prima = slot(QStringLiteral("AC"));
    const RecDataz lavoro = rDataz;
    cancella f;
    f.Combo1->setCurrentIndex(0);
    EXPECT_EQ(voci(f.Combo2), (QStringList { QStringLiteral("1998"), QStringLiteral("2000") }));
    EXPECT_EQ(f.Combo2->currentIndex(), -1);
    f.Combo2->setCurrentIndex(0);
    rispondeSi();
    f.Command1->click();

    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_EQ(modali.finestre(), QStringList { QString() }) << "the pop-up has no caption";
    // The pop-up leaves its answer in this global, "si" here and "no" when the user declines.
    EXPECT_EQ(gMessaggio, QStringLiteral("si"));
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("2000")), tuttiIAnno());
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ax"));
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ce"));
    EXPECT_EQ(slot(QStringLiteral("AC")), prima);
    EXPECT_EQ(AnniAzienda(QStringLiteral("AC"), 0), QStringList { QStringLiteral("2000") });
    EXPECT_EQ(rDataz, lavoro);
    EXPECT_TRUE(cinqueAperti());
}

// A year whose ct another workstation holds is listed all the same, with one box: deleting the
// other year is then never taken for deleting the company's only year, and the company, its
// registry slot and the held year stay.
TEST_F(Cancellazione, UnAnnoTenutoAltroveResta)
{
    aziendaAC({ QStringLiteral("1998"), QStringLiteral("2000") });
    const RecDataz prima = slot(QStringLiteral("AC"));
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::ct, QStringLiteral("AC"), QStringLiteral("2000")),
            "BEGIN EXCLUSIVE");
        // Declared after the lock and so destroyed before it: the year 2000 is held for the whole
        // life of the form, through both the listing and the deletion.
        cancella f;
        scegli(f, kAltra, QStringLiteral("1998"));
        EXPECT_EQ(voci(f.Combo2), (QStringList { QStringLiteral("1998"), QStringLiteral("2000") }));
        EXPECT_EQ(SegnalazioniArchivio(risposte),
            QStringList { QStringLiteral("apertura file/ct/6101") });
        rispondeSi();
        f.Command1->click();
    }
    vmx::prova::Azzera();
    // The count is taken again after the deletion: the box from choosing the company must still be
    // the only one.
    EXPECT_EQ(SegnalazioniArchivio(risposte).size(), 1) << "one failure, one box";
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("2000")), tuttiIAnno());
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ax"));
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ce"));
    EXPECT_EQ(slot(QStringLiteral("AC")), prima);
}

TEST_F(Cancellazione, LUnicoAnnoPortaViaLAziendaESvuotaLoSlot)
{
    aziendaAC({ QStringLiteral("1998") });
    // The fields are filled first, so that the blanks found afterwards are the work of the
    // deletion and not values that were empty all along.
    RecDataz r = slot(QStringLiteral("AC"));
    r.indirizzo = QStringLiteral("Via Roma 1");
    r.citta = QStringLiteral("Milano");
    r.partitaiva = QStringLiteral("01234567890");
    r.usato = 1;
    r.attivo = 1;
    r.riserva = QStringLiteral("R");
    ASSERT_EQ(VmxPut(hDataz, QStringLiteral("AC"), r, 2), 0);
    const RecDataz lavoro = rDataz;

    cancella f;
    scegli(f, kAltra, QStringLiteral("1998"));
    rispondeSi();
    f.Command1->click();

    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    EXPECT_FALSE(esisteAzienda(QStringLiteral("AC"), "ax"));
    EXPECT_FALSE(esisteAzienda(QStringLiteral("AC"), "ce"));
    // The slot is emptied, not removed, so it can still be read by its code. Name, address, town
    // and VAT number are blanked and attivo goes from 1 to 0, while usato stays 1 and riserva
    // keeps its R.
    const RecDataz vuoto = slot(QStringLiteral("AC"));
    EXPECT_TRUE(vuoto.ragsoc.isEmpty());
    EXPECT_TRUE(vuoto.indirizzo.isEmpty());
    EXPECT_TRUE(vuoto.citta.isEmpty());
    EXPECT_TRUE(vuoto.partitaiva.isEmpty());
    EXPECT_EQ(vuoto.usato, 1);
    EXPECT_EQ(vuoto.attivo, 0);
    EXPECT_EQ(vuoto.riserva, QStringLiteral("R"));
    for (const VoceAzienda& a : ElencoAziende(0)) EXPECT_NE(a.codice, QStringLiteral("AC"));
    EXPECT_EQ(rDataz, lavoro);
    EXPECT_EQ(gCodAzienda, QStringLiteral("AB"));
    EXPECT_TRUE(cinqueAperti());

    // A form opened now offers nobody: AC is gone and the working company is left out.
    cancella dopo;
    EXPECT_EQ(dopo.Combo1->count(), 0);
}

TEST_F(Cancellazione, NoOInvioNonCancellanoNullaEChiudonoLaFinestra)
{
    // Made once for both rounds: as nothing may be deleted, the second round finds the same
    // archives as the first.
    aziendaAC({ QStringLiteral("1998") });
    for (const bool invio : { false, true }) {
        SCOPED_TRACE(invio ? "Enter" : "NO");
        cancella f;
        f.show();
        scegli(f, kAltra, QStringLiteral("1998"));
        modali.quandoAperta([invio](QWidget* w) {
            auto* p = qobject_cast<cancell1*>(w);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Label1->text(), QStringLiteral("ATTENZIONE"));
            EXPECT_EQ(p->Label2->text(), QStringLiteral("Gli archivi indicati saranno distrutti"));
            EXPECT_EQ(p->Label3->text(), QStringLiteral("CONFERMA:"));
            EXPECT_EQ(p->palette().color(QPalette::Window), QColor(192, 0, 0));
            // The focus starts on the NO button, which is why a bare Enter declines. The second
            // round relies on it by sending Return to whatever has the focus.
            EXPECT_EQ(QApplication::focusWidget(), p->Command2);
            if (invio)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                p->Command2->click();
            // Checked inside the callback, to show that the button or key closed the pop-up by
            // itself.
            EXPECT_FALSE(p->isVisible());
        });
        f.Command1->click();
        EXPECT_EQ(gMessaggio, QStringLiteral("no"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("1998")), tuttiIAnno());
        EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ax"));
        EXPECT_EQ(slot(QStringLiteral("AC")).ragsoc, kAltra);
    }
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

TEST_F(Cancellazione, UnArchivioMancanteDaUnSoloErroreEGliAltriVanno)
{
    // With the only year, what is left of it keeps the company in the registry.
    aziendaAC({ QStringLiteral("1998") });
    // With mc removed beforehand, twelve of the thirteen archives are left. The deletion fails on
    // that one alone and must still go through the others.
    ASSERT_EQ(VmxKill(nomeArchivio(catalogo::mc, QStringLiteral("AC"), QStringLiteral("1998"))), 0);
    cancella f;
    scegli(f, kAltra, QStringLiteral("1998"));
    rispondeSi();
    f.Command1->click();

    ASSERT_EQ(risposte.boxes().size(), 1);
    const QString box = risposte.ultimo().prompt;
    EXPECT_TRUE(box.contains(QStringLiteral("cancellazione archivi"))) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("Posizione:  425"))) << box.toStdString();
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    // A year deleted with an error does not count as the company's end: the all-year archives and
    // the name in the slot stay, even though no archive of the year is left.
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ax"));
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ce"));
    EXPECT_EQ(slot(QStringLiteral("AC")).ragsoc, kAltra);
}

TEST_F(Cancellazione, UnAziendaColNomeDiQuellaDiLavoroSiDistinguePerCodice)
{
    // Renamed before the form is built, so that its list shows the same name as the working
    // company and the text alone cannot tell the two apart.
    rinomina(QStringLiteral("AC"), kNome);
    aziendaAC({ QStringLiteral("1998") });
    cancella f;
    EXPECT_EQ(voci(f.Combo1), QStringList { kNome });
    f.Combo1->setCurrentIndex(0);
    // AB has both 1998 and 1999, AC only 1998. A lookup by name that hit AB would show two years
    // here, and could then delete AB's 1998, which is checked further down.
    EXPECT_EQ(voci(f.Combo2), QStringList { QStringLiteral("1998") }) << "AC's years, not AB's";
    f.Combo2->setCurrentIndex(0);
    rispondeSi();
    f.Command1->click();

    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    EXPECT_TRUE(slot(QStringLiteral("AC")).ragsoc.isEmpty());
    EXPECT_EQ(presenti(QStringLiteral("AB"), QStringLiteral("1998")), tuttiIAnno());
    EXPECT_EQ(presenti(QStringLiteral("AB"), QStringLiteral("1999")), tuttiIAnno());
    EXPECT_EQ(slot(QStringLiteral("AB")).ragsoc, kNome);
    EXPECT_TRUE(cinqueAperti());
}

TEST_F(Cancellazione, UnArchivioApertoAltroveNonFaCancellareNulla)
{
    aziendaAC({ QStringLiteral("1998") });
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZELVO_ARCHIVIO"),
        nomeArchivio(catalogo::ct, QStringLiteral("AC"), QStringLiteral("1998")));
    // A separate process is used so that the archive is held from outside the program. Waiting for
    // PRONTO makes sure that it is open before the deletion is tried.
    auto figlio = avviaFiglio(QStringLiteral("RipristinoFiglio.TieneApertoCt"), env);
    ASSERT_TRUE(attendiRiga(figlio.get(), "PRONTO"));
    cancella f;
    f.show();
    scegli(f, kAltra, QStringLiteral("1998"));
    rispondeSi();
    f.Command1->click();

    // The refusal comes before the first file is deleted: holding ct alone keeps all thirteen
    // archives, the all-year ones and the slot. The form stays open for another try.
    EXPECT_EQ(risposte.testi(),
        QStringList { QStringLiteral("Gli archivi sono in uso su un'altra postazione") });
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("1998")), tuttiIAnno());
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ax"));
    EXPECT_EQ(slot(QStringLiteral("AC")).ragsoc, kAltra);
    // The child is told to read from the archive it still holds and must end well, which shows
    // that the refused deletion did not disturb it.
    figlio->write("leggi\n");
    EXPECT_TRUE(figlioRiuscito(*figlio));
}

TEST_F(Cancellazione, OriginaliInSospesoTornanoPrimaDellaCancellazioneOLaImpediscono)
{
    aziendaAC({ QStringLiteral("1998") });
    // Leaves the folder as a restore killed halfway would, with the originals of ct, pc and pr
    // still to be put back. The deletion has to settle these before it removes anything.
    RipristinoUcciso(cartella(),
        { QStringLiteral("1998ACct.isd"), QStringLiteral("1998ACpc.isd"),
            QStringLiteral("1998ACpr.isd") });
    cancella f;
    // A fatal check inside a helper only leaves the helper, so the wrapper is needed to stop the
    // test here when the choice from the keyboard fails.
    ASSERT_NO_FATAL_FAILURE(scegliDaTastiera(f, kAltra, QStringLiteral("1998")));
    {
        // This block bounds the first try. When it ends the obstacle goes away, so the second try,
        // made on the same form with the same choices, can put the originals back and delete.
        RisponditoreProva box;
        // pc's original cannot be read back, a folder standing in its place.
        const Ostacolo cartellaAlPosto(
            cartella() + QStringLiteral("1998ACpc.isd.originale"), Ostacolo::Tipo::Cartella);
        rispondeSi();
        // Return in the list of years starts the deletion just as the button does; the second try
        // uses the button.
        QTest::keyClick(f.Combo2, Qt::Key_Return);
        EXPECT_EQ(box.sequenza(),
            RifiutoPerOriginale(QStringLiteral("Gli archivi non possono essere cancellati"),
                QStringLiteral("1998ACpc.isd")));
        EXPECT_EQ(box.ultimo().stile, vbExclamation);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("1998")), tuttiIAnno());
        EXPECT_TRUE(ConCopia(cartella() + QStringLiteral("1998ACpc")));
        EXPECT_EQ(slot(QStringLiteral("AC")).ragsoc, kAltra);
    }

    RisponditoreProva box;
    rispondeSi();
    f.Command1->click();
    EXPECT_TRUE(box.boxes().isEmpty()) << box.testi().join('|').toStdString();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    EXPECT_FALSE(esisteAzienda(QStringLiteral("AC"), "ax"));
    EXPECT_TRUE(slot(QStringLiteral("AC")).ragsoc.isEmpty());
    // The mark of the unfinished restore must go as well, so that nothing is left pending for a
    // company that no longer exists.
    EXPECT_FALSE(QFileInfo::exists(cartella() + QStringLiteral("ripristino.in-corso")));
    // The next start finds nothing of the company to put back.
    vmx::ChiudiTutto();
    avanzi::PulisciCartellaDati(cartella());
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    EXPECT_FALSE(esisteAzienda(QStringLiteral("AC"), "ax"));
}

TEST_F(Cancellazione, UnNomeCambiatoAltroveNonFaCancellareNulla)
{
    aziendaAC({ QStringLiteral("1998") });
    cancella f;
    f.show();
    scegli(f, kAltra, QStringLiteral("1998"));
    // The name changes after the choice, so the form holds a company that no longer matches its
    // slot. No answer to the pop-up is registered, as the refusal must come before it.
    rinomina(QStringLiteral("AC"), QStringLiteral("BETA SPA"));
    f.Command1->click();

    EXPECT_EQ(risposte.testi(),
        QStringList { QStringLiteral("L'azienda è stata modificata da un'altra postazione") });
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
    EXPECT_EQ(risposte.ultimo().stile, vbExclamation);
    EXPECT_TRUE(modali.finestre().isEmpty()) << "no confirmation is asked";
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("1998")), tuttiIAnno());
    EXPECT_EQ(slot(QStringLiteral("AC")).ragsoc, QStringLiteral("BETA SPA"));
}

TEST_F(Cancellazione, UnAnnoCreatoDopoLElencoTieneLAzienda)
{
    aziendaAC({ QStringLiteral("1998") });
    cancella f;
    scegli(f, kAltra, QStringLiteral("1998"));
    // The form knows of one year only, and going by this list it would take 1998 for the last one
    // and remove the company. The surviving ax, ce and name show that the decision does not rest
    // on the list.
    ASSERT_EQ(f.Combo2->count(), 1);
    // Another workstation makes a second year meanwhile.
    ASSERT_TRUE(CreaAnnoAzienda(QStringLiteral("AC"), QStringLiteral("2000"), false,
        [] { return SeminaNuovaAzienda(QStringLiteral("AC"), QStringLiteral("2000")); }));
    rispondeSi();
    f.Command1->click();

    EXPECT_TRUE(risposte.boxes().isEmpty()) << risposte.testi().join('|').toStdString();
    EXPECT_TRUE(presenti(QStringLiteral("AC"), QStringLiteral("1998")).isEmpty());
    EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("2000")), tuttiIAnno());
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ax"));
    EXPECT_TRUE(esisteAzienda(QStringLiteral("AC"), "ce"));
    EXPECT_EQ(slot(QStringLiteral("AC")).ragsoc, kAltra);
}

// The years are read when the company is chosen, not again as the list is left: a year made
// elsewhere meanwhile is not listed by a Tab, and a year chosen stays.
TEST_F(Cancellazione, LasciandoLElencoGliAnniNonSiRileggono)
{
    using namespace tastiera;
    aziendaAC({ QStringLiteral("1998") });
    cancella f;
    mostraAttiva(&f);
    ASSERT_EQ(fuoco(), f.Combo1);
    tasto(Qt::Key_Down);
    ASSERT_EQ(f.Combo1->currentText(), kAltra);
    ASSERT_TRUE(CreaAnnoAzienda(QStringLiteral("AC"), QStringLiteral("2000"), false,
        [] { return SeminaNuovaAzienda(QStringLiteral("AC"), QStringLiteral("2000")); }));
    tab();
    EXPECT_EQ(fuoco(), f.Combo2);
    EXPECT_EQ(voci(f.Combo2), QStringList { QStringLiteral("1998") });
    tasto(Qt::Key_Down);
    // Goes back to the company list and leaves it a second time, now with a year chosen: leaving
    // the list must not fill the years again, which would clear the choice.
    tasto(Qt::Key_Tab, Qt::ShiftModifier);
    tab();
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("1998")) << "a chosen year stays";
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

// A year another workstation holds is waited for and told once, when the company is chosen:
// leaving the company list, and coming back and leaving it again, waits for nothing, says nothing
// and takes the keyboard to the year list, where the other year can be chosen.
TEST_F(Cancellazione, UnAnnoTenutoSiAttendeUnaVoltaPerAzienda)
{
    aziendaAC({ QStringLiteral("1998"), QStringLiteral("2000") });
    vmx::prova::AttesaOccupato(100);
    {
        Tenuta altra(nomeArchivio(catalogo::ct, QStringLiteral("AC"), QStringLiteral("2000")),
            "BEGIN EXCLUSIVE");
        cancella f;
        annoTenutoUnaVolta(f, kAltra);
        // Down takes the first year, 1998, which is free. The held 2000 stays in the list all the
        // same.
        QTest::keyClick(f.Combo2, Qt::Key_Down);
        EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("1998"));
        EXPECT_EQ(voci(f.Combo2), (QStringList { QStringLiteral("1998"), QStringLiteral("2000") }));
    }
    vmx::prova::Azzera();
}

TEST_F(Cancellazione, AnnullaNonCancellaNulla)
{
    aziendaAC({ QStringLiteral("1998") });
    const RecDataz lavoro = rDataz;
    cancella f;
    f.show();
    scegli(f, kAltra, QStringLiteral("1998"));
    // Sent to the form itself with both choices made, so only the missing confirmation stands
    // between this state and a deletion.
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(presenti(QStringLiteral("AC"), QStringLiteral("1998")), tuttiIAnno());
    EXPECT_EQ(rDataz, lavoro);
    EXPECT_TRUE(risposte.boxes().isEmpty());
}

// The red confirmation has no caption: no title bar at all, only a border of its own.
TEST_F(Cancellazione, LaConfermaNonHaBarraDelTitolo)
{
    cancell1 conferma;
    // Set inside the callback, since the window can be examined as shown only while it is open. It
    // starts false, so a pop-up that did not open fails the test.
    bool senzaTitolo = false;
    modali.quandoAperta([&senzaTitolo](QWidget* w) {
        senzaTitolo = w->windowType() == Qt::Tool && (w->windowFlags() & Qt::FramelessWindowHint)
            && w->windowTitle().isEmpty();
    });
    MostraModale(&conferma);
    EXPECT_TRUE(senzaTitolo);
}
