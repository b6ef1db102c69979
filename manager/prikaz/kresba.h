// The board on the terminal: coordinates on both axes, crosses and circles in
// two colours on a terminal, the last move marked, the winning five shown.
#pragma once

#include "hra/hra.h"

#include <string>

namespace zapas {

struct Vzhled {
    bool barvy = true; // ANSI colours; plain characters otherwise
};

// The board after the first n moves of the game (all of them when n < 0).
std::string nakresli(const Hra &hra, const Vzhled &vzhled, int n = -1);

} // namespace zapas
