// The built gomoku-match and engines by their content: the series file
// keeping each engine's file and its SHA-256, --resume going on with the same
// engine wherever it lies and refusing a rebuilt one by name, and --merge
// refusing shares of different builds.
#include "support.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;

namespace {

bool skoncil_s(const Dobehl &d, int kod) { return WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == kod; }

class EngineContent : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(prace_);
        fs::create_directory(adresar_.soubor("engines"));
        // A pipe brain run by sh, as wine runs one: "cmd=/bin/sh BRAIN".
        mozek_ = zapis_skript(adresar_.soubor("engines/pbrain-copy"),
                              "n=0\nwhile IFS= read -r line; do\n  case \"$line\" in\n"
                              "    START*) echo OK ;;\n"
                              "    BEGIN|TURN*|DONE) echo \"$n,0\"; n=$((n + 1)) ;;\n"
                              "    END) exit 0 ;;\n  esac\ndone\n");
    }
    void TearDown() override { EXPECT_TRUE(znacka_.zbyle().empty()) << "engine processes left"; }
    Dobehl match(const std::vector<std::string> &argumenty) {
        Spusteni s;
        s.argv = {GOMOKU_MATCH, "--no-color", "--workdir", prace_};
        s.argv.insert(s.argv.end(), argumenty.begin(), argumenty.end());
        s.prostredi = {znacka_.promenna()};
        s.adresar = adresar_.cesta();
        return spust_program(s);
    }
    // The series of the brain (A) against the engine (B), in a folder.
    std::vector<std::string> serie(const std::string &mozek, const std::string &slozka) {
        return {"--engine",  "cmd=/bin/sh " + mozek,
                "--engine",  std::string("cmd=") + GOMOKU_MOVE,
                "--games",   "4",
                "--opening", "none",
                "--save",    adresar_.soubor(slozka)};
    }
    void prepis_mozek() {
        std::ofstream(mozek_, std::ios::binary | std::ios::app) << "# rebuilt\n";
    }
    Adresar adresar_;
    Znacka znacka_;
    std::string prace_ = adresar_.soubor("work");
    std::string mozek_;
};

TEST_F(EngineContent, TheSeriesFileKeepsEachEnginesFileAndItsHash) {
    const Dobehl d = match(serie(mozek_, "records"));
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const nlohmann::json j =
        nlohmann::json::parse(precti_soubor(adresar_.soubor("records/series-001.json")));
    ASSERT_EQ(j.at("engine_files").size(), 2u) << j.dump(1);
    // Computed apart from the manager, by coreutils.
    const auto sha256sum = [](const std::string &cesta) {
        return spust_prikaz("sha256sum '" + cesta + "'").text.substr(0, 64);
    };
    EXPECT_EQ(j["engine_files"][0]["path"], mozek_);
    EXPECT_EQ(j["engine_files"][0]["sha256"], sha256sum(mozek_));
    EXPECT_EQ(j["engine_files"][1]["path"], GOMOKU_MOVE);
    EXPECT_EQ(j["engine_files"][1]["sha256"], sha256sum(GOMOKU_MOVE));
}

TEST_F(EngineContent, ResumeGoesOnWithTheSameEngineAnywhereAndRefusesARebuiltOne) {
    // Two of the four games played: the first share of two.
    std::vector<std::string> polovina = serie(mozek_, "records");
    polovina.insert(polovina.end(), {"--shard", "1/2"});
    ASSERT_TRUE(skoncil_s(match(polovina), 0));
    // The same bytes at another path are the same engine: the rest is played.
    fs::create_directory(adresar_.soubor("moved"));
    const std::string jinde = adresar_.soubor("moved/pbrain-copy");
    fs::copy_file(mozek_, jinde);
    std::vector<std::string> dal = serie(jinde, "records");
    dal.push_back("--resume");
    const Dobehl d = match(dal);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "4 games, A = pbrain-copy, B = gomoku-move")) << d.vystup;
    EXPECT_FALSE(fs::exists(adresar_.soubor("records/series-005.json")));

    prepis_mozek();
    std::vector<std::string> znovu = serie(mozek_, "records");
    znovu.push_back("--resume");
    const Dobehl r = match(znovu);
    EXPECT_TRUE(skoncil_s(r, 2)) << r.stav << r.chyby;
    EXPECT_TRUE(obsahuje(r.chyby, "--resume: the series in " + adresar_.soubor("records") +
                                      " was played with another engine (the content of engine "
                                      "A (pbrain-copy): sha256 "))
        << r.chyby;
    EXPECT_TRUE(obsahuje(r.chyby, "a rebuilt engine is another engine")) << r.chyby;
    EXPECT_TRUE(obsahuje(r.chyby, mozek_)) << r.chyby;
    // Nothing was played or written.
    EXPECT_FALSE(fs::exists(adresar_.soubor("records/series-005.json")));
    EXPECT_FALSE(fs::exists(adresar_.soubor("records/game-005.json")));
}

TEST_F(EngineContent, MergeRefusesSharesPlayedByDifferentBuildsOfAnEngine) {
    const auto dil = [&](const std::string &slozka, const char *k) {
        std::vector<std::string> argumenty = serie(mozek_, slozka);
        argumenty.insert(argumenty.end(), {"--shard", k});
        return match(argumenty);
    };
    ASSERT_TRUE(skoncil_s(dil("share1", "1/2"), 0));
    ASSERT_TRUE(skoncil_s(dil("share2", "2/2"), 0));
    // The same build merges; a rebuilt one does not.
    const Dobehl dobre = match({"--merge", adresar_.soubor("share1"), adresar_.soubor("share2")});
    ASSERT_TRUE(skoncil_s(dobre, 0)) << dobre.chyby;
    EXPECT_TRUE(obsahuje(dobre.vystup, "4 games, A = pbrain-copy")) << dobre.vystup;

    prepis_mozek();
    ASSERT_TRUE(skoncil_s(dil("share3", "2/2"), 0));
    const Dobehl m = match({"--merge", adresar_.soubor("share1"), adresar_.soubor("share3")});
    EXPECT_TRUE(skoncil_s(m, 2)) << m.stav << m.chyby;
    EXPECT_TRUE(obsahuje(m.chyby, adresar_.soubor("share3") + " holds another series than " +
                                      adresar_.soubor("share1") +
                                      " (the content of engine A (pbrain-copy): sha256 "))
        << m.chyby;
}

} // namespace
