// Joint ratings of three or more engines are the maximum-likelihood ratings
// of the logistic (Bradley-Terry) model over every game at once: engine i
// scores against j with the expectation 1 / (1 + 10^((r_j - r_i) / 400)),
// and a game's likelihood is e^s (1 - e)^(1 - s) for its result s, so a draw
// counts as half a win and half a loss. The ratings are those whose expected
// score equals the real one for every engine. Their intervals are 1.96
// standard errors of the sandwich estimate H^-1 J H^-1, H the model's
// information and J the spread of the results actually seen, summed over
// each pair of games played on one opening (a game alone where it has no
// partner), so draws and the opening's bias narrow or widen them as they do
// the pair figures of two engines.
#pragma once

#include "vysledky/hodnoceni.h"

#include <vector>

namespace zapas {

// The games of engine a against engine b, from a's side: the complete
// pairs by a's points, and the games without their partner.
struct Stretnuti {
    int a = 0, b = 0;
    Dvojice dvojice{};
    Skore jednotlive{};
};

// The groups of a field: engines that scored against each other both ways
// round, directly or through others (the strongly connected components of
// "i took a point or half a point from j"). Only within a group has the
// likelihood a finite maximum: between two groups that met, one took every
// point. Groups are numbered from 1, a group before every group it took
// every point from (the earliest engine's group first among the rest); an
// engine without a game is in none (0).
struct Skupiny {
    int pocet = 0;            // groups
    std::vector<int> skupina; // each engine's group, from 1; 0 without a game
    // nad[g][h]: groups g + 1 and h + 1 met, and g + 1 took every point.
    std::vector<std::vector<char>> nad;
    bool spojene() const { return pocet <= 1; } // one group: ratings as one field
};
Skupiny skupiny_pole(int enginu, const std::vector<Stretnuti> &stretnuti);

// Joint ratings, each group rated on its own: its ratings average 0, or with
// the first engine anchored at 0 its group has it at 0 (every other group
// averaging 0). A group of one engine is 0, with no interval; an engine
// without a game is NaN.
std::vector<OdhadElo> spolecne_hodnoceni(int enginu, const std::vector<Stretnuti> &stretnuti,
                                         bool prvni_nula);

} // namespace zapas
