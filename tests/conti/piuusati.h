#pragma once
// Entries of the most-used sub-accounts (ff) of the year in use, written and read through a
// handle of their own, and the company of their window tests: two customers and a supplier in
// the chart.

#include "archivio/catalogo.h"
#include "conti/piano.h"
#include "piattaforma/vmx/vmx.h"
#include "support/azienda.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

inline void scriviUtilizzi(const QString& numero, double volte)
{
    qint32 h = 0;
    ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::ff), 0, 3, h), 0);
    RecFf r;
    r.utilizzi = volte;
    ASSERT_EQ(VmxPut(h, numero, r, 0), 0);
    VmxClose(h);
}

// The count of the account; nothing when the file holds no entry for it.
inline std::optional<double> utilizziDi(const QString& numero)
{
    qint32 h = 0;
    EXPECT_EQ(VmxOpen(nomeArchivio(catalogo::ff), 0, 3, h), 0);
    RecFf r;
    QString valore, chiave;
    const int esito = VmxGet(h, 0, 1, numero, valore, chiave, r);
    VmxClose(h);
    if (esito != 0) return std::nullopt;
    return r.utilizzi;
}

class PiuUsati : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        scriviVoce("00051", vocePiano("Zeta Srl", "c", "00001", "00005"));
        scriviVoce("00052", vocePiano("Mario Bianchi", "c", "00001", "00005"));
        scriviVoce("00053", vocePiano("Alfa Spa", "f", "00002", "00006"));
    }
    void TearDown() override
    {
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }
};
