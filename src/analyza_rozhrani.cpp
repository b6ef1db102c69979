// The engine's named interface that no run calls: every step of scoring under
// a name of its own, per direction. A run reads each line once and goes
// through the window selection (analyza_vyber.cpp), which applies the table of
// its window and adds through the templates of analyza_linie.h and
// analyza_tabulky.h; the tests take these entry points one at a time.
#include "analyza.h"

// Runs the steps of line scoring one at a time around the cursor in the globals x and y, which
// must be set beforehand, as must plocha. The window choice uses the reader that takes its
// direction at run time and passes the masks to the overload for a line already read. The scorers
// read through the template instead and apply one fixed table, without asking for that choice. The
// accumulations read no line: they add the given numbers straight to hra_krizek or hra_kolecko.
OKNO zvol_okno(SMER smer, int16_t p) { return zvol_okno(precti_linii(smer, p)); }

// The 24 scorers: one window's table, one direction each.
void doprava_pet(int16_t p) { hodnot_radky<DOPRAVA>(p, precti_linii<DOPRAVA>(p), tabulka_pet); }
// Leftwards, position k lies in column x - k. With the cursor at x = 3, position +4 falls on
// column -1 and reads as neither own nor empty; every row tests +4, so none fits.
void doleva_pet(int16_t p) { hodnot_radky<DOLEVA>(p, precti_linii<DOLEVA>(p), tabulka_pet); }
void nahoru_pet(int16_t p) { hodnot_radky<NAHORU>(p, precti_linii<NAHORU>(p), tabulka_pet); }
void dolu_pet(int16_t p) { hodnot_radky<DOLU>(p, precti_linii<DOLU>(p), tabulka_pet); }
void doprava_nahoru_pet(int16_t p) {
    hodnot_radky<DOPRAVA_NAHORU>(p, precti_linii<DOPRAVA_NAHORU>(p), tabulka_pet);
}
void doprava_dolu_pet(int16_t p) {
    hodnot_radky<DOPRAVA_DOLU>(p, precti_linii<DOPRAVA_DOLU>(p), tabulka_pet);
}
void doleva_nahoru_pet(int16_t p) {
    hodnot_radky<DOLEVA_NAHORU>(p, precti_linii<DOLEVA_NAHORU>(p), tabulka_pet);
}
// Boards are indexed by column first, so a step of (-1, +1) is -20 + 1 = -19 cells in memory. That
// fixed offset is used only when the whole window -2 .. +4 lies on the board.
void doleva_dolu_pet(int16_t p) {
    hodnot_radky<DOLEVA_DOLU>(p, precti_linii<DOLEVA_DOLU>(p), tabulka_pet);
}

// No row here tests position -2, so an open line fits as well: "_ _ X X _ _ _" matches row 8 and
// offers 200 at -1, where the seven-cell table offers 250.
void doprava_sest(int16_t p) { hodnot_radky<DOPRAVA>(p, precti_linii<DOPRAVA>(p), tabulka_sest); }
void doleva_sest(int16_t p) { hodnot_radky<DOLEVA>(p, precti_linii<DOLEVA>(p), tabulka_sest); }
void nahoru_sest(int16_t p) { hodnot_radky<NAHORU>(p, precti_linii<NAHORU>(p), tabulka_sest); }
void dolu_sest(int16_t p) { hodnot_radky<DOLU>(p, precti_linii<DOLU>(p), tabulka_sest); }
void doprava_nahoru_sest(int16_t p) {
    hodnot_radky<DOPRAVA_NAHORU>(p, precti_linii<DOPRAVA_NAHORU>(p), tabulka_sest);
}
void doprava_dolu_sest(int16_t p) {
    hodnot_radky<DOPRAVA_DOLU>(p, precti_linii<DOPRAVA_DOLU>(p), tabulka_sest);
}
void doleva_nahoru_sest(int16_t p) {
    hodnot_radky<DOLEVA_NAHORU>(p, precti_linii<DOLEVA_NAHORU>(p), tabulka_sest);
}
void doleva_dolu_sest(int16_t p) {
    hodnot_radky<DOLEVA_DOLU>(p, precti_linii<DOLEVA_DOLU>(p), tabulka_sest);
}

// These rows test all seven positions, so one cell off the board rules out every row: rightwards
// from x = 1, position -2 is column -1.
void doprava_sedm(int16_t p) { hodnot_radky<DOPRAVA>(p, precti_linii<DOPRAVA>(p), tabulka_sedm); }
void doleva_sedm(int16_t p) { hodnot_radky<DOLEVA>(p, precti_linii<DOLEVA>(p), tabulka_sedm); }
void nahoru_sedm(int16_t p) { hodnot_radky<NAHORU>(p, precti_linii<NAHORU>(p), tabulka_sedm); }
void dolu_sedm(int16_t p) { hodnot_radky<DOLU>(p, precti_linii<DOLU>(p), tabulka_sedm); }
void doprava_nahoru_sedm(int16_t p) {
    hodnot_radky<DOPRAVA_NAHORU>(p, precti_linii<DOPRAVA_NAHORU>(p), tabulka_sedm);
}
void doprava_dolu_sedm(int16_t p) {
    hodnot_radky<DOPRAVA_DOLU>(p, precti_linii<DOPRAVA_DOLU>(p), tabulka_sedm);
}
void doleva_nahoru_sedm(int16_t p) {
    hodnot_radky<DOLEVA_NAHORU>(p, precti_linii<DOLEVA_NAHORU>(p), tabulka_sedm);
}
void doleva_dolu_sedm(int16_t p) {
    hodnot_radky<DOLEVA_DOLU>(p, precti_linii<DOLEVA_DOLU>(p), tabulka_sedm);
}

// The sixteen named accumulations: one score board and one direction each.
#define VYPLN_PRIORITY(jmeno, deska, smer)                                                         \
    void jmeno(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,             \
               int16_t x7) {                                                                       \
        const int16_t prirustky[POCET_PRIRUSTKU] = {x1, x2, x3, x4, x5, x6, x7};                   \
        pricti_priority(deska, smer, prirustky);                                                   \
    }

// x1 goes to position -2, x3 to the cursor and x7 to +4. Rightwards from x = 18, x1 .. x4 land in
// columns 16 .. 19 and the rest are skipped. Sums wrap, so adding -1 to 0 stores 65535.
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
