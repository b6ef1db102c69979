// The sequential probability ratio test that chess engine testers use to
// stop a series once its answer is clear.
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
// In the test with nElo bounds (hodnoceni.h says what nElo is) each
// hypothesis fits the pair distribution of the largest likelihood whose
// t-value (mu - 1/2) / sigma_pair is the bound's, sigma_pair = sigma / sqrt 2.
#pragma once

#include "vysledky/hodnoceni.h"

#include <string>
#include <vector>

namespace zapas {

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

} // namespace zapas
