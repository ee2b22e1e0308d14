#pragma once
// A year whose journal holds hundreds of lines saved by the registration writer, and archives
// damaged behind the program afterwards as a disk fault leaves them: the archive opens, and a
// read fails only when it reaches the damaged page.

#include "archivio/catalogo.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"
#include "primanota/registrazione.h"
#include "support/danni.h"
#include "support/risponditore.h"
#include "support/stampa.h"

#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <string>

// Saves `quante` registrations of two lines, `dare` debited and `avere` credited with 1.000 lire
// times the registration's number (the accounts by description), one a day from 2 January, each
// with its own document; many to a unit of work.
inline void RegistraGiroconti(int quante, const QString& dare, const QString& avere)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int n = 1; n <= quante; ++n) {
        primanota::Registrazione r;
        r.testata.datareg = QDate(2001, 1, 2).addDays(n % 150).toString(QStringLiteral("yyyyMMdd"));
        r.testata.numdoc = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        r.testata.datadoc = r.testata.datareg;
        r.testata.tipo = QStringLiteral("mg");
        primanota::Movimento d;
        d.conto = dare;
        d.dare = 1000.0 * n;
        d.descrizione = QStringLiteral("Giroconto %1").arg(n);
        d.contatore = { 1, 2 };
        primanota::Movimento a = d;
        a.conto = avere;
        a.dare = 0;
        a.avere = d.dare;
        r.movimenti = { d, a };
        ASSERT_TRUE(primanota::Registra(r).riuscita) << n;
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
}

// Writes `quanti` sub-accounts of the chart more, "Conto di prova 000" and on, numbered from 01000
// under the customers' conto, in one unit of work; each one's balance is its place in the list.
inline void ScriviContiDiProva(int quanti)
{
    ASSERT_EQ(vmx::InizioTransazione(), 0);
    for (int n = 0; n < quanti; ++n) {
        RecPc r;
        r.descrizione = QStringLiteral("Conto di prova %1").arg(n, 3, 10, QLatin1Char('0'));
        r.livello = QStringLiteral("s");
        r.natura = QStringLiteral("p");
        r.mastro = QStringLiteral("00001");
        r.conto = QStringLiteral("00005");
        const QString chiave = QStringLiteral("%1").arg(1000 + n, 5, 10, QLatin1Char('0'));
        r.codice = r.mastro + r.conto + chiave;
        r.saldo = n;
        ASSERT_EQ(VmxPut(hPc, chiave, r, 1), 0);
    }
    ASSERT_EQ(vmx::FineTransazione(), 0);
}

// Damages the middle page of the records of an archive of the year in use, which no handle of
// this process may hold open; returns the records the page held.
inline int RovinaArchivio(const Archivio& archivio)
{
    const QString file = nomeArchivio(archivio) + QStringLiteral(".isd");
    const int persi = RovinaFoglia(file, QStringLiteral("dati"));
    // A commit of another connection, so that no connection of this process that kept the page
    // in its cache goes on reading the page as it was.
    EXPECT_TRUE(EseguiSql(file, "PRAGMA user_version=1"));
    return persi;
}

// A print of a damaged archive, as the user asks for it (`anteprima`: in the preview).
struct StampaRovinata {
    const char* nome;
    std::function<void(bool anteprima)> stampa;
    QString segnalazione; // the failed read told, as SegnalazioniArchivio gives it
};

// Each print straight to the printer and in the preview: only the failed read is told, and
// nothing of the print reaches the printer (a PDF in `casa`) or the preview.
inline void NessunaStampaEsce(const StampaRovinata& c, const CasaProvvisoria& casa)
{
    for (const bool anteprima : { false, true }) {
        SCOPED_TRACE(std::string(c.nome) + (anteprima ? " in anteprima" : ""));
        RisponditoreProva r;
        ModaleProva modali;
        c.stampa(anteprima);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(SegnalazioniArchivio(r), QStringList { c.segnalazione });
        EXPECT_EQ(r.testi().size(), 2) << righe(r.testi());
        EXPECT_TRUE(modali.finestre().isEmpty()) << "no preview";
        EXPECT_TRUE(casa.pdf().isEmpty()) << "nothing printed";
    }
}
