#pragma once
// The balance sheet of the working year: the table of account lines the window BIL owns, its
// ordering by account code, and the one engine that fills it (from the balances of the chart of
// accounts, or from the journal lines up to a date) and prints the two sections, "SITUAZIONE
// PATRIMONIALE" and "PROFITTI E PERDITE", each with its debit and credit side closed by the
// year's result and the balancing total.

#include "bilanci/valuta.h"

#include <QString>

#include <vector>

class VsPrinter;

// The accounts of one section. Entry n (from 1) is element n - 1 of the three tables, which grow
// as needed; entries 1 to NumeroConti are in use.
struct TabellaBilancio {
    std::vector<QString> ContiBilancio; // the five-digit key of the entry's account
    std::vector<double> SaldiBilancio; // its balance, debit positive
    std::vector<QString> CodiciBilancio; // its RecPc.codice, the sort key
    int NumeroConti = 0;

    void azzera();
    // A new entry after the last one in use.
    void aggiungi(const QString& conto, double saldo, const QString& codice);
};

// Puts entries 1 to NumeroConti in ascending order of their code, compared by character codes;
// entries with equal codes keep the order they were gathered in, and those whose code is empty
// follow all the others in that order. Entries above NumeroConti are not touched.
void OrdinaConti(TabellaBilancio& t);

enum class FonteBilancio {
    PianoDeiConti, // the balances RecPc.saldo
    Movimenti, // the journal lines of the working year up to the date
};

// Prints the whole balance sheet on a document already begun on `vs`: four sides, each starting
// on its own page, the pages numbered from 1. `data` is the date as typed in the window,
// printed in every heading; from the journal it is also the last day counted. The journal
// source reads hMc, which the caller opens before and closes after; the chart is read through
// hPc. The table is the caller's and holds the income-statement section afterwards, its
// amounts in the print's currency: in euro each entry's lire amount is converted once, a
// stored balance as it is read, a journal entry's sum once it is gathered, and the totals are
// sums of the converted amounts. False when a scan of the chart or of the journal, or the read of
// an account or of a group heading, failed (reported once): the drawing stops there, and what it
// drew is not the balance sheet.
bool StampaBilancio(VsPrinter& vs, TabellaBilancio& tabella, FonteBilancio fonte,
    const QString& data, const ValutaStampa& valuta = ValutaStampa::Lire());
