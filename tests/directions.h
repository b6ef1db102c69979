// The eight directions as the tests see them: each with its named operations
// and the step it must walk, written out here independently of the engine.
#pragma once

#include "analyza.h"

using OperaceStrany = void (*)(int16_t);

struct Smer {
    const char *jmeno;
    int dx, dy; // rows grow downwards
    OperaceStrany vyber, pet, sest, sedm;
};

inline const Smer smery[] = {
    {"doprava", +1, 0, doprava, doprava_pet, doprava_sest, doprava_sedm},
    {"doleva", -1, 0, doleva, doleva_pet, doleva_sest, doleva_sedm},
    {"nahoru", 0, -1, nahoru, nahoru_pet, nahoru_sest, nahoru_sedm},
    {"dolu", 0, +1, dolu, dolu_pet, dolu_sest, dolu_sedm},
    {"doprava_nahoru", +1, -1, doprava_nahoru, doprava_nahoru_pet, doprava_nahoru_sest,
     doprava_nahoru_sedm},
    {"doprava_dolu", +1, +1, doprava_dolu, doprava_dolu_pet, doprava_dolu_sest, doprava_dolu_sedm},
    {"doleva_nahoru", -1, -1, doleva_nahoru, doleva_nahoru_pet, doleva_nahoru_sest,
     doleva_nahoru_sedm},
    {"doleva_dolu", -1, +1, doleva_dolu, doleva_dolu_pet, doleva_dolu_sest, doleva_dolu_sedm},
};

inline bool na_plose(int bx, int by) { return bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER; }

// Puts a line pattern along the direction: symbols for positions -2 .. +5
// (X own stone of side p, O the other side's, _ empty, anything else leaves
// the cell alone), skipping positions off the board.
inline void poloz_vzor(const Smer &smer, int kx, int ky, int16_t p, const char *vzor) {
    const uint16_t vlastni = static_cast<uint16_t>(p), cizi = static_cast<uint16_t>(3 - p);
    for (int k = -2; k <= 5 && vzor[k + 2] != '\0'; ++k) {
        const int bx = kx + k * smer.dx, by = ky + k * smer.dy;
        if (!na_plose(bx, by)) continue;
        const char s = vzor[k + 2];
        if (s == 'X') plocha[bx][by] = vlastni;
        if (s == 'O') plocha[bx][by] = cizi;
        if (s == '_') plocha[bx][by] = PRAZDNO;
    }
}
