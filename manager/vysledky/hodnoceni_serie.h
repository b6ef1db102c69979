// The ratings of a series as the tables and the JSON show them, from its
// totals: A's Elo over B for two engines, joint ratings for more.
#pragma once

#include "serie/rozpis.h"
#include "vysledky/prubezne.h"

#include <cstddef>

namespace zapas {

// The ratings of a series, as the tables and the JSON show them.
struct Hodnoceni {
    // Two engines: A's Elo over B, from the complete pairs when the series
    // plays in pairs (an even number of games a pairing) and has one, else
    // from the games; the pairs' figures; the likelihood of superiority.
    bool z_dvojic = false;
    OdhadElo elo;
    OdhadDvojic dvojice;
    // Three or more: each engine's joint rating within its group
    // (hodnoceni.h), a group's average 0, or in a gauntlet the first engine 0.
    bool spolecne = false, prvni_nula = false;
    std::vector<OdhadElo> enginu;
    Skupiny skupiny;
};
Hodnoceni hodnoceni(DruhTurnaje druh, int her_na_dvojici, const Prubezne &soucty);
// Engine i's rating as the tables show it: its joint rating, its Elo from the
// pairs (B's is A's turned round), or its score against its opponents.
OdhadElo elo_enginu(const Hodnoceni &hodnoceni, size_t i, const Skore &skore);

} // namespace zapas
