#include "vysledky/hodnoceni.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zapas {

namespace {

constexpr double NEKONECNO = std::numeric_limits<double>::infinity();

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

OdhadDvojic odhad_dvojic(const Dvojice &dvojice) {
    OdhadDvojic odhad;
    double soucet = 0, ctverce = 0;
    for (size_t i = 0; i < dvojice.size(); ++i) {
        odhad.par += dvojice[i];
        soucet += dvojice[i] * HODNOTY_DVOJIC[i];
        ctverce += dvojice[i] * HODNOTY_DVOJIC[i] * HODNOTY_DVOJIC[i];
    }
    if (odhad.par == 0) return odhad;
    const double n = odhad.par, s = soucet / n;
    odhad.skore = s;
    odhad.rozptyl = std::max(ctverce / n - s * s, 0.0);
    const double odchylka = Z95 * std::sqrt(odhad.rozptyl / n);
    odhad.elo = {elo_ze_skore(s), elo_ze_skore(s - odchylka), elo_ze_skore(s + odchylka)};
    if (odhad.rozptyl > 0) {
        const double nelo = NELO_NA_T * (s - 0.5) / std::sqrt(2 * odhad.rozptyl) + 0.0;
        const double sirka = Z95 * NELO_NA_T / std::sqrt(2 * n);
        odhad.nelo = {nelo, nelo - sirka, nelo + sirka};
    } else if (s != 0.5) {
        // Every pair alike but even: no spread to measure the lead by.
        const double nekonecno = s > 0.5 ? NEKONECNO : -NEKONECNO;
        odhad.nelo = {nekonecno, nekonecno, nekonecno};
    }
    return odhad;
}

} // namespace zapas
