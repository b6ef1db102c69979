// Ratings: the Elo figures, the likelihood of superiority and the SPRT,
// against values worked out by hand (the formulas are in hodnoceni.h; the
// numbers below were computed separately, to full precision, and written in).
#include "hodnoceni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double NEK = std::numeric_limits<double>::infinity();

TEST(Ratings, EloAndItsIntervalFromWinsDrawsAndLosses) {
    struct Pripad {
        int w, d, l;
        double elo, dolni, horni;
    };
    // 7-2-1: s = 0.8, var = (7*0.04 + 2*0.09 + 0.64)/10 = 0.11, so the score's
    // interval is 0.8 -+ 1.96*sqrt(0.011) = [0.5944, 1.0056]: no upper end.
    const Pripad pripady[] = {
        {7, 2, 1, 240.82399653118495, 66.4191778843359, NEK},
        {30, 40, 30, 0, -53.157979780053225, 53.157979780053275},
        {45, 10, 25, 88.73949984654251, 18.24959930128082, 167.32393693730202},
        {3, 4, 13, -190.84850188786498, -407.31522990781724, -61.425231683390145},
        {0, 5, 0, 0, 0, 0},
        {4, 0, 0, NEK, NEK, NEK},
        {0, 0, 0, 0, 0, 0},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(testing::Message() << p.w << "-" << p.d << "-" << p.l);
        const zapas::OdhadElo odhad = zapas::odhad_elo({p.w, p.d, p.l});
        for (const auto &[spocteno, cekano] :
             {std::pair{odhad.elo, p.elo}, std::pair{odhad.dolni, p.dolni},
              std::pair{odhad.horni, p.horni}}) {
            if (std::isinf(cekano))
                EXPECT_EQ(spocteno, cekano);
            else
                EXPECT_NEAR(spocteno, cekano, 1e-9);
        }
    }
    EXPECT_NEAR(zapas::elo_ze_skore(0.64), 99.95, 0.01);
    EXPECT_NEAR(zapas::skore_z_elo(-200), 1 / (1 + std::sqrt(10.0)), 1e-12);
    EXPECT_EQ(zapas::elo_ze_skore(0), -NEK);
    EXPECT_FALSE(std::signbit(zapas::elo_ze_skore(0.5))); // shown as +0.0, never -0.0
}

TEST(Ratings, LikelihoodOfSuperiorityCountsTheDecidedGames) {
    // 1/2 (1 + erf((W - L) / sqrt(2 (W + L)))); draws do not count.
    EXPECT_NEAR(zapas::prevaha({7, 2, 1}), 0.9830525732376554, 1e-12); // erf(1.5)
    EXPECT_NEAR(zapas::prevaha({7, 50, 1}), 0.9830525732376554, 1e-12);
    EXPECT_NEAR(zapas::prevaha({45, 10, 25}), 0.9915862952586216, 1e-12);
    EXPECT_NEAR(zapas::prevaha({3, 4, 13}), 0.006209665325776159, 1e-12);
    EXPECT_EQ(zapas::prevaha({30, 40, 30}), 0.5);
    EXPECT_EQ(zapas::prevaha({0, 9, 0}), 0.5);
}

TEST(Ratings, SprtOnGamePairsMatchesTheHandWorkedRatio) {
    struct Pripad {
        zapas::Dvojice dvojice; // pairs scoring 0, 1/2, 1, 3/2, 2 points
        double elo0, elo1, llr;
        zapas::VerdiktSprt::Stav stav;
    };
    const auto H0 = zapas::VerdiktSprt::H0, H1 = zapas::VerdiktSprt::H1,
               DAL = zapas::VerdiktSprt::POKRACUJ;
    const Pripad pripady[] = {
        {{1, 3, 10, 5, 2}, 0, 10, 0.2049470340099197, DAL},
        {{4, 6, 8, 2, 0}, 0, 20, -1.1839943198334015, DAL},
        // Symmetric counts, symmetric hypotheses: no evidence either way.
        {{2, 5, 10, 5, 2}, -5, 5, 0, DAL},
        {{20, 50, 100, 50, 20}, 0, 10, -0.3665015455811891, DAL},
        {{30, 60, 130, 70, 25}, 0, 10, -0.4704296506886476, DAL},
        // Every pair won: three pairs are little evidence, 25 are enough.
        {{0, 0, 0, 0, 3}, 0, 50, 0.4010216013881353, DAL},
        {{0, 0, 0, 0, 25}, 0, 50, 3.3400426429853862, H1},
        {{25, 0, 0, 0, 0}, 0, 50, -3.856111317735908, H0},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(testing::Message()
                     << p.dvojice[0] << " " << p.dvojice[1] << " " << p.dvojice[2] << " "
                     << p.dvojice[3] << " " << p.dvojice[4]);
        const zapas::VerdiktSprt v = zapas::sprt({p.elo0, p.elo1, 0.05, 0.05}, p.dvojice);
        EXPECT_NEAR(v.llr, p.llr, 1e-7);
        EXPECT_EQ(v.stav, p.stav);
        EXPECT_NEAR(v.dolni, -2.9444389791664403, 1e-12); // ln(0.05 / 0.95)
        EXPECT_NEAR(v.horni, 2.9444389791664403, 1e-12);
    }
    // Unequal error rates make unequal bounds.
    const zapas::VerdiktSprt v = zapas::sprt({0, 5, 0.05, 0.1}, {0, 0, 0, 0, 0});
    EXPECT_NEAR(v.dolni, -2.251291798606495, 1e-12); // ln(0.1 / 0.95)
    EXPECT_NEAR(v.horni, 2.8903717578961645, 1e-12); // ln(0.9 / 0.05)
    EXPECT_EQ(v.llr, 0);
    EXPECT_EQ(v.stav, DAL);
}

TEST(Ratings, TheRatioOnSingleGamesAndItsGrowthWithEvidence) {
    // The trinomial model: games scoring 0, 1/2 and 1.
    EXPECT_NEAR(zapas::llr({0, 0.5, 1}, {0, 0, 22}, 0, 50), 2.9389999631568298, 1e-7);
    EXPECT_NEAR(zapas::llr({0, 0.5, 1}, {10, 20, 15}, 0, 50), 0.4612385582080014, 1e-7);
    EXPECT_NEAR(zapas::llr({0, 0.5, 1}, {3, 0, 0}, 0, 50), -0.4627144271905536, 1e-7);
    // Pairs all won: the ratio grows with every pair, and the test first
    // decides at the 23rd.
    double pred = -1;
    for (int n = 1; n <= 23; ++n) {
        const zapas::VerdiktSprt v = zapas::sprt({0, 50}, {0, 0, 0, 0, n});
        EXPECT_GT(v.llr, pred);
        pred = v.llr;
        EXPECT_EQ(v.stav, n < 23 ? zapas::VerdiktSprt::POKRACUJ : zapas::VerdiktSprt::H1) << n;
    }
}

} // namespace
