// The bridge's BOARD, line by line: every spelling of a stone that the
// protocol's numbers allow is read as the plain one, every other line is
// refused with its own text, and a board of 380 stones is placed whole.
#include "support.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The bridge fed a whole session from a file; the last line of its answer
// that is no MESSAGE, and its exit code.
std::pair<std::string, int> odpoved_na(const std::string &vstup) {
    Adresar adresar;
    const std::string soubor = adresar.soubor("vstup");
    zapis_soubor(soubor, vstup);
    int roura[2];
    if (pipe2(roura, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int fd = open(soubor.c_str(), O_RDONLY | O_CLOEXEC);
    Start start;
    start.argv = slova_prikazu("GOMOKU_PBRAIN", PBRAIN);
    start.vstup = fd;
    start.vystup = roura[1];
    start.prostredi = {"GOMOKU_MOVE"}; // the bridge decides in-process
    start.alarm_s = 10;
    const pid_t dite = spust(start);
    close(fd);
    close(roura[1]);
    const std::string vystup = precti_do_konce(roura[0]);
    const int stav = pockej(dite);
    std::string posledni;
    size_t zacatek = 0;
    for (size_t lf; (lf = vystup.find('\n', zacatek)) != std::string::npos; zacatek = lf + 1) {
        std::string radek = vystup.substr(zacatek, lf - zacatek);
        if (!radek.empty() && radek.back() == '\r') radek.pop_back();
        if (radek.rfind("MESSAGE", 0) != 0) posledni = radek;
    }
    return {posledni, WIFEXITED(stav) ? WEXITSTATUS(stav) : -1};
}

std::string s_board(const std::vector<std::string> &radky) {
    std::string vstup = "START 20\nBOARD\n";
    for (const std::string &radek : radky) vstup += radek + "\n";
    return vstup + "DONE\nEND\n";
}

// The bridge's crosses at columns 3, 4, 6 and 7 of row 5 and four circles of
// the opponent at the left edge: the bridge completes its five at 5,5. The
// first cross is given by the case.
std::vector<std::string> ctverice(const std::string &prvni) {
    return {prvni, "4,5,1", "6,5,1", "7,5,1", "0,0,2", "0,2,2", "0,4,2", "0,6,2"};
}

TEST(BridgeBoard, EverySpellingOfAStoneIsReadAsThePlainOne) {
    for (const std::string &prvni :
         {std::string("3,5,1"), std::string(" 3 , 5 , 1 "), std::string("\t3\t,\t5,1"),
          std::string("03,05,1"), std::string("000000003,5,000000001"), std::string("3,5,1\r")}) {
        SCOPED_TRACE(testing::PrintToString(prvni));
        EXPECT_EQ(odpoved_na(s_board(ctverice(prvni))), std::make_pair(std::string("5,5"), 0));
    }
}

TEST(BridgeBoard, AnyOtherLineIsRefusedWithItsOwnText) {
    const std::string ocekava = "ERROR BOARD expects X,Y,F lines, got ";
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"3,5,1,", ocekava + "\"3,5,1,\""},
        {"  3,5,1,1 ", ocekava + "\"3,5,1,1\""},
        {"3,,5,1", ocekava + "\"3,,5,1\""},
        {",3,5,1", ocekava + "\",3,5,1\""},
        {"3,5", ocekava + "\"3,5\""},
        {"3 5,5,1", ocekava + "\"3 5,5,1\""},
        {"-3,5,1", ocekava + "\"-3,5,1\""},
        {"+3,5,1", ocekava + "\"+3,5,1\""},
        {"3;5;1", ocekava + "\"3;5;1\""},
        {"3,5,x", ocekava + "\"3,5,x\""},
        // Ten digits are no number; nine are, if one off the board.
        {"1000000000,5,1", ocekava + "\"1000000000,5,1\""},
        {"100000000,5,1", "ERROR BOARD stone 100000000,5,1 is off the 20x20 board"},
        {"20,5,1", "ERROR BOARD stone 20,5,1 is off the 20x20 board"},
        {"3,5,0", "ERROR BOARD stone 3,5,0: F must be 1, 2 or 3"},
        {"3,5,4", "ERROR BOARD stone 3,5,4: F must be 1, 2 or 3"},
        {"3,5,3", "ERROR the continuous rule (F = 3) is not supported"},
        // A second stone on a cell is named by its numbers, however spelt.
        {"04,005,2", "ERROR BOARD puts two stones on 4,5"},
    };
    for (const auto &[radek, chyba] : pripady) {
        SCOPED_TRACE(radek);
        std::vector<std::string> radky = ctverice("3,5,1");
        radky.push_back(radek);
        EXPECT_EQ(odpoved_na(s_board(radky)).first, chyba);
    }
}

TEST(BridgeBoard, TheFirstFaultOfABoardIsTheOneReported) {
    EXPECT_EQ(odpoved_na(s_board({"1,1,1", "1,1,2", "junk", "30,1,1"})).first,
              "ERROR BOARD puts two stones on 1,1");
    EXPECT_EQ(odpoved_na(s_board({"junk", "1,1,1", "1,1,2"})).first,
              "ERROR BOARD expects X,Y,F lines, got \"junk\"");
}

// 380 stones, none three in a line: colour by (x / 2 + y) % 2, the last 20
// cells of the board left empty.
std::vector<std::string> plna(int navic_vlastnich) {
    std::vector<std::string> radky;
    for (int bunka = 0; bunka < 380; ++bunka) {
        const int bx = bunka % ROZMER, by = bunka / ROZMER;
        radky.push_back(std::to_string(bx) + "," + std::to_string(by) + "," +
                        ((bx / 2 + by) % 2 ? "2" : "1"));
    }
    for (int i = 0; i < navic_vlastnich; ++i) radky.push_back(std::to_string(i) + ",19,1");
    return radky;
}

TEST(BridgeBoard, ABoardOf380StonesIsPlacedWhole) {
    // Every stone counts: one more of the bridge's own breaks the position.
    EXPECT_EQ(odpoved_na(s_board(plna(1))).first,
              "ERROR broken position: 191 own stones and 190 of the opponent");
    // Otherwise the move is one of the 20 cells no stone was put on.
    const std::string tah = odpoved_na(s_board(plna(0))).first;
    const auto pole = tah_z_textu(tah);
    ASSERT_TRUE(pole) << tah;
    EXPECT_EQ(pole->second, 19) << tah;
    // The same stones in the reverse order are the same position.
    std::vector<std::string> obracene = plna(0);
    std::reverse(obracene.begin(), obracene.end());
    EXPECT_EQ(odpoved_na(s_board(obracene)).first, tah);
}

} // namespace
