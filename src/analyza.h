// The move engine: one run reads the board and the side to move, picks one
// move and writes it. This header is the whole module: its state and the
// stages of a run, lines and their masks, the compiled row tables, and the
// per-direction operations; last, the named operations that no run calls.
#pragma once

#include "analyza_linie.h"
#include "analyza_stav.h"
#include "analyza_tabulky.h"
#include "kody_konce.h"

#include <cstdint>

// ---- Immediate five completion ----
// Plays the gap when positions 0 .. +4 hold four stones of p and one empty
// cell. One body for the eight checks below.
template <SMER smer> void dopln_petku(int16_t p);
void doprava_v(int16_t p);
void doleva_v(int16_t p);
void nahoru_v(int16_t p);
void dolu_v(int16_t p);
void nahoru_doprava_v(int16_t p);
void nahoru_doleva_v(int16_t p);
void dolu_doprava_v(int16_t p);
void dolu_doleva_v(int16_t p);

// ---- Window selection ----
enum OKNO : uint8_t { OKNO_PET, OKNO_SEST, OKNO_SEDM };
// Which window the line behind the cursor opens: five, six or seven cells.
OKNO zvol_okno(LINIE linie);
// Scores the line with the window it opens. One body for the eight selections below.
template <SMER smer> void vyber_okno(int16_t p);
void doprava(int16_t p);
void doleva(int16_t p);
void nahoru(int16_t p);
void dolu(int16_t p);
void doprava_nahoru(int16_t p);
void doprava_dolu(int16_t p);
void doleva_nahoru(int16_t p);
void doleva_dolu(int16_t p);

// ---- The named interface that no run calls (analyza_rozhrani.cpp) ----
// A run reads each line once and hands it to the window selection, which
// scores it with the table of its window and adds through the templates
// above. These entry points give each step its own name, one per direction,
// as the engine's interface names them: the tests call them one at a time.

// The window choice for a line read here and now.
OKNO zvol_okno(SMER smer, int16_t p);

// Five-cell windows: positions 0 .. +4.
void doprava_pet(int16_t p);
void doleva_pet(int16_t p);
void nahoru_pet(int16_t p);
void dolu_pet(int16_t p);
void doprava_nahoru_pet(int16_t p);
void doprava_dolu_pet(int16_t p);
void doleva_nahoru_pet(int16_t p);
void doleva_dolu_pet(int16_t p);

// Six-cell windows: positions -1 .. +4.
void doprava_sest(int16_t p);
void doleva_sest(int16_t p);
void nahoru_sest(int16_t p);
void dolu_sest(int16_t p);
void doprava_nahoru_sest(int16_t p);
void doprava_dolu_sest(int16_t p);
void doleva_nahoru_sest(int16_t p);
void doleva_dolu_sest(int16_t p);

// Seven-cell windows: positions -2 .. +4.
void doprava_sedm(int16_t p);
void doleva_sedm(int16_t p);
void nahoru_sedm(int16_t p);
void dolu_sedm(int16_t p);
void doprava_nahoru_sedm(int16_t p);
void doprava_dolu_sedm(int16_t p);
void doleva_nahoru_sedm(int16_t p);
void doleva_dolu_sedm(int16_t p);

// The accumulations: seven increments onto line positions -2 .. +4 of one
// score board (x: the cross side's, o: the circle side's), skipping cells off
// the board.
void vypln_priority_x_doprava(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                              int16_t x6, int16_t x7);
void vypln_priority_x_doleva(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,
                             int16_t x7);
void vypln_priority_x_nahoru(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,
                             int16_t x7);
void vypln_priority_x_dolu(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,
                           int16_t x7);
void vypln_priority_x_doprava_nahoru(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                     int16_t x6, int16_t x7);
void vypln_priority_x_doprava_dolu(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                   int16_t x6, int16_t x7);
void vypln_priority_x_doleva_nahoru(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                    int16_t x6, int16_t x7);
void vypln_priority_x_doleva_dolu(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                  int16_t x6, int16_t x7);
void vypln_priority_o_doprava(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                              int16_t x6, int16_t x7);
void vypln_priority_o_doleva(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,
                             int16_t x7);
void vypln_priority_o_nahoru(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,
                             int16_t x7);
void vypln_priority_o_dolu(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5, int16_t x6,
                           int16_t x7);
void vypln_priority_o_doprava_nahoru(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                     int16_t x6, int16_t x7);
void vypln_priority_o_doprava_dolu(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                   int16_t x6, int16_t x7);
void vypln_priority_o_doleva_nahoru(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                    int16_t x6, int16_t x7);
void vypln_priority_o_doleva_dolu(int16_t x1, int16_t x2, int16_t x3, int16_t x4, int16_t x5,
                                  int16_t x6, int16_t x7);
