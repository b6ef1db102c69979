// Game records in the .psq format of the common gomoku managers and viewers:
//
//   Piskvorky 20x20, 11:11, 0
//   x,y,t          one line a move: column and row from 1, thinking time in ms
//   NAME           the first player (crosses)
//   NAME           the second player (circles)
//   R              the result: 1 crosses won, 2 circles won, 0 a draw
#pragma once

#include "hra.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace zapas {

std::string psq(const Hra &hra);

// Writes the record whole or not at all: into a temporary file beside it,
// then renamed. Throws std::runtime_error with the reason on failure.
void uloz_psq(const Hra &hra, const std::filesystem::path &cesta);

// A record is a few KB; a larger file than this is refused unread.
constexpr size_t MEZ_PSQ = 1048576;

// Reads a record back into a game (moves, names, result, final board): a
// first line "Piskvorky 20x20" alone or followed by a comma, legal moves
// (none the rule forbids), and a result the board allows under the rule. Throws std::runtime_error
// naming the file and line on a malformed record, and the file alone when it is larger than MEZ_PSQ
// bytes.
Hra nacti_psq(const std::filesystem::path &cesta, Pravidlo pravidlo = Pravidlo::PET_A_VIC);

} // namespace zapas
