#pragma once
// A fresh installation in a temporary folder for one test, made by the installation seeder:
// gPercorsoDati points at it while the test runs.

#include "archivio/globali.h"
#include "archivio/installazione.h"
#include "piattaforma/vmx/vmx.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class Installazione {
public:
    Installazione()
    {
        EXPECT_TRUE(m_cartella.isValid());
        const QString errore = CreaInstallazione(m_cartella.path());
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
        vmx::ChiudiTutto();
    }
    ~Installazione()
    {
        vmx::prova::Azzera();
        vmx::ChiudiTutto();
    }
    Installazione(const Installazione&) = delete;
    Installazione& operator=(const Installazione&) = delete;

    // The data folder, ending with "/".
    QString cartella() const { return m_cartella.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_cartella;
};
