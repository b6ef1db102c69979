// A summary as a page: the tables, the ratings and the crosstable, and
// every game linked to its record.
#pragma once

#include "vysledky/souhrn.h"

#include <ostream>
#include <string>

namespace zapas {

// A page with the table, the ratings and the crosstable, and every game
// linked to its record (records at the link's relative path, "" for none),
// written a game at a time.
void zapis_html_souhrnu(std::ostream &kam, const Souhrn &souhrn, const std::string &slozka_zaznamu);
// The same, whole.
std::string html_souhrnu(const Souhrn &souhrn, const std::string &slozka_zaznamu);

} // namespace zapas
