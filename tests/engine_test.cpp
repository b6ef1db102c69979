// The built engine run as a game manager runs it: a fresh directory with the
// two files, no arguments; then standard output, the exit code and the bytes
// of "tah.dat".
#include "support.h"

namespace {

// Expects a whole run at once. EXPECT rather than ASSERT lets all three differences show together.
// An empty optional for the move matches only a missing "tah.dat", while "" matches a file that
// exists with no bytes. Leaving out the output demands that the engine printed nothing.
void ocekavej(const Beh &beh, int kod, const std::optional<std::string> &tah,
              const std::string &vystup = "") {
    EXPECT_EQ(beh.kod, kod);
    EXPECT_EQ(beh.tah, tah);
    EXPECT_EQ(beh.vystup, vystup);
}

// The cross stands at column 10, row 10. Moves are written column first, so its upper left
// neighbour is "9,9".
Kresba jeden_krizek() {
    Kresba kresba = prazdna_kresba();
    kresba[10] = "----------x---------";
    return kresba;
}

// An empty board but for row 5.
Kresba s_radkem_5(const char *radek) {
    Kresba kresba = prazdna_kresba();
    kresba[5] = radek;
    return kresba;
}

// A board and the side to move: the exit code and the move of the rule that
// decides it.
TEST(Engine, EachPositionGetsTheMoveAndExitCodeOfItsRule) {
    Kresba obe_ctverice = ctyri_s_mezerou();
    // Four circles in columns 10 to 13 leave 14,14 free to complete them, so each side has a
    // winning move and the side to move must decide which is played.
    obe_ctverice[14] = "----------oooo------";
    Kresba plna;
    // No cell is free and nobody has five: runs are at most two long in rows and columns, and at
    // most four on diagonals.
    for (int r = 0; r < ROZMER; ++r)
        plna[r] = r % 4 < 2 ? "xxoxxoxxoxxoxxoxxoxx" : "ooxooxooxooxooxooxoo";
    // Each cross sees the pair as _ _ X X _ _ _ (250 at -1, +2 and +3) looking
    // away from its partner's side, and X _ _ _ _ (10 at +1) looking past it:
    // (4,5) and (7,5) both sum to 250 + 250 + 10; (4,5) comes first.
    const Kresba dvojice = s_radkem_5("-----xx-------------");
    struct Pripad {
        const char *popis;
        Kresba kresba;
        const char *strana;
        int kod;
        const char *tah;
    };
    // For a four with a gap the exit code is the distance from the start stone plus one: in
    // "---xxx-x" the start is column 3 and the gap column 6, so 3 + 1 = 4. At the right edge the
    // start stone is column 19 and the gap 15, giving 4 + 1 = 5.
    const std::vector<Pripad> pripady = {
        {"a lone cross, circles to move: the first of its equal neighbours", jeden_krizek(), "o", 0,
         "9,9"},
        {"four and a gap: completed by its side", ctyri_s_mezerou(), "x", 3, "5,5"},
        {"four and a gap: blocked by the other", ctyri_s_mezerou(), "o", 3, "5,5"},
        // The exit code tells how far from the start stone the gap lay.
        {"the gap three cells from the start stone", s_radkem_5("---xxx-x------------"), "x", 4,
         "6,5"},
        {"the gap four cells from the start stone", s_radkem_5("---xxxx-------------"), "x", 5,
         "7,5"},
        {"the gap four cells from the start stone, at the edge", s_radkem_5("----------------xxxx"),
         "x", 5, "15,5"},
        {"both sides hold four: circles complete their own", obe_ctverice, "o", 5, "14,14"},
        {"both sides hold four: crosses complete their own", obe_ctverice, "x", 3, "5,5"},
        {"the empty board: the opening move is the crosses'", prazdna_kresba(), "x", 2, "10,10"},
        {"the empty board, circles to move: no opening", prazdna_kresba(), "o", 0, "0,0"},
        {"a full board gives the corner", plna, "x", 0, "0,0"},
        {"a full board gives the corner, circles to move", plna, "o", 0, "0,0"},
        {"a pair is extended at its first open end", dvojice, "o", 0, "4,5"},
        {"a pair is extended at its first open end, crosses to move", dvojice, "x", 0, "4,5"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        ocekavej(spust_engine(soubor_plochy(p.kresba), p.strana), p.kod, p.tah);
    }
}

TEST(Engine, WithoutASideToMoveOnlyTheFinalChoiceRuns) {
    Kresba s_kolecky = ctyri_s_mezerou();
    // The corner circle moves the choice from "0,0" to "1,0" and the code from 0 to 5. The open
    // four is on both boards, and neither answer touches its gap at 5,5.
    s_kolecky[0] = "o-------------------";
    // None of these names a side: capitals do not count, and byte 26 ends the text before the x is
    // reached.
    for (const char *strana : {"X", "O", "", "\n",
                               "\x1a"
                               "x",
                               "-"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(strana)));
        ocekavej(spust_engine(soubor_plochy(s_kolecky), std::string(strana)), 5, "1,0");
        ocekavej(spust_engine(soubor_plochy(ctyri_s_mezerou()), std::string(strana)), 0, "0,0");
    }
}

TEST(Engine, EveryLayoutAndTextRuleReadsTheSameBoard) {
    std::string jeden_radek, crlf;
    for (const std::string &radek : ctyri_s_mezerou()) {
        jeden_radek += radek;
        crlf += radek + "\r\n";
    }
    const std::vector<std::pair<const char *, std::string>> pripady = {
        {"one line", jeden_radek},
        {"CR LF", crlf},
        {"CR LF and byte 26 with junk after it", crlf + "\x1a"
                                                        "xxxxxxx"},
        {"upper case and digits around", "X O 12\n" + crlf + "END"},
    };
    for (const auto &[popis, obsah] : pripady) {
        SCOPED_TRACE(popis);
        // The side file carries a line end here too, which must not hide the x.
        ocekavej(spust_engine(obsah, "x\r\n"), 3, "5,5");
    }
}

TEST(Engine, ABoardWithoutExactly400CellsIsRejectedAndTheSideFileKept) {
    std::string pulka = soubor_plochy(ctyri_s_mezerou());
    // With one line end byte per row, ten rows take 10 * 21 = 210 bytes, so the cut falls between
    // rows.
    pulka.insert(210, "\x1a");
    // 65936 is 65536 + 400, so a count kept in 16 bits would wrap to 400 and accept the board. The
    // heading "Gomoku" adds two circles, making 402 cells.
    const std::vector<std::pair<const char *, std::string>> pripady = {
        {"399 cells", std::string(399, '-')},
        {"401 cells", std::string(401, '-')},
        {"65936 cells", std::string(65936, '-')},
        {"65936 cells of both sides", std::string(32968, 'x') + std::string(32968, 'o')},
        {"upper case", std::string(400, 'X')},
        {"a heading with a letter o", "Gomoku\n" + soubor_plochy(ctyri_s_mezerou())},
        {"byte 26 after 200 cells", pulka},
        {"empty", ""},
    };
    for (const auto &[popis, obsah] : pripady) {
        SCOPED_TRACE(popis);
        // The side file must come back byte for byte, since a rejected board gets no move.
        ocekavej(spust_engine(obsah, "x\n"), 1, "x\n", SPATNA_DATA);
    }
}

TEST(Engine, AFailedWriteIsReportedAndTheExitCodeStands) {
    Kresba kresba = prazdna_kresba();
    kresba[5] = "---xxx-x------------";
    // Codes 4, 2 and 0 come from a gap, the opening and an ordinary move, so the failure is shown
    // to leave each kind of result alone. "tah.dat" is expected empty, unlike after a rejected
    // board.
    ocekavej(spust_engine(soubor_plochy(kresba), "x", true), 4, "", NEUZAVRENO);
    ocekavej(spust_engine(soubor_plochy(prazdna_kresba()), "x", true), 2, "", NEUZAVRENO);
    ocekavej(spust_engine(soubor_plochy(jeden_krizek()), "o", true), 0, "", NEUZAVRENO);
}

} // namespace
