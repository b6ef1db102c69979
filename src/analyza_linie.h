// Lines through the cursor: the eight directions as a table of steps, a line
// read once into bit masks, the patterns of the row tables compiled to masks,
// and adding a row's increments along a line.
#pragma once

#include "analyza_stav.h"

#include <cstdint>

enum SMER : uint8_t {
    DOPRAVA,
    DOLEVA,
    NAHORU,
    DOLU,
    DOPRAVA_NAHORU,
    DOPRAVA_DOLU,
    DOLEVA_NAHORU,
    DOLEVA_DOLU,
};
constexpr int POCET_SMERU = 8;

struct KROK {
    int dx, dy;
};
// Indexed by SMER; rows grow downwards.
// clang-format off
inline constexpr KROK kroky[POCET_SMERU] = {
    //                      dx  dy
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

// Line position k of direction smer from the cursor; false when off the board.
bool pozice_na_plose(SMER smer, int k, int &bx, int &by);

// A line read once around the cursor, seen from side p (1 or 2): line position
// k (-2 .. +4) is bit posun(k) of each mask. A position off the board is
// neither own nor empty, so every test on it fails.
struct LINIE {
    uint16_t vlastni; // stones of side p
    uint16_t prazdne; // empty cells
};
constexpr int posun(int k) { return 2 * (k + 2); }
constexpr uint16_t pozice(int k) { return static_cast<uint16_t>(1u << posun(k)); }

// Cell codes of positions -2 .. +4, two bits each at posun(k), into a line
// seen from p. plocha holds only the codes 0, 1 and 2; code 3 stands for off
// the board.
constexpr LINIE rozloz_linii(uint32_t kody, int16_t p) {
    constexpr uint32_t NIZSI = 0x1555; // the low bit of each position's code
    const uint32_t nizsi = kody & NIZSI, vyssi = (kody >> 1) & NIZSI;
    const uint32_t krizky = nizsi & ~vyssi, kolecka = vyssi & ~nizsi;
    return LINIE{static_cast<uint16_t>(p == KRIZEK    ? krizky
                                       : p == KOLECKO ? kolecka
                                                      : 0),
                 static_cast<uint16_t>(~(nizsi | vyssi) & NIZSI)};
}

// Reads the line of direction smer around the cursor, testing every position.
LINIE precti_linii(SMER smer, int16_t p);

// Whether line positions od .. +4 of direction smer all lie on the board.
template <SMER smer, int od = -2> inline bool okno_na_plose() {
    constexpr int dx = kroky[smer].dx, dy = kroky[smer].dy;
    const auto na_plose = [](int b) { return static_cast<unsigned>(b) < ROZMER; };
    return na_plose(x + od * dx) && na_plose(x + 4 * dx) && na_plose(y + od * dy) &&
           na_plose(y + 4 * dy);
}
// From cell [x][y] of a board to cell [x + dx][y + dy], in cells of memory: a
// board is one block of ROZMER columns of ROZMER cells.
template <SMER smer> constexpr int krok_v_pameti = (kroky[smer].dx * ROZMER) + kroky[smer].dy;

// The same, for a direction fixed at compile time, reading positions od .. +4
// (the rest reads as off the board). Every scan reads lines at every stone,
// so this is the engine's inner loop: when the window lies wholly on the
// board, which is the usual case, it is a few loads at fixed offsets.
template <SMER smer, int od = -2> inline LINIE precti_linii(int16_t p) {
    uint32_t kody = 0;
    for (int k = -2; k < od; ++k) kody |= 3u << posun(k);
    if (okno_na_plose<smer, od>()) {
        const uint16_t *stred = &plocha[x][y];
        for (int k = od; k <= 4; ++k) kody |= uint32_t{stred[k * krok_v_pameti<smer>]} << posun(k);
    } else { // near the edge: each position tested on its own
        for (int k = od; k <= 4; ++k) {
            const unsigned bx = x + k * kroky[smer].dx, by = y + k * kroky[smer].dy;
            kody |= (bx < ROZMER && by < ROZMER ? uint32_t{plocha[bx][by]} : 3u) << posun(k);
        }
    }
    return rozloz_linii(kody, p);
}

// A pattern compiled to bits: the positions it tests, and those of them that
// must hold own stones; every other tested position must be empty.
struct MASKA {
    uint16_t testovane;
    uint16_t vlastni;
};

// Compiles a pattern of one symbol per line position, starting at position
// prvni and ending at +4, separated by blanks: X own stone, _ empty, # not
// tested. A malformed pattern does not compile.
constexpr MASKA preloz_vzor(const char *vzor, int prvni) {
    MASKA maska{0, 0};
    int k = prvni;
    for (const char *symbol = vzor; *symbol != '\0'; ++symbol) {
        if (*symbol == ' ') continue;
        if (k > 4) throw "pattern runs past position +4";
        if (*symbol != 'X' && *symbol != '_' && *symbol != '#') throw "unknown pattern symbol";
        if (*symbol != '#') maska.testovane |= pozice(k);
        if (*symbol == 'X') maska.vlastni |= pozice(k);
        ++k;
    }
    if (k != 5) throw "pattern ends before position +4";
    return maska;
}

constexpr bool vzor_sedi(LINIE linie, MASKA maska) {
    return (linie.vlastni & maska.testovane) == maska.vlastni &&
           (linie.prazdne & maska.testovane) == (maska.testovane ^ maska.vlastni);
}

// Whether a pattern tests every position +1 .. +4 and wants one of them
// empty: no line with the edge, an opponent's stone or no empty cell there
// fits it. The scans pass such lines by (analyza_tah.cpp), so every row of
// every table is checked for it at compile time.
constexpr bool chce_volno_vpredu(MASKA maska) {
    constexpr uint16_t VPREDU = pozice(1) | pozice(2) | pozice(3) | pozice(4);
    return (maska.testovane & VPREDU) == VPREDU && (maska.testovane & ~maska.vlastni & VPREDU) != 0;
}

constexpr int POCET_PRIRUSTKU = 7; // line positions -2 .. +4

// Adds seven increments to positions -2 .. +4 of a score board, skipping
// positions off the board; every addition wraps modulo 65536.
void pricti_priority(uint16_t (*deska)[ROZMER], SMER smer, const int16_t *prirustky);

// The same, for a direction fixed at compile time: seven additions at fixed
// offsets when the window lies wholly on the board. Adding 0 changes nothing.
template <SMER smer>
inline void pricti_priority(uint16_t (*deska)[ROZMER], const int16_t *prirustky) {
    if (okno_na_plose<smer>()) {
        uint16_t *stred = &deska[x][y];
        for (int k = -2; k <= 4; ++k) {
            uint16_t &bunka = stred[k * krok_v_pameti<smer>];
            bunka = static_cast<uint16_t>(bunka + static_cast<uint16_t>(prirustky[k + 2]));
        }
        return;
    }
    for (int k = -2; k <= 4; ++k) { // near the edge: each position tested on its own
        const unsigned bx = x + k * kroky[smer].dx, by = y + k * kroky[smer].dy;
        if (bx < ROZMER && by < ROZMER)
            deska[bx][by] =
                static_cast<uint16_t>(deska[bx][by] + static_cast<uint16_t>(prirustky[k + 2]));
    }
}
