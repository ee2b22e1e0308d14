#pragma once
// The record types of the archives. Each lists its fields in the order of its archive's
// create spec and visits them in that order through campi(), array elements one by one,
// which is how a record crosses the record manager's interface.

#include <QString>
#include <QtGlobal>
#include <array>

// The first fields of a chart record, up to its conto: what a walk over the whole chart reads of
// each entry, without going through the hundred and more fields after them.
struct RecPcTesta {
    QString descrizione;
    QString indirizzo;
    QString citta;
    QString partitaiva;
    QString note;
    QString mastro;
    QString livello; // "m", "cc", "s", "c", "f", "ag"
    QString natura; // "p" or "e"
    double saldoiniz = 0;
    double progdare = 0;
    double progavere = 0;
    double saldo = 0;
    QString ragsoc2;
    QString campo14;
    QString campo15;
    QString campo16;
    QString conto;

    template <class V> void campi(V&& v)
    {
        v(descrizione), v(indirizzo), v(citta), v(partitaiva), v(note), v(mastro), v(livello);
        v(natura), v(saldoiniz), v(progdare), v(progavere), v(saldo), v(ragsoc2), v(campo14);
        v(campo15), v(campo16), v(conto);
    }
    bool operator==(const RecPcTesta&) const = default;
};

// Chart of accounts, customers, suppliers, agents (pc).
struct RecPc : RecPcTesta {
    QString codice;
    QString cap;
    QString provincia;
    QString campo21;
    QString codfiscale;
    QString pagamento;
    QString campo24;
    QString campo25;
    QString campo26;
    QString campo27;
    QString campo28;
    double campo29 = 0;
    qint16 campo30 = 0;
    qint16 campo31 = 0;
    qint16 campo32 = 0;
    qint16 campo33 = 0;
    qint16 campo34 = 0;
    qint16 campo35 = 0;
    qint16 campo36 = 0;
    QString campo37;
    double campo38 = 0;
    QString telefono;
    QString fax;
    double campo41 = 0;
    qint16 campo42 = 0;
    QString campo43;
    double campo44 = 0;
    double campo45 = 0;
    qint16 campo46 = 0;
    QString campo47;
    double campo48 = 0;
    qint16 campo49 = 0;
    QString campo50;
    QString campo51;
    qint16 campo52 = 0;
    QString campo53;
    QString campo54;
    QString campo55;
    double campo56 = 0;
    double campo57 = 0;
    QString chiavetipo;
    QString chiavegruppo;
    std::array<QString, 31> elenco1;
    std::array<QString, 31> elenco2;
    std::array<QString, 31> elenco3;

    template <class V> void campi(V&& v)
    {
        RecPcTesta::campi(v);
        v(codice), v(cap), v(provincia), v(campo21);
        v(codfiscale), v(pagamento), v(campo24), v(campo25), v(campo26), v(campo27);
        v(campo28), v(campo29), v(campo30), v(campo31), v(campo32), v(campo33), v(campo34);
        v(campo35), v(campo36), v(campo37), v(campo38), v(telefono), v(fax), v(campo41);
        v(campo42), v(campo43), v(campo44), v(campo45), v(campo46), v(campo47), v(campo48);
        v(campo49), v(campo50), v(campo51), v(campo52), v(campo53), v(campo54), v(campo55);
        v(campo56), v(campo57), v(chiavetipo), v(chiavegruppo);
        for (auto& e : elenco1) v(e);
        for (auto& e : elenco2) v(e);
        for (auto& e : elenco3) v(e);
    }
    bool operator==(const RecPc&) const = default;
};

// Journal line (mc).
struct RecMc {
    QString datareg;
    QString numdoc;
    QString datadoc;
    QString protocollo;
    QString conto;
    double dare = 0;
    double avere = 0;
    QString numreg;
    QString descrizione;
    QString partita;
    QString contodata;
    QString datanumero;
    QString tipo;
    QString registro;
    qint16 origine = 0;
    QString riserva;

    template <class V> void campi(V&& v)
    {
        v(datareg), v(numdoc), v(datadoc), v(protocollo), v(conto), v(dare), v(avere);
        v(numreg), v(descrizione), v(partita), v(contodata), v(datanumero), v(tipo);
        v(registro), v(origine), v(riserva);
    }
    bool operator==(const RecMc&) const = default;
};

// Input row of a registration (tt).
struct RecTt {
    QString numreg;
    QString colonna1;
    QString colonna2;
    QString colonna3;
    QString colonna4;

    template <class V> void campi(V&& v)
    {
        v(numreg), v(colonna1), v(colonna2), v(colonna3), v(colonna4);
    }
    bool operator==(const RecTt&) const = default;
};

// Year-end status, record "1" (ct).
struct RecCt {
    QString chiusuraeco;
    QString chiusurapat;
    QString apertura;
    QString trasferimento;
    QString riserva;
    QString dataapertura;

    template <class V> void campi(V&& v)
    {
        v(chiusuraeco), v(chiusurapat), v(apertura), v(trasferimento), v(riserva);
        v(dataapertura);
    }
    bool operator==(const RecCt&) const = default;
};

// Company registry slot (dataz).
struct RecDataz {
    QString ragsoc;
    QString indirizzo;
    QString citta;
    QString partitaiva;
    qint16 usato = 0;
    qint16 attivo = 0;
    QString riserva;

    template <class V> void campi(V&& v)
    {
        v(ragsoc), v(indirizzo), v(citta), v(partitaiva), v(usato), v(attivo), v(riserva);
    }
    bool operator==(const RecDataz&) const = default;
};

// One schema row of an automated causal.
struct RigaAx {
    QString conto;
    QString agg;
    QString segno; // "d" or "a"
    bool operator==(const RigaAx&) const = default;
};

// Automated causal (ax): riga[0] is row 1.
struct RecAx {
    QString descrizione;
    std::array<RigaAx, 14> riga;

    template <class V> void campi(V&& v)
    {
        v(descrizione);
        for (auto& r : riga) v(r.conto), v(r.agg), v(r.segno);
    }
    bool operator==(const RecAx&) const = default;
};

// EEC balance-sheet scheme line (ce).
struct RecCe {
    QString voce;
    QString conto;
    QString riserva;

    template <class V> void campi(V&& v) { v(voce), v(conto), v(riserva); }
    bool operator==(const RecCe&) const = default;
};

// Most-used sub-account (ff).
struct RecFf {
    QString riserva1;
    QString riserva2;
    double utilizzi = 0;

    template <class V> void campi(V&& v) { v(riserva1), v(riserva2), v(utilizzi); }
    bool operator==(const RecFf&) const = default;
};

// Counter (pr).
struct RecPr {
    qint32 numero = 0;
    QString testo;

    template <class V> void campi(V&& v) { v(numero), v(testo); }
    bool operator==(const RecPr&) const = default;
};

// VAT code, one of the 25 rows of the table (civa).
struct RecCiva {
    QString codiva;
    double aliquota = 0;
    qint16 indetraibile = 0; // 100 = not deductible
    QString descrizione;

    template <class V> void campi(V&& v)
    {
        v(codiva), v(aliquota), v(indetraibile), v(descrizione);
    }
    bool operator==(const RecCiva&) const = default;
};

// Sales VAT register (iv); dates as typed, "dd/mm/yyyy".
struct RecIv {
    QString mese;
    QString numdoc;
    QString datadoc;
    QString cliente;
    double imponibile = 0;
    QString codiva;
    QString aliquota;
    double importoiva = 0;
    QString registro;
    QString regnum;
    QString datareg;

    template <class V> void campi(V&& v)
    {
        v(mese), v(numdoc), v(datadoc), v(cliente), v(imponibile), v(codiva), v(aliquota);
        v(importoiva), v(registro), v(regnum), v(datareg);
    }
    bool operator==(const RecIv&) const = default;
};

// Purchase VAT register (ia); dates as typed, "dd/mm/yyyy".
struct RecIa {
    QString mese;
    QString protocollo;
    QString numdoc;
    QString datadoc;
    QString fornitore;
    double imponibile = 0;
    QString codiva;
    QString aliquota;
    double importoiva = 0;
    QString registro;
    QString regprot;
    QString datareg;
    QString riserva;

    template <class V> void campi(V&& v)
    {
        v(mese), v(protocollo), v(numdoc), v(datadoc), v(fornitore), v(imponibile);
        v(codiva), v(aliquota), v(importoiva), v(registro), v(regprot), v(datareg);
        v(riserva);
    }
    bool operator==(const RecIa&) const = default;
};

// Receipts VAT register (ic).
struct RecIc {
    QString mese;
    QString numdoc;
    QString datadoc;
    double imponibile = 0;
    QString codiva;
    QString aliquota;
    double importoiva = 0;
    QString riserva1;
    QString registro;
    QString regnum;
    QString riserva2;
    double riserva3 = 0;

    template <class V> void campi(V&& v)
    {
        v(mese), v(numdoc), v(datadoc), v(imponibile), v(codiva), v(aliquota);
        v(importoiva), v(riserva1), v(registro), v(regnum), v(riserva2), v(riserva3);
    }
    bool operator==(const RecIc&) const = default;
};

// VAT balances, record "1" (si): saldo[n - 1] is the balance of period n.
struct RecSi {
    std::array<double, 12> saldo {};
    double creditoprec = 0;

    template <class V> void campi(V&& v)
    {
        for (auto& s : saldo) v(s);
        v(creditoprec);
    }
    bool operator==(const RecSi&) const = default;
};

// Customer due date, direct remittance (sd).
struct RecSd {
    QString nfatt;
    QString dfatt;
    QString cliente;
    double importo = 0;
    QString dscad;
    QString datasaldo;
    QString contoscad;
    QString riserva;
    QString riserva2;
    QString riserva3;
    QString riserva4;
    double riserva5 = 0;
    double riserva6 = 0;

    template <class V> void campi(V&& v)
    {
        v(nfatt), v(dfatt), v(cliente), v(importo), v(dscad), v(datasaldo), v(contoscad);
        v(riserva), v(riserva2), v(riserva3), v(riserva4), v(riserva5), v(riserva6);
    }
    bool operator==(const RecSd&) const = default;
};

// Customer due date, bank receipt (st).
struct RecSt {
    QString nfatt;
    QString dfatt;
    QString cliente;
    double importo = 0;
    QString dscad;
    QString datasaldo;
    QString contoscad;
    QString riserva;

    template <class V> void campi(V&& v)
    {
        v(nfatt), v(dfatt), v(cliente), v(importo), v(dscad), v(datasaldo), v(contoscad);
        v(riserva);
    }
    bool operator==(const RecSt&) const = default;
};

// Supplier due date (sf).
struct RecSf {
    QString nfatt;
    QString dfatt;
    QString fornitore;
    double importo = 0;
    QString dscad;
    QString datasaldo;
    QString contoscad;
    QString tipo; // "rd" or "rb"
    QString riserva;

    template <class V> void campi(V&& v)
    {
        v(nfatt), v(dfatt), v(fornitore), v(importo), v(dscad), v(datasaldo), v(contoscad);
        v(tipo), v(riserva);
    }
    bool operator==(const RecSf&) const = default;
};

// Payment terms (cpag).
struct RecCpag {
    QString descrizione;
    QString tipo; // "rd", "rb" or empty for a description only
    qint16 rate = 0;
    qint16 salto = 0;
    qint16 giorno = 0;
    qint16 agosto = 0;
    qint16 saltaagosto = 0;

    template <class V> void campi(V&& v)
    {
        v(descrizione), v(tipo), v(rate), v(salto), v(giorno), v(agosto), v(saltaagosto);
    }
    bool operator==(const RecCpag&) const = default;
};

// The installation's settings, record "1" (param). The two reserved blocks are kept as
// texts that nothing reads or writes.
struct RecParam {
    std::array<QString, 51> riserva1;
    std::array<QString, 51> riserva2;
    std::array<QString, 51> riserva3;
    qint32 colore = 0;
    QString carattere;
    QString riserva4;
    QString riserva5;
    QString riserva6;
    QString riserva7;
    std::array<double, 12> riserva8 {}; // riserva8 to riserva19
    double minimoiva = 0;
    qint16 riserva20 = 0;
    qint16 toolbar = 0;
    qint16 barrastato = 0;
    std::array<qint16, 12> riserva21 {}; // riserva21 to riserva32
    qint16 dimensione = 0;
    qint16 righe = 0;
    qint16 agenda = 0;
    std::array<qint16, 4> riserva33 {}; // riserva33 to riserva36
    qint16 maxricerca = 0;
    qint16 descrprec = 0;
    QString riserva37;
    double cambio = 0;
    QString riserva38;
    QString zoom;
    std::array<QString, 21> riserva39;
    std::array<QString, 13> riserva40; // riserva40 to riserva52

    template <class V> void campi(V&& v)
    {
        for (auto& e : riserva1) v(e);
        for (auto& e : riserva2) v(e);
        for (auto& e : riserva3) v(e);
        v(colore), v(carattere), v(riserva4), v(riserva5), v(riserva6), v(riserva7);
        for (auto& e : riserva8) v(e);
        v(minimoiva), v(riserva20), v(toolbar), v(barrastato);
        for (auto& e : riserva21) v(e);
        v(dimensione), v(righe), v(agenda);
        for (auto& e : riserva33) v(e);
        v(maxricerca), v(descrprec), v(riserva37), v(cambio), v(riserva38), v(zoom);
        for (auto& e : riserva39) v(e);
        for (auto& e : riserva40) v(e);
    }
    bool operator==(const RecParam&) const = default;
};

// Agenda note of one day and user (gg).
struct RecGg {
    QString testo; // plain text, searched
    QString testorich; // the note with its formatting

    template <class V> void campi(V&& v) { v(testo), v(testorich); }
    bool operator==(const RecGg&) const = default;
};
