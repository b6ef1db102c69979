// The decision alone, in-process: the forced scans, the scoring scans and the
// final choice, on fixed boards from empty to near full. No file is written.
#include "beh_v_procesu.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unistd.h>

#ifndef GOMOKU_POSITIONS
#error "GOMOKU_POSITIONS must name the folder of benchmark positions"
#endif

namespace {

// Loads a position the way a run does: the board through the engine's reader,
// the side to move through kdo_zacina.
bool nacti_pozici(const std::string &jmeno) {
    const std::string adresar = std::string(GOMOKU_POSITIONS) + "/" + jmeno;
    if (chdir(adresar.c_str()) != 0) return false;
    vynuluj_stav();
    otevri("PLOCHA.dat", 'r');
    nacti_plochu();
    zavri();
    zacatek = kdo_zacina();
    return true;
}

// What centralni_analyza does, without the write. The boards have no five to
// complete, so every scan runs to its end.
void rozhodni() {
    std::memset(hra_krizek, 0, sizeof hra_krizek);
    std::memset(hra_kolecko, 0, sizeof hra_kolecko);
    const int16_t na_tahu = zacatek == 'x' ? KRIZEK : KOLECKO;
    const int16_t souper = na_tahu == KRIZEK ? KOLECKO : KRIZEK;
    analyzuj_vynucene(na_tahu);
    analyzuj_vynucene(souper);
    analyzuj(na_tahu);
    analyzuj(souper);
    zvol_tah();
}

void Rozhodnuti(benchmark::State &state, const char *pozice) {
    if (!nacti_pozici(pozice)) {
        state.SkipWithError("position not found");
        return;
    }
    for (auto _ : state) {
        rozhodni();
        benchmark::DoNotOptimize(tah);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(pocet_krizku + pocet_kolecek) + " stones, move " +
                   std::to_string(tah.x) + "," + std::to_string(tah.y));
}

BENCHMARK_CAPTURE(Rozhodnuti, empty, "empty");
BENCHMARK_CAPTURE(Rozhodnuti, opening_10, "opening-10");
BENCHMARK_CAPTURE(Rozhodnuti, midgame_60, "midgame-60");
BENCHMARK_CAPTURE(Rozhodnuti, dense_120, "dense-120");
BENCHMARK_CAPTURE(Rozhodnuti, near_full_380, "near-full-380");

} // namespace

BENCHMARK_MAIN();
