/*
 * Checks what the creation of an installation and of a company year leaves on disk, by opening the
 * archives again and reading their records back. Constructing an Installazione gives each test a
 * folder that is already installed, with company AB seeded for the current year. The first two
 * tests compare the seeded registry, parameters, chart of accounts and counters with fixed values.
 * The last two call CreaAnnoAzienda for company AD, year 2001, and look at refusal and cleanup: a
 * year is either created in full or leaves nothing of its own behind.
 */
#include "archivio/catalogo.h"
#include "archivio/creazione.h"
#include "archivio/installazione.h"
#include "piattaforma/runtime.h"
#include "support/installazione.h"
#include "support/risponditore.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Walks one index from its start with repeated reads in mode 2 and collects the primary key of
// each record, so the list comes in the order of that index. A non-zero result of any kind ends
// the walk, so a failed read looks like the end of the archive and shows up as a list that is too
// short. R must be the record type of the archive whenever it holds records.
template <class R>
QStringList chiavi(const Archivio& a, const QString& azienda, const QString& anno, int indice = 0)
{
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(nomeArchivio(a, azienda, anno), 0, 3, h), 0) << a.codice;
    QStringList out;
    R r;
    QString vi, pk;
    while (VmxGet(h, indice, 2, QString(), vi, pk, r) == 0) out << pk;
    VmxClose(h);
    return out;
}

// Taken once at program start, so the tests of one run agree on the year they look for.
const QString kAnno = QString::number(orologio::Oggi().year());

} // namespace

TEST(Installazione, RegistroParametriEPrimoAnnoDellAziendaDiProva)
{
    Installazione inst;
    EXPECT_EQ(chiavi<RecDataz>(catalogo::dataz, {}, {}).size(), 380);
    EXPECT_EQ(chiavi<RecDataz>(catalogo::dataz, {}, {}), CodiciAzienda());
    // Index 1 yields two keys where index 0 yields 380: the codes not yet given to a company are
    // in the registry but not in this index. The keys returned are still primary ones, hence AC
    // before AB when ordered by name.
    EXPECT_EQ(chiavi<RecDataz>(catalogo::dataz, {}, {}, 1), (QStringList { "AC", "AB" }))
        << "by name: only the two companies, AAAAAAAAA before di prova";
    EXPECT_EQ(CodiciAzienda().first(), QStringLiteral("AB"));
    EXPECT_EQ(CodiciAzienda().last(), QStringLiteral("ZZ"));
    for (const QString& c : CodiciAzienda()) {
        EXPECT_FALSE(c.startsWith(QLatin1Char('O')) || c.startsWith(QLatin1Char('V'))
            || c.endsWith(QLatin1Char('A')))
            << c.toStdString();
    }

    EXPECT_EQ(chiavi<RecCiva>(catalogo::civa, {}, {}).size(), 25);
    EXPECT_EQ(chiavi<RecCpag>(catalogo::cpag, {}, {}), (QStringList { "0001", "0002", "0003" }));
    EXPECT_TRUE(chiavi<RecGg>(catalogo::gg, {}, {}).isEmpty());

    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::param), 0, 3, h), 0);
    RecParam p;
    QString vi, pk;
    // Mode 1 reads the record with exactly the given key, while mode 2 in chiavi steps to the next
    // one.
    ASSERT_EQ(VmxGet(h, 0, 1, QStringLiteral("1"), vi, pk, p), 0);
    EXPECT_EQ(p.carattere, QStringLiteral("Courier New"));
    EXPECT_EQ(p.righe, 65);
    EXPECT_EQ(p.dimensione, 10);
    EXPECT_EQ(p.maxricerca, 30);
    EXPECT_EQ(p.cambio, 1936.27);
    EXPECT_EQ(p.zoom, QStringLiteral("100"));
    EXPECT_EQ(p.toolbar, 1);
    EXPECT_EQ(p.barrastato, 1);

    QFile www(gPercorsoDati + QStringLiteral("www"));
    ASSERT_TRUE(www.open(QIODevice::ReadOnly));
    EXPECT_EQ(www.readLine(), QByteArray("Azienda di prova\r\n"));

    // The folder is already installed by inst, so a second creation must answer with a message and
    // not start over.
    EXPECT_TRUE(CreaInstallazione(inst.cartella()).contains(QStringLiteral("già")));
}

TEST(Installazione, IlNuovoAnnoHaPianoContatoriEStatoIniziali)
{
    Installazione inst;
    const QString a = QStringLiteral("AB");
    const QStringList pc = chiavi<RecPc>(catalogo::pc, a, kAnno);
    ASSERT_EQ(pc.size(), 22);
    EXPECT_EQ(pc.first(), QStringLiteral("00001"));
    EXPECT_EQ(pc.last(), QStringLiteral("00022"));

    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc, a, kAnno), 0, 3, h), 0);
    RecPc r;
    QString vi, pk;
    // In these rows codice is three groups of five digits, one per level, with zeros below the
    // entry's own level. Entry 00008 is 00002 + 00008 + 00000, a second-level entry under 00002;
    // entry 00020 is 00004 + 00010 + 00020, a third-level one. The first letter of chiavetipo
    // follows the level too: x for the upper two, s for the third.
    struct Atteso {
        const char* chiave;
        const char* codice;
        const char* tipo;
        const char* natura;
    } attesi[] = {
        { "00001", "000010000000000", "xCrediti", "p" },
        { "00008", "000020000800000", "xImposta Valore Aggiunto", "p" },
        { "00009", "000030000900000", "xRicavi diversi", "e" },
        { "00020", "000040001000020", "sAbbuoni su vendite", "e" },
        { "00022", "000010002100022", "sCrediti clienti ric. bancarie", "p" },
    };
    for (const Atteso& e : attesi) {
        ASSERT_EQ(VmxGet(h, 0, 1, QString::fromUtf8(e.chiave), vi, pk, r), 0) << e.chiave;
        EXPECT_EQ(r.codice, QString::fromUtf8(e.codice));
        EXPECT_EQ(r.chiavetipo, QString::fromUtf8(e.tipo));
        EXPECT_EQ(r.chiavegruppo, QStringLiteral("ss") + r.descrizione);
        EXPECT_EQ(r.natura, QString::fromUtf8(e.natura));
        EXPECT_EQ(r.saldo, 0);
    }
    // Index 18 is keyed on codice, so a search by the full 15 digits must lead back to primary key
    // 00022.
    ASSERT_EQ(VmxGet(h, 18, 1, QStringLiteral("000010002100022"), vi, pk, r), 0);
    EXPECT_EQ(pk, QStringLiteral("00022"));
    VmxClose(h);

    const QStringList pr = chiavi<RecPr>(catalogo::pr, a, kAnno);
    EXPECT_EQ(pr.size(), 71);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr, a, kAnno), 0, 3, h), 0);
    RecPr c;
    // The loop would also pass if "conto" or "magaz" were missing, since it judges only the
    // records it meets. Counting the non-zero ones proves that both are there.
    int diversiDaZero = 0;
    while (VmxGet(h, 0, 2, QString(), vi, pk, c) == 0) {
        if (pk == QLatin1String("conto"))
            EXPECT_EQ(c.numero, 50);
        else if (pk == QLatin1String("magaz"))
            EXPECT_EQ(c.numero, 1);
        else
            EXPECT_EQ(c.numero, 0) << pk.toStdString();
        if (c.numero) ++diversiDaZero;
        EXPECT_TRUE(c.testo.isEmpty());
    }
    EXPECT_EQ(diversiDaZero, 2);
    EXPECT_EQ(chiavi<RecCt>(catalogo::ct, a, kAnno), QStringList { "1" });
    EXPECT_EQ(chiavi<RecSi>(catalogo::si, a, kAnno), QStringList { "1" });
    // RecTt stands in for the record type of all these archives. That works only because they are
    // expected to be empty, so no record is ever delivered into it.
    for (const Archivio* v :
        { &catalogo::mc, &catalogo::iv, &catalogo::ia, &catalogo::ic, &catalogo::tt, &catalogo::sd,
            &catalogo::st, &catalogo::sf, &catalogo::ff, &catalogo::ax, &catalogo::ce })
        EXPECT_TRUE(chiavi<RecTt>(*v, a, kAnno).isEmpty()) << v->codice;
}

TEST(CreaAnnoAzienda, UnGuastoRimuoveTuttoCiòCheAvevaCreatoEIlPrimoErroreSiVede)
{
    Installazione inst;
    // The faults strike at different depths: while an archive is created and while first records
    // are written, with ct failing in both ways. Each has its own position number, which tells
    // which call was reported.
    struct Caso {
        vmx::Chiamata chiamata;
        const char* archivio;
        const char* terna; // the report's position line
    } casi[] = {
        { vmx::Chiamata::Create, "sd", "Posizione:  679" },
        { vmx::Chiamata::Put, "pc", "Posizione:  683" },
        { vmx::Chiamata::Put, "pr", "Posizione:  708" },
        { vmx::Chiamata::Create, "ct", "Posizione:  658" },
        { vmx::Chiamata::Put, "ct", "Posizione:  660" },
    };
    for (const Caso& c : casi) {
        RisponditoreProva r;
        // Every case uses the same company and year, so the cleanup being tested is also what the
        // next case needs: one archive left behind would make the next creation refuse at once,
        // with another report.
        vmx::prova::Fallisci(c.chiamata, QString::fromUtf8(c.archivio), vmx::DISCO_PIENO);
        const QString az = QStringLiteral("AD"), anno = QStringLiteral("2001");
        EXPECT_FALSE(CreaAnnoAzienda(az, anno, true, [&] { return SeminaNuovaAzienda(az, anno); }))
            << c.archivio;
        // The fault is disarmed before the check, so that what follows works on the archives as
        // they are.
        vmx::prova::Azzera();
        EXPECT_FALSE(EsisteQualcheArchivioAnno(az, anno, true)) << c.archivio;
        ASSERT_FALSE(r.boxes().isEmpty());
        // The box for the code comes first and the report with the position second. Finding the
        // injected fault in the first box shows that no later error, such as one from the removal,
        // was told before it.
        EXPECT_EQ(r.boxes().first().prompt, QStringLiteral("DISCO PIENO"));
        EXPECT_TRUE(r.boxes()[1].prompt.endsWith(QString::fromUtf8(c.terna)))
            << r.boxes()[1].prompt.toStdString();
    }
}

TEST(CreaAnnoAzienda, NonCreaSopraArchiviCheEsistonoGià)
{
    Installazione inst;
    const QString az = QStringLiteral("AD"), anno = QStringLiteral("2001");
    const QString avanzo = nomeArchivio(catalogo::mc, az, anno);
    // One leftover archive, mc, is enough to refuse the whole year. The refusal must neither
    // delete it nor create others beside it, which the check on pc confirms.
    ASSERT_EQ(VmxCreate(avanzo, 8, 0, 0, 0, QLatin1String(catalogo::mc.spec)), 0);
    EXPECT_FALSE(CreaAnnoAzienda(az, anno, true, [&] { return SeminaNuovaAzienda(az, anno); }));
    EXPECT_TRUE(vmx::Esiste(avanzo)) << "what was there stays";
    EXPECT_FALSE(vmx::Esiste(nomeArchivio(catalogo::pc, az, anno)));
    EXPECT_FALSE(CreaAnnoAzienda(QStringLiteral("AB"), kAnno, true, {})) << "the seeded year";

    // The leftover has to go first, or the creation below would be refused as well. With false as
    // third argument ax is not created while ct still is, and an empty seeding callback is
    // accepted.
    RimuoviArchiviAnno(az, anno, true);
    EXPECT_FALSE(EsisteQualcheArchivioAnno(az, anno, true));
    EXPECT_TRUE(CreaAnnoAzienda(az, anno, false, {})) << "a year without the company archives";
    EXPECT_FALSE(vmx::Esiste(nomeArchivio(catalogo::ax, az, anno)));
    EXPECT_TRUE(vmx::Esiste(nomeArchivio(catalogo::ct, az, anno)));
}
