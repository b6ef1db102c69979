// The move driver: the fixed order of one run and the final choice.
#include "analyza.h"

#include <algorithm>
#include <array>

void odehraj_tah() {
    nulovani_poli();
    otevri("PLOCHA.dat", 'r');
    nacti_plochu();
    zavri();
    je_prazdne();
    centralni_analyza();
}

void je_prazdne() {
    zacatek = kdo_zacina();
    // The opening rule belongs to the cross side alone.
    if (zacatek == 'x' && pocet_mezer == ROZMER * ROZMER) {
        tah.x = 10;
        tah.y = 10;
        zapis_tahu();
        konec(KOD_ZAHAJENI);
    }
}

void centralni_analyza() {
    // Own five first, then the opponent's to block; own scores first as well.
    if (zacatek == 'x') {
        analyzuj_vynucene(KRIZEK);
        analyzuj_vynucene(KOLECKO);
        analyzuj(KRIZEK);
        analyzuj(KOLECKO);
    }
    if (zacatek == 'o') {
        analyzuj_vynucene(KOLECKO);
        analyzuj_vynucene(KRIZEK);
        analyzuj(KOLECKO);
        analyzuj(KRIZEK);
    }
    najdi_nejlepsi();
}

namespace {

using OPERACE = void (*)(int16_t);

// The order in which the completion checks run at one cell. It is not the
// order of SMER, in which the window selections run: the two diagonals up
// come before the two down (as the checks' names, vertical word first, say),
// where SMER has the two to the right first. Two fours can meet at one stone, and the first
// check that fits plays, so this order picks the move; running the checks in
// SMER order would change moves.
constexpr SMER PORADI_KONTROL[POCET_SMERU] = {
    DOPRAVA, DOLEVA, NAHORU, DOLU, DOPRAVA_NAHORU, DOLEVA_NAHORU, DOPRAVA_DOLU, DOLEVA_DOLU,
};

// The completion check of each direction, indexed by SMER.
constexpr OPERACE kontrola_smeru[POCET_SMERU] = {
    doprava_v,        doleva_v,       nahoru_v,        dolu_v,
    nahoru_doprava_v, dolu_doprava_v, nahoru_doleva_v, dolu_doleva_v,
};

constexpr std::array<OPERACE, POCET_SMERU> kontroly = [] {
    std::array<OPERACE, POCET_SMERU> poradi{};
    for (int i = 0; i < POCET_SMERU; ++i) poradi[i] = kontrola_smeru[PORADI_KONTROL[i]];
    return poradi;
}();
// The window selections, in SMER order: they only add to the score boards,
// and additions commute.
constexpr std::array<OPERACE, POCET_SMERU> vybery = {
    doprava, doleva, nahoru, dolu, doprava_nahoru, doprava_dolu, doleva_nahoru, doleva_dolu,
};

// One whole-board scan: the cursor visits every cell in scan order, and the
// eight operations run at each stone of side p. Every check and every scored
// window starts at such a stone; elsewhere they do nothing, so they are not
// called there. The cursor ends at (20, 20), as the loops leave it.
void projdi_kameny(int16_t p, const std::array<OPERACE, POCET_SMERU> &operace) {
    for (uint16_t ry = 0; ry < ROZMER; ++ry) {
        for (uint16_t rx = 0; rx < ROZMER; ++rx) {
            if (plocha[rx][ry] != static_cast<uint16_t>(p)) continue;
            x = rx;
            y = ry;
            for (const OPERACE o : operace) o(p);
        }
    }
    x = y = ROZMER;
}

} // namespace

void analyzuj_vynucene(int16_t p1) { projdi_kameny(p1, kontroly); }

void analyzuj(int16_t p) { projdi_kameny(p, vybery); }

namespace {

// Sums wrap modulo 65536 and compare unsigned.
uint16_t soucet(int sx, int sy) {
    return static_cast<uint16_t>(hra_krizek[sx][sy] + hra_kolecko[sx][sy]);
}

} // namespace

bool zvol_tah() {
    // A scan from column 0, row 0 that takes only strictly greater sums ends
    // at the first cell in scan order that carries the highest sum. So: the
    // highest sum first, in memory order, which the compiler can do many cells
    // at a time; then the first cell that carries it.
    uint16_t max_priority = 0;
    for (int sx = 0; sx < ROZMER; ++sx)
        for (int sy = 0; sy < ROZMER; ++sy) max_priority = std::max(max_priority, soucet(sx, sy));
    tah.x = tah.y = 0;
    bool nalezen = false;
    for (int sy = 0; sy < ROZMER && !nalezen; ++sy) {
        for (int sx = 0; sx < ROZMER && !nalezen; ++sx) {
            if (soucet(sx, sy) != max_priority) continue;
            tah.x = static_cast<int16_t>(sx);
            tah.y = static_cast<int16_t>(sy);
            nalezen = true;
        }
    }
    x = y = ROZMER; // as a full scan leaves the cursor
    // Occupied cells never score, so only the fallback looks at the board.
    if (max_priority != 0 || pocet_kolecek == 0) return false;
    for (y = 0; y < ROZMER; ++y) {
        for (x = 0; x < ROZMER; ++x) {
            if (plocha[x][y] == PRAZDNO) {
                tah.x = static_cast<int16_t>(x);
                tah.y = static_cast<int16_t>(y);
                return true;
            }
        }
    }
    return false;
}

void najdi_nejlepsi() {
    const bool prvni_prazdne = zvol_tah();
    zapis_tahu();
    if (prvni_prazdne) konec(KOD_PRVNI_PRAZDNE);
}
