// The records a saved game leaves, each read back by a reader of its own:
// the .psq and the .sgf by gomoku-match --replay, results.pgn by
// pgn-extract, the samples by Python's csv module; and the Windows
// manager's and the judge's .psq records, whose result comes from the board.
#include "support.h"

#include "serie/partie.h"
#include "serie/zahajeni.h"
#include "zaznamy/pgn.h"
#include "zaznamy/psq.h"
#include "zaznamy/sgf.h"
#include "zaznamy/zaznam.h"
#include "zaznamy/zaznamy_serie.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif
#ifndef GOMOKU_PGN_EXTRACT
#error "GOMOKU_PGN_EXTRACT must name pgn-extract, or be empty"
#endif

namespace fs = std::filesystem;

namespace {

using Beh = VystupPrikazu;

// A command's exit code and all it printed (standard error too).
Beh spust(const std::string &prikaz) { return spust_prikaz(prikaz); }

Beh match(const std::string &adresar, const std::string &argumenty) {
    return spust("cd '" + adresar + "' && '" GOMOKU_MATCH "' --no-color --delay-ms 0 " + argumenty);
}

// The line "result: ..." that a replay ends with.
std::string vysledek(const std::string &text) {
    const size_t od = text.rfind("\nresult: ");
    if (od == std::string::npos) return "no result line in: " + text.substr(0, 300);
    return text.substr(od + 9, text.find('\n', od + 1) - od - 9);
}

std::string dnes() {
    const std::time_t ted = std::time(nullptr);
    std::tm cas{};
    gmtime_r(&ted, &cas);
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &cas);
    return text;
}

// The worked game: an opening of two stones (j10, k10), then crosses fill
// column j from row 11 to 13 and end with j9, five from j9 to j13; circles
// answer on column k. A name with SGF's and PGN's special characters.
zapas::Hra vzorova_hra() {
    zapas::Hra hra;
    hra.jmena[0] = "alpha";
    hra.jmena[1] = "be\"ta]";
    const std::pair<zapas::Pole, long> tahy[] = {{{9, 9}, 0},    {{10, 9}, 0},   {{9, 10}, 120},
                                                 {{10, 10}, 80}, {{9, 11}, 95},  {{10, 11}, 60},
                                                 {{9, 12}, 70},  {{10, 12}, 50}, {{9, 8}, 40}};
    for (const auto &[p, ms] : tahy) {
        const char strana = zapas::na_tahu(hra.tahy.size());
        hra.deska[p] = strana;
        hra.tahy.push_back({p, strana, ms});
    }
    hra.zahajeni = 2;
    hra.petka = zapas::petka(hra.deska, {9, 8});
    hra.vitez = 'x';
    hra.duvod = "crosses (alpha) win with five in a row";
    return hra;
}

const char *const VZOR_PSQ = "Piskvorky 20x20, 11:11, 0\n"
                             "10,10,0\n11,10,0\n10,11,120\n11,11,80\n10,12,95\n11,12,60\n"
                             "10,13,70\n11,13,50\n10,9,40\n"
                             "alpha\nbe\"ta]\n1\n0\n";
const char *const VZOR_SGF = "(;FF[4]GM[4]SZ[20]CA[UTF-8]PB[alpha]PW[be\"ta\\]]RE[B+]\n"
                             ";B[jj]C[0 ms, opening]\n"
                             ";W[kj]C[0 ms, opening]\n"
                             ";B[jk]C[120 ms]\n"
                             ";W[kk]C[80 ms\nsure\\]]\n"
                             ";B[jl]C[95 ms]\n"
                             ";W[kl]C[60 ms]\n"
                             ";B[jm]C[70 ms]\n"
                             ";W[km]C[50 ms]\n"
                             ";B[ji]C[40 ms]\n"
                             ")\n";
const char *const VZOR_CSV = "position,move,result\n"
                             "j10k10,j11,1\n"
                             "j10k10j11,k11,-1\n"
                             "j10k10j11k11,j12,1\n"
                             "j10k10j11k11j12,k12,-1\n"
                             "j10k10j11k11j12k12,j13,1\n"
                             "j10k10j11k11j12k12j13,k13,-1\n"
                             "j10k10j11k11j12k12j13k13,j9,1\n";
std::string vzor_pgn(const std::string &datum) {
    return "[Event \"gomoku-match\"]\n[Site \"?\"]\n[Date \"" + datum +
           "\"]\n[Round \"3\"]\n[White \"alpha\"]\n[Black \"be\\\"ta]\"]\n[Result \"1-0\"]\n"
           "[Termination \"normal\"]\n[PlyCount \"9\"]\n[Record \"game-001.psq\"]\n\n"
           "{crosses (alpha) win with five in a row; moves: j10 k10 j11 k11 j12 k12 j13 k13 "
           "j9} 1-0\n\n";
}

TEST(Records, AWorkedGameIsWrittenInEveryFormatAsWrittenOutByHand) {
    const zapas::Hra hra = vzorova_hra();
    const std::vector<std::pair<int, std::string>> zpravy = {{4, "sure]"}};
    EXPECT_EQ(zapas::psq(hra), VZOR_PSQ);
    EXPECT_EQ(zapas::sgf(hra, zpravy), VZOR_SGF);
    EXPECT_EQ(zapas::csv(hra), VZOR_CSV);
    // c-gomoku-cli's encoding: no header, 2 a win, 1 a draw, 0 a loss.
    EXPECT_EQ(zapas::csv(hra, zapas::FormatVzorku::C_GOMOKU_CLI),
              "j10k10,j11,2\nj10k10j11,k11,0\nj10k10j11k11,j12,2\nj10k10j11k11j12,k12,0\n"
              "j10k10j11k11j12k12,j13,2\nj10k10j11k11j12k12j13,k13,0\n"
              "j10k10j11k11j12k12j13k13,j9,2\n");
    EXPECT_EQ(zapas::pgn(hra, 3, "game-001.psq", "2026.12.25"), vzor_pgn("2026.12.25"));

    Adresar adresar;
    zapas::uloz_zaznamy(hra, adresar.soubor("game-001.psq"), 3, zpravy);
    EXPECT_EQ(precti_soubor(adresar.soubor("game-001.psq")), VZOR_PSQ);
    EXPECT_EQ(precti_soubor(adresar.soubor("game-001.sgf")), VZOR_SGF);
    EXPECT_EQ(precti_soubor(adresar.soubor("game-001.csv")), VZOR_CSV);
    EXPECT_EQ(precti_soubor(adresar.soubor("results.pgn")), vzor_pgn(dnes()));
}

TEST(Records, TheSavedFilesAreReadBackByTheirReaders) {
    Adresar adresar;
    const zapas::Hra hra = vzorova_hra();
    zapas::uloz_zaznamy(hra, adresar.soubor("game-001.psq"), 3, {{4, "sure]"}});

    // The SGF record replays as the .psq does, move by move, times and result.
    const Beh psq = match(adresar.cesta(), "--replay game-001.psq");
    const Beh sgf = match(adresar.cesta(), "--replay game-001.sgf");
    ASSERT_EQ(psq.kod, 0) << psq.text;
    ASSERT_EQ(sgf.kod, 0) << sgf.text;
    EXPECT_EQ(sgf.text, psq.text);
    EXPECT_EQ(vysledek(sgf.text), "crosses (alpha) won with five in a row");
    EXPECT_TRUE(obsahuje(sgf.text, "alpha (crosses) against be\"ta] (circles), 9 moves"));
    EXPECT_TRUE(obsahuje(sgf.text, "move 4: o 10,10 (80 ms)")) << sgf.text;
    // Found an SGF record by its first character, whatever its name.
    fs::copy_file(adresar.soubor("game-001.sgf"), adresar.soubor("renamed.txt"));
    EXPECT_EQ(match(adresar.cesta(), "--replay renamed.txt").text, psq.text);

    // The samples as Python's csv module reads them.
    const Beh radky = spust("python3 -c 'import csv, sys\nfor r in csv.reader(open(sys.argv[1], "
                            "newline=\"\")): print(\"|\".join(r))' '" +
                            adresar.soubor("game-001.csv") + "'");
    ASSERT_EQ(radky.kod, 0) << radky.text;
    EXPECT_EQ(radky.text, "position|move|result\n"
                          "j10k10|j11|1\n"
                          "j10k10j11|k11|-1\n"
                          "j10k10j11k11|j12|1\n"
                          "j10k10j11k11j12|k12|-1\n"
                          "j10k10j11k11j12k12|j13|1\n"
                          "j10k10j11k11j12k12j13|k13|-1\n"
                          "j10k10j11k11j12k12j13k13|j9|1\n");
}

// pgn-extract's reading of a PGN file: the tags of each game, one line a
// game, as "Tag=value" joined by "|"; what it complains of comes too.
Beh pgn_tagy(const std::string &soubor) {
    return spust("'" GOMOKU_PGN_EXTRACT "' -s --json '" + soubor +
                 "' | python3 -c 'import json, sys\nfor g in json.load(sys.stdin): "
                 "print(\"|\".join(k + \"=\" + v for k, v in g.items() if k != \"Moves\"))'");
}

TEST(Records, AResultsFileIsReadByAPgnReader) {
    if (std::string(GOMOKU_PGN_EXTRACT).empty())
        GTEST_SKIP() << "pgn-extract is not installed (tools/setup installs it)";
    Adresar adresar;
    zapas::Hra hra = vzorova_hra();
    zapas::uloz_zaznamy(hra, adresar.soubor("game-001.psq"), 3);
    // A second game: circles win on time, no five.
    hra.tahy.pop_back();
    hra.petka.clear();
    hra.vitez = 'o';
    hra.prohra = zapas::Odpoved::CAS;
    hra.duvod = "crosses (alpha) lose: no move in time";
    zapas::uloz_zaznamy(hra, adresar.soubor("game-002.psq"), 4);
    const std::string datum = dnes();
    const Beh tagy = pgn_tagy(adresar.soubor("results.pgn"));
    ASSERT_EQ(tagy.kod, 0) << tagy.text;
    EXPECT_EQ(tagy.text, "Event=gomoku-match|Site=?|Date=" + datum +
                             "|Round=3|White=alpha|Black=be\"ta]|Result=1-0|Termination=normal|"
                             "PlyCount=9|Record=game-001.psq\n"
                             "Event=gomoku-match|Site=?|Date=" +
                             datum +
                             "|Round=4|White=alpha|Black=be\"ta]|Result=0-1|Termination=time "
                             "forfeit|PlyCount=8|Record=game-002.psq\n");
    // The SGF record says the same: circles won on time.
    EXPECT_TRUE(obsahuje(precti_soubor(adresar.soubor("game-002.sgf")), "RE[W+T]"));
    EXPECT_EQ(vysledek(match(adresar.cesta(), "--replay game-002.sgf").text),
              "circles (be\"ta]) won (end code 15: crosses (alpha) ran out of time)");
    EXPECT_EQ(vysledek(match(adresar.cesta(), "--replay game-002.psq").text),
              "circles (be\"ta]) won (end code 15: crosses (alpha) ran out of time)");
}

// A game found saved without its .psq (a run killed in between) is saved
// again: its files replaced, its PGN entry not written twice.
TEST(Records, AGameSavedAgainOnResumeKeepsOnePgnEntry) {
    Adresar adresar;
    const zapas::Hra hra = vzorova_hra();
    const std::string psq = adresar.soubor("game-001.psq");
    zapas::uloz_zaznamy(hra, psq, 3);
    fs::remove(psq);
    zapas::uloz_zaznamy(hra, psq, 3, {}, true);
    EXPECT_EQ(precti_soubor(psq), VZOR_PSQ);
    EXPECT_EQ(precti_soubor(adresar.soubor("results.pgn")), vzor_pgn(dnes()));
    // Without its entry, the entry is added.
    fs::remove(psq);
    fs::remove(adresar.soubor("results.pgn"));
    zapas::uloz_zaznamy(hra, psq, 3, {}, true);
    EXPECT_EQ(precti_soubor(adresar.soubor("results.pgn")), vzor_pgn(dnes()));
    // A link planted in its place is replaced, not written through.
    for (const char *jmeno : {"game-001.psq", "game-001.sgf", "game-001.csv"})
        fs::remove(adresar.soubor(jmeno));
    zapis_soubor(adresar.soubor("elsewhere"), "keep");
    fs::remove(adresar.soubor("results.pgn"));
    fs::create_symlink(adresar.soubor("elsewhere"), adresar.soubor("results.pgn"));
    zapas::uloz_zaznamy(hra, psq, 3);
    EXPECT_EQ(precti_soubor(adresar.soubor("elsewhere")), "keep");
    EXPECT_EQ(precti_soubor(adresar.soubor("results.pgn")), vzor_pgn(dnes()));
}

// The board as 20 text rows: pairs of one side along a row, each row the
// opposite of the one above, so no line holds more than two of a side. Its
// moves alternate from crosses, column and row from 1.
std::vector<std::string> tahy_plne_desky() {
    std::vector<std::string> krizky, kolecka;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ((x / 2 + y) % 2 ? kolecka : krizky)
                .push_back(std::to_string(x + 1) + "," + std::to_string(y + 1) + ",0");
    std::vector<std::string> tahy;
    for (size_t i = 0; i < krizky.size(); ++i)
        tahy.push_back(krizky[i]), tahy.push_back(kolecka[i]);
    return tahy;
}

std::string zaznam(const std::vector<std::string> &tahy, const std::vector<std::string> &konec,
                   const std::string &konec_radku = "\n") {
    std::string text = "Piskvorky 20x20, 11:11, 0" + konec_radku;
    for (const std::string &t : tahy) text += t + konec_radku;
    for (const std::string &r : konec) text += r + konec_radku;
    return text;
}

// A text in UTF-16 with its byte-order mark; each character below U+0800
// (all the tests need) from its UTF-8.
std::string utf16(const std::string &text, bool le) {
    std::string vysledek = le ? "\xFF\xFE" : "\xFE\xFF";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned kod = static_cast<unsigned char>(text[i]);
        if (kod >= 0xC0) kod = (kod & 0x1F) << 6 | (static_cast<unsigned char>(text[++i]) & 0x3F);
        const char a = static_cast<char>(kod & 0xFF), b = static_cast<char>(kod >> 8);
        vysledek += le ? std::string{a, b} : std::string{b, a};
    }
    return vysledek;
}

// The Windows manager's records and the judge's: the last line an end code
// (0 a normal end, 15 a timeout, -2 an error, -1 saved from its window or by
// the judge), the names only in its batch and tournament games; the judge's
// server's records end with -1 and a line "result,tournament". The result
// comes from the board: a five wins; a full board, or 0 at its draw at 375
// stones, is a draw; 15, -2 and 0 before 375 stones lose for the side to
// move; -1 with no five and room left is no result.
TEST(Records, TheWindowsManagersAndTheJudgesRecordsReplayWithTheResultFromTheBoard) {
    // Crosses on row 1 from column 1 (a five with move 9), circles on row 2.
    std::vector<std::string> pet_krizku;
    for (int k = 1; k <= 5; ++k) {
        pet_krizku.push_back(std::to_string(k) + ",1,0");
        if (k < 5) pet_krizku.push_back(std::to_string(k) + ",2,0");
    }
    std::vector<std::string> pet_kolecek = pet_krizku;
    pet_kolecek.back() = "20,20,0";
    pet_kolecek.push_back("5,2,0");
    const std::vector<std::string> plna = tahy_plne_desky();
    const std::vector<std::string> do_375(plna.begin(), plna.begin() + 375);
    const std::vector<std::string> tri = {"10,10,0", "11,11,0", "12,12,0"};
    const std::vector<std::string> dva = {"10,10,0", "11,11,0"};
    struct Pripad {
        const char *popis;
        std::string text;
        std::string hlavicka; // the replay's first line
        std::string vysledek;
    };
    const std::vector<Pripad> pripady = {
        {"a batch game: names, 0, a five", zaznam(pet_krizku, {"A", "B", "0"}),
         "A (crosses) against B (circles), 9 moves", "crosses (A) won with five in a row"},
        {"a tournament game, a five of circles, CR LF",
         zaznam(pet_kolecek, {"A", "B", "0"}, "\r\n"), "A (crosses) against B (circles), 10 moves",
         "circles (B) won with five in a row"},
        {"a timeout of circles", zaznam(tri, {"A", "B", "15"}),
         "A (crosses) against B (circles), 3 moves",
         "crosses (A) won (end code 15: circles (B) ran out of time)"},
        {"an error of crosses", zaznam(dva, {"A", "B", "-2"}),
         "A (crosses) against B (circles), 2 moves",
         "circles (B) won (end code -2: an error of crosses (A))"},
        {"its draw at 375 stones", zaznam(do_375, {"A", "B", "0"}),
         "A (crosses) against B (circles), 375 moves", "a draw (stone limit: 375 stones)"},
        {"a full board", zaznam(plna, {"A", "B", "0"}),
         "A (crosses) against B (circles), 400 moves", "a draw"},
        {"saved from its window, a five", zaznam(pet_krizku, {"-1"}),
         "? (crosses) against ? (circles), 9 moves", "crosses won with five in a row"},
        {"saved from its window, unfinished", zaznam(dva, {"-1"}),
         "? (crosses) against ? (circles), 2 moves",
         "none (no five, the board not full, and the record ends with end code -1: saved from "
         "a window, or by the judge)"},
        {"the judge's, a full board", zaznam(plna, {"-1"}),
         "? (crosses) against ? (circles), 400 moves", "a draw"},
        {"no names, a timeout of crosses", zaznam(dva, {"15"}),
         "? (crosses) against ? (circles), 2 moves",
         "circles won (end code 15: crosses ran out of time)"},
        {"no names, 375 stones", zaznam(do_375, {"0"}),
         "? (crosses) against ? (circles), 375 moves", "a draw (stone limit: 375 stones)"},
        {"ours before the end code, a draw at --draw-at 3", zaznam(tri, {"A", "B", "0", "0"}),
         "A (crosses) against B (circles), 3 moves", "a draw (stone limit: 3 stones)"},
        // Its batch games end with 0 however they end, and it draws only at
        // 375 stones: with no five before that, the side to move lost.
        {"a batch game lost on time by circles", zaznam(tri, {"A", "B", "0"}),
         "A (crosses) against B (circles), 3 moves",
         "crosses (A) won (end code 0 with no five before the Windows manager's draw at 375 "
         "stones: circles (B), to move, lost)"},
        {"no names, 374 stones, crosses to move", zaznam({do_375.begin(), do_375.end() - 1}, {"0"}),
         "? (crosses) against ? (circles), 374 moves",
         "circles won (end code 0 with no five before the Windows manager's draw at 375 stones: "
         "crosses, to move, lost)"},
        // The judge's server: the names, -1, then "result,tournament".
        {"the judge's, circles won", zaznam(dva, {"A", "B", "-1", "2,cup 2027"}),
         "A (crosses) against B (circles), 2 moves", "circles (B) won"},
        {"the judge's, a five", zaznam(pet_krizku, {"A", "B", "-1", "1,cup"}),
         "A (crosses) against B (circles), 9 moves", "crosses (A) won with five in a row"},
        {"the judge's, a draw", zaznam(tri, {"A", "B", "-1", "0,cup"}),
         "A (crosses) against B (circles), 3 moves", "a draw (stone limit: 3 stones)"},
        // Saved by a Windows editor: a UTF-8 byte-order mark, or UTF-16.
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + zaznam(tri, {"Ann\xC3\xA9", "B", "15"}),
         "Ann\xC3\xA9 (crosses) against B (circles), 3 moves",
         "crosses (Ann\xC3\xA9) won (end code 15: circles (B) ran out of time)"},
        {"UTF-16, little-endian", utf16(zaznam(tri, {"Ann\xC3\xA9", "B", "15"}, "\r\n"), true),
         "Ann\xC3\xA9 (crosses) against B (circles), 3 moves",
         "crosses (Ann\xC3\xA9) won (end code 15: circles (B) ran out of time)"},
        {"UTF-16, big-endian", utf16(zaznam(dva, {"A", "B", "-2"}), false),
         "A (crosses) against B (circles), 2 moves",
         "circles (B) won (end code -2: an error of crosses (A))"},
    };
    Adresar adresar;
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        zapis_soubor(adresar.soubor("game.psq"), p.text);
        const Beh beh = match(adresar.cesta(), "--replay game.psq");
        ASSERT_EQ(beh.kod, 0) << beh.text;
        EXPECT_EQ(beh.text.substr(0, beh.text.find('\n')), p.hlavicka);
        EXPECT_EQ(vysledek(beh.text), p.vysledek);
    }
}

TEST(Records, SgfRecordsThatAreNoGameOfTheBoardAreRefused) {
    const std::string hlava = "(;FF[4]GM[4]SZ[20]PB[a]PW[b]";
    const std::pair<std::string, std::string> pripady[] = {
        {"Piskvorky 20x20\n", ": not an SGF record (it must begin with \"(\")"},
        {hlava + "RE[B+];B[jj];B[kk])", ": move 2 is B's, but W was to move"},
        {"(;FF[4]GM[1]SZ[19];B[jj])", ": GM[1] is not gomoku (GM[4])"},
        {"(;FF[4]GM[4]SZ[23];B[jj])",
         ": SZ[23]: only square boards from 5 x 5 to 22 x 22 are read"},
        {"(;FF[4]GM[4]SZ[15:19];B[jj])",
         ": SZ[15:19]: only square boards from 5 x 5 to 22 x 22 are read"},
        {"(;FF[4]GM[4]SZ[15];B[jp])", ": move 1 B[jp] is off the board"},
        {hlava + "RE[0];B[jz])", ": move 1 B[jz] is off the board"},
        {hlava + ";B[jj];W[jj])", ": move 2 W[jj] is on an occupied cell"},
        {hlava + "AB[aa];B[jj])", ": AB: stones set up outside the moves are not read"},
        {hlava + "RE[W+];B[jj])",
         ": the result contradicts the board: no five, and circles were to move, so only they "
         "can have lost"},
        {hlava + "RE[B+];B[jj]", ": the game tree is not closed by \")\""},
        {hlava + "RE[Bad];B[jj])", ": RE[Bad] is not a result (B+, W+, 0 or ?)"},
        // What a file says is shown escaped, never a control byte raw.
        {hlava + "RE[\x1b[2J];B[jj])", ": RE[\\x1b[2J] is not a result (B+, W+, 0 or ?)"},
        {"(;FF[4]GM[4]SZ[\x1b];B[jj])",
         ": SZ[\\x1b]: only square boards from 5 x 5 to 22 x 22 are read"},
        {hlava + ";B[\x07\x07])", ": move 1 B[\\x07\\x07] is not a cell such as jj"},
        {hlava + "GM[\x1b]", ": GM[\\x1b] is not gomoku (GM[4])"},
        {"(;\x1b)", ": unexpected \"\\x1b\" at byte 3"},
    };
    Adresar adresar;
    const std::string cesta = adresar.soubor("game.sgf");
    for (const auto &[text, zprava] : pripady) {
        SCOPED_TRACE(text);
        zapis_soubor(cesta, text);
        try {
            zapas::nacti_sgf(cesta);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()), cesta + zprava);
        }
    }
    // Read: no result given, the board's; a draw given on a board with room.
    zapis_soubor(cesta, hlava + ";B[jj];W[kk])");
    EXPECT_EQ(vysledek(match(adresar.cesta(), "--replay game.sgf").text),
              "none (no five, the board not full, and the record gives no result)");
    // The main line, the first variation; a time is its node's move's,
    // wherever in the node it stands; a comment that is no time is none.
    zapis_soubor(cesta, hlava + "RE[0]\n(;B[jj]C[12 ms];C[7 ms, said]W[kk];C[9 ms]"
                                "(;B[ll]C[9 msec];W[mm]C[5 ms\nhi])(;B[aa])))");
    const zapas::Hra hra = zapas::nacti_sgf(cesta);
    ASSERT_EQ(hra.tahy.size(), 4u);
    EXPECT_EQ(hra.tahy[0].ms, 12);
    EXPECT_EQ(hra.tahy[1].ms, 7);
    EXPECT_EQ(hra.tahy[2].ms, 0);
    EXPECT_EQ(hra.tahy[3].ms, 5);
    EXPECT_EQ(hra.tahy[3].pole, (zapas::Pole{12, 12}));
    EXPECT_EQ(hra.duvod, "a draw (stone limit: 4 stones)");
    // A message given with no move, in a node of its own, is no move's time.
    zapis_soubor(cesta, hlava + "RE[B+F];B[jj]C[3 ms];W[kk]C[4 ms];B[ll]C[5 ms];C[8 ms, gone])");
    const zapas::Hra ztracena = zapas::nacti_sgf(cesta);
    ASSERT_EQ(ztracena.tahy.size(), 3u);
    EXPECT_EQ(ztracena.tahy[2].ms, 5);
    EXPECT_EQ(ztracena.duvod, "crosses (a) won (end code -2: an error of circles (b))");
}

// Fake engines of the file protocol: each plays its list of moves in turn.
std::string seznam(const Adresar &adresar, const std::string &jmeno, const std::string &tahy) {
    return zapis_skript(adresar.soubor(jmeno),
                        "n=$(cat n 2>/dev/null || echo 0); n=$((n + 1)); echo $n > n\n"
                        "set -- " +
                            tahy + "\neval \"printf %s \\\"\\${$n}\\\"\" > tah.dat");
}

// A game drawn by --draw-at is saved as a draw and replayed as one, in a
// single game and in a series.
TEST(Records, AGameDrawnByAStoneLimitIsSavedAndReplayedAsADraw) {
    Adresar adresar;
    const std::string a = seznam(adresar, "first", "0,0 0,2 0,4 0,6");
    const std::string b = seznam(adresar, "second", "5,0 5,2 5,4 5,6");
    const Beh hra =
        match(adresar.cesta(), "'" + a + "' '" + b + "' --opening none --draw-at 6 --save one");
    ASSERT_EQ(hra.kod, 0) << hra.text;
    // The moves as the engines played them; the times are measured.
    const std::string psq = precti_soubor(adresar.soubor("one/game-001.psq"));
    std::string bez_casu;
    for (size_t od = 0, konec; (konec = psq.find('\n', od)) != std::string::npos; od = konec + 1) {
        const std::string radek = psq.substr(od, konec - od);
        const bool tah = std::count(radek.begin(), radek.end(), ',') == 2 && radek[0] != 'P';
        bez_casu += (tah ? radek.substr(0, radek.rfind(',')) : radek) + "\n";
    }
    EXPECT_EQ(bez_casu, "Piskvorky 20x20, 11:11, 0\n1,1\n6,1\n1,3\n6,3\n1,5\n6,5\n"
                        "first\nsecond\n0\n0\n")
        << psq;
    for (const char *zaznam : {"one/game-001.psq", "one/game-001.sgf"}) {
        SCOPED_TRACE(zaznam);
        const Beh zpet = match(adresar.cesta(), std::string("--replay ") + zaznam);
        ASSERT_EQ(zpet.kod, 0) << zpet.text;
        EXPECT_EQ(vysledek(zpet.text), "a draw (stone limit: 6 stones)");
    }
    EXPECT_TRUE(obsahuje(precti_soubor(adresar.soubor("one/game-001.sgf")), "RE[0]"));
    EXPECT_EQ(precti_soubor(adresar.soubor("one/game-001.csv")),
              "position,move,result\n,a1,0\na1,f1,0\na1f1,a3,0\na1f1a3,f3,0\na1f1a3f3,a5,0\n"
              "a1f1a3f3a5,f5,0\n");

    // A series: every game's records, one PGN entry each, by its place.
    const Beh serie = match(adresar.cesta(), "'" + a + "' '" + b +
                                                 "' --opening none --draw-at 6 --games 2 "
                                                 "--save two");
    ASSERT_EQ(serie.kod, 0) << serie.text;
    for (const char *zaznam : {"two/game-001.sgf", "two/game-002.sgf", "two/game-002.psq"})
        EXPECT_EQ(vysledek(match(adresar.cesta(), std::string("--replay ") + zaznam).text),
                  "a draw (stone limit: 6 stones)")
            << zaznam;
    // Resumed after a kill that left a game's .json and PGN entry but not
    // its other records: they are made again, the entry not written twice.
    for (const char *jmeno : {"two/game-002.psq", "two/game-002.sgf", "two/game-002.csv"})
        fs::remove(adresar.soubor(jmeno));
    const std::string pgn = precti_soubor(adresar.soubor("two/results.pgn"));
    const Beh znovu = match(adresar.cesta(), "'" + a + "' '" + b +
                                                 "' --opening none --draw-at 6 --games 2 "
                                                 "--save two --resume");
    ASSERT_EQ(znovu.kod, 0) << znovu.text;
    EXPECT_EQ(precti_soubor(adresar.soubor("two/results.pgn")), pgn);
    EXPECT_EQ(vysledek(match(adresar.cesta(), "--replay two/game-002.sgf").text),
              "a draw (stone limit: 6 stones)");
    EXPECT_EQ(precti_soubor(adresar.soubor("two/game-002.csv")),
              "position,move,result\n,f1,0\nf1,a1,0\nf1a1,f3,0\nf1a1f3,a3,0\nf1a1f3a3,f5,0\n"
              "f1a1f3a3f5,a5,0\n");
    if (std::string(GOMOKU_PGN_EXTRACT).empty()) return;
    const Beh tagy = pgn_tagy(adresar.soubor("two/results.pgn"));
    ASSERT_EQ(tagy.kod, 0) << tagy.text;
    // The two games end at once: their entries come in either order.
    const std::string prvni = "Event=gomoku-match|Site=?|Date=" + dnes() +
                              "|Round=1|White=first|Black=second|Result=1/2-1/2|Termination="
                              "adjudication|PlyCount=6|Record=game-001.psq\n";
    const std::string druha = "Event=gomoku-match|Site=?|Date=" + dnes() +
                              "|Round=2|White=second|Black=first|Result=1/2-1/2|Termination="
                              "adjudication|PlyCount=6|Record=game-002.psq\n";
    EXPECT_TRUE(tagy.text == prvni + druha || tagy.text == druha + prvni) << tagy.text;
}

} // namespace

namespace {

// One way a game ends, as a series saves it: its moves (column, row from 0),
// the winner and why the loser lost, and what every reader must give back.
struct Konec {
    const char *popis;
    std::vector<zapas::Pole> tahy;
    char vitez;
    zapas::Odpoved::Druh prohra;
    int zahajeni = 0; // the exchange's stones among the moves
    const char *re;   // SGF's RE
    int kod;          // the .psq's end code
};

// Crosses along row 0 from column 0, circles along row 2, n moves.
std::vector<zapas::Pole> rady(int n) {
    std::vector<zapas::Pole> tahy;
    for (int i = 0; i < n; ++i) tahy.push_back({i / 2, i % 2 == 0 ? 0 : 2});
    return tahy;
}

// n moves with no row of five: each side in blocks of four along its rows.
std::vector<zapas::Pole> bez_petky(int n) {
    std::vector<zapas::Pole> tahy;
    for (int i = 0; i < n; ++i) {
        const int k = i / 2;
        tahy.push_back({k % 4 + 5 * (k / 40), (i % 2 == 0 ? 0 : 1) + k / 4 % 10 * 2});
    }
    return tahy;
}

std::vector<zapas::Pole> plna_deska() {
    std::vector<zapas::Pole> tahy;
    for (const std::string &t : tahy_plne_desky()) {
        int x = 0, y = 0;
        std::sscanf(t.c_str(), "%d,%d", &x, &y);
        tahy.push_back({x - 1, y - 1});
    }
    return tahy;
}

// The folder of a series of two engines playing these games in schedule
// order, saved as the series saves them; the engines' expected sums.
struct Slozka {
    std::string cesta;
    int vyhry[2] = {}, prohry[2] = {}, remizy = 0, casy[2] = {}, neplatne[2] = {}, pady[2] = {};
};

Slozka uloz_serii(const std::string &cesta, zapas::Serie serie, const std::vector<Konec> &konce) {
    using zapas::Odpoved;
    serie.enginy = {"A", "B"};
    serie.her_na_dvojici = static_cast<int>(konce.size());
    // No opening stones; one (empty) opening a pair of games, as the
    // command line makes them.
    serie.zahajeni = zapas::ZahajeniSerie::v_kruhu({{}}, (konce.size() + 1) / 2);
    fs::create_directories(cesta);
    EXPECT_EQ(zapas::zapis_serii(cesta, serie, false), 1);
    const auto rozvrh = zapas::rozvrh_serie(serie);
    Slozka s{cesta};
    for (size_t i = 0; i < konce.size(); ++i) {
        const Konec &k = konce[i];
        zapas::OdehranaHra o{rozvrh[static_cast<int>(i)], {}};
        o.hra.deska = zapas::Deska(serie.rozmer);
        o.hra.jmena[0] = serie.enginy[o.partie.krizky];
        o.hra.jmena[1] = serie.enginy[o.partie.kolecka];
        for (const zapas::Pole p : k.tahy) {
            const char strana = zapas::na_tahu(o.hra.tahy.size());
            o.hra.deska[p] = strana;
            o.hra.tahy.push_back({p, strana, 5});
        }
        o.hra.petka = k.prohra == Odpoved::TAH && k.vitez
                          ? zapas::petka(o.hra.deska, k.tahy.back(), serie.pravidlo)
                          : std::vector<zapas::Pole>{};
        o.hra.zahajeni = k.zahajeni;
        if (serie.pravidlo_zahajeni != zapas::PravidloZahajeni::ZADNE)
            o.hra.vymena = "the exchange";
        o.hra.vitez = k.vitez;
        o.hra.prohra = k.prohra;
        o.hra.duvod = k.popis;
        o.zaznam = static_cast<int>(i) + 1;
        zapas::uloz_hru(cesta, o);
        zapas::uloz_zaznamy(o.hra, fs::path(cesta) / zapas::jmeno_zaznamu(o.zaznam),
                            static_cast<int>(i) + 1);
        const int kx = o.partie.krizky, ko = o.partie.kolecka;
        if (!k.vitez) {
            ++s.remizy;
            continue;
        }
        const int vitez = k.vitez == 'x' ? kx : ko, porazeny = k.vitez == 'x' ? ko : kx;
        ++s.vyhry[vitez], ++s.prohry[porazeny];
        s.casy[porazeny] += k.prohra == Odpoved::CAS;
        s.neplatne[porazeny] += k.prohra == Odpoved::NEPLATNY;
        s.pady[porazeny] += k.prohra == Odpoved::PAD;
    }
    return s;
}

} // namespace

// Every way a game of a series ends is saved and read back by every reader
// as it was: the .psq and the SGF (moves, winner, end code, RE), the .json
// (the loss too), the PGN entry (its result), and --merge's tables.
TEST(Records, EveryWayAGameEndsRoundTripsThroughEveryFormatAndMerge) {
    using zapas::Odpoved;
    Adresar adresar;
    zapas::Serie volna;
    zapas::Serie s_mezi = volna;
    s_mezi.remiza = 30;
    zapas::Serie renju = volna;
    renju.pravidlo = zapas::Pravidlo::RENJU;
    zapas::Serie swap2 = volna;
    swap2.pravidlo_zahajeni = zapas::PravidloZahajeni::SWAP2;
    const std::vector<zapas::Pole> tri = rady(3), pet = rady(5);
    // Engines that would lose at once if a game were played.
    for (const char *jmeno : {"A", "B"}) zapis_skript(adresar.soubor(jmeno), "echo 0,0 > tah.dat");
    const struct {
        const char *jmeno;
        zapas::Serie serie;
        std::vector<Konec> konce;
        const char *volby; // the command line's options of the series
    } slozky[] = {
        {"free",
         volna,
         {{"five", rady(9), 'x', Odpoved::TAH, 0, "B+", 0},
          {"circles' five",
           {{0, 0}, {0, 2}, {1, 5}, {1, 2}, {2, 5}, {2, 2}, {3, 5}, {3, 2}, {9, 9}, {4, 2}},
           'o',
           Odpoved::TAH,
           0,
           "W+",
           0},
          {"full board", plna_deska(), 0, Odpoved::TAH, 0, "0", 0},
          {"time", tri, 'x', Odpoved::CAS, 0, "B+T", 15},
          {"crash", rady(2), 'o', Odpoved::PAD, 0, "W+F", -2},
          {"illegal", rady(4), 'o', Odpoved::NEPLATNY, 0, "W+F", -2},
          {"resigned", pet, 'x', Odpoved::VZDAL, 0, "B+R", 0}},
         "--opening none"},
        {"limit",
         s_mezi,
         {{"the draw limit", bez_petky(30), 0, Odpoved::TAH, 0, "0", 0}},
         "--opening none --draw-at 30"},
        {"renju",
         renju,
         {{"a foul of crosses", rady(4), 'o', Odpoved::NEPLATNY, 0, "W+F", -2}},
         "--opening none --rule 4"},
        {"swap2",
         swap2,
         {{"no proposal", {}, 'o', Odpoved::NEPLATNY, 0, "W+F", -2},
          {"no answer to three stones", tri, 'x', Odpoved::CAS, 3, "B+T", 15},
          {"no choice at five stones", pet, 'x', Odpoved::NEPLATNY, 5, "B+F", -2},
          {"a five after the exchange", rady(9), 'x', Odpoved::TAH, 4, "B+", 0}},
         "--opening-rule swap2"},
    };
    for (const auto &slozka : slozky) {
        SCOPED_TRACE(slozka.jmeno);
        const Slozka s = uloz_serii(adresar.soubor(slozka.jmeno), slozka.serie, slozka.konce);
        const std::vector<zapas::OdehranaHra> hry =
            zapas::nacti_hry(s.cesta, zapas::serie_ve_slozce(s.cesta).at(0).serie, 1);
        ASSERT_EQ(hry.size(), slozka.konce.size());
        const std::string pgn = precti_soubor(s.cesta + "/results.pgn");
        for (size_t i = 0; i < slozka.konce.size(); ++i) {
            const Konec &k = slozka.konce[i];
            SCOPED_TRACE(k.popis);
            const std::string jmeno = s.cesta + "/" + zapas::jmeno_zaznamu(static_cast<int>(i) + 1);
            const zapas::Hra psq = zapas::nacti_psq(jmeno, slozka.serie.pravidlo);
            const zapas::Hra sgf =
                zapas::nacti_sgf(fs::path(jmeno).replace_extension(".sgf"), slozka.serie.pravidlo);
            for (const zapas::Hra *h : {&psq, &sgf, &hry[i].hra}) {
                ASSERT_EQ(h->tahy.size(), k.tahy.size());
                for (size_t t = 0; t < k.tahy.size(); ++t) EXPECT_EQ(h->tahy[t].pole, k.tahy[t]);
                EXPECT_EQ(h->vitez, k.vitez);
            }
            EXPECT_EQ(hry[i].hra.prohra, k.prohra);
            // c-gomoku-cli's samples leave out a game lost by time, a crash
            // or an illegal answer.
            const bool chybou = k.prohra == Odpoved::CAS || k.prohra == Odpoved::PAD ||
                                k.prohra == Odpoved::NEPLATNY;
            EXPECT_EQ(zapas::csv(hry[i].hra, zapas::FormatVzorku::C_GOMOKU_CLI).empty(),
                      chybou || static_cast<int>(k.tahy.size()) == k.zahajeni);
            EXPECT_EQ(hry[i].hra.zahajeni, k.zahajeni);
            const std::string psq_text = precti_soubor(jmeno);
            EXPECT_EQ(psq_text.substr(psq_text.rfind('\n', psq_text.size() - 2) + 1),
                      std::to_string(k.kod) + "\n");
            EXPECT_NE(precti_soubor(fs::path(jmeno).replace_extension(".sgf"))
                          .find(std::string("RE[") + k.re + "]"),
                      std::string::npos);
            const std::string vysledek = k.vitez == 'x'   ? "1-0"
                                         : k.vitez == 'o' ? "0-1"
                                                          : "1/2-1/2";
            EXPECT_NE(pgn.find("[Round \"" + std::to_string(i + 1) + "\"]\n[White \"" +
                               hry[i].hra.jmena[0] + "\"]\n[Black \"" + hry[i].hra.jmena[1] +
                               "\"]\n[Result \"" + vysledek + "\"]"),
                      std::string::npos)
                << pgn;
        }
        const VystupPrikazu sloucene =
            match(adresar.cesta(),
                  std::string("--merge ") + slozka.jmeno + " --json " + slozka.jmeno + ".json");
        ASSERT_EQ(sloucene.kod, 0) << sloucene.text;
        const nlohmann::json j = nlohmann::json::parse(
            precti_soubor(adresar.soubor(std::string(slozka.jmeno) + ".json")));
        // --resume of the same series finds every game played, plays none,
        // and gives the same tables.
        const VystupPrikazu dal = match(
            adresar.cesta(), std::string("./A ./B --games ") + std::to_string(slozka.konce.size()) +
                                 " --save " + slozka.jmeno + " --resume --json " + slozka.jmeno +
                                 "-resumed.json " + slozka.volby);
        ASSERT_EQ(dal.kod, 0) << dal.text;
        const nlohmann::json jd = nlohmann::json::parse(
            precti_soubor(adresar.soubor(std::string(slozka.jmeno) + "-resumed.json")));
        EXPECT_EQ(jd.at("engines"), j.at("engines")) << dal.text;
        for (int e = 0; e < 2; ++e) {
            const nlohmann::json &en = j.at("engines").at(e);
            EXPECT_EQ(en.at("wins"), s.vyhry[e]) << e;
            EXPECT_EQ(en.at("losses"), s.prohry[e]) << e;
            EXPECT_EQ(en.at("draws"), s.remizy) << e;
            EXPECT_EQ(en.at("timeouts"), s.casy[e]) << e;
            EXPECT_EQ(en.at("illegal"), s.neplatne[e]) << e;
            EXPECT_EQ(en.at("crashes"), s.pady[e]) << e;
        }
    }
}

// An SGF collection, one game tree a game (as c-gomoku-cli writes every game
// of a run into one file): --replay draws each, --game N only the Nth.
TEST(Records, AnSgfCollectionIsReplayedGameByGameOrOneGame) {
    Adresar adresar;
    const std::string prvni = "(;GM[4]SZ[15]PB[a]PW[b]RE[W+T];B[hh];W[ii])\n";
    const std::string druha = "(;GM[4]SZ[15]PB[c]PW[d]RE[B+]\n;B[aa];W[ab];B[ba];W[bb];B[ca]"
                              ";W[cb];B[da];W[db](;B[ea])(;B[ee]))\n";
    zapis_soubor(adresar.soubor("all.sgf"), prvni + druha);
    const VystupPrikazu vse = match(adresar.cesta(), "--replay all.sgf");
    ASSERT_EQ(vse.kod, 0) << vse.text;
    EXPECT_EQ(
        vse.text.rfind("game 1 of 2: a (crosses) against b (circles), 2 moves, on 15 x 15\n", 0),
        0u)
        << vse.text;
    EXPECT_TRUE(obsahuje(vse.text,
                         "\nresult: circles (b) won (end code 15: crosses (a) ran out of "
                         "time)\n\ngame 2 of 2: c (crosses) against d (circles), 9 moves"))
        << vse.text;
    EXPECT_EQ(vysledek(vse.text), "crosses (c) won with five in a row");
    const VystupPrikazu druhou = match(adresar.cesta(), "--replay all.sgf --game 2");
    ASSERT_EQ(druhou.kod, 0) << druhou.text;
    EXPECT_EQ(druhou.text.rfind("c (crosses) against d (circles), 9 moves", 0), 0u) << druhou.text;
    EXPECT_EQ(match(adresar.cesta(), "--replay all.sgf --game 3").text,
              "gomoku-match: all.sgf holds 2 games, not game 3\n");
    zapis_soubor(adresar.soubor("bad.sgf"), prvni + "(;GM[4]RE[W+];B[jj])");
    EXPECT_EQ(match(adresar.cesta(), "--replay bad.sgf").text,
              "gomoku-match: bad.sgf: game 2: the result contradicts the board: no five, and "
              "circles were to move, so only they can have lost\n");
}

namespace {

// Every reader takes a file whose lines end in LF and the same file with CR
// LF, as a Windows editor or Windows' own tools leave it, and reads the same.
TEST(Records, EveryReaderTakesLinesEndingInLfAndInCrLf) {
    const auto s_crlf = [](std::string text) {
        for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 2))
            text.insert(i, "\r");
        return text;
    };
    // The game of both samples: crosses' five in column 9, rows 8 to 12.
    const std::vector<std::pair<int, int>> tahy = {{9, 9},   {10, 9}, {9, 10},  {10, 10}, {9, 11},
                                                   {10, 11}, {9, 12}, {10, 12}, {9, 8}};
    const std::vector<long> casy = {0, 0, 120, 80, 95, 60, 70, 50, 40};
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        const auto text = [&](const char *vzor) { return crlf ? s_crlf(vzor) : std::string(vzor); };
        const zapas::Hra hry[] = {zapas::psq_z_textu(text(VZOR_PSQ), "a.psq"),
                                  zapas::sgf_z_textu(text(VZOR_SGF), "a.sgf")};
        for (const zapas::Hra &hra : hry) {
            ASSERT_EQ(hra.tahy.size(), tahy.size());
            for (size_t i = 0; i < tahy.size(); ++i) {
                EXPECT_EQ(hra.tahy[i].pole, (zapas::Pole{tahy[i].first, tahy[i].second})) << i;
                EXPECT_EQ(hra.tahy[i].ms, casy[i]) << i;
            }
            EXPECT_EQ(hra.jmena[0], "alpha");
            EXPECT_EQ(hra.jmena[1], "be\"ta]");
            EXPECT_EQ(hra.vitez, 'x');
        }
        // Openings in pos notation: k11 is column 10, row 10.
        const std::vector<zapas::Zahajeni> zahajeni = {{{10, 10}, {9, 9}},
                                                       {{9, 9}, {10, 10}, {11, 11}}};
        EXPECT_EQ(zapas::precti_zahajeni(text("k11j10\nj10k11l12\n"), "openings.txt"), zahajeni);
        // results.pgn: an entry there is found, and not written twice.
        Adresar adresar;
        const std::string pgn = adresar.soubor("results.pgn");
        const std::string drive =
            text("[Event \"gomoku-match\"]\n[Record \"game-1.psq\"]\n\n1. j10 k10 *\n\n");
        zapis_soubor(pgn, drive);
        zapas::pripoj_pgn(pgn, hry[0], 1, "game-1.psq", true);
        EXPECT_EQ(precti_soubor(pgn), drive);
        zapas::pripoj_pgn(pgn, hry[0], 2, "game-2.psq", true);
        const std::string po = precti_soubor(pgn);
        EXPECT_EQ(po.substr(0, drive.size()), drive);
        EXPECT_NE(po.find("[Record \"game-2.psq\"]\n", drive.size()), std::string::npos);
    }
}

} // namespace
