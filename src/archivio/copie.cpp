/*
 * Prepares the global write buffers from the global read buffers, so a copy belongs after the read
 * that fills the one and before the write that uses the other. Nothing is checked here: whatever
 * the read buffer holds is copied, even if it comes from an earlier read.
 */
#include "archivio/copie.h"

#include "archivio/catalogo.h"

#include <algorithm>

namespace {

// Elements from 1 on; element 0 of the target keeps its value.
template <class A> void dalPrimo(const A& da, A& a, std::size_t fino)
{
    // With fino 50 this copies indexes 1 to 50, so both arrays need at least 51 elements.
    std::copy(da.begin() + 1, da.begin() + fino + 1, a.begin() + 1);
}

} // namespace

void CopiaRecPc()
{
    // Element 0 of the three arrays is set aside because the whole-record assignment below
    // overwrites it. That assignment also carries along a field newly added to RecPc, whereas the
    // functions that copy field by field need a line for it.
    const auto elenco1 = wPc.elenco1[0];
    const auto elenco2 = wPc.elenco2[0];
    const auto elenco3 = wPc.elenco3[0];
    wPc = rPc;
    wPc.elenco1[0] = elenco1;
    wPc.elenco2[0] = elenco2;
    wPc.elenco3[0] = elenco3;
}

void CopiaRecPr()
{
    wPr.numero = rPr.numero;
}

void CopiaRecSd()
{
    wSd.nfatt = rSd.nfatt;
    wSd.dfatt = rSd.dfatt;
    wSd.cliente = rSd.cliente;
    wSd.importo = rSd.importo;
    wSd.dscad = rSd.dscad;
    wSd.datasaldo = rSd.datasaldo;
    wSd.contoscad = rSd.contoscad;
}

void CopiaRecSf()
{
    wSf.nfatt = rSf.nfatt;
    wSf.dfatt = rSf.dfatt;
    wSf.fornitore = rSf.fornitore;
    wSf.importo = rSf.importo;
    wSf.dscad = rSf.dscad;
    wSf.datasaldo = rSf.datasaldo;
    wSf.contoscad = rSf.contoscad;
    wSf.tipo = rSf.tipo;
}

void CopiaRecParam()
{
    dalPrimo(rParam.riserva1, wParam.riserva1, 50);
    dalPrimo(rParam.riserva2, wParam.riserva2, 50);
    dalPrimo(rParam.riserva3, wParam.riserva3, 50);
    wParam.colore = rParam.colore;
    wParam.carattere = rParam.carattere;
    wParam.riserva4 = rParam.riserva4;
    wParam.riserva5 = rParam.riserva5;
    wParam.riserva6 = rParam.riserva6;
    wParam.riserva7 = rParam.riserva7;
    wParam.riserva8 = rParam.riserva8;
    wParam.minimoiva = rParam.minimoiva;
    wParam.riserva20 = rParam.riserva20;
    wParam.toolbar = rParam.toolbar;
    wParam.barrastato = rParam.barrastato;
    wParam.riserva21 = rParam.riserva21;
    wParam.dimensione = rParam.dimensione;
    wParam.righe = rParam.righe;
    wParam.agenda = rParam.agenda;
    wParam.riserva33 = rParam.riserva33;
    wParam.maxricerca = rParam.maxricerca;
    wParam.descrprec = rParam.descrprec;
    wParam.zoom = rParam.zoom;
    wParam.cambio = rParam.cambio;
    dalPrimo(rParam.riserva39, wParam.riserva39, 20);
}
