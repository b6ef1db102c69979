// Game records in the formats of the field.
//
// .psq, the common managers' and viewers' record, as gomoku-match writes it:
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
// board. Beside the .psq a saved game leaves an SGF record (game-NNN.sgf),
// training samples (game-NNN.csv) and an entry of the folder's results.pgn.
#pragma once

#include "hra/hra.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

std::string psq(const Hra &hra);

// The end code of the Windows manager for how the game ended.
int kod_konce(const Hra &hra);

// Writes the record whole or not at all: into a temporary file beside it,
// then renamed; a record already there is an error unless prepsat. Throws
// std::runtime_error with the reason on failure.
void uloz_psq(const Hra &hra, const std::filesystem::path &cesta, bool prepsat = false);

// (;FF[4]GM[4]SZ[N]PB[..]PW[..]RE[..];B[..]C[ms];W[..]...): crosses are
// SGF's black, cell "aa" the upper-left corner (column first); each move's
// comment its time ("812 ms"), and then what the player said with it.
std::string sgf(const Hra &hra, const std::vector<std::pair<int, std::string>> &zpravy = {});

// One PGN entry, no moves but as a comment: PGN's White is crosses, the
// side that moves first; kolo is its Round, zaznam the record's file name.
// A board other than 20 x 20 adds a tag BoardSize ("15x15").
std::string pgn(const Hra &hra, int kolo, const std::string &zaznam, const std::string &datum);

// Training samples: a header, then a row for every move the players chose:
// the position before it in pos notation (its moves, column letter from a and
// row number from 1, as in the .psq), the move, the result for its mover
// (1 a win, 0 a draw, -1 a loss).
std::string csv(const Hra &hra);

// A cell in pos notation: "a1" is the .psq's 1,1.
std::string pos(Pole p);

// Every record of a game saved in a folder, named after its .psq:
// game-NNN.sgf, game-NNN.csv, its entry appended to results.pgn there, and
// the .psq last (a .psq there means the others are too). With doplnit (a
// game found saved without its .psq, or a game of a resumed series played
// where records of one that did not count were left), the files there are
// replaced and the PGN entry is appended only when results.pgn lacks it.
void uloz_zaznamy(const Hra &hra, const std::filesystem::path &cesta_psq, int kolo,
                  const std::vector<std::pair<int, std::string>> &zpravy = {},
                  bool doplnit = false);

// A record is a few KB; a larger file than this is refused unread.
constexpr size_t MEZ_PSQ = 1048576;

// Reads a .psq record back into a game (moves, names, result, final board):
// a first line "Piskvorky 20x20" (or NxN, N from 5 to 22, the board's size)
// alone or followed by a comma, legal moves
// (none the rule forbids), and a result the board allows under the rule.
// Throws std::runtime_error naming the file and line on a malformed record,
// and the file alone when it is larger than MEZ_PSQ bytes.
Hra nacti_psq(const std::filesystem::path &cesta, Pravidlo pravidlo = Pravidlo::PET_A_VIC);

// Reads an SGF record of a gomoku game (its main line) on a board of SZ[N]
// (N from 5 to 22, SZ[N:N] too; 20 when it has none), with the same checks.
Hra nacti_sgf(const std::filesystem::path &cesta, Pravidlo pravidlo = Pravidlo::PET_A_VIC);

// Either, by the extension .sgf or a first character "(".
Hra nacti_zaznam(const std::filesystem::path &cesta, Pravidlo pravidlo = Pravidlo::PET_A_VIC);

} // namespace zapas
