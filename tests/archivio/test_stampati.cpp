#include "ambiente.h"
#include "record_prova.h"

#include "archivio/contatori.h"
#include "archivio/stampati.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PeriodiStampati : public CartellaDati {
protected:
    void SetUp() override
    {
        CartellaDati::SetUp();
        ASSERT_EQ(crea(catalogo::pr), 0);
        hPr = apri(catalogo::pr);
        const char* nomi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
            "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
        gMesi.fill(QString());
        for (int m = 1; m <= 12; ++m) gMesi[m] = QString::fromLatin1(nomi[m - 1]);
        segna("giornale", "20000131");
        segna("regia2", "03");
        segna("regia3", "");
        segna("regia4", "14");
    }

    static void segna(const char* contatore, const char* testo)
    {
        RecPr r;
        r.numero = 7;
        r.testo = QString::fromLatin1(testo);
        metti(hPr, QString::fromLatin1(contatore), r);
    }

    // The one warning expected, or none when `testo` is null.
    void avviso(const QString& testo)
    {
        if (testo.isNull()) {
            EXPECT_TRUE(registro.box.isEmpty());
            EXPECT_EQ(registro.beep_, 0);
        } else {
            EXPECT_EQ(registro.box, QStringList { QStringLiteral("ATTENZIONE|48|") + testo });
            EXPECT_EQ(registro.beep_, 1);
        }
        registro.box.clear();
        registro.beep_ = 0;
    }
};

TEST_F(PeriodiStampati, Giornale)
{
    const QString stampato
        = QStringLiteral("Il giornale di contabilità è stato stampato al 31/01/2000");
    const struct {
        const char* data;
        QString avviso;
    } casi[] = { { "31/01/2000", stampato }, { "15/01/2000", stampato },
        { "01/02/2000", QString() }, { "31/12/1999", stampato } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.data);
        ControllaGiornale(QString::fromLatin1(caso.data));
        avviso(caso.avviso);
    }
}

TEST_F(PeriodiStampati, GiornaleMaiStampato)
{
    segna("giornale", "");
    ControllaGiornale(QStringLiteral("01/01/2000"));
    ControllaGiornale(QString());
    avviso(QString());
}

TEST_F(PeriodiStampati, RegistroAcquisti)
{
    const QString marzo
        = QStringLiteral("Il registro iva acquisti è stato stampato al mese di Marzo");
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
        ControllaRegistroAcquisti(QString::fromLatin1(caso.data));
        avviso(caso.avviso);
    }
}

// A counter that cannot be read is reported, and nothing is compared with what the read did
// not deliver.
TEST_F(PeriodiStampati, ContatoreIlleggibile)
{
    const struct {
        const char* protocollo;
        int codice; // injected; 0: the key names no counter
    } casi[] = { { "co1", 0 }, { "prot10", 0 }, { "prot2", 14 } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.protocollo);
        registro.box.clear();
        gChiaveProtocollo = QString::fromLatin1(caso.protocollo);
        rPr.testo = QStringLiteral("12");
        if (caso.codice)
            vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), caso.codice);
        ControllaRegistroAcquisti(QStringLiteral("01/01/2000"));
        vmx::prova::Azzera();
        EXPECT_EQ(terne(), std::vector<std::vector<std::string>> { terna(5, 4, 56) });
    }
    registro.box.clear();
    rPr.testo = QStringLiteral("20991231");
    vmx::prova::Fallisci(vmx::Chiamata::Get, QStringLiteral("pr"), 13);
    ControllaGiornale(QStringLiteral("01/01/2000"));
    vmx::prova::Azzera();
    EXPECT_EQ(terne(), std::vector<std::vector<std::string>> { terna(5, 4, 56) });
    EXPECT_FALSE(registro.box.join(QString()).contains(QStringLiteral("ATTENZIONE")));
}

} // namespace
