// Line geometry: the eight directions, reading windows along a line, and the
// accumulation of points on the score boards.
#include "analyza.h"

bool pozice_na_plose(SMER smer, int k, int &bx, int &by) {
    bx = x + k * kroky[smer].dx;
    by = y + k * kroky[smer].dy;
    return bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER;
}

LINIE precti_linii(SMER smer, int16_t p) {
    uint32_t kody = 0;
    for (int k = -2; k <= 4; ++k) {
        int bx, by;
        kody |= (pozice_na_plose(smer, k, bx, by) ? uint32_t{plocha[bx][by]} : 3u) << posun(k);
    }
    return rozloz_linii(kody, p);
}

void pricti_priority(uint16_t (*deska)[ROZMER], SMER smer, const int16_t *prirustky) {
    for (int i = 0; i < POCET_PRIRUSTKU; ++i) {
        int bx, by;
        if (!pozice_na_plose(smer, i - 2, bx, by)) continue;
        deska[bx][by] = static_cast<uint16_t>(deska[bx][by] + static_cast<uint16_t>(prirustky[i]));
    }
}
