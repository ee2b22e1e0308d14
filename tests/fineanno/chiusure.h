/*
 * Prepares the chart, the counter and the ct record that year-end tests start from. SetUp turns
 * each row of a table into a chart record through scriviVoce, after the base set-up has succeeded,
 * and stato reads the ct record back so that a test can compare it with its starting values.
 */
#pragma once
// The working year 2001 of the sample company AB with a chart that shows every rule of the
// year-end registrations: entries of both natures and every level, balances of both signs and
// of 0, and the three transit sub-accounts; the counter "mc" at 120.

#include "archivio/ambiente.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QList>

// One chart row as literals, without the closing balance, which scriviVoce works out from the
// three amounts.
struct VocePiano {
    const char* chiave;
    const char* descrizione;
    const char* livello;
    const char* natura;
    const char* mastro;
    const char* conto;
    double saldoiniz;
    double progdare;
    double progavere;
};

class ChiusureProva : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        gMascheraData = QStringLiteral("__/__/2001");
        gOggi = QStringLiteral("15/06/2001");
        gEsitoArchivio = 0;
        // The economic figures agree across levels: the 250 of 00064 appears again in 00009 and
        // 00003, and 100 + 40 of 00065 and 00066 makes the 140 of 00010 and 00004. Changing one
        // means changing the others.
        const VocePiano voci[] = {
            { "00001", "Crediti", "m", "p", "00001", "", 500, 0, 0 },
            { "00003", "Ricavi", "m", "e", "00003", "", 0, 0, 250 },
            { "00004", "Costi", "m", "e", "00004", "", 0, 140, 0 },
            { "00009", "Ricavi diversi", "cc", "e", "00003", "00009", 0, 0, 250 },
            { "00010", "Costi diversi", "cc", "e", "00004", "00010", 0, 140, 0 },
            { "00060", "Banca", "s", "p", "00001", "00005", 100, 0, 0 },
            { "00061", "Cassa", "s", "p", "00001", "00005", -250, 0, 0 },
            { "00062", "Clienti diversi", "c", "p", "00001", "00005", 0, 300, 0 },
            { "00063", "Fornitore Bianchi", "f", "p", "00002", "00006", -80, 80, 0 },
            { "00064", "Fitti attivi", "s", "e", "00003", "00009", 0, 0, 250 },
            { "00065", "Spese varie", "s", "e", "00004", "00010", 0, 100, 0 },
            { "00066", "Agente Rossi", "ag", "e", "00004", "00010", 0, 40, 0 },
            { "00070", "Profitti e perdite", "s", "e", "00004", "00010", 0, 0, 0 },
            { "00071", "Bilancio di chiusura", "s", "p", "00002", "00006", 0, 0, 0 },
            { "00072", "Bilancio di apertura", "s", "p", "00002", "00006", 0, 0, 0 },
        };
        for (const VocePiano& v : voci) scriviVoce(v);
        scriviContatore(120);
        RecCt ct;
        ct.trasferimento = QStringLiteral("n");
        ct.riserva = QStringLiteral("r");
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 0), 0);
    }

    static void scriviVoce(const VocePiano& v)
    {
        RecPc r;
        r.descrizione = QString::fromUtf8(v.descrizione);
        r.livello = QLatin1String(v.livello);
        r.natura = QLatin1String(v.natura);
        r.mastro = QLatin1String(v.mastro);
        r.conto = QLatin1String(v.conto);
        r.saldoiniz = v.saldoiniz;
        r.progdare = v.progdare;
        r.progavere = v.progavere;
        // Debit is positive and credit negative: 00063 gives -80 + 80 - 0 = 0, and 00064 gives 0 +
        // 0 - 250 = -250.
        r.saldo = v.saldoiniz + v.progdare - v.progavere;
        // Level followed by description, so Banca at level s becomes sBanca.
        r.chiavetipo = r.livello + r.descrizione;
        ASSERT_EQ(VmxPut(hPc, QLatin1String(v.chiave), r, 0), 0) << v.chiave;
    }
    static void scriviContatore(qint32 numero)
    {
        RecPr r;
        r.numero = numero;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("mc"), r, 0), 0);
    }
    static RecCt stato()
    {
        RecCt r;
        QString valore, chiave;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a record.
        EXPECT_EQ(VmxGet(hCt, 0, 1, QStringLiteral("1"), valore, chiave, r), 0);
        return r;
    }
};
