// One file-protocol move, however it was run (the engine in-process, or
// another engine through the runner): what it gave, and what the bridge
// answers for it, in the words of the engine's exit codes.
#pragma once

#include "deska_mostu.h"
#include "kody_konce.h"

#include <functional>
#include <optional>
#include <string>

namespace most {

struct BehEnginu {
    enum Konec {
        SKONCIL,   // the engine ended by itself: kod
        CAS,       // killed at the time limit
        SIGNAL,    // ended by a signal: signal
        NESPUSTEN, // could not be started: duvod
        PRERUSEN,  // the bridge is stopping: no answer is owed
        CHYBA      // the bridge's own failure: duvod is the whole answer
    } konec = CHYBA;
    int kod = -1;
    int signal = 0;
    std::string vystup;             // what it printed (at most a bound, raw bytes)
    bool vystup_delsi = false;      // it printed more than vystup holds
    std::optional<std::string> tah; // "tah.dat" afterwards (raw bytes), nullopt: none
    std::string vadny_tah;          // why "tah.dat" could not be read, when it could not
    std::optional<Pole> pole;       // the move that "tah.dat" holds
    std::string duvod;
};

// Runs one move: the bytes of "PLOCHA.dat" and "tah.dat", and the time limit.
using Rozhodovani =
    std::function<BehEnginu(const std::string &plocha_dat, const std::string &tah_dat, long ms)>;

// What the bridge answers for a move.
struct OdpovedNaTah {
    enum Druh {
        NIC_NEDLUZI, // the bridge is stopping
        CHYBA,       // text is the ERROR's
        TAH          // text is the MESSAGE line before the move
    } druh;
    std::string text;
    Pole tah{};
};

// The run of a move on deska, with the time limit it had.
OdpovedNaTah posud_tah(const BehEnginu &beh, const Deska &deska, long limit_ms);

} // namespace most
