/*
 * Turns a typed purchase invoice or credit note into one journal registration with its VAT
 * register lines, protocol number and due dates. RegistraAcquisto checks the document and its VAT
 * codes, locks the protocol counter of the register, settles the number, builds the journal lines
 * and hands them to primanota::Registra. Two callbacks finish the work inside that call: one
 * re-reads supplier and VAT codes and adds the register lines, the other records the counter and
 * the due dates. The Profilo selects the kind of document, the mode and the position numbers.
 * Refusals come back as an EsitoAcquisto naming the field and grid row concerned.
 */
#include "primanota/acquisti/acquisto.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/scadenze.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "primanota/controllorighe.h"
#include "primanota/registrazione.h"
#include "primanota/rigaiva.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace acquisti {

namespace {

const QString kMascheraVuota = QStringLiteral("__/__/____");
// The two VAT accounts are given by number and go into numeroConto, while the supplier and the
// typed accounts go into conto.
const QString kIvaAcquisti = QStringLiteral("00011");
const QString kIvaIndetraibile = QStringLiteral("00014");

// Lire and euro entry share one table for each kind of document; a revision has its own. The
// numbers are only passed on to archive calls, movements and error reports, so nothing here
// calculates with them.
constexpr PosizioniAcquisto kPosizioniFattura { { 252, 254 }, 255, 256, { 257, 258 }, 259, 260,
    { 261, 262 }, 263, { 264, 265 }, 266, { 267, 268 }, 268, { 269, 270 }, 271, 272, 273 };
constexpr PosizioniAcquisto kPosizioniRevisioneFattura { { 545, 546 }, 547, 548, { 549, 550 }, 551,
    552, { 553, 554 }, 555, { 556, 557 }, 558, { 559, 560 }, 561, { 562, 563 }, 564, 565, 0 };
constexpr PosizioniAcquisto kPosizioniNota { { 321, 322 }, 323, 324, { 325, 326 }, 327, 328,
    { 329, 330 }, 331, { 332, 333 }, 334, { 335, 336 }, 337, { 338, 339 }, 340, 341, 342 };
// The release of "mc" has no position of its own here: it is named as the last typed row.
constexpr PosizioniAcquisto kPosizioniRevisioneNota { { 464, 465 }, 466, 467, { 468, 469 }, 470,
    471, { 472, 473 }, 474, { 475, 476 }, 477, { 478, 479 }, 480, { 481, 482 }, 483, 483, 0 };

bool fattura(const Profilo& p)
{
    return p.tipo == Tipo::Fattura;
}

// A number box's text with zeros in front up to the width of its key.
QString zeri(const QString& testo, int larghezza)
{
    // Longer text is not cut: with width 5, "42" becomes "00042", but a six-digit text stays six
    // digits long.
    return testo.rightJustified(larghezza, QLatin1Char('0'));
}

// Credit notes store their register amounts with the sign turned, never as -0.
double opposto(double importo)
{
    return importo == 0 ? 0.0 : -importo;
}

// With an empty text the user gets just the beep; the field and row in the result still tell the
// caller where the trouble is.
EsitoAcquisto rifiuto(const QString& testo, const QString& titolo, Campo campo, int riga = -1)
{
    Beep();
    if (!testo.isEmpty()) MsgBox(testo, vbExclamation, titolo);
    return { Esito::Rifiutato, campo, riga };
}

EsitoAcquisto errore(const QString& testo, Campo campo, int riga = -1)
{
    return rifiuto(testo, QStringLiteral("Errore"), campo, riga);
}

// Translates the field named by the shared row check into this module's Campo; whatever is neither
// the account nor the taxable amount is put down to the VAT code.
std::optional<EsitoAcquisto> controllaRiga(const RigaDocumento& r, int i)
{
    const auto rifiutata
        = primanota::ControllaRiga(r.contropartita, r.valoreImponibile, r.codiva, r.valoreIva);
    if (!rifiutata) return std::nullopt;
    const Campo campo = rifiutata->campo == primanota::CampoRiga::Contropartita
        ? Campo::Contropartita
        : rifiutata->campo == primanota::CampoRiga::Imponibile ? Campo::Imponibile
                                                               : Campo::CodiceIva;
    return errore(rifiutata->messaggio, campo, i);
}

bool livelloFornitore(const RecPc& r)
{
    return r.livello == QLatin1String("f") || r.livello == QLatin1String("ag");
}

// The register must be one digit from 1 to 9, because it is the first character of the register
// key: "3" with protocol 42 gives "300042".
bool registroValido(const QString& registro)
{
    return registro.size() == 1 && registro.at(0) >= QLatin1Char('1')
        && registro.at(0) <= QLatin1Char('9');
}

// The checks made before any lock, in the order of the document's kind; nullopt when it passes.
std::optional<EsitoAcquisto> controlla(DocumentoAcquisto& d, const Profilo& p)
{
    // A credit note without a register ends the click without a word, in a revision window even
    // before the document date is filled in.
    const bool senzaRegistro = !fattura(p) && Val(d.registro) == 0;
    if (senzaRegistro && p.modo == Modo::Revisione) return EsitoAcquisto {};
    // Changes the caller's document. In a revision only the empty mask is replaced by the
    // registration date; an empty string is replaced in the entry modes alone.
    if (d.datadoc == kMascheraVuota || (p.modo != Modo::Revisione && d.datadoc.isEmpty()))
        d.datadoc = d.datareg;
    if (senzaRegistro || !registroValido(d.registro)) return EsitoAcquisto {};

    if (d.fornitore.isEmpty())
        return errore(QStringLiteral("NON E' STATO INSERITO IL FORNITORE"), Campo::Fornitore);
    // Shared by both kinds, which ask at different points: an invoice after its supplier has been
    // read, a credit note after its document number.
    const auto protocolloMancante = [&d]() -> std::optional<EsitoAcquisto> {
        if (Val(d.protocollo) != 0) return std::nullopt;
        return errore(
            QStringLiteral("NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO"), Campo::Protocollo);
    };
    const auto importoMancante = [&d]() -> std::optional<EsitoAcquisto> {
        if (d.importo != 0 && !d.importoTesto.isEmpty()) return std::nullopt;
        return errore(
            QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"), Campo::Importo);
    };
    // Only an invoice has its supplier read here. The supplier of a credit note is first looked up
    // in completaRegistro, just before writing.
    if (fattura(p)) {
        RecPc fornitore;
        QString valore, chiave;
        const EsitoChiave letto
            = LetturaChiave(VmxGet(hPc, 1, 1, d.fornitore, valore, chiave, fornitore),
                catalogo::pc.numero, p.posizioni.contoFornitore);
        // A chart that could not be read has been told: the supplier is not called missing.
        if (letto == EsitoChiave::Fallita) return EsitoAcquisto {};
        // An unknown account and an account that is not at supplier level are treated alike: a
        // beep without a message, and the supplier as the field to go back to.
        if (letto == EsitoChiave::Assente || !livelloFornitore(fornitore))
            return rifiuto(QString(), QString(), Campo::Fornitore);
        if (auto e = protocolloMancante()) return e;
        if (auto e = importoMancante()) return e;
    } else {
        if (Val(d.numdoc) == 0)
            return errore(
                QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"), Campo::NumDoc);
        // A credit note without a protocol would enter its register as number 00000.
        if (auto e = protocolloMancante()) return e;
        if (auto e = importoMancante()) return e;
        if (Val(d.rifNumero) == 0)
            return errore(
                QStringLiteral(
                    "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)"),
                Campo::RifNumero);
        // Val stops at the first character that cannot belong to a number, so this looks at the
        // day: "15/03/1999" gives 15, an empty mask gives 0.
        if (Val(d.rifData) == 0)
            return errore(
                QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)"),
                Campo::RifData);
    }

    // Taxable amounts and VAT of all rows must add up to the document total exactly, with no
    // tolerance, which works because amounts are whole lire by now. With rows of 1000000 + 200000
    // and a total of 1190000, the message shows 10000.
    double righe = 0;
    for (const RigaDocumento& r : d.righe) righe = r.valoreIva + (r.valoreImponibile + righe);
    const double differenza = std::abs(d.importo - righe);
    if (differenza != 0)
        return rifiuto(Str(differenza), QStringLiteral("SBILANCIO"), Campo::Nessuno);

    // Rows are looked at only once the document balances, and the first one refused ends the
    // check.
    for (int i = 0; i < kRighe; ++i)
        if (auto e = controllaRiga(d.righe[i], i)) return e;
    return std::nullopt;
}

// The register's protocol counter, locked from the re-check of the number to the end of the
// unit that records it, and the purchase register open meanwhile.
class Prenotazione {
public:
    // `proprio` is the register key the revised document already holds, or empty for a new entry;
    // occupato uses it to recognise the document's own number.
    Prenotazione(const QString& registro, const QString& proprio, int posizione)
        : m_registro(registro)
        , m_proprio(proprio)
        , m_posizione(posizione)
    {
        // BloccaProtocollo takes no argument, so the key is set in the global first. The copy lets
        // the destructor release this same key even if the global has changed by then.
        gChiaveProtocollo = QStringLiteral("prot") + registro;
        m_chiave = gChiaveProtocollo;
        if (BloccaProtocollo() != 0) {
            SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posizione);
            return;
        }
        // The two flags record how far the constructor got, so that the destructor undoes only
        // what succeeded: the lock may be held although the register did not open.
        m_bloccato = true;
        ApriIa();
        m_aperto = gEsitoArchivio == 0;
    }
    // Runs on each way out of RegistraAcquisto, after Registra has ended, and undoes the steps in
    // reverse: the register is closed while the counter is still locked.
    ~Prenotazione()
    {
        if (m_aperto) ChiudiIa();
        if (m_bloccato) VmxUnlock(hPr, m_chiave);
    }
    // A copy would close the register and release the lock a second time.
    Prenotazione(const Prenotazione&) = delete;
    Prenotazione& operator=(const Prenotazione&) = delete;

    bool pronta() const { return m_aperto; }

    // Whether the number is taken in the register: 1 taken, 0 free, -1 a failed read (reported).
    // Only "not found" makes a number free.
    int occupato(qint64 numero) const
    {
        const QString regprot
            = m_registro + QString::number(numero).rightJustified(5, QLatin1Char('0'));
        QString valore, chiave;
        gEsitoArchivio = VmxGet(hIa, 11, 1, regprot, valore, chiave, rIa);
        if (gEsitoArchivio == vmx::NON_TROVATO) return 0;
        // A revision that keeps its number finds its own record under that key; this must count as
        // free, or the document could not be saved again under the same protocol.
        if (gEsitoArchivio == 0) return regprot == m_proprio ? 0 : 1;
        SegnalaErroreArchivio(OpLettura, catalogo::ia.numero, m_posizione);
        return -1;
    }

private:
    QString m_registro;
    QString m_proprio;
    QString m_chiave;
    int m_posizione;
    bool m_bloccato = false;
    bool m_aperto = false;
};

// The number the document gets: the one typed, or after Yes the first free one above it.
std::optional<EsitoAcquisto> fissaProtocollo(DocumentoAcquisto& d, const Prenotazione& prenotazione)
{
    // A free number leaves the document as typed. If 41 is typed and 41 and 42 are taken, Yes
    // moves on to 43 and writes it back into the document, from which the journal and register
    // lines take it.
    qint64 numero = qint64(Val(d.protocollo));
    int occupato = prenotazione.occupato(numero);
    if (occupato < 0) return EsitoAcquisto {};
    if (occupato == 0) return std::nullopt;
    Beep();
    const int risposta = MsgBox(QStringLiteral("Un'altra registrazione è stata nel frattempo "
                                               "effettuata con il numero di protocollo inserito. "
                                               "Si vuole effettuare la registrazione con il primo "
                                               "numero successivo disponibile ?"),
        vbYesNo + vbQuestion, QStringLiteral("Zelvo"));
    // Anything but Yes gives up with the typed number unchanged and the protocol as the field to
    // return to.
    if (risposta != vbYes) return EsitoAcquisto { Esito::Abbandonato, Campo::Protocollo };
    do {
        // The limit is tested before the read, because a longer number would no longer fit the
        // five digits of the register key.
        if (++numero > kMassimoProtocollo) {
            EsitoAcquisto pieno
                = errore(QStringLiteral("Nessun numero di protocollo libero fino a 99999"),
                    Campo::Protocollo);
            pieno.oltreIlMassimo = true;
            return pieno;
        }
        occupato = prenotazione.occupato(numero);
        if (occupato < 0) return EsitoAcquisto {};
    } while (occupato != 0);
    d.protocollo = QString::number(numero);
    gNumeroProtocollo = qint32(numero);
    return std::nullopt;
}

// The journal lines, the typed rows and the fields every line shares; `righeMovimenti` gets, per
// journal line, the grid row that named its account (-1: the supplier, -2: a VAT account).
primanota::Registrazione registrazione(const DocumentoAcquisto& d, const Profilo& p,
    const QList<int>& indetraibili, QList<int>& righeMovimenti)
{
    const PosizioniAcquisto& pos = p.posizioni;
    primanota::Registrazione r;
    r.testata.datareg = DataInArchivio(d.datareg);
    r.testata.numdoc = zeri(d.numdoc, 6);
    r.testata.datadoc = DataInArchivio(d.datadoc);
    r.testata.protocollo = zeri(d.protocollo, 5);
    // Archive date followed by the five-digit protocol, so it has to be built after both.
    r.testata.datanumero = r.testata.datareg + r.testata.protocollo;
    r.testata.tipo = fattura(p) ? QStringLiteral("fa") : QStringLiteral("ca");
    r.testata.registro = d.registro;
    r.posSblocco = pos.sblocco;

    // The supplier line carries the whole total, VAT included: on the credit side for an invoice,
    // on the debit side for a credit note, which also refers to the original invoice by date and
    // number.
    primanota::Movimento fornitore;
    fornitore.conto = d.fornitore;
    (fattura(p) ? fornitore.avere : fornitore.dare) = d.importo;
    fornitore.descrizione = d.descrizione;
    if (!fattura(p)) fornitore.riferimento = DataInArchivio(d.rifData) + zeri(d.rifNumero, 6);
    fornitore.contatore = pos.numeroFornitore;
    fornitore.posConto = pos.contoFornitore;
    fornitore.posScrittura = pos.rigaFornitore;
    r.movimenti.append(fornitore);
    // This list must grow in step with r.movimenti, since RegistraAcquisto uses the position of a
    // movement to look up its grid row.
    righeMovimenti = { -1 };

    QList<vendite::Gruppo> conti;
    double detraibile = 0;
    double indetraibile = 0;
    // Each row gives its taxable amount to its account and its whole VAT to one of two totals,
    // deductible or not.
    for (int i = 0; i < kRighe; ++i) {
        const RigaDocumento& riga = d.righe[i];
        conti.append({ riga.contropartita, riga.valoreImponibile, 0 });
        (indetraibili.contains(i) ? indetraibile : detraibile) += riga.valoreIva;
    }
    for (const vendite::Gruppo& g : vendite::Raggruppa(conti)) {
        // Rows without an account, and accounts whose rows cancel out, get no journal line.
        if (g.chiave.isEmpty() || g.imponibile == 0) continue;
        // The sign picks the side, and the amount is then stored as positive. For an invoice 500
        // is a debit and -500 a credit; for a credit note 500 is a credit and -500 a debit.
        const bool dare = fattura(p) == (g.imponibile > 0);
        primanota::Movimento m;
        m.conto = g.chiave;
        (dare ? m.dare : m.avere) = std::abs(g.imponibile);
        m.descrizione = d.descrizione;
        m.contatore = pos.numeroContropartita;
        m.posConto = pos.contoContropartita;
        m.posScrittura = pos.rigaContropartita;
        r.movimenti.append(m);
        // Finds the first grid row that named this account. The loop has no bound of its own: it
        // ends because the group key comes from these same rows, compared without trailing blanks.
        int riga = 0;
        while (primanota::SenzaBlanchiFinali(d.righe[riga].contropartita) != g.chiave) ++riga;
        righeMovimenti.append(riga);
    }
    const auto iva
        = [&](const QString& conto, double totale, PosizioniContatore numero, int scrittura) {
              // No VAT of this sort means no line. Otherwise an invoice total of 2000 is a debit
              // and -2000 a credit of 2000.
              if (totale == 0) return;
              primanota::Movimento m;
              m.numeroConto = conto;
              // A credit note takes its VAT back on the credit side, whatever the sign.
              if (fattura(p) && totale > 0)
                  m.dare = totale;
              else
                  m.avere = fattura(p) ? -totale : totale;
              m.descrizione = d.descrizione;
              m.contatore = numero;
              m.posConto = pos.contoContropartita;
              m.posScrittura = scrittura;
              r.movimenti.append(m);
              righeMovimenti.append(-2);
          };
    iva(kIvaAcquisti, detraibile, pos.numeroIva, pos.rigaIva);
    iva(kIvaIndetraibile, indetraibile, pos.numeroIndetraibile, pos.rigaIndetraibile);

    // The rows are also kept as typed, because the movements above have merged those that share an
    // account.
    r.digitate = primanota::RigheDigitate(d.righe, pos.numeroDigitata, pos.rigaDigitata);
    return r;
}

// The rows whose VAT code is non-deductible, and the rates by code as the register lines group
// them (trailing blanks aside); a code no longer in the table is refused with the focus on it,
// a table that could not be read has been told.
std::optional<EsitoAcquisto> codiciIva(const DocumentoAcquisto& d, const Profilo& p,
    QList<int>& indetraibili, QHash<QString, double>& aliquote)
{
    // Emptied first, so the result depends only on this call; the codes are read once before the
    // lock and again just before writing.
    indetraibili.clear();
    aliquote.clear();
    for (int i = 0; i < kRighe; ++i) {
        const QString& codice = d.righe[i].codiva;
        if (primanota::CampoVuoto(codice)) continue;
        RecCiva iva;
        QString valore, chiave;
        const EsitoChiave letto = LetturaChiave(VmxGet(hCiva, 1, 1, codice, valore, chiave, iva),
            catalogo::civa.numero, p.posizioni.rigaRegistro);
        if (letto == EsitoChiave::Fallita) return EsitoAcquisto {};
        if (letto == EsitoChiave::Assente)
            return rifiuto(QString(), QString(), Campo::CodiceIva, i);
        if (iva.indetraibile > 0) indetraibili.append(i);
        // The key must have the same form as the group keys used in completaRegistro; with blanks
        // left on, the lookup there would miss and yield a rate of 0.
        aliquote.insert(primanota::SenzaBlanchiFinali(codice), iva.aliquota);
    }
    return std::nullopt;
}

// Under the lock on "mc", before anything is written: the supplier is still a supplier, every
// VAT code still in the table, and the register lines take the supplier's number and the rates.
bool completaRegistro(primanota::Registrazione& r, const DocumentoAcquisto& d, const Profilo& p,
    QString& pagamento, EsitoAcquisto& esito)
{
    // The supplier is read again because the chart may have changed since the first check. This
    // read also yields the key that the register lines carry as their account.
    RecPc fornitore;
    QString valore, numeroFornitore;
    gEsitoArchivio = VmxGet(hPc, 1, 1, d.fornitore, valore, numeroFornitore, fornitore);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, p.posizioni.contoFornitore);
    if (gEsitoArchivio != 0) return false;
    if (!livelloFornitore(fornitore)) {
        // The callback can only answer true or false, so the reason for a refusal travels through
        // `esito`, which RegistraAcquisto looks at afterwards.
        esito = rifiuto(QString(), QString(), Campo::Fornitore);
        return false;
    }
    // Only an invoice can produce due dates. An empty payment leaves the extra block unrequested
    // and later makes the closing step skip the due dates.
    pagamento = fattura(p) ? fornitore.pagamento : QString();
    if (!pagamento.isEmpty()) r.altriBlocchi = { QStringLiteral("scafornrd") };

    QList<int> indetraibili;
    QHash<QString, double> aliquote;
    if (auto e = codiciIva(d, p, indetraibili, aliquote)) {
        esito = *e;
        return false;
    }
    QList<vendite::Gruppo> codici;
    for (const RigaDocumento& riga : d.righe)
        codici.append({ riga.codiva, riga.valoreImponibile, riga.valoreIva });
    // One register line for each VAT code: two rows with the same code and taxable amounts of 1000
    // and 500 give a single line of 1500.
    for (const vendite::Gruppo& g : vendite::Raggruppa(codici)) {
        if (g.imponibile == 0) continue;
        primanota::DatiRigaIva dati;
        // The month is cut out of the typed date: "15/03/1999" gives "03". The register lines take
        // their dates as typed, whereas the journal header has them converted.
        dati.mese = d.datareg.mid(3, 2);
        dati.protocollo = r.testata.protocollo;
        dati.numdoc = r.testata.numdoc;
        dati.datadoc = d.datadoc;
        dati.conto = numeroFornitore;
        // In the register a credit note is told by its sign, not by a side: a taxable amount of
        // 1000 is passed as -1000.
        dati.imponibile = fattura(p) ? g.imponibile : opposto(g.imponibile);
        dati.codiva = g.chiave;
        dati.aliquota = aliquote.value(g.chiave);
        dati.importoiva = fattura(p) ? g.iva : opposto(g.iva);
        dati.registro = d.registro;
        dati.datareg = d.datareg;
        primanota::RigaRegistro linea = primanota::RigaIva(primanota::TipoRegistro::Acquisti, dati);
        linea.posContatore = p.posizioni.numeroRegistro;
        linea.posScrittura = p.posizioni.rigaRegistro;
        r.registro.append(linea);
    }
    return true;
}

} // namespace

// Lire and euro profiles differ only in mode, and this code merely asks whether the mode is a
// revision, so both kinds of entry follow the same path.
const Profilo kMCFA { Tipo::Fattura, Modo::Lire, kPosizioniFattura };
const Profilo kMCFA3 { Tipo::Fattura, Modo::Euro, kPosizioniFattura };
const Profilo kMCFA2 { Tipo::Fattura, Modo::Revisione, kPosizioniRevisioneFattura };
const Profilo kmcca { Tipo::NotaCredito, Modo::Lire, kPosizioniNota };
const Profilo kmcca3 { Tipo::NotaCredito, Modo::Euro, kPosizioniNota };
const Profilo kmcca2 { Tipo::NotaCredito, Modo::Revisione, kPosizioniRevisioneNota };

// `revisione` is null for a new entry. The document can come back changed even when nothing was
// saved, with the document date filled in or a new protocol number.
EsitoAcquisto RegistraAcquisto(DocumentoAcquisto& d, const Profilo& p, const Revisione* revisione)
{
    if (auto e = controlla(d, p)) return *e;
    QList<int> indetraibili;
    QHash<QString, double> aliquote;
    // Read before any lock is taken, so a wrong code is sent back to the user without holding up
    // the register. The split into deductible and non-deductible VAT used for the journal lines
    // comes from this call.
    if (auto e = codiciIva(d, p, indetraibili, aliquote)) return *e;

    const PosizioniAcquisto& pos = p.posizioni;
    // Must stay alive until Registra has returned: its destructor releases the counter, after
    // which somebody else could take the number just chosen.
    Prenotazione prenotazione(
        d.registro, revisione ? revisione->regprot : QString(), pos.rigaRegistro);
    if (!prenotazione.pronta()) return {};
    if (auto e = fissaProtocollo(d, prenotazione)) return *e;

    Clessidra clessidra;
    QList<int> righeMovimenti;
    primanota::Registrazione r = registrazione(d, p, indetraibili, righeMovimenti);
    // The old registration is removed by the same call that writes the new one; with an empty
    // number there is nothing to remove.
    if (revisione && !revisione->rimozione.numreg.isEmpty()) r.rimuove(revisione->rimozione);
    EsitoAcquisto esito;
    QString pagamento;
    // Fills `pagamento`, which the closing step reads, so it has to run first. The revision's own
    // hook comes last, sees the completed registration and can still stop the writing by returning
    // false.
    r.primaDiScrivere = [&](primanota::Registrazione& reg) {
        if (!completaRegistro(reg, d, p, pagamento, esito)) return false;
        return !revisione || !revisione->primaDellaScrittura || revisione->primaDellaScrittura(reg);
    };
    // The protocol counter and the due dates belong to the same unit: a document never stands
    // without them, nor they without the document.
    r.chiusura = [&] {
        // A revision leaves the counter alone. For an entry the global is set here again, because
        // fissaProtocollo sets it only when it has moved to another number.
        if (p.modo != Modo::Revisione) {
            gNumeroProtocollo = qint32(Val(d.protocollo));
            if (!RegistraProtocollo({ pos.protocollo, pos.protocollo })) return false;
        }
        if (pagamento.isEmpty()) return true;
        return GeneraScadenze(d.fornitore, d.importo, r.testata.numdoc, r.testata.datadoc);
    };

    const primanota::Esito scritta = primanota::Registra(r);
    if (scritta.riuscita) return { Esito::Registrato, Campo::Nessuno, -1, scritta.numreg };
    // A refusal raised in the callback names its field and takes precedence over a missing
    // account.
    if (esito.campo != Campo::Nessuno) return esito;
    if (scritta.contoMancante >= 0) {
        // With a supplier, one account from grid row 0 and a VAT line, the list is -1, 0, -2:
        // missing movement 1 leads back to the account in row 0. A VAT account or an unknown
        // position gives -2 and names no field.
        const int riga = righeMovimenti.value(scritta.contoMancante, -2);
        if (riga == -1) return { Esito::Rifiutato, Campo::Fornitore };
        if (riga >= 0) return { Esito::Rifiutato, Campo::Contropartita, riga };
    }
    return {};
}

void SvuotaDopoRegistrazione(DocumentoAcquisto& d)
{
    // Date, description and register carry over to the next document; starting from a fresh object
    // resets all the rest, including fields added later.
    DocumentoAcquisto vuoto;
    vuoto.datareg = d.datareg;
    vuoto.descrizione = d.descrizione;
    vuoto.registro = d.registro;
    d = vuoto;
}

} // namespace acquisti
