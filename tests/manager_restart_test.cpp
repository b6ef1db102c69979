// Brains kept across games (restart=off): the games and tables of brains
// that keep no state are those of brains started for every game; a brain
// that answers RESTART with anything but OK, crashes between games or grows
// past its memory limit is started afresh, and one that keeps state plays
// on from it. Each game's .json says how its brains came to it.
#include "support.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class KeptBrains : public ZapasVeSlozce {
  protected:
    // A fake brain that plays row `rada` from its left end, a cell a move,
    // starting again at START; at RESTART it does what na_restart says.
    std::string mozek(const std::string &jmeno, int rada, const std::string &na_restart) {
        return zapis_skript(adresar_.soubor(jmeno),
                            "r=" + std::to_string(rada) +
                                "\nn=0\nwhile IFS= read -r line; do\n  case \"$line\" in\n"
                                "    START*) n=0; echo OK ;;\n"
                                "    RESTART*) " +
                                na_restart +
                                " ;;\n"
                                "    BEGIN|TURN*|DONE) echo \"$n,$r\"; n=$((n + 1)) ;;\n"
                                "    END) exit 0 ;;\n  esac\ndone\n");
    }
    // A series of games between the engines (--engine words each), one
    // job, no opening, saved in slozka; its exit code.
    int serie(const std::vector<std::vector<std::string>> &enginy, int her,
              const std::string &slozka, std::string *vystup = nullptr) {
        std::vector<std::string> argumenty = {
            "--games", std::to_string(her), "--opening", "none", "--save", slozka};
        for (const std::vector<std::string> &e : enginy) {
            argumenty.emplace_back("--engine");
            argumenty.insert(argumenty.end(), e.begin(), e.end());
        }
        const Dobehl d = match(argumenty);
        if (vystup) *vystup = d.vystup;
        EXPECT_TRUE(WIFEXITED(d.stav)) << d.chyby;
        return WIFEXITED(d.stav) ? WEXITSTATUS(d.stav) : -1;
    }
    json hra(const std::string &slozka, int cislo) {
        return json::parse(precti_soubor(adresar_.soubor(
            slozka + "/" + (cislo < 10 ? "game-00" : "game-0") + std::to_string(cislo) + ".json")));
    }
    // The working directories --keep left.
    std::vector<fs::path> nechane() const {
        std::vector<fs::path> adresare;
        for (const fs::directory_entry &e : fs::directory_iterator(prace_))
            if (e.path().filename().string().rfind("gomoku-match-kept-", 0) == 0)
                adresare.push_back(e.path());
        return adresare;
    }
    // The game without what differs from run to run (thinking times) or
    // says how its brains came to it.
    static json bez_casu(json j) {
        for (json &t : j["moves"]) t[2] = 0;
        j.erase("brains");
        return j;
    }
};

// The bridge decides the same on the same board whatever it played before.
TEST_F(KeptBrains, StatelessBrainsPlayTheSameGamesAndTablesKeptAsStarted) {
    const std::string most = adresar_.soubor("pbrain-gomoku-move");
    fs::copy_file(PBRAIN, most);
    fs::permissions(most, fs::perms::owner_all);
    std::string vystupy[2];
    const char *slozky[2] = {"on", "off"};
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string> argumenty = {
            most,     most, "--games", "6",       "--opening", "random:3",
            "--seed", "5",  "--save",  slozky[i], "--each",    std::string("restart=") + slozky[i]};
        const Dobehl d = match(argumenty);
        ASSERT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.chyby;
        // Thinking times aside, and the folder the records went to.
        vystupy[i] =
            std::regex_replace(d.vystup, std::regex("[0-9.]+ ms|  +|records saved in .*"), "");
        // The engine table's median and longest thinking times.
        vystupy[i] =
            std::regex_replace(vystupy[i], std::regex("\\|[0-9.]+ \\|[0-9]+ \\|\n"), "|\n");
    }
    EXPECT_EQ(vystupy[1], vystupy[0]) << "the tables";
    for (int g = 1; g <= 6; ++g) {
        SCOPED_TRACE(g);
        const json on = hra("on", g), off = hra("off", g);
        EXPECT_EQ(bez_casu(off), bez_casu(on));
        EXPECT_FALSE(on.contains("brains")) << "started for every game: nothing to say";
        // One job: both are started for the first game and kept after.
        const std::string kdy = g == 1 ? "started" : "kept";
        EXPECT_EQ(off["brains"], json::array({kdy, kdy}));
    }
    EXPECT_NE(precti_soubor(adresar_.soubor("off/series-001.json")).find("restart=off"),
              std::string::npos)
        << "the series' identity says the brains were kept";
}

TEST_F(KeptBrains, ABrainThatCannotGoOnIsStartedAfreshAndTheGameSaysWhy) {
    struct Pripad {
        const char *co;
        std::string na_restart;
        std::string proc; // why its next game started it afresh (a regex)
    };
    const std::vector<Pripad> pripady = {
        {"UNKNOWN", "echo UNKNOWN", "started: RESTART answered \"UNKNOWN\""},
        {"a crash between games", "exit 3", "started: RESTART: exited \\(exit code 3\\)"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.co);
        const std::string slozka = std::string("s-") + std::to_string(&p - pripady.data());
        mozek("pbrain-good", 0, "n=0; echo OK");
        mozek("pbrain-bad", 5, p.na_restart);
        ASSERT_EQ(serie({{"cmd=./pbrain-good", "restart=off"}, {"cmd=./pbrain-bad", "restart=off"}},
                        4, slozka),
                  0);
        for (int g = 2; g <= 4; ++g) {
            SCOPED_TRACE(g);
            const json j = hra(slozka, g);
            // Engine B (bad) plays crosses in the even games.
            const size_t b = j["crosses"] == 1 ? 0 : 1;
            EXPECT_EQ(j["brains"][1 - b], "kept");
            EXPECT_TRUE(std::regex_match(j["brains"][b].get<std::string>(), std::regex(p.proc)))
                << j["brains"][b];
            // Started afresh, it plays its game as its first: from 0,5.
            EXPECT_EQ(j["moves"][b][0], 0);
            EXPECT_EQ(j["moves"][b][1], 5);
        }
    }
}

// A brain keeping state across games plays on from it, as it may: its
// second game differs from its first; started for every game, it does not.
TEST_F(KeptBrains, ABrainKeepingStateAcrossGamesPlaysOnFromIt) {
    mozek("pbrain-good", 0, "n=0; echo OK");
    mozek("pbrain-stateful", 5, "r=$((r + 1)); n=0; echo OK");
    for (const std::string restart : {"on", "off"}) {
        SCOPED_TRACE(restart);
        ASSERT_EQ(serie({{"cmd=./pbrain-good", "restart=" + restart},
                         {"cmd=./pbrain-stateful", "restart=" + restart}},
                        3, restart),
                  0);
        const json druha = hra(restart, 3);
        // Game 3: B on circles again, its third game.
        EXPECT_EQ(druha["moves"][1][1], restart == "off" ? 7 : 5) << druha["moves"];
    }
}

// The memory limit holds across games: a brain that grows a little with
// every game ends once it reaches it, and the next game starts it afresh.
TEST_F(KeptBrains, ABrainGrowingPastItsMemoryLimitOverGamesIsStartedAfresh) {
    mozek("pbrain-good", 0, "n=0; echo OK");
    mozek("pbrain-growing", 5, "x=\"$x$(printf '%4000000s' '')\"; n=0; echo OK");
    ASSERT_EQ(serie({{"cmd=./pbrain-good", "restart=off"},
                     {"cmd=./pbrain-growing", "restart=off", "memory=24"}},
                    12, "s"),
              0);
    int kept = 0, afresh = 0;
    for (int g = 2; g <= 12; ++g) {
        const json j = hra("s", g);
        const std::string b = j["brains"][j["crosses"] == 1 ? 0 : 1];
        kept += b == "kept";
        afresh += b.rfind("started: RESTART: ", 0) == 0;
    }
    EXPECT_GT(kept, 0) << "it grew over several games";
    EXPECT_GT(afresh, 0) << "it could not grow past the limit";
    EXPECT_EQ(kept + afresh, 11);
}

// A game makes a working directory of its own only for a brain started for
// it: kept brains live in their job's, the one --keep leaves with kept
// brains alone.
TEST_F(KeptBrains, OnlyABrainStartedForTheGameHasTheGamesWorkingDirectory) {
    mozek("pbrain-a", 0, "n=0; echo OK");
    mozek("pbrain-b", 5, "n=0; echo OK");
    struct Pripad {
        const char *a, *b; // restart= of each
        size_t adresaru;   // the directories left by three games at one job
    };
    const Pripad pripady[] = {
        {"off", "off", 1}, // the job's
        {"off", "on", 4},  // the job's and each game's, for B
        {"on", "on", 3},   // each game's
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(std::string(p.a) + " " + p.b);
        const Dobehl d = match({"--games", "3", "--opening", "none", "--keep", "--engine",
                                "cmd=./pbrain-a", std::string("restart=") + p.a, "--engine",
                                "cmd=./pbrain-b", std::string("restart=") + p.b});
        ASSERT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.chyby;
        const std::vector<fs::path> adresare = nechane();
        EXPECT_EQ(adresare.size(), p.adresaru);
        // With both kept, both brains were started there, in their engines' folders.
        const bool oba = p.adresaru == 1 && adresare.size() == 1;
        EXPECT_TRUE(!oba ||
                    (fs::is_directory(adresare[0] / "A") && fs::is_directory(adresare[0] / "B")));
        for (const fs::path &a : adresare) fs::remove_all(a);
    }
}

} // namespace
