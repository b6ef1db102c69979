// Engines by their content: the SHA-256 of an engine's file against the
// published test vectors, the file that names a command's engine, and the
// built manager refusing to resume or merge a series whose engine's file
// changed, naming the engine, while an unchanged engine, wherever it lies,
// goes on.
#include "support.h"

#include "otisk.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;

namespace {

TEST(EngineHash, TheFileSha256IsThePublishedOne) {
    Adresar adresar;
    // FIPS 180-2's examples, the last one longer than a read's block.
    const struct {
        std::string obsah, otisk;
    } pripady[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto &p : pripady) {
        SCOPED_TRACE(p.obsah.size());
        zapis_soubor(adresar.soubor("engine"), p.obsah);
        EXPECT_EQ(zapas::sha256_souboru(adresar.soubor("engine")), p.otisk);
    }
    // No file, and no regular one, is no engine's content.
    EXPECT_THROW(zapas::sha256_souboru(adresar.soubor("none")), std::runtime_error);
    EXPECT_THROW(zapas::sha256_souboru(adresar.cesta()), std::runtime_error);
}

TEST(EngineHash, ACommandsEngineIsTheFileOfTheWordThatNamesIt) {
    Adresar adresar;
    const std::string brain = adresar.soubor("pbrain-x.exe");
    zapis_soubor(brain, "MZ");
    fs::create_directory(adresar.soubor("own"));
    zapis_soubor(adresar.soubor("own/pbrain-y.exe"), "MZ");
    const struct {
        const char *jmeno;
        zapas::Prikaz prikaz;
        std::string hlavni, soubor;
    } pripady[] = {
        {"a program alone", {"/bin/sh", {}, "", ""}, "/bin/sh", "/bin/sh"},
        // wine runs the brain: the brain's file is the engine, not wine.
        {"a brain run by another program", {"/bin/sh", {brain}, "", ""}, brain, brain},
        {"a brain named from its own directory",
         {"/bin/sh", {"pbrain-y.exe"}, "", adresar.soubor("own")},
         "pbrain-y.exe",
         adresar.soubor("own/pbrain-y.exe")},
        {"a brain word that is no file",
         {"/bin/sh", {"pbrain-none"}, "", ""},
         "pbrain-none",
         "/bin/sh"},
    };
    for (const auto &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        EXPECT_EQ(zapas::soubor_enginu(p.prikaz, p.hlavni), p.soubor);
    }
}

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
