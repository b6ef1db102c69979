// Openings: the stones a game starts from, alternating from crosses on.
#pragma once

#include "deska.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zapas {

using Zahajeni = std::vector<Pole>;

// Opening `poradi` (from 0) of a seed's series: k random stones in the 8 x 8
// square of columns and rows 6 to 13, none of them making a five. Each stone
// draws a column, then a row, as Los::pod(8) + 6, drawn again while the cell
// is taken or the stone would make a five (five or more). Throws
// std::runtime_error when the side to move has no such cell left. The page
// (web/los.js) draws the same stones for opening 0 of a seed.
Zahajeni nahodne_zahajeni(int k, uint64_t seminko, uint64_t poradi);

// One opening a line, the stones in the order played (crosses first); a #
// begins a comment to the end of its line, and blank lines are skipped. A line is written either as
// cells, x,y pairs separated by blanks ("10,10 11,9"), or as the tournament
// judge writes openings: dx,dy offsets from the cell 10,10, every number
// after a comma and blanks anywhere ("0,0, 1,-1" is the same opening). The
// line's shape tells which: two or more moves with a comma between every
// two numbers, or a negative number, are offsets. A line of one move of
// plain numbers ("3,4") is read as the file's first line that tells; in a
// file of such lines only, as a cell. Throws std::runtime_error naming the
// file and line of the first fault.
std::vector<Zahajeni> precti_zahajeni(const std::string &text, const std::string &jmeno);
// The same, read from a file.
std::vector<Zahajeni> nacti_zahajeni(const std::string &soubor);

// The text of openings/balanced-20.txt, built in: the default openings of
// tournaments (how they were chosen is in the file and tools/make-openings).
const char *vychozi_sada();

} // namespace zapas
