// Stand-in for the engine's in-process entry until it lands in src/: the same
// declaration, played through emscripten's in-memory file system.
#pragma once

#include <optional>
#include <string>

struct VYSLEDEK_BEHU {
    std::string vystup;
    int kod;
    std::optional<std::string> tah;
};
VYSLEDEK_BEHU odehraj_v_pameti(const std::optional<std::string> &plocha_dat,
                               const std::optional<std::string> &tah_dat);
