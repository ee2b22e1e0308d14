/*
 * Turns the data of one VAT code into a register line that a Registrazione can carry: the fields
 * go into the record type of the chosen register, vmx::inValori flattens that record, and the line
 * gets the matching archive handle, archive number and counter name. Nothing is read or written
 * here, and the counter and put positions keep their defaults until the caller sets them.
 */
#include "primanota/rigaiva.h"

#include "archivio/catalogo.h"
#include "archivio/date.h"
#include "archivio/globali.h"
#include "piattaforma/runtime.h"

namespace primanota {

RigaRegistro RigaIva(TipoRegistro tipo, const DatiRigaIva& d)
{
    RigaRegistro linea;
    switch (tipo) {
    case TipoRegistro::Acquisti: {
        RecIa riga;
        riga.mese = d.mese;
        riga.protocollo = d.protocollo;
        riga.numdoc = d.numdoc;
        riga.datadoc = d.datadoc;
        riga.fornitore = d.conto;
        riga.imponibile = d.imponibile;
        riga.codiva = d.codiva;
        riga.aliquota = Str(d.aliquota);
        riga.importoiva = d.importoiva;
        riga.registro = d.registro;
        // A plain join with no padding, so protocollo must arrive with its five digits: registro
        // "1" and protocollo "00042" give "100042".
        riga.regprot = d.registro + d.protocollo;
        riga.datareg = d.datareg;
        // The address of the global handle is kept, not its value, so the archive may be opened
        // after this call, provided it is open when the line is written.
        linea.handle = &hIa;
        linea.archivio = catalogo::ia.numero;
        linea.contatore = QStringLiteral("ia");
        linea.record = vmx::inValori(riga);
        break;
    }
    case TipoRegistro::Vendite: {
        RecIv riga;
        riga.mese = d.mese;
        riga.numdoc = d.numdoc;
        riga.datadoc = d.datadoc;
        riga.cliente = d.conto;
        riga.imponibile = d.imponibile;
        riga.codiva = d.codiva;
        riga.aliquota = Str(d.aliquota);
        riga.importoiva = d.importoiva;
        riga.registro = d.registro;
        // Sales are keyed by document number, where purchases use the protocol.
        riga.regnum = d.registro + d.numdoc;
        riga.datareg = d.datareg;
        linea.handle = &hIv;
        linea.archivio = catalogo::iv.numero;
        linea.contatore = QStringLiteral("iv");
        linea.record = vmx::inValori(riga);
        break;
    }
    case TipoRegistro::Corrispettivi: {
        RecIc riga;
        riga.mese = d.mese;
        riga.numdoc = d.numdoc;
        riga.datadoc = DataInArchivio(d.datadoc);
        riga.imponibile = d.imponibile;
        riga.codiva = d.codiva;
        riga.aliquota = Str(d.aliquota);
        riga.importoiva = d.importoiva;
        riga.registro = d.registro;
        riga.regnum = d.registro + d.numdoc;
        linea.handle = &hIc;
        linea.archivio = catalogo::ic.numero;
        linea.contatore = QStringLiteral("ic");
        linea.record = vmx::inValori(riga);
        break;
    }
    }
    return linea;
}

} // namespace primanota
