// One whole run in-process, through the engine's in-process entry: the board
// read, the side read, the forced scans, the scoring scans, the final choice
// and the write, on fixed boards from empty to dense. No file is touched.
#include "analyza_v_pameti.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#ifndef GOMOKU_POSITIONS
#error "GOMOKU_POSITIONS must name the folder of benchmark positions"
#endif

namespace {

std::optional<std::string> precti(const std::string &cesta) {
    std::ifstream vstup(cesta, std::ios::binary);
    if (!vstup) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(vstup), std::istreambuf_iterator<char>());
}

void Rozhodnuti(benchmark::State &state, const char *pozice) {
    const std::string adresar = std::string(GOMOKU_POSITIONS) + "/" + pozice;
    const auto plocha = precti(adresar + "/PLOCHA.dat"), strana = precti(adresar + "/tah.dat");
    if (!plocha || !strana) {
        state.SkipWithError("position not found");
        return;
    }
    VYSLEDEK_BEHU vysledek;
    for (auto _ : state) {
        vysledek = odehraj_v_pameti(plocha, strana);
        benchmark::DoNotOptimize(vysledek);
        benchmark::ClobberMemory();
    }
    int kameny = 0;
    for (const char znak : *plocha) kameny += znak == 'x' || znak == 'o';
    state.SetLabel(std::to_string(kameny) + " stones, move " + vysledek.tah.value_or("none") +
                   ", exit code " + std::to_string(vysledek.kod));
}

BENCHMARK_CAPTURE(Rozhodnuti, empty, "empty");
BENCHMARK_CAPTURE(Rozhodnuti, opening_10, "opening-10");
BENCHMARK_CAPTURE(Rozhodnuti, midgame_60, "midgame-60");
BENCHMARK_CAPTURE(Rozhodnuti, dense_120, "dense-120");

} // namespace

BENCHMARK_MAIN();
