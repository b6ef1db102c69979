// Training samples of a game, one row a move the players chose.
#pragma once

#include "hra/hra.h"

#include <string>

namespace zapas {

// How the samples are written: ours, or as c-gomoku-cli writes its own.
enum class FormatVzorku { NASE, C_GOMOKU_CLI };

// A row for every move the players chose: the position before it in pos
// notation (its moves, column letter from a and row number from 1, as in
// the .psq), the move, the result for its mover. Ours: a header first, the
// result 1 a win, 0 a draw, -1 a loss. c-gomoku-cli's: no header, the
// result 2 a win, 1 a draw, 0 a loss, and a game lost by time, a crash or
// an illegal answer gives no samples.
std::string csv(const Hra &hra, FormatVzorku format = FormatVzorku::NASE);

// A cell in pos notation: "a1" is the .psq's 1,1.
std::string pos(Pole p);

} // namespace zapas
