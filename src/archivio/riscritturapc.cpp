/*
 * Writes chosen fields of a chart entry directly when it can, otherwise by reading the entry,
 * overlaying them and putting it back whole.
 */
#include "archivio/riscritturapc.h"

#include "archivio/catalogo.h"
#include "archivio/copie.h"
#include "archivio/globali.h"
#include "piattaforma/vmx/vmx.h"

int RiscriviCampiPc(const QString& chiave, const RecPc& r, std::initializer_list<const void*> campi)
{
    return RiscriviCampiPc(chiave, vmx::CampiDi(r, campi));
}

int RiscriviCampiPc(const QString& chiave, const vmx::Campi& scelti)
{
    // With these three first elements empty in wPc, a whole rewrite would carry no list over.
    if (wPc.elenco1[0].isEmpty() && wPc.elenco2[0].isEmpty() && wPc.elenco3[0].isEmpty())
        return VmxPutCampi(hPc, chiave, scelti);
    QString valore, primaria;
    if (const int esito = VmxGet(hPc, 0, 1, chiave, valore, primaria, rPc)) return esito;
    vmx::Valori valori = vmx::inValori(rPc);
    for (const auto& [posto, v] : scelti) valori[posto] = v;
    vmx::daValori(valori, rPc);
    CopiaRecPc();
    return VmxPut(hPc, chiave, wPc, 2);
}
