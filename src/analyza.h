// The move engine: one run reads the board and the side to move, picks one
// move and writes it. All state is global and zero at process start; every
// per-cell operation takes its cell from the cursor x, y.
#pragma once

#include <cstdint>
#include <cstdio>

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

// ---- Game state; boards are indexed [x][y], column first ----
extern uint16_t plocha[ROZMER][ROZMER];                   // cell codes
extern uint16_t hra_krizek[ROZMER][ROZMER];               // score board of the cross side
extern uint16_t hra_kolecko[ROZMER][ROZMER];              // score board of the circle side
extern PRIORITY tah;                                      // the move to write
extern uint16_t x, y;                                     // the global scan cursor
extern int16_t c;                                         // last character read from the board
extern signed char zacatek;                               // side-to-move character from "tah.dat"
extern std::FILE *f;                                      // the one open file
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

// The one place where a run ends before main returns. Test and fuzz builds
// define ANALYZA_KONEC_VYJIMKOU, and the end then throws KONEC_BEHU instead.
struct KONEC_BEHU {
    int kod;
};
[[noreturn]] void konec(int kod);

// ---- Move driver ----
void odehraj_tah(); // the whole run, as main performs it
void je_prazdne();
void centralni_analyza();
void analyzuj_vynucene(int16_t p1);
void analyzuj(int16_t p);
void najdi_nejlepsi();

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
extern const KROK kroky[POCET_SMERU]; // indexed by SMER; rows grow downwards

// What a line position holds, seen from side p.
enum TRIDA : uint8_t { PRAZDNA, VLASTNI, CIZI, MIMO_PLOCHU };

// Line position k of direction smer from the cursor; false when off the board.
bool pozice_na_plose(SMER smer, int k, int &bx, int &by);
TRIDA trida_pozice(SMER smer, int k, int16_t p);

// A pattern is one symbol per line position, separated by blanks, starting
// at position prvni: X own stone, _ empty, # not tested. It fits when every
// tested position lies on the board and holds what its symbol asks for.
bool vzor_sedi(SMER smer, int16_t p, const char *vzor, int prvni);

constexpr int POCET_PRIRUSTKU = 7; // line positions -2 .. +4
struct RADEK {
    const char *vzor; // positions -2 .. +4
    int16_t prirustky[POCET_PRIRUSTKU];
};

// Adds the first row of the table whose pattern fits to the score board of p.
void hodnot_radky(SMER smer, int16_t p, const RADEK *radky, int pocet_radku);

// Adds seven increments to positions -2 .. +4 of a score board, skipping
// positions off the board; every addition wraps modulo 65536.
void pricti_priority(uint16_t (*deska)[ROZMER], SMER smer, const int16_t *prirustky);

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
// Plays the gap when positions 0 .. +4 hold four stones of p and one empty cell.
void dopln_petku(SMER smer, int16_t p);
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
OKNO zvol_okno(SMER smer, int16_t p);
void vyber_okno(SMER smer, int16_t p);
void doprava(int16_t p);
void doleva(int16_t p);
void nahoru(int16_t p);
void dolu(int16_t p);
void doprava_nahoru(int16_t p);
void doprava_dolu(int16_t p);
void doleva_nahoru(int16_t p);
void doleva_dolu(int16_t p);

// ---- Five-cell windows: positions 0 .. +4 ----
void hodnot_pet(SMER smer, int16_t p);
void doprava_pet(int16_t p);
void doleva_pet(int16_t p);
void nahoru_pet(int16_t p);
void dolu_pet(int16_t p);
void doprava_nahoru_pet(int16_t p);
void doprava_dolu_pet(int16_t p);
void doleva_nahoru_pet(int16_t p);
void doleva_dolu_pet(int16_t p);

// ---- Six-cell windows: positions -1 .. +4 ----
void hodnot_sest(SMER smer, int16_t p);
void doprava_sest(int16_t p);
void doleva_sest(int16_t p);
void nahoru_sest(int16_t p);
void dolu_sest(int16_t p);
void doprava_nahoru_sest(int16_t p);
void doprava_dolu_sest(int16_t p);
void doleva_nahoru_sest(int16_t p);
void doleva_dolu_sest(int16_t p);

// ---- Seven-cell windows: positions -2 .. +4 ----
void hodnot_sedm(SMER smer, int16_t p);
void doprava_sedm(int16_t p);
void doleva_sedm(int16_t p);
void nahoru_sedm(int16_t p);
void dolu_sedm(int16_t p);
void doprava_nahoru_sedm(int16_t p);
void doprava_dolu_sedm(int16_t p);
void doleva_nahoru_sedm(int16_t p);
void doleva_dolu_sedm(int16_t p);
