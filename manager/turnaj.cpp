/*
 * Lays out a tournament's schedule, adds up its finished games and prints the tables and ratings.
 * Prubezne is the centre: pridej folds in one game at a time, and games sharing a par_her number
 * are joined into a pair with colours swapped. The free functions statistiky, krizova and dvojice
 * replay a list of games through a fresh Prubezne. From those totals hodnoceni picks the way of
 * rating, and the table functions turn both into text.
 */
#include "turnaj.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace zapas {

// Goes opening by opening, so every pair of engines has played opening k before one starts k + 1,
// and a series stopped early stays nearly even. Three engines, all against all, with 3 games per
// pairing: k = 0 gives places 0 to 5, two games for each pair, and k = 1 gives places 6 to 8, one
// game each.
std::vector<MistoRozvrhu> rozpis(DruhTurnaje druh, int enginu, int her_na_dvojici) {
    std::vector<std::pair<int, int>> dvojice;
    // Without all-play-all only pairs holding engine 0 remain: 0-1 and 0-2 for three engines.
    for (int i = 0; i < enginu; ++i)
        for (int j = i + 1; j < enginu; ++j)
            if (druh == DruhTurnaje::KAZDY_S_KAZDYM || i == 0) dvojice.emplace_back(i, j);
    std::vector<MistoRozvrhu> partie;
    int cislo_dvojice = 0;
    for (int k = 0; 2 * k < her_na_dvojici; ++k)
        for (const auto &[i, j] : dvojice) {
            // The second game of an opening swaps the colours; the min drops it for the last
            // opening when the number of games is odd.
            for (int hra = 2 * k; hra < std::min(2 * k + 2, her_na_dvojici); ++hra) {
                const bool prvni_krizky = hra % 2 == 0;
                partie.push_back({static_cast<int>(partie.size()), prvni_krizky ? i : j,
                                  prvni_krizky ? j : i, k, cislo_dvojice});
            }
            // Raised once per pair and opening, so both games of an opening carry the same number,
            // and no other games do.
            ++cislo_dvojice;
        }
    return partie;
}

// Reads K/N with nothing before, between or after: "2/3" gives k = 2 and n = 3, while "2/3x", "2/"
// and a number too large for its field are refused as malformed.
Dil precti_dil(const std::string &text) {
    Dil dil;
    const char *konec = text.data() + text.size();
    const auto [za_k, chyba_k] = std::from_chars(text.data(), konec, dil.k);
    // The end must be ruled out before the character is read: for "2" the parse stops at konec.
    bool dobre = chyba_k == std::errc() && za_k != konec && *za_k == '/';
    if (dobre) {
        const auto [za_n, chyba_n] = std::from_chars(za_k + 1, konec, dil.n);
        dobre = chyba_n == std::errc() && za_n == konec;
    }
    // from_chars accepts a minus, so "-1/3" would parse; the test on the first character has it
    // reported as malformed rather than out of range.
    if (!dobre || text[0] == '+' || text[0] == '-')
        throw std::runtime_error("--shard " + text + ": must be K/N, such as 2/3");
    if (dil.n < 1 || dil.k < 1 || dil.k > dil.n)
        throw std::runtime_error("--shard " + text + ": K must be from 1 to N");
    return dil;
}

// Letters as spreadsheet columns have them: 0 is A, 25 is Z, 26 is AA. There is no zero digit,
// hence the n - 1 at each step: 26 starts as n = 27, gives A, goes on with n = 1, gives A again
// and stops.
std::string znacka(int engine) {
    std::string text;
    for (int n = engine + 1; n > 0; n = (n - 1) / 26)
        text.insert(text.begin(), static_cast<char>('A' + (n - 1) % 26));
    return text;
}

namespace {

// Counts one game from one side, so pridej calls it twice, once for each colour.
void zapocitej(Statistika &s, const Hra &hra, char strana) {
    ++s.her;
    if (hra.vitez == 0) {
        ++s.remiz;
    } else if (hra.vitez == strana) {
        ++s.vyher;
    } else {
        ++s.proher;
        // Each comparison adds 0 or 1; a loss for any other reason raises none of the three.
        s.prekroceni_casu += hra.prohra == Odpoved::CAS;
        s.neplatnych += hra.prohra == Odpoved::NEPLATNY;
        s.padu += hra.prohra == Odpoved::PAD;
    }
    // Starts past the opening's stones, so they count neither as moves nor in the times. Times are
    // kept as a count per millisecond value, which grows with distinct values and not with moves.
    for (size_t i = static_cast<size_t>(hra.zahajeni); i < hra.tahy.size(); ++i) {
        if (hra.tahy[i].strana != strana) continue;
        ++s.tahu;
        ++s.casy[hra.tahy[i].ms];
    }
}

} // namespace

// Formats as printf does, cutting the result at 511 characters. Arguments go through varargs, so a
// std::string has to be passed as c_str().
std::string radek(const char *format, ...) {
    char blok[512];
    va_list argumenty;
    va_start(argumenty, format);
    std::vsnprintf(blok, sizeof blok, format, argumenty);
    va_end(argumenty);
    return blok;
}

// Finds the median without unrolling the counts. For 10 ms twice, 30 once and 50 once, n is 4 and
// places 1 and 2 are wanted: the first entry covers place 1 and sets dolni to 10, the second
// covers place 2, and the result is 20.
double median_casu(const std::map<long, long> &casy) {
    long n = 0;
    for (const auto &[ms, pocet] : casy) n += pocet;
    if (n == 0) return 0;
    // The times at (sorted) places n/2 - 1 and n/2, from 0; an odd count
    // takes the one at n/2 alone.
    long pred = 0;
    double dolni = 0;
    for (const auto &[ms, pocet] : casy) {
        if (n % 2 == 0 && pred <= n / 2 - 1 && n / 2 - 1 < pred + pocet)
            dolni = static_cast<double>(ms);
        if (pred <= n / 2 && n / 2 < pred + pocet)
            return n % 2 ? static_cast<double>(ms) : (dolni + static_cast<double>(ms)) / 2.0;
        pred += pocet;
    }
    return 0;
}

// An engine's index in jmena is its number everywhere else, and every table is sized by it here.
Prubezne::Prubezne(const std::vector<std::string> &jmena)
    : statistiky_(jmena.size()), krizova_(jmena.size(), std::vector<Skore>(jmena.size())),
      dvojice_par_(jmena.size(), std::vector<Dvojice>(jmena.size(), Dvojice{})) {
    for (size_t i = 0; i < jmena.size(); ++i)
        statistiky_[i].jmeno = znacka(static_cast<int>(i)) + ": " + jmena[i];
}

// Games may come in any order, but each only once, since nothing here recognises a repeat.
void Prubezne::pridej(const OdehranaHra &o) {
    // Whether the engines are in the series, before anything is counted.
    Skore &x = krizova_.at(o.partie.krizky).at(o.partie.kolecka);
    // The same game seen from the other engine: x and y must change together, or the two halves of
    // the crosstable disagree.
    Skore &y = krizova_.at(o.partie.kolecka).at(o.partie.krizky);
    ++her_;
    zapocitej(statistiky_[o.partie.krizky], o.hra, 'x');
    zapocitej(statistiky_[o.partie.kolecka], o.hra, 'o');
    if (o.hra.vitez == 'x') ++x.vyhry, ++y.prohry;
    if (o.hra.vitez == 'o') ++x.prohry, ++y.vyhry;
    if (o.hra.vitez == 0) ++x.remizy, ++y.remizy;

    // The pair's lower engine and its side in this game.
    const int a = std::min(o.partie.krizky, o.partie.kolecka);
    const int b = std::max(o.partie.krizky, o.partie.kolecka);
    const char strana = o.partie.krizky == a ? 'x' : 'o';
    // Half points of the lower engine, 2, 1 or 0, so a pair adds up to 0 to 4, which is its index
    // among the five pair results. A win and a draw make 3; a win and a loss make 2, the same as
    // two draws.
    const int pulbody = o.hra.vitez == strana ? 2 : o.hra.vitez == 0 ? 1 : 0;
    if (a == 0 && b == 1)
        (pulbody == 2 ? skore_.vyhry : pulbody == 1 ? skore_.remizy : skore_.prohry)++;
    const auto cislo = static_cast<size_t>(o.partie.par_her);
    // Games out of order or from a share leave gaps here; a gap keeps her at 0 and stretnuti
    // passes over it.
    if (pary_.size() <= cislo) pary_.resize(cislo + 1);
    Par &par = pary_[cislo];
    par.a = a, par.b = b, par.pulbody += pulbody;
    // A pair enters the counts only with its second game; until then stretnuti reports it as a
    // single game.
    if (++par.her != 2) return;
    ++dvojice_par_[a][b].at(static_cast<size_t>(par.pulbody));
    if (a == 0 && b == 1) ++dvojice_.at(static_cast<size_t>(par.pulbody));
}

// Gives one entry for each two engines that have met, a below b, with their full pairs and, apart
// from those, the games whose partner has not been played. No game is counted in both.
std::vector<Stretnuti> Prubezne::stretnuti() const {
    const int n = static_cast<int>(krizova_.size());
    std::vector<Stretnuti> vsechna;
    std::vector<std::vector<int>> misto(krizova_.size(), std::vector<int>(krizova_.size(), -1));
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (krizova_[a][b].her() > 0) {
                misto[a][b] = static_cast<int>(vsechna.size());
                vsechna.push_back({a, b, dvojice_par_[a][b], {}});
            }
    for (const Par &par : pary_) {
        if (par.her != 1) continue;
        // The place is never -1 here: pridej entered this game in the crosstable too, so the two
        // engines have met.
        Skore &s = vsechna.at(static_cast<size_t>(misto[par.a][par.b])).jednotlive;
        (par.pulbody == 2 ? s.vyhry : par.pulbody == 1 ? s.remizy : s.prohry)++;
    }
    return vsechna;
}

namespace {

Prubezne secti(const std::vector<std::string> &jmena, const std::vector<OdehranaHra> &hry) {
    Prubezne prubezne(jmena);
    for (const OdehranaHra &o : hry) prubezne.pridej(o);
    return prubezne;
}

} // namespace

std::vector<Statistika> statistiky(const std::vector<std::string> &jmena,
                                   const std::vector<OdehranaHra> &hry) {
    return secti(jmena, hry).statistiky();
}

// Empty names will do, as only the scores are taken from the sums.
std::vector<std::vector<Skore>> krizova(int enginu, const std::vector<OdehranaHra> &hry) {
    return secti(std::vector<std::string>(static_cast<size_t>(enginu)), hry).krizova();
}

// Sizes the tables by the highest engine number in the list, and by 2 at least, so an empty list
// works too. Only pairs between engines 0 and 1 are in the result.
Dvojice dvojice(const std::vector<OdehranaHra> &hry) {
    int enginu = 2;
    for (const OdehranaHra &o : hry)
        enginu = std::max({enginu, o.partie.krizky + 1, o.partie.kolecka + 1});
    return secti(std::vector<std::string>(static_cast<size_t>(enginu)), hry).dvojice();
}

std::string tabulka(const std::vector<Statistika> &statistiky) {
    std::string text =
        radek("\n| %-24s | %5s | %4s | %6s | %5s | %8s | %7s | %7s | %10s | %9s | %6s |\n",
              "engine", "games", "wins", "losses", "draws", "timeouts", "illegal", "crashes",
              "moves/game", "median ms", "max ms");
    text += "|" + std::string(130, '-') + "|\n";
    for (const Statistika &s : statistiky) {
        // An engine without games would divide by zero and has no last entry in casy, so both
        // cases print 0. The map is sorted by time, which makes its last key the longest.
        text +=
            radek("| %-24s | %5d | %4d | %6d | %5d | %8d | %7d | %7d | %10.1f | %9.1f | %6ld |\n",
                  s.jmeno.c_str(), s.her, s.vyher, s.proher, s.remiz, s.prekroceni_casu,
                  s.neplatnych, s.padu, s.her ? static_cast<double>(s.tahu) / s.her : 0.0,
                  median_casu(s.casy), s.casy.empty() ? 0L : s.casy.rbegin()->first);
    }
    return text;
}

std::string krizova_tabulka(const std::vector<Statistika> &statistiky,
                            const std::vector<std::vector<Skore>> &krizova) {
    const int n = static_cast<int>(statistiky.size());
    std::string text = "\ncrosstable: wins-draws-losses of the row's engine against the column's\n";
    text += radek("| %-24s |", "engine");
    for (int j = 0; j < n; ++j) text += radek(" %9s |", znacka(j).c_str());
    text += radek(" %15s |\n", "score");
    // Each rule is its column's width plus the two blanks around it: 24 + 2, 9 + 2 and 15 + 2.
    // Change them together with the formats.
    text += "|" + std::string(26, '-') + "|";
    for (int j = 0; j < n; ++j) text += std::string(11, '-') + "|";
    text += std::string(17, '-') + "|\n";
    for (int i = 0; i < n; ++i) {
        text += radek("| %-24s |", statistiky[i].jmeno.c_str());
        for (int j = 0; j < n; ++j) {
            const Skore &s = krizova[i][j];
            // The inner radek joins the three numbers so that the outer one can pad them as one
            // cell; a pair that has not met shows a dash.
            text += i == j || s.her() == 0
                        ? radek(" %9s |", i == j ? "" : "-")
                        : radek(" %9s |", radek("%d-%d-%d", s.vyhry, s.remizy, s.prohry).c_str());
        }
        const Skore s = statistiky[i].skore();
        text += radek(" %15s |\n", radek("%g/%d", s.body(), s.her()).c_str());
    }
    return text;
}

// More than two engines get joint ratings, and fewer than two get none. For exactly two, h.elo is
// A's rating over B.
Hodnoceni hodnoceni(DruhTurnaje druh, int her_na_dvojici, const Prubezne &soucty) {
    Hodnoceni h;
    const int n = static_cast<int>(soucty.statistiky().size());
    if (n > 2) {
        h.spolecne = true;
        h.prvni_nula = druh == DruhTurnaje::GAUNTLET;
        h.enginu = spolecne_hodnoceni(n, soucty.stretnuti(), h.prvni_nula);
        return h;
    }
    if (n < 2) return h;
    h.dvojice = odhad_dvojic(soucty.dvojice());
    // With an odd number of games the last opening is played once and pairs would leave that game
    // out, so the plain score is used; the same goes while no pair is complete.
    h.z_dvojic = her_na_dvojici % 2 == 0 && h.dvojice.par > 0;
    h.elo = h.z_dvojic ? h.dvojice.elo : odhad_elo(soucty.statistiky()[0].skore());
    return h;
}

namespace {

std::string elo_text(double elo) { return std::isnan(elo) ? "-" : radek("%+.1f", elo); }

} // namespace

std::string tabulka_hodnoceni(const std::vector<Statistika> &statistiky, const Hodnoceni &hodnoceni,
                              const Prubezne &soucty) {
    std::string text = radek("\n| %-24s | %8s | %7s | %7s | %19s |\n", "engine", "score", "score %",
                             "elo", "elo, 95 % interval");
    text += "|" + std::string(26, '-') + "|" + std::string(10, '-') + "|" + std::string(9, '-') +
            "|" + std::string(9, '-') + "|" + std::string(21, '-') + "|\n";
    for (size_t i = 0; i < statistiky.size(); ++i) {
        const Statistika &s = statistiky[i];
        const Skore skore = s.skore();
        // The own score is only the fallback. hodnoceni sets spolecne for more than two engines
        // and z_dvojic for two, so at most one of the replacements below applies. For B the bounds
        // change places: +30 (+10 to +50) for A becomes -30 (-50 to -10).
        OdhadElo odhad = odhad_elo(skore);
        if (hodnoceni.spolecne) odhad = hodnoceni.enginu.at(i);
        // B's Elo over A is A's over B turned round.
        if (hodnoceni.z_dvojic)
            odhad = i == 0
                        ? hodnoceni.elo
                        : OdhadElo{-hodnoceni.elo.elo, -hodnoceni.elo.horni, -hodnoceni.elo.dolni};
        text +=
            radek("| %-24s | %8s | %7.1f | %7s | %19s |\n", s.jmeno.c_str(),
                  radek("%g/%d", skore.body(), skore.her()).c_str(),
                  skore.her() ? 100 * skore.body() / skore.her() : 0.0, elo_text(odhad.elo).c_str(),
                  std::isnan(odhad.elo)
                      ? "-"
                      : (elo_text(odhad.dolni) + " to " + elo_text(odhad.horni)).c_str());
    }
    if (hodnoceni.spolecne) {
        // The note under the table says pairs as soon as one full pair exists among any two
        // engines.
        bool dvojice = false;
        for (const Stretnuti &s : soucty.stretnuti())
            for (const int k : s.dvojice) dvojice = dvojice || k > 0;
        text += radek("elo: joint maximum-likelihood ratings over all games (Bradley-Terry, a draw "
                      "half a win and half a loss), %s; intervals from the %s\n",
                      hodnoceni.prvni_nula ? "the first engine at 0" : "averaging 0",
                      dvojice ? "pairs of games" : "games");
        return text;
    }
    if (hodnoceni.z_dvojic)
        text += radek("elo: the logistic Elo difference of A over B from its %d pairs of games "
                      "(an opening played with colours swapped)\n",
                      hodnoceni.dvojice.par);
    else
        text += "elo: the logistic Elo difference of each engine's score against its opponents\n";
    // Shown even where the rating came from the plain score, as with 3 games per pairing once a
    // pair is complete.
    if (hodnoceni.dvojice.par > 0) {
        const Dvojice &d = soucty.dvojice();
        const OdhadElo &n = hodnoceni.dvojice.nelo;
        text += radek("pairs of A (LL, LD, DD/WL, WD, WW): %d, %d, %d, %d, %d; normalized elo %s "
                      "(%s to %s)\n",
                      d[0], d[1], d[2], d[3], d[4], elo_text(n.elo).c_str(),
                      elo_text(n.dolni).c_str(), elo_text(n.horni).c_str());
    }
    if (statistiky.size() == 2)
        text += radek("likelihood of superiority of A over B: %.1f %%\n",
                      100 * prevaha(statistiky[0].skore()));
    return text;
}

std::string popis_sprt(const Sprt &test, const VerdiktSprt &verdikt, const VerdiktSprt *vsech,
                       int her) {
    const char *slovo = verdikt.stav == VerdiktSprt::H1   ? "H1 accepted"
                        : verdikt.stav == VerdiktSprt::H0 ? "H0 accepted"
                                                          : "no decision yet";
    const char *jednotka = test.normalizovane ? "nelo" : "elo";
    std::string text =
        radek("sprt %s0 %g, %s1 %g, alpha %g, beta %g: %s, llr %.3f (bounds %.3f, %.3f)", jednotka,
              test.elo0, jednotka, test.elo1, test.alfa, test.beta, slovo, verdikt.llr,
              verdikt.dolni, verdikt.horni);
    // verdikt.her is the game count the verdict belongs to. If more were played, the ratio over
    // all of them is added: a verdict at 120 of 200 games reads "at 120 games; llr ... over all
    // 200". A null vsech leaves this out.
    if (verdikt.her > 0 && vsech && her > verdikt.her)
        text += radek(" at %d games; llr %.3f over all %d", verdikt.her, vsech->llr, her);
    return text + "\n";
}

} // namespace zapas
