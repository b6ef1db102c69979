// Each engine its own command, name, time control, memory and INFO, run
// through the built gomoku-match with fake brains that log every line they
// are sent, and a file engine that writes down its arguments.
#include "support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace {

using Beh_spravce = VystupPrikazu;

std::string uvozeny(const std::string &text) {
    std::string vysledek = "'";
    for (const char c : text) vysledek += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return vysledek + "'";
}

class EngineRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        // Logs every line into the file $1 and plays the next cell of row $2;
        // with $3, writes its working directory there first; sleeps $4 s
        // before each move; answers ABOUT with the name $5, or UNKNOWN.
        zapis_skript(adresar_.soubor("pbrain-log"),
                     "log=$1; row=$2; n=0\n"
                     "[ -n \"$3\" ] && pwd > \"$3\"\n"
                     "while IFS= read -r line; do\n"
                     "  line=$(printf %s \"$line\" | tr -d '\\r')\n"
                     "  printf '%s\\n' \"$line\" >> \"$log\"\n"
                     "  case \"$line\" in\n"
                     "    START*) echo OK;;\n"
                     "    BEGIN|TURN*|DONE) [ -n \"$4\" ] && sleep \"$4\"; echo \"$n,$row\"; "
                     "n=$((n+1));;\n"
                     "    ABOUT) if [ -n \"$5\" ]; then echo 'MESSAGE about me'; "
                     "echo \"name=\\\"$5\\\", version=\\\"2\\\"\"; else echo UNKNOWN; fi;;\n"
                     "    END) exit 0;;\n"
                     "  esac\n"
                     "done");
    }
    std::string cesta(const std::string &jmeno) const { return adresar_.soubor(jmeno); }
    Beh_spravce match(const std::vector<std::string> &argumenty) const {
        std::string prikaz = "cd " + uvozeny(adresar_.cesta()) +
                             " && '" GOMOKU_MATCH "' --no-color --delay-ms 0 --opening none";
        for (const std::string &a : argumenty) prikaz += " " + uvozeny(a);
        return spust_prikaz(prikaz);
    }
    std::vector<std::string> radky(const std::string &jmeno) const {
        std::vector<std::string> vysledek;
        std::istringstream proud(precti_soubor(cesta(jmeno)));
        for (std::string r; std::getline(proud, r);) vysledek.push_back(r);
        return vysledek;
    }
    Adresar adresar_;
};

// The thinking times the manager printed for one side's moves.
std::vector<long> casy(const std::string &vystup, char strana) {
    std::vector<long> ms;
    const std::regex tah(std::string("move [0-9]+: ") + strana + " [0-9]+,[0-9]+ \\(([0-9]+) ms");
    for (std::sregex_iterator i(vystup.begin(), vystup.end(), tah), konec; i != konec; ++i)
        ms.push_back(std::stol((*i)[1]));
    return ms;
}

// The values of one INFO key in the order they were sent.
std::vector<long> hodnoty(const std::vector<std::string> &log, const std::string &klic) {
    std::vector<long> v;
    for (const std::string &r : log)
        if (r.rfind("INFO " + klic + " ", 0) == 0)
            v.push_back(std::stol(r.substr(6 + klic.size())));
    return v;
}

TEST_F(EngineRuns, TwoBrainsUnderTheirOwnTimeControlsAreToldTheirOwnClocks) {
    std::error_code e;
    std::filesystem::create_directory(cesta("bdir"), e);
    // The first through sh found in PATH, its brain an argument; the second
    // by a relative path with arguments of its own, a name and a directory.
    const Beh_spravce v =
        match({"--engine", "cmd=sh " + cesta("pbrain-log") + " " + cesta("a.log") + " 0",
               "tc=10/2+0.5", "--engine", "cmd=./pbrain-log", "arg=" + cesta("b.log"), "arg=5",
               "arg=" + cesta("b.pwd"), "name=bee", "tc=0/3", "tolerance=100", "info=foo=bar",
               "dir=" + cesta("bdir"), "memory=64"});
    ASSERT_EQ(v.kod, 0) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "pbrain-log (crosses, x) against bee (circles, o)")) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "result: crosses (pbrain-log) win with five in a row")) << v.text;
    EXPECT_EQ(radky("b.pwd"),
              std::vector<std::string>{std::filesystem::canonical(cesta("bdir")).string()});

    const std::vector<std::string> a = radky("a.log"), b = radky("b.log");
    const std::vector<std::string> zacatek_a = {
        "START 20",          "INFO timeout_turn 2000", "INFO timeout_match 10000",
        "INFO max_memory 0", "INFO time_left 10000",   "INFO game_type 1",
        "INFO rule 0",       "INFO time_left 10000",   "BEGIN"};
    ASSERT_GE(a.size(), zacatek_a.size());
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 9), zacatek_a);
    // Before each later move: what was left, less the move's time, plus 500.
    const std::vector<long> ms_a = casy(v.text, 'x'), zbyva_a = hodnoty(a, "time_left");
    ASSERT_EQ(ms_a.size(), 5u) << v.text;
    ASSERT_EQ(zbyva_a.size(), 6u); // the first INFO, then one before each of its moves
    long zbyva = 10000;
    for (size_t i = 0; i < ms_a.size(); ++i) {
        EXPECT_EQ(zbyva_a[i + 1], zbyva) << "before move " << i + 1;
        zbyva = zbyva - ms_a[i] + 500;
    }

    const std::vector<std::string> zacatek_b = {"START 20",
                                                "INFO timeout_turn 3000",
                                                "INFO timeout_match 0",
                                                "INFO max_memory 67108864",
                                                "INFO time_left 2147483647",
                                                "INFO game_type 1",
                                                "INFO rule 0",
                                                "INFO foo bar",
                                                "INFO time_left 2147483647",
                                                "TURN 0,0"};
    ASSERT_GE(b.size(), zacatek_b.size());
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.begin() + 10), zacatek_b);
    for (const long t : hodnoty(b, "time_left")) EXPECT_EQ(t, 2147483647);
}

TEST_F(EngineRuns, EachSetsEveryEngineAndAnEnginesOwnKeysWin) {
    const Beh_spravce v =
        match({"--turn-ms", "700", "--each", "tc=30/4+1", "memory=32", "info=k=v", "--engine",
               "cmd=./pbrain-log " + cesta("a.log") + " 0", "--engine",
               "cmd=./pbrain-log " + cesta("b.log") + " 5", "tc=0/2", "info=k=w"});
    ASSERT_EQ(v.kod, 0) << v.text;
    const std::vector<std::string> a = radky("a.log"), b = radky("b.log");
    EXPECT_EQ(hodnoty(a, "timeout_turn"), std::vector<long>{4000});
    EXPECT_EQ(hodnoty(a, "timeout_match"), std::vector<long>{30000});
    EXPECT_EQ(hodnoty(a, "max_memory"), std::vector<long>{32L << 20});
    EXPECT_EQ(hodnoty(b, "timeout_turn"), std::vector<long>{2000});
    EXPECT_EQ(hodnoty(b, "timeout_match"), std::vector<long>{0});
    EXPECT_EQ(hodnoty(b, "max_memory"), std::vector<long>{32L << 20});
    // --each's INFO first, then the engine's own.
    EXPECT_TRUE(obsahuje(precti_soubor(cesta("b.log")), "INFO k v\nINFO k w\nINFO time_left"));
    EXPECT_TRUE(obsahuje(precti_soubor(cesta("a.log")), "INFO k v\nINFO time_left"));
}

TEST_F(EngineRuns, AFileEngineIsStartedWithItsArgumentsAsGiven) {
    // Writes its name and arguments, one a line, then plays down column 9.
    zapis_skript(cesta("argv-engine"), "printf '%s\\n' \"$0\" \"$@\" > \"$1\"\n"
                                       "n=$(cat n 2>/dev/null || echo 0); echo $((n + 1)) > n\n"
                                       "printf '9,%s' $n > tah.dat");
    zapis_skript(cesta("lister"), "n=$(cat n 2>/dev/null || echo 0); echo $((n + 1)) > n\n"
                                  "printf '0,%s' $n > tah.dat");
    const Beh_spravce v =
        match({"./lister", "--engine", "cmd=./argv-engine " + cesta("args") + " 'two  words' \"\"",
               "arg=--level=3", "arg=it's", "name=argy"});
    ASSERT_EQ(v.kod, 0) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "lister (crosses, x) against argy (circles, o)")) << v.text;
    EXPECT_EQ(radky("args"), (std::vector<std::string>{cesta("argv-engine"), cesta("args"),
                                                       "two  words", "", "--level=3", "it's"}));
}

TEST_F(EngineRuns, ALateMoveWithinTheToleranceIsPlayedAndOnePastItLoses) {
    // 0.3 s a move and 0.7 s of tolerance: a move of 0.6 s is played...
    const Beh_spravce v =
        match({"--engine", "cmd=./pbrain-log " + cesta("a.log") + " 0 '' 0.6", "tc=0/0.3",
               "tolerance=700", "--engine", "cmd=./pbrain-log " + cesta("b.log") + " 5"});
    ASSERT_EQ(v.kod, 0) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "result: crosses (pbrain-log) win with five in a row")) << v.text;
    for (const long ms : casy(v.text, 'x')) EXPECT_GT(ms, 300);
    // ...one of 5 s is stopped at 1 s and loses.
    const Beh_spravce w =
        match({"--engine", "cmd=./pbrain-log " + cesta("c.log") + " 0 '' 5", "tc=0/0.3",
               "tolerance=700", "--engine", "cmd=./pbrain-log " + cesta("d.log") + " 5"});
    ASSERT_EQ(w.kod, 0) << w.text;
    EXPECT_TRUE(obsahuje(w.text, "result: crosses (pbrain-log) lose: no move within 1000 ms"))
        << w.text;
}

TEST_F(EngineRuns, WithAboutNamesABrainIsNamedByItsAnswerElseByItsFile) {
    const Beh_spravce v =
        match({"--about-names", "--engine",
               "cmd=./pbrain-log " + cesta("a.log") + " 0 '' '' 'Fancy Brain'", "--engine",
               "cmd=./pbrain-log " + cesta("b.log") + " 5", "--engine",
               "cmd=./pbrain-log " + cesta("c.log") + " 5 '' '' 'Fancy Brain'", "name=given"});
    ASSERT_EQ(v.kod, 0) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "gomoku-match: pbrain-log gave no name=\"...\" to ABOUT (within "
                                 "5000 ms): named by its file\n"))
        << v.text;
    // Three engines: a round robin, its table by the names.
    EXPECT_TRUE(obsahuje(v.text, "A = Fancy Brain, B = pbrain-log, C = given")) << v.text;
    // Asked once, in a process of its own, before the games; name= asks nothing.
    const std::vector<std::string> a = radky("a.log"), b = radky("b.log"), c = radky("c.log");
    ASSERT_GE(a.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + 4),
              (std::vector<std::string>{"START 20", "ABOUT", "END", "START 20"}));
    ASSERT_GE(b.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.begin() + 4),
              (std::vector<std::string>{"START 20", "ABOUT", "END", "START 20"}));
    for (const auto *log : {&a, &b, &c})
        EXPECT_EQ(std::count(log->begin(), log->end(), "ABOUT"), log == &c ? 0 : 1);
}

} // namespace
