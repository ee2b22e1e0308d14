#include "primanota/vendite/fattura.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "archivio/scadenze.h"
#include "piattaforma/clessidra.h"
#include "piattaforma/messaggi.h"
#include "piattaforma/runtime.h"
#include "primanota/registrazione.h"

#include <cmath>

namespace vendite {

namespace {

const QString kMascheraVuota = QStringLiteral("__/__/____");
const QString kIvaVendite = QStringLiteral("00012");

// Where the error reporter names each call of the save.
constexpr PosizioniContatore kNumeroCliente { 233, 234 };
constexpr int kContoCliente = 235;
constexpr int kRigaCliente = 236;
constexpr PosizioniContatore kNumeroContropartita { 237, 238 };
constexpr int kContoContropartita = 239;
constexpr int kRigaContropartita = 240;
constexpr PosizioniContatore kNumeroIva { 241, 242 };
constexpr int kRigaIva = 243;
constexpr PosizioniContatore kNumeroRegistro { 244, 245 };
constexpr int kRigaRegistro = 246;
constexpr PosizioniContatore kNumeroDigitata { 247, 248 };
constexpr int kRigaDigitata = 250;
constexpr int kSblocco = 251;

// A box holding only blanks counts as empty: its row would otherwise reach no journal line.
bool vuoto(const QString& s)
{
    return s.trimmed().isEmpty();
}

QString senzaBlanchiFinali(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n);
}

EsitoFattura rifiuto(const QString& testo, const QString& titolo, Campo campo, int riga = -1)
{
    Beep();
    if (!testo.isEmpty()) MsgBox(testo, vbExclamation, titolo);
    return { false, campo, riga };
}

EsitoFattura errore(const QString& testo, Campo campo, int riga = -1)
{
    return rifiuto(testo, QStringLiteral("Errore"), campo, riga);
}

// Tests A to E of one row; a taxable or VAT amount other than 0, negative included, needs its
// counter-entry account and its VAT code, so that every registration balances.
EsitoFattura controllaRiga(const RigaDocumento& r, int i)
{
    if (r.valoreImponibile == 0 && !vuoto(r.contropartita))
        return errore(QStringLiteral("E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE"),
            Campo::Imponibile, i);
    if (r.valoreImponibile != 0 && vuoto(r.contropartita))
        return errore(QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA "),
            Campo::Contropartita, i);
    if (r.valoreImponibile != 0 && vuoto(r.codiva))
        return errore(QStringLiteral("E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA"),
            Campo::CodiceIva, i);
    if (r.valoreIva != 0 && vuoto(r.contropartita))
        return errore(QStringLiteral("E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA"),
            Campo::Contropartita, i);
    if (r.valoreIva != 0 && vuoto(r.codiva))
        return errore(QStringLiteral("E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA"),
            Campo::CodiceIva, i);
    return { true };
}

// The checks made before the lock is asked; `pagamento` receives the customer's payment terms.
EsitoFattura controlla(Fattura& f, QString& pagamento)
{
    if (f.datadoc.isEmpty() || f.datadoc == kMascheraVuota) f.datadoc = f.datareg;
    // The dates are checked again: a box left by a way that ran no check cannot reach the books.
    QString copia = f.datareg;
    if (!ControllaDataAnno(copia)) return { false, Campo::DataReg };
    copia = f.datadoc;
    if (!ControllaData(copia)) return { false, Campo::DataDoc };

    if (f.cliente.isEmpty())
        return errore(QStringLiteral("NON E' STATO INSERITO IL CLIENTE"), Campo::Cliente);
    RecPc cliente;
    QString valore, chiave;
    if (VmxGet(hPc, 1, 1, f.cliente, valore, chiave, cliente) != 0
        || cliente.livello != QLatin1String("c"))
        return rifiuto(QString(), QString(), Campo::Cliente);
    pagamento = cliente.pagamento;
    if (Val(f.numdoc) == 0)
        return errore(
            QStringLiteral("NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO"), Campo::NumDoc);
    if (f.importo == 0 || f.importoTesto.isEmpty())
        return errore(
            QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"), Campo::Importo);

    double righe = 0;
    for (const RigaDocumento& r : f.righe) righe += r.valoreImponibile + r.valoreIva;
    const double differenza = std::abs(f.importo - righe);
    if (differenza != 0)
        return rifiuto(Str(differenza), QStringLiteral("SBILANCIO"), Campo::Nessuno);

    for (int i = 0; i < kRighe; ++i) {
        const EsitoFattura esito = controllaRiga(f.righe[i], i);
        if (!esito.riuscita) return esito;
    }
    return { true };
}

// The journal lines, the typed rows and the fields every line shares; the register lines wait
// for the reads made under the lock.
primanota::Registrazione registrazione(const Fattura& f, const QString& numero6)
{
    primanota::Registrazione r;
    r.testata.datareg = DataInArchivio(f.datareg);
    r.testata.numdoc = numero6;
    r.testata.datadoc = DataInArchivio(f.datadoc);
    r.testata.tipo = QStringLiteral("fv");
    r.testata.registro = f.registro;
    r.posSblocco = kSblocco;

    primanota::Movimento cliente;
    cliente.conto = f.cliente;
    cliente.dare = f.importo;
    cliente.descrizione = f.descrizione;
    cliente.contatore = kNumeroCliente;
    cliente.posConto = kContoCliente;
    cliente.posScrittura = kRigaCliente;
    r.movimenti.append(cliente);

    QList<Gruppo> conti;
    double iva = 0;
    for (const RigaDocumento& riga : f.righe) {
        conti.append({ riga.contropartita, riga.valoreImponibile, 0 });
        iva += riga.valoreIva;
    }
    for (const Gruppo& g : Raggruppa(conti)) {
        if (g.chiave.isEmpty() || g.imponibile == 0) continue;
        primanota::Movimento m;
        m.conto = g.chiave;
        m.avere = g.imponibile > 0 ? g.imponibile : 0;
        m.dare = g.imponibile < 0 ? -g.imponibile : 0;
        m.descrizione = f.descrizione;
        m.contatore = kNumeroContropartita;
        m.posConto = kContoContropartita;
        m.posScrittura = kRigaContropartita;
        r.movimenti.append(m);
    }
    if (iva != 0) {
        primanota::Movimento m;
        m.numeroConto = kIvaVendite;
        m.avere = iva;
        m.descrizione = f.descrizione;
        m.contatore = kNumeroIva;
        m.posConto = kContoContropartita;
        m.posScrittura = kRigaIva;
        r.movimenti.append(m);
    }

    for (const RigaDocumento& riga : f.righe) {
        if (vuoto(riga.contropartita)) continue;
        primanota::RigaDigitata t;
        t.colonna1 = riga.contropartita;
        t.colonna2 = riga.imponibile;
        t.colonna3 = riga.codiva;
        t.colonna4 = riga.importoiva;
        t.contatore = kNumeroDigitata;
        t.posScrittura = kRigaDigitata;
        r.digitate.append(t);
    }
    return r;
}

// Under the lock, before anything is written: the number is still free in the register, every
// VAT code is still in the table, and the register lines take the customer's number and the
// rates.
bool completaRegistro(
    primanota::Registrazione& r, const Fattura& f, const QString& numero5, EsitoFattura& esito)
{
    const QString regnum = f.registro + numero5;
    QString valore, chiave;
    RecIv trovata;
    gEsitoArchivio = VmxGet(hIv, 10, 1, regnum, valore, chiave, trovata);
    if (gEsitoArchivio == 0) {
        esito = errore(QStringLiteral("Fattura già registrata"), Campo::NumDoc);
        return false;
    }
    if (gEsitoArchivio != vmx::NON_TROVATO) {
        SegnalaErroreArchivio(OpLettura, catalogo::iv.numero, kRigaRegistro);
        return false;
    }

    RecPc cliente;
    QString numeroCliente;
    gEsitoArchivio = VmxGet(hPc, 1, 1, f.cliente, valore, numeroCliente, cliente);
    SegnalaErroreArchivio(OpLettura, catalogo::pc.numero, kContoCliente);
    if (gEsitoArchivio != 0) return false;

    QList<Gruppo> codici;
    for (int i = 0; i < kRighe; ++i) {
        const RigaDocumento& riga = f.righe[i];
        codici.append({ riga.codiva, riga.valoreImponibile, riga.valoreIva });
        if (vuoto(riga.codiva)) continue;
        RecCiva codice;
        if (VmxGet(hCiva, 1, 1, riga.codiva, valore, chiave, codice) != 0) {
            esito = rifiuto(QString(), QString(), Campo::CodiceIva, i);
            return false;
        }
    }
    for (const Gruppo& g : Raggruppa(codici)) {
        if (g.imponibile == 0) continue;
        RecCiva codice;
        VmxGet(hCiva, 1, 1, g.chiave, valore, chiave, codice);
        RecIv riga;
        riga.mese = f.datareg.mid(3, 2);
        riga.numdoc = numero5;
        riga.datadoc = f.datadoc;
        riga.cliente = numeroCliente;
        riga.imponibile = g.imponibile;
        riga.codiva = g.chiave;
        riga.aliquota = Str(codice.aliquota);
        riga.importoiva = g.iva;
        riga.registro = f.registro;
        riga.regnum = regnum;
        riga.datareg = f.datareg;
        primanota::RigaRegistro linea;
        linea.handle = &hIv;
        linea.archivio = catalogo::iv.numero;
        linea.contatore = QStringLiteral("iv");
        linea.record = vmx::inValori(riga);
        linea.posContatore = kNumeroRegistro;
        linea.posScrittura = kRigaRegistro;
        r.registro.append(linea);
    }
    return true;
}

// After a refusal of the writer: the box of the first account no longer in the chart.
EsitoFattura contoMancante(const Fattura& f)
{
    QString valore, chiave;
    RecPc conto;
    if (VmxGet(hPc, 1, 1, f.cliente, valore, chiave, conto) == vmx::NON_TROVATO)
        return { false, Campo::Cliente };
    for (int i = 0; i < kRighe; ++i) {
        const QString& c = f.righe[i].contropartita;
        if (!vuoto(c) && VmxGet(hPc, 1, 1, c, valore, chiave, conto) == vmx::NON_TROVATO)
            return { false, Campo::Contropartita, i };
    }
    return { false };
}

} // namespace

QList<Gruppo> Raggruppa(const QList<Gruppo>& righe)
{
    QList<Gruppo> gruppi { Gruppo {} };
    for (const Gruppo& r : righe) {
        const QString chiave = senzaBlanchiFinali(r.chiave);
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

EsitoFattura RegistraFattura(Fattura& f)
{
    QString pagamento;
    EsitoFattura esito = controlla(f, pagamento);
    if (!esito.riuscita) return esito;

    Clessidra clessidra;
    const qint64 numero = qint64(Val(f.numdoc));
    const QString numero5 = QString::number(numero).rightJustified(5, QLatin1Char('0'));
    primanota::Registrazione r
        = registrazione(f, QString::number(numero).rightJustified(6, QLatin1Char('0')));
    r.primaDiScrivere = [&f, &numero5, &esito](primanota::Registrazione& reg) {
        return completaRegistro(reg, f, numero5, esito);
    };
    if (!pagamento.isEmpty())
        r.altriBlocchi = { QStringLiteral("scaclird"), QStringLiteral("scaclitr") };
    // The due dates belong to the same unit: an invoice never stands without them.
    const QString numeroScadenze = f.registro + numero5;
    const QString dataScadenze = DataInArchivio(f.datadoc);
    r.chiusura = [&f, &numeroScadenze, &dataScadenze] {
        return GeneraScadenze(f.cliente, f.importo, numeroScadenze, dataScadenze);
    };

    ApriIv();
    if (gEsitoArchivio != 0) return { false };
    const bool riuscita = primanota::Registra(r).riuscita;
    ChiudiIv();
    if (riuscita) return { true };
    if (esito.campo != Campo::Nessuno) return esito;
    return contoMancante(f);
}

} // namespace vendite
