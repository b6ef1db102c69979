// The summary of a series written to its files: the JSON (--json) and the
// page (--html).
#pragma once

#include "vysledky/souhrn.h"

#include <string>

namespace zapas {

// Writes the JSON into soubor_json and the page into soubor_html (each
// skipped when ""), reading the games back one at a time; the page links
// each game to its record in the folder zaznamy (or none for ""). A FIFO or
// a device waits for its reader until the event zastav is raised. Each is
// written where it can be; for one that fails, the reason is shown with
// where the results are still (the folder zaznamy, or the screen only),
// and the answer is false.
bool zapis_souhrny(const Souhrn &souhrn, const std::string &soubor_json,
                   const std::string &soubor_html, const std::string &zaznamy, int zastav = -1);

} // namespace zapas
