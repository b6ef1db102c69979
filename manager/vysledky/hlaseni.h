// What a series reports as its games finish, in the shape the chess
// engine testers print (cutechess-cli, fastchess), so that the scripts and
// eyes used to theirs read ours.
#pragma once

#include "serie/serie.h"
#include "vysledky/prubezne.h"
#include "vysledky/sprt.h"

#include <optional>
#include <string>

namespace zapas {

struct OdehranaHra;

// "Finished game 3 (A vs B): 1-0 {reason}": the game's place in the
// schedule from 1, crosses vs circles, 1-0 when crosses won, 0-1 circles,
// 1/2-1/2 a draw, and the game's own reason; one line.
std::string radek_hotove_hry(const Serie &serie, const OdehranaHra &o);

// The score so far. Two engines:
//   Score of A vs B: W - L - D  [score]  N
//   Elo difference: E +/- M, LOS: L %, DrawRatio: D %
//   Ptnml(0-2): [LL, LD, DD/WL, WD, WW], nElo: E +/- M   (with complete pairs)
//   SPRT: llr R (P%), lbound X, ubound Y                  (with --sprt)
// E and M as in the rating table (from the pairs when the series plays in
// pairs), M half the interval's width; P the ratio's share of the bound it
// heads for. Three or more engines: the joint ratings ranked, one a line,
// group by group under a heading each when the field is split into groups.
// With the test's decision given, the SPRT line says the decision's verdict
// (its ratio stays that of the games counted).
std::string skore_serie(const Serie &serie, const Prubezne &hotove, const std::optional<Sprt> &test,
                        const std::optional<VerdiktSprt> &rozhodnuti = std::nullopt);

} // namespace zapas
