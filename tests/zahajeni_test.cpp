// Openings files in their three notations: cells, the tournament judge's
// offsets from the centre and pos notation; the 8 orientations, the random
// order of a seed, and the random openings a seed names.
#include "hra/deska.h"
#include "serie/zahajeni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using zapas::Zahajeni;

std::string chyba(const std::string &text, int rozmer = 20) {
    try {
        zapas::precti_zahajeni(text, "f", rozmer);
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return "no error";
}

TEST(Openings, TheJudgesOffsetsFromTheCentreAndPlainCellsAreToldApartByTheirShape) {
    struct Pripad {
        const char *text;
        std::vector<Zahajeni> zahajeni;
    };
    const Pripad pripady[] = {
        // -7,-8 is 3,2; -6,-9 is 4,1; -3,-9 is 7,1.
        {"-7,-8, -6,-9, -3,-9\n", {{{3, 2}, {4, 1}, {7, 1}}}},
        {"-7 , -8 ,-6,\t-9,-3,-9   \r\n", {{{3, 2}, {4, 1}, {7, 1}}}},
        {"0,0, 1,1\n", {{{10, 10}, {11, 11}}}},
        {"10,10 11,11\n", {{{10, 10}, {11, 11}}}},
        // Both formats in one file, comments and blank lines between; the
        // last line, one move, is read as the first line is.
        {"# suite\n0,0, 1,-1, 2,0\n\n   # more\n3,3 4,4\n9,9\n",
         {{{10, 10}, {11, 9}, {12, 10}}, {{3, 3}, {4, 4}}, {{19, 19}}}},
        // One move of plain numbers follows the first line that tells.
        {"3,4\n0,0, 1,1\n", {{{13, 14}}, {{10, 10}, {11, 11}}}},
        {"3,4\n5,5 6,6\n", {{{3, 4}}, {{5, 5}, {6, 6}}}},
        {"3,4\n5,6\n", {{{3, 4}}, {{5, 6}}}},
        // A negative number is an offset, and tells for the file.
        {"3,4\n-1,0\n", {{{13, 14}}, {{9, 10}}}},
        {"9,-10\n", {{{19, 0}}}},
        {"0,0, 1,1  # a comment\n2,2 3,3# another\n", {{{10, 10}, {11, 11}}, {{2, 2}, {3, 3}}}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(zapas::precti_zahajeni(p.text, "f"), p.zahajeni);
    }
}

// A file whose every line is one pair cannot say whether its pairs are
// cells or offsets: read as cells unless --openings-notation offset (posuny)
// is given, and a note says which. A file that tells, by any line, decides
// for itself and needs no note.
TEST(Openings, AFileOfSinglePairsIsReadAsAskedAndSaysHow) {
    struct Pripad {
        const char *text;
        bool posuny;
        std::vector<Zahajeni> zahajeni;
        const char *poznamka; // part of the note; "" for none
    };
    const Pripad pripady[] = {
        {"2,1\n0,0\n",
         false,
         {{{2, 1}}, {{0, 0}}},
         "f: its lines of one x,y pair do not say "
         "whether they are cells or offsets: read as "
         "cells (--openings-notation offset"},
        {"2,1\n0,0\n",
         true,
         {{{12, 11}}, {{10, 10}}},
         "read as offsets from the centre (--openings-notation offset)"},
        {"2,1\n0,0, 1,1\n", false, {{{12, 11}}, {{10, 10}, {11, 11}}}, ""},
        {"2,1\n3,3 4,4\n", true, {{{2, 1}}, {{3, 3}, {4, 4}}}, ""},
        {"k11\n", true, {{{10, 10}}}, ""},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(std::string(p.text) + (p.posuny ? " offset" : " cells"));
        std::string poznamka;
        EXPECT_EQ(zapas::precti_zahajeni(p.text, "f", 20, p.posuny, &poznamka), p.zahajeni);
        if (*p.poznamka == '\0')
            EXPECT_EQ(poznamka, "");
        else
            EXPECT_NE(poznamka.find(p.poznamka), std::string::npos) << poznamka;
    }
}

TEST(Openings, FaultsInTheJudgesFormatNameTheLine) {
    EXPECT_EQ(chyba("0,0, 1,1\n0,0, 1\n"),
              "f:2: an opening of dx,dy offsets needs an even count of numbers");
    EXPECT_EQ(chyba("0,0, 10,0\n"), "f:1: move offset 10,0 is off the board");
    EXPECT_EQ(chyba("-11,0\n"), "f:1: move offset -11,0 is off the board");
    EXPECT_EQ(chyba("0,99999999999999999999999, 1,1\n"),
              "f:1: move offset 0,999999 is off the board");
    EXPECT_EQ(chyba("0,0, 1,1, 0,0\n"), "f:1: move offset 0,0 is played twice");
    EXPECT_EQ(chyba("0,0, 0,1, 1,0, 1,1, 2,0, 2,1, 3,0, 3,1, 4,0\n"),
              "f:1: the opening already holds a five");
    // Not the judge's shape: read as cells, with the cells' messages.
    EXPECT_EQ(chyba("0,0,, 1,1\n"), "f:1: \"0,0,,\" is not a move such as 10,10");
    EXPECT_EQ(chyba("0,0, 1,1,\n"), "f:1: \"0,0,\" is not a move such as 10,10");
    EXPECT_EQ(chyba("# only\n"), "f: holds no opening");
}

TEST(Openings, PosNotationAndOffsetsFromTheCentreOfAnySize) {
    struct Pripad {
        const char *text;
        int rozmer;
        std::vector<Zahajeni> zahajeni;
    };
    const Pripad pripady[] = {
        // Column letter from a = 0, row number from 1 = 0.
        {"b7d6e6f7h2k5\n", 20, {{{1, 6}, {3, 5}, {4, 5}, {5, 6}, {7, 1}, {10, 4}}}},
        {"k11\n", 20, {{{10, 10}}}},
        {"a1t20\n", 20, {{{0, 0}, {19, 19}}}},
        {"K11J10  \r\n", 20, {{{10, 10}, {9, 9}}}},
        {"  b12C3 # a comment\n", 20, {{{1, 11}, {2, 2}}}},
        {"a10b1\n", 20, {{{0, 9}, {1, 0}}}},
        {"o15\n", 15, {{{14, 14}}}},
        {"v22\n", 22, {{{21, 21}}}},
        // A pos line decides nothing for the one-move lines: 3,4 is a cell
        // here, an offset from 10,10 once the offsets' line tells.
        {"k11\n3,4\n", 20, {{{10, 10}}, {{3, 4}}}},
        {"3,4\nk11\n0,0, 1,1\n", 20, {{{13, 14}}, {{10, 10}}, {{10, 10}, {11, 11}}}},
        // Offsets from size / 2 in both coordinates.
        {"0,0, 1,-1\n", 15, {{{7, 7}, {8, 6}}}},
        {"-7,-7, 7,7\n", 15, {{{0, 0}, {14, 14}}}},
        {"0,0, -11,10\n", 22, {{{11, 11}, {0, 21}}}},
        {"0,0, 1,1\n", 5, {{{2, 2}, {3, 3}}}},
        // Cells stay cells at every size.
        {"14,14 0,0\n", 15, {{{14, 14}, {0, 0}}}},
        {"21,0\n", 22, {{{21, 0}}}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(std::string(p.text) + " on " + std::to_string(p.rozmer));
        EXPECT_EQ(zapas::precti_zahajeni(p.text, "f", p.rozmer), p.zahajeni);
    }
}

TEST(Openings, EveryBadLineIsRefusedWithItsFileLineAndReason) {
    struct Pripad {
        const char *text;
        int rozmer;
        const char *zprava;
    };
    const Pripad pripady[] = {
        {"k11\nu1\n", 20, "f:2: move u1 is off the board"},
        {"b0\n", 20, "f:1: move b0 is off the board"},
        {"a21\n", 20, "f:1: move a21 is off the board"},
        {"p1\n", 15, "f:1: move p1 is off the board"},
        {"a99999999999\n", 20, "f:1: move a99999999999 is off the board"},
        {"b7d6B7\n", 20, "f:1: move B7 is played twice"},
        // Crosses on a1 to a5 (column 0, rows 0 to 4), circles beside them.
        {"a1b1a2b2a3b3a4b4a5\n", 20, "f:1: the opening already holds a five"},
        {"a1b1a2b2a3b3a4b4\n", 20, "no error"},
        {"b7,d6\n", 20, "f:1: pos notation holds letters and digits only, not \",\""},
        {"b7 d6\n", 20, "f:1: pos notation holds letters and digits only, not \" \""},
        {"b7\td6\n", 20, "f:1: pos notation holds letters and digits only, not \"\\t\""},
        {"ab7\n", 20,
         "f:1: \"a\" is not a move such as k11: a column letter, then a row number from 1"},
        {"k11k\n", 20,
         "f:1: \"k\" is not a move such as k11: a column letter, then a row number from 1"},
        // Offsets and cells off a smaller board.
        {"0,0, 8,0\n", 15, "f:1: move offset 8,0 is off the board"},
        {"0,0, -8,0\n", 15, "f:1: move offset -8,0 is off the board"},
        {"15,0\n", 15, "f:1: move 15,0 is off the board"},
        {"0,0, 3,0\n", 5, "f:1: move offset 3,0 is off the board"},
        // 26 stones on the 25 cells of 5 x 5.
        {"a1a2a3a4a5b1b2b3b4b5c1c2c3c4c5d1d2d3d4d5e1e2e3e4e5a1\n", 5,
         "f:1: the opening's 26 stones do not fit the 25 cells of a 5 x 5 board"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(chyba(p.text, p.rozmer), p.zprava);
    }
}

TEST(Openings, TheEightOrientationsOfAnOpeningInTheirOrder) {
    // b7 d6 h2: no rotation or reflection maps it onto itself. Worked by
    // hand with n = 19: a quarter turn clockwise takes x, y to n - y, x.
    const Zahajeni zahajeni = zapas::precti_zahajeni("b7d6h2\n", "f")[0];
    ASSERT_EQ(zahajeni, (Zahajeni{{1, 6}, {3, 5}, {7, 1}}));
    const Zahajeni natocena[8] = {
        {{1, 6}, {3, 5}, {7, 1}},       // as written
        {{13, 1}, {14, 3}, {18, 7}},    // a quarter turn clockwise
        {{18, 13}, {16, 14}, {12, 18}}, // a half turn
        {{6, 18}, {5, 16}, {1, 12}},    // a quarter turn anticlockwise
        {{18, 6}, {16, 5}, {12, 1}},    // left to right
        {{1, 13}, {3, 14}, {7, 18}},    // top to bottom
        {{6, 1}, {5, 3}, {1, 7}},       // about the diagonal from 0,0
        {{13, 18}, {14, 16}, {18, 12}}, // about the diagonal from 19,0
    };
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(zapas::natocene(zahajeni, k, 20), natocena[k]);
    }
    // On 15 x 15 (n = 14, the centre a cell, 7,7, that every orientation keeps).
    const Zahajeni na_15[8] = {
        {{1, 6}, {7, 7}},  {{8, 1}, {7, 7}}, {{13, 8}, {7, 7}}, {{6, 13}, {7, 7}},
        {{13, 6}, {7, 7}}, {{1, 8}, {7, 7}}, {{6, 1}, {7, 7}},  {{8, 13}, {7, 7}},
    };
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(zapas::natocene(Zahajeni{{1, 6}, {7, 7}}, k, 15), na_15[k]);
    }
    // Each opening in its 8 orientations in turn, then the next.
    const std::vector<Zahajeni> vsechna =
        zapas::ve_vsech_natocenich({zahajeni, Zahajeni{{0, 0}}}, 20);
    ASSERT_EQ(vsechna.size(), 16u);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(vsechna[static_cast<size_t>(k)], natocena[k]);
    const Zahajeni rohy[8] = {{{0, 0}},  {{19, 0}}, {{19, 19}}, {{0, 19}},
                              {{19, 0}}, {{0, 19}}, {{0, 0}},   {{19, 19}}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(vsechna[8 + static_cast<size_t>(k)], rohy[k]);
}

TEST(Openings, TheRandomOrderOfASeedIsFisherYatesOverItsOwnStream) {
    // Worked apart from this code, in Python: SplitMix64 started from the
    // state mix(seed) (mix: the generator's output function), then for i
    // from n - 1 down to 1, j = the bounded draw below i + 1 and openings i
    // and j swapped. The list holds opening perm[j] at place j.
    struct Pripad {
        uint64_t seminko;
        std::vector<int> poradi;
    };
    const Pripad pripady[] = {
        {1, {2, 1, 4, 3, 5, 0}},
        {2026, {1, 2, 0, 3, 4, 5}},
        {0, {6, 3, 2, 9, 8, 1, 4, 7, 0, 5}},
        {18446744073709551615u, {3, 1, 4, 2, 0}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.seminko);
        std::vector<Zahajeni> zahajeni, ocekavana;
        for (size_t i = 0; i < p.poradi.size(); ++i)
            zahajeni.push_back({{static_cast<int>(i), 0}, {0, 19}});
        for (const int i : p.poradi) ocekavana.push_back({{i, 0}, {0, 19}});
        zapas::zamichej(zahajeni, p.seminko);
        EXPECT_EQ(zahajeni, ocekavana);
    }
}

TEST(Openings, TheBuiltInSuiteIsTheShippedFileOfTwentyFourStoneOpenings) {
    std::ifstream soubor(GOMOKU_SADA, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(soubor), {}};
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(zapas::vychozi_sada(), text);
    const std::vector<Zahajeni> sada = zapas::precti_zahajeni(text, "suite");
    ASSERT_EQ(sada.size(), 20u);
    for (const Zahajeni &z : sada) {
        ASSERT_EQ(z.size(), 4u);
        for (const zapas::Pole p : z) { // near the centre: columns and rows 7 to 13
            EXPECT_GE(std::min(p.x, p.y), 7);
            EXPECT_LE(std::max(p.x, p.y), 13);
        }
        EXPECT_EQ(std::count(sada.begin(), sada.end(), z), 1);
    }
}

TEST(Openings, ASeedNamesTheStonesOfTheSharedTable) {
    // The page's test reads the same table.
    std::ifstream soubor(std::string(GOMOKU_ZDROJE) + "/tests/openings-of-seeds.txt",
                         std::ios::binary);
    int radku = 0;
    for (std::string radek; std::getline(soubor, radek);) {
        if (radek.empty() || radek[0] == '#') continue;
        SCOPED_TRACE(radek);
        std::istringstream cti(radek);
        int kamenu = 0;
        uint64_t seminko = 0, poradi = 0;
        char dvojtecka = 0;
        ASSERT_TRUE(cti >> kamenu >> seminko >> poradi >> dvojtecka && dvojtecka == ':');
        Zahajeni ocekavane;
        for (std::string bunka; cti >> bunka;) {
            zapas::Pole p{};
            ASSERT_EQ(std::sscanf(bunka.c_str(), "%d,%d", &p.x, &p.y), 2);
            ocekavane.push_back(p);
        }
        if (static_cast<int>(ocekavane.size()) == kamenu) {
            EXPECT_EQ(zapas::nahodne_zahajeni(kamenu, seminko, poradi), ocekavane);
        } else {
            try {
                zapas::nahodne_zahajeni(kamenu, seminko, poradi);
                ADD_FAILURE() << "the opening was not refused";
            } catch (const std::runtime_error &e) {
                EXPECT_NE(std::string(e.what()).find("only " + std::to_string(ocekavane.size()) +
                                                     " stones fit"),
                          std::string::npos)
                    << e.what();
            }
        }
        ++radku;
    }
    EXPECT_GE(radku, 10);
}

TEST(Openings, NeighbouringSeedsShareNoMoreOpeningsThanChance) {
    // The first 100 openings of seeds 1 to 100, random:4 (the default). Four
    // stones in the 8 x 8 centre can be played 64 * 63 * 62 * 61 ways (none
    // makes a five), so of the 10,000 * 9,999 / 2 pairs about 3.3 are equal
    // by chance; openings taken from seeds S + N would repeat by the
    // thousand.
    std::map<std::string, int> kolikrat; // by the opening's cells, as x,y
    for (uint64_t seminko = 1; seminko <= 100; ++seminko)
        for (uint64_t poradi = 0; poradi < 100; ++poradi) {
            std::string text;
            for (const zapas::Pole p : zapas::nahodne_zahajeni(4, seminko, poradi))
                text += zapas::text_pole(p) + " ";
            ++kolikrat[text];
        }
    long stejnych_dvojic = 0;
    for (const auto &[zahajeni, n] : kolikrat) stejnych_dvojic += n * (n - 1L) / 2;
    EXPECT_LE(stejnych_dvojic, 12);
}

} // namespace
