// One game: an opening, then the two players in turn until a five, a full
// board, or a player who gives no valid move.
#pragma once

#include "hra/deska.h"
#include "hra/hrac.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

struct Tah {
    Pole pole;
    char strana; // 'x' or 'o'
    long ms;     // thinking time; 0 for the stones of the opening
};

struct Hra {
    std::string jmena[2]; // crosses, circles
    std::vector<Tah> tahy;
    int zahajeni = 0; // how many of the moves are the opening's
    Deska deska;
    char vitez = 0;                      // 'x', 'o', or 0 for a draw
    Odpoved::Druh prohra = Odpoved::TAH; // why the loser lost, when not by a five
    std::string duvod;                   // how the game ended, in words
    std::vector<Pole> petka;             // the winning line, if any
    // Swap2: the exchange in words, and whether hraci[1], the exchange's
    // second player, took crosses.
    std::string vymena;
    bool prohozeno = false;
    // The exchange's answers' messages, by the count of stones after each.
    std::vector<std::pair<int, std::string>> zpravy_vymeny;
};

// Called after every move, for drawing and messages.
using PoTahu = std::function<void(const Hra &, const Odpoved &)>;

// The side whose turn it is after n stones: crosses move first.
inline char na_tahu(size_t n) { return n % 2 == 0 ? 'x' : 'o'; }

// Plays a game: the opening's stones alternate from crosses on, then the
// players move in turn. hraci[0] plays crosses. Each answer is checked
// before it touches the board: a move off it or on a stone loses, with the
// same reason whatever the player, and so does a move the rule forbids.
Hra hraj(Hrac *hraci[2], const std::vector<Pole> &zahajeni, const Nastaveni &nastaveni,
         const PoTahu &po_tahu = {});

// Swap2: hraci[0] is the exchange's first player, who proposes three stones
// (black, white, black); hraci[1] answers one cell (it stays white: white's
// 4th stone), SWAP (it takes black, and hraci[0] plays white's 4th) or two
// cells (white's 4th and black's 5th, and hraci[0], now white, answers one
// cell or SWAP). The exchange's stones are the game's opening, its time
// counts against each player's game time, and a wrong or late answer loses
// with the reason. hra.jmena and hra.prohozeno say who ended with which colour.
// po_vymene is called once the exchange is over and the colours are known.
Hra hraj_swap2(Hrac *hraci[2], const Nastaveni &nastaveni, const PoTahu &po_tahu = {},
               const std::function<void(const Hra &)> &po_vymene = {});

} // namespace zapas
