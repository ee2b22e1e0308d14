#pragma once
// The sample customers and VAT codes of the sales tests, and the reading back of their typical
// invoice: Rossi (00050) in register 2, number 123 of 10/06/2001 registered on 15/06/2001,
// "Rivalsa spese trasporto" 100000 + 20000 at "20" on row 0, "Rivalsa spese imballo" 50000 + 5000
// at "10" on row 2, "Rivalsa spese trasporto" again 20000 + 4000 at "20" on row 4.

#include "archivi.h"

#include <array>

inline void codiceProva(const QString& codice, double aliquota)
{
    RecCiva c;
    c.codiva = codice;
    c.aliquota = aliquota;
    c.descrizione = QStringLiteral("Aliquota ") + codice + QLatin1Char('%');
    ASSERT_EQ(VmxPut(hCiva, codice, c, 0), 0);
}

// An account of the level under Crediti / Crediti clienti.
inline void contoProva(const QString& numero, const QString& nome, const QString& livello,
    const QString& pagamento = QString())
{
    RecPc c;
    c.descrizione = nome;
    c.livello = livello;
    c.natura = QStringLiteral("p");
    c.mastro = QStringLiteral("00001");
    c.conto = QStringLiteral("00005");
    c.pagamento = pagamento;
    ASSERT_EQ(VmxPut(hPc, numero, c, 1), 0);
}

// A customer under Crediti / Crediti clienti.
inline void clienteProva(const QString& numero, const QString& nome, const QString& pagamento)
{
    contoProva(numero, nome, QStringLiteral("c"), pagamento);
}

// The sub-account Cassa (00060) that collections and receipts go to.
inline void cassaProva()
{
    RecPc c;
    c.descrizione = QStringLiteral("Cassa");
    c.livello = QStringLiteral("s");
    c.natura = QStringLiteral("p");
    c.mastro = QStringLiteral("00002");
    c.conto = QStringLiteral("00006");
    ASSERT_EQ(VmxPut(hPc, QStringLiteral("00060"), c, 1), 0);
}

// The counters and the transport revenue before the invoice.
struct PrimaDellaFattura {
    qint32 mc = 0;
    qint32 iv = 0;
    qint32 dati = 0;
    double trasporto = 0;
};

inline qint32 numeroContatore(const QString& chiave)
{
    RecPr r;
    QString valore, primaria;
    EXPECT_EQ(VmxGet(hPr, 0, 1, chiave, valore, primaria, r), 0) << chiave.toStdString();
    return r.numero;
}

inline PrimaDellaFattura primaDellaFattura()
{
    return { numeroContatore(QStringLiteral("mc")), numeroContatore(QStringLiteral("iv")),
        numeroContatore(QStringLiteral("dati")), contoPc(QStringLiteral("00016")).progavere };
}

// The typical invoice read back whole; `importi` are the taxable and VAT texts of the three typed
// rows, as the boxes showed them.
inline void controllaFatturaTipica(
    const PrimaDellaFattura& p, const std::array<const char*, 6>& importi)
{
    const QString numreg = QString::number(p.mc + 1);
    const auto righe = records<RecMc>(catalogo::mc);
    ASSERT_EQ(righe.size(), 4);
    const char* conti[] = { "00050", "00016", "00017", "00012" };
    const double dare[] = { 199000, 0, 0, 0 };
    const double avere[] = { 0, 120000, 50000, 29000 };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& [chiave, m] = righe[i];
        RecMc atteso;
        atteso.datareg = QStringLiteral("20010615");
        atteso.numdoc = QStringLiteral("000123");
        atteso.datadoc = QStringLiteral("20010610");
        atteso.conto = QLatin1String(conti[i]);
        atteso.dare = dare[i];
        atteso.avere = avere[i];
        atteso.numreg = numreg;
        atteso.descrizione = QStringLiteral("Fattura");
        atteso.partita = atteso.conto + QStringLiteral("20010610000123");
        atteso.contodata = atteso.conto + QStringLiteral("20010615");
        atteso.datanumero = QStringLiteral("20010615000123");
        atteso.tipo = QStringLiteral("fv");
        atteso.registro = QStringLiteral("2");
        EXPECT_EQ(chiave, chiaveMc(p.mc + 1 + i));
        EXPECT_EQ(m, atteso);
    }

    const auto registro = records<RecIv>(catalogo::iv);
    ASSERT_EQ(registro.size(), 2);
    const RecIv attesi[] = {
        { "06", "00123", "10/06/2001", "00050", 120000, "20", " 20", 24000, "2", "200123",
            "15/06/2001" },
        { "06", "00123", "10/06/2001", "00050", 50000, "10", " 10", 5000, "2", "200123",
            "15/06/2001" },
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(registro[i].first, chiaveStr(p.iv + 1 + i));
        EXPECT_EQ(registro[i].second, attesi[i]) << i;
    }

    const auto digitate = records<RecTt>(catalogo::tt);
    ASSERT_EQ(digitate.size(), 3);
    const char* conto[]
        = { "Rivalsa spese trasporto", "Rivalsa spese imballo", "Rivalsa spese trasporto" };
    const char* codice[] = { "20", "10", "20" };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(digitate[i].first, chiaveStr(p.dati + 1 + i));
        EXPECT_EQ(digitate[i].second,
            (RecTt { numreg, conto[i], importi[2 * i], codice[i], importi[2 * i + 1] }))
            << i;
    }
    EXPECT_EQ(numeroContatore(QStringLiteral("mc")), p.mc + 4);
    EXPECT_EQ(numeroContatore(QStringLiteral("iv")), p.iv + 2);
    EXPECT_EQ(numeroContatore(QStringLiteral("dati")), p.dati + 3);

    EXPECT_EQ(contoPc(QStringLiteral("00050")).progdare, 199000);
    EXPECT_EQ(contoPc(QStringLiteral("00016")).progavere, p.trasporto + 120000);
    EXPECT_EQ(contoPc(QStringLiteral("00012")).progavere, 29000);
    EXPECT_EQ(contoPc(QStringLiteral("00005")).progdare, 199000);
}
