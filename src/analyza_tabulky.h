// The scorers' row tables, compiled: each row's pattern as masks, and for
// every content of the four cells ahead the first row worth trying.
#pragma once

#include "analyza_linie.h"

#include <array>
#include <cstddef>
#include <cstdint>

using PRIRUSTKY = std::array<int16_t, POCET_PRIRUSTKU>;

// One row of a scorer's table: a pattern over positions -2 .. +4 and the
// increments it adds there.
struct RADEK {
    const char *vzor;
    PRIRUSTKY prirustky;
    MASKA maska;
    constexpr RADEK(const char *vzor_radku, const PRIRUSTKY &prirustky_radku)
        : vzor(vzor_radku), prirustky(prirustky_radku), maska(preloz_vzor(vzor_radku, -2)) {}
};

// What positions +1 .. +4 hold, as an index of 8 bits: for each position in
// turn, an own-stone bit and an empty-cell bit.
constexpr int klic_vpredu(LINIE linie) {
    return ((linie.vlastni >> posun(1)) & 0x55) | ((linie.prazdne >> posun(1)) & 0x55) << 1;
}
constexpr int POCET_KLICU = 256;

// For each value of klic_vpredu, the first row of a table whose pattern can
// fit there: no earlier row fits any line with those positions.
using ROZCESTNIK = std::array<uint8_t, POCET_KLICU>;

template <size_t N> constexpr ROZCESTNIK rozcestnik(const RADEK (&radky)[N]) {
    static_assert(N < 256, "row numbers are kept in a byte");
    ROZCESTNIK prvni{};
    for (int klic = 0; klic < POCET_KLICU; ++klic) {
        LINIE linie{0, 0};
        for (int k = 1; k <= 4; ++k) {
            const int i = 2 * (k - 1);
            if ((klic >> i) & 1) linie.vlastni |= pozice(k);
            if ((klic >> (i + 1)) & 1) linie.prazdne |= pozice(k);
        }
        constexpr uint16_t VPREDU = pozice(1) | pozice(2) | pozice(3) | pozice(4);
        size_t r = 0;
        while (r < N && !vzor_sedi(linie, {static_cast<uint16_t>(radky[r].maska.testovane & VPREDU),
                                           static_cast<uint16_t>(radky[r].maska.vlastni & VPREDU)}))
            ++r;
        prvni[klic] = static_cast<uint8_t>(r);
    }
    return prvni;
}

template <size_t N> constexpr bool radky_chteji_volno_vpredu(const RADEK (&radky)[N]) {
    for (const RADEK &radek : radky)
        if (!chce_volno_vpredu(radek.maska)) return false;
    return true;
}

// A scorer family's row table, with the first row worth trying for each key.
struct TABULKA {
    const RADEK *radky;
    int pocet_radku;
    ROZCESTNIK prvni;
};
template <size_t N> constexpr TABULKA tabulka(const RADEK (&radky)[N]) {
    return TABULKA{radky, static_cast<int>(N), rozcestnik(radky)};
}
extern const TABULKA tabulka_pet, tabulka_sest, tabulka_sedm;

// Adds the first row of the table that fits the line to the score board of p.
template <SMER smer> inline void hodnot_radky(int16_t p, LINIE linie, const TABULKA &tabulka) {
    for (int i = tabulka.prvni[klic_vpredu(linie)]; i < tabulka.pocet_radku; ++i) {
        if (vzor_sedi(linie, tabulka.radky[i].maska)) {
            // The rows exclude one another: at most one can fit.
            pricti_priority<smer>(p == KRIZEK ? hra_krizek : hra_kolecko,
                                  tabulka.radky[i].prirustky.data());
            return;
        }
    }
}
