/*
 * Creates the archives of a new year for the working company and fills them from the working year.
 * ApriNuovoAnno holds the company's record locked while it looks for an existing year, clears the
 * remains of an unfinished one and calls CreaAnnoAzienda. That call gets the list of archives and
 * a function that carries over the counters, the chart and ff, in that order and stopping at the
 * first failure. The copying steps read through the working year's global handles and write
 * through the handle given to their lambda.
 */
#include "fineanno/nuovoanno.h"

#include "archivio/aziende.h"
#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/euro.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"
#include "piattaforma/vmx/vmx.h"

namespace {

using R = RegolaContatore;

// clang-format off
const QList<ContatoreNuovoAnno> kContatori {
    { "of", R::Zero, 887 }, { "co", R::Zero, 888 }, { "bp", R::Zero, 889 },
    { "bv", R::Zero, 890 }, { "fp", R::Zero, 891 }, { "or", R::Zero, 892 },
    { "bc", R::Zero, 893 }, { "rr", R::Zero, 894 }, { "mc", R::Zero, 895 },
    { "mm", R::Zero, 896 }, { "ia", R::Zero, 897 }, { "iv", R::Zero, 898 },
    { "ic", R::Zero, 899 },
    { "conto", R::PiuDuecento, 901, 900 },
    { "dati", R::Zero, 902 }, { "xx", R::Zero, 903 }, { "yy", R::Zero, 904 },
    { "scaclird", R::Zero, 905 }, { "scaclitr", R::Zero, 906 }, { "agente", R::Zero, 907 },
    { "scafornrd", R::Zero, 908 }, { "giornale", R::Zero, 909 },
    { "mp", R::Zero, 3200 },
    { "destinaz", R::Riportato, 911, 910 },
    { "magaz", R::Riportato, 913, 912 },
    { "fv1", R::Zero, 914 }, { "fv2", R::Zero, 915 }, { "fv3", R::Zero, 916 },
    { "fv4", R::Zero, 917 }, { "fv5", R::Zero, 918 }, { "fv6", R::Zero, 919 },
    { "fv7", R::Zero, 920 }, { "fv8", R::Zero, 921 }, { "fv9", R::Zero, 922 },
    { "prot1", R::Zero, 923 }, { "prot2", R::Zero, 924 }, { "prot3", R::Zero, 925 },
    { "prot4", R::Zero, 926 }, { "prot5", R::Zero, 927 }, { "prot6", R::Zero, 928 },
    { "prot7", R::Zero, 929 }, { "prot8", R::Zero, 930 }, { "prot9", R::Zero, 931 },
    { "co1", R::Zero, 2441 }, { "co2", R::Zero, 2442 }, { "co3", R::Zero, 2443 },
    { "co4", R::Zero, 2444 }, { "co5", R::Zero, 2445 }, { "co6", R::Zero, 2446 },
    { "co7", R::Zero, 2447 }, { "co8", R::Zero, 2448 }, { "co9", R::Zero, 2449 },
    { "regiv1", R::Zero, 932 }, { "regiv2", R::Zero, 933 }, { "regiv3", R::Zero, 934 },
    { "regiv4", R::Zero, 935 }, { "regiv5", R::Zero, 936 }, { "regiv6", R::Zero, 937 },
    { "regiv7", R::Zero, 938 }, { "regiv8", R::Zero, 939 }, { "regiv9", R::Zero, 940 },
    { "regia1", R::Zero, 941 }, { "regia2", R::Zero, 942 }, { "regia3", R::Zero, 943 },
    { "regia4", R::Zero, 944 }, { "regia5", R::Zero, 945 }, { "regia6", R::Zero, 946 },
    { "regia7", R::Zero, 947 }, { "regia8", R::Zero, 948 }, { "regia9", R::Zero, 949 },
};
// clang-format on

bool scritto(const Archivio& a, int posizione)
{
    // Reports first and judges afterwards, so the caller must have put the outcome of its write in
    // gEsitoArchivio before calling.
    SegnalaErroreArchivio(OpScrittura, a.numero, posizione);
    return gEsitoArchivio == 0;
}

// No counter is written from a read that failed.
bool riportaContatori(const QString& anno)
{
    return ScriviInAnno(catalogo::pr, gCodAzienda, anno, 886, 950, [](qint32 h) {
        for (const ContatoreNuovoAnno& c : kContatori) {
            const QString chiave = QString::fromLatin1(c.chiave);
            // A fresh record for each counter, so a number carried over for one key cannot reach
            // the next; a Zero counter is written just like this.
            wPr = RecPr {};
            if (c.regola != R::Zero) {
                QString valore, primaria;
                // Read from the working year through hPr, while the write below goes to the new
                // year through h.
                gEsitoArchivio = VmxGet(hPr, 0, 1, chiave, valore, primaria, rPr);
                SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, c.lettura);
                if (gEsitoArchivio != 0) return false;
                // A counter at 350 becomes 550 under PiuDuecento and stays 350 under Riportato.
                wPr.numero = c.regola == R::PiuDuecento ? rPr.numero + 200 : rPr.numero;
            }
            gEsitoArchivio = VmxPut(h, chiave, wPr, 0);
            if (!scritto(catalogo::pr, c.scrittura)) return false;
        }
        return true;
    });
}

bool riportaPiano(const QString& anno, bool euro)
{
    return ScriviInAnno(catalogo::pc, gCodAzienda, anno, 951, 954, [euro](qint32 h) {
        // hPc is shared with the rest of the program and may stand anywhere; without going back to
        // the start the walk could miss accounts.
        VmxBOF(hPc, 0);
        QString valore, chiave;
        int esito;
        while ((esito = VmxGet(hPc, 0, 2, QString(), valore, chiave, rPc)) == 0) {
            // The record is rebuilt, but its key is kept, so an account has the same number in
            // both years.
            wPc = ContoNuovoAnno(rPc, euro);
            gEsitoArchivio = VmxPut(h, chiave, wPc, 1);
            if (!scritto(catalogo::pc, 952)) return false;
            gEsitoArchivio = VmxFlush(h);
            if (!scritto(catalogo::pc, 953)) return false;
        }
        // A read that failed half way also ends the loop; taking it for the end would give a new
        // year with part of its chart missing.
        return ScansioneCompleta(esito, catalogo::pc.numero, 952);
    });
}

// A working year without ff gives an empty new ff; one that is there but does not open (held
// elsewhere, damaged) gives no new year, for its uses would be lost.
bool riportaFf(const QString& anno)
{
    const bool ok = ScriviInAnno(catalogo::ff, gCodAzienda, anno, 955, 3166, [](qint32 h) {
        ApriFf();
        // Returning true here leaves the new ff in place with no records.
        if (gEsitoArchivio == vmx::ASSENTE) return true;
        if (gEsitoArchivio != 0) return false;
        QString valore, chiave;
        int esito;
        while ((esito = VmxGet(hFf, 0, 2, QString(), valore, chiave, rFf)) == 0) {
            // Only utilizzi passes to the new year; the other fields start as in a new record.
            wFf = RecFf {};
            wFf.utilizzi = rFf.utilizzi;
            gEsitoArchivio = VmxPut(h, chiave, wFf, 1);
            if (!scritto(catalogo::ff, 3167)) return false;
        }
        return ScansioneCompleta(esito, catalogo::ff.numero, 3167);
    });
    // Done whatever the outcome, since the lambda may have opened ff before failing; ok already
    // holds the result to return.
    ChiudiFf();
    return ok;
}

} // namespace

QString AnnoSuccessivo(const QString& anno)
{
    // "2024" gives "2025", and "9999" gives "0000", because only the last four characters of 10000
    // are kept.
    return Right(QString::number(qint64(Val(anno)) + 1), 4);
}

const QList<ContatoreNuovoAnno>& ContatoriNuovoAnno()
{
    return kContatori;
}

CreazioneAnno CreazioneNuovoAnno()
{
    CreazioneAnno t;
    // Each archive comes with the error positions for its creation; si is the only one in this
    // list with four of them.
    t.archivi = { { &catalogo::pc, 867 }, { &catalogo::iv, 868 }, { &catalogo::ia, 869 },
        { &catalogo::ic, 870 }, { &catalogo::tt, 871 }, { &catalogo::mc, 872 },
        { &catalogo::si, 873, 874, 875, 876 }, { &catalogo::sd, 882 }, { &catalogo::st, 883 },
        { &catalogo::sf, 884 }, { &catalogo::ff, 6003 }, { &catalogo::pr, 885 } };
    // Kept apart from the list: the presence of ct is what ApriNuovoAnno takes as the sign that a
    // year is already made.
    t.ct = { &catalogo::ct, 863, 864, 865, 866 };
    return t;
}

RecPc ContoNuovoAnno(const RecPc& vecchio, bool euro)
{
    // Converted on copies, because the old record is const and belongs to the working year.
    double saldo = vecchio.saldo;
    double campo38 = vecchio.campo38;
    double campo44 = vecchio.campo44;
    if (euro) {
        ConvertiInEuro(campo38);
        ConvertiInEuro(campo44);
        ConvertiInEuro(saldo);
    }
    // Starts from a full copy, so a field not named below passes unchanged into the new year,
    // including one added to RecPc later.
    RecPc n = vecchio;
    // An account of natura "e" starts again from 0, while others open with their last balance: 500
    // gives saldoiniz 500 and saldo 500.
    n.saldoiniz = vecchio.natura == QLatin1String("e") ? 0 : saldo;
    n.saldo = n.saldoiniz;
    n.progdare = 0;
    n.progavere = 0;
    n.campo36 = 0;
    n.campo38 = campo38;
    n.campo44 = 0;
    // The old campo44 moves here while campo44 itself restarts: 70 in the old year becomes campo45
    // 70 and campo44 0.
    n.campo45 = campo44;
    // Only element 0 of each list is emptied; any other element keeps its old content.
    n.elenco1[0].clear();
    n.elenco2[0].clear();
    n.elenco3[0].clear();
    return n;
}

EsitoNuovoAnno ApriNuovoAnno(const QString& anno, bool euro, QString* motivo)
{
    // A copy, so the lock, the tests and the creation all work on the same company even if the
    // global changes meanwhile.
    const QString azienda = gCodAzienda;
    // Another workstation opening the same year waits here, then finds the year made.
    gEsitoArchivio = vmx::BloccaRecord(hDataz, azienda);
    if (gEsitoArchivio != 0) {
        SegnalaErroreArchivio(OpLettura, catalogo::dataz.numero, 860);
        return EsitoNuovoAnno::NonAperto;
    }
    BloccoSlot blocco(azienda);
    // Tested under the lock, so two workstations cannot both find the year missing and create it.
    if (vmx::Esiste(nomeArchivio(catalogo::ct, azienda, anno))) return EsitoNuovoAnno::GiaAperto;
    // Archives without a ct are the remains of a creation that did not finish. They are removed so
    // the new year starts empty, unless another workstation has them in use, in which case nothing
    // is touched.
    if (EsisteQualcheArchivioAnno(azienda, anno, false)) {
        if (ArchiviAnnoInUsoAltrove(azienda, anno, false, motivo)) return EsitoNuovoAnno::InUso;
        RimuoviArchiviAnno(azienda, anno, false);
    }
    // The && chain sets the order and skips the remaining copies after a failure, so a false
    // result reaches CreaAnnoAzienda at once.
    const bool aperto = CreaAnnoAzienda(azienda, anno, CreazioneNuovoAnno(),
        [&] { return riportaContatori(anno) && riportaPiano(anno, euro) && riportaFf(anno); });
    return aperto ? EsitoNuovoAnno::Aperto : EsitoNuovoAnno::NonAperto;
}
