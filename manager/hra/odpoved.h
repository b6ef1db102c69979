// What the game asks a player for one move, and what a player answers: a
// move, or why there is none; in an opening's exchange, cells or SWAP.
#pragma once

#include "spolecne.h"

#include <string>
#include <vector>

namespace zapas {

using spolecne::Pole;

// What a player answered when asked for a move.
struct Odpoved {
    enum Druh {
        TAH,
        CAS,
        NEPLATNY,
        PAD,
        VZDAL
    } druh = TAH; // move, timeout, illegal, crash, resigned
    Pole tah{-1, -1};
    std::string duvod;  // why it is no move
    std::string zprava; // the engine's MSG.DAT, if it wrote one
    std::string vystup; // what the engine printed
    int kod = -1;       // the engine's exit code (shown, never trusted)
    long ms = 0;        // thinking time
};

// What a player answered in an opening exchange: cells, or SWAP. The game
// checks them (on the board, empty, how many).
struct OdpovedVymeny : Odpoved {
    std::vector<Pole> pole;
    bool prohodit = false; // SWAP: it takes black
    std::string text; // a brain's answer as it came (escaped, cut), for the reason of a wrong one
};

// What the game asks a player for one move.
struct Dotaz {
    char strana = 'x';          // the side to move, 'x' or 'o'
    long limit_ms = 5000;       // when the player is stopped (Hodiny::limit_ms)
    long zbyva_ms = 0;          // what is left of the player's time for the game, told to it
    bool souper_clovek = false; // the opponent is a person
    // The board's stones in the order of play (the opening's first, in
    // their order), for a BOARD command; empty: not known, row by row.
    std::vector<Pole> poradi;
};

} // namespace zapas
