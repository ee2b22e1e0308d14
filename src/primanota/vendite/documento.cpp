/*
 * Checks a sales document and turns it into a journal registration with its register lines and
 * typed rows; the Descrittore decides checks, sides, signs and reporting positions. Controlla
 * comes first and works on the typed data. Scrivi then builds the journal part, opens the register
 * archive and hands the whole to primanota::Registra, which calls completaRegistro back to repeat
 * the checks that may have gone stale and to add the register lines. A refusal travels in the
 * EsitoDocumento shared with that callback; when it names no box, contoMancante looks for one.
 */
#include "primanota/vendite/documento.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/clessidra.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "primanota/controllorighe.h"
#include "primanota/registrazione.h"
#include "primanota/rigaiva.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vendite {

namespace {

const QString kMascheraVuota = QStringLiteral("__/__/____");

// An amount with its sign turned as the document wants; an exempt group stays 0, never -0.
double segnato(double importo, double segno)
{
    const double v = importo * segno;
    // 0 * -1 gives -0, which still compares equal to 0, so the literal replaces it.
    return v == 0 ? 0.0 : v;
}

EsitoDocumento rifiuto(const QString& testo, const QString& titolo, Campo campo, int riga = -1)
{
    // With an empty testo the beep is the sole signal, and the caller goes by campo.
    Beep();
    if (!testo.isEmpty()) MsgBox(testo, vbExclamation, titolo);
    return { false, campo, riga };
}

EsitoDocumento errore(const QString& testo, Campo campo, int riga = -1)
{
    return rifiuto(testo, QStringLiteral("Errore"), campo, riga);
}

EsitoDocumento controllaRiga(const RigaDocumento& r, int i)
{
    // This local hides the function rifiuto inside the body, so the refusal goes through errore.
    const auto rifiuto
        = primanota::ControllaRiga(r.contropartita, r.valoreImponibile, r.codiva, r.valoreIva);
    if (!rifiuto) return { true };
    const Campo campo = rifiuto->campo == primanota::CampoRiga::Contropartita ? Campo::Contropartita
        : rifiuto->campo == primanota::CampoRiga::Imponibile                  ? Campo::Imponibile
                                                                              : Campo::CodiceIva;
    return errore(rifiuto->messaggio, campo, i);
}

EsitoDocumento controlla(const Documento& d, const Descrittore& k, Controllo c)
{
    switch (c) {
    case Controllo::Conto:
        if (d.conto.isEmpty()) return errore(k.messaggioConto, Campo::Cliente);
        break;
    case Controllo::ContoEsistente: {
        RecPc conto;
        QString valore, chiave;
        const EsitoChiave esito = LetturaChiave(VmxGet(hPc, 1, 1, d.conto, valore, chiave, conto),
            catalogo::pc.numero, k.pos.contoConto);
        // A chart that could not be read has been told: the account is not called missing.
        if (esito == EsitoChiave::Fallita) return { false };
        // The account must exist and be of the descriptor's level; completaRegistro asks the same
        // again under the lock.
        if (esito == EsitoChiave::Assente || conto.livello != k.livelloConto)
            return rifiuto(QString(), QString(), Campo::Cliente);
        break;
    }
    case Controllo::Numero:
        // Val gives 0 for an empty box as for a typed 0, so both are refused.
        if (Val(d.numdoc) == 0)
            return errore(
                QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"), Campo::NumDoc);
        break;
    case Controllo::Importo:
        // The text is tested too, so an empty box is refused even if importo still holds an
        // amount.
        if (d.importo == 0 || d.importoTesto.isEmpty())
            return errore(k.messaggioImporto, Campo::Importo);
        break;
    case Controllo::RiferimentoNumero:
        if (Val(d.riferimentoNumero) == 0)
            return errore(QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA "
                                         "(NUMERO FATTURA)"),
                Campo::RiferimentoNumero);
        break;
    case Controllo::RiferimentoData: {
        if (Val(d.riferimentoData) == 0)
            return errore(QStringLiteral("NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA "
                                         "(DATA FATTURA)"),
                Campo::RiferimentoData);
        // The partita must name a real date, or the credit never meets its invoice.
        QString copia = d.riferimentoData;
        if (!ControllaData(copia)) return { false, Campo::RiferimentoData };
        break;
    }
    case Controllo::Quadratura: {
        // Total and rows must agree exactly, without tolerance: 120000 against 100000 + 19000
        // refuses and shows 1000. No single box is at fault, hence Nessuno.
        double righe = 0;
        for (const RigaDocumento& r : d.righe) righe += r.valoreImponibile + r.valoreIva;
        const double differenza = std::abs(d.importo - righe);
        if (differenza != 0)
            return rifiuto(Str(differenza), QStringLiteral("SBILANCIO"), Campo::Nessuno);
        break;
    }
    case Controllo::Righe:
        // The first refused row ends the check, and its index goes out with the result.
        for (int i = 0; i < kRighe; ++i) {
            const EsitoDocumento esito = controllaRiga(d.righe[i], i);
            if (!esito.riuscita) return esito;
        }
        break;
    }
    return { true };
}

primanota::Movimento movimento(
    const Documento& d, PosizioniContatore contatore, int posConto, int posScrittura)
{
    primanota::Movimento m;
    m.descrizione = d.descrizione;
    m.contatore = contatore;
    m.posConto = posConto;
    m.posScrittura = posScrittura;
    return m;
}

// The journal lines, the typed rows and the fields every line shares; the register lines wait
// for the reads made under the lock.
primanota::Registrazione registrazione(const Documento& d, const Descrittore& k)
{
    const PosizioniDocumento& p = k.pos;
    primanota::Registrazione r;
    r.testata.datareg = DataInArchivio(d.datareg);
    r.testata.numdoc = Numero6(d.numdoc);
    r.testata.datadoc = DataInArchivio(d.datadoc);
    r.testata.tipo = k.tipo;
    r.testata.registro = d.registro;
    r.posSblocco = p.sblocco;

    // The total is the first line, in dare for a positive segno and in avere otherwise, with
    // revenues and VAT opposite. An invoice of 119000 gives 119000 dare against 100000 and 19000
    // avere.
    primanota::Movimento totale = movimento(d, p.numeroConto, p.contoConto, p.rigaConto);
    totale.conto = d.conto;
    (k.segno > 0 ? totale.dare : totale.avere) = d.importo;
    // Only a credit note names another document: the invoice it credits.
    if (!d.riferimentoData.isEmpty()) {
        // The archived date followed by the six-digit number: for invoice 12 the reference ends in
        // 000012.
        totale.riferimento = DataInArchivio(d.riferimentoData) + Numero6(d.riferimentoNumero);
    }
    r.movimenti.append(totale);

    QList<Gruppo> conti;
    double iva = 0;
    for (const RigaDocumento& riga : d.righe) {
        // VAT stays 0 in these groups because it is summed apart in iva and posted as a single
        // line.
        conti.append({ riga.contropartita, riga.valoreImponibile, 0 });
        iva += riga.valoreIva;
    }
    for (const Gruppo& g : Raggruppa(conti)) {
        // Raggruppa puts out a blank group even when no row feeds it, so it is skipped here. An
        // account whose rows cancel out gets a line just when ogniContropartita is set.
        if (g.chiave.isEmpty() || (!k.ogniContropartita && g.imponibile == 0)) continue;
        primanota::Movimento m
            = movimento(d, p.numeroContropartita, p.contoContropartita, p.rigaContropartita);
        m.conto = g.chiave;
        // The side the revenue stands on for this document.
        const double ricavo = segnato(g.imponibile, k.segno);
        // With ogniContropartita the amount stays in avere with its sign. Otherwise the sign picks
        // the side: a ricavo of -5000 becomes 5000 dare.
        if (k.ogniContropartita) {
            m.avere = ricavo;
        } else {
            m.avere = ricavo > 0 ? ricavo : 0;
            m.dare = ricavo < 0 ? -ricavo : 0;
        }
        r.movimenti.append(m);
    }
    if (iva != 0) {
        // This line names its account through numeroConto, while the total and the revenues fill
        // conto.
        primanota::Movimento m = movimento(d, p.numeroIva, p.contoContropartita, p.rigaIva);
        m.numeroConto = k.contoIva;
        (k.segno > 0 ? m.avere : m.dare) = iva;
        r.movimenti.append(m);
    }

    r.digitate = primanota::RigheDigitate(d.righe, p.numeroDigitata, p.rigaDigitata);
    return r;
}

// Makes the register line of one VAT code. Its amounts follow segnoRegistro, which is separate
// from the journal's segno: with -1, a group of 100000 and 19000 enters as -100000 and -19000.
primanota::RigaRegistro rigaRegistro(const Documento& d, const Descrittore& k, const Gruppo& g,
    const QString& numeroConto, double aliquota)
{
    const QString numero5 = Numero5(d.numdoc);
    primanota::DatiRigaIva dati;
    // Sales lines take the month from datareg and carry the account and the registration date;
    // receipts lines carry neither. In dd/mm/yyyy, mid(3, 2) of 15/03/2001 is 03.
    const bool vendite = k.registro == Registro::Vendite;
    // The receipts register goes by the month of the document.
    dati.mese = (vendite ? d.datareg : d.datadoc).mid(3, 2);
    dati.numdoc = numero5;
    dati.datadoc = d.datadoc;
    dati.imponibile = segnato(g.imponibile, k.segnoRegistro);
    dati.codiva = g.chiave;
    dati.aliquota = aliquota;
    dati.importoiva = segnato(g.iva, k.segnoRegistro);
    dati.registro = d.registro;
    if (vendite) {
        dati.conto = numeroConto;
        dati.datareg = d.datareg;
    }
    primanota::RigaRegistro linea = primanota::RigaIva(
        vendite ? primanota::TipoRegistro::Vendite : primanota::TipoRegistro::Corrispettivi, dati);
    linea.posContatore = k.pos.numeroRegistro;
    linea.posScrittura = k.pos.rigaRegistro;
    return linea;
}

// Under the lock, before anything is written: the number is still free in the sales register
// (the receipts have made sure under their register's lock), the account of the total is still
// of its level, every VAT code is still in the table; then the register lines take the account's
// number and the rates as those reads found them.
bool completaRegistro(primanota::Registrazione& r, const Documento& d, const Descrittore& k,
    const Completamento& c, EsitoDocumento& esito)
{
    QString valore, chiave;
    if (k.registro == Registro::Vendite) {
        // The key is the register followed by the five-digit number: register 1 and number 42 give
        // 100042.
        const QString regnum = d.registro + Numero5(d.numdoc);
        RecIv trovata;
        gEsitoArchivio = VmxGet(hIv, 10, 1, regnum, valore, chiave, trovata);
        // A revision can still find the line it is about to replace; without this, saving under
        // the same number would be refused.
        if (gEsitoArchivio == 0 && regnum == ChiaveSostituita(c, catalogo::iv))
            gEsitoArchivio = vmx::NON_TROVATO;
        if (gEsitoArchivio == 0) {
            esito = errore(QStringLiteral("Fattura già registrata"), Campo::NumDoc);
            return false;
        }
        if (gEsitoArchivio != vmx::NON_TROVATO) {
            SegnalaErroreArchivio(OpLettura, catalogo::iv.numero, k.pos.rigaRegistro);
            return false;
        }
    }

    RecPc conto;
    QString numeroConto;
    // numeroConto receives the account's primary key, which sales lines then carry. A missing
    // account returns false with esito untouched, and Scrivi looks for its box through
    // contoMancante.
    gEsitoArchivio = VmxGet(hPc, 1, 1, d.conto, valore, numeroConto, conto);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, k.pos.contoConto);
    if (gEsitoArchivio != 0) return false;
    if (conto.livello != k.livelloConto) {
        esito = rifiuto(QString(), QString(), Campo::Cliente);
        return false;
    }

    QList<Gruppo> codici;
    // The rates by code as the register lines group them (trailing blanks aside).
    QHash<QString, double> aliquote;
    for (int i = 0; i < kRighe; ++i) {
        const RigaDocumento& riga = d.righe[i];
        codici.append({ riga.codiva, riga.valoreImponibile, riga.valoreIva });
        // The row is already in codici and joins the blank group; there is just no code to look
        // up.
        if (primanota::CampoVuoto(riga.codiva)) continue;
        RecCiva codice;
        const EsitoChiave letto
            = LetturaChiave(VmxGet(hCiva, 1, 1, riga.codiva, valore, chiave, codice),
                catalogo::civa.numero, k.pos.rigaRegistro);
        if (letto == EsitoChiave::Fallita) return false;
        if (letto == EsitoChiave::Assente) {
            esito = rifiuto(QString(), QString(), Campo::CodiceIva, i);
            return false;
        }
        // Raggruppa trims its keys in the same way. Stored under the raw text, a code with
        // trailing blanks would be missed below and value() would give a rate of 0.
        aliquote.insert(primanota::SenzaBlanchiFinali(riga.codiva), codice.aliquota);
    }
    for (const Gruppo& g : Raggruppa(codici)) {
        // Taxable amounts of 5000 and -5000 under one code cancel out and write no line. The test
        // also drops the blank group when it is empty.
        if (g.imponibile == 0) continue;
        r.registro.append(rigaRegistro(d, k, g, numeroConto, aliquote.value(g.chiave)));
    }
    return true;
}

// After a refusal of the writer: the box of the first account no longer in the chart.
EsitoDocumento contoMancante(const Documento& d)
{
    QString valore, chiave;
    RecPc conto;
    // Just NON_TROVATO points to a box; another code does not prove the account missing. If no
    // account is found missing, the result names no box.
    if (VmxGet(hPc, 1, 1, d.conto, valore, chiave, conto) == vmx::NON_TROVATO)
        return { false, Campo::Cliente };
    for (int i = 0; i < kRighe; ++i) {
        const QString& c = d.righe[i].contropartita;
        if (!primanota::CampoVuoto(c)
            && VmxGet(hPc, 1, 1, c, valore, chiave, conto) == vmx::NON_TROVATO)
            return { false, Campo::Contropartita, i };
    }
    return { false };
}

} // namespace

QList<Gruppo> Raggruppa(const QList<Gruppo>& righe)
{
    // The list starts with a blank group, present even when righe is empty; the others follow in
    // order of first appearance. Rows of A 100, A with a trailing blank 50 and B 20 give blank 0,
    // A 150, B 20.
    QList<Gruppo> gruppi { Gruppo {} };
    for (const Gruppo& r : righe) {
        const QString chiave = primanota::SenzaBlanchiFinali(r.chiave);
        auto it = std::find_if(gruppi.begin(), gruppi.end(),
            [&chiave](const Gruppo& g) { return g.chiave == chiave; });
        if (it == gruppi.end()) {
            gruppi.append({ chiave, r.imponibile, r.iva });
        } else {
            it->imponibile += r.imponibile;
            it->iva += r.iva;
        }
    }
    return gruppi;
}

QString ChiaveSostituita(const Completamento& c, const Archivio& registro)
{
    // An empty string can stand for no old key, because the keys it is compared with contain at
    // least five digits.
    if (!c.sostituita) return QString();
    for (const primanota::RegistroRimosso& r : c.sostituita->registri)
        if (r.archivio == &registro) return r.chiave;
    return QString();
}

QString Numero6(const QString& numero)
{
    // The cast drops decimals and an empty box counts as 0, so 42 gives 000042 and nothing typed
    // gives 000000.
    return QString::number(qint64(Val(numero))).rightJustified(6, QLatin1Char('0'));
}

QString Numero5(const QString& numero)
{
    // Padding does not cut: 123456 keeps its six digits here.
    return QString::number(qint64(Val(numero))).rightJustified(5, QLatin1Char('0'));
}

Descrittore InRevisione(const Descrittore& k, int prima)
{
    // Type, checks, accounts and signs are copied; what changes is the treatment of an empty
    // document date and the reporting positions.
    Descrittore r = k;
    r.dataDaMascheraSola = true;
    const int p = prima;
    // Eighteen consecutive positions: with prima 492, numeroConto takes 492 and 493 and sblocco
    // 509. Inserting one in the middle shifts those after it.
    r.pos = { .numeroConto = { p, p + 1 },
        .contoConto = p + 2,
        .rigaConto = p + 3,
        .numeroContropartita = { p + 4, p + 5 },
        .contoContropartita = p + 6,
        .rigaContropartita = p + 7,
        .numeroIva = { p + 8, p + 9 },
        .rigaIva = p + 10,
        .numeroRegistro = { p + 11, p + 12 },
        .rigaRegistro = p + 13,
        .numeroDigitata = { p + 14, p + 15 },
        .rigaDigitata = p + 16,
        .sblocco = p + 17 };
    return r;
}

EsitoDocumento Controlla(Documento& d, const Descrittore& k)
{
    // With dataDaMascheraSola an empty date stays empty and goes to the check below. The date is
    // filled in the caller's document, so a later Scrivi on it writes the same one.
    if ((d.datadoc.isEmpty() && !k.dataDaMascheraSola) || d.datadoc == kMascheraVuota)
        d.datadoc = d.datareg;
    // The dates are checked again: a box left by a way that ran no check cannot reach the books.
    QString copia = d.datareg;
    // The checks get a copy, so whatever they do to it leaves the document's text as it was.
    if (!ControllaDataAnno(copia)) return { false, Campo::DataReg };
    copia = d.datadoc;
    if (!(k.dataDocumentoNellAnno ? ControllaDataAnno(copia) : ControllaData(copia)))
        return { false, Campo::DataDoc };
    // The descriptor's order decides which refusal the user meets first: receipts look at the
    // number before the account, and at the rows last.
    for (Controllo c : k.controlli) {
        const EsitoDocumento esito = controlla(d, k, c);
        if (!esito.riuscita) return esito;
    }
    return { true };
}

EsitoDocumento Scrivi(const Documento& d, const Descrittore& k, const Completamento& c)
{
    // The optional keeps the Clessidra alive until the function returns, on failing paths too, and
    // leaves it unbuilt when the descriptor turns it off.
    std::optional<Clessidra> clessidra;
    if (k.clessidra) clessidra.emplace();
    EsitoDocumento esito;
    primanota::Registrazione r = registrazione(d, k);
    // The callback refers to locals and arguments of Scrivi, so it must not be kept or called
    // after this function returns. Through esito it hands back the box it refused on.
    r.primaDiScrivere = [&d, &k, &c, &esito](primanota::Registrazione& reg) {
        return completaRegistro(reg, d, k, c, esito);
    };
    r.altriBlocchi = c.altriBlocchi;
    r.chiusura = c.chiusura;
    if (c.sostituita) r.rimuove(*c.sostituita);

    const bool vendite = k.registro == Registro::Vendite;
    // The archive must be open before Registra runs, because completaRegistro reads hIv from
    // inside it. hPc and hCiva are not opened here and must be open already.
    vendite ? ApriIv() : ApriIc();
    if (gEsitoArchivio != 0) return { false };
    const bool riuscita = primanota::Registra(r).riuscita;
    vendite ? ChiudiIv() : ChiudiIc();
    if (riuscita) return { true };
    // A box is set when completaRegistro refused on one. Other failures arrive as Nessuno, and an
    // account gone from the chart may be the cause.
    if (esito.campo != Campo::Nessuno) return esito;
    return contoMancante(d);
}

} // namespace vendite
