// The move driver on the game state: the scans and the final choice.
#include "support.h"

namespace {

using DriverTest = StavTest;

// Runs the search for the best cell and turns its outcome into a value: the exit code when the
// search ended the run, nothing when it came back to its caller.
std::optional<int> nejlepsi() { return konec_behu(najdi_nejlepsi); }

TEST_F(DriverTest, TheHighestSummedScoreWinsAndTiesGoToTheFirstCellInScanOrder) {
    hra_krizek[7][3] = 100;
    hra_kolecko[3][3] = 60;
    hra_krizek[3][3] = 40; // (3,3) sums to 100 too and comes first in row 3
    // This cell has a smaller x than (3,3) but lies in row 4. The scan goes row by row, so it
    // comes later and loses the tie; a scan by columns would have answered 2,4.
    hra_krizek[2][4] = 100;
    hra_kolecko[19][19] = 99;
    EXPECT_EQ(nejlepsi(), std::nullopt);
    EXPECT_EQ(tah_v_souboru(), "3,3");
    // The search walks the board with the shared cursor x, y and leaves both at 20, one past the
    // last cell, so neither is a valid index afterwards.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);
}

TEST_F(DriverTest, SumsWrapModulo65536BeforeTheyAreCompared) {
    hra_krizek[1][1] = 65535;
    hra_kolecko[1][1] = 2; // sums to 1
    hra_krizek[18][2] = 30000;
    hra_kolecko[18][2] = 30000; // 60000: compared unsigned, above 32767
    // This would win if the sums were compared as signed 16-bit values, since 60000 would then
    // read as -5536.
    hra_krizek[5][5] = 32767;
    EXPECT_EQ(nejlepsi(), std::nullopt);
    EXPECT_EQ(tah_v_souboru(), "18,2");
}

TEST_F(DriverTest, AScoreAtTheFirstCellIsTheStartingBest) {
    // The corner's sum is what later cells have to beat. The equal 500 at (9,9) does not replace
    // it.
    hra_krizek[0][0] = 500;
    hra_krizek[9][9] = 500;
    EXPECT_EQ(nejlepsi(), std::nullopt);
    EXPECT_EQ(tah_v_souboru(), "0,0");
}

TEST_F(DriverTest, WithEverySumZeroACircleOnTheBoardSendsTheMoveToTheFirstEmptyCell) {
    Kresba kresba = prazdna_kresba();
    kresba[0] = "xoxoxoxoxoxoxoxoxoxo";
    kresba[1] = "xx-o----------------";
    nastav_plochu(kresba);
    // Ten circles in row 0 and one in row 1. The count is set by hand because the search is called
    // directly here, and it is what separates this case from the one without circles.
    pocet_kolecek = 11;
    EXPECT_EQ(nejlepsi(), 5);
    EXPECT_EQ(tah_v_souboru(), "2,1");
    // Sums that wrap to exactly 0 count as zero too.
    vynuluj_stav();
    // The reset cleared the board and the count, so both are set again. 65535 + 1 is 65536, which
    // wraps to 0.
    nastav_plochu(kresba);
    pocet_kolecek = 11;
    hra_krizek[4][4] = 65535;
    hra_kolecko[4][4] = 1;
    EXPECT_EQ(nejlepsi(), 5);
    EXPECT_EQ(tah_v_souboru(), "2,1");
}

TEST_F(DriverTest, WithEverySumZeroAndNoCircleTheMoveIsTheCorner) {
    Kresba kresba = prazdna_kresba();
    kresba[0] = "xx------------------";
    nastav_plochu(kresba);
    EXPECT_EQ(nejlepsi(), std::nullopt);
    // A cross already stands on 0,0, so the answer is the starting best left as it was, not the
    // result of a search for an empty cell.
    EXPECT_EQ(tah_v_souboru(), "0,0");
}

TEST_F(DriverTest, AFullBoardLeavesTheCornerEvenWithCircles) {
    Kresba kresba;
    for (int r = 0; r < ROZMER; ++r)
        kresba[r] = r % 4 < 2 ? "xxoxxoxxoxxoxxoxxoxx" : "ooxooxooxooxooxooxoo";
    nastav_plochu(kresba);
    // The count need not match the drawing; being above zero is what sets this case apart. With no
    // empty cell to find, the run does not end with code 5.
    pocet_kolecek = 1;
    EXPECT_EQ(nejlepsi(), std::nullopt);
    EXPECT_EQ(tah_v_souboru(), "0,0");
}

TEST_F(DriverTest, ALoneCrossScoresItsEightLinesFromBothSides) {
    // Each neighbour is +1 of one line (15) and -1 of the opposite one (15);
    // two away +2 (14) and -2 (12); then +3 (13) and +4 (12).
    Kresba kresba = prazdna_kresba();
    kresba[10][10] = 'x';
    nastav_plochu(kresba);
    analyzuj(KRIZEK);
    const uint16_t podle_vzdalenosti[] = {0, 30, 26, 13, 12};
    int nenulovych = 0;
    for (int bx = 0; bx < ROZMER; ++bx)
        for (int by = 0; by < ROZMER; ++by) {
            const int ddx = bx - 10, ddy = by - 10;
            const int d = std::max(std::abs(ddx), std::abs(ddy));
            // The cell (12,11) is 2 and 1 away, on no line through the cross, so it must stay 0.
            const bool na_primce = ddx == 0 || ddy == 0 || std::abs(ddx) == std::abs(ddy);
            const uint16_t ocekavano = na_primce && d >= 1 && d <= 4 ? podle_vzdalenosti[d] : 0;
            EXPECT_EQ(hra_krizek[bx][by], ocekavano) << bx << "," << by;
            EXPECT_EQ(hra_kolecko[bx][by], 0);
            nenulovych += hra_krizek[bx][by] != 0;
        }
    // Eight directions with four cells each. From (10,10) the lines reach 6 to 14, so the edge
    // cuts none of them.
    EXPECT_EQ(nenulovych, 32);
    analyzuj(KOLECKO); // there is no circle: nothing changes
    EXPECT_EQ(hra_kolecko[9][9], 0);
    EXPECT_EQ(hra_krizek[9][9], 30);
}

TEST_F(DriverTest, TheSideToMoveSearchesItsOwnFiveFirst) {
    Kresba kresba = prazdna_kresba();
    // Crosses at 2, 3, 5 and 6 lack only 4,3 for a five; the circles of row 12 at 7, 8, 10 and 11
    // lack only 9,12. Both fives are open at once, so the answer depends on the side to move
    // alone.
    kresba[3] = "--xx-xx-------------";
    kresba[12] = "-------oo-oo--------";
    for (const auto &[strana, ocekavany] :
         std::vector<std::pair<signed char, std::string>>{{'x', "4,3"}, {'o', "9,12"}}) {
        vynuluj_stav();
        nastav_plochu(kresba);
        zacatek = strana;
        EXPECT_EQ(konec_behu(centralni_analyza), 3);
        EXPECT_EQ(tah_v_souboru(), ocekavany);
    }
}

TEST_F(DriverTest, WithoutASideNoScanRuns) {
    Kresba kresba = prazdna_kresba();
    kresba[3] = "--xx-xx-------------";
    nastav_plochu(kresba);
    // The side is matched by its exact lower-case letter, so a capital stands for neither side.
    // The open five at 4,3 is then neither played nor scored.
    zacatek = 'X';
    EXPECT_EQ(konec_behu(centralni_analyza), std::nullopt);
    EXPECT_EQ(tah_v_souboru(), "0,0");
    EXPECT_EQ(hra_krizek[4][3], 0);
}

TEST_F(DriverTest, TheOpeningRuleIsTheCrossSidesOnAnEmptyBoard) {
    pocet_mezer = 400;
    zapis_soubor("tah.dat", "x\r\n");
    EXPECT_EQ(konec_behu(je_prazdne), 2);
    EXPECT_EQ(tah_v_souboru(), "10,10");
    EXPECT_EQ(zacatek, 'x');
    // The opening move has overwritten the side letter in tah.dat, so the file is written anew
    // before each call.
    zapis_soubor("tah.dat", "o");
    EXPECT_EQ(konec_behu(je_prazdne), std::nullopt);
    EXPECT_EQ(zacatek, 'o');
    pocet_mezer = 399;
    zapis_soubor("tah.dat", "x");
    EXPECT_EQ(konec_behu(je_prazdne), std::nullopt);
    // The file still holds the side letter, which shows that no move was written: one occupied
    // cell (399 free of 400) is enough to switch the opening rule off.
    EXPECT_EQ(tah_v_souboru(), "x");
}

} // namespace
