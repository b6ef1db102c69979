// Six-cell windows: a stone with one free cell behind it, then the edge or an
// opponent's stone.
#include "analyza.h"

namespace {

// X own stone (always at position 0), _ empty, # not tested.
// clang-format off
const RADEK radky_sest[] = {
    //  pattern -2 .. +4     -2    -1     0    +1    +2    +3    +4
    {"# _ X _ _ _ _", {   0,   10,    0,   15,   14,   13,   12}}, //  1
    {"# _ X _ _ _ X", {   0,    0,    0,  230,  230,  200,    0}}, //  2
    {"# _ X _ _ X _", {   0,  200,    0,  250,  250,    0,  200}}, //  3
    {"# _ X _ _ X X", {   0,    0,    0, 3000, 3000,    0,    0}}, //  4
    {"# _ X _ X _ _", {   0,  200,    0,  250,    0,  250,  200}}, //  5
    {"# _ X _ X _ X", {   0,    0,    0, 3000,    0, 3000,    0}}, //  6
    {"# _ X _ X X _", {   0, 3000,    0, 3500,    0,    0, 3000}}, //  7
    {"# _ X X _ _ _", {   0,  200,    0,    0,  250,  250,  200}}, //  8
    {"# _ X X _ _ X", {   0,    0,    0,    0, 3000, 3000,    0}}, //  9
    {"# _ X X _ X _", {   0, 3000,    0,    0, 3500,    0, 3000}}, // 10
    {"# _ X X X _ _", {   0,    0,    0,    0,    0, 3500, 3000}}, // 11
};
// clang-format on

} // namespace

void hodnot_sest(SMER smer, int16_t p) {
    hodnot_radky(smer, p, radky_sest, sizeof radky_sest / sizeof radky_sest[0]);
}

void doprava_sest(int16_t p) { hodnot_sest(DOPRAVA, p); }
void doleva_sest(int16_t p) { hodnot_sest(DOLEVA, p); }
void nahoru_sest(int16_t p) { hodnot_sest(NAHORU, p); }
void dolu_sest(int16_t p) { hodnot_sest(DOLU, p); }
void doprava_nahoru_sest(int16_t p) { hodnot_sest(DOPRAVA_NAHORU, p); }
void doprava_dolu_sest(int16_t p) { hodnot_sest(DOPRAVA_DOLU, p); }
void doleva_nahoru_sest(int16_t p) { hodnot_sest(DOLEVA_NAHORU, p); }
void doleva_dolu_sest(int16_t p) { hodnot_sest(DOLEVA_DOLU, p); }
