// Ratings: the Elo figures, the likelihood of superiority and the SPRT,
// against values worked out by hand (the formulas are in hodnoceni.h, sprt.h and
// spolecne_hodnoceni.h; the numbers below were computed separately, to full precision, and written
// in).
#include "vysledky/hodnoceni.h"
#include "vysledky/spolecne_hodnoceni.h"
#include "vysledky/sprt.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Pentanomial figures, the nElo test and joint ratings. Each expected value
// is worked out here from its definition by a method of the test's own: the
// pairs expanded into a list of scores, the fitted distributions found by
// Newton's method on their Lagrange conditions (for the t-value by fitting
// the mean and the variance at once and searching the mean), the ratings'
// covariance by effective resistances.
namespace {

constexpr double Z = 1.959963984540054;
constexpr double NT = 800 / 2.302585092994046; // 800 / ln 10

double logisticke_skore(double elo) { return 1 / (1 + std::pow(10.0, -elo / 400)); }
// An end of an interval at or beyond a score of 0 or 1 is an infinite Elo.
double elo_skore(double s) { return s <= 0 ? -NEK : s >= 1 ? NEK : -400 * std::log10(1 / s - 1); }

// The pairs as a list of their mean scores, and its mean and variance.
struct Seznam {
    double n = 0, mu = 0, var = 0;
};
Seznam seznam_dvojic(const zapas::Dvojice &d) {
    std::vector<double> body;
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < d[k]; ++i) body.push_back(k / 4.0);
    Seznam s;
    s.n = static_cast<double>(body.size());
    for (const double b : body) s.mu += b / s.n;
    for (const double b : body) s.var += (b - s.mu) * (b - s.mu) / s.n;
    return s;
}

const std::vector<double> X = {0, 0.25, 0.5, 0.75, 1};

// The largest sum of n_i ln q_i over distributions q on X of mean m, and,
// when var is given (>= 0), of that variance too: q_i = p_i / (1 + a u_i +
// b w_i) with u = x - m and w = (x - m)^2 - var, (a, b) found by Newton.
double nejlepsi(const std::vector<double> &n, double m, double var) {
    double celkem = 0;
    for (const double k : n) celkem += k;
    std::vector<double> p, u, w;
    for (size_t i = 0; i < n.size(); ++i) {
        p.push_back(n[i] / celkem);
        u.push_back(X[i] - m);
        w.push_back(var >= 0 ? (X[i] - m) * (X[i] - m) - var : 0);
    }
    double a = 0, b = 0;
    for (int krok = 0; krok < 500; ++krok) {
        double f1 = 0, f2 = 0, j11 = 0, j12 = 0, j22 = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const double d = 1 + a * u[i] + b * w[i];
            f1 += p[i] * u[i] / d, f2 += p[i] * w[i] / d;
            j11 -= p[i] * u[i] * u[i] / (d * d), j12 -= p[i] * u[i] * w[i] / (d * d);
            j22 -= p[i] * w[i] * w[i] / (d * d);
        }
        double da, db;
        if (var >= 0) {
            const double det = j11 * j22 - j12 * j12;
            da = (f1 * j22 - f2 * j12) / det, db = (j11 * f2 - j12 * f1) / det;
        } else {
            da = f1 / j11, db = 0;
        }
        if (!std::isfinite(da) || !std::isfinite(db) || std::abs(f1) + std::abs(f2) < 1e-15) break;
        // Halve the step while a denominator would turn negative.
        for (double k = 1; k > 1e-20; k /= 2) {
            bool kladne = true;
            for (size_t i = 0; i < p.size(); ++i)
                kladne = kladne && 1 + (a - k * da) * u[i] + (b - k * db) * w[i] > 0;
            if (kladne) {
                a -= k * da, b -= k * db;
                break;
            }
        }
    }
    double l = 0;
    for (size_t i = 0; i < p.size(); ++i) l += n[i] * std::log(p[i] / (1 + a * u[i] + b * w[i]));
    return l;
}

// The largest likelihood among distributions of t-value (m - 1/2) / sd = t
// (for t > 0 a golden-section search over the mean m).
double nejlepsi_t(const std::vector<double> &n, double t) {
    if (t == 0) return nejlepsi(n, 0.5, -1);
    // Scores x and 1 - x swap places: the mirror of a negative t is positive.
    if (t < 0) return nejlepsi_t({n.rbegin(), n.rend()}, -t);
    const auto f = [&](double m) { return nejlepsi(n, m, (m - 0.5) * (m - 0.5) / (t * t)); };
    // The variance must stay below m (1 - m), the most a mean m allows.
    double lo = 0.5 + 1e-9, hi = 0.5 + 1e-9;
    while (hi < 1 && (hi - 0.5) * (hi - 0.5) / (t * t) < hi * (1 - hi) * (1 - 1e-9)) hi += 1e-6;
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = hi - g * (hi - lo), d = lo + g * (hi - lo);
    for (int k = 0; k < 200; ++k) {
        if (f(c) > f(d))
            hi = d;
        else
            lo = c;
        c = hi - g * (hi - lo), d = lo + g * (hi - lo);
    }
    return f((lo + hi) / 2);
}

std::vector<double> s_nulami(const zapas::Dvojice &d) {
    std::vector<double> n;
    for (const int k : d) n.push_back(k == 0 ? 1e-3 : k);
    return n;
}

TEST(Pentanomial, PairFiguresAndNormalizedEloOfATable) {
    const zapas::Dvojice tabulky[] = {
        {2, 5, 10, 8, 5}, {0, 3, 20, 3, 0}, {6, 9, 12, 2, 1}, {1, 0, 0, 0, 1}};
    for (const zapas::Dvojice &d : tabulky) {
        SCOPED_TRACE(testing::Message()
                     << d[0] << " " << d[1] << " " << d[2] << " " << d[3] << " " << d[4]);
        const Seznam s = seznam_dvojic(d);
        const zapas::OdhadDvojic o = zapas::odhad_dvojic(d);
        EXPECT_EQ(o.par, static_cast<int>(s.n));
        EXPECT_NEAR(o.skore, s.mu, 1e-12);
        EXPECT_NEAR(o.rozptyl, s.var, 1e-12);
        const double sirka = Z * std::sqrt(s.var / s.n);
        const double ocekavano[] = {elo_skore(s.mu), elo_skore(s.mu - sirka),
                                    elo_skore(s.mu + sirka)};
        const double spocteno[] = {o.elo.elo, o.elo.dolni, o.elo.horni};
        for (int i = 0; i < 3; ++i) {
            if (std::isinf(ocekavano[i]))
                EXPECT_EQ(spocteno[i], ocekavano[i]);
            else
                EXPECT_NEAR(spocteno[i], ocekavano[i], 1e-9);
        }
        // nElo: the lead in standard deviations of a game, sd = sqrt(2 var).
        const double nelo = NT * (s.mu - 0.5) / std::sqrt(2 * s.var);
        EXPECT_NEAR(o.nelo.elo, nelo, 1e-9);
        EXPECT_NEAR(o.nelo.horni - o.nelo.elo, Z * NT / std::sqrt(2 * s.n), 1e-9);
        EXPECT_NEAR(o.nelo.elo - o.nelo.dolni, Z * NT / std::sqrt(2 * s.n), 1e-9);
    }
    // By hand, the first table: 30 pairs, mu = 17.25 / 30 = 0.575, var =
    // 12.3125 / 30 - 0.575^2 = 0.0797916..., nElo = 347.4356 * 0.075 /
    // sqrt(0.1595833) = 65.23.
    EXPECT_NEAR(zapas::odhad_dvojic({2, 5, 10, 8, 5}).nelo.elo, 65.23, 0.01);
    // Every pair a win and a loss: a score of 1/2 with no spread at all.
    const zapas::OdhadDvojic rovne = zapas::odhad_dvojic({0, 0, 7, 0, 0});
    EXPECT_EQ(rovne.elo.dolni, 0);
    EXPECT_EQ(rovne.nelo.elo, 0);
    EXPECT_EQ(zapas::odhad_dvojic({0, 0, 0, 0, 4}).nelo.elo, NEK);
    EXPECT_EQ(zapas::odhad_dvojic({0, 0, 0, 0, 0}).par, 0);
}

TEST(Pentanomial, SprtOfBothModelsAgainstLikelihoodsFittedApart) {
    struct Pripad {
        zapas::Dvojice d;
        double elo0, elo1;
    };
    const Pripad pripady[] = {
        {{2, 5, 10, 8, 5}, 0, 10},
        {{20, 50, 100, 50, 20}, 0, 5},
        {{30, 60, 130, 70, 25}, 0, 10},
        {{0, 3, 20, 3, 0}, 0, 5},
        {{6, 9, 12, 2, 1}, 0, 20},
        {{0, 0, 0, 0, 25}, 0, 50},
        {{0, 2, 10, 20, 30}, 0, 10},
        {{30, 20, 10, 2, 0}, 0, 10},
        {{3, 1, 2, 0, 0}, -10, 10},
        // Few pairs, nearly all their weight on one value: a split pair
        // alone is weak evidence against H1, not a decision.
        {{0, 0, 1, 0, 0}, 0, 150},
        {{0, 0, 1, 0, 1}, 0, 150},
        {{0, 0, 3, 0, 1}, 0, 150},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(testing::Message()
                     << p.d[0] << " " << p.d[1] << " " << p.d[2] << " " << p.d[3] << " " << p.d[4]);
        const std::vector<double> n = s_nulami(p.d);
        const double logisticky =
            nejlepsi(n, logisticke_skore(p.elo1), -1) - nejlepsi(n, logisticke_skore(p.elo0), -1);
        EXPECT_NEAR(zapas::sprt({p.elo0, p.elo1}, p.d).llr, logisticky, 1e-6);
        // nElo bounds: a pair's t-value is a game's times sqrt 2.
        const double normalizovany = nejlepsi_t(n, std::sqrt(2.0) * p.elo1 / NT) -
                                     nejlepsi_t(n, std::sqrt(2.0) * p.elo0 / NT);
        zapas::Sprt test{p.elo0, p.elo1};
        test.normalizovane = true;
        EXPECT_NEAR(zapas::sprt(test, p.d).llr, normalizovany, 1e-5);
    }
    // The verdicts at the bounds of 0.05 and 0.05.
    zapas::Sprt n{0, 50};
    n.normalizovane = true;
    EXPECT_EQ(zapas::sprt(n, {0, 2, 10, 20, 30}).stav, zapas::VerdiktSprt::H1);
    EXPECT_EQ(zapas::sprt(n, {30, 20, 10, 2, 0}).stav, zapas::VerdiktSprt::H0);
    EXPECT_EQ(zapas::sprt(n, {2, 5, 10, 8, 5}).stav, zapas::VerdiktSprt::POKRACUJ);
}

TEST(Pentanomial, SprtOptionInBothForms) {
    struct Pripad {
        const char *text;
        double elo0, elo1, alfa, beta;
        bool normalizovane;
    };
    const Pripad dobre[] = {
        {"0,5", 0, 5, 0.05, 0.05, false},
        {"-1.5,3,0.1,0.2", -1.5, 3, 0.1, 0.2, false},
        {"elo0=0,elo1=2", 0, 2, 0.05, 0.05, false},
        {"model=normalized,elo1=2.5,alpha=0.01,elo0=-1,beta=0.02", -1, 2.5, 0.01, 0.02, true},
        {"elo0=0,elo1=5,model=logistic", 0, 5, 0.05, 0.05, false},
    };
    for (const Pripad &p : dobre) {
        zapas::Sprt t;
        EXPECT_EQ(zapas::precti_sprt(p.text, t), "") << p.text;
        EXPECT_EQ(t.elo0, p.elo0) << p.text;
        EXPECT_EQ(t.elo1, p.elo1) << p.text;
        EXPECT_EQ(t.alfa, p.alfa) << p.text;
        EXPECT_EQ(t.beta, p.beta) << p.text;
        EXPECT_EQ(t.normalizovane, p.normalizovane) << p.text;
    }
    const std::pair<const char *, const char *> spatne[] = {
        {"5,0", "elo0 must be below elo1"},
        {"0,5,0.5,0.05", "alpha and beta must lie between 0 and 0.5"},
        {"0,5,0.05", "give ELO0,ELO1 or ELO0,ELO1,ALPHA,BETA"},
        {"0,x", "\"x\" is not a number"},
        {"elo0=0", "elo0= and elo1= are required"},
        {"elo0=0,elo1=5,model=bayes", "model=bayes: must be logistic or normalized"},
        {"elo0=0,elo1=5,elo1=6", "elo1 given twice"},
        {"elo0=0,elo2=5", "unknown key \"elo2\" (elo0, elo1, alpha, beta, model)"},
        {"elo0=0,5", "\"5\" is not KEY=VALUE (elo0, elo1, alpha, beta, model)"},
        {"elo0=0,elo1=inf", "elo1=inf: not a number"},
        {"", "\"\" is not a number"},
    };
    for (const auto &[text, chyba] : spatne) {
        zapas::Sprt t{1, 2};
        EXPECT_EQ(zapas::precti_sprt(text, t), chyba) << text;
        EXPECT_EQ(t.elo0, 1) << text; // untouched
    }
}

// The games of a against b as single games.
zapas::Stretnuti hry(int a, int b, int w, int d, int l) { return {a, b, {}, {w, d, l}}; }

TEST(JointRatings, TournamentsWithKnownAnswers) {
    const double c = std::log(10.0) / 400;
    // Every pairing even: every rating 0, every interval the same.
    {
        std::vector<zapas::Stretnuti> s;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) s.push_back(hry(i, j, 5, 10, 5));
        const auto r = zapas::spolecne_hodnoceni(4, s, false);
        for (const zapas::OdhadElo &o : r) {
            EXPECT_NEAR(o.elo, 0, 1e-9);
            EXPECT_NEAR(o.horni, r[0].horni, 1e-9);
            EXPECT_NEAR(o.dolni, -o.horni, 1e-9);
            EXPECT_GT(o.horni, 10);
        }
    }
    // A beats B as B beats C (75 %), and A beats C by the 90 % that two such
    // steps make: A = +d, B = 0, C = -d with d = 400 log10 3. The model fits
    // exactly, so the covariance is the inverse of the information, a
    // Laplacian of weights c^2 n e (1 - e); its pseudo-inverse's diagonal is
    // (1/n) sum_j R_ij - (1/n^2) sum_{j<k} R_jk (R the effective resistances).
    {
        const std::vector<zapas::Stretnuti> s = {hry(0, 1, 30, 0, 10), hry(1, 2, 30, 0, 10),
                                                 hry(0, 2, 36, 0, 4)};
        const auto r = zapas::spolecne_hodnoceni(3, s, false);
        const double d = 400 * std::log10(3.0);
        EXPECT_NEAR(r[0].elo, d, 1e-6);
        EXPECT_NEAR(r[1].elo, 0, 1e-6);
        EXPECT_NEAR(r[2].elo, -d, 1e-6);
        const double wab = 40 * 0.75 * 0.25, wbc = wab, wac = 40 * 0.9 * 0.1;
        const auto paralelne = [](double x, double y) { return x * y / (x + y); };
        const double rab = paralelne(1 / wab, 1 / wac + 1 / wbc);
        const double rbc = paralelne(1 / wbc, 1 / wab + 1 / wac);
        const double rac = paralelne(1 / wac, 1 / wab + 1 / wbc);
        const double soucet = rab + rbc + rac;
        const double var[] = {(rab + rac) / 3 - soucet / 9, (rab + rbc) / 3 - soucet / 9,
                              (rac + rbc) / 3 - soucet / 9};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(r[i].horni - r[i].elo, Z * std::sqrt(var[i]) / c, 1e-6) << i;
    }
    // A gauntlet, A at 0: each opponent's rating is minus A's Elo against it,
    // and its interval the delta method's: sd = sqrt(sum (s - e)^2) / (c n e
    // (1 - e)), e A's score.
    {
        const std::vector<zapas::Stretnuti> s = {hry(0, 1, 30, 0, 10), hry(0, 2, 20, 10, 10)};
        const auto r = zapas::spolecne_hodnoceni(3, s, true);
        EXPECT_EQ(r[0].elo, 0);
        EXPECT_EQ(r[0].horni, 0);
        EXPECT_NEAR(r[1].elo, -elo_skore(0.75), 1e-6);
        EXPECT_NEAR(r[2].elo, -elo_skore(0.625), 1e-6);
        const double sb = std::sqrt(30 * 0.25 * 0.25 + 10 * 0.75 * 0.75) / (c * 40 * 0.75 * 0.25);
        const double sc = std::sqrt(20 * 0.375 * 0.375 + 10 * 0.125 * 0.125 + 10 * 0.625 * 0.625) /
                          (c * 40 * 0.625 * 0.375);
        EXPECT_NEAR(r[1].horni - r[1].elo, Z * sb, 1e-6);
        EXPECT_NEAR(r[2].elo - r[2].dolni, Z * sc, 1e-6);
    }
    // Pairs as the unit of spread: ten pairs each won by the opening's side
    // (a win and a loss) show no spread at all, the same games counted one
    // by one the spread of twenty coin tosses.
    {
        const auto rozptyl = [&](const zapas::Stretnuti &ab) {
            const auto r = zapas::spolecne_hodnoceni(3, {ab, hry(0, 2, 10, 0, 10)}, true);
            return r[1].horni - r[1].elo;
        };
        EXPECT_NEAR(rozptyl({0, 1, {0, 0, 10, 0, 0}, {}}), 0, 1e-9);
        EXPECT_NEAR(rozptyl(hry(0, 1, 10, 0, 10)), Z * std::sqrt(20 * 0.25) / (c * 20 * 0.25),
                    1e-6);
        // Pairs and a lone game together: 2 pairs of 1 1/2 points and a loss.
        const auto r = zapas::spolecne_hodnoceni(2, {{0, 1, {0, 0, 0, 2, 0}, {0, 0, 1}}}, true);
        const double e = 3.0 / 5; // A's 3 points of 5 games
        EXPECT_NEAR(r[1].elo, -elo_skore(e), 1e-6);
        const double j = 2 * (1.5 - 2 * e) * (1.5 - 2 * e) + e * e;
        EXPECT_NEAR(r[1].horni - r[1].elo, Z * std::sqrt(j) / (c * 5 * e * (1 - e)), 1e-6);
    }
}

// A field that is not connected both ways splits into groups, each rated on
// its own. The groups, the order between them and the ratings within each
// are written out by hand from the games.
TEST(JointRatings, AFieldSplitsIntoGroupsEachRatedOnItsOwn) {
    const double c = std::log(10.0) / 400;
    struct Pripad {
        const char *co;
        int enginu;
        std::vector<zapas::Stretnuti> hry;
        bool prvni_nula;
        std::vector<int> skupiny;                   // each engine's group
        std::vector<std::pair<int, int>> nad;       // (g, h): g took every point from h
        std::vector<std::pair<double, double>> elo; // each engine's rating and half-width
    };
    // A round robin of two strong engines (A even with B: 10 wins, 20
    // draws, 10 losses) and two weak ones that lose every game to both, the
    // first of which beats the other 24 - 0 - 16 (wins, losses, draws). The
    // top group: both at 0, each half the difference's interval, sqrt(10 *
    // 0.5^2 + 10 * 0.5^2) / (c 40 0.25) for the difference. The lower one:
    // 0.8 of the points is 400 log10 4 of Elo, each engine half of it from
    // the average, the spread of 24 wins (0.2 off 0.8) and 16 draws (0.3).
    const double polovina_ab = Z * std::sqrt(5.0) / (c * 10) / 2;
    const double rozdil_cd = 400 * std::log10(4.0);
    const double polovina_cd = Z * std::sqrt(24 * 0.04 + 16 * 0.09) / (c * 40 * 0.8 * 0.2) / 2;
    const double polovina_06 = Z * std::sqrt(24 * 0.16 + 16 * 0.36) / (c * 40 * 0.6 * 0.4) / 2;
    // A chain: E (engine 2) took every point from all, D (engine 3) from
    // engines 0 and 1, and those two (30 wins, 10 losses) are the bottom
    // group, 400 log10 3 apart.
    const double rozdil_01 = 400 * std::log10(3.0);
    const double polovina_01 =
        Z * std::sqrt(30 * 0.25 * 0.25 + 10 * 0.75 * 0.75) / (c * 40 * 0.75 * 0.25) / 2;
    // A gauntlet: A scores 0.625 against B (20 wins, 10 draws, 10 losses),
    // took every point from C and lost every point to D: A's group is A and
    // B, A at 0; C and D are groups of one, each 0.
    const double sb = std::sqrt(20 * 0.375 * 0.375 + 10 * 0.125 * 0.125 + 10 * 0.625 * 0.625) /
                      (c * 40 * 0.625 * 0.375);
    const std::vector<Pripad> pripady = {
        {"two strong, two weak",
         4,
         {hry(0, 1, 10, 20, 10), hry(0, 2, 40, 0, 0), hry(0, 3, 40, 0, 0), hry(1, 2, 40, 0, 0),
          hry(1, 3, 40, 0, 0), hry(2, 3, 24, 16, 0)},
         false,
         {1, 1, 2, 2},
         {{1, 2}},
         {{0, polovina_ab},
          {0, polovina_ab},
          {rozdil_cd / 2, polovina_cd},
          {-rozdil_cd / 2, polovina_cd}}},
        // The same field as the real round robin's crosstable shows it
        // (the random mover 24 wins, no draw, 16 losses against the
        // baseline): 0.6 of the points is 400 log10 1.5 of Elo, each engine
        // half of it from the average; the spread of 24 wins (0.4 off 0.6)
        // and 16 losses (0.6).
        {"two strong, two weak, the weak 0.6",
         4,
         {hry(0, 1, 17, 6, 17), hry(0, 2, 40, 0, 0), hry(0, 3, 40, 0, 0), hry(1, 2, 40, 0, 0),
          hry(1, 3, 40, 0, 0), hry(2, 3, 24, 0, 16)},
         false,
         {1, 1, 2, 2},
         {{1, 2}},
         {{0, Z * std::sqrt(8.5) / (c * 10) / 2},
          {0, Z * std::sqrt(8.5) / (c * 10) / 2},
          {200 * std::log10(1.5), polovina_06},
          {-200 * std::log10(1.5), polovina_06}}},
        {"a chain of three, the top engine not the first",
         4,
         {hry(0, 1, 30, 0, 10), hry(2, 0, 40, 0, 0), hry(1, 2, 0, 0, 40), hry(2, 3, 40, 0, 0),
          hry(3, 0, 40, 0, 0), hry(1, 3, 0, 0, 40)},
         false,
         {3, 3, 1, 2},
         {{1, 2}, {1, 3}, {2, 3}},
         {{rozdil_01 / 2, polovina_01}, {-rozdil_01 / 2, polovina_01}, {0, 0}, {0, 0}}},
        {"a chain of three singles that met only in steps",
         3,
         {hry(0, 1, 0, 0, 10), hry(1, 2, 0, 0, 10)},
         false,
         {3, 2, 1},
         {{1, 2}, {2, 3}},
         {{0, 0}, {0, 0}, {0, 0}}},
        {"a gauntlet",
         4,
         {hry(0, 1, 20, 10, 10), hry(0, 2, 40, 0, 0), hry(0, 3, 0, 0, 40)},
         true,
         {2, 2, 3, 1},
         {{1, 2}, {2, 3}},
         {{0, 0}, {-elo_skore(0.625), Z * sb}, {0, 0}, {0, 0}}},
    };
    for (const Pripad &p : pripady) {
        const zapas::Skupiny s = zapas::skupiny_pole(p.enginu, p.hry);
        EXPECT_EQ(s.skupina, p.skupiny) << p.co;
        int pocet = 0;
        for (const int g : p.skupiny) pocet = std::max(pocet, g);
        EXPECT_EQ(s.pocet, pocet) << p.co;
        EXPECT_FALSE(s.spojene()) << p.co;
        ASSERT_EQ(s.nad.size(), static_cast<size_t>(pocet)) << p.co;
        for (int g = 1; g <= pocet; ++g)
            for (int h = 1; h <= pocet; ++h) {
                const bool ma =
                    std::find(p.nad.begin(), p.nad.end(), std::make_pair(g, h)) != p.nad.end();
                EXPECT_EQ(s.nad[g - 1][h - 1] != 0, ma) << p.co << ": " << g << " over " << h;
            }
        const auto r = zapas::spolecne_hodnoceni(p.enginu, p.hry, p.prvni_nula);
        for (size_t i = 0; i < p.elo.size(); ++i) {
            EXPECT_NEAR(r[i].elo, p.elo[i].first, 1e-6) << p.co << ", engine " << i;
            EXPECT_NEAR(r[i].horni - r[i].elo, p.elo[i].second, 1e-6) << p.co << ", engine " << i;
            EXPECT_NEAR(r[i].elo - r[i].dolni, p.elo[i].second, 1e-6) << p.co << ", engine " << i;
        }
    }
    // The lower groups' engines 120.4 and 35.2 either side of their average.
    EXPECT_NEAR(rozdil_cd / 2, 120.41, 0.01);
    EXPECT_NEAR(200 * std::log10(1.5), 35.22, 0.01);
    // One group, and an engine without a game in none: connected as before.
    const zapas::Skupiny jedna = zapas::skupiny_pole(3, {hry(0, 1, 17, 6, 17), hry(2, 2, 0, 0, 0)});
    EXPECT_EQ(jedna.skupina, (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(jedna.spojene());
    EXPECT_TRUE(std::isnan(zapas::spolecne_hodnoceni(3, {hry(0, 1, 17, 6, 17)}, false)[2].elo));
}

} // namespace
