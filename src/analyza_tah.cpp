// The move driver: the fixed order of one run and the final choice.
#include "analyza.h"

#include <algorithm>
#include <array>
#include <utility>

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

// The completion check and the window selection of each direction, indexed by SMER.
constexpr OPERACE kontrola_smeru[POCET_SMERU] = {
    doprava_v,        doleva_v,       nahoru_v,        dolu_v,
    nahoru_doprava_v, dolu_doprava_v, nahoru_doleva_v, dolu_doleva_v,
};
constexpr OPERACE vyber_smeru[POCET_SMERU] = {
    doprava, doleva, nahoru, dolu, doprava_nahoru, doprava_dolu, doleva_nahoru, doleva_dolu,
};

// One of a scan's eight operations at a stone, and the direction it looks.
struct KROK_SCANU {
    SMER smer;
    OPERACE operace;
};
using KROKY_SCANU = std::array<KROK_SCANU, POCET_SMERU>;

constexpr KROKY_SCANU kontroly = [] {
    KROKY_SCANU poradi{};
    for (int i = 0; i < POCET_SMERU; ++i)
        poradi[i] = {PORADI_KONTROL[i], kontrola_smeru[PORADI_KONTROL[i]]};
    return poradi;
}();

// The board as rows of bits, bit sx for column sx, with four empty rows of
// margin above and below, so that a line looks at most four rows away
// without a test.
using RADA = uint32_t;
constexpr RADA CELA_RADA = (RADA{1} << ROZMER) - 1;
constexpr int OKRAJ = 4;
using BITY = RADA[ROZMER + 2 * OKRAJ];

// Row sy of a bit board seen k steps along direction smer (k at most 4): bit
// sx tells about cell (sx + k dx, sy + k dy); cells off the board read as 0.
template <SMER smer> inline RADA o_kroky(const BITY &bity, int sy, int k) {
    const RADA rada = bity[OKRAJ + sy + k * kroky[smer].dy];
    return ((rada << OKRAJ) >> (OKRAJ + k * kroky[smer].dx)) & CELA_RADA;
}

// What the scans need to know of the board, found once for the four scans
// of centralni_analyza. Most lines are closed ahead of their stone, on a
// crowded board nearly all, and such a line matches nothing: every completion
// row and every scoring row tests positions +1 .. +4, each an own stone or an
// empty cell (so none on the edge or an opponent's stone), at least one of
// them empty (static_assert beside each table). The scans find, a row of 20
// cells at a time, the stones whose lines can match, and call the operations
// only there, in the order of the full scan.
struct PREHLED {
    BITY kameny[4]; // by cell code; [3] holds any other code
    // By side code, direction and row: the cells whose line is open ahead.
    RADA otevreno[3][POCET_SMERU][ROZMER];
};

PREHLED prehled_plochy;

template <SMER smer> void prohledni_smer(PREHLED &prehled) {
    for (int sy = 0; sy < ROZMER; ++sy) {
        RADA mezera = 0, bez_krizku = CELA_RADA, bez_kolecek = CELA_RADA;
        for (int k = 1; k <= 4; ++k) {
            const RADA prazdne = o_kroky<smer>(prehled.kameny[PRAZDNO], sy, k);
            mezera |= prazdne;
            bez_kolecek &= prazdne | o_kroky<smer>(prehled.kameny[KRIZEK], sy, k);
            bez_krizku &= prazdne | o_kroky<smer>(prehled.kameny[KOLECKO], sy, k);
        }
        prehled.otevreno[KRIZEK][smer][sy] = bez_kolecek & mezera;
        prehled.otevreno[KOLECKO][smer][sy] = bez_krizku & mezera;
    }
}

const PREHLED &prohledni_plochu() {
    PREHLED &prehled = prehled_plochy;
    for (BITY &bity : prehled.kameny)
        for (RADA &rada : bity) rada = 0;
    for (int sx = 0; sx < ROZMER; ++sx)
        for (int sy = 0; sy < ROZMER; ++sy)
            prehled.kameny[std::min<uint16_t>(plocha[sx][sy], 3)][OKRAJ + sy] |= RADA{1} << sx;
    prohledni_smer<DOPRAVA>(prehled);
    prohledni_smer<DOLEVA>(prehled);
    prohledni_smer<NAHORU>(prehled);
    prohledni_smer<DOLU>(prehled);
    prohledni_smer<DOPRAVA_NAHORU>(prehled);
    prohledni_smer<DOPRAVA_DOLU>(prehled);
    prohledni_smer<DOLEVA_NAHORU>(prehled);
    prohledni_smer<DOLEVA_DOLU>(prehled);
    return prehled;
}

// The forced scan: the cursor visits every cell in scan order, and the eight
// checks run at each stone of side p1, in their order. Every check starts at
// such a stone and does nothing elsewhere, so it is not called there, nor
// along a line closed ahead or without an own stone at +1. The cursor ends
// at (20, 20), as the loops leave it.
void projdi_vynucene(int16_t p1, const PREHLED &prehled) {
    x = y = ROZMER;
    if (p1 != KRIZEK && p1 != KOLECKO) return; // no stone is of such a side
    const BITY &vlastni = prehled.kameny[p1];
    for (uint16_t ry = 0; ry < ROZMER; ++ry) {
        RADA muze[POCET_SMERU]; // by direction: the stones whose line can match
        RADA nektery = 0;
        for (int smer = 0; smer < POCET_SMERU; ++smer) {
            const RADA vedle = vlastni[OKRAJ + ry + kroky[smer].dy]; // +1, a row over
            const RADA vedle_vlastni = kroky[smer].dx > 0   ? vedle >> 1
                                       : kroky[smer].dx < 0 ? vedle << 1
                                                            : vedle;
            muze[smer] = vlastni[OKRAJ + ry] & prehled.otevreno[p1][smer][ry] & vedle_vlastni;
            nektery |= muze[smer];
        }
        while (nektery != 0) {
            const int rx = __builtin_ctz(nektery); // the lowest column left, in scan order
            nektery &= nektery - 1;
            x = static_cast<uint16_t>(rx);
            y = ry;
            for (const KROK_SCANU &krok : kontroly)
                if ((muze[krok.smer] >> rx) & 1) krok.operace(p1);
        }
    }
    x = y = ROZMER;
}

// The window selections of one direction at every stone of side p whose line
// is open ahead; elsewhere they do nothing.
template <SMER smer> void hodnot_smer(int16_t p, const PREHLED &prehled) {
    const BITY &vlastni = prehled.kameny[p];
    for (uint16_t ry = 0; ry < ROZMER; ++ry) {
        for (RADA muze = vlastni[OKRAJ + ry] & prehled.otevreno[p][smer][ry]; muze != 0;
             muze &= muze - 1) {
            x = static_cast<uint16_t>(__builtin_ctz(muze));
            y = ry;
            vyber_smeru[smer](p);
        }
    }
}

template <int... smery>
void hodnot_smery(int16_t p, const PREHLED &prehled, std::integer_sequence<int, smery...>) {
    (hodnot_smer<static_cast<SMER>(smery)>(p, prehled), ...);
}

// The scoring scan. Its operations only add to the score boards, and
// additions commute, so it runs one direction at a time, each over the
// stones in scan order. The cursor ends at (20, 20), as a full scan leaves it.
void projdi_hodnoceni(int16_t p, const PREHLED &prehled) {
    if (p == KRIZEK || p == KOLECKO)
        hodnot_smery(p, prehled, std::make_integer_sequence<int, POCET_SMERU>());
    x = y = ROZMER;
}

} // namespace

// A scan called alone takes its own look at the board.
void analyzuj_vynucene(int16_t p1) { projdi_vynucene(p1, prohledni_plochu()); }

void analyzuj(int16_t p) { projdi_hodnoceni(p, prohledni_plochu()); }

void centralni_analyza() {
    // Own five first, then the opponent's to block; own scores first as well.
    // These are analyzuj_vynucene's and analyzuj's scans, sharing one look at
    // the board.
    if (zacatek == 'x' || zacatek == 'o') {
        const auto na_tahu = static_cast<int16_t>(zacatek == 'x' ? KRIZEK : KOLECKO);
        const auto souper = static_cast<int16_t>(zacatek == 'x' ? KOLECKO : KRIZEK);
        const PREHLED &prehled = prohledni_plochu();
        projdi_vynucene(na_tahu, prehled);
        projdi_vynucene(souper, prehled);
        projdi_hodnoceni(na_tahu, prehled);
        projdi_hodnoceni(souper, prehled);
    }
    najdi_nejlepsi();
}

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
