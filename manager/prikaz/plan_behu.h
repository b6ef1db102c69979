// The run's plan: built once from the options (which it never changes),
// before any game, and only read by the mode that runs it. What the options
// name is checked here (the engines and their settings, the folders made),
// and so is every rule between options that CLI11 does not state itself.
#pragma once

#include "prikaz/kresba.h"
#include "prikaz/volby.h"
#include "serie/hrani.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zapas {

// One engine of the run: how it starts and with what settings.
struct EngineBehu {
    Prikaz prikaz;              // its program, arguments, directory and name
    Nastaveni nastaveni;        // the common settings, then --each's, then its own
    bool roura = false;         // a brain of the pipe protocol
    std::string hlavni;         // the word that tells it: its program, or its first pbrain-... word
    std::string slozka;         // its INFO folder (--brain-folder), or ""
    std::string popis;          // what of its settings decides a game (the series' identity)
    std::string soubor;         // the file whose content is the engine (otisk.h)
    bool vlastni_jmeno = false; // name= given
    bool drzet = false;         // restart=off: a worker keeps the brain across its games
};

enum class Rezim {
    OBRAZOVKA, // one game, drawn move by move
    SERIE,     // a series or tournament, summed up in tables
    PREHRAT,   // --replay: a saved game drawn
    SLOUCIT,   // --merge: the tables of saved shares
};

struct PlanBehu {
    Rezim rezim = Rezim::OBRAZOVKA;
    // The command's engines in its order; an engine that plays itself is
    // here twice, as A and B.
    std::vector<EngineBehu> enginy;
    NastaveniMozku mozek;
    std::string clovek; // the side a person plays on the screen, or ""
    // The series (also of the one game on the screen): what fixes it, the
    // common settings, the share, the records' folder and the number of its
    // first record there, the test.
    ZadaniSerie zadani;
    uint64_t seminko = 0;            // the openings' seed: --seed's, or drawn
    bool nahodna_zahajeni = false;   // random:K openings, drawn by the seed
    int interval_hodnoceni = 0;      // the score every N games, 0: only at the end
    std::string json, html;          // the summaries' files
    std::string zaznam;              // --replay: the record
    int hra_sbirky = 0;              // --game: its game to show, from 1; 0 every game
    std::vector<std::string> slozky; // --merge: the folders
    bool castecne = false;           // --merge --allow-partial
    Vzhled vzhled;                   // how the screen draws
    bool siroke = false;             // --wide: the tables with every column
    int prodleva = 0;                // ms after each drawn move
};

// The plan of the options, with zastav the stop that every player's wait
// polls. Returns "" or the reason the command is refused; throws
// std::runtime_error for an openings file that does not read, or a series
// that the records' folder refuses.
std::string naplanuj(const Volby &volby, int zastav, PlanBehu &plan);

// The player of engine i of the plan, in its working directory below koren.
std::unique_ptr<Hrac> novy_hrac(const PlanBehu &plan, size_t i,
                                const std::filesystem::path &adresar,
                                const std::filesystem::path &koren);

} // namespace zapas
