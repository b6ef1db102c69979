/*
 * Turns a series' totals into its outputs: a JSON document on a stream and text tables on a FILE.
 * Both take their ratings from hodnoceni() and read each engine's through elo_enginu, so they rest
 * on the same numbers. The JSON is made in two steps: ramec_souhrnu builds the document with two
 * empty lists, then zapis_json_souhrnu writes it out and fills those lists through Seznam, one
 * game or opening at a time. The text side joins strings made by radek, and vypis_souhrn prints
 * the tables in order, after passing the engines' names through bezpecny_text.
 */
#include "vysledky/souhrn.h"

#include "serie/partie.h"
#include "spoustec.h"
#include "zaznamy/zaznamy_serie.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace zapas {

namespace {

// Infinite ends of an Elo interval are JSON's null.
json cislo(double x) { return std::isfinite(x) ? json(x) : json(nullptr); }

} // namespace

// Formats as printf does, into a fixed buffer: vsnprintf cuts the result at 511 characters and the
// ending zero. Text that may grow longer, such as a row with a cell per engine, is therefore
// joined from several calls. Strings must be passed as c_str().
std::string radek(const char *format, ...) {
    char blok[512];
    va_list argumenty;
    va_start(argumenty, format);
    std::vsnprintf(blok, sizeof blok, format, argumenty);
    va_end(argumenty);
    return blok;
}

Souhrn souhrn_her(const Serie &serie, const std::vector<OdehranaHra> &hry) {
    Souhrn souhrn;
    souhrn.serie = serie;
    souhrn.soucty = Prubezne(serie.enginy);
    for (const OdehranaHra &o : hry) souhrn.soucty.pridej(o);
    // The function keeps a reference to the caller's list, not a copy, so hry must outlive the
    // summary and whatever copies of it are made.
    souhrn.hry = [&hry](const std::function<void(const OdehranaHra &)> &kam) {
        for (const OdehranaHra &o : hry) kam(o);
    };
    return souhrn;
}

namespace {

// A list of the summary written an item at a time at its place in the
// document, items hloubka spaces deep, as the library lays out the whole.
class Seznam {
  public:
    // hloubka must be at least 1, as zavri takes one space off the indentation for the closing
    // bracket.
    Seznam(std::ostream &kam, int hloubka) : kam_(kam), odsazeni_(hloubka, ' ') {}
    void pridej(const json &polozka) {
        // The opening bracket waits for the first item, so that zavri can still write an empty
        // list as [].
        kam_ << (prazdny_ ? "[\n" : ",\n") << odsazeni_;
        prazdny_ = false;
        // Bytes that are not valid UTF-8 are replaced, where dump would otherwise throw and leave
        // the document half written.
        const std::string text = polozka.dump(1, ' ', false, json::error_handler_t::replace);
        size_t od = 0;
        // A line end inside a string is dumped as \n, so each real one here belongs to the layout
        // and can take the list's indentation after it without changing a value.
        for (size_t konec; (konec = text.find('\n', od)) != std::string::npos; od = konec + 1) {
            kam_.write(text.data() + od, static_cast<std::streamsize>(konec + 1 - od));
            kam_ << odsazeni_;
        }
        kam_.write(text.data() + od, static_cast<std::streamsize>(text.size() - od));
    }
    // Must be called once, after the last item. With hloubka 2 the bracket stands one space deep,
    // level with the key that holds the list.
    void zavri() {
        if (prazdny_)
            kam_ << "[]";
        else
            kam_ << "\n" << odsazeni_.substr(1) << "]";
    }

  private:
    std::ostream &kam_;
    std::string odsazeni_;
    bool prazdny_ = true;
};

// Each engine's line, and the crosstable's row of its results.
void json_enginu(const Souhrn &souhrn, const Hodnoceni &h, json &enginy, json &tabulka) {
    const int n = static_cast<int>(souhrn.serie.enginy.size());
    const std::vector<Statistika> &s = souhrn.soucty.statistiky();
    const auto &k = souhrn.soucty.krizova();
    for (int i = 0; i < n; ++i) {
        const Skore skore = s[i].skore();
        // The rating comes from h as a whole series' result; skore is used only where h has
        // neither joint ratings nor pairs.
        const OdhadElo odhad = elo_enginu(h, static_cast<size_t>(i), skore);
        enginy.push_back({{"label", znacka(i)},
                          {"name", souhrn.serie.enginy[i]},
                          {"games", s[i].her},
                          {"wins", s[i].vyher},
                          {"losses", s[i].proher},
                          {"draws", s[i].remiz},
                          {"timeouts", s[i].prekroceni_casu},
                          {"illegal", s[i].neplatnych},
                          {"crashes", s[i].padu},
                          {"moves", s[i].tahu},
                          {"max_ms", s[i].casy.empty() ? 0 : s[i].casy.rbegin()->first},
                          {"points", skore.body()},
                          {"elo", cislo(odhad.elo)},
                          {"elo_low", cislo(odhad.dolni)},
                          {"elo_high", cislo(odhad.horni)}});
        // The key is there only for a field split into groups. Group 0 means an engine without a
        // game and becomes null, so readers need not know the number.
        if (h.spolecne && !h.skupiny.spojene()) {
            const int g = h.skupiny.skupina.at(static_cast<size_t>(i));
            enginy.back()["group"] = g ? json(g) : json(nullptr);
        }
        json radek = json::array();
        // A cell is [wins, draws, losses] from the row engine's side, and the row has one for the
        // engine itself too, so column j is always engine j.
        for (int j = 0; j < n; ++j)
            radek.push_back({k[i][j].vyhry, k[i][j].remizy, k[i][j].prohry});
        tabulka.push_back(radek);
    }
}

// How the engines' elo was found: the pairs it rests on.
json json_parovani(const Souhrn &souhrn) {
    const auto &k = souhrn.soucty.krizova();
    json pary = json::array();
    for (const Stretnuti &st : souhrn.soucty.stretnuti()) {
        // These counts take in every game of the pairing from a's side, while the pentanomial has
        // complete pairs only. After three games, one pair and a single, the counts add up to 3
        // and the pentanomial to 1.
        const Skore &k_ab = k[static_cast<size_t>(st.a)][static_cast<size_t>(st.b)];
        pary.push_back({{"a", znacka(st.a)},
                        {"b", znacka(st.b)},
                        {"wins", k_ab.vyhry},
                        {"draws", k_ab.remizy},
                        {"losses", k_ab.prohry},
                        {"pentanomial", st.dvojice}});
    }
    return pary;
}

// A field split into groups: who is in each, and whom it took every point
// from or lost every point to.
json json_skupin(const Skupiny &skupiny, int n) {
    json vysledek = json::array();
    // Groups are numbered from 1, so an engine in group 0 is listed in none of them.
    for (int g = 1; g <= skupiny.pocet; ++g) {
        json clenove = json::array(), nad = json::array(), pod = json::array();
        for (int i = 0; i < n; ++i)
            if (skupiny.skupina.at(static_cast<size_t>(i)) == g) clenove.push_back(znacka(i));
        for (int x = 1; x <= skupiny.pocet; ++x) {
            // The matrix counts groups from 0, hence the two subtractions. nad[a][b] says that g
            // took every point from x; with the indices swapped it says that g lost every point to
            // x.
            const auto a = static_cast<size_t>(g - 1), b = static_cast<size_t>(x - 1);
            if (skupiny.nad[a][b]) nad.push_back(x);
            if (skupiny.nad[b][a]) pod.push_back(x);
        }
        vysledek.push_back({{"group", g},
                            {"engines", clenove},
                            {"took_every_point_from", nad},
                            {"lost_every_point_to", pod}});
    }
    return vysledek;
}

// The rating's model: joint (with its groups), or two engines' pairs or games.
void json_hodnoceni(const Souhrn &souhrn, const Hodnoceni &h, json &dokument) {
    const int n = static_cast<int>(souhrn.serie.enginy.size());
    if (h.spolecne) {
        dokument["rating"] = {{"model", "joint"}, {"anchor", h.prvni_nula ? "first" : "average"}};
        // dokument["rating"] must have been assigned before this, as the assignment above replaces
        // the whole object.
        if (!h.skupiny.spojene()) dokument["rating"]["groups"] = json_skupin(h.skupiny, n);
    } else if (n == 2) {
        // The pairs' figures are written under the model "games" as well, since complete pairs can
        // exist when the Elo is not taken from them. With fewer than two engines no rating is
        // written at all.
        const OdhadDvojic &d = h.dvojice;
        dokument["rating"] = {
            {"model", h.z_dvojic ? "pairs" : "games"}, {"pairs", d.par},
            {"pentanomial", souhrn.soucty.dvojice()},  {"nelo", cislo(d.nelo.elo)},
            {"nelo_low", cislo(d.nelo.dolni)},         {"nelo_high", cislo(d.nelo.horni)}};
    }
}

// Every state other than the two decisions reads as "continue".
const char *slovo_verdiktu(VerdiktSprt::Stav stav) {
    return stav == VerdiktSprt::H1 ? "H1" : stav == VerdiktSprt::H0 ? "H0" : "continue";
}

// The test: the ratio over the games this document holds; the decision's
// own where the test decided (with --jobs, games under way then finish
// after it).
json json_sprt(const Sprt &test, const VerdiktSprt &verdikt, const Prubezne &soucty) {
    // Worked out afresh from the totals, so llr moves on with games that finish after the
    // decision, while the verdict and the bounds stay those of verdikt.
    const VerdiktSprt vsech = sprt(test, soucty.dvojice());
    json j = {{"model", test.normalizovane ? "normalized" : "logistic"},
              {"elo0", test.elo0},
              {"elo1", test.elo1},
              {"alpha", test.alfa},
              {"beta", test.beta},
              {"llr", vsech.llr},
              {"lower_bound", verdikt.dolni},
              {"upper_bound", verdikt.horni},
              {"verdict", slovo_verdiktu(verdikt.stav)}};
    // Readers can tell a finished test by these two keys, which are absent while the verdict is
    // "continue".
    if (verdikt.stav != VerdiktSprt::POKRACUJ) {
        j["llr_at_decision"] = verdikt.llr;
        j["games_at_decision"] = verdikt.her;
    }
    return j;
}

// The document without its games and the series' openings, which go in
// one at a time where their empty lists are (a long series has an opening
// for every two games).
json ramec_souhrnu(const Souhrn &souhrn) {
    const int n = static_cast<int>(souhrn.serie.enginy.size());
    const Hodnoceni h = hodnoceni(souhrn.serie.druh, souhrn.serie.her_na_dvojici, souhrn.soucty);
    json enginy = json::array(), tabulka = json::array();
    json_enginu(souhrn, h, enginy, tabulka);
    // A copy is emptied, because zapis_json_souhrnu still reads the openings from the caller's
    // series.
    Serie bez_zahajeni = souhrn.serie;
    bez_zahajeni.zahajeni = ZahajeniSerie(); // an empty list, not the seed: every opening follows
    // nlohmann's json keeps its keys sorted, so "games" comes out before "series" whatever the
    // order here. zapis_json_souhrnu relies on that, and on both lists being present and empty.
    json dokument = {{"series", json_serie(bez_zahajeni)},
                     {"games_scheduled", souhrn.her_celkem},
                     {"games_played", souhrn.soucty.her()},
                     {"engines", enginy},
                     {"crosstable", tabulka},
                     {"games", json::array()}};
    if (n == 2)
        dokument["likelihood_of_superiority"] = prevaha(souhrn.soucty.statistiky()[0].skore());
    dokument["pairings"] = json_parovani(souhrn);
    json_hodnoceni(souhrn, h, dokument);
    if (souhrn.castecny) {
        json cisla = json::array();
        // The schedule counts games from 0 and the document from 1, so index 0 is written as game
        // 1.
        for (const int p : souhrn.chybi) cisla.push_back(p + 1);
        dokument["partial"] = {{"missing_games", cisla}, {"missing", souhrn.chybejici}};
    }
    if (souhrn.sprt)
        dokument["sprt"] = json_sprt(souhrn.sprt->first, souhrn.sprt->second, souhrn.soucty);
    return dokument;
}

} // namespace

// Writes the frame in three pieces with a list in each of the two gaps. Only the frame is held as
// text; games and openings pass through one by one, so memory does not grow with the text of all
// games.
void zapis_json_souhrnu(std::ostream &kam, const Souhrn &souhrn) {
    const std::string ramec = text_json(ramec_souhrnu(souhrn));
    // A key at depth d is the only text after a line end and d spaces (a
    // string's line end is written \n). The games come before the series.
    const std::string hry = "\n \"games\": ", zahajeni = "\n  \"openings\": ";
    // Each engine's entry, earlier in the text, has a "games" key too, but three spaces deep; the
    // single space in the searched text tells them apart. The position found is that of the list's
    // opening bracket.
    const size_t za_hrami = ramec.find(hry) + hry.size();
    // The search starts after the first place, so the second piece cannot have a negative length.
    // Renaming either key, or changing the indentation of text_json, means changing these search
    // texts as well.
    const size_t za_zahajenimi = ramec.find(zahajeni, za_hrami) + zahajeni.size();
    kam.write(ramec.data(), static_cast<std::streamsize>(za_hrami));
    // The depth is that of the items: a list under a top-level key has them at 2, the openings
    // inside "series" at 3.
    Seznam seznam_her(kam, 2);
    souhrn.hry([&](const OdehranaHra &o) { seznam_her.pridej(json_hry(o)); });
    seznam_her.zavri();
    // The 2 skips the frame's own [], which the list just written replaces; the length is
    // shortened by the same 2.
    kam.write(ramec.data() + za_hrami + 2,
              static_cast<std::streamsize>(za_zahajenimi - za_hrami - 2));
    Seznam seznam_zahajeni(kam, 3);
    for (const Zahajeni &z : souhrn.serie.zahajeni) seznam_zahajeni.pridej(json_zahajeni(z));
    seznam_zahajeni.zavri();
    kam.write(ramec.data() + za_zahajenimi + 2,
              static_cast<std::streamsize>(ramec.size() - za_zahajenimi - 2));
}

// Holds the whole document in memory, games included, unlike writing straight to a stream.
std::string json_souhrnu(const Souhrn &souhrn) {
    std::ostringstream text;
    zapis_json_souhrnu(text, souhrn);
    return text.str();
}

namespace {

// The compact table: timeouts, illegal moves and crashes as t/i/c, the
// times in narrower columns; 97 columns.
std::string uzka_tabulka(const std::vector<Statistika> &statistiky) {
    std::string text =
        radek("\n| %-24s | %5s | %4s | %6s | %5s | %8s | %5s | %6s | %6s |\n", "engine", "games",
              "wins", "losses", "draws", "t/i/c", "moves", "med ms", "max ms");
    // The nine widths add up to 69 and the bars and spaces to 28, which makes 97: two bars and 95
    // dashes. A change of a width has to be made in the heading, the rows and here.
    text += "|" + std::string(95, '-') + "|\n";
    for (const Statistika &s : statistiky) {
        // Without a game the average is 0.0 instead of a division by zero. The map is ordered by
        // time, so its last key is the longest. A name over 24 characters is not cut and pushes
        // its row to the right.
        text += radek("| %-24s | %5d | %4d | %6d | %5d | %8s | %5.1f | %6.1f | %6ld |\n",
                      s.jmeno.c_str(), s.her, s.vyher, s.proher, s.remiz,
                      radek("%d/%d/%d", s.prekroceni_casu, s.neplatnych, s.padu).c_str(),
                      s.her ? static_cast<double>(s.tahu) / s.her : 0.0, median_casu(s.casy),
                      s.casy.empty() ? 0L : s.casy.rbegin()->first);
    }
    return text + "t/i/c: games lost by timeout, by an illegal move and by a crash; moves: a "
                  "game's, on average (--wide: each in a column of its own)\n";
}

} // namespace

// Both layouts show the same sums; the wide one gives each kind of loss its own column, so a new
// figure has to be added in both.
std::string tabulka(const std::vector<Statistika> &statistiky, bool siroka) {
    if (!siroka) return uzka_tabulka(statistiky);
    std::string text =
        radek("\n| %-24s | %5s | %4s | %6s | %5s | %8s | %7s | %7s | %10s | %9s | %6s |\n",
              "engine", "games", "wins", "losses", "draws", "timeouts", "illegal", "crashes",
              "moves/game", "median ms", "max ms");
    text += "|" + std::string(130, '-') + "|\n";
    for (const Statistika &s : statistiky) {
        text +=
            radek("| %-24s | %5d | %4d | %6d | %5d | %8d | %7d | %7d | %10.1f | %9.1f | %6ld |\n",
                  s.jmeno.c_str(), s.her, s.vyher, s.proher, s.remiz, s.prekroceni_casu,
                  s.neplatnych, s.padu, s.her ? static_cast<double>(s.tahu) / s.her : 0.0,
                  median_casu(s.casy), s.casy.empty() ? 0L : s.casy.rbegin()->first);
    }
    return text;
}

namespace {

// The columns od to do of the crosstable, with the score after the last.
std::string blok_krizove(const std::vector<Statistika> &statistiky,
                         const std::vector<std::vector<Skore>> &krizova, int od, int po) {
    const int n = static_cast<int>(statistiky.size());
    // The columns run from od up to but not including po, so only the block that reaches the last
    // engine has the score, and a table in several blocks shows it once.
    const bool skore = po == n;
    std::string text = radek("| %-24s |", "engine");
    for (int j = od; j < po; ++j) text += radek(" %9s |", znacka(j).c_str());
    if (skore) text += radek(" %15s |", "score");
    text += "\n|" + std::string(26, '-') + "|";
    for (int j = od; j < po; ++j) text += std::string(11, '-') + "|";
    if (skore) text += std::string(17, '-') + "|";
    text += "\n";
    for (int i = 0; i < n; ++i) {
        text += radek("| %-24s |", statistiky[i].jmeno.c_str());
        for (int j = od; j < po; ++j) {
            const Skore &s = krizova[i][j];
            // An engine against itself is left blank, a pairing without a game is "-", so neither
            // can be taken for a result of 0-0-0.
            text += i == j || s.her() == 0
                        ? radek(" %9s |", i == j ? "" : "-")
                        : radek(" %9s |", radek("%d-%d-%d", s.vyhry, s.remizy, s.prohry).c_str());
        }
        // The score covers all of the engine's games, not just the columns of this block. %g drops
        // needless zeros: 7.5/10, but 8/10.
        const Skore s = statistiky[i].skore();
        if (skore) text += radek(" %15s |", radek("%g/%d", s.body(), s.her()).c_str());
        text += "\n";
    }
    return text;
}

} // namespace

std::string krizova_tabulka(const std::vector<Statistika> &statistiky,
                            const std::vector<std::vector<Skore>> &krizova, bool siroka) {
    // Five columns and the score are 99 characters.
    constexpr int SLOUPCU = 5;
    const int n = static_cast<int>(statistiky.size());
    std::string text = "\ncrosstable: wins-draws-losses of the row's engine against the column's\n";
    // Twelve engines make the blocks 0 to 4, 5 to 9 and 10 to 11, each with every row. The wide
    // table steps by n and so has one block; with no engines the loop does not run.
    for (int od = 0; od < n; od += siroka ? n : SLOUPCU)
        text += (od > 0 ? "\n" : "") +
                blok_krizove(statistiky, krizova, od, siroka ? n : std::min(n, od + SLOUPCU));
    return text;
}

namespace {

// The sign is always shown, as in +12.3. An infinite end prints as +inf or -inf, and only a value
// that is not a number becomes "-".
std::string elo_text(double elo) { return std::isnan(elo) ? "-" : radek("%+.1f", elo); }

} // namespace

namespace {

// The rows' order: a field split into groups lists each group together.
std::vector<size_t> poradi_radku(size_t radku, const Hodnoceni &hodnoceni, bool skupiny) {
    std::vector<size_t> poradi(radku);
    for (size_t i = 0; i < poradi.size(); ++i) poradi[i] = i;
    if (skupiny) {
        // The sort must be stable to keep the series' order inside a group. Engines without a game
        // get a key after the last group: groups 2, 0, 1, 2 give the keys 2, 3, 1, 2 and the order
        // 2, 0, 3, 1.
        std::stable_sort(poradi.begin(), poradi.end(), [&](size_t x, size_t y) {
            const auto klic = [&](size_t i) {
                const int g = hodnoceni.skupiny.skupina.at(i);
                return g ? g : hodnoceni.skupiny.pocet + 1;
            };
            return klic(x) < klic(y);
        });
    }
    return poradi;
}

// The joint ratings' note, and the pairs of each pairing when there are any.
std::string poznamka_spolecnych(const Hodnoceni &hodnoceni, const Prubezne &soucty, bool skupiny) {
    std::string text;
    bool dvojice = false;
    // One complete pair in any pairing is enough for the note to speak of pairs and for the list
    // of pairs to be added.
    for (const Stretnuti &s : soucty.stretnuti())
        for (const int k : s.dvojice) dvojice = dvojice || k > 0;
    if (skupiny)
        text += radek(
            "elo: joint maximum-likelihood ratings over all games (Bradley-Terry, a draw half "
            "a win and half a loss), within each of %d groups of engines that scored against "
            "each other both ways round (between two groups that met, one took every point): "
            "%s; ratings of two groups do not compare; intervals from the %s\n",
            hodnoceni.skupiny.pocet,
            hodnoceni.prvni_nula
                ? "the first engine's group with the first engine at 0, every other averaging 0"
                : "each group averaging 0",
            dvojice ? "pairs of games" : "games");
    else
        text += radek("elo: joint maximum-likelihood ratings over all games (Bradley-Terry, a "
                      "draw half a win and half a loss), %s; intervals from the %s\n",
                      hodnoceni.prvni_nula ? "the first engine at 0" : "averaging 0",
                      dvojice ? "pairs of games" : "games");
    if (dvojice) {
        text += "pairs of each pairing (LL, LD, DD/WL, WD, WW of the first engine):";
        for (const Stretnuti &s : soucty.stretnuti())
            text += radek(" %s-%s %d, %d, %d, %d, %d;", znacka(s.a).c_str(), znacka(s.b).c_str(),
                          s.dvojice[0], s.dvojice[1], s.dvojice[2], s.dvojice[3], s.dvojice[4]);
        // Turns the last semicolon into the line end. There is one to replace, since dvojice is
        // true only if some pairing was listed.
        text.back() = '\n';
    }
    return text;
}

} // namespace

std::string tabulka_hodnoceni(const std::vector<Statistika> &statistiky, const Hodnoceni &hodnoceni,
                              const Prubezne &soucty) {
    std::string text = radek("\n| %-24s | %8s | %7s | %7s | %19s |\n", "engine", "score", "score %",
                             "elo", "elo, 95 % interval");
    text += "|" + std::string(26, '-') + "|" + std::string(10, '-') + "|" + std::string(9, '-') +
            "|" + std::string(9, '-') + "|" + std::string(21, '-') + "|\n";
    // A field split into groups lists each group under its heading.
    const bool skupiny = hodnoceni.spolecne && !hodnoceni.skupiny.spojene();
    const std::vector<size_t> poradi = poradi_radku(statistiky.size(), hodnoceni, skupiny);
    // No group has the number -1, so the first row always opens a heading; 0 would not do, being
    // the number for engines without a game.
    int skupina = -1;
    for (const size_t i : poradi) {
        const Statistika &s = statistiky[i];
        const Skore skore = s.skore();
        const OdhadElo odhad = elo_enginu(hodnoceni, i, skore);
        // A heading is written whenever the number changes, which gives one per group only because
        // poradi_radku has put each group's rows together.
        if (skupiny && hodnoceni.skupiny.skupina.at(i) != skupina) {
            skupina = hodnoceni.skupiny.skupina.at(i);
            // 77 is the room of all five columns: widths of 65 and four separators of three
            // characters.
            text += radek("| %-77s |\n", popis_skupiny(hodnoceni.skupiny, skupina).c_str());
        }
        // The c_str() pointers belong to temporary strings, which live until the end of this whole
        // statement and so outlast the call. A rating that is not a number shows a single "-" for
        // its interval.
        text +=
            radek("| %-24s | %8s | %7.1f | %7s | %19s |\n", s.jmeno.c_str(),
                  radek("%g/%d", skore.body(), skore.her()).c_str(),
                  skore.her() ? 100 * skore.body() / skore.her() : 0.0, elo_text(odhad.elo).c_str(),
                  std::isnan(odhad.elo)
                      ? "-"
                      : (elo_text(odhad.dolni) + " to " + elo_text(odhad.horni)).c_str());
    }
    // The lines below are about A and B, so a joint rating leaves here with its own note.
    if (hodnoceni.spolecne) return text + poznamka_spolecnych(hodnoceni, soucty, skupiny);
    if (hodnoceni.z_dvojic)
        text += radek("elo: the logistic Elo difference of A over B from its %d pairs of games "
                      "(an opening played with colours swapped)\n",
                      hodnoceni.dvojice.par);
    else
        text += "elo: the logistic Elo difference of each engine's score against its opponents\n";
    // Shown whenever a pair is complete, even if the Elo above came from the games because a
    // pairing has an odd number of them.
    if (hodnoceni.dvojice.par > 0) {
        const Dvojice &d = soucty.dvojice();
        const OdhadElo &n = hodnoceni.dvojice.nelo;
        text += radek("pairs of A (LL, LD, DD/WL, WD, WW): %d, %d, %d, %d, %d; normalized elo %s "
                      "(%s to %s)\n",
                      d[0], d[1], d[2], d[3], d[4], elo_text(n.elo).c_str(),
                      elo_text(n.dolni).c_str(), elo_text(n.horni).c_str());
    }
    // Taken from A's single games, not from the pairs, so it is there before any pair is complete.
    if (statistiky.size() == 2)
        text += radek("likelihood of superiority of A over B: %.1f %%\n",
                      100 * prevaha(statistiky[0].skore()));
    return text;
}

namespace {

// "group 2", "groups 1 and 2", "groups 1, 2 and 3".
std::string skupiny_slovy(const std::vector<int> &cisla) {
    std::string text = cisla.size() > 1 ? "groups " : "group ";
    // The last of several numbers is joined by "and", those before it by commas; a lone number
    // takes neither.
    for (size_t k = 0; k < cisla.size(); ++k)
        text += (k == 0 ? "" : k + 1 == cisla.size() ? " and " : ", ") + std::to_string(cisla[k]);
    return text;
}

} // namespace

// Describes group g from its own place. If group 1 took every point from group 2, then g = 2 gives
// "group 2 of 2: below group 1, which took every point against it".
std::string popis_skupiny(const Skupiny &skupiny, int g) {
    if (g == 0) return "without a game";
    std::vector<int> nad, pod;
    for (int x = 1; x <= skupiny.pocet; ++x) {
        const auto a = static_cast<size_t>(g - 1), b = static_cast<size_t>(x - 1);
        // Here nad collects the groups above g, those that took every point from it. json_skupin
        // uses the same name for the opposite list, so the indices are the other way round.
        if (skupiny.nad[b][a]) nad.push_back(x);
        if (skupiny.nad[a][b]) pod.push_back(x);
    }
    std::string text = radek("group %d of %d: ", g, skupiny.pocet);
    if (!nad.empty()) text += "below " + skupiny_slovy(nad) + ", which took every point against it";
    if (!nad.empty() && !pod.empty()) text += "; ";
    if (!pod.empty())
        text += "above " + skupiny_slovy(pod) + ", having taken every point against " +
                (pod.size() > 1 ? "them" : "it");
    if (nad.empty() && pod.empty()) text += "no game against another group";
    return text;
}

// Tells the test's state in one line. verdikt gives the decision and its ratio; vsech, the ratio
// over all games, may be null, and then only the first part is written.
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
    // Added only if games came in after the verdict: one at 200 games with 203 played gives "at
    // 200 games; llr ... over all 203". With equal counts the two ratios would say the same.
    if (verdikt.her > 0 && vsech && her > verdikt.her)
        text += radek(" at %d games; llr %.3f over all %d", verdikt.her, vsech->llr, her);
    return text + "\n";
}

void vypis_souhrn(std::FILE *kam, const Souhrn &souhrn, bool siroke) {
    const Serie &serie = souhrn.serie;
    const Prubezne &hry = souhrn.soucty;
    if (souhrn.castecny) std::fprintf(kam, "partial: ");
    // The scheduled number appears only while it has not been reached.
    if (hry.her() < souhrn.her_celkem)
        std::fprintf(kam, "%d of %d games played", hry.her(), souhrn.her_celkem);
    else
        std::fprintf(kam, "%d games", hry.her());
    if (serie.enginy.size() > 2)
        std::fprintf(kam,
                     serie.druh == DruhTurnaje::GAUNTLET ? " of a gauntlet" : " of a round robin");
    // The board's size is mentioned only where it differs from the usual ROZMER.
    if (serie.rozmer != ROZMER) std::fprintf(kam, " on %d x %d", serie.rozmer, serie.rozmer);
    for (size_t i = 0; i < serie.enginy.size(); ++i)
        std::fprintf(kam, ", %s = %s", znacka(static_cast<int>(i)).c_str(),
                     spoustec::bezpecny_text(serie.enginy[i]).c_str());
    std::fprintf(kam, "\n");
    // The totals hand out their lines as const, so the names are changed in a copy. All the tables
    // below get this copy; the JSON takes the names as the series has them.
    std::vector<Statistika> s = hry.statistiky();
    for (Statistika &radek : s) radek.jmeno = spoustec::bezpecny_text(radek.jmeno);
    std::fputs(tabulka(s, siroke).c_str(), kam);
    if (serie.enginy.size() > 2) std::fputs(krizova_tabulka(s, hry.krizova(), siroke).c_str(), kam);
    // The rating is worked out from the totals themselves, while the copy supplies only the rows;
    // both must list the engines in the same order, as they are matched by index.
    std::fputs(tabulka_hodnoceni(s, hodnoceni(serie.druh, serie.her_na_dvojici, hry), hry).c_str(),
               kam);
    if (souhrn.sprt) {
        // The stored verdict may be older than the totals, so the ratio over all games is worked
        // out here and handed over beside it.
        const VerdiktSprt vsech = sprt(souhrn.sprt->first, hry.dvojice());
        std::fputs(popis_sprt(souhrn.sprt->first, souhrn.sprt->second, &vsech, hry.her()).c_str(),
                   kam);
    }
    if (souhrn.castecny) {
        std::fprintf(kam, "partial: not every game of the schedule is there (--allow-partial)\n");
        for (const std::string &radek : souhrn.chybejici)
            std::fprintf(kam, "  %s\n", spoustec::bezpecny_text(radek).c_str());
    }
}

} // namespace zapas
