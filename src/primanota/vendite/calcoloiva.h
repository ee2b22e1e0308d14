#pragma once
// The VAT amounts the sales windows propose, in whole lire, computed on exact integers so that
// no binary fraction moves a lira.

namespace vendite {

// The VAT proposed for a taxable amount at a rate in per cent: a fraction of 0.1 lira or more goes
// up to the next lira, a smaller one is dropped (towards minus infinity for negative amounts).
double IvaProposta(double aliquota, double imponibile);

// The net part of an amount that includes VAT at the rate given, to the nearest lira, a half
// going up; the VAT is the rest.
double Scorporo(double aliquota, double lordo);

} // namespace vendite
