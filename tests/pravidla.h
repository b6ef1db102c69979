// The rules of the game as the tests know them, written out apart from the
// engine: the three scorer tables and the completion table. Every expected
// number of a scorer or completion test comes from here, never from the
// engine's own tables, so a changed weight or pattern in the engine shows.
#pragma once

#include <array>
#include <optional>
#include <string>

// Seven increments, for line positions -2, -1, 0, +1, +2, +3, +4.
using Prirustky = std::array<int, 7>;

// A pattern runs from position -2 to +4, one symbol a cell with blanks between:
// X own stone (the cursor cell is always one), _ empty, # not tested.
struct Pravidlo {
    const char *vzor;
    Prirustky prirustky;
};

// Five-cell windows: the cell right behind the stone is taken or off the board.
// clang-format off
inline const Pravidlo pravidla_pet[] = {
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

// Six-cell windows: one free cell behind the stone, then the edge or the other side.
inline const Pravidlo pravidla_sest[] = {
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

// Seven-cell windows: two free cells behind the stone (rows 1 to 11), or one
// free cell and then another own stone (rows 12 and 13).
inline const Pravidlo pravidla_sedm[] = {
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

// Four stones and one gap in positions 0 .. +4: the gap is the move, and the
// exit code tells where it lay.
struct Doplneni {
    const char *vzor;
    int tah; // line position of the move
    int kod; // exit code
};

// clang-format off
inline const Doplneni pravidla_doplneni[] = {
    //  0 +1 +2 +3 +4   move  exit
    {"X X _ X X",        2,    3},
    {"X X X _ X",        3,    4},
    {"X X X X _",        4,    5},
};
// clang-format on

enum Rodina { PET, SEST, SEDM };

struct TabulkaPravidel {
    const Pravidlo *radky;
    int pocet;
};

inline TabulkaPravidel pravidla(Rodina rodina) {
    if (rodina == PET) return {pravidla_pet, static_cast<int>(std::size(pravidla_pet))};
    if (rodina == SEST) return {pravidla_sest, static_cast<int>(std::size(pravidla_sest))};
    return {pravidla_sedm, static_cast<int>(std::size(pravidla_sedm))};
}

inline const char *jmeno_rodiny(Rodina rodina) {
    return rodina == PET ? "pet" : rodina == SEST ? "sest" : "sedm";
}

// A pattern without its blanks: one symbol a line position, from the first.
inline std::string bez_mezer(const char *vzor) {
    std::string symboly;
    for (const char *s = vzor; *s != '\0'; ++s)
        if (*s != ' ') symboly += *s;
    return symboly;
}

// Does a line fit the pattern? Both are read from the same first position; the
// line holds 'X' own stone, '_' empty, and anything else (the other side, off
// the board) fails every test.
inline bool sedi_vzor(const std::string &linie, const char *vzor) {
    const std::string symboly = bez_mezer(vzor);
    if (linie.size() < symboly.size()) return false;
    for (size_t i = 0; i < symboly.size(); ++i)
        if (symboly[i] != '#' && symboly[i] != linie[i]) return false;
    return true;
}

// The row of the family that a line (positions -2 .. +4) fits, by its number
// from 0, or nothing.
inline std::optional<int> radek_pro(Rodina rodina, const std::string &linie) {
    const TabulkaPravidel tabulka = pravidla(rodina);
    for (int r = 0; r < tabulka.pocet; ++r)
        if (sedi_vzor(linie, tabulka.radky[r].vzor)) return r;
    return std::nullopt;
}
