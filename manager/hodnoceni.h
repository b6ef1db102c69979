// Ratings from game results: the Elo difference with its 95 % interval, the
// likelihood of superiority, and the sequential probability ratio test that
// chess engine testers use to stop a series once its answer is clear.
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
// The test is the generalized SPRT on game pairs (the pentanomial model):
// the two games of one opening with colours swapped make a pair, scored 0,
// 1/2, 1, 3/2 or 2 points, which takes the opening's bias out of the noise.
// For each hypothesis (the Elo difference is elo0, or elo1) the pair
// distribution of the largest likelihood whose mean is that Elo's score is
// fitted to the counts, and the log-likelihood ratio is the sum over the
// counts of n_i ln(p1_i / p0_i). A count of zero counts as 0.001, so that a
// series of one kind of pair (every pair won, say) still has a likelihood
// under each hypothesis. The test accepts H1 once the ratio reaches
// ln((1 - beta) / alpha), H0 once it falls to ln(beta / (1 - alpha)).
#pragma once

#include <array>
#include <vector>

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

struct Sprt {
    double elo0 = 0, elo1 = 5, alfa = 0.05, beta = 0.05;
};

struct VerdiktSprt {
    enum Stav { POKRACUJ, H0, H1 } stav = POKRACUJ; // continue, accept H0, accept H1
    double llr = 0, dolni = 0, horni = 0;           // the ratio and the two bounds
};

// The generalized log-likelihood ratio of elo1 against elo0 for results
// hodnoty[i] (scores from 0 to 1) seen pocty[i] times.
double llr(const std::vector<double> &hodnoty, const std::vector<double> &pocty, double elo0,
           double elo1);

// The test on game pairs, as above.
VerdiktSprt sprt(const Sprt &test, const Dvojice &dvojice);

} // namespace zapas
