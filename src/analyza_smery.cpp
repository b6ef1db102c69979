// Line geometry: the eight directions, reading windows along a line, and the
// accumulation of points on the score boards.
#include "analyza.h"

// clang-format off
const KROK kroky[POCET_SMERU] = {
    //           dx  dy
    /* doprava        */ {+1,  0},
    /* doleva         */ {-1,  0},
    /* nahoru         */ { 0, -1},
    /* dolu           */ { 0, +1},
    /* doprava_nahoru */ {+1, -1},
    /* doprava_dolu   */ {+1, +1},
    /* doleva_nahoru  */ {-1, -1},
    /* doleva_dolu    */ {-1, +1},
};
// clang-format on

bool pozice_na_plose(SMER smer, int k, int &bx, int &by) {
    bx = x + k * kroky[smer].dx;
    by = y + k * kroky[smer].dy;
    return bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER;
}

TRIDA trida_pozice(SMER smer, int k, int16_t p) {
    int bx, by;
    if (!pozice_na_plose(smer, k, bx, by)) return MIMO_PLOCHU;
    const uint16_t obsah = plocha[bx][by];
    if (obsah == PRAZDNO) return PRAZDNA;
    return obsah == static_cast<uint16_t>(p) ? VLASTNI : CIZI;
}

bool vzor_sedi(SMER smer, int16_t p, const char *vzor, int prvni) {
    int k = prvni;
    for (const char *symbol = vzor; *symbol != '\0'; ++symbol) {
        if (*symbol == ' ') continue;
        const TRIDA chce = *symbol == 'X' ? VLASTNI : PRAZDNA;
        if (*symbol != '#' && trida_pozice(smer, k, p) != chce) return false;
        ++k;
    }
    return true;
}

void hodnot_radky(SMER smer, int16_t p, const RADEK *radky, int pocet_radku) {
    // Every row has the side's own stone at position 0.
    if (trida_pozice(smer, 0, p) != VLASTNI) return;
    for (int i = 0; i < pocet_radku; ++i) {
        if (vzor_sedi(smer, p, radky[i].vzor, -2)) {
            // The rows exclude one another: at most one can fit.
            pricti_priority(p == KRIZEK ? hra_krizek : hra_kolecko, smer, radky[i].prirustky);
            return;
        }
    }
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
