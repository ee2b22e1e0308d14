#pragma once
// The statements' company: a customer, a supplier, an agent and a sub-account with journal
// lines in partitas as the entry windows form them (account, document date and number).

#include "bilanci/schede.h"

#include <QStringList>

class ProvaEstratti : public ProvaSchede {
protected:
    void SetUp() override
    {
        ProvaSchede::SetUp();
        conto(QStringLiteral("00050"), QStringLiteral("Banca Popolare"), QStringLiteral("s"));
        conto(QStringLiteral("00051"), QStringLiteral("Bianchi Srl"), QStringLiteral("c"));
        conto(QStringLiteral("00052"), QStringLiteral("Verdi Snc"), QStringLiteral("f"), -150000);
        conto(QStringLiteral("00053"), QStringLiteral("Neri agente"), QStringLiteral("ag"));
    }

    // A line of a partita; the partita is the document's unless `fattura` names the invoice's
    // document ("yyyymmdd" + number) it belongs to.
    void riga(const char* conto, const char* datareg, const char* numdoc, const char* datadoc,
        const char* descrizione, double dare, double avere, const char* fattura = nullptr)
    {
        Movimento m;
        m.datareg = QLatin1String(datareg);
        m.numdoc = QLatin1String(numdoc);
        m.datadoc = QLatin1String(datadoc);
        m.descrizione = QString::fromUtf8(descrizione);
        m.dare = dare;
        m.avere = avere;
        m.partita = QLatin1String(conto)
            + (fattura ? QLatin1String(fattura) : QLatin1String(datadoc) + QLatin1String(numdoc));
        movimento(QLatin1String(conto), m);
    }

    // The customer: a settled invoice, a partly paid one and one with a credit note; a line in
    // no partita. The supplier: an open invoice and, last in the whole index, another one.
    void partiteProva()
    {
        riga("00050", "20010103", "000009", "20010103", "Spese bancarie", 5000, 0);
        riga("00051", "20010105", "000001", "20010105", "Fattura 1", 1000000, 0);
        riga("00051", "20010210", "000001", "20010105", "Incasso fattura 1", 0, 1000000);
        riga("00051", "20010210", "000002", "20010210", "Fattura 2", 500000, 0);
        riga("00051", "20010301", "000002", "20010210", "Acconto fattura 2", 0, 200000);
        riga("00051", "20010315", "000003", "20010315", "Fattura 3", 300000, 0);
        riga("00051", "20010320", "000004", "20010320", "Nota di credito", 0, 100000,
            "20010315000003");
        Movimento senza;
        senza.datareg = QStringLiteral("20010325");
        senza.dare = 7000;
        movimento(QStringLiteral("00051"), senza);
        riga("00052", "20010120", "000010", "20010120", "Fattura fornitore", 0, 800000);
        riga("00052", "20010220", "000010", "20010120", "Pagamento parziale", 300000, 0);
        riga("00052", "20010401", "000011", "20010401", "Fattura fornitore", 0, 50000);
    }

    // A statement line as the columns lay it out.
    static QString linea(
        int numdoc, const char* data, const char* descrizione, const char* dare, const char* avere)
    {
        return QStringLiteral("%1 %2 %3%4%5")
            .arg(numdoc, 7)
            .arg(QLatin1String(data))
            .arg(QString::fromUtf8(descrizione), -36)
            .arg(QLatin1String(dare), 14)
            .arg(QLatin1String(avere), 14);
    }
    static QStringList partitaSaldata()
    {
        return { linea(1, "05/01/2001", "Fattura 1", "1.000.000", ""),
            linea(1, "05/01/2001", "Incasso fattura 1", "", "1.000.000") };
    }
    static QStringList partitaAcconto()
    {
        return { linea(2, "10/02/2001", "Fattura 2", "500.000", ""),
            linea(2, "10/02/2001", "Acconto fattura 2", "", "200.000") };
    }
    static QStringList partitaNota()
    {
        return { linea(3, "15/03/2001", "Fattura 3", "300.000", ""),
            linea(4, "20/03/2001", "Nota di credito", "", "100.000") };
    }
};
