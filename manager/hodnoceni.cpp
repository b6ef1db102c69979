#include "hodnoceni.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zapas {

namespace {

constexpr double NEKONECNO = std::numeric_limits<double>::infinity();
constexpr double Z95 = 1.959963984540054; // the normal quantile of 97.5 %

// The distribution nearest to the seen one p (largest likelihood) whose mean
// is s: p_i / (1 + l (x_i - s)), with l the root of sum p_i (x_i - s) /
// (1 + l (x_i - s)) = 0. The sum falls as l grows, and every denominator must
// stay positive, which bounds l; so bisection finds the root.
std::vector<double> nejblizsi(const std::vector<double> &x, const std::vector<double> &p,
                              double s) {
    double dolni = -NEKONECNO, horni = NEKONECNO;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] > s) dolni = std::max(dolni, -1 / (x[i] - s));
        if (x[i] < s) horni = std::min(horni, 1 / (s - x[i]));
    }
    const auto soucet = [&](double l) {
        double f = 0;
        for (size_t i = 0; i < x.size(); ++i) f += p[i] * (x[i] - s) / (1 + l * (x[i] - s));
        return f;
    };
    // With the seen mean on one side of s only, one bound is infinite: a
    // finite one far enough out brackets the root.
    if (std::isinf(dolni)) dolni = -1e9;
    if (std::isinf(horni)) horni = 1e9;
    for (int k = 0; k < 200; ++k) {
        const double l = (dolni + horni) / 2;
        (soucet(l) > 0 ? dolni : horni) = l;
    }
    const double l = (dolni + horni) / 2;
    std::vector<double> q(x.size());
    for (size_t i = 0; i < x.size(); ++i) q[i] = p[i] / (1 + l * (x[i] - s));
    return q;
}

} // namespace

double elo_ze_skore(double skore) {
    if (skore <= 0) return -NEKONECNO;
    if (skore >= 1) return NEKONECNO;
    return -400 * std::log10(1 / skore - 1) + 0.0; // + 0.0: an even score is +0, not -0
}

double skore_z_elo(double elo) { return 1 / (1 + std::pow(10.0, -elo / 400)); }

OdhadElo odhad_elo(const Skore &skore) {
    const int n = skore.her();
    if (n == 0) return {};
    const double s = skore.body() / n;
    const double rozptyl = (skore.vyhry * (1 - s) * (1 - s) + skore.remizy * (0.5 - s) * (0.5 - s) +
                            skore.prohry * s * s) /
                           n;
    const double odchylka = Z95 * std::sqrt(rozptyl / n);
    return {elo_ze_skore(s), elo_ze_skore(s - odchylka), elo_ze_skore(s + odchylka)};
}

double prevaha(const Skore &skore) {
    const int rozhodnuto = skore.vyhry + skore.prohry;
    if (rozhodnuto == 0) return 0.5;
    return 0.5 * (1 + std::erf((skore.vyhry - skore.prohry) / std::sqrt(2.0 * rozhodnuto)));
}

double llr(const std::vector<double> &hodnoty, const std::vector<double> &pocty, double elo0,
           double elo1) {
    std::vector<double> n(pocty.size());
    double celkem = 0;
    for (size_t i = 0; i < pocty.size(); ++i) celkem += n[i] = std::max(pocty[i], 1e-3);
    std::vector<double> p(n.size());
    for (size_t i = 0; i < n.size(); ++i) p[i] = n[i] / celkem;
    const std::vector<double> p0 = nejblizsi(hodnoty, p, skore_z_elo(elo0));
    const std::vector<double> p1 = nejblizsi(hodnoty, p, skore_z_elo(elo1));
    double pomer = 0;
    for (size_t i = 0; i < n.size(); ++i) pomer += n[i] * std::log(p1[i] / p0[i]);
    return pomer;
}

VerdiktSprt sprt(const Sprt &test, const Dvojice &dvojice) {
    VerdiktSprt verdikt;
    verdikt.dolni = std::log(test.beta / (1 - test.alfa));
    verdikt.horni = std::log((1 - test.beta) / test.alfa);
    int par = 0;
    for (const int n : dvojice) par += n;
    if (par == 0) return verdikt;
    verdikt.llr =
        llr({0, 0.25, 0.5, 0.75, 1}, {dvojice.begin(), dvojice.end()}, test.elo0, test.elo1);
    if (verdikt.llr >= verdikt.horni)
        verdikt.stav = VerdiktSprt::H1;
    else if (verdikt.llr <= verdikt.dolni)
        verdikt.stav = VerdiktSprt::H0;
    return verdikt;
}

} // namespace zapas
