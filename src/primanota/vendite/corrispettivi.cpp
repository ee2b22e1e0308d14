#include "primanota/vendite/corrispettivi.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

namespace vendite {

namespace {

const QString kMascheraVuota = QStringLiteral("__/__/____");
constexpr PosizioniContatore kProtocollo { 2451, 2451 };

const Descrittore& descrittore(bool revisione)
{
    static const Descrittore k {
        .tipo = QStringLiteral("co"),
        .controlli = { Controllo::Numero, Controllo::Conto, Controllo::Importo,
            Controllo::Quadratura, Controllo::Righe },
        .messaggioConto = QStringLiteral("NON E' STATO INSERITO IL CONTO"),
        .messaggioImporto = QStringLiteral("NON E' STATO INSERITO L'IMPORTO "),
        .livelloConto = QStringLiteral("s"),
        .dataDocumentoNellAnno = true,
        .ogniContropartita = true,
        .contoIva = QStringLiteral("00013"),
        .registro = Registro::Corrispettivi,
        .pos = { .numeroConto = { 284, 285 },
            .contoConto = 286,
            .rigaConto = 287,
            .numeroContropartita = { 288, 289 },
            .contoContropartita = 290,
            .rigaContropartita = 291,
            .numeroIva = { 292, 293 },
            .rigaIva = 294,
            .numeroRegistro = { 295, 296 },
            .rigaRegistro = 297,
            .numeroDigitata = { 298, 299 },
            .rigaDigitata = 300,
            .sblocco = 301 },
    };
    // The revision's save leaves the mouse pointer as it is.
    static const Descrittore kRevisione = [] {
        Descrittore r = InRevisione(k, 492);
        r.clessidra = false;
        return r;
    }();
    return revisione ? kRevisione : k;
}

// The register's line with this number: 0 found, NON_TROVATO free, another code reported. The
// lines of `propria` (the register key of the receipts a revision replaces) count as free.
int cerca(const QString& registro, qint32 numero, const QString& propria, const Descrittore& k)
{
    QString valore, chiave;
    RecIc trovata;
    const QString regnum = registro + QString::number(numero).rightJustified(5, QLatin1Char('0'));
    gEsitoArchivio = VmxGet(hIc, 10, 1, regnum, valore, chiave, trovata);
    if (gEsitoArchivio == 0 && regnum == propria) gEsitoArchivio = vmx::NON_TROVATO;
    if (gEsitoArchivio != 0 && gEsitoArchivio != vmx::NON_TROVATO)
        SegnalaErroreArchivio(OpLettura, catalogo::ic.numero, k.pos.rigaRegistro);
    return gEsitoArchivio;
}

// Under the register's lock: the typed number, or after a Yes the first free one above it.
EsitoDocumento riservaNumero(
    Corrispettivo& c, qint32& numero, const QString& propria, const Descrittore& k)
{
    numero = qint32(Val(c.numdoc));
    int esito = cerca(c.registro, numero, propria, k);
    if (esito == 0) {
        Beep();
        const int risposta = MsgBox(
            QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero "
                           "di documento inserito. Si vuole effettuare la registrazione con il "
                           "primo numero successivo disponibile ?"),
            vbYesNo + vbQuestion, QStringLiteral("Zelvo"));
        if (risposta != vbYes) return { false, Campo::NumDoc };
        while (esito == 0) {
            if (numero >= kMassimoProtocollo) {
                NumeroOltreIlMassimo(kMassimoProtocollo);
                return { .riuscita = false, .campo = Campo::NumDoc, .oltreIlMassimo = true };
            }
            esito = cerca(c.registro, ++numero, propria, k);
        }
        c.numdoc = QString::number(numero);
    }
    if (esito != vmx::NON_TROVATO) return { false };
    return { true };
}

} // namespace

EsitoCorrispettivo RegistraCorrispettivi(Corrispettivo& c, const primanota::Rimozione* sostituita)
{
    const Descrittore& k = descrittore(sostituita != nullptr);
    if ((c.datadoc.isEmpty() && !k.dataDaMascheraSola) || c.datadoc == kMascheraVuota)
        c.datadoc = c.datareg;
    if (Val(c.registro) == 0) return { false };

    Documento d = ComeDocumento(c, c.sottoconto);
    EsitoDocumento esito = Controlla(d, k);
    if (!esito.riuscita) return esito;

    // The register's counter is locked before "mc" and held to the end of the unit, so that two
    // saves in one register follow one another from the check of the number on.
    gChiaveProtocollo = QStringLiteral("co") + c.registro;
    vmx::InizioTransazione();
    if (BloccaProtocollo() != 0) {
        SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, kProtocollo.lettura);
        vmx::AnnullaTransazione();
        return { false };
    }
    ApriIc();
    qint32 numero = 0;
    Completamento completamento;
    completamento.sostituita = sostituita;
    esito = gEsitoArchivio == 0
        ? riservaNumero(c, numero, ChiaveSostituita(completamento, catalogo::ic), k)
        : EsitoDocumento {};
    ChiudiIc();
    if (esito.riuscita) {
        d.numdoc = c.numdoc;
        gNumeroProtocollo = numero;
        // The counter is read again under its lock and only ever moves forward; a revision
        // leaves it as it is.
        if (!sostituita) completamento.chiusura = [] { return RegistraProtocollo(kProtocollo); };
        esito = Scrivi(d, k, completamento);
    }
    SbloccaProtocollo();
    if (!esito.riuscita) {
        vmx::AnnullaTransazione();
        return esito;
    }
    gEsitoArchivio = vmx::FineTransazione();
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpScrittura, catalogo::mc.numero, k.pos.sblocco);
        return { false };
    }
    return { true };
}

} // namespace vendite
