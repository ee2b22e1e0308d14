/*
 * Opens the table for each test and writes a default record to rows 0 to kRighe - 1, so a test
 * starts from blank rows, sets the ones it needs with riga and reads them back with letta.
 */
#pragma once
// The VAT code table of the tests' installation, opened under hCiva with chosen rows.

#include "archivio/catalogo.h"
#include "conti/tabellaiva.h"
#include "piattaforma/vmx/vmx.h"
#include "support/azienda.h"

class TabellaIvaProva : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        for (int n = 0; n < tabellaiva::kRighe; ++n) riga(n, RecCiva {});
    }
    void TearDown() override
    {
        // A failure set through vmx::prova must not reach the base teardown.
        vmx::prova::Azzera();
        AziendaScelta::TearDown();
    }
    static void riga(int n, const RecCiva& r)
    {
        ASSERT_EQ(VmxPut(hCiva, tabellaiva::Chiave(n), r, 0), 0) << n;
    }
    static RecCiva letta(int n)
    {
        RecCiva r;
        QString valore, chiave;
        EXPECT_EQ(VmxGet(hCiva, 0, 1, tabellaiva::Chiave(n), valore, chiave, r), 0) << n;
        return r;
    }
};
