// The results page of a series (--html): the series' settings first, every
// game's moves for the board it is stepped through on, the test's ratio after
// each game for its image, the ratings for theirs, and nothing it would have
// to fetch.
#include "hodnoceni.h"
#include "souhrn.h"
#include "stranka_souhrnu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

// Two engines, two openings, two games on each with colours swapped.
zapas::Serie dvojice_enginu() {
    zapas::Serie serie;
    serie.enginy = {"one", "two <i>"};
    serie.her_na_dvojici = 4;
    serie.zahajeni = {{{10, 10}, {11, 11}}, {{5, 5}}};
    serie.nastaveni = {"proto=file tc=0/5000+0ms tolerance=0 memory=0",
                       "proto=pipe tc=60000/0+500ms tolerance=0 memory=64"};
    serie.remiza = 200;
    return serie;
}

// The game at schedule position p: its opening, then the moves given (x, y),
// won by vitez ('x', 'o' or 0 for a draw).
zapas::OdehranaHra hra(const zapas::Serie &serie, int p, const std::vector<zapas::Pole> &tahy,
                       char vitez) {
    const auto rozvrh =
        zapas::rozpis(serie.druh, static_cast<int>(serie.enginy.size()), serie.her_na_dvojici);
    zapas::OdehranaHra o{rozvrh.at(p), {}};
    o.hra.jmena[0] = serie.enginy[o.partie.krizky];
    o.hra.jmena[1] = serie.enginy[o.partie.kolecka];
    for (const zapas::Pole z : serie.zahajeni[o.partie.zahajeni])
        o.hra.tahy.push_back({z, zapas::na_tahu(o.hra.tahy.size()), 0});
    o.hra.zahajeni = static_cast<int>(o.hra.tahy.size());
    for (const zapas::Pole z : tahy)
        o.hra.tahy.push_back({z, zapas::na_tahu(o.hra.tahy.size()), 5});
    for (const zapas::Tah &t : o.hra.tahy) o.hra.deska[t.pole] = t.strana;
    o.hra.vitez = vitez;
    o.hra.duvod = "game " + std::to_string(p + 1);
    return o;
}

std::string ctyri_mista(double cislo) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", cislo);
    return text;
}

// The value of attribute jmeno of every element of the page that has it, in
// order (the page's script, which draws such elements, left out).
std::vector<std::string> atributy(const std::string &stranka, const std::string &jmeno) {
    std::vector<std::string> hodnoty;
    const std::regex vzor(" " + jmeno + "=\"([^\"]*)\"");
    const auto konec = stranka.begin() + static_cast<long>(stranka.find("<script>"));
    for (auto i = std::sregex_iterator(stranka.begin(), konec, vzor); i != std::sregex_iterator();
         ++i)
        hodnoty.push_back((*i)[1]);
    return hodnoty;
}

struct Serie : ::testing::Test {
    zapas::Serie serie = dvojice_enginu();
    // In schedule order: the first opening's two games both won by crosses,
    // the second's both by engine one.
    std::vector<zapas::OdehranaHra> hry = {
        hra(serie, 0, {{0, 0}, {0, 19}, {19, 0}}, 'x'), hra(serie, 1, {{3, 4}}, 'x'),
        hra(serie, 2, {{1, 2}, {2, 1}}, 'x'), hra(serie, 3, {}, 'o')};
    zapas::Souhrn souhrn = zapas::souhrn_her(serie, hry);
    void SetUp() override { souhrn.her_celkem = 8; }
};

TEST_F(Serie, TheSettingsOfTheSeriesOpenThePage) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    const size_t nastaveni = stranka.find("<h2>Settings</h2>");
    ASSERT_NE(nastaveni, std::string::npos) << stranka;
    EXPECT_LT(nastaveni, stranka.find("<h2>Engines</h2>"));
    EXPECT_EQ(stranka.find("<h2>"), nastaveni);
    for (const char *kus :
         {"<td class=n>A</td><td class=n>one</td><td class=n><code>proto=file tc=0/5000+0ms "
          "tolerance=0 memory=0</code></td>",
          "<td class=n>B</td><td class=n>two &lt;i&gt;</td><td class=n><code>proto=pipe "
          "tc=60000/0+500ms tolerance=0 memory=64</code></td>",
          "<th>tournament</th><td>round-robin, 4 games per pairing, 8 games scheduled</td>",
          "<th>rule</th><td>five or more</td>", "<th>opening rule</th><td>none",
          "<th>draw limit</th><td>a draw at 200 stones</td>", "<th>openings</th><td>2<details>",
          "<li>10,10 11,11</li><li>5,5</li>"})
        EXPECT_NE(stranka.find(kus), std::string::npos) << kus;
    EXPECT_EQ(stranka.find("<i>"), std::string::npos);
    EXPECT_EQ(stranka.find("<th>test</th>"), std::string::npos);

    // A series of older files without the settings, a swap2 series, a full board.
    zapas::Serie stara = serie;
    stara.nastaveni.clear();
    stara.swap2 = true;
    stara.remiza = 400;
    zapas::Souhrn jiny = zapas::souhrn_her(stara, hry);
    const std::string druha = zapas::html_souhrnu(jiny, "");
    for (const char *kus :
         {"<td class=n>one</td><td class=n>not recorded</td>",
          "<th>opening rule</th><td>swap2</td>", "<th>draw limit</th><td>a full board</td>"})
        EXPECT_NE(druha.find(kus), std::string::npos) << kus;
}

TEST_F(Serie, EveryGameCarriesItsMovesTwoLettersAMove) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    // The opening's stones first: 10,10 is "kk", 11,11 "ll"; a for 0, t for 19.
    EXPECT_EQ(atributy(stranka, "data-tahy"),
              (std::vector<std::string>{"kkllaaatta", "kkllde", "ffbccb", "ff"}));
    EXPECT_EQ(atributy(stranka, "data-zahajeni"), (std::vector<std::string>{"2", "2", "1", "1"}));
    EXPECT_EQ(atributy(stranka, "data-hra"), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(atributy(stranka, "data-llr"), std::vector<std::string>{}) << "no test, no ratio";
    EXPECT_EQ(stranka.find("id=\"graf-llr\""), std::string::npos);
}

TEST_F(Serie, TheRatioAfterEachGameEndsAtTheVerdictsAndItsBoundsAreTheTests) {
    const zapas::Sprt test{0, 50, 0.05, 0.1};
    souhrn.sprt = {test, zapas::sprt(test, souhrn.soucty.dvojice())};
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    const std::vector<std::string> llr = atributy(stranka, "data-llr");
    ASSERT_EQ(llr.size(), 4u);
    // A pair counts once both its games are in: nothing after the first game,
    // the same after the third as after the second.
    EXPECT_EQ(llr[0], "0.0000");
    EXPECT_NE(llr[1], llr[0]);
    EXPECT_EQ(llr[2], llr[1]);
    EXPECT_EQ(llr[3], ctyri_mista(souhrn.sprt->second.llr));
    // The bounds where the test accepts H0 and H1: ln(beta / (1 - alpha)) and
    // ln((1 - beta) / alpha).
    EXPECT_NE(stranka.find("id=\"graf-llr\" data-dolni=\"" + ctyri_mista(std::log(0.1 / 0.95)) +
                           "\" data-horni=\"" + ctyri_mista(std::log(0.9 / 0.05)) + "\""),
              std::string::npos)
        << stranka;
    EXPECT_NE(stranka.find("<th>test</th><td>SPRT of elo0 0 against elo1 50, alpha 0.05, beta 0.1"),
              std::string::npos);
}

TEST_F(Serie, EachEnginesRatingAndItsIntervalAreThereForTheImage) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    // Engine one won three of four: a score of 3/4, -400 log10(1/s - 1).
    const double elo = -400 * std::log10(1 / 0.75 - 1);
    EXPECT_EQ(atributy(stranka, "data-elo"),
              (std::vector<std::string>{ctyri_mista(elo), ctyri_mista(-elo)}));
    EXPECT_EQ(atributy(stranka, "data-jmeno"),
              (std::vector<std::string>{"A: one", "B: two &lt;i&gt;"}));
    EXPECT_NE(stranka.find("<div id=\"graf-elo\"></div>"), std::string::npos);

    // A side that lost every game has an infinite rating: empty, for the script.
    std::vector<zapas::OdehranaHra> vse = {hra(serie, 0, {}, 'o'), hra(serie, 1, {}, 'x')};
    const std::string vyhrane = zapas::html_souhrnu(zapas::souhrn_her(serie, vse), "");
    EXPECT_EQ(atributy(vyhrane, "data-elo"), (std::vector<std::string>{"", ""}));
}

TEST_F(Serie, ThePageHoldsItsScriptAndStyleAndAsksForNothing) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    EXPECT_EQ(stranka.find(" src="), std::string::npos);
    EXPECT_EQ(stranka.find("<link"), std::string::npos);
    EXPECT_EQ(stranka.find("<a href"), std::string::npos);
    // One script, the board's drawing and rules in it, started at the end.
    const size_t skript = stranka.find("<script>");
    ASSERT_NE(skript, std::string::npos);
    EXPECT_EQ(stranka.find("<script", skript + 1), std::string::npos);
    for (const char *kus : {"gomokuPravidla", "gomokuKresba", "function prectiTahy"})
        EXPECT_NE(stranka.find(kus, skript), std::string::npos) << kus;
    EXPECT_NE(stranka.find("gomokuPrehled.spust(document);\n</script>\n</body></html>\n"),
              std::string::npos);
    // The board's look inside the head's style.
    const size_t styl = stranka.find("<style>");
    EXPECT_LT(styl, stranka.find("#deska .bunka.x::before"));
    EXPECT_LT(stranka.find("#deska .bunka.x::before"), stranka.find("</style>"));
}

} // namespace
