#pragma once
// A seeded installation with its sample company AB chosen for its first year, as the company
// choice leaves it: dataz, pc, pr and ct open, rDataz holding AB's record, the month names in
// place. The clock stands still on 15 June 2001, so that year is 2001. Boxes and beeps are
// answered and recorded by `risponditore`.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"
#include "support/danni.h"
#include "support/installazione.h"
#include "support/risponditore.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

// The registry and the year archives that stay open while a company is chosen: dataz, pc, pr
// and ct of gCodAzienda and gAnnoLavoro.
inline void apriAnnoScelto()
{
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, hDataz), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pc), 0, 3, hPc), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::pr), 0, 3, hPr), 0);
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ct), 0, 3, hCt), 0);
}

class AziendaScelta : public ::testing::Test {
protected:
    static inline const QString kAnno = QStringLiteral("2001");

    void SetUp() override
    {
        orologio::Imposta(QDateTime(QDate(2001, 6, 15), QTime(10, 0)));
        installazione.emplace();
        gCodAzienda = QStringLiteral("AB");
        gAnnoLavoro = kAnno;
        apriAnnoScelto();
        if (HasFatalFailure()) return;
        QString valore, codice;
        ASSERT_EQ(VmxGet(hDataz, 0, 1, gCodAzienda, valore, codice, rDataz), 0);
        const char* nomi[] = { "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
            "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre" };
        gMesi.fill(QString());
        for (int m = 1; m <= 12; ++m) gMesi[m] = QString::fromLatin1(nomi[m - 1]);
    }
    void TearDown() override
    {
        installazione.reset();
        orologio::Ripristina();
    }

    // The registry record of a code, read through a handle of its own.
    static RecDataz registro(const QString& codice)
    {
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::dataz), 0, 3, h), 0);
        RecDataz r;
        QString valore, chiave;
        EXPECT_EQ(VmxGet(h, 0, 1, codice, valore, chiave, r), 0) << codice.toStdString();
        VmxClose(h);
        return r;
    }
    static void scriviRegistro(const QString& codice, const RecDataz& r)
    {
        ASSERT_EQ(VmxPut(hDataz, codice, r, 2), 0) << codice.toStdString();
    }

    // The primary keys of an archive of any company and year, in key order; nothing when the
    // archive does not exist.
    template <class R>
    static QStringList chiavi(const Archivio& a, const QString& azienda, const QString& anno)
    {
        qint32 h = 0;
        if (VmxOpen(nomeArchivio(a, azienda, anno), 0, 3, h) != 0) return {};
        QStringList out;
        R r;
        QString valore, chiave;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out << chiave;
        VmxClose(h);
        return out;
    }

    // Damages the middle leaf page of tree `albero` of an archive of the year in use, as a disk
    // fault would, with every handle and connection closed first so that no copy of the page
    // stays in memory; the archives of the company choice are open again afterwards (any other
    // handle is not). Returns the records the page held.
    static int rovinaFoglia(const Archivio& a, const QString& albero = QStringLiteral("dati"))
    {
        vmx::ChiudiTutto();
        const int persi = RovinaFoglia(nomeArchivio(a) + QStringLiteral(".isd"), albero);
        apriAnnoScelto();
        return persi;
    }

    // A counter of the year in use, read through hPr.
    static RecPr contatore(const QString& chiave)
    {
        RecPr r;
        QString valore, primaria;
        EXPECT_EQ(VmxGet(hPr, 0, 1, chiave, valore, primaria, r), 0) << chiave.toStdString();
        return r;
    }

    RisponditoreProva risponditore;
    std::optional<Installazione> installazione;
};
