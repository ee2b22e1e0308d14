/*
 * Hands out consecutive numbers from counter records: each is read into rPr, raised, and written
 * back from wPr. A result of 0 means that no number was obtained, and gEsitoArchivio holds the
 * code of the last recorded operation. PrendiNumeri and PrendiNumero take no lock themselves,
 * while PrendiNumeroBloccato brackets the same read and write with its own. Protocol numbers are
 * handled in two steps: ProponiProtocollo suggests one, and RegistraProtocollo later stores the
 * one in use, both working on gChiaveProtocollo and gNumeroProtocollo.
 */
#include "archivio/contatori.h"

#include "archivio/catalogo.h"
#include "archivio/copie.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/controlli/messaggi.h"
#include "piattaforma/vmx/vmx.h"

#include <limits>

QString gChiaveProtocollo;
qint32 gUltimoProtocollo = 0;
qint32 gNumeroProtocollo = 0;

namespace {

const QString kMc = QStringLiteral("mc");
constexpr qint32 kMassimoConto = 99999;

bool leggi(qint32 handle, const QString& chiave, int posizione)
{
    QString valore, primaria;
    gEsitoArchivio = VmxGet(handle, 0, 1, chiave, valore, primaria, rPr);
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posizione);
    return gEsitoArchivio == 0;
}

bool scrivi(qint32 handle, const QString& chiave, int posizione)
{
    gEsitoArchivio = VmxPut(handle, chiave, wPr, 0);
    SegnalaErroreArchivio(OpScrittura, catalogo::pr.numero, posizione);
    if (gEsitoArchivio != 0) return false;
    VmxFlush(handle);
    return true;
}

// A lock that asking again cannot obtain is reported where the read would have been.
bool blocca(const QString& chiave, int posizione)
{
    gEsitoArchivio = vmx::BloccaRecord(hPr, chiave);
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posizione);
    return gEsitoArchivio == 0;
}

} // namespace

qint32 PrendiNumeri(qint32 handle, const QString& chiave, int quanti, PosizioniContatore pos)
{
    if (!leggi(handle, chiave, pos.lettura)) return 0;
    rPr.numero += quanti;
    // From the record just read: the shared buffer may hold another counter's text.
    wPr = rPr;
    // With 41 stored and quanti 3, 44 is written and 42 comes back, so the caller owns 42 to 44.
    return scrivi(handle, chiave, pos.scrittura) ? wPr.numero - quanti + 1 : 0;
}

qint32 PrendiNumero(qint32 handle, const QString& chiave, PosizioniContatore pos)
{
    return PrendiNumeri(handle, chiave, 1, pos);
}

qint32 PrendiNumero(const QString& chiave, PosizioniContatore pos)
{
    return PrendiNumero(hPr, chiave, pos);
}

qint32 PrendiNumeroBloccato(const QString& chiave, PosizioniContatore pos)
{
    // With the largest qint32 as the limit, a number is refused only where adding 1 would
    // overflow.
    return PrendiNumeroBloccato(chiave, pos, std::numeric_limits<qint32>::max());
}

qint32 PrendiNumeroBloccato(const QString& chiave, PosizioniContatore pos, qint32 massimo)
{
    if (!blocca(chiave, pos.lettura)) return 0;
    qint32 numero = 0;
    bool oltre = false;
    if (leggi(hPr, chiave, pos.lettura)) {
        // With massimo 99999, a stored 99998 still yields 99999, while a stored 99999 is refused.
        oltre = rPr.numero >= massimo;
        if (!oltre) {
            rPr.numero += 1;
            wPr = rPr;
            if (scrivi(hPr, chiave, pos.scrittura)) numero = wPr.numero;
        }
    }
    // Reached after a failed read or write too, so the lock taken by blocca is given back on each
    // path that follows it.
    VmxUnlock(hPr, chiave);
    // The message box waits for the user, so it comes after the unlock; shown earlier, it would
    // keep the counter locked until it is closed.
    if (oltre) NumeroOltreIlMassimo(massimo);
    return numero;
}

qint32 PrendiNumeroConto(PosizioniContatore pos)
{
    return PrendiNumeroBloccato(QStringLiteral("conto"), pos, kMassimoConto);
}

int BloccaRegistrazione()
{
    // The code is stored and returned but not reported, unlike in blocca, so telling the user is
    // left to the caller.
    gEsitoArchivio = vmx::BloccaRecord(hPr, kMc);
    return gEsitoArchivio;
}

void SbloccaRegistrazione()
{
    VmxUnlock(hPr, kMc);
}

int BloccaProtocollo()
{
    // gChiaveProtocollo must not change between this call and SbloccaProtocollo, which unlocks
    // whatever key the global holds by then.
    gEsitoArchivio = vmx::BloccaRecord(hPr, gChiaveProtocollo);
    return gEsitoArchivio;
}

void SbloccaProtocollo()
{
    VmxUnlock(hPr, gChiaveProtocollo);
}

qint32 ProponiProtocollo(int posizione, bool avvisa)
{
    if (!leggi(hPr, gChiaveProtocollo, posizione)) return 0;
    // Set before the limit is tested: with 99999 stored, gUltimoProtocollo becomes 99999 while
    // gNumeroProtocollo keeps its previous value.
    gUltimoProtocollo = rPr.numero;
    if (rPr.numero >= kMassimoProtocollo) {
        if (avvisa) NumeroOltreIlMassimo(kMassimoProtocollo);
        return 0;
    }
    gNumeroProtocollo = rPr.numero + 1;
    return gNumeroProtocollo;
}

void NumeroOltreIlMassimo(qint32 massimo)
{
    Beep();
    MsgBox(QStringLiteral("Il numero non può superare ") + QString::number(massimo), vbExclamation,
        QStringLiteral("Errore"));
}

bool RegistraProtocollo(PosizioniContatore pos)
{
    if (!leggi(hPr, gChiaveProtocollo, pos.lettura)) return false;
    // With 120 stored, a number of 118 counts as success and nothing is written; 125 is written,
    // and the next proposal is then 126.
    if (gNumeroProtocollo <= rPr.numero) return true;
    // The record as just read: its text stays.
    wPr = rPr;
    wPr.numero = gNumeroProtocollo;
    return scrivi(hPr, gChiaveProtocollo, pos.scrittura);
}

// The list is built at the first call, and later calls return the same object. A start number
// counts as already used, since the takers add 1 before handing one out: "conto" at 50 makes 51
// the first account number, clear of the keys "00001" to "00022" that SeminaNuovaAzienda writes.
const QList<ContatoreIniziale>& contatoriNuovaAzienda()
{
    static const QList<ContatoreIniziale> elenco {
        { "of", 0, 708 },
        { "co", 0, 709 },
        { "bp", 0, 710 },
        { "bv", 0, 711 },
        { "fp", 0, 712 },
        { "or", 0, 713 },
        { "bc", 0, 714 },
        { "rr", 0, 715 },
        { "mc", 0, 716 },
        { "mm", 0, 717 },
        { "ia", 0, 718 },
        { "ic", 0, 720 },
        { "iv", 0, 719 },
        { "mp", 0, 3003 },
        { "conto", 50, 721 },
        { "dati", 0, 722 },
        { "xx", 0, 723 },
        { "yy", 0, 724 },
        { "scaclird", 0, 725 },
        { "scaclitr", 0, 726 },
        { "agente", 0, 727 },
        { "scafornrd", 0, 728 },
        { "giornale", 0, 729 },
        { "destinaz", 0, 730 },
        { "codpag", 0, 731 },
        { "magaz", 1, 732 },
        { "fv1", 0, 733 },
        { "fv2", 0, 734 },
        { "fv3", 0, 735 },
        { "fv4", 0, 736 },
        { "fv5", 0, 737 },
        { "fv6", 0, 738 },
        { "fv7", 0, 739 },
        { "fv8", 0, 740 },
        { "fv9", 0, 741 },
        { "prot1", 0, 742 },
        { "prot2", 0, 743 },
        { "prot3", 0, 744 },
        { "prot4", 0, 745 },
        { "prot5", 0, 746 },
        { "prot6", 0, 747 },
        { "prot7", 0, 748 },
        { "prot8", 0, 750 },
        { "prot9", 0, 751 },
        { "co1", 0, 2431 },
        { "co2", 0, 2432 },
        { "co3", 0, 2433 },
        { "co4", 0, 2434 },
        { "co5", 0, 2435 },
        { "co6", 0, 2436 },
        { "co7", 0, 2437 },
        { "co8", 0, 2438 },
        { "co9", 0, 2439 },
        { "regiv1", 0, 752 },
        { "regiv2", 0, 752 },
        { "regiv3", 0, 753 },
        { "regiv4", 0, 754 },
        { "regiv5", 0, 755 },
        { "regiv6", 0, 756 },
        { "regiv7", 0, 757 },
        { "regiv8", 0, 758 },
        { "regiv9", 0, 759 },
        { "regia1", 0, 760 },
        { "regia2", 0, 761 },
        { "regia3", 0, 762 },
        { "regia4", 0, 763 },
        { "regia5", 0, 764 },
        { "regia6", 0, 765 },
        { "regia7", 0, 766 },
        { "regia8", 0, 767 },
        { "regia9", 0, 768 },
    };
    return elenco;
}
