// The merge (--merge): the folders of a series' shares read as one series,
// with the proof that every game of the schedule is there exactly once.
#pragma once

#include "serie/sklad_her.h"
#include "vysledky/prubezne.h"

#include <string>
#include <vector>

namespace zapas {

// The games saved in the folders (the shares of one series) as one series,
// read a game at a time. Throws std::runtime_error when the folders hold
// different series or different splits, a share or a game twice, a game
// outside the shares its folder records, or (unless castecne, --allow-partial)
// when games are missing; the message names each.
struct Sloucene {
    Serie serie;
    Prubezne soucty;
    SkladHer hry;
    int naplanovano = 0;                // the games of the whole schedule
    std::vector<int> chybi;             // the schedule's places of the games missing (castecne)
    std::vector<std::string> chybejici; // the same in words, a line each
    int dilu = 0;                       // N of the shares the folders record, 0 when none does
};
// The event zastav raised (hlidac.h) stops the merge with Preruseni.
Sloucene sluc(const std::vector<std::string> &slozky, bool castecne = false, int zastav = -1);

// 1-based game numbers of the places, as ranges: "1-4, 9, 11-12".
std::string rozsahy(const std::vector<int> &mista);

} // namespace zapas
