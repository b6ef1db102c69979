// Game records in the formats of the field, each in a pair of its own
// (psq, sgf, pgn, vzorky), and what saves and reads a game in all of them.
// Beside the .psq a saved game leaves an SGF record (game-NNN.sgf),
// training samples (game-NNN.csv) and an entry of the folder's results.pgn.
#pragma once

#include "hra/hra.h"
#include "zaznamy/pgn.h"
#include "zaznamy/psq.h"
#include "zaznamy/sgf.h"
#include "zaznamy/vzorky.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

// Every record of a game saved in a folder, named after its .psq:
// game-NNN.sgf, game-NNN.csv, its entry appended to results.pgn there, and
// the .psq last (a .psq there means the others are too). With doplnit (a
// game found saved without its .psq, or a game of a resumed series played
// where records of one that did not count were left), the files there are
// replaced and the PGN entry is appended only when results.pgn lacks it.
// The samples in the format vzorky.
void uloz_zaznamy(const Hra &hra, const std::filesystem::path &cesta_psq, int kolo,
                  const std::vector<std::pair<int, std::string>> &zpravy = {}, bool doplnit = false,
                  FormatVzorku vzorky = FormatVzorku::NASE);

// A .psq or an SGF record, by the extension .sgf or a first character "(".
Hra nacti_zaznam(const std::filesystem::path &cesta, Pravidlo pravidlo = Pravidlo::PET_A_VIC);
// Its every game: a .psq holds one, an SGF collection one a game tree.
std::vector<Hra> nacti_zaznamy(const std::filesystem::path &cesta,
                               Pravidlo pravidlo = Pravidlo::PET_A_VIC);

} // namespace zapas
