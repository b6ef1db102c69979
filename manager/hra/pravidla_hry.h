// The rules a game is judged by, with the codes of the pipe protocol's
// INFO rule: five or more (0), exactly five (1), renju (4) and caro (8).
//
// Each rule is one row of a table saying what wins: whether six or more in
// a row count for crosses and for circles, and whether a five shut in by the
// opponent's stones at both ends counts. Renju adds the fouls of crosses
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

enum class Pravidlo { PET_A_VIC = 0, PRESNE_PET = 1, RENJU = 4, CARO = 8 };

struct PopisPravidla {
    Pravidlo pravidlo;
    int kod;                   // INFO rule
    const char *jmeno;         // as the series' files write it
    bool presah_krizku;        // six or more in a row win for crosses
    bool presah_kolecek;       // ... and for circles
    bool zavrena_vyhrava;      // a five shut in at both ends by the opponent wins
    bool zakazane_tahy_krizku; // crosses lose by a double three, double four or overline
};

const PopisPravidla &popis(Pravidlo pravidlo);
std::optional<Pravidlo> pravidlo_s_kodem(int kod);
std::optional<Pravidlo> pravidlo_se_jmenem(const std::string &jmeno);
int kod(Pravidlo pravidlo);

enum class Faul { ZADNY, DVOJITA_TROJKA, DVOJITA_CTVERKA, PRESAH };
// "double three", "double four", "overline"; "" for none.
const char *text_faulu(Faul faul);

// What a move of strana onto the empty cell p of the board does (a cell off
// the board throws std::out_of_range, a stone std::logic_error).
struct Posudek {
    std::vector<Pole> petka; // the winning line (p first), or empty
    Faul faul = Faul::ZADNY; // why the move is forbidden, when it is
};
Posudek posud(const Deska &deska, Pole p, char strana, Pravidlo pravidlo);

} // namespace zapas
