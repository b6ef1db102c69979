// Playing a series or a tournament: the games of the schedule (or of one
// share of it) spread over worker threads, each game with new players in
// its own directories; records saved as the games end; games already saved
// skipped on --resume; the sequential test stopping the series once it
// decides.
#pragma once

#include "hra/hrac.h"
#include "serie/serie.h"
#include "serie/sklad_her.h"
#include "vysledky/prubezne.h"
#include "vysledky/sprt.h"
#include "zaznamy/vzorky.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zapas {

struct OdehranaHra;

// Makes the player of engine i for one game, with adresar its working
// directory below koren (see novy_engine).
using NovyHrac = std::function<std::unique_ptr<Hrac>(
    int engine, const std::filesystem::path &adresar, const std::filesystem::path &koren)>;

struct ZadaniSerie {
    Serie serie;
    Nastaveni nastaveni;
    NovyHrac novy_hrac;
    // Per engine: a worker keeps its brain from game to game (restart=off),
    // in a working directory of the worker's own; none when empty.
    std::vector<bool> drzet;
    int her_naraz = 1;       // games at once
    Dil dil;                 // the share of the schedule to play
    std::string ulozit;      // the records' folder, or ""
    int prvni_zaznam = 1;    // the number of the series' first record there
    bool pokracovat = false; // --resume: games saved there are not played again
    bool denik = false;      // --log: each game's I/O log game-NNN.log there (denik.h)
    FormatVzorku vzorky = FormatVzorku::NASE; // --samples-format: the .csv's
    std::optional<Sprt> sprt;                 // stop once the test decides (two engines)
    std::string pracovni;                     // where the games' working directories go
    // Keep the games not saved (in a file in pracovni) for a summary
    // written after the series; saved games are always read back.
    bool schovat = false;
    // Called under a lock after every game played, before prubeh: the game
    // and the totals with it.
    std::function<void(const OdehranaHra &hra, const Prubezne &hotove)> hotova;
    // Called under a lock after every game, for the progress line: the
    // totals so far and the games in the share.
    std::function<void(const Prubezne &hotove, int celkem)> prubeh;
};

struct VysledekSerie {
    Prubezne soucty;     // the totals of the games played and of those found saved
    SkladHer hry;        // the same games, saved or kept
    int naplanovano = 0; // games in the share
    std::optional<VerdiktSprt> verdikt;
    std::string chyba;      // the manager's own failure that ended the series, if any
    bool prerusena = false; // stopped: nastaveni.zastav turned readable
};

// Finds or makes the series in the records' folder before any game (see
// zapis_serii) and sets zadani.prvni_zaznam. Throws std::runtime_error.
void priprav_slozku(ZadaniSerie &zadani);

// Plays the share; once zadani.nastaveni.zastav turns readable, no new game
// starts and the games being played are abandoned.
VysledekSerie odehraj(const ZadaniSerie &zadani);

} // namespace zapas
