#pragma once
// The due-date tests' company: the seeded sample company of 2001 with two customers, a
// supplier and an agent in its chart, instalments written straight into sd, st and sf, and the
// shared dates a company choice sets (today from the test clock, 15 June 2001).

#include "archivio/scadenze.h"
#include "shell/globali_shell.h"
#include "support/azienda.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>

class ScadenzeProva : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        gOggi = Format(orologio::Oggi(), QStringLiteral("dd/mm/yyyy"));
        gMascheraData = QStringLiteral("__/__/") + gAnnoLavoro;
        parte("00060", "Rossi Spa", "c");
        parte("00061", "Bianchi Srl", "c");
        parte("00062", "Verdi Snc", "f");
        parte("00063", "Neri Agente", "ag");
    }

    static void parte(const char* numero, const char* descrizione, const char* livello)
    {
        RecPc r;
        r.descrizione = QString::fromLatin1(descrizione);
        r.livello = QString::fromLatin1(livello);
        ASSERT_EQ(VmxPut(hPc, QString::fromLatin1(numero), r, 0), 0) << numero;
    }

    struct Rata {
        const char* chiave;
        const char* nfatt;
        const char* dfatt;
        const char* conto;
        double importo;
        const char* dscad;
        const char* datasaldo = "";
        const char* tipo = "rd"; // sf only
    };

    static const Archivio& archivio(Scadenzario s)
    {
        return s == Scadenzario::Sd ? catalogo::sd
            : s == Scadenzario::St  ? catalogo::st
                                    : catalogo::sf;
    }

    template <class R> static void riempi(R& r, const Rata& v)
    {
        r.nfatt = QString::fromLatin1(v.nfatt);
        r.dfatt = QString::fromLatin1(v.dfatt);
        r.importo = v.importo;
        r.dscad = QString::fromLatin1(v.dscad);
        r.datasaldo = QString::fromLatin1(v.datasaldo);
    }

    // Writes instalments into a schedule, as an invoice or a collection leaves them.
    static void scrivi(Scadenzario s, std::initializer_list<Rata> rate)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(archivio(s)), 0, 3, h), 0);
        for (const Rata& v : rate) {
            const QString chiave = QString::fromLatin1(v.chiave);
            int esito = 0;
            if (s == Scadenzario::Sf) {
                RecSf r;
                riempi(r, v);
                r.fornitore = QString::fromLatin1(v.conto);
                r.contoscad = r.fornitore + r.dscad;
                r.tipo = QString::fromLatin1(v.tipo);
                esito = VmxPut(h, chiave, r, 0);
            } else if (s == Scadenzario::Sd) {
                RecSd r;
                riempi(r, v);
                r.cliente = QString::fromLatin1(v.conto);
                r.contoscad = r.cliente + r.dscad;
                esito = VmxPut(h, chiave, r, 0);
            } else {
                RecSt r;
                riempi(r, v);
                r.cliente = QString::fromLatin1(v.conto);
                esito = VmxPut(h, chiave, r, 0);
            }
            EXPECT_EQ(esito, 0) << v.chiave;
        }
        VmxClose(h);
    }

    // `quante` open instalments of Rossi Spa (Verdi Snc for sf) of 1,000 each, keys from
    // 00000100, falling due one day after another from 1 March.
    static void molte(Scadenzario s, int quante)
    {
        QList<QByteArray> testi;
        for (int i = 0; i < quante; ++i) {
            testi << QByteArray::number(100 + i).rightJustified(8, '0')
                  << QDate(2001, 3, 1).addDays(i).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        }
        for (int i = 0; i < quante; ++i)
            scrivi(s,
                { { testi[2 * i].constData(), "1", "20010110",
                    s == Scadenzario::Sf ? "00062" : "00060", 1000,
                    testi[2 * i + 1].constData() } });
    }

    // Settles an instalment of sd or sf, as a collection or a payment does.
    static void salda(Scadenzario s, const QString& chiave, const QString& data)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(archivio(s)), 0, 3, h), 0);
        QString valore, primaria;
        if (s == Scadenzario::Sd) {
            RecSd r;
            ASSERT_EQ(VmxGet(h, 0, 1, chiave, valore, primaria, r), 0);
            r.datasaldo = data;
            EXPECT_EQ(VmxPut(h, chiave, r, 2), 0);
        } else {
            RecSf r;
            ASSERT_EQ(VmxGet(h, 0, 1, chiave, valore, primaria, r), 0);
            r.datasaldo = data;
            EXPECT_EQ(VmxPut(h, chiave, r, 2), 0);
        }
        VmxClose(h);
    }

    // Every record of a schedule with its key, in key order.
    template <class R> static QList<QPair<QString, R>> tutte(Scadenzario s)
    {
        QList<QPair<QString, R>> out;
        qint32 h = 0;
        if (VmxOpen(nomeArchivio(archivio(s)), 0, 3, h) != 0) return out;
        R r;
        QString valore, chiave;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out.append({ chiave, r });
        VmxClose(h);
        return out;
    }
    static qsizetype quante()
    {
        return tutte<RecSd>(Scadenzario::Sd).size() + tutte<RecSt>(Scadenzario::St).size()
            + tutte<RecSf>(Scadenzario::Sf).size();
    }

    static void impostaContatore(const QString& chiave, qint32 numero)
    {
        RecPr r;
        r.numero = numero;
        ASSERT_EQ(VmxPut(hPr, chiave, r, 0), 0);
    }
};
