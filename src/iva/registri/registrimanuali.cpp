/*
 * Holds the settings of the three registers and writes a line by hand as one transaction under the
 * registration lock. ScriviRiga gives InUnitaBloccata the work to do, and its true or false result
 * decides between commit and rollback.
 */
#include "iva/registri/registrimanuali.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

namespace registrimanuali {

namespace {

const Registro kRegistri[] = {
    { primanota::TipoRegistro::Acquisti, ApriIa, ChiudiIa, &hIa, catalogo::ia.numero, "ia",
        { QStringLiteral("f"), QStringLiteral("ag") }, "ricerca3",
        "Fornitore:", "Numero protocollo:", 9, 1, { 1901, 1902 }, 1903, 999999 },
    { primanota::TipoRegistro::Vendite, ApriIv, ChiudiIv, &hIv, catalogo::iv.numero, "iv",
        { QStringLiteral("c") }, "ricerca2", "Cliente:", "Numero fattura:", 8, 1, { 1904, 1905 },
        1906, 99999 },
    { primanota::TipoRegistro::Corrispettivi, ApriIc, ChiudiIc, &hIc, catalogo::ic.numero, "ic", {},
        "", "", "Numero documento:", 8, 1, { 1907, 1908 }, 1909, 99999 },
};

} // namespace

const Registro& DelTipo(primanota::TipoRegistro tipo)
{
    // The enum value is the index, so the rows of kRegistri must stay in the order of
    // TipoRegistro.
    return kRegistri[static_cast<int>(tipo)];
}

bool InUnitaBloccata(const Registro& r, int posBlocco, int operazione, int posFine,
    const std::function<bool()>& lavoro)
{
    r.apri();
    // Nothing has been started yet, so there is no transaction to undo or archive to close.
    if (gEsitoArchivio != vmx::OK) return false;
    vmx::InizioTransazione();
    bool fatto = false;
    gEsitoArchivio = BloccaRegistrazione();
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posBlocco);
    if (gEsitoArchivio == vmx::OK) {
        fatto = lavoro();
        SbloccaRegistrazione();
    }
    if (fatto) {
        gEsitoArchivio = vmx::FineTransazione();
        fatto = gEsitoArchivio == vmx::OK;
        // A unit that could not be committed has not been reported yet.
        if (!fatto) SegnalaErroreArchivio(operazione, r.archivio, posFine);
    } else {
        // Reached after a refused lock or failed work; it also takes back any counter raised
        // within the unit.
        vmx::AnnullaTransazione();
    }
    r.chiudi();
    return fatto;
}

bool ScriviRiga(const Registro& r, primanota::RigaRegistro riga, int posSblocco)
{
    return InUnitaBloccata(r, posSblocco, OpScrittura, r.posScrittura, [&] {
        for (;;) {
            const qint32 n = PrendiNumero(QString::fromLatin1(r.contatore), r.posContatore);
            if (n == 0) return false;
            gEsitoArchivio = VmxPut(*r.handle, chiaveStr(n), riga.record, 1);
            // With the counter behind, number 41 may be taken: the loop draws 42 and tries again,
            // until a number is free or a call fails.
            if (gEsitoArchivio == vmx::DUPLICATO) continue;
            SegnalaErroreArchivio(OpScrittura, r.archivio, r.posScrittura);
            return gEsitoArchivio == vmx::OK;
        }
    });
}

} // namespace registrimanuali
