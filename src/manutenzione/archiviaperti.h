#pragma once
// The five archives a chosen company keeps open (dataz, civa, ct, pc, pr), closed while a
// maintenance job works on the archive files and always opened again afterwards.

#include <array>
#include <functional>

// The error reporter's positions of one caller: the closes of dataz, civa, ct, pc, pr and the
// opens of civa, dataz, ct, pc, pr, in those orders.
struct PosizioniArchiviAperti {
    std::array<int, 5> chiusura;
    std::array<int, 5> apertura;
};

// Closes the five archives (each failure reported, the next close follows), runs `lavoro`, then
// opens them again on their handles, with names rebuilt from gPercorsoDati, gAnnoLavoro and
// gCodAzienda, whatever `lavoro` did: also when it throws. Nothing is read after the opens, so
// the record buffers keep what they held.
void ConArchiviChiusi(const PosizioniArchiviAperti& posizioni, const std::function<void()>& lavoro);
