// The results of a series as one summary, rendered as the text the
// terminal shows and as JSON for scripts; the page is stranka_souhrnu.h,
// and both written to their files soubory_souhrnu.h.
#pragma once

#include "serie/serie.h"
#include "vysledky/hodnoceni_serie.h"
#include "vysledky/sprt.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace zapas {

struct OdehranaHra;

// The results of the games played so far as one document: the series, each
// engine's sums and rating, the crosstable, every game, and the test's
// verdict when there is one.
struct Souhrn {
    Serie serie;
    Prubezne soucty; // the totals of the games
    // Hands every game to its argument, one at a time, in schedule order.
    std::function<void(const std::function<void(const OdehranaHra &)> &)> hry;
    std::optional<std::pair<Sprt, VerdiktSprt>> sprt;
    int her_celkem = 0; // games in the schedule (or the share) asked for
    // A merge with games missing (--allow-partial): their places in the
    // schedule, and what is missing in words, a line each.
    bool castecny = false;
    std::vector<int> chybi{};
    std::vector<std::string> chybejici{};
};
// The summary of games in a list, which must outlive it.
Souhrn souhrn_her(const Serie &serie, const std::vector<OdehranaHra> &hry);
// The document, written a game at a time.
void zapis_json_souhrnu(std::ostream &kam, const Souhrn &souhrn);
std::string json_souhrnu(const Souhrn &souhrn); // the same, whole

// The tables as printed. Per engine: games, wins, losses, draws, timeouts,
// illegal moves, crashes, moves per game, median and longest move; siroka
// gives each a column of its own (130 columns), else the three losses by a
// fault share one (t/i/c) and the whole fits 100 columns.
std::string tabulka(const std::vector<Statistika> &statistiky, bool siroka = false);
// Row engine's wins-draws-losses against each column engine, and its score.
// A field of more than five engines is printed in blocks of five columns
// unless siroka.
std::string krizova_tabulka(const std::vector<Statistika> &statistiky,
                            const std::vector<std::vector<Skore>> &krizova, bool siroka = false);
// The ratings as printed: per engine its score and rating with its 95 %
// interval; for two engines the pairs, nElo and the likelihood that A is the
// stronger.
std::string tabulka_hodnoceni(const std::vector<Statistika> &statistiky, const Hodnoceni &hodnoceni,
                              const Prubezne &soucty);
// The heading of group g (from 1) of a field split into groups, how it
// stands to the groups it met: "group 2 of 2: below group 1, which took
// every point against it"; g = 0 heads the engines without a game.
std::string popis_skupiny(const Skupiny &skupiny, int g);
// The verdict of the test, its ratio and bounds, in one line; the ratio over
// all of the series' games too when more finished after the decision.
std::string popis_sprt(const Sprt &test, const VerdiktSprt &verdikt,
                       const VerdiktSprt *vsech = nullptr, int her = 0);
// printf into a line of a table, at most 511 bytes. On Windows the formats
// are MinGW's own printf's (C99's), not the old C runtime's.
#ifdef __MINGW_PRINTF_FORMAT
std::string radek(const char *format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));
#else
std::string radek(const char *format, ...) __attribute__((format(printf, 1, 2)));
#endif

// The heading, the tables and the ratings, and the test's verdict, as text.
// siroke: the per-engine table with every column of its own, and the
// crosstable in one block however many engines (else it fits 100 columns).
void vypis_souhrn(std::FILE *kam, const Souhrn &souhrn, bool siroke = false);

} // namespace zapas
