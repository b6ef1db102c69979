// Runs in-process on fixed boards from empty to near full, no file touched:
// Beh, one whole run through the engine's in-process entry (the board read,
// the side read, the forced scans, the scoring scans, the final choice and
// the write); Rozhodnuti, the decision alone (centralni_analyza: the scans,
// the final choice and the write into memory), on the board read once.
#include "analyza.h"
#include "analyza_v_pameti.h"
#include "soubory_v_pameti.h"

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

void Beh(benchmark::State &state, const char *pozice) {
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

void Rozhodnuti(benchmark::State &state, const char *pozice) {
    const std::string adresar = std::string(GOMOKU_POSITIONS) + "/" + pozice;
    const auto plocha_dat = precti(adresar + "/PLOCHA.dat"), tah_dat = precti(adresar + "/tah.dat");
    if (!plocha_dat || !tah_dat) {
        state.SkipWithError("position not found");
        return;
    }
    // The board and the side, read the way a run reads them.
    smaz_soubory();
    nastav_soubor("PLOCHA.dat", plocha_dat);
    nastav_soubor("tah.dat", tah_dat);
    vynuluj_stav();
    otevri("PLOCHA.dat", 'r');
    nacti_plochu();
    zavri();
    zacatek = kdo_zacina();
    for (auto _ : state) {
        for (int sx = 0; sx < ROZMER; ++sx)
            for (int sy = 0; sy < ROZMER; ++sy) hra_krizek[sx][sy] = hra_kolecko[sx][sy] = 0;
        try {
            centralni_analyza();
        } catch (const KONEC_BEHU &) {
            state.SkipWithError("the position has a five to complete");
            break;
        }
        benchmark::DoNotOptimize(tah);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(pocet_krizku + pocet_kolecek) + " stones, move " +
                   std::to_string(tah.x) + "," + std::to_string(tah.y));
    vynuluj_stav();
    smaz_soubory();
}

#define POZICE(jmeno, adresar)                                                                     \
    BENCHMARK_CAPTURE(Beh, jmeno, adresar);                                                        \
    BENCHMARK_CAPTURE(Rozhodnuti, jmeno, adresar)
POZICE(empty, "empty");
POZICE(opening_10, "opening-10");
POZICE(midgame_60, "midgame-60");
POZICE(dense_120, "dense-120");
POZICE(near_full_380, "near-full-380");

} // namespace

BENCHMARK_MAIN();
