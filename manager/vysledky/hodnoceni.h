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
//
// Normalized Elo (nElo) measures a difference in standard deviations of the
// result rather than in points: nElo = (800 / ln 10) (mu - 1/2) / sigma, with
// mu the score per game and sigma the standard deviation of one game's
// result; from pairs sigma = sqrt(2 var), var the variance of a pair's mean
// score. 800 / ln 10 makes nElo equal logistic Elo for small differences
// between engines that never draw. Its interval takes sigma as measured:
// nElo -+ 1.96 (800 / ln 10) / sqrt(games). In the test with nElo bounds each
// hypothesis fits the pair distribution of the largest likelihood whose
// t-value (mu - 1/2) / sigma_pair is the bound's, sigma_pair = sigma / sqrt 2.
//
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

#include <array>
#include <string>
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

struct Sprt {
    double elo0 = 0, elo1 = 5, alfa = 0.05, beta = 0.05;
    bool normalizovane = false; // elo0 and elo1 are nElo
};

// --sprt: "elo0=A,elo1=B[,alpha=X][,beta=Y][,model=logistic|normalized]"
// (keys in any order), or the shorthand "A,B[,X,Y]", logistic. The error
// rates must lie between 0 and 0.5 and elo0 below elo1. Returns what is
// wrong, or "" with the test filled in.
std::string precti_sprt(const std::string &text, Sprt &test);

struct VerdiktSprt {
    enum Stav { POKRACUJ, H0, H1 } stav = POKRACUJ; // continue, accept H0, accept H1
    double llr = 0, dolni = 0, horni = 0;           // the ratio and the two bounds
    int her = 0; // the series' games counted when it was reached (0: not known)
};

// The generalized log-likelihood ratio of elo1 against elo0 for results
// hodnoty[i] (scores from 0 to 1) seen pocty[i] times.
double llr(const std::vector<double> &hodnoty, const std::vector<double> &pocty, double elo0,
           double elo1);
// The same with the hypotheses as t-values (mu - 1/2) / sigma of the
// results' own distribution (a pair's mean score for pairs).
double llr_t(const std::vector<double> &hodnoty, const std::vector<double> &pocty, double t0,
             double t1);

// The test on game pairs, as above.
VerdiktSprt sprt(const Sprt &test, const Dvojice &dvojice);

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
