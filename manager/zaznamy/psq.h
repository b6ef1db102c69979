// The .psq record, the common managers' and viewers', as gomoku-match writes it:
//
//   Piskvorky 20x20, 11:11, 0      (15x15 and so on on another board)
//   x,y,t          one line a move: column and row from 1, thinking time in ms
//   NAME           the first player (crosses)
//   NAME           the second player (circles)
//   R              the result: 1 crosses won, 2 circles won, 0 a draw
//   E              the end code, last as the Windows manager writes it: 0 a
//                  normal end, 15 a timeout, -2 an error (an illegal move, a crash)
//
// Read back are these, older records ending with R, and the Windows manager's
// and the judge's: no R, the names there or not, the last line an end code
// (-1: saved from its window, or by the judge), the result taken from the
// board.
#pragma once

#include "hra/hra.h"
#include "zaznamy/overeni.h"

#include <filesystem>
#include <string>

namespace zapas {

std::string psq(const Hra &hra);

// The end code of the Windows manager for how the game ended.
int kod_konce(const Hra &hra);

// Writes the record whole or not at all: into a temporary file beside it,
// then renamed; a record already there is an error unless prepsat. Throws
// std::runtime_error with the reason on failure.
void uloz_psq(const Hra &hra, const std::filesystem::path &cesta, bool prepsat = false);

// Reads a .psq record back into a game (moves, names, result, final board):
// a first line "Piskvorky 20x20" (or NxN, N from 5 to 22, the board's size)
// alone or followed by a comma, legal moves
// (none the rule forbids), and a result the board allows under the rule.
// Throws std::runtime_error naming the file and line on a malformed record,
// and the file alone when it is larger than MEZ_PSQ bytes.
Hra nacti_psq(const std::filesystem::path &cesta, Pravidlo pravidlo = Pravidlo::PET_A_VIC);

// The same from the record's text, read from cesta.
Hra psq_z_textu(const std::string &text, const std::filesystem::path &cesta,
                Pravidlo pravidlo = Pravidlo::PET_A_VIC);

} // namespace zapas
