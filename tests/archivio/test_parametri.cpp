/*
 * Tests the loading and saving of the program's parameters, kept as record "1" of the param
 * archive. LeggiParametri fills the global rParam, and impostazioni turns such a record into the
 * settings used at run time. SalvaParametri writes the user's choices over the loaded record. The
 * tests go around these functions with memorizza and memorizzato, which reach the archive
 * directly, so that memory and disk can be compared.
 */
#include "ambiente.h"

#include "archivio/catalogo.h"
#include "archivio/parametri.h"
#include "piattaforma/vmx/vmx.h"

namespace {

class Parametri : public CartellaDati {
protected:
    void SetUp() override
    {
        CartellaDati::SetUp();
        // Both buffers are globals that outlive a test, so values loaded by the previous one must
        // be cleared.
        rParam = wParam = RecParam {};
    }
    // Reads through a handle of its own and not through rParam. It uses EXPECT because ASSERT
    // needs a void function; if the read fails, the test is marked failed and r is returned
    // anyway.
    static RecParam memorizzato()
    {
        const qint32 h = apri(catalogo::param);
        RecParam r;
        QString valore, primaria;
        EXPECT_EQ(VmxGet(h, 0, 1, QStringLiteral("1"), valore, primaria, r), 0);
        VmxClose(h);
        return r;
    }
    static void memorizza(const RecParam& r)
    {
        const qint32 h = apri(catalogo::param);
        ASSERT_EQ(VmxPut(h, QStringLiteral("1"), r, 0), 0);
        VmxClose(h);
    }
};

TEST_F(Parametri, SenzaRecordUnoValgonoIPredefiniti)
{
    ASSERT_EQ(crea(catalogo::param), 0);
    // Fills the buffer with distinct values first, so that the comparison below would catch a
    // field left over from before the reading.
    rParam = valoriDistinti<RecParam>(0);
    LeggiParametri();
    // The triple is operation, archive and position. The absent record is reported as a failed
    // read, operation 5, and defaults are then used.
    EXPECT_EQ(terne(), (std::vector<std::vector<std::string>> { terna(5, 22, 110) }));

    RecParam atteso;
    atteso.maxricerca = 30;
    EXPECT_EQ(campiDi(rParam), campiDi(atteso));
    const Impostazioni i = impostazioni(rParam);
    EXPECT_FALSE(i.toolbar);
    EXPECT_FALSE(i.barraStato);
    EXPECT_FALSE(i.agenda);
    EXPECT_EQ(i.colore, 0);
    EXPECT_TRUE(i.carattere.isEmpty());
    EXPECT_EQ(i.cambio, 1.0);
}

TEST_F(Parametri, LaLetturaDiAvvioPortaMaxricercaZeroATrentaSoloInMemoria)
{
    ASSERT_EQ(crea(catalogo::param), 0);
    RecParam r;
    r.toolbar = 1;
    // Only 1 switches an option on: the value 2 must read as off, just like 0.
    r.barrastato = 2;
    r.cambio = 1936.27;
    r.dimensione = 0;
    r.carattere = QStringLiteral("Courier New");
    memorizza(r);
    LeggiParametri();
    EXPECT_EQ(rParam.maxricerca, 30);
    // The correction from 0 to 30 belongs to memory alone; reading must not write to the archive.
    EXPECT_EQ(memorizzato().maxricerca, 0);
    const Impostazioni i = impostazioni(rParam);
    EXPECT_TRUE(i.toolbar);
    EXPECT_FALSE(i.barraStato);
    EXPECT_EQ(i.cambio, 1936.27);
    EXPECT_EQ(i.dimensione, 0);
    EXPECT_EQ(i.carattere, QStringLiteral("Courier New"));
    EXPECT_TRUE(risponditore.boxes().isEmpty());
}

TEST_F(Parametri, UnArchivioMancanteVieneSegnalatoEIlProgrammaProsegue)
{
    LeggiParametri();
    const auto segnalate = terne();
    ASSERT_FALSE(segnalate.empty());
    // Only the first report is checked, since others may follow it. Its position, 109, differs
    // from the 110 of a missing record, so the two causes can be told apart.
    EXPECT_EQ(segnalate.front(), terna(2, 22, 109));
    EXPECT_EQ(rParam.maxricerca, 30);
}

TEST_F(Parametri, IlSalvataggioMetteIPredefinitiAiCampiVuoti)
{
    ASSERT_EQ(crea(catalogo::param), 0);
    // Recognisable values in every field make it visible which ones a save with empty choices
    // clears, replaces or keeps.
    memorizza(valoriDistinti<RecParam>(0));
    LeggiParametri();
    const RecParam prima = rParam;

    ASSERT_TRUE(SalvaParametri(ScelteParametri {}));
    const RecParam dopo = memorizzato();
    // After a save the buffer in memory must match what was written.
    EXPECT_EQ(campiDi(rParam), campiDi(dopo));
    EXPECT_EQ(dopo.carattere, QStringLiteral("Courier New"));
    EXPECT_EQ(dopo.dimensione, 10);
    EXPECT_EQ(dopo.righe, 65);
    // The default applied on saving is 2, not the 30 that reading puts in place of 0.
    EXPECT_EQ(dopo.maxricerca, 2);
    EXPECT_EQ(dopo.cambio, 1.0);
    EXPECT_EQ(dopo.toolbar, 0);
    EXPECT_EQ(dopo.colore, 0);
    EXPECT_TRUE(dopo.zoom.isEmpty());

    // Reserved fields go back empty, but riserva33 to riserva36 and the copied array
    // elements keep their stored values.
    EXPECT_EQ(dopo.riserva33, prima.riserva33);
    EXPECT_EQ(dopo.riserva1[1], prima.riserva1[1]);
    EXPECT_EQ(dopo.riserva39[20], prima.riserva39[20]);
    EXPECT_TRUE(dopo.riserva1[0].isEmpty());
    EXPECT_TRUE(dopo.riserva4.isEmpty());
    EXPECT_TRUE(dopo.riserva37.isEmpty());
    EXPECT_TRUE(dopo.riserva40[12].isEmpty());
    EXPECT_EQ(dopo.riserva8[0], 0);
    EXPECT_EQ(dopo.riserva20, 0);
    EXPECT_EQ(dopo.riserva21[11], 0);
}

TEST_F(Parametri, IlSalvataggioScriveLeScelte)
{
    ASSERT_EQ(crea(catalogo::param), 0);
    ScelteParametri s;
    s.minimoiva = 50000;
    s.colore = 0xC0C0C0;
    s.toolbar = s.barrastato = s.agenda = s.descrprec = true;
    s.carattere = QStringLiteral("Arial");
    s.dimensione = 12.5;
    s.righe = 70;
    s.maxricerca = 25;
    s.cambio = 1936.27;
    s.zoom = QStringLiteral("120");
    // The archive is still empty here, so the save must also be able to add the record, not just
    // rewrite it.
    ASSERT_TRUE(SalvaParametri(s));
    const RecParam r = memorizzato();
    EXPECT_EQ(r.minimoiva, 50000);
    EXPECT_EQ(r.colore, 0xC0C0C0);
    EXPECT_EQ(r.toolbar, 1);
    EXPECT_EQ(r.barrastato, 1);
    EXPECT_EQ(r.agenda, 1);
    EXPECT_EQ(r.descrprec, 1);
    EXPECT_EQ(r.carattere, QStringLiteral("Arial"));
    EXPECT_EQ(r.dimensione, 12); // half to even
    EXPECT_EQ(r.righe, 70);
    EXPECT_EQ(r.maxricerca, 25);
    EXPECT_EQ(r.cambio, 1936.27);
    EXPECT_EQ(r.zoom, QStringLiteral("120"));
}

TEST_F(Parametri, UnaScritturaFallitaNonSembraRiuscita)
{
    ASSERT_EQ(crea(catalogo::param), 0);
    // The archive exists and opens, so the write is the only step that fails; the report carries
    // operation 4.
    vmx::prova::Fallisci(vmx::Chiamata::Put, QStringLiteral("param"), 11);
    EXPECT_FALSE(SalvaParametri(ScelteParametri {}));
    const auto segnalate = terne();
    ASSERT_FALSE(segnalate.empty());
    EXPECT_EQ(segnalate.front(), terna(4, 22, 1311));
}

} // namespace
