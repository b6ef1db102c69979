// The rules a game is judged by, with the codes of the pipe protocol's
// INFO rule, a sum of bits: five or more (0), exactly five (1), renju (4),
// caro with overlines winning (8) and caro with exactly five (9).
//
// Each rule is one row of a table: its code, the name the series' files
// write, and whether crosses have fouls. What wins (six or more in a row, a
// five shut in at both ends) is spolecne's table of the same codes, which the
// bridge and the bindings judge by too. Renju adds the fouls of crosses
// (black, who moves first): double three, double four and overline lose,
// and a move that makes exactly five wins before any foul is looked at.
// The board's edge shuts in no line: in caro only the opponent's stones do.
#pragma once

#include "spolecne.h"

#include <optional>
#include <string>
#include <vector>

namespace zapas {

using spolecne::Pole;
struct Deska;

enum class Pravidlo {
    PET_A_VIC = 0,
    PRESNE_PET = 1,
    RENJU = 4,
    CARO_S_PRESAHEM = 8,
    CARO = 9,
};

struct PopisPravidla {
    Pravidlo pravidlo;
    int kod;                   // INFO rule
    const char *jmeno;         // as the series' files write it
    const char *sgf;           // the SGF's RU[] of a game under it
    const char *vysvetleni;    // what wins, for --help
    bool zakazane_tahy_krizku; // crosses lose by a double three, double four or overline
};

// Every rule, in the order of their codes (for --rule's list and its help).
const std::vector<PopisPravidla> &vsechna_pravidla();
// "0 (five or more), 1 (exactly five), ... or 9 (caro)"; with vysvetleni,
// each rule's explanation in the brackets.
std::string seznam_pravidel(bool vysvetleni);

const PopisPravidla &popis(Pravidlo pravidlo);
std::optional<Pravidlo> pravidlo_s_kodem(int kod);
std::optional<Pravidlo> pravidlo_se_jmenem(const std::string &jmeno);
int kod(Pravidlo pravidlo);
// The rule of an SGF's RU[] (the table's, in any case); "Freestyle, Standard, ..." for messages.
std::optional<Pravidlo> pravidlo_z_sgf(const std::string &ru);
std::string seznam_ru();

enum class Faul { ZADNY, DVOJITA_TROJKA, DVOJITA_CTVERKA, PRESAH };
// "double three", "double four", "overline"; "" for none.
const char *text_faulu(Faul faul);

// A cell as the records print it, the .psq's column and row counted from 1
// with the pos form beside it: "4,2 (d2)" for the cell 3,1.
std::string pole_zaznamu(Pole p);
// The winning line in words: "five in a row", "six in a row".
std::string rada_slovy(size_t kamenu);
// Why a move is forbidden, as the verdict says it: "forbidden move 4,2 (d2),
// double three".
std::string zakazany_tah(Pole p, Faul faul);

// What a move of strana onto the empty cell p of the board does (a cell off
// the board throws std::out_of_range, a stone std::logic_error).
struct Posudek {
    std::vector<Pole> petka; // the winning line (p first), or empty
    Faul faul = Faul::ZADNY; // why the move is forbidden, when it is
};
Posudek posud(const Deska &deska, Pole p, char strana, Pravidlo pravidlo);

// The winning line through the stone on p under the rule (of renju, the
// line alone: no foul is looked for), or empty.
std::vector<Pole> petka(const Deska &deska, Pole p, Pravidlo pravidlo = Pravidlo::PET_A_VIC);

} // namespace zapas
