// Training samples of a game, one row a move the players chose.
#pragma once

#include "hra/hra.h"

#include <string>

namespace zapas {

// A header, then a row for every move the players chose: the position
// before it in pos notation (its moves, column letter from a and row number
// from 1, as in the .psq), the move, the result for its mover (1 a win, 0 a
// draw, -1 a loss).
std::string csv(const Hra &hra);

// A cell in pos notation: "a1" is the .psq's 1,1.
std::string pos(Pole p);

} // namespace zapas
