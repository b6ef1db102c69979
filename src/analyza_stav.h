// The engine's state and the stages of a run: the global game state, the
// file exchange, the end of a run and the move driver. All state is global
// and zero at process start; every per-cell operation takes its cell from the
// cursor x, y.
#pragma once

#include <cstdint>

constexpr int ROZMER = 20; // the board is ROZMER x ROZMER cells

// Cell codes in plocha; a side code p equals the code of that side's stones.
constexpr uint16_t PRAZDNO = 0;
constexpr uint16_t KRIZEK = 1;
constexpr uint16_t KOLECKO = 2;

// A move record: the cell that a rule picks, written by zapis_tahu.
struct PRIORITY {
    int16_t x;       // column
    int16_t y;       // row
    int16_t hodnota; // part of the record, but no rule gives a move a value: stays 0
};

struct SOUBOR; // an open file, where the linked file layer keeps it (soubory.h)

// ---- Game state; boards are indexed [x][y], column first ----
extern uint16_t plocha[ROZMER][ROZMER];      // cell codes
extern uint16_t hra_krizek[ROZMER][ROZMER];  // score board of the cross side
extern uint16_t hra_kolecko[ROZMER][ROZMER]; // score board of the circle side
extern PRIORITY tah;                         // the move to write
extern uint16_t x, y;                        // the global scan cursor
extern signed char zacatek;                  // side-to-move character from "tah.dat"
extern SOUBOR *f;                            // the one open file
// Cells read from the board: '-', 'x', 'o'. A run reads the blanks (the
// opening rule) and the circles (the fallback); the crosses are counted with
// them, for the record of what the board held.
extern uint16_t pocet_mezer, pocet_krizku, pocet_kolecek;
// The last character that the board reader took in: the last cell read of a
// board too long, -1 otherwise. Nothing decides on it; it stays as the record
// of where reading stopped.
extern int16_t c;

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
// runs inside another process, throws KONEC_BEHU instead. The codes are
// named in kody_konce.h.
struct KONEC_BEHU {
    int kod;
};
[[noreturn]] void konec(int kod);

// Every global back as a fresh process has it; an open file is closed, as the
// end of a process closes it. For runs inside another process.
void vynuluj_stav();

// ---- Move driver ----
void odehraj_tah(); // the whole run, as main performs it
// Reads the side to move into zacatek; with crosses to move on an empty board
// it plays the opening move and ends the run.
void je_prazdne();
void centralni_analyza();
void analyzuj_vynucene(int16_t p1);
void analyzuj(int16_t p);
void najdi_nejlepsi();
// The final choice without the write: sets tah, and tells whether it is the
// fallback's first empty cell, which ends the run with exit code 5.
bool zvol_tah();
