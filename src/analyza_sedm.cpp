// Seven-cell windows: a stone with two free cells behind it (open group), or
// one free cell and then another own stone (closed group, rows 12 and 13).
#include "analyza.h"

namespace {

// X own stone (always at position 0), _ empty.
// clang-format off
constexpr RADEK radky_sedm[] = {
    //  pattern -2 .. +4     -2    -1     0    +1    +2    +3    +4
    {"_ _ X _ _ _ _", {  12,   15,    0,   15,   14,   13,   12}}, //  1
    {"_ _ X _ _ _ X", {   0,    0,    0,  230,  250,  200,    0}}, //  2
    {"_ _ X _ _ X _", {   0,  230,    0,  250,  250,    0,  200}}, //  3
    {"_ _ X _ _ X X", {   0,    0,    0, 3000, 3000,    0,    0}}, //  4
    {"_ _ X _ X _ _", {   0,  250,    0,  250,    0,  250,  200}}, //  5
    {"_ _ X _ X _ X", {   0,    0,    0, 3000,    0, 3000,    0}}, //  6
    {"_ _ X _ X X _", {   0, 3200,    0, 3500,    0,    0, 3000}}, //  7
    {"_ _ X X _ _ _", {   0,  250,    0,    0,  250,  250,  200}}, //  8
    {"_ _ X X _ _ X", {   0,    0,    0,    0, 3000, 3000,    0}}, //  9
    {"_ _ X X _ X _", {   0, 3200,    0,    0, 3500,    0, 3000}}, // 10
    {"_ _ X X X _ _", {   0, 3500,    0,    0,    0, 3500, 3000}}, // 11
    {"X _ X _ _ _ X", {   0,    0,    0,  200,  200,  200,    0}}, // 12
    {"X _ X _ X _ X", {   0,    0,    0,  500,    0, 3000,    0}}, // 13
};
// clang-format on

} // namespace

static_assert(radky_chteji_volno_vpredu(radky_sedm),
              "the scans would pass by lines this table scores");
constexpr TABULKA tabulka_sedm = tabulka(radky_sedm);
