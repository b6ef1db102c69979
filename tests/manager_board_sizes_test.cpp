// The manager on boards of other sizes than 20 x 20, from 5 x 5 to 22 x 22,
// part by part and as the built gomoku-match: the board, the rules on small
// boards drawn whole (and the far corner of the largest), random openings
// and openings off the board, the records of a worked 15 x 15 game, the
// players (a pipe brain sent START N and refusing it, a file engine given a
// board file of that size, a person), the pipe baseline, and series of fake
// pipe brains played, saved, resumed and merged at a size. The command
// lines refused for a size are in the table of manager_hostile_test.cpp.
#include "mozky_v_testu.h"
#include "support.h"
#include "verdikt_pravidel.h"

#include "hra/deska.h"
#include "hra/hra.h"
#include "hra/hrac_roura.h"
#include "hra/pravidla_hry.h"
#include "serie/zahajeni.h"
#include "zaznamy/zaznam.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#ifndef GOMOKU_MOVE
#error "GOMOKU_MOVE must name the built engine"
#endif
#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif
#ifndef PBRAIN_BASELINE
#error "PBRAIN_BASELINE must name the built pipe baseline"
#endif

namespace fs = std::filesystem;
using zapas::Pole;
using zapas::Pravidlo;

namespace {

TEST(BoardSizes, ABoardHasItsSizesCellsAndFileAndNoOther) {
    for (const int n : {5, 7, 15, 20, 22}) {
        SCOPED_TRACE(n);
        zapas::Deska deska(n);
        EXPECT_EQ(deska.rozmer(), n);
        EXPECT_TRUE(deska.na_plose({n - 1, n - 1}));
        EXPECT_FALSE(deska.na_plose({n, 0}));
        EXPECT_FALSE(deska.na_plose({0, n}));
        EXPECT_THROW(deska[Pole({n, 0})] = 'x', std::out_of_range);
        EXPECT_THROW(deska[Pole({0, n})] = 'x', std::out_of_range);
        deska[{n - 1, 0}] = 'x'; // the last column of the first row
        deska[{0, n - 1}] = 'o'; // the first column of the last row
        // n lines of n cells, row 0 first.
        std::string soubor;
        for (int y = 0; y < n; ++y) {
            std::string radek(static_cast<size_t>(n), '-');
            if (y == 0) radek.back() = 'x';
            if (y == n - 1) radek.front() = 'o';
            soubor += radek + "\r\n";
        }
        EXPECT_EQ(deska.soubor("\r\n"), soubor);
        EXPECT_EQ(deska.kamenu(), 2);
        EXPECT_FALSE(deska.plna());
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) deska[{x, y}] = (x + y) % 2 ? 'o' : 'x';
        EXPECT_TRUE(deska.plna());
        EXPECT_EQ(deska.kamenu(), n * n);
    }
    EXPECT_THROW(zapas::Deska(4), std::invalid_argument);
    EXPECT_THROW(zapas::Deska(23), std::invalid_argument);
    EXPECT_EQ(zapas::Deska().rozmer(), 20);
}

// A small board drawn whole (N rows of N cells), or the lower right corner
// of a larger one, and the move '*' to judge, as in pravidla_hry_test.cpp.
struct Pripad {
    const char *nazev;
    int rozmer;
    Pravidlo pravidlo;
    char strana;
    std::vector<std::string> kresba;
    std::string verdikt; // "wins", "plays on" or "forbidden: ..."
    size_t delka = 0;
};

// clang-format off
const Pripad cele_desky[] = {
    {"5 x 5: five along the last row win", 5, Pravidlo::PET_A_VIC, 'x', {
        ".....",
        ".....",
        "ooo..",
        "....o",
        "xxxx*"}, "wins", 5},
    {"5 x 5: the diagonal corner to corner wins", 5, Pravidlo::PET_A_VIC, 'o', {
        "o....",
        ".o...",
        "..*..",
        "...o.",
        "....o"}, "wins", 5},
    {"5 x 5: the other diagonal wins for crosses under renju", 5, Pravidlo::RENJU, 'x', {
        "....x",
        "...x.",
        "..x..",
        ".x...",
        "*...."}, "wins", 5},
    {"5 x 5: the first column wins under caro: the edges shut nothing in", 5, Pravidlo::CARO, 'x', {
        "x....",
        "x....",
        "*....",
        "x....",
        "x...."}, "wins", 5},
    {"5 x 5: four along the edge are no five", 5, Pravidlo::PET_A_VIC, 'x', {
        ".....",
        ".....",
        ".....",
        ".....",
        "xxx*."}, "plays on"},
    // Renju: no straight four fits in a row of five cells, so the cross
    // shape makes no three at all on 5 x 5, and two of them on 7 x 7.
    {"5 x 5: renju's cross shape is no double three", 5, Pravidlo::RENJU, 'x', {
        ".....",
        "..x..",
        ".x*x.",
        "..x..",
        "....."}, "plays on"},
    {"7 x 7: renju's cross shape is a double three", 7, Pravidlo::RENJU, 'x', {
        ".......",
        ".......",
        "...x...",
        "..x*x..",
        "...x...",
        ".......",
        "......."}, "forbidden: double three"},
    {"7 x 7: caro: five shut in at both ends does not win", 7, Pravidlo::CARO, 'x', {
        ".......",
        ".......",
        ".......",
        "oxx*xxo",
        ".......",
        ".......",
        "......."}, "plays on"},
    {"7 x 7: caro: five shut in at one end and the edge wins", 7, Pravidlo::CARO, 'x', {
        ".......",
        ".......",
        ".......",
        ".xx*xxo",
        ".......",
        ".......",
        "......."}, "wins", 5},
    {"7 x 7: exactly five: six along a whole row do not win", 7, Pravidlo::PRESNE_PET, 'o', {
        ".......",
        ".......",
        ".......",
        ".......",
        ".......",
        ".......",
        "ooo*oo."}, "plays on"},
    {"7 x 7: five or more: seven along a whole row win", 7, Pravidlo::PET_A_VIC, 'o', {
        "ooo*ooo",
        ".......",
        ".......",
        ".......",
        ".......",
        ".......",
        "......."}, "wins", 7},
    {"15 x 15: renju: an overline along the last row", 15, Pravidlo::RENJU, 'x', {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        ".........xx*xxx"}, "forbidden: overline"},
    {"15 x 15: renju: a double four in the last column", 15, Pravidlo::RENJU, 'x', {
        "...............",
        "...............",
        "...............",
        "...............",
        "...............",
        "..............x",
        "...............",
        "..............x",
        "..............*",
        "..............x",
        "...............",
        "..............x",
        "...............",
        "...............",
        "..............."}, "forbidden: double four"},
};
// The lower right 6 x 6 corner of 22 x 22: the cells past 20 are cells too.
const Pripad rohy[] = {
    {"22 x 22: five in the last row up to the last column", 22, Pravidlo::PET_A_VIC, 'x', {
        "......",
        "......",
        "......",
        "......",
        "oooo..",
        ".xxxx*"}, "wins", 5},
    {"22 x 22: five in the last column down to the last row", 22, Pravidlo::PRESNE_PET, 'o', {
        "......",
        ".....o",
        ".....o",
        ".....o",
        ".....o",
        ".....*"}, "wins", 5},
    {"22 x 22: caro: four against the corner are no five", 22, Pravidlo::CARO, 'o', {
        "......",
        "......",
        "......",
        "......",
        "......",
        "..ooo*"}, "plays on"},
};
// clang-format on

void posud_pripad(const Pripad &p, bool v_rohu) {
    SCOPED_TRACE(p.nazev);
    zapas::Deska deska(p.rozmer);
    const int vyska = static_cast<int>(p.kresba.size());
    const int od = v_rohu ? p.rozmer - vyska : 0;
    ASSERT_TRUE(v_rohu || vyska == p.rozmer) << "a board is drawn whole";
    Pole tah{-1, -1};
    for (int y = 0; y < vyska; ++y) {
        ASSERT_EQ(static_cast<int>(p.kresba[static_cast<size_t>(y)].size()), vyska);
        for (int x = 0; x < vyska; ++x) {
            const char c = p.kresba[static_cast<size_t>(y)][static_cast<size_t>(x)];
            const Pole pole{od + x, od + y};
            if (c == '*') tah = pole;
            if (c == 'x' || c == 'o') deska[pole] = c;
        }
    }
    ASSERT_NE(tah.x, -1) << "the drawing has no move";
    const zapas::Posudek posudek = zapas::posud(deska, tah, p.strana, p.pravidlo);
    const std::string verdikt = verdikt_pravidel(posudek);
    EXPECT_EQ(verdikt, p.verdikt);
    if (verdikt == "wins") {
        EXPECT_EQ(posudek.petka.size(), p.delka);
        for (size_t k = 1; k < posudek.petka.size(); ++k)
            EXPECT_EQ(deska[posudek.petka[k]], p.strana);
    }
    // The line the openings look for (five or more, the stone on its cell).
    deska[tah] = p.strana;
    if (p.pravidlo == Pravidlo::PET_A_VIC) {
        EXPECT_EQ(zapas::petka(deska, tah).size(), verdikt == "wins" ? p.delka : 0u);
    }
}

TEST(BoardSizes, TheRulesJudgeSmallBoardsDrawnWholeAndTheFarCornerOfTheLargest) {
    for (const Pripad &p : cele_desky) posud_pripad(p, false);
    for (const Pripad &p : rohy) posud_pripad(p, true);
}

// The draw is documented as a square of side s = min(8, N) from
// N / 2 - s / 2: with s = 8 it is the 20 x 20 draw moved by N / 2 - 10 in
// both coordinates, so the table of seeds (tests/openings-of-seeds.txt,
// worked out for 20 x 20) names the stones of every size from 8 to 22.
TEST(BoardSizes, RandomOpeningsAreTheSeedsTableMovedToTheCentreOfTheBoard) {
    std::ifstream soubor(std::string(GOMOKU_ZDROJE) + "/tests/openings-of-seeds.txt",
                         std::ios::binary);
    int radku = 0;
    for (std::string radek; std::getline(soubor, radek);) {
        if (radek.empty() || radek[0] == '#') continue;
        std::istringstream cti(radek);
        int kamenu = 0;
        uint64_t seminko = 0, poradi = 0;
        char dvojtecka = 0;
        ASSERT_TRUE(cti >> kamenu >> seminko >> poradi >> dvojtecka);
        zapas::Zahajeni na_20;
        for (std::string bunka; cti >> bunka;) {
            Pole p{};
            ASSERT_EQ(std::sscanf(bunka.c_str(), "%d,%d", &p.x, &p.y), 2);
            na_20.push_back(p);
        }
        if (static_cast<int>(na_20.size()) != kamenu) continue; // a refused one
        for (const int n : {8, 9, 15, 21, 22}) {
            SCOPED_TRACE(radek + " on " + std::to_string(n));
            zapas::Zahajeni ocekavane;
            for (const Pole p : na_20) ocekavane.push_back({p.x + n / 2 - 10, p.y + n / 2 - 10});
            EXPECT_EQ(zapas::nahodne_zahajeni(kamenu, seminko, poradi, n), ocekavane);
        }
        ++radku;
    }
    EXPECT_GE(radku, 8);
    // Below 8 the square is the whole board, and random:25 on 5 x 5 cannot
    // be drawn without a five.
    for (uint64_t seminko = 0; seminko < 50; ++seminko) {
        for (const Pole p : zapas::nahodne_zahajeni(6, seminko, 0, 5)) {
            EXPECT_GE(std::min(p.x, p.y), 0);
            EXPECT_LE(std::max(p.x, p.y), 4);
        }
    }
    EXPECT_THROW(zapas::nahodne_zahajeni(25, 1, 0, 5), std::runtime_error);
}

TEST(BoardSizes, AnOpeningOffTheBoardNamesItsFileLineAndStone) {
    const auto chyba = [](const std::string &text, int rozmer) -> std::string {
        try {
            zapas::precti_zahajeni(text, "f", rozmer);
        } catch (const std::runtime_error &e) {
            return e.what();
        }
        return "no error";
    };
    const std::tuple<std::string, int, std::string> pripady[] = {
        // The centre of 15 x 15 is 7,7: offsets from -7 to 7 fit.
        {"0,0, 7,-7, -7,7\n", 15, "no error"},
        {"0,0\n0,0, 8,0\n", 15, "f:2: move offset 8,0 is off the board"},
        {"0,0, 0,-8\n", 15, "f:1: move offset 0,-8 is off the board"},
        {"14,14 15,3\n", 15, "f:1: move 15,3 is off the board"},
        {"h8o15\n", 15, "no error"},
        {"h8p1\n", 15, "f:1: move p1 is off the board"},
        {"c3c16\n", 15, "f:1: move c16 is off the board"},
        // The centre of 5 x 5 is 2,2.
        {"-2,-2, 2,2\n", 5, "no error"},
        {"-2,-2, 3,0\n", 5, "f:1: move offset 3,0 is off the board"},
        {[] {
             std::string text;
             for (int i = 0; i < 26; ++i) text += "1,1 ";
             return text;
         }(),
         5, "f:1: the opening's 26 stones do not fit the 25 cells of a 5 x 5 board"},
    };
    for (const auto &[text, rozmer, zprava] : pripady) {
        SCOPED_TRACE(text);
        EXPECT_EQ(chyba(text, rozmer), zprava);
    }
}

// A worked 15 x 15 game: crosses fill the last row from its first column,
// circles answer on the last column from its top; crosses' fifth stone on
// a15 (0,14) to e15 (4,14) wins.
zapas::Hra hra_15() {
    zapas::Hra hra;
    hra.deska = zapas::Deska(15);
    hra.jmena[0] = "low";
    hra.jmena[1] = "right";
    const Pole tahy[] = {{0, 14}, {14, 0}, {1, 14}, {14, 1}, {2, 14},
                         {14, 2}, {3, 14}, {14, 3}, {4, 14}};
    long ms = 10;
    for (const Pole p : tahy) {
        const char strana = zapas::na_tahu(hra.tahy.size());
        hra.deska[p] = strana;
        hra.tahy.push_back({p, strana, ms++});
    }
    hra.petka = zapas::petka(hra.deska, {4, 14});
    hra.vitez = 'x';
    hra.duvod = "crosses (low) win with five in a row";
    return hra;
}

TEST(BoardSizes, TheRecordsOfA15By15GameSayItsSizeAndReadBack) {
    const zapas::Hra hra = hra_15();
    ASSERT_EQ(hra.petka.size(), 5u);
    EXPECT_EQ(zapas::psq(hra), "Piskvorky 15x15, 11:11, 0\n"
                               "1,15,10\n15,1,11\n2,15,12\n15,2,13\n3,15,14\n15,3,15\n4,15,16\n"
                               "15,4,17\n5,15,18\nlow\nright\n1\n0\n");
    EXPECT_EQ(zapas::sgf(hra), "(;FF[4]GM[4]SZ[15]CA[UTF-8]PB[low]PW[right]RE[B+]\n"
                               ";B[ao]C[10 ms]\n;W[oa]C[11 ms]\n;B[bo]C[12 ms]\n;W[ob]C[13 ms]\n"
                               ";B[co]C[14 ms]\n;W[oc]C[15 ms]\n;B[do]C[16 ms]\n;W[od]C[17 ms]\n"
                               ";B[eo]C[18 ms]\n)\n");
    EXPECT_EQ(zapas::pgn(hra, 1, "game-001.psq", "2026.12.25"),
              "[Event \"gomoku-match\"]\n[Site \"?\"]\n[Date \"2026.12.25\"]\n[Round \"1\"]\n"
              "[White \"low\"]\n[Black \"right\"]\n[BoardSize \"15x15\"]\n[Result \"1-0\"]\n"
              "[Termination \"normal\"]\n[PlyCount \"9\"]\n[Record \"game-001.psq\"]\n\n"
              "{crosses (low) win with five in a row; moves: a15 o1 b15 o2 c15 o3 d15 o4 e15} "
              "1-0\n\n");
    EXPECT_EQ(zapas::csv(hra), "position,move,result\n"
                               ",a15,1\na15,o1,-1\na15o1,b15,1\na15o1b15,o2,-1\n"
                               "a15o1b15o2,c15,1\na15o1b15o2c15,o3,-1\na15o1b15o2c15o3,d15,1\n"
                               "a15o1b15o2c15o3d15,o4,-1\na15o1b15o2c15o3d15o4,e15,1\n");
    Adresar adresar;
    zapas::uloz_zaznamy(hra, adresar.soubor("game-001.psq"), 1);
    for (const char *jmeno : {"game-001.psq", "game-001.sgf"}) {
        SCOPED_TRACE(jmeno);
        const zapas::Hra zpet = zapas::nacti_zaznam(adresar.soubor(jmeno));
        EXPECT_EQ(zpet.deska.rozmer(), 15);
        EXPECT_EQ(zpet.deska.bunky, hra.deska.bunky);
        EXPECT_EQ(zpet.vitez, 'x');
        EXPECT_EQ(zpet.petka.size(), 5u);
    }
    // The same moves on 20 x 20 are the same game; on 14 x 14 the first is off it.
    std::string text = zapas::psq(hra);
    zapis_soubor(adresar.soubor("a.psq"), "Piskvorky 20x20" + text.substr(15));
    EXPECT_EQ(zapas::nacti_psq(adresar.soubor("a.psq")).vitez, 'x');
    zapis_soubor(adresar.soubor("b.psq"), "Piskvorky 14x14" + text.substr(15));
    try {
        zapas::nacti_psq(adresar.soubor("b.psq"));
        ADD_FAILURE() << "a 14 x 14 board took 1,15";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()),
                  adresar.soubor("b.psq") + ":2: move 1,15,10 is off the board");
    }
}

// A full 5 x 5 board without a five is a draw, whatever the record says
// of a stone limit; an SGF record of 22 x 22 reads its last cells.
TEST(BoardSizes, AFullSmallBoardIsADrawAndTheLargestBoardsLastCellsRead) {
    Adresar adresar;
    // Rows of x x o o x / o o x x o, repeated: no five anywhere.
    const char *const radky[] = {"xxoox", "ooxxo", "xxoox", "ooxxo", "xxoox"};
    std::vector<Pole> krizky, kolecka;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) (radky[y][x] == 'x' ? krizky : kolecka).push_back({x, y});
    ASSERT_EQ(krizky.size(), 13u);
    std::string psq = "Piskvorky 5x5, 11:11, 0\n";
    for (size_t i = 0; i < 25; ++i) {
        const Pole p = i % 2 == 0 ? krizky[i / 2] : kolecka[i / 2];
        psq += std::to_string(p.x + 1) + "," + std::to_string(p.y + 1) + ",0\n";
    }
    zapis_soubor(adresar.soubor("full.psq"), psq + "a\nb\n0\n0\n");
    const zapas::Hra plna = zapas::nacti_psq(adresar.soubor("full.psq"));
    EXPECT_TRUE(plna.deska.plna());
    EXPECT_EQ(plna.vitez, 0);
    EXPECT_EQ(plna.duvod, "a draw");

    zapis_soubor(adresar.soubor("big.sgf"), "(;FF[4]GM[4]SZ[22:22]RE[B+];B[vr];W[aa];B[vs];W[ab];"
                                            "B[vt];W[ac];B[vu];W[ad];B[vv])");
    const zapas::Hra velka = zapas::nacti_zaznam(adresar.soubor("big.sgf"));
    EXPECT_EQ(velka.deska.rozmer(), 22);
    EXPECT_EQ(velka.tahy.back().pole, (Pole{21, 21}));
    EXPECT_EQ(velka.petka.size(), 5u);
    EXPECT_EQ(zapas::psq(velka).substr(0, 26), "Piskvorky 22x22, 11:11, 0\n");
}

class SizedPlayers : public MozkyVTestu {
  protected:
    void SetUp() override {
        MozkyVTestu::SetUp();
        nastaveni_.rozmer = 15;
    }
    // A fake brain that logs what it gets into NAME.log, answers START with
    // start_answer, and plays the moves in turn.
    std::string mozek(const std::string &jmeno, const std::string &tahy,
                      const std::string &odpoved_na_start = "OK") {
        return zapis_skript(adresar_.soubor("pbrain-" + jmeno),
                            "set -- " + tahy +
                                "\nwhile IFS= read -r line; do\n"
                                "  printf '%s\\n' \"$line\" >> '" +
                                adresar_.soubor(jmeno + ".log") +
                                "'\n  case \"$line\" in\n    START*) echo '" + odpoved_na_start +
                                "' ;;\n    BEGIN|TURN*|DONE) echo \"$1\"; shift ;;\n"
                                "    END) exit 0 ;;\n  esac\ndone");
    }
    zapas::Hra hraj(std::unique_ptr<zapas::Hrac> x, std::unique_ptr<zapas::Hrac> o,
                    const std::vector<Pole> &zahajeni = {}) {
        zapas::Hrac *hraci[2] = {x.get(), o.get()};
        return zapas::hraj(hraci, zahajeni, nastaveni_);
    }
    std::unique_ptr<zapas::Hrac> roura(const std::string &cesta, const std::string &kde) {
        return zapas::novy_mozek(cesta, adresar_.soubor(kde), nastaveni_, {});
    }
};

TEST_F(SizedPlayers, APipeBrainIsToldTheSizeAndPlaysItsLastRowAndColumn) {
    const zapas::Hra hra =
        hraj(roura(mozek("low", "0,14 1,14 2,14 3,14 4,14"), "x"),
             roura(mozek("right", "14,0 14,1 14,2 14,3"), "o"), {{7, 7}, {8, 8}});
    EXPECT_EQ(hra.duvod, "crosses (pbrain-low) win with five in a row");
    EXPECT_EQ(hra.deska.rozmer(), 15);
    EXPECT_EQ(hra.tahy.size(), 11u);
    const std::string zacatek = "START 15\nINFO timeout_turn 2000\n";
    EXPECT_EQ(precti_soubor(adresar_.soubor("low.log")).substr(0, zacatek.size()), zacatek);
    // The opening's two stones come as a board of the 15 x 15 cells.
    EXPECT_TRUE(obsahuje(precti_soubor(adresar_.soubor("low.log")), "BOARD\n7,7,1\n8,8,2\nDONE\n"));
    // The player's own question: START 15 too.
    zapas::Prikaz prikaz;
    prikaz.program = mozek("about", "");
    zapas::NastaveniMozku kratce; // it gives no name: waited for 300 ms
    kratce.start_ms = 300;
    const std::string about =
        zapas::jmeno_z_about(prikaz, adresar_.soubor("about-dir"), nastaveni_, kratce);
    EXPECT_EQ(precti_soubor(adresar_.soubor("about.log")).substr(0, 9), "START 15\n");
    EXPECT_EQ(about, "");
}

TEST_F(SizedPlayers, ABrainThatRefusesTheSizeLosesWithItsReason) {
    const std::string chce_20 = mozek("only20", "0,0", "ERROR only 20 x 20, not this");
    const zapas::Hra x_odmita = hraj(roura(chce_20, "x"), roura(mozek("good", "14,14"), "o"));
    EXPECT_EQ(x_odmita.vitez, 'o');
    EXPECT_EQ(x_odmita.prohra, zapas::Odpoved::NEPLATNY);
    EXPECT_EQ(x_odmita.duvod, "crosses (pbrain-only20) lose: refused the board size 15: only 20 x "
                              "20, not this");
    EXPECT_TRUE(x_odmita.tahy.empty());
    // Circles refuse at their first move, after crosses' stone.
    const zapas::Hra o_odmita = hraj(roura(mozek("good2", "14,14"), "x"), roura(chce_20, "o"));
    EXPECT_EQ(o_odmita.vitez, 'x');
    EXPECT_EQ(o_odmita.duvod, "circles (pbrain-only20) lose: refused the board size 15: only 20 x "
                              "20, not this");
    EXPECT_EQ(o_odmita.tahy.size(), 1u);
    // A bare ERROR says no more.
    const zapas::Hra bez_slov =
        hraj(roura(mozek("bare", "0,0", "ERROR"), "x"), roura(mozek("good3", "14,14"), "o"));
    EXPECT_EQ(bez_slov.duvod, "crosses (pbrain-bare) lose: refused the board size 15");
}

// A file engine gets the board file at the game's size; gomoku-move reads
// 20 x 20 alone, so it fails, and the reason says why.
TEST_F(SizedPlayers, AFileEngineGetsTheBoardFileOfTheSizeAndLosesWithAClearReason) {
    const fs::path koren = adresar_.soubor("work");
    fs::create_directory(koren);
    // A fake engine that keeps the board file it was given and plays 14,14.
    const std::string kopie =
        zapis_skript(adresar_.soubor("copier"), "cp PLOCHA.dat '" + adresar_.soubor("seen.dat") +
                                                    "'\nprintf '14,14' > tah.dat");
    const zapas::Hra hra = hraj(zapas::novy_engine(kopie, koren / "x", koren, nastaveni_),
                                zapas::novy_engine(GOMOKU_MOVE, koren / "o", koren, nastaveni_));
    std::string prazdna;
    for (int y = 0; y < 15; ++y) prazdna += "---------------\r\n";
    EXPECT_EQ(precti_soubor(adresar_.soubor("seen.dat")), prazdna);
    ASSERT_EQ(hra.tahy.size(), 1u);
    EXPECT_EQ(hra.tahy[0].pole, (Pole{14, 14}));
    EXPECT_EQ(hra.vitez, 'x');
    EXPECT_EQ(hra.duvod, "circles (gomoku-move) lose: tah.dat holds no move: \"o\\r\\n\" (the "
                         "board file PLOCHA.dat was 15 x 15; the file protocol's board is 20 x "
                         "20)");
}

// ---- The built gomoku-match with --size, in a fresh folder, against fake
// pipe brains that play a scripted line of moves on any size.

class SizedMatch : public ZapasVeSlozce {
  protected:
    std::string soubor(const std::string &jmeno) { return precti_soubor(adresar_.soubor(jmeno)); }
};

bool skoncil_s(const Dobehl &d, int kod) { return WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == kod; }

// The times a machine takes, in the records, as 0.
std::string bez_casu(const std::string &text) {
    return std::regex_replace(
        std::regex_replace(text, std::regex(R"(^(\d+,\d+),\d+$)", std::regex::multiline), "$1,0"),
        std::regex(R"(C\[\d+ ms)"), "C[0 ms");
}

TEST_F(SizedMatch, AGameOn15By15IsPlayedToItsEdgeAndSavedAtItsSize) {
    const std::string dolu = skriptovany_mozek("pbrain-low", "0,14 1,14 2,14 3,14 4,14");
    const std::string vpravo = skriptovany_mozek("pbrain-right", "14,0 14,1 14,2 14,3");
    const Dobehl d = match({"--size", "15", "--opening", "none", dolu, vpravo, "--save", "rec"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "result: crosses (pbrain-low) win with five in a row\n"))
        << d.vystup;
    // The board drawn is 15 cells wide, its last row 14 holding the five.
    EXPECT_TRUE(obsahuje(d.vystup, "\n     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 \n"));
    EXPECT_TRUE(obsahuje(d.vystup, "\n  14 X  X  X  X [X] .  .  .  .  .  .  .  .  .  .  14\n"))
        << d.vystup;
    EXPECT_FALSE(obsahuje(d.vystup, "\n  15 "));
    EXPECT_EQ(soubor("pbrain-low.log").substr(0, 9), "START 15\n");
    EXPECT_EQ(soubor("pbrain-right.log").substr(0, 9), "START 15\n");
    EXPECT_EQ(bez_casu(soubor("rec/game-001.psq")),
              "Piskvorky 15x15, 11:11, 0\n1,15,0\n15,1,0\n2,15,0\n15,2,0\n3,15,0\n15,3,0\n"
              "4,15,0\n15,4,0\n5,15,0\npbrain-low\npbrain-right\n1\n0\n");
    EXPECT_EQ(bez_casu(soubor("rec/game-001.sgf")),
              "(;FF[4]GM[4]SZ[15]CA[UTF-8]PB[pbrain-low]PW[pbrain-right]RE[B+]\n"
              ";B[ao]C[0 ms]\n;W[oa]C[0 ms]\n;B[bo]C[0 ms]\n;W[ob]C[0 ms]\n;B[co]C[0 ms]\n"
              ";W[oc]C[0 ms]\n;B[do]C[0 ms]\n;W[od]C[0 ms]\n;B[eo]C[0 ms]\n)\n");
    EXPECT_TRUE(obsahuje(soubor("rec/results.pgn"), "[BoardSize \"15x15\"]\n"));
    // Both records replay as the same game, on their own size.
    for (const char *zaznam : {"rec/game-001.psq", "rec/game-001.sgf"}) {
        SCOPED_TRACE(zaznam);
        const Dobehl r = match({"--replay", zaznam});
        EXPECT_TRUE(skoncil_s(r, 0)) << r.chyby;
        EXPECT_TRUE(obsahuje(r.vystup, "pbrain-low (crosses) against pbrain-right (circles), 9 "
                                       "moves, on 15 x 15\n"))
            << r.vystup;
        EXPECT_TRUE(obsahuje(r.vystup, "\nresult: crosses (pbrain-low) won with five in a row\n"))
            << r.vystup;
    }
}

// Thirteen crosses and twelve circles fill 5 x 5 in rows x x o o x /
// o o x x o ..., which hold no five: the default draw is the full board.
TEST_F(SizedMatch, A5By5BoardIsPlayedFullToADraw) {
    const std::string krizky =
        skriptovany_mozek("pbrain-x", "0,0 1,0 4,0 2,1 3,1 0,2 1,2 4,2 2,3 3,3 0,4 "
                                      "1,4 4,4");
    const std::string kolecka =
        skriptovany_mozek("pbrain-o", "2,0 3,0 0,1 1,1 4,1 2,2 3,2 0,3 1,3 4,3 2,4 3,4");
    const Dobehl d =
        match({"--size", "5", "--opening", "none", krizky, kolecka, "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const nlohmann::json j = nlohmann::json::parse(soubor("r.json"));
    EXPECT_EQ(j.at("series").at("board_size"), 5);
    EXPECT_FALSE(j.at("series").contains("draw_at")); // the full board, the default
    ASSERT_EQ(j.at("games").size(), 1u);
    EXPECT_EQ(j.at("games")[0].at("winner"), "draw");
    EXPECT_EQ(j.at("games")[0].at("reason"), "the board is full: a draw");
    EXPECT_EQ(j.at("games")[0].at("moves").size(), 25u);
    // At 20 x 20 the series says nothing of its size, as before.
    const Dobehl dvacet = match({"--opening", "none", "--games", "1", krizky, kolecka, "--json",
                                 "r20.json", "--draw-at", "4"});
    ASSERT_TRUE(skoncil_s(dvacet, 0)) << dvacet.chyby;
    const nlohmann::json j20 = nlohmann::json::parse(soubor("r20.json"));
    EXPECT_FALSE(j20.at("series").contains("board_size"));
    EXPECT_EQ(j20.at("series").at("draw_at"), 4);
}

// A brain refuses START 15 in each game it is in, and loses each with
// its reason; the series goes on with its other games.
TEST_F(SizedMatch, ABrainThatAnswersErrorToStartLosesEveryGameWithItsReason) {
    const std::string odmita = skriptovany_mozek("pbrain-only20", "0,0", "ERROR only 20 x 20");
    const std::string hraje = skriptovany_mozek("pbrain-plays", "14,14 13,14 12,14 11,14 10,14");
    const Dobehl d = match(
        {"--size", "15", "--opening", "none", "--games", "2", odmita, hraje, "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const nlohmann::json j = nlohmann::json::parse(soubor("r.json"));
    ASSERT_EQ(j.at("games").size(), 2u);
    EXPECT_EQ(j.at("games")[0].at("reason"),
              "crosses (pbrain-only20) lose: refused the board size 15: only 20 x 20");
    EXPECT_EQ(j.at("games")[1].at("reason"),
              "circles (pbrain-only20) lose: refused the board size 15: only 20 x 20");
    for (const auto &hra : j.at("games")) EXPECT_EQ(hra.at("loss"), "illegal");
    // Asked START 15 at each game, and told nothing more.
    EXPECT_EQ(soubor("pbrain-only20.log"), "START 15\nEND\nSTART 15\nEND\n");
}

TEST_F(SizedMatch, ASeriesOnAnotherSizeIsAnotherSeriesForResumeAndMerge) {
    const std::string a = skriptovany_mozek("pbrain-a", "0,0 0,1 0,2 0,3 0,4");
    const std::string b = skriptovany_mozek("pbrain-b", "4,0 4,1 4,2 4,3 4,4");
    const std::vector<std::string> serie = {"--opening", "none", "--games", "2", a, b};
    const auto s = [&](std::vector<std::string> pred) {
        pred.insert(pred.end(), serie.begin(), serie.end());
        return pred;
    };
    ASSERT_TRUE(skoncil_s(match(s({"--size", "15", "--save", "f15"})), 0));
    ASSERT_TRUE(skoncil_s(match(s({"--save", "f20"})), 0));
    const nlohmann::json j = nlohmann::json::parse(soubor("f15/series-001.json"));
    EXPECT_EQ(j.at("board_size"), 15);
    EXPECT_FALSE(j.contains("draw_at"));
    EXPECT_FALSE(nlohmann::json::parse(soubor("f20/series-001.json")).contains("board_size"));
    // Going on at 15 finds the games; at 20 the folder is refused and says why.
    const Dobehl dal = match(s({"--size", "15", "--save", "f15", "--resume"}));
    EXPECT_TRUE(skoncil_s(dal, 0)) << dal.chyby;
    EXPECT_FALSE(fs::exists(adresar_.soubor("f15/series-003.json")));
    const Dobehl jinak = match(s({"--save", "f15", "--resume"}));
    EXPECT_TRUE(skoncil_s(jinak, 2)) << jinak.chyby;
    EXPECT_TRUE(obsahuje(jinak.chyby, "--resume: f15 holds this series on a board of 15 x 15, not "
                                      "20 x 20 (--size 15 goes on with it)"))
        << jinak.chyby;
    const Dobehl slouceni = match({"--merge", "f15", "f20"});
    EXPECT_TRUE(skoncil_s(slouceni, 2)) << slouceni.chyby;
    EXPECT_TRUE(obsahuje(slouceni.chyby, "f20 holds another series than f15 (the board size "
                                         "(--size): 20 and 15)"))
        << slouceni.chyby;
    // Its games read back at their size: the merge of one folder is its table.
    const Dobehl jedna = match({"--merge", "f15"});
    EXPECT_TRUE(skoncil_s(jedna, 0)) << jedna.chyby;
    EXPECT_TRUE(obsahuje(jedna.vystup, "2 games on 15 x 15, A = pbrain-a, B = pbrain-b\n"))
        << jedna.vystup;
}

// The pipe baseline plays the size it is told, about the centre and then
// next to the opponent's stone, and refuses what no board of ours is.
TEST(BaselineBrain, PlaysAnySizeFromFiveToTwentyTwoAndRefusesTheRest) {
    Adresar adresar;
    zapis_soubor(adresar.soubor("in"), "START 4\nSTART 23\nSTART 5\nBEGIN\nTURN 0,0\n"
                                       "TURN 2,2\nRESTART\nBOARD\n4,4,2\n0,0,1\nDONE\nABOUT\n"
                                       "START 22\nBEGIN\nTURN 21,21\nEND\n");
    const VystupPrikazu v = spust_prikaz("'" PBRAIN_BASELINE "' < '" + adresar.soubor("in") + "'");
    EXPECT_EQ(v.kod, 0);
    // 5 x 5: the centre 2,2; then ring 1 about 0,0 in row order: 1,0; 2,2
    // is taken, so ring 1 about it: 1,1. After the board, next to 4,4: 3,3.
    EXPECT_EQ(v.text, "ERROR only boards from 5 x 5 to 22 x 22\n"
                      "ERROR only boards from 5 x 5 to 22 x 22\n"
                      "OK\n2,2\n1,0\nERROR not an empty cell: 2,2\nOK\n3,3\n"
                      "name=\"pbrain-baseline\", version=\"1\", author=\"gomoku-move\", "
                      "country=\"CZ\"\n"
                      "OK\n11,11\n20,20\n");
}

TEST_F(SizedMatch, APersonOn7By7IsShownTheBoardsCellsAndAskedAgain) {
    zapis_soubor(adresar_.soubor("typed"), "abc\n7,1\n3,3\n3,3\nq\n");
    const VystupPrikazu v = spust_prikaz(
        "cd '" + adresar_.cesta() + "' && " + znacka_.promenna() +
        " '" GOMOKU_MATCH
        "' --no-color --delay-ms 0 --workdir work --size 7 --opening none --human x '" +
        std::string(PBRAIN_BASELINE) + "' < typed");
    EXPECT_EQ(v.kod, 0) << v.text;
    for (const char *text :
         {"Crosses (x) to move: column,row such as 3,3, or q to resign: ",
          "Not a move: type the column, a comma and the row, such as 3,3.",
          "7,1 is off the board: columns and rows go from 0 to 6.", "move 1: x 3,3",
          "move 2: o 2,2", "3,3 is taken.", "result: crosses (human) lose: resigned",
          "\n     0  1  2  3  4  5  6 \n   0 .  .  .  .  .  .  .  0\n"})
        EXPECT_TRUE(obsahuje(v.text, text)) << text << "\n" << v.text;
}

// --transform turns an opening about the centre of the board played: a1,
// the corner 0,0, goes to each corner of 15 x 15 in the documented order,
// with n = 14: (x, y), (n - y, x), (n - x, n - y), (y, n - x), (n - x, y),
// (x, n - y), (y, x), (n - y, n - x).
TEST_F(SizedMatch, TransformedOpeningsTurnAboutTheCentreOfTheBoardPlayed) {
    zapis_soubor(adresar_.soubor("corner.txt"), "a1\n");
    const std::string krizky = skriptovany_mozek("pbrain-x", "1,7 2,7 3,7 4,7");
    const std::string kolecka = skriptovany_mozek("pbrain-o", "1,9 2,9 3,9 4,9 5,9");
    const Dobehl d = match({"--size", "15", "--openings", "corner.txt", "--transform", "--games",
                            "16", krizky, kolecka, "--save", "rec"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const char *const kam[8] = {"1,1", "15,1", "15,15", "1,15", "15,1", "1,15", "1,1", "15,15"};
    for (int k = 0; k < 8; ++k) {
        char jmeno[32];
        std::snprintf(jmeno, sizeof jmeno, "rec/game-%03d.psq", 2 * k + 1);
        SCOPED_TRACE(jmeno);
        EXPECT_EQ(soubor(jmeno).substr(0, 26 + std::string(kam[k]).size() + 3),
                  std::string("Piskvorky 15x15, 11:11, 0\n") + kam[k] + ",0\n");
    }
}

} // namespace
