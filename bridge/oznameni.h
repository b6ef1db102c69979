// What the manager announces with INFO, read once when it arrives and kept
// as values: the time limits, the memory, the game's type, the rule and the
// folder. Keys are matched as written (lower case); an unknown key, or one
// the bridge has no use for, is ignored.
#pragma once

#include "pravidlo.h"

#include <optional>
#include <string>

namespace most {

// The time an engine gets for a move when the manager announces none.
constexpr long VYCHOZI_LIMIT_MS = 5000;

struct Oznameni {
    // Each is none until announced, and again when the last announcement was
    // not a number (digits only). A larger number than any game needs counts
    // as that bound. 0 is a value too: "no limit" for the match and the
    // memory, "as fast as possible" for a turn.
    std::optional<long> tah_ms;        // timeout_turn, at most a day
    std::optional<long long> zapas_ms; // timeout_match
    std::optional<long long> zbyva_ms; // time_left
    std::optional<long long> pamet;    // max_memory, in bytes
    std::optional<long long> typ_hry;  // game_type: 0 a person, 1 a brain, 2 and 3 a tournament
    std::optional<Pravidlo> pravidlo;  // rule
    std::optional<std::string> slozka; // folder, where a brain may keep files

    // Takes one INFO line's key and its value (blanks around it taken off).
    void zapis(const std::string &klic, const std::string &hodnota);

    // The time the engine gets for a move: the announced turn limit, or
    // VYCHOZI_LIMIT_MS when none (or 0) is announced.
    long limit_tahu_ms() const { return tah_ms && *tah_ms > 0 ? *tah_ms : VYCHOZI_LIMIT_MS; }
};

} // namespace most
