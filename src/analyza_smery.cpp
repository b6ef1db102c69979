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

// The sixteen named accumulations: one score board and one direction each.
#define VYPLN_PRIORITY(jmeno, deska, smer)                                                         \
    void jmeno(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,             \
               int16_t x7) {                                                                       \
        const int16_t prirustky[POCET_PRIRUSTKU] = {x1, x2, x3, x4, x5, x6, x7};                   \
        pricti_priority(deska, smer, prirustky);                                                   \
    }

VYPLN_PRIORITY(vypln_priority_x_doprava, hra_krizek, DOPRAVA)
VYPLN_PRIORITY(vypln_priority_x_doleva, hra_krizek, DOLEVA)
VYPLN_PRIORITY(vypln_priority_x_nahoru, hra_krizek, NAHORU)
VYPLN_PRIORITY(vypln_priority_x_dolu, hra_krizek, DOLU)
VYPLN_PRIORITY(vypln_priority_x_doprava_nahoru, hra_krizek, DOPRAVA_NAHORU)
VYPLN_PRIORITY(vypln_priority_x_doprava_dolu, hra_krizek, DOPRAVA_DOLU)
VYPLN_PRIORITY(vypln_priority_x_doleva_nahoru, hra_krizek, DOLEVA_NAHORU)
VYPLN_PRIORITY(vypln_priority_x_doleva_dolu, hra_krizek, DOLEVA_DOLU)
VYPLN_PRIORITY(vypln_priority_o_doprava, hra_kolecko, DOPRAVA)
VYPLN_PRIORITY(vypln_priority_o_doleva, hra_kolecko, DOLEVA)
VYPLN_PRIORITY(vypln_priority_o_nahoru, hra_kolecko, NAHORU)
VYPLN_PRIORITY(vypln_priority_o_dolu, hra_kolecko, DOLU)
VYPLN_PRIORITY(vypln_priority_o_doprava_nahoru, hra_kolecko, DOPRAVA_NAHORU)
VYPLN_PRIORITY(vypln_priority_o_doprava_dolu, hra_kolecko, DOPRAVA_DOLU)
VYPLN_PRIORITY(vypln_priority_o_doleva_nahoru, hra_kolecko, DOLEVA_NAHORU)
VYPLN_PRIORITY(vypln_priority_o_doleva_dolu, hra_kolecko, DOLEVA_DOLU)
