/*
 * Checks how far the journal and the purchase VAT registers are marked as printed: when a date
 * draws a warning, and when a new mark may be stored. The fixture writes the marks into pr, the
 * tests call the archive functions, then look at the recorded boxes and, where something is
 * stored, read the mark back. Failures are injected per case and cleared with vmx::prova::Azzera
 * before anything is verified, because the read-back goes through the same archive. The
 * ImprontaStampa tests need no data directory; the last test joins both halves, comparing the
 * printed lines with those read again under the "mc" lock.
 */
#include "ambiente.h"
#include "record_prova.h"

#include "archivio/contatori.h"
#include "archivio/stampati.h"
#include "piattaforma/vmx/blocchi.h"
#include "support/risponditore.h"
#include "support/tenuta.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Every test starts with the journal printed up to 31 January 2000, purchase register 2 up to
// March, register 3 never printed, and register 4 marked with a month that has no name.
class PeriodiStampati : public CartellaDati {
protected:
    void SetUp() override
    {
        CartellaDati::SetUp();
        ASSERT_EQ(crea(catalogo::pr), 0);
        hPr = apri(catalogo::pr);
        const char* nomi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
            "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
        // Empties the names first: only 1 to 12 are then filled, so a mark outside that range
        // finds no month name.
        gMesi.fill(QString());
        for (int m = 1; m <= 12; ++m) gMesi[m] = QString::fromLatin1(nomi[m - 1]);
        segna("giornale", "20000131");
        segna("regia2", "03");
        segna("regia3", "");
        segna("regia4", "14");
    }

    // Writes or replaces a mark: "yyyymmdd" for the journal, a two-digit month for a register,
    // empty for never printed. The number is a fixed 7, so a test that stores 250 can tell a
    // rewritten record from an untouched one.
    static void segna(const char* contatore, const char* testo)
    {
        RecPr r;
        r.numero = 7;
        r.testo = QString::fromLatin1(testo);
        metti(hPr, QString::fromLatin1(contatore), r);
    }
};

// Whether this process holds the registration lock on "mc".
bool mcTenuto()
{
    // The lock is a record of pr with the key "mc", not a lock on the mc archive. The directory is
    // passed separately, so it is cut from the full name, and the key is padded with blanks to the
    // key length of pr.
    return vmx::blocchi::Bloccato(gPercorsoDati,
        nomeArchivio(catalogo::pr).mid(gPercorsoDati.size()),
        QStringLiteral("mc").leftJustified(catalogo::pr.lunghezzaChiave));
}

// Remembers whether a box came while "mc" was held.
class RisponditoreMc : public RisponditoreProva {
public:
    int msgBox(const QString& prompt, int stile, const QString& titolo) override
    {
        // Once true it stays true: a later box shown without the lock cannot hide an earlier one
        // shown with it.
        tenutoNelBox = tenutoNelBox || mcTenuto();
        return RisponditoreProva::msgBox(prompt, stile, titolo);
    }
    bool tenutoNelBox = false;
};

// The one warning expected, or none when `testo` is null.
void attendiAvviso(const RisponditoreProva& risposte, const QString& testo)
{
    // Tests for null, not for empty: a case expects silence only by giving QString().
    if (testo.isNull()) {
        EXPECT_TRUE(risposte.boxes().isEmpty());
        EXPECT_EQ(risposte.beeps(), 0);
        return;
    }
    // ultimo() needs a box to look at, so the size is asserted first. A failure here leaves this
    // function only; the calling test goes on to its next case.
    ASSERT_EQ(risposte.boxes().size(), 1);
    EXPECT_EQ(risposte.ultimo().prompt, testo);
    EXPECT_EQ(risposte.ultimo().stile, 48);
    EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(risposte.beeps(), 1);
}

TEST_F(PeriodiStampati, Giornale)
{
    const QString stampato
        = QStringLiteral("Il giornale di contabilità è stato stampato al 31/01/2000");
    // The mark is 31/01/2000 and that day is included. The dates must be compared by year first:
    // as dd/mm/yyyy text, 01/02/2000 would sort before the mark and warn, while 31/12/1999 would
    // sort after it and stay silent.
    const struct {
        const char* data;
        QString avviso;
    } casi[] = { { "31/01/2000", stampato }, { "15/01/2000", stampato },
        { "01/02/2000", QString() }, { "31/12/1999", stampato } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.data);
        // A new recorder for each date, so that boxes and beeps from one case are not counted in
        // the next.
        RisponditoreProva risposte;
        ControllaGiornale(QString::fromLatin1(caso.data));
        attendiAvviso(risposte, caso.avviso);
    }
}

TEST_F(PeriodiStampati, GiornaleMaiStampato)
{
    segna("giornale", "");
    ControllaGiornale(QStringLiteral("01/01/2000"));
    // Not even a missing date counts as covered by an empty mark. Both calls share the fixture's
    // recorder, so a warning from either fails the test.
    ControllaGiornale(QString());
    attendiAvviso(risponditore, QString());
}

TEST_F(PeriodiStampati, RegistroAcquisti)
{
    const QString marzo
        = QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo");
    // The digit of the protocol key picks the register: prot2 is checked against "03", so March
    // and January warn and April does not. prot3 has an empty mark and never warns, with or
    // without a date. prot4 is marked "14": December is still covered, but no month has that
    // number, so the text ends after "di ".
    const struct {
        const char* protocollo;
        const char* data;
        QString avviso;
    } casi[] = { { "prot2", "15/03/2000", marzo }, { "prot2", "02/01/2000", marzo },
        { "prot2", "01/04/2000", QString() }, { "prot3", "01/01/2000", QString() },
        { "prot3", "", QString() },
        { "prot4", "01/12/2000",
            QStringLiteral("Il registro iva acquisti è stato stampato al mese di ") } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.protocollo) + " " + caso.data);
        gChiaveProtocollo = QString::fromLatin1(caso.protocollo);
        RisponditoreProva risposte;
        ControllaRegistroAcquisti(QString::fromLatin1(caso.data));
        attendiAvviso(risposte, caso.avviso);
    }
}

// A counter that cannot be read is reported, nothing is compared with what the read did not
// deliver, and the date is not taken as checked: a code injected, or the marks held by another
// workstation beyond the program's wait. A protocol key that names no register has no mark: there
// is nothing to warn of and nothing failed.
TEST_F(PeriodiStampati, ContatoreIlleggibile)
{
    const struct {
        const char* protocollo; // nullptr: the journal warning
        int codice; // injected; 0: none
        bool tenuto; // the marks held by another connection
        bool letto;
    } casi[] = { { "co1", 0, false, true }, { "prot10", 0, false, true },
        { "prot2", 14, false, false }, { nullptr, 13, false, false }, { nullptr, 0, true, false },
        { "prot2", 0, true, false } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::string(caso.protocollo ? caso.protocollo : "giornale")
            + (caso.tenuto ? " tenuto" : ""));
        // Leaves a far later date in the shared record: if a failed read were compared all the
        // same, 01/01/2000 would fall before it and the warning would appear.
        rPr.testo = QStringLiteral("20991231");
        if (caso.codice)
            vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), caso.codice);
        // Declared outside the branch so that the other connection keeps its hold during the call
        // below; reset() ends it.
        std::optional<Tenuta> altra;
        if (caso.tenuto) {
            vmx::prova::AttesaOccupato(100);
            altra.emplace(nomeArchivio(catalogo::pr), "BEGIN EXCLUSIVE");
        }
        RisponditoreProva risposte;
        bool letto = true;
        if (caso.protocollo) {
            gChiaveProtocollo = QString::fromLatin1(caso.protocollo);
            letto = ControllaRegistroAcquisti(QStringLiteral("01/01/2000"));
        } else {
            letto = ControllaGiornale(QStringLiteral("01/01/2000"));
        }
        // Both the hold and the injected code are removed before the checks, since the continue
        // below would otherwise carry them into the next case.
        altra.reset();
        vmx::prova::Azzera();
        EXPECT_EQ(letto, caso.letto);
        if (caso.letto) {
            EXPECT_TRUE(risposte.boxes().isEmpty());
            continue;
        }
        ASSERT_EQ(SegnalazioniArchivio(risposte).size(), 1);
        EXPECT_EQ(
            risposte.ultimo().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
        EXPECT_TRUE(risposte.ultimo().prompt.endsWith(QStringLiteral("Posizione:  56")));
        // The error report is itself a box, so the absence of the warning is checked by title
        // rather than by an empty list.
        for (const BoxRegistrato& box : risposte.boxes())
            EXPECT_NE(box.titolo, QStringLiteral("ATTENZIONE"));
    }
}

// The mark goes forward or stays; a mark already past, or a failed lock, read or write, stores
// nothing and says so.
TEST_F(PeriodiStampati, MemorizzaStampaDefinitiva)
{
    // Receives the stored mark and says whether the new one may replace it. Text in "yyyymmdd"
    // form sorts as dates do: "20000331" passes, so the same date can be stored again, while
    // "20000430" is refused.
    const auto giornale = [](const SegnoStampa& m) {
        return m.testo <= QStringLiteral("20000331") && m.numero <= 250;
    };
    // In "stessa data" the date is the same before and after, so only the number, going from 7 to
    // 250, proves that the record was written.
    const struct {
        const char* nome;
        vmx::Chiamata guasto;
        int codice; // 0: no failure
        const char* prima; // the stored date
        const char* dopo;
        qint32 numeroDopo;
        bool riuscita;
    } casi[] = {
        { "avanti", vmx::Chiamata::Get, 0, "20000131", "20000331", 250, true },
        { "stessa data", vmx::Chiamata::Get, 0, "20000331", "20000331", 250, true },
        { "già oltre", vmx::Chiamata::Get, 0, "20000430", "20000430", 7, false },
        { "blocco", vmx::Chiamata::Lock, 20, "20000131", "20000131", 7, false },
        { "lettura", vmx::Chiamata::Get, 14, "20000131", "20000131", 7, false },
        { "scrittura", vmx::Chiamata::Put, 14, "20000131", "20000131", 7, false },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        segna("giornale", caso.prima);
        // Armed only after segna, whose own write to pr would otherwise meet the Put failure.
        if (caso.codice) vmx::prova::Fallisci(caso.guasto, QStringLiteral("pr"), caso.codice);
        RisponditoreProva risposte;
        // An empty reading compared with an empty one: the line check passes, leaving the outcome
        // to the mark and the injected failure.
        const VerificaStampa verifica { {}, [](ImprontaStampa&) { return true; } };
        EXPECT_EQ(
            MemorizzaStampaDefinitiva(QStringLiteral("giornale"),
                SegnoStampa { QStringLiteral("20000331"), 250 }, giornale, { 61, 62 }, verifica),
            caso.riuscita);
        vmx::prova::Azzera();
        const auto letto = leggi<RecPr>(hPr, QStringLiteral("giornale"));
        EXPECT_EQ(letto.testo, QString::fromLatin1(caso.dopo));
        EXPECT_EQ(letto.numero, caso.numeroDopo);
        if (caso.riuscita) {
            EXPECT_TRUE(risposte.boxes().isEmpty());
        } else {
            ASSERT_FALSE(risposte.boxes().isEmpty());
            // Only the last box is compared, as the report of the failure itself may come before
            // it.
            EXPECT_EQ(risposte.ultimo().prompt,
                QStringLiteral("La stampa definitiva non è stata memorizzata"));
            EXPECT_EQ(risposte.ultimo().titolo, QStringLiteral("Errore"));
        }
        // The lock is always given back.
        EXPECT_EQ(vmx::BloccaRecord(hPr, QStringLiteral("giornale")), 0);
        // Gives back the lock just taken by the check, so that the next case can take it.
        VmxUnlock(hPr, QStringLiteral("giornale"));
    }
}

// The lines of a reading, whatever order they came in; a line read twice that changed in between
// leaves a reading equal to none.
TEST(ImprontaStampa, StesseRigheInQualsiasiOrdine)
{
    const auto impronta = [](std::initializer_list<std::pair<const char*, double>> righe) {
        ImprontaStampa i;
        for (const auto& [chiave, importo] : righe)
            i.Aggiungi("mc", QString::fromLatin1(chiave), QStringLiteral("20000315"), importo);
        return i;
    };
    const ImprontaStampa stampata = impronta({ { "1", 10 }, { "2", 20 } });
    EXPECT_TRUE(stampata == impronta({ { "2", 20 }, { "1", 10 } }));
    EXPECT_TRUE(stampata == impronta({ { "1", 10 }, { "2", 20 }, { "1", 10 } }));
    EXPECT_FALSE(stampata == impronta({ { "1", 10 } })) << "a line more";
    EXPECT_FALSE(stampata == impronta({ { "1", 10 }, { "2", 20 }, { "3", 5 } })) << "a line less";
    EXPECT_FALSE(stampata == impronta({ { "1", 10 }, { "2", 21 } })) << "a line changed";
    // Keeping the first of the two values would make this equal to the printed reading, and the
    // change would go unnoticed.
    EXPECT_FALSE(stampata == impronta({ { "1", 10 }, { "2", 20 }, { "2", 21 } }))
        << "read twice, changed in between";
    // Same keys, dates and amounts under another archive name: the archive is part of what
    // identifies a line.
    ImprontaStampa altroArchivio;
    altroArchivio.Aggiungi("iv", QStringLiteral("1"), QStringLiteral("20000315"), 10.0);
    altroArchivio.Aggiungi("iv", QStringLiteral("2"), QStringLiteral("20000315"), 20.0);
    EXPECT_FALSE(stampata == altroArchivio);
}

// The lines before the period count in the whole reading, and only there.
TEST(ImprontaStampa, LeRighePrecedentiAParte)
{
    const auto impronta = [](double periodo, double precedente) {
        ImprontaStampa i;
        i.Aggiungi("iv", QStringLiteral("1"), QStringLiteral("03"), periodo);
        i.AggiungiPrecedente("iv", QStringLiteral("2"), QStringLiteral("02"), precedente);
        return i;
    };
    const ImprontaStampa stampata = impronta(10, 20);
    EXPECT_TRUE(stampata == impronta(10, 20));
    EXPECT_FALSE(stampata == impronta(10, 21));
    // The earlier line differs, 21 against 20, which breaks full equality but not StessoPeriodo; a
    // change from 10 to 11 inside the period breaks StessoPeriodo too.
    EXPECT_TRUE(impronta(10, 21).StessoPeriodo(stampata));
    EXPECT_FALSE(impronta(11, 20).StessoPeriodo(stampata));
    // The same two lines, both counted in the period: where a line was added matters, so neither
    // comparison holds.
    ImprontaStampa tutteNelPeriodo;
    tutteNelPeriodo.Aggiungi("iv", QStringLiteral("1"), QStringLiteral("03"), 10.0);
    tutteNelPeriodo.Aggiungi("iv", QStringLiteral("2"), QStringLiteral("02"), 20.0);
    EXPECT_FALSE(stampata == tutteNelPeriodo);
    EXPECT_FALSE(tutteNelPeriodo.StessoPeriodo(stampata));
}

// Under "mc" the lines are read again: as printed, the mark is stored; otherwise the user is told
// why and nothing is stored; a reading that failed (reported by it) stores nothing either. "mc" is
// let go in every case, before the box.
TEST_F(PeriodiStampati, MemorizzaSoloLeRigheStampate)
{
    ImprontaStampa stampata;
    stampata.Aggiungi("mc", QStringLiteral("1"), QStringLiteral("20000315"), 10.0);
    const QString cambiate = QStringLiteral("Durante la stampa sono state registrate o modificate "
                                            "operazioni del periodo stampato, che la stampa non "
                                            "comprende");
    const QString nonMemorizzata = QStringLiteral("La stampa definitiva non è stata memorizzata");
    const struct {
        const char* nome;
        double importo; // of the line read again; 0: the reading fails
        bool riuscita;
        QStringList boxes;
    } casi[] = {
        { "come stampate", 10, true, {} },
        { "cambiate", 11, false, { cambiate, nonMemorizzata } },
        { "rilettura fallita", 0, false, { nonMemorizzata } },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Put back for each case, because the first one moves the mark to 20000331.
        segna("giornale", "20000131");
        RisponditoreMc risposte;
        bool tenutoRileggendo = false;
        const VerificaStampa verifica { stampata, [&](ImprontaStampa& ora) {
                                           // Noted inside the callback, the only moment when the
                                           // lock can be seen: it is released by the time the call
                                           // returns.
                                           tenutoRileggendo = mcTenuto();
                                           if (caso.importo == 0) return false;
                                           ora.Aggiungi("mc", QStringLiteral("1"),
                                               QStringLiteral("20000315"), caso.importo);
                                           return true;
                                       } };
        // The predicate accepts any stored mark, so only the lines read again decide: 10 equals
        // the printed amount and is stored, 11 does not.
        EXPECT_EQ(MemorizzaStampaDefinitiva(
                      QStringLiteral("giornale"), SegnoStampa { QStringLiteral("20000331"), 250 },
                      [](const SegnoStampa&) { return true; }, { 61, 62 }, verifica),
            caso.riuscita);
        EXPECT_TRUE(tenutoRileggendo) << "read again under the registration lock";
        EXPECT_EQ(leggi<RecPr>(hPr, QStringLiteral("giornale")).testo,
            caso.riuscita ? QStringLiteral("20000331") : QStringLiteral("20000131"));
        // The order counts: the reason comes first, then the notice that nothing was stored. In
        // the failed reading the callback shows no box of its own, so only the notice remains.
        EXPECT_EQ(risposte.testi(), caso.boxes);
        EXPECT_FALSE(risposte.tenutoNelBox) << "no box while the other workstations wait";
        EXPECT_FALSE(mcTenuto());
    }
}

} // namespace
