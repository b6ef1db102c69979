// gomoku-match's command line: the options, their help, and the checks of
// what they say on their own; what they name (engines, folders) is checked
// by the run's plan.
#pragma once

#include "hra/hra.h"
#include "hra/hrac_roura.h"
#include "spoustec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zapas {

struct Volby {
    std::vector<std::string> enginy;
    std::string clovek; // "x" or "o": the side a person plays
    int pocet_her = 1;
    std::string zahajeni = "random:4";
    std::string soubor_zahajeni;
    bool natocit = false;                       // --transform
    std::string poradi_zahajeni = "sequential"; // --openings-order
    std::string pravidlo_zahajeni = "none";     // --opening-rule
    uint64_t seminko = 0;
    bool ma_seminko = false;
    int her_naraz = 1;
    Nastaveni nastaveni;
    std::string ulozit;
    size_t prvni_zaznam = 1; // records are numbered on from the folder's last one
    std::string prehrat;
    std::string pracovni; // where the working directories go
    bool bez_barev = false;
    bool siroke = false; // --wide: the tables with every column of their own
    int prodleva_ms = -1;
    std::string turnaj;               // "round-robin" or "gauntlet"; "" for a plain series
    std::string sprt;                 // KEY=VALUE,... or ELO0,ELO1[,ALPHA,BETA]
    int interval_hodnoceni = 0;       // --rating-interval, 0: only at the end
    int kola = 1;                     // --rounds
    bool opakovat = false;            // --repeat
    std::string dil;                  // K/N, auto or auto/N
    bool pokracovat = false;          // --resume
    std::vector<std::string> sloucit; // --merge folders
    bool castecne = false;            // --allow-partial: merge with games missing
    std::string json, html;
    std::string protokoly;   // file, pipe or auto, for all or per engine
    std::vector<bool> roura; // per engine: the pipe protocol
    NastaveniMozku mozek;
    std::string slozka_mozku;        // --brain-folder
    std::vector<std::string> slozky; // per engine: its INFO folder, or ""
    long pamet_mb = 0;
    std::vector<std::vector<std::string>> engine_slova; // each --engine's words
    std::vector<std::string> kazdy_slova;               // --each's words
    // Per engine, in the order of enginy: how it starts, its settings, and
    // what of them decides a game (the series' identity).
    std::vector<Prikaz> prikazy;
    std::vector<Nastaveni> nastaveni_enginu;
    std::vector<std::string> popisy;
    std::vector<std::string> soubory_enginu; // the file whose content is the engine (otisk.h)
    std::vector<bool> vlastni_jmeno;         // name= given
    bool jmena_z_about = false;              // --about-names
    bool zahajeni_dano = false;              // --opening given
    bool her_dano = false;                   // --games given
    bool denik = false;                      // --log: each game's I/O log beside its records
};

// Reads the command line into volby: -1 to go on, else the exit code (0
// after --help or --version, 2 with the reason shown).
int precti_volby(int argc, char **argv, Volby &volby);

} // namespace zapas
