// One whole run of gomoku-move inside the calling process, on files held in
// memory: the same decision code as the program, with no file touched.
#pragma once

#include <optional>
#include <string>

// What one whole run of gomoku-move does, given the bytes of its two files
// (nullopt: the file does not exist). No file is touched.
struct VYSLEDEK_BEHU {
    std::string vystup;             // everything the run prints on standard output
    int kod;                        // its exit code, 0..5
    std::optional<std::string> tah; // "tah.dat" afterwards; nullopt when there is none
};
// Keeps the engine's global state: one call at a time per process.
VYSLEDEK_BEHU odehraj_v_pameti(const std::optional<std::string> &plocha_dat,
                               const std::optional<std::string> &tah_dat);
