#pragma once
// Writing and reading records straight through the record manager, to set up and to check
// what a service left in its archives. A failure fails the test.

#include "archivio/catalogo.h"
#include "piattaforma/vmx/vmx.h"

#include <QList>
#include <QPair>
#include <QString>
#include <gtest/gtest.h>

template <class R> void metti(qint32 handle, const QString& chiave, const R& record)
{
    EXPECT_EQ(VmxPut(handle, chiave, record, 0), 0) << chiave.toStdString();
}

template <class R> R leggi(qint32 handle, const QString& chiave)
{
    R r;
    QString valoreIndice, chiavePrimaria;
    EXPECT_EQ(VmxGet(handle, 0, 1, chiave, valoreIndice, chiavePrimaria, r), 0)
        << chiave.toStdString();
    return r;
}

// Every record of an archive of the chosen company and year, with its key, in key order.
template <class R> QList<QPair<QString, R>> tuttiIRecord(const Archivio& a)
{
    QList<QPair<QString, R>> out;
    qint32 h = 0;
    if (VmxOpen(nomeArchivio(a), 0, 3, h) != 0) return out;
    R r;
    QString valoreIndice, chiavePrimaria;
    while (VmxGet(h, 0, 2, QString(), valoreIndice, chiavePrimaria, r) == 0)
        out.append({ chiavePrimaria, r });
    VmxClose(h);
    return out;
}
