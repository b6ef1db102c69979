// gomoku-match's command line: the options, their help, and the checks of
// what they say on their own. The options are read once into Volby, which
// holds only what the user typed (its words already numbers where they are
// numbers) and is never changed after; what they name (engines, folders) is
// checked by the run's plan (plan_behu.h).
#pragma once

#include "hra/hra.h"
#include "hra/hrac_roura.h"
#include "hra/pravidla_zahajeni.h"
#include "prikaz/volby_enginu.h"
#include "serie/rozpis.h"
#include "spoustec.h"
#include "vysledky/sprt.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zapas {

struct Volby {
    std::vector<std::string> enginy;       // the plain engines, as given
    std::vector<VolbyEnginu> engine_volby; // each --engine's keys, after the plain ones
    VolbyEnginu kazdy;                     // --each's keys
    std::vector<std::string> protokoly;    // --protocol: one for all, or one for each; none: auto
    std::string clovek;                    // "x" or "o": the side a person plays
    int pocet_her = 1;                     // --games
    bool her_dano = false;                 // --games given
    int kamenu = 4;                        // --opening random:K, K; none: 0
    bool zahajeni_dano = false;            // --opening given
    std::string soubor_zahajeni;           // --openings
    bool posuny_zahajeni = false;          // --openings-notation offset: one-pair lines are offsets
    bool natocit = false;                  // --transform
    bool nahodne_poradi = false;           // --openings-order random
    PravidloZahajeni pravidlo_zahajeni = PravidloZahajeni::ZADNE; // --opening-rule
    std::optional<uint64_t> seminko;                              // --seed
    int her_naraz = 1;                                            // --jobs
    Nastaveni nastaveni;  // the settings every engine starts from and the game's rules
    std::string ulozit;   // --save
    std::string prehrat;  // --replay
    std::string pracovni; // where the working directories go
    bool bez_barev = false;
    bool siroke = false;               // --wide: the tables with every column of their own
    int prodleva_ms = -1;              // --delay-ms; -1: by the terminal
    std::optional<DruhTurnaje> turnaj; // --tournament
    std::optional<Sprt> sprt;          // --sprt
    int interval_hodnoceni = 0;        // --rating-interval, 0: only at the end
    int kola = 1;                      // --rounds
    bool opakovat = false;             // --repeat
    std::string dil;                   // --shard: K/N, auto or auto/N
    bool pokracovat = false;           // --resume
    std::vector<std::string> sloucit;  // --merge folders
    bool castecne = false;             // --allow-partial: merge with games missing
    std::string json, html;
    NastaveniMozku mozek;
    std::string slozka_mozku;                   // --brain-folder
    long pamet_mb = 0;                          // --memory
    bool jmena_z_about = false;                 // --about-names
    bool denik = false;                         // --log: each game's I/O log beside its records
    std::string format_vzorku = "gomoku-match"; // --samples-format
    int hra_sbirky = 0; // --game: the game of an SGF collection --replay shows, from 1; 0 all
};

// Reads the command line into volby: -1 to go on, else the exit code (0
// after --help or --version, 2 with the reason shown).
int precti_volby(int argc, char **argv, Volby &volby);

} // namespace zapas
