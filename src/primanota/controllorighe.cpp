/*
 * Checks a typed document row for missing parts and turns the filled rows into typed-row records.
 * Both steps decide emptiness through CampoVuoto, so an account made only of blanks counts as
 * missing in the check and is skipped in the conversion.
 */
#include "primanota/controllorighe.h"

#include "primanota/registrazione.h"

namespace primanota {

bool CampoVuoto(const QString& testo)
{
    return testo.trimmed().isEmpty();
}

// Strips trailing spaces only: "  AB  " becomes "  AB", and text of spaces alone becomes empty.
QString SenzaBlanchiFinali(const QString& testo)
{
    qsizetype n = testo.size();
    while (n > 0 && testo.at(n - 1) == QLatin1Char(' ')) --n;
    return testo.left(n);
}

std::optional<RifiutoRiga> ControllaRiga(
    const QString& contropartita, double imponibile, const QString& codiva, double iva)
{
    const bool senzaConto = CampoVuoto(contropartita);
    const bool senzaCodice = CampoVuoto(codiva);
    if (imponibile == 0 && !senzaConto)
        return RifiutoRiga { QStringLiteral(
                                 "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE"),
            CampoRiga::Imponibile };
    if (imponibile != 0 && senzaConto)
        return RifiutoRiga { QStringLiteral(
                                 "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA "),
            CampoRiga::Contropartita };
    if (imponibile != 0 && senzaCodice)
        return RifiutoRiga { QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA"),
            CampoRiga::CodiceIva };
    // An account can be missing here only when the taxable amount is 0, for instance 0 with VAT
    // 2200.
    if (iva != 0 && senzaConto)
        return RifiutoRiga { QStringLiteral(
                                 "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA"),
            CampoRiga::Contropartita };
    if (iva != 0 && senzaCodice)
        return RifiutoRiga { QStringLiteral(
                                 "E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA"),
            CampoRiga::CodiceIva };
    // A row holding nothing but a VAT code passes too; RigheDigitate then drops it for lack of an
    // account.
    return std::nullopt;
}

QList<RigaDigitata> RigheDigitate(const std::array<RigaDocumento, kRigheDocumento>& righe,
    PosizioniContatore contatore, int posScrittura)
{
    QList<RigaDigitata> out;
    for (const RigaDocumento& riga : righe) {
        // Skipped rows leave no gap: with only the first and third filled, the list has two
        // entries, in typed order.
        if (CampoVuoto(riga.contropartita)) continue;
        RigaDigitata t;
        t.colonna1 = riga.contropartita;
        t.colonna2 = riga.imponibile;
        t.colonna3 = riga.codiva;
        t.colonna4 = riga.importoiva;
        t.contatore = contatore;
        t.posScrittura = posScrittura;
        out.append(t);
    }
    return out;
}

} // namespace primanota
