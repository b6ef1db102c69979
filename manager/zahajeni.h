// Openings: the stones a game starts from, alternating from crosses on.
#pragma once

#include "deska.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zapas {

using Zahajeni = std::vector<Pole>;

// k random stones near the centre, none of them making a five. Throws
// std::runtime_error when they cannot all be placed.
Zahajeni nahodne_zahajeni(int k, uint64_t seminko);

// One opening a line, moves as x,y pairs separated by blanks; blank lines and
// lines starting with # are skipped. Throws std::runtime_error naming the
// file and line of the first fault.
std::vector<Zahajeni> nacti_zahajeni(const std::string &soubor);

} // namespace zapas
