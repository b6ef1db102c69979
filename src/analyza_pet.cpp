// Five-cell windows: a stone closed right behind, by the edge or a stone.
#include "analyza.h"

namespace {

// X own stone (always at position 0), _ empty, # not tested.
// clang-format off
constexpr RADEK radky_pet[] = {
    //  pattern -2 .. +4     -2    -1     0    +1    +2    +3    +4
    {"# # X _ _ _ _", {   0,    0,    0,   10,    9,    8,    7}}, //  1
    {"# # X _ _ _ X", {   0,    0,    0,  200,  200,  200,    0}}, //  2
    {"# # X _ _ X _", {   0,    0,    0,  200,  200,    0,  200}}, //  3
    {"# # X _ _ X X", {   0,    0,    0, 3000, 3000,    0,    0}}, //  4
    {"# # X _ X _ _", {   0,    0,    0,  200,    0,  200,  200}}, //  5
    {"# # X _ X _ X", {   0,    0,    0, 3000,    0, 3000,    0}}, //  6
    {"# # X _ X X _", {   0,    0,    0, 3000,    0,    0, 3000}}, //  7
    {"# # X X _ _ _", {   0,    0,    0,    0,  200,  200,  200}}, //  8
    {"# # X X _ _ X", {   0,    0,    0,    0, 3000, 3000,    0}}, //  9
    {"# # X X _ X _", {   0,    0,    0,    0, 3000,    0, 3000}}, // 10
    {"# # X X X _ _", {   0,    0,    0,    0,    0, 3000, 3000}}, // 11
};
// clang-format on

} // namespace

static_assert(radky_chteji_volno_vpredu(radky_pet),
              "the scans would pass by lines this table scores");
constexpr TABULKA tabulka_pet = tabulka(radky_pet);
