// The records of seeded series as the built manager writes them, held to the
// files of tests/seeded-records: a round robin of three engines on random
// openings, a swap2 series of both protocols, and a single game of each
// opening rule drawn on the screen, whose output is kept too. What a run
// cannot repeat (thinking times, the date, where the engines' files lie and
// what their builds hash to) is set aside on both sides before the bytes are
// compared; everything else must be what the manager wrote when the files
// were made.
#include "support.h"

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> jmena_souboru(const fs::path &slozka) {
    std::vector<std::string> jmena;
    for (const auto &f : fs::directory_iterator(slozka)) jmena.push_back(f.path().filename());
    std::sort(jmena.begin(), jmena.end());
    return jmena;
}

class SeededRecords : public ZapasVeSlozce {
  protected:
    // The folder written, file by file, against the one kept as expected.
    void porovnej(const std::string &nazev) {
        SCOPED_TRACE(nazev);
        const fs::path ocekavane = fs::path(GOMOKU_ZDROJE) / "tests/seeded-records" / nazev;
        const fs::path zapsane = adresar_.soubor(nazev);
        ASSERT_EQ(jmena_souboru(zapsane), jmena_souboru(ocekavane));
        for (const std::string &jmeno : jmena_souboru(ocekavane))
            EXPECT_EQ(zaznam_bez_casu(jmeno, precti_soubor(zapsane / jmeno)),
                      zaznam_bez_casu(jmeno, precti_soubor(ocekavane / jmeno)))
                << jmeno;
    }
    void porovnej_vystup(const std::string &nazev, const std::string &vystup) {
        const fs::path ocekavany = fs::path(GOMOKU_ZDROJE) / "tests/seeded-records" / nazev;
        EXPECT_EQ(zaznam_bez_casu(nazev, vystup), zaznam_bez_casu(nazev, precti_soubor(ocekavany)))
            << nazev;
    }
};

TEST_F(SeededRecords, ASeriesOfEachOpeningRuleWritesTheRecordsItWroteBefore) {
    struct Pripad {
        const char *slozka;
        std::vector<std::string> argumenty;
    };
    const std::vector<Pripad> pripady = {
        {"round-robin",
         {GOMOKU_MOVE, PBRAIN, GOMOKU_BASELINE, "--games", "2", "--opening", "random:4", "--seed",
          "7"}},
        {"swap2", {GOMOKU_MOVE, PBRAIN, "--opening-rule", "swap2", "--games", "2", "--seed", "7"}},
    };
    for (const Pripad &p : pripady) {
        std::vector<std::string> argumenty = p.argumenty;
        argumenty.insert(argumenty.end(), {"--save", p.slozka});
        const Dobehl d = match(argumenty);
        ASSERT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.vystup << d.chyby;
        porovnej(p.slozka);
    }
}

// One game on the screen: the board drawn after each move, and its records.
TEST_F(SeededRecords, AGameOnTheScreenOfEachOpeningRuleDrawsAndWritesWhatItDidBefore) {
    struct Pripad {
        const char *slozka;
        std::vector<std::string> argumenty;
    };
    const std::vector<Pripad> pripady = {
        {"screen",
         {GOMOKU_MOVE, GOMOKU_BASELINE, "--games", "1", "--opening", "random:3", "--seed", "11"}},
        {"screen-swap2",
         {PBRAIN, GOMOKU_MOVE, "--games", "1", "--opening-rule", "swap2", "--seed", "11"}},
    };
    for (const Pripad &p : pripady) {
        std::vector<std::string> argumenty = p.argumenty;
        argumenty.insert(argumenty.end(), {"--save", p.slozka});
        const Dobehl d = match(argumenty);
        ASSERT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.vystup << d.chyby;
        porovnej(p.slozka);
        porovnej_vystup(std::string(p.slozka) + ".out", d.vystup);
    }
}

} // namespace
