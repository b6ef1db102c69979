/*
 * Builds the text reported while a series runs: one line for a finished game, and a score report
 * computed afresh from the running totals at each call. The report starts from a single rating of
 * those totals, which also decides its shape: a ranked table when the ratings are joint, otherwise
 * the two-engine lines with the sequential test last. Nothing is kept between calls, so a test
 * decision reached earlier has to be passed in again.
 */
#include "vysledky/hlaseni.h"

#include "serie/partie.h"
#include "spoustec.h"
#include "vysledky/hodnoceni_serie.h"
#include "vysledky/souhrn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace zapas {

namespace {

// Half the interval's width, infinite when either end is.
double polovina(const OdhadElo &o) {
    // When every game is won, both ends are +infinity and their difference would be NaN; the check
    // gives infinity instead, and does the same for NaN ends.
    return std::isfinite(o.dolni) && std::isfinite(o.horni)
               ? (o.horni - o.dolni) / 2
               : std::numeric_limits<double>::infinity();
}

} // namespace

// The schedule index counts from 0, so index 2 prints as game 3. A winner other than 'x' or 'o'
// reads as a draw.
std::string radek_hotove_hry(const Serie &serie, const OdehranaHra &o) {
    const char *vysledek = o.hra.vitez == 'x' ? "1-0" : o.hra.vitez == 'o' ? "0-1" : "1/2-1/2";
    return radek("Finished game %d (%s vs %s): %s {", o.partie.poradi + 1,
                 spoustec::bezpecny_text(serie.enginy.at(o.partie.krizky)).c_str(),
                 spoustec::bezpecny_text(serie.enginy.at(o.partie.kolecka)).c_str(), vysledek) +
           spoustec::bezpecny_text(o.hra.duvod) + "}\n";
}

namespace {

// The test's line: its ratio, the share of the bound it reached, the bounds,
// and the verdict once it was reached (the one of that moment).
std::string radek_sprt(const Sprt &test, const Prubezne &hotove,
                       const std::optional<VerdiktSprt> &rozhodnuti) {
    VerdiktSprt v = sprt(test, hotove.dvojice());
    // Games that finish after the decision can move the ratio back between the bounds, so a
    // decision once reached overrides the state just computed.
    if (rozhodnuti && rozhodnuti->stav != VerdiktSprt::POKRACUJ) v.stav = rozhodnuti->stav;
    // The ratio is divided by the size of the bound on its own side, so the percentage keeps its
    // sign: with alpha and beta 0.05 the bounds are -2.94 and 2.94, and a ratio of -1.47 shows
    // about -50%.
    return radek("SPRT: llr %.3f (%.1f%%), lbound %.2f, ubound %.2f%s\n", v.llr,
                 100 * v.llr / (v.llr >= 0 ? v.horni : -v.dolni), v.dolni, v.horni,
                 v.stav == VerdiktSprt::H1   ? " - H1 was accepted"
                 : v.stav == VerdiktSprt::H0 ? " - H0 was accepted"
                                             : "");
}

// Two engines: A's score against B, its Elo and LOS, the pairs, the test.
std::string skore_dvou(const Serie &serie, const Hodnoceni &h, const Prubezne &hotove,
                       const std::optional<Sprt> &test,
                       const std::optional<VerdiktSprt> &rozhodnuti) {
    const Skore &a = hotove.a_proti_b();
    const int n = a.her();
    // Losses come before draws here, unlike in Skore: 3 wins, 1 loss and 2 draws give "3 - 1 - 2
    // [0.667]  6". Without games the score shows 0 rather than 0/0.
    std::string text = "Score of " + spoustec::bezpecny_text(serie.enginy.at(0)) + " vs " +
                       spoustec::bezpecny_text(serie.enginy.at(1)) +
                       radek(": %d - %d - %d  [%.3f]  %d\n", a.vyhry, a.prohry, a.remizy,
                             n ? a.body() / n : 0.0, n);
    text += radek("Elo difference: %.1f +/- %.1f, LOS: %.1f %%, DrawRatio: %.1f %%\n", h.elo.elo,
                  polovina(h.elo), 100 * prevaha(a), n ? 100.0 * a.remizy / n : 0.0);
    if (h.dvojice.par > 0) {
        const Dvojice &d = hotove.dvojice();
        text += radek("Ptnml(0-2): [%d, %d, %d, %d, %d], nElo: %.1f +/- %.1f\n", d[0], d[1], d[2],
                      d[3], d[4], h.dvojice.nelo.elo, polovina(h.dvojice.nelo));
    }
    if (test) text += radek_sprt(*test, hotove, rozhodnuti);
    return text;
}

// The engines in the order of the ranking: the best first, an engine
// without a rating last; a field split into groups group by group, the top
// group first.
std::vector<size_t> poradi_enginu(const Hodnoceni &h, size_t enginu) {
    std::vector<size_t> poradi(enginu);
    std::iota(poradi.begin(), poradi.end(), 0);
    const bool skupiny = !h.skupiny.spojene();
    // NaN compares false with everything, which would break the strict ordering std::stable_sort
    // needs; minus infinity puts such an engine last in its group.
    const auto klic = [&](size_t i) {
        const double e = h.enginu[i].elo;
        return std::isnan(e) ? -std::numeric_limits<double>::infinity() : e;
    };
    // Groups count from 1 at the top, and 0 marks an engine in no group; with 3 groups it gets key
    // 4 and sorts after them. In an unsplit field every key is 0, so the rating alone decides.
    const auto skupina = [&](size_t i) {
        const int g = h.skupiny.skupina.at(i);
        return skupiny && g ? g : skupiny ? h.skupiny.pocet + 1 : 0;
    };
    // The group is compared first because each group's ratings have their own zero point. Equal
    // keys keep the engines' original order.
    std::stable_sort(poradi.begin(), poradi.end(), [&](size_t x, size_t y) {
        if (skupina(x) != skupina(y)) return skupina(x) < skupina(y);
        return klic(x) > klic(y);
    });
    return poradi;
}

// Three or more engines: ranked, each with its rating, games, score and draws.
std::string poradi_serie(const Serie &serie, const Hodnoceni &h, const Prubezne &hotove) {
    const std::vector<Statistika> &s = hotove.statistiky();
    const std::vector<size_t> poradi = poradi_enginu(h, s.size());
    const bool skupiny = !h.skupiny.spojene();
    std::string text = radek("%4s %-25s %7s %7s %7s %7s %7s\n", "Rank", "Name", "Elo", "+/-",
                             "Games", "Score", "Draw");
    for (size_t k = 0; k < poradi.size(); ++k) {
        // The statistics, ratings and names share the engine's index i, while k is only its place
        // in the ranking.
        const size_t i = poradi[k];
        const Skore skore = s[i].skore();
        const OdhadElo &o = h.enginu[i];
        const std::string jmeno = spoustec::bezpecny_text(serie.enginy.at(i));
        // Sorting keeps a group's engines together, so a change from the previous row starts a new
        // heading. Testing k == 0 first keeps poradi[k - 1] in range.
        if (skupiny && (k == 0 || h.skupiny.skupina.at(poradi[k - 1]) != h.skupiny.skupina.at(i)))
            text += popis_skupiny(h.skupiny, h.skupiny.skupina.at(i)) + "\n";
        // The rank runs on across groups, and engines with equal ratings still get different
        // ranks.
        text +=
            radek("%4zu %-25s %7.1f %7.1f %7d %6.1f%% %6.1f%%\n", k + 1, jmeno.c_str(), o.elo,
                  polovina(o), skore.her(), skore.her() ? 100 * skore.body() / skore.her() : 0.0,
                  skore.her() ? 100.0 * skore.remizy / skore.her() : 0.0);
    }
    return text;
}

} // namespace

std::string skore_serie(const Serie &serie, const Prubezne &hotove, const std::optional<Sprt> &test,
                        const std::optional<VerdiktSprt> &rozhodnuti) {
    const Hodnoceni h = hodnoceni(serie.druh, serie.her_na_dvojici, hotove);
    // The joint table takes neither the test nor its decision, so it has no SPRT line.
    return h.spolecne ? poradi_serie(serie, h, hotove)
                      : skore_dvou(serie, h, hotove, test, rozhodnuti);
}

} // namespace zapas
