// The PGN entries of a folder's results.pgn, one a game, for the rating
// tools of the field.
#pragma once

#include "hra/hra.h"

#include <filesystem>
#include <string>

namespace zapas {

// One PGN entry, no moves but as a comment: PGN's White is crosses, the
// side that moves first; kolo is its Round, zaznam the record's file name.
// A board other than 20 x 20 adds a tag BoardSize ("15x15").
std::string pgn(const Hra &hra, int kolo, const std::string &zaznam, const std::string &datum);

// Appends the game's entry to the file vysledky (results.pgn), dated
// today; with doplnit only when it holds no entry of the record zaznam.
// Throws std::runtime_error.
void pripoj_pgn(const std::filesystem::path &vysledky, const Hra &hra, int kolo,
                const std::string &zaznam, bool doplnit);

} // namespace zapas
