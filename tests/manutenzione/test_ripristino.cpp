/*
 * Runs a table of sizes through `DimensioniAccettabili`: the declared ones, those of the files
 * already there, and the free space, each case with the answer it must get.
 */
#include "manutenzione/ripristino.h"

#include <gtest/gtest.h>

TEST(DimensioniAccettabili, NienteOltreUnArchivioPossibileNeOltreLoSpazioLibero)
{
    constexpr qint64 mega = 1 << 20;
    struct Caso {
        const char* nome;
        QList<qint64> dichiarate;
        QList<qint64> esistenti;
        qint64 libero;
        bool accettato;
    };
    // The cases with `qint64(1) << 40` free have far more room than they need, so their answer
    // turns on the size of a single file alone. A free space of -1 refuses even one entry of 1 MB.
    const Caso casi[] = {
        { "ci sta", { 10 * mega, 2 * mega }, { 8 * mega }, 40 * mega, true },
        // Copies 12, originals 8, a journal as large as the largest archive 10.
        { "ci sta appena", { 10 * mega, 2 * mega }, { 8 * mega }, 30 * mega, true },
        { "manca un byte", { 10 * mega, 2 * mega }, { 8 * mega }, 30 * mega - 1, false },
        { "una voce da 2 GB", { 2048 * mega }, {}, qint64(1) << 40, false },
        { "al limite di un archivio", { kArchivioMassimo }, {}, qint64(1) << 40, true },
        // An original of any size is kept aside, when there is room.
        { "un originale fuori misura", { mega }, { kArchivioMassimo + 1 }, qint64(1) << 40, true },
        { "spazio sconosciuto", { mega }, {}, -1, false },
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DimensioniAccettabili(c.dichiarate, c.esistenti, c.libero), c.accettato);
    }
}
