// Openings files in both formats: cells, and the tournament judge's offsets
// from the centre; the random openings a seed names.
#include "zahajeni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using zapas::Zahajeni;

std::string chyba(const std::string &text) {
    try {
        zapas::precti_zahajeni(text, "f");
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
