// The built gomoku-match's --log: a log per game beside its records,
// numbered as they are, refused without --save, one that cannot be made
// costing the game nothing, and a flooding brain's log stopping at 1 MiB.
#include "support.h"

#include "radky_deniku.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;

namespace {

class MatchLog : public ZapasVeSlozce {
  protected:
    // A pipe brain playing row 0, against the engine of the file protocol.
    std::vector<std::string> serie(const std::vector<std::string> &dalsi) {
        const std::string mozek = zapis_skript(
            adresar_.soubor("pbrain-row"), "n=0\nwhile IFS= read -r line; do\n  case \"$line\" in\n"
                                           "    START*) echo OK ;;\n"
                                           "    BEGIN|TURN*|DONE) echo \"$n,0\"; n=$((n + 1)) ;;\n"
                                           "    END) exit 0 ;;\n  esac\ndone\n");
        std::vector<std::string> argumenty = {mozek, GOMOKU_MOVE, "--opening", "none"};
        argumenty.insert(argumenty.end(), dalsi.begin(), dalsi.end());
        return argumenty;
    }
};

TEST_F(MatchLog, EachGameOfASeriesLeavesItsLogBesideItsRecords) {
    // Two games already in the folder: the series' logs are numbered on.
    const std::string slozka = adresar_.soubor("records");
    ASSERT_TRUE(WIFEXITED(match(serie({"--games", "2", "--save", slozka})).stav));
    const Dobehl d = match(serie({"--games", "2", "--save", slozka, "--log"}));
    ASSERT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.chyby;
    EXPECT_FALSE(fs::exists(slozka + "/game-001.log"));
    for (const int cislo : {3, 4}) {
        const std::string jmeno = "game-00" + std::to_string(cislo);
        SCOPED_TRACE(jmeno);
        const nlohmann::json hra =
            nlohmann::json::parse(precti_soubor(slozka + "/" + jmeno + ".json"));
        const std::string obsah = precti_soubor(slozka + "/" + jmeno + ".log");
        // Game 1 of the series: the brain (A) on crosses; game 2: B.
        EXPECT_TRUE(obsahuje(obsah, cislo == 3
                                        ? "\n# A = pbrain-row (crosses) against B = gomoku-move "
                                          "(circles)\n"
                                        : "\n# B = gomoku-move (crosses) against A = pbrain-row "
                                          "(circles)\n"))
            << obsah;
        const std::vector<Radek> radky = radky_deniku(obsah);
        ASSERT_GE(radky.size(), 6u) << obsah;
        bool a_start = false, b_tah = false, a_end = false;
        for (const Radek &r : radky) {
            a_start |= r.kdo == "A" && r.smer == '>' && r.text == "START 20";
            b_tah |= r.kdo == "B" && r.smer == '>' && r.text.rfind("tah.dat \"", 0) == 0;
            a_end |= r.kdo == "A" && r.smer == '>' && r.text == "END";
        }
        EXPECT_TRUE(a_start && b_tah && a_end) << obsah;
        // The last line is the game's end, as its record says it.
        EXPECT_EQ(radky.back().kdo, "-");
        EXPECT_EQ(radky.back().text, "the game: " + hra.at("reason").get<std::string>());
    }
}

TEST_F(MatchLog, WithoutSaveThereIsNoLogAndALogThatCannotBeMadeCostsTheGameNothing) {
    const Dobehl bez = match(serie({"--games", "2", "--log"}));
    EXPECT_TRUE(WIFEXITED(bez.stav) && WEXITSTATUS(bez.stav) == 2) << bez.stav;
    EXPECT_TRUE(obsahuje(bez.chyby, "--log requires --save")) << bez.chyby;

    // A directory where the first game's log would go: one game on the
    // screen, and a series.
    for (const char *her : {"1", "2"}) {
        SCOPED_TRACE(her);
        const std::string slozka = adresar_.soubor(std::string("records-") + her);
        fs::create_directories(slozka + "/game-001.log");
        const Dobehl d = match(serie({"--games", her, "--save", slozka, "--log"}));
        EXPECT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.chyby;
        EXPECT_TRUE(obsahuje(d.chyby, "the I/O log " + slozka +
                                          "/game-001.log cannot be made: Is a directory; the game "
                                          "goes on without it"))
            << d.chyby;
        EXPECT_TRUE(fs::exists(slozka + "/game-001.psq"));
        EXPECT_TRUE(fs::is_directory(slozka + "/game-001.log"));
    }
}

TEST_F(MatchLog, AFloodingBrainsLogStopsAtTheDocumentedMebibyte) {
    // 2.4 MB of message lines at its first move, then a move a turn.
    const std::string mozek = zapis_skript(
        adresar_.soubor("pbrain-flood"),
        "n=0\nwhile IFS= read -r line; do\n  case \"$line\" in\n    START*) echo OK ;;\n"
        "    BEGIN|TURN*|DONE) [ $n = 0 ] && yes 'MESSAGE flooding the log' | head -n 100000;"
        " echo \"$n,0\"; n=$((n + 1)) ;;\n    END) exit 0 ;;\n  esac\ndone\n");
    const std::string slozka = adresar_.soubor("records");
    const Dobehl d = match(
        {mozek, GOMOKU_MOVE, "--opening", "none", "--turn-ms", "20000", "--save", slozka, "--log"});
    ASSERT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.chyby;
    const std::string obsah = precti_soubor(slozka + "/game-001.log");
    EXPECT_LE(obsah.size(), 1048576u);
    EXPECT_GT(obsah.size(), 1048576u - 4096);
    EXPECT_TRUE(obsahuje(obsah, " - # the log is cut here: it reached its limit of 1048576 "
                                "bytes, and what follows is not written\n"));
    const std::vector<Radek> radky = radky_deniku(obsah);
    ASSERT_FALSE(radky.empty());
    EXPECT_TRUE(obsahuje(radky.back().text, "were left out after the cut")) << radky.back().text;
    EXPECT_TRUE(fs::exists(slozka + "/game-001.psq"));
}

} // namespace
