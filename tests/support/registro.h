#pragma once
// A folder is a data directory, whose record locks and in-use marks other processes see, when it
// holds the registry of companies: for the lock layer a file of that name is enough.

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void SegnaCartellaDati(const QString& cartella)
{
    QFile registro(QDir(cartella).filePath(QStringLiteral("dataz.isd")));
    ASSERT_TRUE(registro.open(QIODevice::WriteOnly));
}
