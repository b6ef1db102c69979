// The move engine: one run reads the board and the side to move, picks one
// move and writes it. All state is global and zero at process start; every
// per-cell operation takes its cell from the cursor x, y.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int ROZMER = 20; // the board is ROZMER x ROZMER cells

// Cell codes in plocha; a side code p equals the code of that side's stones.
constexpr uint16_t PRAZDNO = 0;
constexpr uint16_t KRIZEK = 1;
constexpr uint16_t KOLECKO = 2;

struct PRIORITY {
    int16_t x;       // column
    int16_t y;       // row
    int16_t hodnota; // never used; stays 0
};

struct SOUBOR; // an open file, where the linked file layer keeps it (soubory.h)

// ---- Game state; boards are indexed [x][y], column first ----
extern uint16_t plocha[ROZMER][ROZMER];                   // cell codes
extern uint16_t hra_krizek[ROZMER][ROZMER];               // score board of the cross side
extern uint16_t hra_kolecko[ROZMER][ROZMER];              // score board of the circle side
extern PRIORITY tah;                                      // the move to write
extern uint16_t x, y;                                     // the global scan cursor
extern int16_t c;                                         // last character read from the board
extern signed char zacatek;                               // side-to-move character from "tah.dat"
extern SOUBOR *f;                                         // the one open file
extern uint16_t pocet_mezer, pocet_krizku, pocet_kolecek; // '-', 'x', 'o' read

// ---- State and file exchange ----
void nulovani_poli();
int16_t otevri(const char *soubor, char pro_co); // 1 opened, 10 failed
int16_t zavri();                                 // 2 closed, 20 failed
void nacti_plochu();
signed char kdo_zacina();
void zapis_tahu();

// Reads one character of the open file under the text rules: carriage
// returns are dropped and byte 26 ends the text. -1 at the end.
int16_t cti_znak();

// The one place where a run ends before main returns. Chosen at link time:
// konec_procesu.cpp exits the process with the code; konec_vyjimkou.cpp, for
// runs inside another process, throws KONEC_BEHU instead.
struct KONEC_BEHU {
    int kod;
};
[[noreturn]] void konec(int kod);

// Every global back as a fresh process has it; an open file is closed, as the
// end of a process closes it. For runs inside another process.
void vynuluj_stav();

// ---- Move driver ----
void odehraj_tah(); // the whole run, as main performs it
void je_prazdne();
void centralni_analyza();
void analyzuj_vynucene(int16_t p1);
void analyzuj(int16_t p);
void najdi_nejlepsi();
// The final choice without the write: sets tah, and tells whether it is the
// fallback's first empty cell, which ends the run with exit code 5.
bool zvol_tah();

// ---- Line geometry and accumulation ----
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
    if (!okno_na_plose<smer, od>()) return precti_linii(smer, p);
    const uint16_t *stred = &plocha[x][y];
    uint32_t kody = 0;
    for (int k = -2; k < od; ++k) kody |= 3u << posun(k);
    for (int k = od; k <= 4; ++k) kody |= uint32_t{stred[k * krok_v_pameti<smer>]} << posun(k);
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

constexpr int POCET_PRIRUSTKU = 7; // line positions -2 .. +4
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

// Adds seven increments to positions -2 .. +4 of a score board, skipping
// positions off the board; every addition wraps modulo 65536.
void pricti_priority(uint16_t (*deska)[ROZMER], SMER smer, const int16_t *prirustky);

// The same, for a direction fixed at compile time: seven additions at fixed
// offsets when the window lies wholly on the board. Adding 0 changes nothing.
template <SMER smer>
inline void pricti_priority(uint16_t (*deska)[ROZMER], const int16_t *prirustky) {
    if (!okno_na_plose<smer>()) return pricti_priority(deska, smer, prirustky);
    uint16_t *stred = &deska[x][y];
    for (int k = -2; k <= 4; ++k) {
        uint16_t &bunka = stred[k * krok_v_pameti<smer>];
        bunka = static_cast<uint16_t>(bunka + static_cast<uint16_t>(prirustky[k + 2]));
    }
}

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
OKNO zvol_okno(SMER smer, int16_t p);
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

// ---- Five-cell windows: positions 0 .. +4 ----
void doprava_pet(int16_t p);
void doleva_pet(int16_t p);
void nahoru_pet(int16_t p);
void dolu_pet(int16_t p);
void doprava_nahoru_pet(int16_t p);
void doprava_dolu_pet(int16_t p);
void doleva_nahoru_pet(int16_t p);
void doleva_dolu_pet(int16_t p);

// ---- Six-cell windows: positions -1 .. +4 ----
void doprava_sest(int16_t p);
void doleva_sest(int16_t p);
void nahoru_sest(int16_t p);
void dolu_sest(int16_t p);
void doprava_nahoru_sest(int16_t p);
void doprava_dolu_sest(int16_t p);
void doleva_nahoru_sest(int16_t p);
void doleva_dolu_sest(int16_t p);

// ---- Seven-cell windows: positions -2 .. +4 ----
void doprava_sedm(int16_t p);
void doleva_sedm(int16_t p);
void nahoru_sedm(int16_t p);
void dolu_sedm(int16_t p);
void doprava_nahoru_sedm(int16_t p);
void doprava_dolu_sedm(int16_t p);
void doleva_nahoru_sedm(int16_t p);
void doleva_dolu_sedm(int16_t p);
