// The games drawn on the screen: one game of engines or of a person
// against an engine, move by move, and a saved game replayed.
#pragma once

#include "hlidac.h"

namespace zapas {

struct PlanBehu;

// --replay: the saved game, drawn a move at a time with the plan's pause
// between.
int prehraj(const PlanBehu &plan);

// The one game of the plan from its opening, each move drawn and described,
// saved when the command says so. The exit code: 0, or 1 when the game could
// not be played to its end.
int hraj_na_obrazovce(const PlanBehu &plan, spoustec::Hlidac &hlidac);

} // namespace zapas
