#pragma once
// VAT amounts brought to thousands of lire, as the settlements and the annual lists file them.

// The nearest thousand, a remainder of exactly 500 going down: 1,500 → 1,000; 1,501 → 2,000;
// −1,500 → −2,000. Works in doubles throughout: a year's VAT easily passes 2^31 lire.
double ArrotondaMigliaia(double lire);
