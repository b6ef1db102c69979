// Window selection: how far the line lies open behind a stone decides which
// window scores it.
#include "analyza.h"

OKNO zvol_okno(LINIE linie) {
    // Closed right behind (edge, or a stone of either side): five cells.
    if (!(linie.prazdne & pozice(-1))) return OKNO_PET;
    // One free cell, then the edge or the opponent: six cells.
    if (!((linie.prazdne | linie.vlastni) & pozice(-2))) return OKNO_SEST;
    return OKNO_SEDM;
}

template <SMER smer> void vyber_okno(int16_t p) {
    // One reading of the line serves the choice and the scorer.
    const LINIE linie = precti_linii<smer>(p);
    switch (zvol_okno(linie)) {
    case OKNO_PET:
        hodnot_radky<smer>(p, linie, tabulka_pet);
        break;
    case OKNO_SEST:
        hodnot_radky<smer>(p, linie, tabulka_sest);
        break;
    case OKNO_SEDM:
        hodnot_radky<smer>(p, linie, tabulka_sedm);
        break;
    }
}

void doprava(int16_t p) { vyber_okno<DOPRAVA>(p); }
void doleva(int16_t p) { vyber_okno<DOLEVA>(p); }
void nahoru(int16_t p) { vyber_okno<NAHORU>(p); }
void dolu(int16_t p) { vyber_okno<DOLU>(p); }
void doprava_nahoru(int16_t p) { vyber_okno<DOPRAVA_NAHORU>(p); }
void doprava_dolu(int16_t p) { vyber_okno<DOPRAVA_DOLU>(p); }
void doleva_nahoru(int16_t p) { vyber_okno<DOLEVA_NAHORU>(p); }
void doleva_dolu(int16_t p) { vyber_okno<DOLEVA_DOLU>(p); }
