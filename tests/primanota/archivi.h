#pragma once
// Reading back what a registration left in the archives of the chosen company and year.

#include "archivio/catalogo.h"
#include "piattaforma/vmx/vmx.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Every record of an archive of the year in use as (primary key, record), in key order, read
// through a handle of its own.
template <class R> QList<QPair<QString, R>> records(const Archivio& a)
{
    QList<QPair<QString, R>> out;
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(nomeArchivio(a), 0, 3, h), 0) << a.codice;
    R r;
    QString valore, chiave;
    while (VmxGet(h, 0, 2, QString(), valore, chiave, r) == 0) out.append({ chiave, r });
    VmxClose(h);
    return out;
}

// The whole content of the archives a registration writes, as text, to compare before and after.
inline QStringList istantanea()
{
    QStringList out;
    const auto aggiungi = [&out](const char* codice, const QString& chiave, const vmx::Valori& v) {
        QStringList campi;
        for (const QVariant& c : v) campi << c.toString();
        out << QLatin1String(codice) + QLatin1Char('|') + chiave + QLatin1Char('|')
                + campi.join(QLatin1Char('|'));
    };
    for (const auto& [k, r] : records<RecMc>(catalogo::mc)) aggiungi("mc", k, vmx::inValori(r));
    for (const auto& [k, r] : records<RecTt>(catalogo::tt)) aggiungi("tt", k, vmx::inValori(r));
    for (const auto& [k, r] : records<RecPr>(catalogo::pr)) aggiungi("pr", k, vmx::inValori(r));
    for (const auto& [k, r] : records<RecPc>(catalogo::pc)) aggiungi("pc", k, vmx::inValori(r));
    return out;
}

inline RecPc contoPc(const QString& numero)
{
    RecPc r;
    QString valore, chiave;
    EXPECT_EQ(VmxGet(hPc, 0, 1, numero, valore, chiave, r), 0) << numero.toStdString();
    return r;
}

// The first of the registrations whose typed rows cannot all be read by their registration's
// number, as a revision window reads them; empty when every one can be.
inline QString DigitateIlleggibili(const QStringList& numeri)
{
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::tt), 0, 3, h), 0);
    QString illeggibile;
    for (const QString& numreg : numeri) {
        RecTt t;
        QString valore, chiave;
        int esito = VmxGet(h, 1, 1, numreg, valore, chiave, t);
        while (esito == 0 && t.numreg == numreg) esito = VmxGet(h, 1, 2, numreg, valore, chiave, t);
        if (esito > vmx::NON_TROVATO) {
            illeggibile = numreg;
            break;
        }
    }
    VmxClose(h);
    return illeggibile;
}
