#pragma once
// The EEC balance sheet of the working year, laid out in the spreadsheet window on the
// company's EEC scheme (ce): each line's text, its linked entry and that entry's balance, the
// rows of headings and totals, and the totals as formulas that follow the user's changes. The
// scheme and the balances are read whole first: when a read fails (reported once) nothing is
// built, and the spreadsheet, open or not, stays as the user left it.

void BilancioCee();
