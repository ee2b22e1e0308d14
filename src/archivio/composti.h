#pragma once
// Indexed fields composed from other fields of the same record. A window writes them from
// the parts whenever it writes the record, so that the indexes find it.

#include <QString>

// RecPc.codice: mastro, conto and own number, five digits each, "00000" for a part that
// is empty (a mastro passes no conto and no own number, a conto no own number).
QString codice(const QString& mastro, const QString& conto, const QString& numero);

// RecPc.chiavetipo: the class letter of the level ("c", "f", "s"; "x" for a mastro or a
// conto) followed by the description.
QString chiavetipo(const QString& livello, const QString& descrizione);
// RecPc.chiavegruppo: "cf" for customers and suppliers, "ss" for chart entries, followed by
// the description.
QString chiavegruppo(const QString& livello, const QString& descrizione);

// RecMc.partita: conto (5), document date (8) and document number (6) of the invoice.
QString partita(const QString& conto, const QString& datadoc, const QString& numdoc);
// RecMc.contodata: conto (5) and registration date (8).
QString contodata(const QString& conto, const QString& datareg);
// RecMc.datanumero: registration date followed by the document number, the protocol of a
// purchase document, or "999999" for a payment.
QString datanumero(const QString& datareg, const QString& numero);
inline const QString kNumeroPagamento = QStringLiteral("999999");

// RecIv.regnum and RecIc.regnum: register (1) and document number (5).
QString regnum(const QString& registro, const QString& numdoc);
// RecIa.regprot: register (1) and protocol (5).
QString regprot(const QString& registro, const QString& protocollo);
// RecIv.mese, RecIa.mese, RecIc.mese: the month of a date typed "dd/mm/yyyy".
QString mese(const QString& datareg);

// RecSd.contoscad and RecSf.contoscad: the party (5) and the due date (8).
QString contoscad(const QString& conto, const QString& dscad);
