// The rules a game is judged by: five or more, exactly five, renju and caro,
// each case a small board drawn in the upper-left corner of the 20 x 20
// board (the top row and the left column are the board's edges; the rest of
// the board is empty) and the move '*' to judge. Every verdict is written
// here from the rules as they read:
// - five or more (0): five or more in a row win;
// - exactly five (1): five win, six or more do not, for both sides;
// - caro (8): exactly five, and a five whose both ends are the opponent's
//   stones does not win (the board's edge shuts in nothing);
// - renju (4): crosses win with exactly five only; a cross that makes no
//   five and makes an overline (six or more), two fours or two threes is
//   forbidden; a four is four stones that one more makes exactly five, a
//   three is three stones that one more stone, on a cell not forbidden
//   itself, makes a straight four (four with two cells making five);
//   circles win with five or more and are never forbidden anything.
// Then the built gomoku-match under --rule, with two fake brains.
#include "support.h"
#include "verdikt_pravidel.h"

#include "hra/deska.h"
#include "hra/pravidla_hry.h"
#include "zaznamy/zaznamy_serie.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <tuple>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;
using zapas::Pravidlo;

namespace {

struct Pripad {
    const char *nazev;
    Pravidlo pravidlo;
    char strana; // who plays '*'
    std::vector<std::string> kresba;
    std::string verdikt; // "wins", "plays on" or "forbidden: ..."
    size_t delka = 0;    // the winning line's stones, when it wins
};

// clang-format off
const Pripad pripady[] = {
    {"five or more: five wins", Pravidlo::PET_A_VIC, 'x', {
        ".............",
        "..xxxx*......"}, "wins", 5},
    {"five or more: six win", Pravidlo::PET_A_VIC, 'x', {
        ".............",
        "..xxx*xx....."}, "wins", 6},
    {"five or more: a diagonal five of circles wins", Pravidlo::PET_A_VIC, 'o', {
        ".............",
        ".o...........",
        "..o..........",
        "...o.........",
        "....o........",
        ".....*......."}, "wins", 5},
    {"five or more: four is not five", Pravidlo::PET_A_VIC, 'x', {
        ".............",
        "..xxx*......."}, "plays on"},
    {"five or more: crosses may make two threes", Pravidlo::PET_A_VIC, 'x', {
        ".............",
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        "...xx*.......",
        "............."}, "plays on"},
    {"exactly five: five wins", Pravidlo::PRESNE_PET, 'x', {
        ".............",
        "..xxxx*......"}, "wins", 5},
    {"exactly five: six of crosses do not win", Pravidlo::PRESNE_PET, 'x', {
        ".............",
        "..xxx*xx....."}, "plays on"},
    {"exactly five: six of circles do not win", Pravidlo::PRESNE_PET, 'o', {
        ".............",
        "...o.........",
        "...o.........",
        "...*.........",
        "...o.........",
        "...o.........",
        "...o.........",
        "............."}, "plays on"},
    {"caro: a five shut in at both ends does not win", Pravidlo::CARO, 'x', {
        ".............",
        ".oxxxx*o....."}, "plays on"},
    {"caro: a five shut in at one end wins", Pravidlo::CARO, 'x', {
        ".............",
        ".oxxxx*......"}, "wins", 5},
    {"caro: the edge does not shut a five in", Pravidlo::CARO, 'x', {
        ".............",
        "xxxx*o......."}, "wins", 5},
    {"caro: a diagonal five of circles shut in at both ends", Pravidlo::CARO, 'o', {
        "x............",
        ".o...........",
        "..o..........",
        "...*.........",
        "....o........",
        ".....o.......",
        "......x......"}, "plays on"},
    {"caro: six do not win", Pravidlo::CARO, 'x', {
        ".............",
        "..xxx*xx....."}, "plays on"},
    {"renju: exactly five of crosses wins", Pravidlo::RENJU, 'x', {
        ".............",
        "..xxxx*......"}, "wins", 5},
    {"renju: six of crosses are an overline", Pravidlo::RENJU, 'x', {
        ".............",
        "..xxx*xx....."}, "forbidden: overline"},
    {"renju: six of circles win", Pravidlo::RENJU, 'o', {
        ".............",
        "..ooo*oo....."}, "wins", 6},
    {"renju: two open threes", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        "...xx*.......",
        ".............",
        "............."}, "forbidden: double three"},
    {"renju: two threes, one with a gap", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        "..x.x*.......",
        ".............",
        "............."}, "forbidden: double three"},
    {"renju: circles may make two threes", Pravidlo::RENJU, 'o', {
        ".............",
        ".............",
        ".............",
        ".....o.......",
        ".....o.......",
        "...oo*.......",
        ".............",
        "............."}, "plays on"},
    {"renju: a three shut in at one end is no three", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        "..oxx*.......",
        ".............",
        "............."}, "plays on"},
    // Row 5 looks like a three, x * . x, but its one cell to a straight four
    // (6,5) would make six in column 6: forbidden, so no three there, and
    // column 5 holds the only three.
    {"renju: a three whose four would be forbidden is no three", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".............",
        "......x......",
        "......x......",
        "....x*.x.....",
        ".....xx......",
        ".....xx......",
        "......x......",
        ".............",
        "............."}, "plays on"},
    // The same without the cross on 6,8: (6,5) now makes exactly five in
    // column 6, and a stone that makes a five at the same time makes no
    // straight four of a three: still column 5's three alone.
    {"renju: the same three whose four would be a five", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".............",
        "......x......",
        "......x......",
        "....x*.x.....",
        ".....xx......",
        ".....xx......",
        ".............",
        ".............",
        "............."}, "plays on"},
    // Black h8 h10 i9 j9 k9 l9 i7 j7, white m9, black h7: column h's one cell
    // to a straight four, h9, also makes the five h9-l9, so column h holds no
    // three and row 7 the only one.
    {"renju: a three's completing cell makes a five on another line", Pravidlo::RENJU, 'x', {
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        ".......*xx....",
        ".......x......",
        "........xxxxo.",
        ".......x......",
        ".............."}, "plays on"},
    {"renju: the same, left for right", Pravidlo::RENJU, 'x', {
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "....xx*.......",
        "......x.......",
        ".oxxxx........",
        "......x.......",
        ".............."}, "plays on"},
    // With a cross on g9, h9 makes six in row 9, no five: an overline, so
    // h9 is forbidden, and column h is no three again.
    {"renju: a three's completing cell makes a five only as an overline", Pravidlo::RENJU, 'x', {
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        ".......*xx....",
        ".......x......",
        "......x.xxxxo.",
        ".......x......",
        ".............."}, "plays on"},
    // With only i9 j9 in row 9, h9 makes a three there and no five: column h
    // is a three, and with row 7 two.
    {"renju: a three's completing cell makes no five", Pravidlo::RENJU, 'x', {
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        ".......*xx....",
        ".......x......",
        "........xx....",
        ".......x......",
        ".............."}, "forbidden: double three"},
    // Row 5 could become four in a row only beside a cross: six, not five.
    {"renju: a three that could only become six is no three", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        "x..xx*..x....",
        ".............",
        "............."}, "plays on"},
    {"renju: a four and a three are allowed", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        ".....x.......",
        "...xx*.......",
        ".............",
        "............."}, "plays on"},
    {"renju: two fours in two lines", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        ".....x.......",
        "..xxx*.......",
        ".............",
        "............."}, "forbidden: double four"},
    {"renju: four shut in at both ends is no four", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".....x.......",
        ".....x.......",
        ".....x.......",
        ".oxxx*o......",
        ".............",
        "............."}, "plays on"},
    {"renju: two fours in one line, xxx.*.xxx", Pravidlo::RENJU, 'x', {
        ".............",
        "..xxx.*.xxx.."}, "forbidden: double four"},
    {"renju: two fours in one line, x.xx*.x", Pravidlo::RENJU, 'x', {
        ".............",
        "..x.xx*.x...."}, "forbidden: double four"},
    {"renju: one four with two ends is one four", Pravidlo::RENJU, 'x', {
        ".............",
        "...xx*x......"}, "plays on"},
    {"renju: a five that is also two fours wins", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        ".............",
        "...x..x......",
        "....x.x......",
        ".....xx......",
        "..xxxx*......",
        ".............",
        "............."}, "wins", 5},
    {"renju: a five beside an overline wins", Pravidlo::RENJU, 'x', {
        ".............",
        ".............",
        "......x......",
        "......x......",
        "......x......",
        "......x......",
        "...xxx*xx....",
        ".............",
        "............."}, "wins", 5},
    {"renju: circles may make two fours", Pravidlo::RENJU, 'o', {
        ".............",
        ".............",
        ".....o.......",
        ".....o.......",
        ".....o.......",
        "..ooo*.......",
        ".............",
        "............."}, "plays on"},
};
// clang-format on

TEST(RulesOfTheGame, EachRuleJudgesTheDrawnMoves) {
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        zapas::Deska deska;
        zapas::Pole tah{-1, -1};
        for (size_t y = 0; y < p.kresba.size(); ++y)
            for (size_t x = 0; x < p.kresba[y].size(); ++x) {
                const char c = p.kresba[y][x];
                const zapas::Pole pole{static_cast<int>(x), static_cast<int>(y)};
                if (c == '*') tah = pole;
                if (c == 'x' || c == 'o') deska[pole] = c;
            }
        ASSERT_NE(tah.x, -1) << "the drawing has no move";
        const zapas::Posudek posudek = zapas::posud(deska, tah, p.strana, p.pravidlo);
        const std::string verdikt = verdikt_pravidel(posudek);
        EXPECT_EQ(verdikt, p.verdikt);
        if (verdikt == "wins") {
            EXPECT_EQ(posudek.petka.size(), p.delka);
            ASSERT_FALSE(posudek.petka.empty());
            EXPECT_EQ(posudek.petka[0], tah);
            for (size_t k = 1; k < posudek.petka.size(); ++k)
                EXPECT_EQ(deska[posudek.petka[k]], p.strana);
        }
        // The judge only looks: the board is as drawn.
        EXPECT_EQ(deska[tah], '-');
    }
}

// The judge is asked about empty cells only; anything else is a fault of
// the caller, said at once.
TEST(RulesOfTheGame, OnlyAnEmptyCellIsJudged) {
    zapas::Deska deska;
    deska[{3, 3}] = 'o';
    EXPECT_THROW(zapas::posud(deska, {3, 3}, 'x', Pravidlo::RENJU), std::logic_error);
    EXPECT_THROW(zapas::posud(deska, {20, 3}, 'x', Pravidlo::RENJU), std::out_of_range);
    EXPECT_THROW(zapas::posud(deska, {0, -1}, 'o', Pravidlo::CARO), std::out_of_range);
}

// The codes of the pipe protocol, as its text gives them, and no others.
TEST(RulesOfTheGame, TheCodesAreThePipeProtocols) {
    const std::pair<int, Pravidlo> kody[] = {{0, Pravidlo::PET_A_VIC},
                                             {1, Pravidlo::PRESNE_PET},
                                             {4, Pravidlo::RENJU},
                                             {8, Pravidlo::CARO_S_PRESAHEM},
                                             {9, Pravidlo::CARO}};
    for (const auto &[cislo, pravidlo] : kody) {
        EXPECT_EQ(zapas::pravidlo_s_kodem(cislo), pravidlo);
        EXPECT_EQ(zapas::kod(pravidlo), cislo);
    }
    for (const int cislo : {-1, 2, 3, 5, 10, 12, 16}) EXPECT_FALSE(zapas::pravidlo_s_kodem(cislo));
}

// A series' file says its rule; one written before the rule's code says
// only "five or more" or "exactly five", and reads as rule 0 or 1.
TEST(RulesOfTheGame, TheSeriesFileCarriesTheRule) {
    zapas::Serie serie;
    serie.enginy = {"a", "b"};
    serie.pravidlo = Pravidlo::RENJU;
    const nlohmann::json j = zapas::json_serie(serie);
    EXPECT_EQ(j.at("rule"), "renju");
    EXPECT_EQ(j.at("rule_code"), 4);
    EXPECT_TRUE(zapas::serie_z_json(j) == serie);
    nlohmann::json stary = j;
    stary.erase("rule_code");
    stary["rule"] = "exactly five";
    EXPECT_EQ(zapas::serie_z_json(stary).pravidlo, Pravidlo::PRESNE_PET);
    stary["rule"] = "five or more";
    EXPECT_EQ(zapas::serie_z_json(stary).pravidlo, Pravidlo::PET_A_VIC);
    nlohmann::json vadny = j;
    vadny["rule_code"] = 5;
    EXPECT_THROW(zapas::serie_z_json(vadny), std::runtime_error);
    // Caro's two codes: 8 with overlines, 9 with exactly five, each read back
    // as written; a file of 8 written as "caro" is of the time when 8 meant
    // exactly five, and reads as 9 with a note.
    for (const auto &[pravidlo, jmeno, cislo] :
         {std::tuple{Pravidlo::CARO_S_PRESAHEM, "caro with overlines", 8},
          std::tuple{Pravidlo::CARO, "caro", 9}}) {
        serie.pravidlo = pravidlo;
        const nlohmann::json caro = zapas::json_serie(serie);
        EXPECT_EQ(caro.at("rule"), jmeno);
        EXPECT_EQ(caro.at("rule_code"), cislo);
        EXPECT_EQ(zapas::serie_z_json(caro).pravidlo, pravidlo);
        EXPECT_EQ(zapas::serie_z_json(caro).poznamka, "");
    }
    nlohmann::json stare_caro = j;
    stare_caro["rule"] = "caro";
    stare_caro["rule_code"] = 8;
    const zapas::Serie precteno = zapas::serie_z_json(stare_caro);
    EXPECT_EQ(precteno.pravidlo, Pravidlo::CARO);
    EXPECT_NE(precteno.poznamka.find("read as --rule 9"), std::string::npos);
}

// The game of EachCodeThroughAWholeGame: the code, and its verdict in the
// words of each place that says it.
struct HraPodleKodu {
    const char *kod;
    std::string vysledek; // on the screen, in the game's JSON and results.pgn
    std::string znovu;    // --replay's result line, of the .sgf and of the .psq with --rule
    const char *ru;       // the SGF's RU, "" for none
};

bool skoncil_s(const Dobehl &d, int kod) { return WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == kod; }

// The brain's first BOARD in its log: the lines between BOARD and DONE.
std::string prvni_board(const std::string &log) {
    const size_t od = log.find("BOARD\n");
    if (od == std::string::npos) return "";
    const size_t po = log.find("DONE\n", od);
    return log.substr(od + 6, po == std::string::npos ? std::string::npos : po - od - 6);
}

// Every brain ends with its game, and its directories with it.
class RuleMatch : public ZapasVeSlozce {
  protected:
    // The game on the screen, saved into rec<code>: its result line.
    void na_obrazovce(const HraPodleKodu &p, const std::vector<std::string> &mozky) {
        const Dobehl d = match({"--rule", p.kod, "--openings", adresar_.soubor("openings.txt"),
                                mozky[0], mozky[1], "--save", std::string("rec") + p.kod});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
        EXPECT_TRUE(obsahuje(d.vystup, "result: " + p.vysledek + "\n")) << d.vystup;
    }
    // The same game as a series of one, with --json: its line, the game's
    // JSON and the summary's.
    void v_serii(const HraPodleKodu &p, const std::vector<std::string> &mozky) {
        const std::string slozka = std::string("series") + p.kod;
        const Dobehl d = match({"--rule", p.kod, "--openings", adresar_.soubor("openings.txt"),
                                mozky[0], mozky[1], "--save", slozka, "--json", slozka + ".json"});
        EXPECT_TRUE(obsahuje(d.vystup, "{" + p.vysledek + "}\n")) << d.vystup;
        const auto hra =
            nlohmann::json::parse(precti_soubor(adresar_.soubor(slozka) + "/game-001.json"));
        EXPECT_EQ(hra.at("reason"), p.vysledek);
        EXPECT_TRUE(obsahuje(precti_soubor(adresar_.soubor(slozka + ".json")),
                             "\"reason\": \"" + p.vysledek + "\""));
    }
    // The records of the screen's game: the rule in the SGF and results.pgn,
    // the verdict in results.pgn and again in each --replay.
    void zaznamy(const HraPodleKodu &p) {
        const std::string zaznamy = adresar_.soubor(std::string("rec") + p.kod) + "/";
        const std::string pgn = precti_soubor(zaznamy + "results.pgn");
        const std::string sgf = precti_soubor(zaznamy + "game-001.sgf");
        const bool s_pravidlem = *p.ru != '\0';
        EXPECT_TRUE(obsahuje(pgn, "{" + p.vysledek + "; moves: ")) << pgn;
        EXPECT_EQ(obsahuje(sgf, "RU["), s_pravidlem) << sgf;
        EXPECT_EQ(obsahuje(sgf, std::string("RU[") + p.ru + "]"), s_pravidlem) << sgf;
        EXPECT_EQ(obsahuje(pgn, "[RuleCode \"" + std::string(p.kod) + "\"]"), s_pravidlem);
        // The SGF replays by its RU; the .psq, which holds no rule, by --rule.
        const std::vector<std::string> znovu[] = {
            {"--replay", zaznamy + "game-001.sgf"},
            {"--replay", zaznamy + "game-001.psq", "--rule", p.kod}};
        for (const std::vector<std::string> &argumenty : znovu) {
            SCOPED_TRACE(argumenty[1]);
            const Dobehl r = match(argumenty);
            EXPECT_TRUE(skoncil_s(r, 0)) << r.chyby;
            EXPECT_TRUE(obsahuje(r.vystup, "\nresult: " + p.znovu + "\n")) << r.vystup;
        }
    }
    // What the brains were sent: the code, and their first BOARD.
    void logy(const HraPodleKodu &p) {
        const std::string cerny = precti_soubor(adresar_.soubor("pbrain-black.log"));
        const std::string bily = precti_soubor(adresar_.soubor("pbrain-white.log"));
        EXPECT_TRUE(obsahuje(cerny, std::string("INFO rule ") + p.kod + "\n")) << cerny;
        EXPECT_TRUE(obsahuje(bily, std::string("INFO rule ") + p.kod + "\n")) << bily;
        // Circles move first after the opening; crosses then know circles' move too.
        EXPECT_EQ(prvni_board(bily), "4,1,2\n10,10,1\n2,1,2\n");
        EXPECT_EQ(prvni_board(cerny), "4,1,1\n10,10,2\n2,1,1\n19,5,2\n");
    }
};

// One game under each code, from the opening 4,1 10,10 2,1 (crosses, circles,
// crosses: not the board's row order): crosses fill row 1 from 0,1 to 5,1,
// their last stone 3,1 making six; circles go down column 19 from 19,5 and
// make five with 19,9 on their fifth move. What each rule makes of it,
// written from the rules: six win under five or more and caro with
// overlines (nothing shuts row 1 in), are an overline of crosses under
// renju, forbidden, and under exactly five and caro with exactly five are
// no win, so circles' five comes. The verdict is one table across the
// screen, a series, the JSON, the records and the replays; every brain is
// told the code given, and its first BOARD lists the stones in the order of
// play.
TEST_F(RuleMatch, EachCodeThroughAWholeGame) {
    const std::string sest = "crosses (pbrain-black) win with six in a row";
    const std::string sest_znovu = "crosses (pbrain-black) won with six in a row";
    const std::string pet = "circles (pbrain-white) win with five in a row";
    const std::string pet_znovu = "circles (pbrain-white) won with five in a row";
    const std::string faul = "crosses (pbrain-black) lose: forbidden move 4,2 (d2), overline";
    const HraPodleKodu hry[] = {
        {"0", sest, sest_znovu, ""},   {"1", pet, pet_znovu, "Standard"},
        {"4", faul, faul, "Renju"},    {"8", sest, sest_znovu, "Caro with overlines"},
        {"9", pet, pet_znovu, "Caro"},
    };
    zapis_soubor(adresar_.soubor("openings.txt"), "4,1 10,10 2,1\n");
    for (const HraPodleKodu &p : hry) {
        SCOPED_TRACE(std::string("--rule ") + p.kod);
        for (const char *jmeno : {"pbrain-black.log", "pbrain-white.log"})
            fs::remove(adresar_.soubor(jmeno));
        const std::vector<std::string> mozky = {
            skriptovany_mozek("pbrain-black", "0,1 1,1 5,1 3,1 10,15 12,15"),
            skriptovany_mozek("pbrain-white", "19,5 19,6 19,7 19,8 19,9")};
        na_obrazovce(p, mozky);
        logy(p);
        v_serii(p, mozky);
        zaznamy(p);
    }
}

// Crosses build a column 5,3 5,4 and a row 3,5 4,5, and then play 5,5: two
// open threes, forbidden under renju. The stone is never put on the board,
// so the record ends with circles' last move and circles win.
TEST_F(RuleMatch, RenjuCrossesLoseByADoubleThree) {
    const std::string cerny = skriptovany_mozek("pbrain-black", "5,3 5,4 3,5 4,5 5,5");
    const std::string bily = skriptovany_mozek("pbrain-white", "15,0 17,0 19,2 19,19 0,19");
    const Dobehl d = match({"--rule", "4", "--opening", "none", cerny, bily, "--save", "rec"});
    EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "result: crosses (pbrain-black) lose: forbidden move 6,6 "
                                   "(f6), double three\n"))
        << d.vystup;
    for (const char *jmeno : {"pbrain-black", "pbrain-white"})
        EXPECT_TRUE(obsahuje(precti_soubor(adresar_.soubor(std::string(jmeno) + ".log")),
                             "INFO game_type 1\nINFO rule 4\n"))
            << jmeno;
    // The moves' times (the third field) are the machine's: read as 0.
    std::string zaznam;
    std::istringstream radky(precti_soubor(adresar_.soubor("rec/game-001.psq")));
    for (std::string radek; std::getline(radky, radek);) {
        int x, y;
        long ms;
        char zbytek;
        if (std::sscanf(radek.c_str(), "%d,%d,%ld%c", &x, &y, &ms, &zbytek) == 3)
            radek = std::to_string(x) + "," + std::to_string(y) + ",0";
        zaznam += radek + "\n";
    }
    // The forbidden stone is the record's last move, as played, never on the board.
    EXPECT_EQ(zaznam,
              "Piskvorky 20x20, 11:11, 0\n6,4,0\n16,1,0\n6,5,0\n18,1,0\n4,6,0\n20,3,0\n5,6,0\n"
              "20,20,0\n6,6,0\npbrain-black\npbrain-white\n2\n-2\n");
    // Under five or more the same moves are no fault: crosses play on, and
    // circles' fifth move is asked for.
    const Dobehl volne = match({"--opening", "none", cerny, bily});
    EXPECT_TRUE(obsahuje(volne.vystup, "move 10: o 0,19")) << volne.vystup;
}

} // namespace
