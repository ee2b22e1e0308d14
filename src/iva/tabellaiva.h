#pragma once
// The VAT code table of one register print or settlement run: the 25 rows of civa ("0", "01" …
// "24") with a taxable and a VAT accumulator each. Register lines are matched to rows by code,
// case ignored.

#include "archivio/errori.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

struct RigaIva {
    QString codice;
    double aliquota = 0;
    qint16 indetraibile = 0; // 100 = not deductible
    QString descrizione;
    double imponibile = 0;
    double imposta = 0;
};

class TabellaIva {
public:
    static constexpr int kRighe = 25; // as the VAT code window keeps them

    // Reads the 25 rows by primary key; row r's read is reported at primaPosizione + r. A row
    // that is missing, or whose code is empty, stays empty and matches no line; the first read
    // that fails ends the reading, and the rows from it on stay empty. The accumulators start
    // at 0. Trovata when every row was read, Assente when some row is missing, Fallita when a
    // read failed.
    EsitoChiave Carica(int primaPosizione);
    // The same with each row's position given by `posizione`.
    EsitoChiave Carica(const std::function<int(int riga)>& posizione);

    // Adds a line's amounts to every row whose code equals `codice`, case ignored (the table's
    // codes are unique, but nothing here relies on it). An empty code matches nothing. True when
    // some row took the line.
    bool Aggiungi(const QString& codice, double imponibile, double imposta);
    // The first row whose code matches, or −1.
    int Riga(const QString& codice) const;

    // The accumulators back to 0; the codes stay.
    void Azzera();

    const RigaIva& operator[](int r) const { return m_righe[r]; }
    RigaIva& operator[](int r) { return m_righe[r]; }

private:
    std::array<RigaIva, kRighe> m_righe;
};
