#pragma once
// The working year 2001 of the sample company AB as the company choice leaves it, with a chart,
// counters and most-used sub-accounts that show every rule of the carry into 2002, and the
// means to read the new year back.

#include "archivio/ambiente.h"
#include "archivio/creazione.h"
#include "support/azienda.h"

#include <QDir>
#include <QSet>

class NuovoAnnoProva : public AziendaScelta {
protected:
    static inline const QString kNuovo = QStringLiteral("2002");
    static inline const QString kAz = QStringLiteral("AB");

    void SetUp() override
    {
        AziendaScelta::SetUp();
        gCambioEuro = 1936.27;
        gEsitoArchivio = 0;
    }

    static void scriviConto(const QString& chiave, const RecPc& r)
    {
        ASSERT_EQ(VmxPut(hPc, chiave, r, 0), 0) << chiave.toStdString();
    }
    static void scriviContatore(const QString& chiave, qint32 numero, const QString& testo = {})
    {
        RecPr r;
        r.numero = numero;
        r.testo = testo;
        ASSERT_EQ(VmxPut(hPr, chiave, r, 0), 0) << chiave.toStdString();
    }
    static void scriviFf(const QString& chiave, double utilizzi)
    {
        qint32 h = 0;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ff), 0, 3, h), 0);
        RecFf r;
        r.riserva1 = QStringLiteral("x");
        r.utilizzi = utilizzi;
        ASSERT_EQ(VmxPut(h, chiave, r, 0), 0);
        VmxClose(h);
    }

    // A chart entry whose every field differs from the others, with the amounts and texts given.
    static RecPc conto(
        int base, const char* livello, const char* natura, double saldo, double campo44 = 0)
    {
        RecPc r = valoriDistinti<RecPc>(base);
        r.livello = QString::fromLatin1(livello);
        r.natura = QString::fromLatin1(natura);
        r.saldo = saldo;
        r.campo44 = campo44;
        return r;
    }

    // The year 2001 of the lire tests: entries of every level and nature, the counters that
    // are carried, reset or dropped, and two most-used sub-accounts.
    void fixture()
    {
        RecPc p = conto(100, "s", "p", -2000000, 1000);
        p.saldoiniz = 1000000;
        p.progdare = 3000000;
        p.progavere = 5000000;
        p.campo36 = 3;
        p.campo45 = 750;
        scriviConto(QStringLiteral("00101"), p);
        scriviConto(QStringLiteral("00102"), conto(300, "s", "e", 1500000));
        scriviConto(QStringLiteral("00103"), conto(500, "s", "", 400));
        scriviConto(QStringLiteral("00104"), conto(700, "s", "E", 700));
        scriviConto(QStringLiteral("00105"), conto(900, "c", "p", 1200));
        scriviConto(QStringLiteral("00106"), conto(1100, "f", "p", -3300));
        scriviConto(QStringLiteral("00107"), conto(1300, "ag", "e", -50));
        scriviConto(QStringLiteral("00108"), conto(1500, "m", "p", 88));
        scriviConto(QStringLiteral("00109"), conto(1700, "cc", "e", 99));
        scriviContatore(QStringLiteral("conto"), 73);
        scriviContatore(QStringLiteral("mc"), 12345);
        scriviContatore(QStringLiteral("giornale"), 500, QStringLiteral("31/12/2001"));
        scriviContatore(QStringLiteral("codpag"), 4);
        scriviContatore(QStringLiteral("destinaz"), 5);
        scriviContatore(QStringLiteral("magaz"), 1);
        scriviContatore(QStringLiteral("zz"), 9);
        scriviFf(QStringLiteral("00101"), 17);
        scriviFf(QStringLiteral("00102"), 0);
    }

    // Every record of an archive of a company year with its key, in key order.
    template <class R>
    static QList<QPair<QString, R>> records(const Archivio& a, const QString& anno)
    {
        QList<QPair<QString, R>> out;
        qint32 h = 0;
        if (VmxOpen(nomeArchivio(a, kAz, anno), 0, 3, h) != 0) return out;
        R r;
        QString valore, chiave;
        while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out.append({ chiave, r });
        VmxClose(h);
        return out;
    }

    // The archive files of a year of AB, by code.
    QSet<QString> archiviDellAnno(const QString& anno) const
    {
        QSet<QString> codici;
        const QString radice = anno + kAz;
        for (const QString& f : QDir(gPercorsoDati).entryList({ radice + QStringLiteral("*") })) {
            if (f.contains(QLatin1Char('-'))) continue; // a journal, a file being built
            codici.insert(f.mid(radice.size()).section(QLatin1Char('.'), 0, 0));
        }
        return codici;
    }

    static QSet<QString> tredici()
    {
        return { "ct", "pc", "iv", "ia", "ic", "tt", "mc", "si", "sd", "st", "sf", "ff", "pr" };
    }

    // The working year as it stands: pc, pr and ff.
    struct Istantanea {
        QList<QPair<QString, RecPc>> pc;
        QList<QPair<QString, RecPr>> pr;
        QList<QPair<QString, RecFf>> ff;
        bool operator==(const Istantanea&) const = default;
    };
    static Istantanea annoDiLavoro()
    {
        return { records<RecPc>(catalogo::pc, kAnno), records<RecPr>(catalogo::pr, kAnno),
            records<RecFf>(catalogo::ff, kAnno) };
    }
};
