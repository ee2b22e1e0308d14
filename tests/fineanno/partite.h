#pragma once
// The working year 2001 of AB for the transfer of open items, its mark unset, and the year 2000
// whose journal and due dates the tests write as the entry windows form them: every line's
// partita is its account, then the date and number of the document it settles (its own for an
// invoice).

#include "chiusure.h"

#include "archivio/creazione.h"
#include "archivio/errori.h"
#include "fineanno/annoprecedente.h"
#include "primanota/archivi.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <string>
#include <vector>

// A previous-year journal line.
struct RigaPrec {
    const char* conto;
    const char* tipo;
    const char* datareg;
    const char* numdoc;
    double dare;
    double avere;
    const char* fattura = nullptr; // "yyyymmddnnnnnn" of the invoice settled; else its own
};

class PartiteProva : public ChiusureProva {
protected:
    void SetUp() override
    {
        ChiusureProva::SetUp();
        if (HasFatalFailure()) return;
        RecCt ct = stato();
        ct.trasferimento.clear();
        ASSERT_EQ(VmxPut(hCt, QStringLiteral("1"), ct, 2), 0);
        scriviVoce({ "00067", "Cliente Verdi", "c", "p", "00001", "00005", 0, 0, 0 });
        RecPr r;
        r.numero = 40;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("scaclird"), r, 0), 0);
        r.numero = 70;
        ASSERT_EQ(VmxPut(hPr, QStringLiteral("scafornrd"), r, 0), 0);
    }

    static void creaAnnoPrecedente()
    {
        ASSERT_TRUE(CreaAnnoAzienda(
            QStringLiteral("AB"), QStringLiteral("2000"), false, [] { return true; }));
    }

    // The line as the registration writer forms it, with leftovers in the fields the transfer
    // does not carry.
    static RecMc riga(const RigaPrec& r, int numreg)
    {
        RecMc m;
        m.datareg = QLatin1String(r.datareg);
        m.numdoc = QLatin1String(r.numdoc);
        m.datadoc = m.datareg;
        m.protocollo = QStringLiteral("17");
        m.conto = QLatin1String(r.conto);
        m.dare = r.dare;
        m.avere = r.avere;
        m.numreg = QString::number(numreg);
        m.descrizione = QStringLiteral("Riga %1 à").arg(numreg);
        m.partita = m.conto + (r.fattura ? QLatin1String(r.fattura) : m.datadoc + m.numdoc);
        m.contodata = m.conto + m.datareg;
        m.datanumero = m.datareg + m.numdoc;
        m.tipo = QLatin1String(r.tipo);
        m.registro = QStringLiteral("V1");
        m.origine = 3;
        m.riserva = QStringLiteral("x");
        return m;
    }

    // Writes the lines into the journal of 2000 under the keys 1, 2, ...; returns the records.
    static QList<RecMc> scriviGiornalePrec(const QList<RigaPrec>& righe)
    {
        QList<RecMc> scritte;
        qint32 h = 0;
        EXPECT_EQ(VmxOpen(nomeArchivioPrecedente(catalogo::mc), 0, 3, h), 0);
        vmx::InizioTransazione();
        for (qsizetype i = 0; i < righe.size(); ++i) {
            scritte << riga(righe[i], int(i) + 1);
            EXPECT_EQ(VmxPut(h, chiaveMc(i + 1), scritte.last(), 1), 0);
        }
        EXPECT_EQ(vmx::FineTransazione(), 0);
        VmxClose(h);
        return scritte;
    }

    template <class R> static void scriviPrec(const Archivio& a, const QList<R>& righe)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivioPrecedente(a), 0, 3, h), 0);
        for (qsizetype i = 0; i < righe.size(); ++i)
            ASSERT_EQ(VmxPut(h, chiaveSd(i + 1), righe[i], 1), 0);
        VmxClose(h);
    }

    // The working year's records of an archive as text, key first.
    template <class R> static QStringList testi(const Archivio& a, const char* codice)
    {
        QStringList out;
        for (const auto& [k, r] : records<R>(a)) {
            QStringList campi;
            for (const QVariant& c : vmx::inValori(r)) campi << c.toString();
            out << QLatin1String(codice) + QLatin1Char('|') + k + QLatin1Char('|')
                    + campi.join(QLatin1Char('|'));
        }
        return out;
    }

    // The (operation, archive, position) of each box of the error reporter from the `da`-th on.
    std::vector<std::vector<std::string>> terne(qsizetype da = 0) const
    {
        std::vector<std::vector<std::string>> tutte;
        for (const BoxRegistrato& box : risponditore.boxes()) {
            if (box.titolo != QLatin1String("Errore durante operazione sugli archivi")) continue;
            std::vector<std::string> t;
            for (const QString& riga : box.prompt.split(QChar(13)).mid(1))
                t.push_back(riga.section(QLatin1Char(':'), 1).trimmed().toStdString());
            tutte.push_back(t);
        }
        return { tutte.begin() + std::min<qsizetype>(da, tutte.size()), tutte.end() };
    }
    static std::vector<std::string> terna(int operazione, int archivio, int posizione)
    {
        return { TestoOperazioneArchivio(operazione).toStdString(),
            NomeArchivioErrore(archivio).toStdString(), std::to_string(posizione) };
    }

    // Everything of the working year a transfer may touch, or must not.
    static QStringList archivi()
    {
        return istantanea() + testi<RecSd>(catalogo::sd, "sd") + testi<RecSf>(catalogo::sf, "sf")
            + testi<RecSt>(catalogo::st, "st") + testi<RecCt>(catalogo::ct, "ct");
    }
};
