#include "iva/registri/registrimanuali.h"

#include "archivio/catalogo.h"
#include "archivio/errori.h"
#include "archivio/globali.h"
#include "piattaforma/vmx.h"

namespace registrimanuali {

namespace {

const Registro kRegistri[] = {
    { primanota::TipoRegistro::Acquisti, ApriIa, ChiudiIa, &hIa, catalogo::ia.numero, "ia",
        { QStringLiteral("f"), QStringLiteral("ag") }, "ricerca3",
        "Fornitore:", "Protocollo:", { 1901, 1902 }, 1903, 999999 },
    { primanota::TipoRegistro::Vendite, ApriIv, ChiudiIv, &hIv, catalogo::iv.numero, "iv",
        { QStringLiteral("c") }, "ricerca2", "Cliente:", "Numero documento:", { 1904, 1905 }, 1906,
        99999 },
    { primanota::TipoRegistro::Corrispettivi, ApriIc, ChiudiIc, &hIc, catalogo::ic.numero, "ic", {},
        "", "", "Numero documento:", { 1907, 1908 }, 1909, 99999 },
};

} // namespace

const Registro& DelTipo(primanota::TipoRegistro tipo)
{
    return kRegistri[static_cast<int>(tipo)];
}

bool ScriviRiga(const Registro& r, primanota::RigaRegistro riga, int posSblocco)
{
    r.apri();
    if (gEsitoArchivio != vmx::OK) return false;
    vmx::InizioTransazione();
    bool scritta = false;
    gEsitoArchivio = BloccaRegistrazione();
    SegnalaErroreArchivio(OpLettura, catalogo::pr.numero, posSblocco);
    if (gEsitoArchivio == vmx::OK) {
        for (;;) {
            const qint32 n = PrendiNumero(QString::fromLatin1(r.contatore), r.posContatore);
            if (n == 0) break;
            gEsitoArchivio = VmxPut(*r.handle, chiaveStr(n), riga.record, 1);
            if (gEsitoArchivio == vmx::DUPLICATO) continue;
            SegnalaErroreArchivio(OpScrittura, r.archivio, r.posScrittura);
            scritta = gEsitoArchivio == vmx::OK;
            break;
        }
        SbloccaRegistrazione();
    }
    if (scritta) {
        gEsitoArchivio = vmx::FineTransazione();
        scritta = gEsitoArchivio == vmx::OK;
        // A unit that could not be committed has not been reported yet.
        if (!scritta) SegnalaErroreArchivio(OpScrittura, r.archivio, r.posScrittura);
    } else {
        vmx::AnnullaTransazione();
    }
    r.chiudi();
    return scritta;
}

} // namespace registrimanuali
