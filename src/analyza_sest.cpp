// Six-cell windows: a stone with one free cell behind it, then the edge or an
// opponent's stone.
#include "analyza.h"

namespace {

// X own stone (always at position 0), _ empty, # not tested.
// clang-format off
constexpr RADEK radky_sest[] = {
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

static_assert(radky_chteji_volno_vpredu(radky_sest),
              "the scans would pass by lines this table scores");
constexpr TABULKA tabulka_sest = tabulka(radky_sest);
