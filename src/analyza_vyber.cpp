// Window selection: how far the line lies open behind a stone decides which
// window scores it.
#include "analyza.h"

OKNO zvol_okno(SMER smer, int16_t p) {
    // Closed right behind (edge, or a stone of either side): five cells.
    if (trida_pozice(smer, -1, p) != PRAZDNA) return OKNO_PET;
    // One free cell, then the edge or the opponent: six cells.
    const TRIDA za_mezerou = trida_pozice(smer, -2, p);
    if (za_mezerou == MIMO_PLOCHU || za_mezerou == CIZI) return OKNO_SEST;
    return OKNO_SEDM;
}

void vyber_okno(SMER smer, int16_t p) {
    switch (zvol_okno(smer, p)) {
    case OKNO_PET:
        hodnot_pet(smer, p);
        break;
    case OKNO_SEST:
        hodnot_sest(smer, p);
        break;
    case OKNO_SEDM:
        hodnot_sedm(smer, p);
        break;
    }
}

void doprava(int16_t p) { vyber_okno(DOPRAVA, p); }
void doleva(int16_t p) { vyber_okno(DOLEVA, p); }
void nahoru(int16_t p) { vyber_okno(NAHORU, p); }
void dolu(int16_t p) { vyber_okno(DOLU, p); }
void doprava_nahoru(int16_t p) { vyber_okno(DOPRAVA_NAHORU, p); }
void doprava_dolu(int16_t p) { vyber_okno(DOPRAVA_DOLU, p); }
void doleva_nahoru(int16_t p) { vyber_okno(DOLEVA_NAHORU, p); }
void doleva_dolu(int16_t p) { vyber_okno(DOLEVA_DOLU, p); }
