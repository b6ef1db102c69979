// The game state and the file exchange, on the state itself.
#include "support.h"

namespace {

using StateTest = StavTest;

// Reads "PLOCHA.dat" as the engine's main does; the exit code if rejected.
std::optional<int> nacti(const std::string &obsah) {
    // The three steps below work on one shared open file, so their order matters. A nullopt means
    // that they ran to the end; a rejected board ends the run with its exit code.
    zapis_soubor("PLOCHA.dat", obsah);
    return konec_behu([] {
        otevri("PLOCHA.dat", 'r');
        nacti_plochu();
        zavri();
    });
}

Kresba ukazkova_kresba() {
    Kresba kresba = prazdna_kresba();
    kresba[0] = "x------------------o";
    // The pair in row 7 and the cross at (18,19) tell columns from rows: the four corners alone
    // would read the same with the two swapped.
    kresba[7] = "-----xo-------------";
    kresba[19] = "o-----------------xx";
    return kresba;
}

TEST_F(StateTest, ClearingEmptiesAllThreeBoardsAndLeavesTheCursorPastTheEnd) {
    plocha[3][4] = KRIZEK;
    hra_krizek[19][19] = 7;
    hra_kolecko[0][0] = 65535;
    tah = PRIORITY{5, 6, 0};
    pocet_mezer = 12;
    nulovani_poli();
    for (int bx = 0; bx < ROZMER; ++bx)
        for (int by = 0; by < ROZMER; ++by) {
            EXPECT_EQ(plocha[bx][by], 0);
            EXPECT_EQ(hra_krizek[bx][by], 0);
            EXPECT_EQ(hra_kolecko[bx][by], 0);
        }
    // 20 is one past the last index, 19, so x and y name no cell until they are set again.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(tah.x, 5); // only the boards are cleared
    EXPECT_EQ(pocet_mezer, 12);
}

TEST_F(StateTest, BoardCellsArePlacedColumnFirstWithRowZeroFirst) {
    ASSERT_EQ(nacti(soubor_plochy(ukazkova_kresba())), std::nullopt);
    EXPECT_EQ(plocha[0][0], KRIZEK);
    EXPECT_EQ(plocha[19][0], KOLECKO);
    EXPECT_EQ(plocha[5][7], KRIZEK);
    EXPECT_EQ(plocha[6][7], KOLECKO);
    EXPECT_EQ(plocha[0][19], KOLECKO);
    EXPECT_EQ(plocha[18][19], KRIZEK);
    EXPECT_EQ(plocha[1][0], PRAZDNO);
    EXPECT_EQ(pocet_krizku, 4);
    EXPECT_EQ(pocet_kolecek, 3);
    // The three counts share out the whole board: 400 - 4 - 3 = 393.
    EXPECT_EQ(pocet_mezer, 393);
}

TEST_F(StateTest, EveryLayoutOfTheSameCellsGivesTheSameBoard) {
    const Kresba kresba = ukazkova_kresba();
    std::string jeden_radek, s_mezerami, crlf, rozdelene;
    for (const std::string &radek : kresba) {
        jeden_radek += radek;
        for (char znak : radek) s_mezerami += std::string(1, znak) + " \t";
        crlf += radek + "\r\n";
        rozdelene += radek.substr(0, 7) + "\n" + radek.substr(7) + "\r\n";
    }
    // Capitals, digits and blanks are no cells, so the extra lines here add none. Byte 26 ends the
    // text: the four crosses after it would otherwise make 404 cells.
    const std::vector<std::pair<const char *, std::string>> pripady = {
        {"one line", jeden_radek},
        {"blanks and tabs between cells", s_mezerami},
        {"CR LF line ends", crlf},
        {"rows split over lines", rozdelene},
        {"digits and upper case between cells", "X1O2\n" + jeden_radek + "\nEND 99"},
        {"byte 26 after the last cell", crlf + "\x1a" + "xxxx"},
    };
    for (const auto &[popis, obsah] : pripady) {
        SCOPED_TRACE(popis);
        vynuluj_stav();
        ASSERT_EQ(nacti(obsah), std::nullopt);
        for (int by = 0; by < ROZMER; ++by)
            for (int bx = 0; bx < ROZMER; ++bx) {
                const char ocekavano = kresba[by][bx];
                EXPECT_EQ(plocha[bx][by], ocekavano == 'x'   ? 1
                                          : ocekavano == 'o' ? 2
                                                             : 0)
                    << "cell " << bx << "," << by;
            }
    }
}

TEST_F(StateTest, ALetterOInAHeadingIsTheFirstCell) {
    // "Board:" holds an 'o'; with the 400 cells after it the count is 401.
    EXPECT_EQ(nacti("Board:\n" + soubor_plochy(prazdna_kresba())), 1);
    // Without one cell at the end the heading's circle shifts everything on.
    std::string bez_posledni = soubor_plochy(prazdna_kresba());
    // The text ends in a line end, so the last cell is the second character from the end. The 399
    // cells left and the heading's circle make 400 again, and the drawing's cell (0,0) lands in
    // (1,0).
    bez_posledni.erase(bez_posledni.size() - 2, 1);
    vynuluj_stav();
    ASSERT_EQ(nacti("Board:\n" + bez_posledni), std::nullopt);
    EXPECT_EQ(plocha[0][0], KOLECKO);
    EXPECT_EQ(pocet_kolecek, 1);
}

TEST_F(StateTest, BoardsWithoutExactly400CellsAreRejected) {
    const std::string plna = soubor_plochy(prazdna_kresba());
    std::string pulka = plna;
    // A row takes 21 bytes with its line end, so offset 210 is the start of row 10; the cells
    // after byte 26 do not count.
    pulka.insert(210, "\x1a"); // after 200 cells and 10 line ends
    const std::vector<std::pair<const char *, std::string>> pripady = {
        {"399 cells", std::string(399, '-')},
        {"401 cells", std::string(401, '-')},
        {"65936 cells, which a 16-bit count would take for 400", std::string(65936, 'x')},
        {"upper case", std::string(200, 'X') + std::string(200, 'O')},
        {"empty file", ""},
        {"byte 26 after 200 cells", pulka},
    };
    for (const auto &[popis, obsah] : pripady) {
        SCOPED_TRACE(popis);
        vynuluj_stav();
        // Taking the output empties it, so the comparison below sees only what this case prints.
        vystup();
        EXPECT_EQ(nacti(obsah), 1);
        EXPECT_EQ(vystup(), "Spatna vstupni data!");
    }
}

TEST_F(StateTest, OpenAndCloseReportTheirResults) {
    vystup();
    // Opening gives 1 or 10 and closing 2 or 20, the larger number for the failure.
    EXPECT_EQ(otevri("missing.dat", 'r'), 10);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(zavri(), 20); // nothing opened, so nothing could be closed
    EXPECT_EQ(otevri("new.dat", 'w'), 1);
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(zavri(), 2);
    EXPECT_EQ(otevri("new.dat", 'r'), 1);
    EXPECT_EQ(zavri(), 2);
    EXPECT_EQ(otevri("new.dat", 'a'), 1); // neither mode: nothing is opened
    EXPECT_EQ(f, nullptr);
    // The messages follow one another with no line end between them, and the calls that succeed
    // add nothing.
    EXPECT_EQ(vystup(), "Soubor missing.dat se nepodarilo otevrit nebo neexistuje."
                        "Soubor se nepodarilo uzavrit.");
}

TEST_F(StateTest, TheSideToMoveIsTheFirstCharacterUnderTheTextRules) {
    // The result is a signed char, so byte 0xFF reads as -1, the same as an empty file or one that
    // starts with byte 26. A lone carriage return in front is skipped; with two before a line end,
    // the line end is what comes out.
    const std::vector<std::pair<std::string, signed char>> pripady = {
        {"x", 'x'},
        {"o\n", 'o'},
        {"X", 'X'},
        {"O", 'O'},
        {"", -1},
        {"\x1a"
         "x",
         -1},
        {"\rx", 'x'},
        {"\r\r\no", '\n'},
        {"xo", 'x'},
        {"\xff", -1},
        {"\x80", -128},
    };
    for (const auto &[obsah, ocekavano] : pripady) {
        // Printed this way, control bytes show as escapes in a failure's trace.
        SCOPED_TRACE(testing::PrintToString(obsah));
        zapis_soubor("tah.dat", obsah);
        EXPECT_EQ(kdo_zacina(), ocekavano);
        // The file is closed again by the time the side is returned.
        EXPECT_EQ(f, nullptr);
    }
}

TEST_F(StateTest, AMissingSideFileReadsAsNoSideAndReportsBothFailures) {
    vystup();
    // The close is still tried after the failed open, hence the second message; the result is the
    // one an empty file gives.
    EXPECT_EQ(kdo_zacina(), -1);
    EXPECT_EQ(vystup(), "Soubor tah.dat se nepodarilo otevrit nebo neexistuje."
                        "Soubor se nepodarilo uzavrit.");
}

TEST_F(StateTest, TheMoveIsWrittenAsColumnCommaRowWithNothingAfter) {
    const std::vector<std::pair<PRIORITY, std::string>> pripady = {
        {{0, 0, 0}, "0,0"}, {{10, 10, 0}, "10,10"}, {{19, 3, 0}, "19,3"}, {{4, 17, 0}, "4,17"}};
    // The old text is longer than the moves, so a write that did not cut the file would leave its
    // tail. The pairs test this among themselves too: 19,3 written over 10,10 would read 19,30.
    zapis_soubor("tah.dat", "o and a long tail that must go");
    for (const auto &[zapsany, text] : pripady) {
        // zapis_tahu takes no argument: the move reaches it through tah, whose third field does
        // not show in the text.
        tah = zapsany;
        zapis_tahu();
        EXPECT_EQ(tah_v_souboru(), text);
    }
}

} // namespace
