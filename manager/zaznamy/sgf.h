// The SGF record: (;FF[4]GM[4]SZ[N]PB[..]PW[..]RE[..];B[..]C[ms];W[..]...).
#pragma once

#include "hra/hra.h"
#include "zaznamy/overeni.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

// Crosses are SGF's black, cell "aa" the upper-left corner (column first);
// each move's comment its time ("812 ms"), and then what the player said
// with it.
std::string sgf(const Hra &hra, const std::vector<std::pair<int, std::string>> &zpravy = {});

// Reads an SGF record of a gomoku game (its main line) on a board of SZ[N]
// (N from 5 to 22, SZ[N:N] too; 20 when it has none), with the checks of
// the .psq reader.
Hra nacti_sgf(const std::filesystem::path &cesta, Pravidlo pravidlo = Pravidlo::PET_A_VIC);

// The same from the record's text, read from cesta.
Hra sgf_z_textu(const std::string &text, const std::filesystem::path &cesta,
                Pravidlo pravidlo = Pravidlo::PET_A_VIC);

// Every game of a collection, one game tree after another (as c-gomoku-cli
// writes all the games of a run into one file); a refusal after the first
// names the game ("FILE: game 3: ...").
std::vector<Hra> sbirka_sgf(const std::string &text, const std::filesystem::path &cesta,
                            Pravidlo pravidlo = Pravidlo::PET_A_VIC);

} // namespace zapas
