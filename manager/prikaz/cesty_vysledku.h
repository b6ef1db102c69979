// The files the results go into (--json, --html), checked before the first
// game as the --save folder is: a series of hours must not end refused by a
// path that was wrong from the start.
#pragma once

#include "prikaz/volby.h"

#include <string>

namespace zapas {

// "" or why a result file named by the option cannot be written: its folder
// missing or not writable, the path a directory or a socket. A regular file
// is replaced whole (its folder must be writable); a FIFO or a character
// device (/dev/stdout, a pipe to a reader) is written into, and must be
// writable.
std::string chyba_cesty_vysledku(const std::string &volba, const std::string &cesta);

// The first such reason of the run's result files, or "".
std::string chyba_cest_vysledku(const Volby &volby);

} // namespace zapas
