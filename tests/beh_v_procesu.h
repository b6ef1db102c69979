// A whole run of the engine inside the calling process, started from the state
// a fresh process has. For the test, fuzz and benchmark builds, whose module
// throws KONEC_BEHU where the shipped engine ends the process.
#pragma once

#include "analyza.h"

#include <cstring>

#ifndef ANALYZA_KONEC_VYJIMKOU
#error "a run in the calling process needs the module built with ANALYZA_KONEC_VYJIMKOU"
#endif

// Zero every global of the engine, as a fresh process has it.
inline void vynuluj_stav() {
    std::memset(plocha, 0, sizeof plocha);
    std::memset(hra_krizek, 0, sizeof hra_krizek);
    std::memset(hra_kolecko, 0, sizeof hra_kolecko);
    tah = PRIORITY{};
    x = y = 0;
    c = 0;
    zacatek = 0;
    if (f != nullptr) std::fclose(f);
    f = nullptr;
    pocet_mezer = pocet_krizku = pocet_kolecek = 0;
}

// One whole run in the working directory; returns the exit code the engine
// would have ended with.
inline int odehraj_v_procesu() {
    vynuluj_stav();
    int kod = 0;
    try {
        odehraj_tah();
    } catch (const KONEC_BEHU &konec) {
        kod = konec.kod;
    }
    // A rejected board ends the run with its file open; a process exit would close it.
    vynuluj_stav();
    return kod;
}
