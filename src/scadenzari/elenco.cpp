/*
 * Reads the three schedules through one common form, VoceScadenza, and turns their open
 * instalments into fixed-width text lines. LeggiScadenza does a single read and hides which
 * archive it comes from; ElencaScadenze repeats it from the start date on, and riga lays out each
 * line with the name found by NomeParte. An empty optional means a failed read throughout, while
 * an empty name or an empty list is a valid result.
 */
#include "scadenzari/elenco.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

namespace {

constexpr int kPosizioneElenco = 2240;
constexpr int kPosizioneParte = 2243;

// The party is passed in because its field is called cliente in two records and fornitore in the
// third. The values follow the member order of VoceScadenza, and an instalment is open while its
// datasaldo is empty.
template <class R> VoceScadenza voce(const R& r, const QString& parte)
{
    return { r.nfatt, r.dfatt, parte, r.importo, r.dscad, QString(), r.datasaldo.isEmpty() };
}

QString data(const QString& archivio)
{
    return DataConBarre(DataDaArchivio(archivio));
}

std::optional<QString> riga(LettureRapporto& letture, Scadenzario s, TracciatoScadenze t,
    const VoceScadenza& v, const QString& chiave)
{
    const std::optional<QString> nome = NomeParte(letture, v.parte, kPosizioneParte);
    if (!nome) return std::nullopt;
    const int larghezza = t == TracciatoScadenze::Visione ? 6 : 8;
    QString r = Format(v.nfatt, QStringLiteral("######")).leftJustified(larghezza)
        + QLatin1Char(' ') + data(v.dfatt) + QLatin1Char(' ') + nome->leftJustified(30)
        + Format(v.importo, QStringLiteral("##,###,###,###")).rightJustified(14) + QLatin1Char(' ')
        + data(v.dscad);
    if (s == Scadenzario::Sf) r += QLatin1Char(' ') + v.tipo;
    // The date ends at 75 in this layout. Customers get 9 blanks; suppliers have already used one
    // for the blank and one for a one-character type, so 7 more bring the key to 84 in both cases.
    if (t == TracciatoScadenze::Variazione) r += Space(s == Scadenzario::Sf ? 7 : 9) + chiave;
    return r;
}

} // namespace

int LeggiScadenza(
    Scadenzario s, int modo, const QString& chiave, VoceScadenza& v, QString& primaria)
{
    QString valore;
    int esito = 0;
    switch (s) {
    case Scadenzario::Sd:
        // Mode 1 looks for the exact key and mode 2 moves on to the next record. Each read goes
        // through the schedule's global record, and v changes only when the read succeeds.
        esito = VmxGet(hSd, 5, modo, chiave, valore, primaria, rSd);
        if (esito == 0) v = voce(rSd, rSd.cliente);
        break;
    case Scadenzario::St:
        esito = VmxGet(hSt, 5, modo, chiave, valore, primaria, rSt);
        if (esito == 0) {
            v = voce(rSt, rSt.cliente);
            // Bank receipts are never settled by a collection: each one is listed.
            v.aperta = true;
        }
        break;
    case Scadenzario::Sf:
        esito = VmxGet(hSf, 5, modo, chiave, valore, primaria, rSf);
        if (esito == 0) {
            v = voce(rSf, rSf.fornitore);
            v.tipo = rSf.tipo;
        }
        break;
    }
    gEsitoArchivio = esito;
    return esito;
}

std::optional<QString> NomeParte(LettureRapporto& letture, const QString& conto, int posizione)
{
    // A local record, so the look-up does not use a global one while a schedule is being read.
    RecPc r;
    QString valore, chiave;
    switch (letture.Esito(
        VmxGet(hPc, 0, 1, conto, valore, chiave, r), catalogo::pc.numero, posizione)) {
    case EsitoChiave::Trovata:
        return r.descrizione;
    case EsitoChiave::Assente:
        // A party missing from the chart leaves its name blank; the instalment is listed all
        // the same.
        return QString();
    case EsitoChiave::Fallita:
        break;
    }
    return std::nullopt;
}

QString IntestazioneScadenze(TracciatoScadenze t, bool fornitori)
{
    // Every blank counts: the words stand over their columns.
    static const QString intestazioni[2][2] = {
        { QStringLiteral(
              " N. e data fatt.   Cliente                             Importo  Scadenza "),
            QStringLiteral(
                " N. e data fatt.   Fornitore                           Importo  Scadenza ") },
        { QStringLiteral(
              " N. e data fatt.     Cliente                             Importo  Scadenza "),
            QStringLiteral(
                " N. e data fatt.     Fornitore                           Importo  Scadenza ") },
    };
    // The comparison and the flag serve as indexes 0 or 1: the view layout for suppliers is
    // [0][1].
    return intestazioni[t == TracciatoScadenze::Variazione][fornitori];
}

std::optional<QStringList> ElencaScadenze(
    Scadenzario s, TracciatoScadenze t, const QString& dal, int limite)
{
    QStringList righe;
    Clessidra clessidra;
    ApriScadenzario(s);
    // Reported by the open.
    if (gEsitoArchivio != 0) {
        // The close is made on this path too, so each open is paired with one.
        ChiudiScadenzario(s);
        return std::nullopt;
    }
    LettureRapporto letture;
    const auto aggiungi = [&](const VoceScadenza& v, const QString& chiave) {
        const std::optional<QString> r = riga(letture, s, t, v, chiave);
        if (r) righe << *r;
        return r.has_value();
    };
    VoceScadenza v;
    QString chiave;
    int esito = LeggiScadenza(s, 1, dal, v, chiave);
    bool nomi = !(esito == 0 && v.aperta) || aggiungi(v, chiave);
    // A first read that found nothing goes on from the first instalment due after the date.
    if (nomi && (esito == 0 || esito == vmx::NON_TROVATO)) {
        int contate = 0;
        // The limit is tested before reading, so no record is fetched past it. With start 10,
        // limit 2 and instalments due on 10, 10 (settled), 11, 12 and 15, the lines are 10, 11 and
        // 12: the first is not counted and the settled one is skipped.
        while (contate < limite && (esito = LeggiScadenza(s, 2, QString(), v, chiave)) == 0) {
            if (!v.aperta) continue;
            if (!(nomi = aggiungi(v, chiave))) break;
            ++contate;
        }
    }
    // The local esito keeps the code of the last read, so the check below does not depend on what
    // closing does to gEsitoArchivio.
    ChiudiScadenzario(s);
    // A name that could not be read was reported by its look-up.
    if (!nomi || !ScansioneCompleta(esito, NumeroScadenzario(s), kPosizioneElenco))
        return std::nullopt;
    return righe;
}
