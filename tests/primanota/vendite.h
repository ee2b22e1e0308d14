#pragma once
// The sales documents' fixture: the seeded company with two customers, a VAT code "20", and the
// grid of a document filled from a short table.

#include "archivi.h"

#include "piattaforma/runtime.h"
#include "primanota/vendite/documento.h"
#include "support/azienda.h"

#include <array>

namespace provavendite {

struct Riga {
    int r;
    const char* conto;
    double imponibile;
    const char* codiva;
    double iva;
};

// A customer Rossi (00050, under Crediti / Crediti clienti) paying at sight, Neri (00051) without
// payment terms, and a VAT code "20" at 20 % beside the installation's codes.
class DocumentoVendita : public AziendaScelta {
protected:
    void SetUp() override
    {
        AziendaScelta::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(VmxOpen(nomeArchivio(catalogo::civa), 0, 3, hCiva), 0);
        RecCiva venti;
        venti.codiva = QStringLiteral("20");
        venti.aliquota = 20;
        venti.descrizione = QStringLiteral("Aliquota 20%");
        ASSERT_EQ(VmxPut(hCiva, QStringLiteral("20"), venti, 0), 0);
        cliente(QStringLiteral("00050"), QStringLiteral("Rossi"),
            QStringLiteral("Rimessa diretta a vista"));
        cliente(QStringLiteral("00051"), QStringLiteral("Neri"), QString());
    }
    void TearDown() override
    {
        vmx::prova::Azzera();
        VmxClose(hCiva);
        AziendaScelta::TearDown();
    }

    static void cliente(const QString& numero, const QString& nome, const QString& pagamento)
    {
        RecPc c;
        c.descrizione = nome;
        c.livello = QStringLiteral("c");
        c.natura = QStringLiteral("p");
        c.mastro = QStringLiteral("00001");
        c.conto = QStringLiteral("00005");
        c.pagamento = pagamento;
        ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
    }

    // Fills the grid as the boxes would show the amounts; returns the total of the rows.
    static double griglia(
        const QList<Riga>& righe, std::array<vendite::RigaDocumento, vendite::kRighe>& g)
    {
        double totale = 0;
        for (const Riga& r : righe) {
            vendite::RigaDocumento& d = g[r.r];
            d.contropartita = QString::fromLatin1(r.conto);
            d.valoreImponibile = r.imponibile;
            d.imponibile = r.imponibile == 0 ? QString() : Str(r.imponibile).trimmed();
            d.codiva = QString::fromLatin1(r.codiva);
            d.valoreIva = r.iva;
            d.importoiva = r.iva == 0 ? QString() : Str(r.iva).trimmed();
            totale += r.imponibile + r.iva;
        }
        return totale;
    }

    // Everything a sales document may write, as text.
    static QStringList tutto()
    {
        QStringList out = istantanea();
        for (const auto& [k, r] : records<RecIv>(catalogo::iv))
            out << QStringLiteral("iv|") + k + QLatin1Char('|') + r.regnum;
        for (const auto& [k, r] : records<RecIc>(catalogo::ic))
            out << QStringLiteral("ic|") + k + QLatin1Char('|') + r.regnum;
        for (const auto& [k, r] : records<RecSd>(catalogo::sd))
            out << QStringLiteral("sd|") + k + QLatin1Char('|') + r.nfatt;
        return out;
    }

    // (account, debit, credit) of every journal line.
    static QStringList righeMc()
    {
        QStringList out;
        for (const auto& [k, m] : records<RecMc>(catalogo::mc))
            out << m.conto + QLatin1Char(' ') + Str(m.dare) + QLatin1Char(' ') + Str(m.avere);
        return out;
    }
};

} // namespace provavendite
