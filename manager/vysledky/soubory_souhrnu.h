// The summary of a series written to its files: the JSON (--json) and the
// page (--html).
#pragma once

#include "vysledky/souhrn.h"

#include <string>

namespace zapas {

// Writes the JSON into soubor_json and the page into soubor_html (each
// skipped when ""), reading the games back one at a time; the page links
// each game to its record in the folder zaznamy (or none for ""). False,
// with the reason shown, when one fails.
bool zapis_souhrny(const Souhrn &souhrn, const std::string &soubor_json,
                   const std::string &soubor_html, const std::string &zaznamy);

} // namespace zapas
