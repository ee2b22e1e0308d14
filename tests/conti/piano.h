#pragma once
// Writing and reading chart entries in the tests of the chart-of-accounts windows.

#include "archivio/catalogo.h"
#include "archivio/composti.h"
#include "piattaforma/vmx/vmx.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

// An entry of level livello under mastro and conto, its index keys composed as the windows
// compose them.
inline RecPc vocePiano(const QString& descrizione, const QString& livello,
    const QString& mastro = QString(), const QString& conto = QString(),
    const QString& citta = QString())
{
    RecPc r;
    r.descrizione = descrizione;
    r.livello = livello;
    r.mastro = mastro;
    r.conto = conto;
    r.citta = citta;
    r.natura = QStringLiteral("p");
    r.chiavetipo = chiavetipo(livello, descrizione);
    r.chiavegruppo = chiavegruppo(livello, descrizione);
    return r;
}

inline void scriviVoce(const QString& numero, RecPc r)
{
    if (r.codice.isEmpty())
        r.codice = codice(r.mastro, r.conto,
            r.livello == QLatin1String("m") || r.livello == QLatin1String("cc") ? QString()
                                                                                : numero);
    ASSERT_EQ(VmxPut(hPc, numero, r, 0), 0) << numero.toStdString();
}

// The entry under that number, read through hPc; nothing when it is not there.
inline std::optional<RecPc> voce(const QString& numero)
{
    RecPc r;
    QString valore, chiave;
    if (VmxGet(hPc, 0, 1, numero, valore, chiave, r) != 0) return std::nullopt;
    return r;
}

// The number of the entry with that description; empty when none has it.
inline QString numeroDi(const QString& descrizione)
{
    RecPc r;
    QString valore, chiave;
    if (VmxGet(hPc, 1, 1, descrizione, valore, chiave, r) != 0) return QString();
    return chiave;
}
