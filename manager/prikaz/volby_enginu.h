// The settings of one engine (--engine) or of all (--each), as KEY=VALUE
// words:
//
//   cmd=COMMAND      the program and its arguments, split on blanks; a part in
//                    '...' or "..." is kept whole (no escapes); --engine only
//   arg=WORD         one more argument, exactly as given; --engine only
//   name=NAME        its name in the tables and records; --engine only
//   dir=DIR          a pipe brain's working directory, which must exist
//   tc=MATCH/TURN[+INC]  time control in seconds (up to 3 decimals); MATCH 0: none
//   tolerance=MS     grace before a late move loses
//   memory=MB        memory limit; 0: none
//   proto=file|pipe|auto
//   info=KEY=VALUE   one more INFO line, sent after ours; may be repeated
//   restart=on|off   a pipe brain started for every game (on), or kept by the
//                    worker for its next game and reset with RESTART (off)
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

struct VolbyEnginu {
    std::vector<std::string> prikaz; // cmd= words and arg= words, in order; empty: not given
    std::optional<std::string> jmeno, adresar, protokol;
    std::optional<long> zapas_ms, tah_ms, pridavek_ms, tolerance_ms, pamet_mb;
    std::optional<bool> restart;
    std::vector<std::pair<std::string, std::string>> info;
};

// Reads the words of one --engine (kazdy false) or --each (kazdy true) into
// volby, over what it holds already. "" when they are good, else the reason.
std::string precti_volby_enginu(const std::vector<std::string> &slova, bool kazdy,
                                VolbyEnginu &volby);

// MATCH/TURN or MATCH/TURN+INC, in seconds, into milliseconds; false when it
// is no such time control.
bool precti_tc(const std::string &text, long &zapas_ms, long &tah_ms, long &pridavek_ms);

// The words of a command: split on blanks, '...' and "..." kept whole. False
// when a quote is not closed or there is no word.
bool rozdel_prikaz(const std::string &text, std::vector<std::string> &slova);

} // namespace zapas
