// What the readers of every format share: the record's moves played on a
// board by the rule, and the result it claims held against that board.
#pragma once

#include "hra/hra.h"
#include "hra/pravidla_hry.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zapas {

// A record is a few KB; a larger file than this is refused unread.
constexpr size_t MEZ_PSQ = 1048576;

// The whole file, refused when larger than MEZ_PSQ or not a regular file;
// druh names the kind of record in the refusal.
std::string precti_zaznam(const std::filesystem::path &cesta, const char *druh = "a .psq record");

// "crosses" or "circles".
const char *strana_slovy(char strana);

// Puts the next move on the board; "" or why it cannot be played.
std::string zahraj(Hra &hra, Pole p, long ms, Pravidlo pravidlo);

// The result from what a record claims and what its board shows, with its
// words in hra.duvod. vitez is the claimed result ('x', 'o', 0 a draw), or
// none when the record gives only the end code kod (-1 also for an SGF
// record without RE). Returns "" or why the claim contradicts the board.
std::string urci_vysledek(Hra &hra, std::optional<char> vitez, int kod, bool sgf = false);

// What in a saved game's stated result its moves do not bear out, judged
// again with its series' rule and draw limit (remiza stones; the board's
// cells when fewer); "" when they agree. A five must win for its side, a
// board at the limit must be a draw, and any other ending (a timeout, a
// crash, an illegal answer, a resignation) a loss of the side to move in a
// position that was not over. So is a loss in an opening rule's exchange:
// each of its steps is asked of the side to move after its stones.
std::string rozpor_hry(const Hra &hra, Pravidlo pravidlo, int remiza);

// The text of a record as UTF-8: a UTF-8 byte-order mark dropped, UTF-16
// (by its byte-order mark, either byte order) converted.
std::string text_v_utf8(const std::string &text);

} // namespace zapas
