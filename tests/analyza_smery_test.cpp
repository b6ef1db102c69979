// The eight directions and the sixteen accumulations onto the score boards.
#include "support.h"

namespace {

using Vypln = void (*)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t);

// One accumulation and what is expected of it. The step is written out here rather than taken from
// the engine, so a function that walks the wrong way disagrees with its row.
struct Akumulace {
    const char *jmeno;
    Vypln vypln;
    bool krizek; // adds to hra_krizek, else to hra_kolecko
    int dx, dy;  // rows grow downwards
};

const Akumulace akumulace[] = {
    {"x_doprava", vypln_priority_x_doprava, true, +1, 0},
    {"x_doleva", vypln_priority_x_doleva, true, -1, 0},
    {"x_nahoru", vypln_priority_x_nahoru, true, 0, -1},
    {"x_dolu", vypln_priority_x_dolu, true, 0, +1},
    {"x_doprava_nahoru", vypln_priority_x_doprava_nahoru, true, +1, -1},
    {"x_doprava_dolu", vypln_priority_x_doprava_dolu, true, +1, +1},
    {"x_doleva_nahoru", vypln_priority_x_doleva_nahoru, true, -1, -1},
    {"x_doleva_dolu", vypln_priority_x_doleva_dolu, true, -1, +1},
    {"o_doprava", vypln_priority_o_doprava, false, +1, 0},
    {"o_doleva", vypln_priority_o_doleva, false, -1, 0},
    {"o_nahoru", vypln_priority_o_nahoru, false, 0, -1},
    {"o_dolu", vypln_priority_o_dolu, false, 0, +1},
    {"o_doprava_nahoru", vypln_priority_o_doprava_nahoru, false, +1, -1},
    {"o_doprava_dolu", vypln_priority_o_doprava_dolu, false, +1, +1},
    {"o_doleva_nahoru", vypln_priority_o_doleva_nahoru, false, -1, -1},
    {"o_doleva_dolu", vypln_priority_o_doleva_dolu, false, -1, +1},
};

using AccumulationTest = StavTest;

// Each increment a power of two, so every cell shows which ones it received.
void vypln_mocniny(Vypln vypln) { vypln(1, 2, 4, 8, 16, 32, 64); }

TEST_F(AccumulationTest, EachMemberAddsPositionsMinusTwoToPlusFourOfItsOwnLineAndBoard) {
    // The middle cursor keeps the seven positions on the board; the others lose some in certain
    // directions. From (0,5) leftwards only -2, -1 and 0 remain, so (2,5) gets 1, (1,5) gets 2 and
    // (0,5) gets 4.
    const int kurzory[][2] = {{10, 10}, {0, 5}, {19, 0}, {0, 0}, {19, 19}, {1, 18}, {17, 2}};
    for (const Akumulace &a : akumulace) {
        for (const auto &kurzor : kurzory) {
            SCOPED_TRACE(std::string(a.jmeno) + " at " + std::to_string(kurzor[0]) + "," +
                         std::to_string(kurzor[1]));
            // The functions add to what a cell already holds, so sums left by the previous cursor
            // would spoil the exact comparison.
            vynuluj_stav();
            x = static_cast<uint16_t>(kurzor[0]);
            y = static_cast<uint16_t>(kurzor[1]);
            vypln_mocniny(a.vypln);
            uint16_t ocekavana[ROZMER][ROZMER] = {};
            for (int k = -2; k <= 4; ++k) {
                const int bx = kurzor[0] + k * a.dx, by = kurzor[1] + k * a.dy;
                // A position off the board is expected nowhere; the scan of the 400 cells below
                // would also catch one that slid into the neighbouring column.
                if (bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER)
                    ocekavana[bx][by] = static_cast<uint16_t>(1 << (k + 2));
            }
            const auto &vlastni = a.krizek ? hra_krizek : hra_kolecko;
            const auto &druha = a.krizek ? hra_kolecko : hra_krizek;
            for (int bx = 0; bx < ROZMER; ++bx)
                for (int by = 0; by < ROZMER; ++by) {
                    EXPECT_EQ(vlastni[bx][by], ocekavana[bx][by]) << bx << "," << by;
                    EXPECT_EQ(druha[bx][by], 0) << bx << "," << by;
                    EXPECT_EQ(plocha[bx][by], 0);
                }
            EXPECT_EQ(x, kurzor[0]);
            EXPECT_EQ(y, kurzor[1]);
        }
    }
}

TEST_F(AccumulationTest, WorkedCellsLandWhereTheNamesSay) {
    x = y = 10;
    // Position k lies at (10 - k, 10 + k): -2 gives (12,8), behind the cursor, and +4 gives
    // (6,14).
    vypln_priority_x_doleva_dolu(1, 2, 4, 8, 16, 32, 64);
    EXPECT_EQ(hra_krizek[12][8], 1);
    EXPECT_EQ(hra_krizek[11][9], 2);
    EXPECT_EQ(hra_krizek[9][11], 8);
    EXPECT_EQ(hra_krizek[6][14], 64);
    vypln_priority_o_nahoru(1, 2, 4, 8, 16, 32, 64);
    EXPECT_EQ(hra_kolecko[10][12], 1);
    EXPECT_EQ(hra_kolecko[10][6], 64);
    x = 0;
    y = 5;
    // At column 0 positions -2 and -1 fall off the board, and their increments are 0 here; the
    // first points land one cell to the right.
    vypln_priority_x_doprava(0, 0, 0, 10, 9, 8, 7);
    EXPECT_EQ(hra_krizek[1][5], 10);
    EXPECT_EQ(hra_krizek[4][5], 7);
}

TEST_F(AccumulationTest, AdditionsWrapModulo65536WithoutSaturating) {
    x = y = 10;
    hra_krizek[11][10] = 65535;
    hra_krizek[12][10] = 32767;
    hra_kolecko[10][10] = 65000;
    // 65535 + 2 = 65537 leaves 1, while 32767 + 1 gives 32768: the cells count as unsigned and do
    // not turn negative.
    vypln_priority_x_doprava(0, 0, 0, 2, 1, 0, 0);
    vypln_priority_o_doprava(0, 0, 3500, 0, 0, 0, 0);
    EXPECT_EQ(hra_krizek[11][10], 1);
    EXPECT_EQ(hra_krizek[12][10], 32768);
    EXPECT_EQ(hra_kolecko[10][10], (65000 + 3500) % 65536);
    // Twenty additions of 3500 pass 65535 and keep only the remainder.
    for (int i = 0; i < 20; ++i) vypln_priority_x_nahoru(0, 0, 0, 3500, 0, 0, 0);
    // 70000 - 65536 = 4464, on the cell one step above the cursor.
    EXPECT_EQ(hra_krizek[10][9], 20 * 3500 % 65536);
}

// pozice_na_plose counts from the cursor in x and y. From (3,4), two steps up-right and minus two
// steps down-left meet in (5,2), since the directions are opposite; four steps up still reach row
// 0, the fifth leaves the board.
TEST(Geometry, LinePositionsFollowTheSteps) {
    x = 3;
    y = 4;
    int bx, by;
    EXPECT_TRUE(pozice_na_plose(DOPRAVA_NAHORU, 2, bx, by));
    EXPECT_EQ(bx, 5);
    EXPECT_EQ(by, 2);
    EXPECT_TRUE(pozice_na_plose(DOLEVA_DOLU, -2, bx, by));
    EXPECT_EQ(bx, 5);
    EXPECT_EQ(by, 2);
    EXPECT_FALSE(pozice_na_plose(DOLEVA, 4, bx, by));
    EXPECT_FALSE(pozice_na_plose(NAHORU, 5, bx, by));
    EXPECT_TRUE(pozice_na_plose(NAHORU, 4, bx, by));
    // This test does not use the fixture, so it puts the shared cursor back itself.
    x = y = 0;
}

} // namespace
