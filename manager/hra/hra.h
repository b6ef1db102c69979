// One game: an opening, then the two players in turn until a five, a full
// board, or a player who gives no valid move.
#pragma once

#include "hra/deska.h"
#include "hra/odpoved.h"
#include "hra/pravidla_hry.h"
#include "hra/pravidla_zahajeni.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

class Hrac;
struct Nastaveni;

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
    Pravidlo pravidlo = Pravidlo::PET_A_VIC; // what it was judged by, which its records say
    char vitez = 0;                          // 'x', 'o', or 0 for a draw
    Odpoved::Druh prohra = Odpoved::TAH;     // why the loser lost, when not by a five
    std::string duvod;                       // how the game ended, in words
    std::vector<Pole> petka;                 // the winning line, if any
    // The forbidden move that lost the game (renju), never on the board:
    // the records keep it as their last move, so that it replays as a foul.
    std::optional<Tah> zakazany;
    Faul faul = Faul::ZADNY;
    // An opening rule's exchange: the exchange in words, and whether
    // hraci[1], the exchange's second player, took crosses.
    std::string vymena;
    bool prohozeno = false;
    // The exchange's answers' messages, by the count of stones after each.
    std::vector<std::pair<int, std::string>> zpravy_vymeny;
};

// Watches a game, for drawing and messages.
class Pozorovatel {
  public:
    virtual ~Pozorovatel() = default;
    // The opening's stones are on the board and the colours are known.
    virtual void zahajeni(const Hra &) {}
    // After every move, and after the answer that lost the game (no move then).
    virtual void tah(const Hra &, const Odpoved &) {}
};

// Called after every move, as Pozorovatel::tah.
using PoTahu = std::function<void(const Hra &, const Odpoved &)>;

// The side whose turn it is after n stones: crosses move first.
inline char na_tahu(size_t n) { return n % 2 == 0 ? 'x' : 'o'; }
inline const char *jmeno_strany(char strana) { return strana == 'x' ? "crosses" : "circles"; }

// Plays a game by the opening rule. Without an exchange, hraci[0] plays
// crosses and the opening's stones alternate from crosses on; with one
// (vymena.h), hraci[0] opens it and the colours are the exchange's (hra.jmena
// and hra.prohozeno say who took which). Then the players move in turn. Each
// answer is checked before it touches the board: a move off it or on a
// stone loses, with the same reason whatever the player, and so does a move
// the rule forbids.
Hra hraj(Hrac *hraci[2], PravidloZahajeni pravidlo, const std::vector<Pole> &zahajeni,
         const Nastaveni &nastaveni, Pozorovatel *pozorovatel = nullptr);
// A game from the opening's stones, po_tahu called after every move.
Hra hraj(Hrac *hraci[2], const std::vector<Pole> &zahajeni, const Nastaveni &nastaveni,
         const PoTahu &po_tahu = {});

} // namespace zapas
