/*
 * Turns the entry arrays of a generic-movement window into a registration ready to be saved, and
 * decides which accounts a row may post to. The excluded levels are tested when an account is
 * looked up by description, and the same list travels in each journal line for the save to use.
 * Nothing here writes to the archive.
 */
#include "primanota/generici/movimento.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

namespace generici {

bool HaConto(const QString& conto)
{
    return !conto.isEmpty() && conto != QLatin1String(" ");
}

QStringList LivelliNonRegistrabili()
{
    return { QStringLiteral("m"), QStringLiteral("cc") };
}

EsitoChiave ContoRegistrabile(const QString& descrizione, int posizione)
{
    QString valore, chiave;
    RecPc conto;
    // Reads on the shared handle hPc, which the caller must have open; the record goes into a
    // local.
    const EsitoChiave esito = LetturaChiave(
        VmxGet(hPc, 1, 1, descrizione, valore, chiave, conto), catalogo::pc.numero, posizione);
    if (esito != EsitoChiave::Trovata) return esito;
    return LivelliNonRegistrabili().contains(conto.livello) ? EsitoChiave::Assente
                                                            : EsitoChiave::Trovata;
}

primanota::Registrazione RegistrazioneGenerica(const Testata& testata,
    const std::array<QString, kVoci>& conto, const std::array<QString, kVoci>& agg,
    const std::array<double, kVoci>& dare, const std::array<double, kVoci>& avere,
    const PosizioniSalvataggio& pos)
{
    primanota::Registrazione r;
    r.testata.datareg = DataInArchivio(testata.datareg);
    // "42" becomes "000042"; a number longer than six characters is kept whole.
    r.testata.numdoc = testata.numdoc.rightJustified(6, QLatin1Char('0'));
    r.testata.datadoc = DataInArchivio(testata.datadoc);
    r.testata.tipo = QStringLiteral("mg");
    r.posLetturaNumero = pos.numero;
    r.posSblocco = pos.sblocco;
    // Journal lines and typed rows are appended together, so both lists stay in step; an entry
    // without an account is dropped with its amounts.
    for (int i = 0; i < kUsate; ++i) {
        if (!HaConto(conto[i])) continue;
        primanota::Movimento m;
        m.conto = conto[i];
        // The box may have kept an account it could not look up: the save checks it as the box
        // would have.
        m.livelliEsclusi = LivelliNonRegistrabili();
        m.dare = dare[i];
        m.avere = avere[i];
        // The blank is added even when the additional description is empty.
        m.descrizione = testata.descrizione + QLatin1Char(' ') + agg[i];
        m.contatore = { pos.letturaMc, pos.scritturaMc };
        m.posConto = pos.conto;
        m.posScrittura = pos.movimento;
        r.movimenti.append(m);
        primanota::RigaDigitata t;
        t.colonna1 = conto[i];
        t.colonna2 = agg[i];
        t.colonna3 = primanota::ImportoDigitato(dare[i]);
        t.colonna4 = primanota::ImportoDigitato(avere[i]);
        t.contatore = { pos.letturaDati, pos.scritturaDati };
        t.posScrittura = pos.digitata;
        r.digitate.append(t);
    }
    return r;
}

} // namespace generici
