#pragma once
// One account card on the print surface: the 8-line heading, the account's journal movements of
// a period two lines each with the running balance after each, page breaks with the heading
// again, and the closing block of period totals beside the year figures of the chart of
// accounts. The journal is read from hMc, which the caller opens.

#include "archivio/record.h"

#include <QString>
#include <functional>

class ValutaStampa;
class VsPrinter;

class SchedaContabile {
public:
    // `dal` and `al` are the period's limits as typed ("dd/mm/yyyy"); an empty `dal` sets no
    // lower limit. `ct` is the year-end status record, whose opening entry the running balance
    // leaves out once.
    SchedaContabile(VsPrinter& vs, const ValutaStampa& valuta, const RecCt& ct, const QString& dal,
        const QString& al);

    // The card of `conto`, whose number is `chiave`; dopoIntestazione runs once its first
    // heading is printed. Returns 0, or the code of the journal read that failed: then the card
    // stops there, without its closing block.
    int Stampa(const RecPc& conto, const QString& chiave,
        const std::function<void()>& dopoIntestazione = {});

private:
    void intestazione(const RecPc& conto, const QString& pag);
    void chiusura(const RecPc& conto, double saldoIniziale, double dare, double avere);

    VsPrinter& m_vs;
    const ValutaStampa& m_valuta;
    const RecCt m_ct;
    const QString m_testoDal;
    const QString m_testoAl;
    const QString m_dal; // "yyyymmdd"
    const QString m_al;
    const QString m_inizioAnno;
    const QString m_regola;
    QString m_oggi;
    int m_pagina = 1;
};
