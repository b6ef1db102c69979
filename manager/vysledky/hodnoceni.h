// Ratings from game results: the Elo difference with its 95 % interval, the
// likelihood of superiority, and the figures of game pairs (Elo and nElo).
// The sequential test is in sprt.h, the joint ratings of a field in
// spolecne_hodnoceni.h.
//
// Elo here is the logistic Elo of a score s (the points per game, a draw
// counting half): elo = -400 log10(1/s - 1), so +100 means a score of 0.64.
//
// The interval comes from the games: s is the mean of the per-game results
// (1, 1/2, 0) and their variance var = (W (1-s)^2 + D (1/2-s)^2 + L s^2) / n;
// the score's 95 % interval is s -+ 1.96 sqrt(var / n) (the normal
// approximation of a mean), and its ends are turned into Elo the same way.
// An end at or beyond a score of 0 or 1 is an infinite Elo.
//
// The likelihood of superiority, the chance that the first engine is the
// stronger one, takes the wins and losses alone: 1/2 (1 + erf((W - L) /
// sqrt(2 (W + L)))).
//
// Normalized Elo (nElo) measures a difference in standard deviations of the
// result rather than in points: nElo = (800 / ln 10) (mu - 1/2) / sigma, with
// mu the score per game and sigma the standard deviation of one game's
// result; from pairs sigma = sqrt(2 var), var the variance of a pair's mean
// score. 800 / ln 10 makes nElo equal logistic Elo for small differences
// between engines that never draw. Its interval takes sigma as measured:
// nElo -+ 1.96 (800 / ln 10) / sqrt(games).
#pragma once

#include <array>

namespace zapas {

// Games of one engine, or of one engine against another.
struct Skore {
    int vyhry = 0, remizy = 0, prohry = 0; // wins, draws, losses
    int her() const { return vyhry + remizy + prohry; }
    double body() const { return vyhry + remizy / 2.0; } // points
};

// Pairs of games on one opening, colours swapped: how many scored 0, 1/2, 1,
// 3/2 and 2 points for the engine counted.
using Dvojice = std::array<int, 5>;

// The logistic Elo of a score in [0, 1], infinite at 0 and 1, and back.
double elo_ze_skore(double skore);
double skore_z_elo(double elo);

struct OdhadElo {
    double elo = 0, dolni = 0, horni = 0; // the estimate and its 95 % interval
};

// Nothing is known of an engine without games: all three are 0.
OdhadElo odhad_elo(const Skore &skore);

// The chance that the engine is stronger than its opponent; 1/2 without a
// decided game.
double prevaha(const Skore &skore);

// The normal quantile of 97.5 %, for 95 % intervals.
constexpr double Z95 = 1.959963984540054;

// The points of a pair for its engine (0, 1/2, 1, 3/2, 2), as a score per game.
constexpr double HODNOTY_DVOJIC[] = {0, 0.25, 0.5, 0.75, 1};

// The normalized Elo of a t-value (mu - 1/2) / sigma per game.
constexpr double NELO_NA_T = 347.43558552260146; // 800 / ln 10

// The figures of complete pairs: the score per game, the variance of a
// pair's mean score, and the logistic and normalized Elo with their 95 %
// intervals (infinite where a score of 0 or 1, or no spread, allows no
// other). Without a pair: all 0.
struct OdhadDvojic {
    int par = 0;
    double skore = 0.5, rozptyl = 0;
    OdhadElo elo, nelo;
};
OdhadDvojic odhad_dvojic(const Dvojice &dvojice);

} // namespace zapas
