// The built gomoku-match as a tournament runner: engines of both protocols
// in one round robin, a seeded series whole and in shards merged, a series
// stopped by a signal and resumed, the sequential test stopping early, the
// opening suite, the options' checks, and what the testers' users read: the
// line of each finished game, the score every interval, the test's ratio
// with several jobs, joint ratings and rounds. Every engine runs with a mark in
// its environment, and no marked process may be left afterwards.
#include "support.h"

#include "opustene.h"
#include "vysledky/hodnoceni.h"
#include "vysledky/sprt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;

namespace {

class TournamentRunner : public ZapasVeSlozce {
  protected:
    std::string skript(const std::string &jmeno, const std::string &telo) {
        return zapis_skript(adresar_.soubor(jmeno), telo);
    }
    // A file-protocol player of random moves: an empty cell picked by a hash
    // of the board, so the same position gets the same move.
    std::string nahodny() {
        return skript("random",
                      "awk '{ gsub(/\\r/, \"\"); for (i = 1; i <= 20; i++) { c = substr($0, i, 1);"
                      " if (c == \"-\") { n++; xs[n] = i - 1; ys[n] = NR - 1 }"
                      " h = (h * 31 + (c == \"x\" ? 1 : c == \"o\" ? 2 : 0) + i * 7 + NR * 13)"
                      " % 1000003 } } END { k = h % n + 1;"
                      " printf \"%d,%d\", xs[k], ys[k] > \"tah.dat\" }' PLOCHA.dat");
    }
    // A fake pipe brain that plays along row 19 from column 0, then row 18...
    std::string radovy_mozek() {
        return skript(
            "pbrain-rows",
            "n=0\nwhile IFS= read -r line; do\n  case \"$line\" in\n"
            "    START*) echo OK ;;\n"
            "    BEGIN|TURN*|DONE) echo \"$((n % 20)),$((19 - n / 20))\"; n=$((n + 1)) ;;\n"
            "    END) exit 0 ;;\n  esac\ndone");
    }
    // A fake pipe brain that logs every line it gets into its own path
    // with ".log", plays along the row from column 0, says tah (shell
    // commands, $n its moves from 0) before each move, and adds a line to
    // "games" in the folder that INFO folder names.
    std::string zapisujici_mozek(const std::string &cesta, int y, const std::string &tah = "") {
        fs::create_directories(fs::path(adresar_.soubor(cesta)).parent_path());
        return skript(cesta, "n=0\nwhile IFS= read -r line; do\n"
                             "  printf '%s\\n' \"$line\" >> \"$0.log\"\n"
                             "  case \"$line\" in\n"
                             "    START*) echo OK ;;\n"
                             "    'INFO folder '*) echo game >> \"${line#INFO folder }/games\" ;;\n"
                             "    BEGIN|TURN*|DONE) " +
                                 tah + " echo \"$n," + std::to_string(y) +
                                 "\"; n=$((n + 1)) ;;\n"
                                 "    END) exit 0 ;;\n  esac\ndone");
    }
    const std::string gm_ = GOMOKU_MOVE;
};

bool skoncil_s(const Dobehl &d, int kod) { return WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == kod; }

// The tables of a series' output, from its heading on, without the two
// columns of thinking times (which differ from run to run) and the line of
// the records' folder.
std::string tabulky(const std::string &vystup) {
    size_t od = vystup.find(" games");
    od = vystup.rfind('\n', od);
    od = od == std::string::npos ? 0 : od + 1;
    std::istringstream radky(vystup.substr(od));
    std::string text;
    for (std::string radek; std::getline(radky, radek);) {
        if (radek.rfind("records saved", 0) == 0) continue;
        // The per-engine table, compact (10 bars) or --wide (12): its two
        // columns of times go.
        const auto staby = std::count(radek.begin(), radek.end(), '|');
        if (staby == 10 || staby == 12) {
            for (int k = 0; k < 3; ++k) radek.erase(radek.rfind('|'));
            radek += '|';
        }
        text += radek + "\n";
    }
    return text;
}

// Every line of the tables a series prints fits a terminal of 100 columns by default,
// six engines whose names fill its 24 characters included (the crosstable in blocks);
// --wide gives the per-engine table its 130 columns.
TEST_F(TournamentRunner, TheTablesFitAHundredColumnsUnlessWide) {
    std::vector<std::string> argumenty;
    for (int i = 0; i < 6; ++i)
        argumenty.insert(argumenty.end(),
                         {"--engine", std::string("cmd=") + (i % 2 ? GOMOKU_BASELINE : gm_),
                          "name=a-long-engine-named-" + std::to_string(i)});
    argumenty.insert(argumenty.end(), {"--games", "2", "--jobs", "4", "--seed", "3"});
    const auto nejdelsi = [](const std::string &text, std::string &ktery) {
        size_t delka = 0;
        std::istringstream radky(text);
        for (std::string radek; std::getline(radky, radek);)
            if (radek.rfind('|', 0) == 0 && radek.size() > delka)
                delka = radek.size(), ktery = radek;
        return delka;
    };
    const Dobehl d = match(argumenty);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    ASSERT_TRUE(obsahuje(d.vystup, "| F: a-long-engine-named-5 |")) << d.vystup;
    std::string radek;
    EXPECT_LE(nejdelsi(d.vystup, radek), 100u) << radek;
    // The crosstable's second block holds F, the first stops at E.
    EXPECT_TRUE(obsahuje(d.vystup, "|         E |\n|-")) << d.vystup;
    argumenty.push_back("--wide");
    const Dobehl w = match(argumenty);
    ASSERT_TRUE(skoncil_s(w, 0)) << w.chyby;
    EXPECT_GT(nejdelsi(w.vystup, radek), 130u) << radek;
    EXPECT_TRUE(obsahuje(w.vystup, "| timeouts | illegal | crashes |")) << w.vystup;
}

TEST_F(TournamentRunner, ARoundRobinMixesAFileEngineTheBridgeAndAFakeBrain) {
    const std::string slozka = adresar_.soubor("records");
    const Dobehl d = match({gm_, PBRAIN, radovy_mozek(), "--games", "4", "--jobs", "3", "--seed",
                            "5", "--save", slozka, "--json", "r.json", "--html", "r.html"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.vystup << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "12 games of a round robin, A = gomoku-move, "
                                   "B = pbrain-gomoku-move, C = pbrain-rows\n"))
        << d.vystup;
    // The bridge plays as the engine does: from each opening, each wins
    // with the same colour. The fake blocks nothing and loses every game.
    const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    const auto &k = j["crosstable"];
    EXPECT_EQ(k[0][1][0], k[0][1][2]) << k.dump();
    EXPECT_EQ(k[0][1], k[1][0]) << k.dump();
    EXPECT_EQ(k[0][2], nlohmann::json::parse("[4,0,0]"));
    EXPECT_EQ(k[1][2], nlohmann::json::parse("[4,0,0]"));
    EXPECT_EQ(j["games_played"], 12);
    EXPECT_EQ(j["engines"][2]["losses"], 8);
    EXPECT_TRUE(obsahuje(d.vystup, "| C: pbrain-rows           |     0-0-4 |     0-0-4 |"))
        << d.vystup;
    const std::string stranka = precti_soubor(adresar_.soubor("r.html"));
    EXPECT_TRUE(obsahuje(stranka, "<a href=\"records/game-012.psq\">12</a>")) << stranka;
    for (int i = 1; i <= 12; ++i) {
        char jmeno[32];
        std::snprintf(jmeno, sizeof jmeno, "/game-%03d.psq", i);
        EXPECT_EQ(zkontroluj_zaznam(precti_soubor(slozka + jmeno), true), "") << jmeno;
    }
    // A merge takes the results' options: its tables --wide too.
    const Dobehl m = match({"--merge", slozka, "--wide"});
    ASSERT_TRUE(skoncil_s(m, 0)) << m.chyby;
    EXPECT_TRUE(obsahuje(m.vystup, "| timeouts | illegal | crashes |")) << m.vystup;
}

TEST_F(TournamentRunner, ASeededSeriesInThreeSharesMergesToTheTablesOfTheWholeRun) {
    const std::vector<std::string> serie = {gm_,         GOMOKU_BASELINE, nahodny(), "--games", "6",
                                            "--opening", "random:4",      "--seed",  "17"};
    std::vector<std::string> cela = serie;
    cela.insert(cela.end(), {"--jobs", "3", "--save", adresar_.soubor("whole")});
    const Dobehl d = match(cela);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    std::vector<std::string> sloucit = {"--merge"};
    for (int k = 1; k <= 3; ++k) {
        std::vector<std::string> dil = serie;
        const std::string slozka = adresar_.soubor("share" + std::to_string(k));
        dil.insert(dil.end(), {"--shard", std::to_string(k) + "/3", "--save", slozka});
        const Dobehl s = match(dil);
        ASSERT_TRUE(skoncil_s(s, 0)) << s.chyby;
        EXPECT_TRUE(obsahuje(s.vystup, "6 games of a round robin")) << s.vystup;
        sloucit.push_back(slozka);
    }
    const Dobehl m = match(sloucit);
    ASSERT_TRUE(skoncil_s(m, 0)) << m.chyby;
    EXPECT_TRUE(obsahuje(m.vystup, "18 games of a round robin")) << m.vystup;
    EXPECT_EQ(tabulky(m.vystup), tabulky(d.vystup));
    EXPECT_EQ(tabulky(match({"--merge", adresar_.soubor("whole")}).vystup), tabulky(d.vystup));
    // Shares 1 and 2 only: refused, naming the missing share's games (pairs
    // 2, 5 and 8 of two games each: share 3 of 3).
    const Dobehl cast = match({"--merge", sloucit[1], sloucit[2]});
    EXPECT_TRUE(skoncil_s(cast, 2)) << cast.chyby;
    EXPECT_TRUE(obsahuje(cast.chyby, "share 3/3 missing: no folder holds it (games 5-6, 11-12, "
                                     "17-18)"))
        << cast.chyby;
    EXPECT_EQ(cast.vystup, "");
    // Folders of different series are not merged.
    const Dobehl jina =
        match({gm_, GOMOKU_BASELINE, "--games", "2", "--save", adresar_.soubor("other")});
    ASSERT_TRUE(skoncil_s(jina, 0)) << jina.chyby;
    const Dobehl spatne = match({"--merge", sloucit[1], adresar_.soubor("other")});
    EXPECT_TRUE(skoncil_s(spatne, 2)) << spatne.chyby;
    EXPECT_TRUE(obsahuje(spatne.chyby, "holds another series than")) << spatne.chyby;
}

TEST_F(TournamentRunner, AResumedSeriesAfterSigtermCompletesTheScheduleWithTheSameTable) {
    const std::string pomaly = skript("slow", "sleep 0.01; exec '" + gm_ + "'");
    const std::vector<std::string> serie = {pomaly, GOMOKU_BASELINE, "--games", "24", "--seed",
                                            "3",    "--jobs",        "2"};
    std::vector<std::string> cela = serie;
    cela.insert(cela.end(), {"--save", adresar_.soubor("whole")});
    const Dobehl d = match(cela);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;

    const std::string slozka = adresar_.soubor("records");
    std::vector<std::string> prikaz = serie;
    prikaz.insert(prikaz.end(), {"--save", slozka});
    const Dobehl prerusena = match(prikaz, [&](int pid, const std::string &) {
        if (!fs::exists(slozka + "/game-004.json")) return false;
        kill(pid, SIGTERM);
        return true;
    });
    ASSERT_TRUE(WIFSIGNALED(prerusena.stav)) << prerusena.stav << prerusena.chyby;
    EXPECT_EQ(WTERMSIG(prerusena.stav), SIGTERM);
    EXPECT_TRUE(obsahuje(prerusena.vystup, " of 24 games played")) << prerusena.vystup;

    prikaz.push_back("--resume");
    const Dobehl dal = match(prikaz);
    ASSERT_TRUE(skoncil_s(dal, 0)) << dal.chyby;
    EXPECT_TRUE(obsahuje(dal.vystup, "24 games, A = slow, B = gomoku-baseline")) << dal.vystup;
    EXPECT_EQ(tabulky(dal.vystup), tabulky(d.vystup));
    // Every game once, with its record.
    int zaznamu = 0;
    for (const auto &polozka : fs::directory_iterator(slozka))
        zaznamu += polozka.path().extension() == ".psq";
    EXPECT_EQ(zaznamu, 24);
    // Resumed again: nothing is left to play.
    const Dobehl znovu = match(prikaz);
    EXPECT_EQ(tabulky(znovu.vystup), tabulky(d.vystup));
    EXPECT_FALSE(obsahuje(znovu.chyby, "games 1/")) << znovu.chyby;
}

// A game whose .json is gone does not count, though its other records are
// there: --resume plays it again, and its new records take their place.
TEST_F(TournamentRunner, AResumedGameReplacesTheRecordsOfAGameThatDidNotCount) {
    const std::string slozka = adresar_.soubor("records");
    const std::vector<std::string> serie = {gm_, GOMOKU_BASELINE, "--games", "4", "--seed",
                                            "3", "--save",        slozka};
    const Dobehl cela = match(serie);
    ASSERT_TRUE(skoncil_s(cela, 0)) << cela.chyby;
    ASSERT_TRUE(fs::remove(slozka + "/game-002.json"));
    // Another game's record at that number: the replay must not keep it.
    zapis_soubor(slozka + "/game-002.sgf", "(;FF[4]GM[4]SZ[20];B[aa])\n");
    std::vector<std::string> dal = serie;
    dal.push_back("--resume");
    const Dobehl d = match(dal);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    EXPECT_EQ(tabulky(d.vystup), tabulky(cela.vystup));
    // The SGF holds the replayed game's moves: the first as B[..] with its
    // cell as two letters from "a", as the .json has it.
    const nlohmann::json hra = nlohmann::json::parse(precti_soubor(slozka + "/game-002.json"));
    const std::string sgf = precti_soubor(slozka + "/game-002.sgf");
    const int x = hra["moves"][0][0], y = hra["moves"][0][1];
    const std::string prvni =
        std::string(";B[") + static_cast<char>('a' + x) + static_cast<char>('a' + y) + "]";
    EXPECT_TRUE(obsahuje(sgf, prvni)) << prvni << "\n" << sgf;
    EXPECT_FALSE(obsahuje(sgf, "B[aa])")) << sgf;
}

// The shares of a cluster: each task of a Slurm array job finds its share in
// its environment; one is killed in the middle of a game, which the merge
// names as missing (or shows, marked partial, with --allow-partial) until
// the share is resumed; then the merge equals the whole run.
TEST_F(TournamentRunner, SharesFromTheSchedulerKilledMidGameResumedAndMergedGiveTheWholeRun) {
    const std::string pomaly = skript("slow", "sleep 0.02; exec '" + gm_ + "'");
    const std::vector<std::string> serie = {
        pomaly, gm_,         GOMOKU_BASELINE, "--tournament", "gauntlet", "--games",
        "4",    "--opening", "random:4",      "--seed",       "23"};
    std::vector<std::string> cela = serie;
    cela.insert(cela.end(), {"--save", adresar_.soubor("whole")});
    const Dobehl d = match(cela);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    ASSERT_TRUE(obsahuje(d.vystup, "8 games of a gauntlet")) << d.vystup;
    // A task of --array=0-1, as Slurm sets it.
    const auto ulohy = [](int id) {
        return std::vector<std::string>{"SLURM_ARRAY_TASK_ID=" + std::to_string(id),
                                        "SLURM_ARRAY_TASK_MIN=0", "SLURM_ARRAY_TASK_MAX=1",
                                        "SLURM_ARRAY_TASK_COUNT=2"};
    };
    const auto dil = [&](int id) {
        std::vector<std::string> prikaz = serie;
        prikaz.insert(prikaz.end(), {"--shard", "auto", "--jobs", "1", "--save",
                                     adresar_.soubor("shard-" + std::to_string(id)), "--resume"});
        return prikaz;
    };
    const Dobehl prvni = match(dil(0), {}, ulohy(0));
    ASSERT_TRUE(skoncil_s(prvni, 0)) << prvni.chyby;
    EXPECT_TRUE(obsahuje(prvni.chyby, "gomoku-match: share 1/2 (Slurm array job: "
                                      "SLURM_ARRAY_TASK_ID=0, SLURM_ARRAY_TASK_MIN=0, "
                                      "SLURM_ARRAY_TASK_COUNT=2)\n"))
        << prvni.chyby;
    EXPECT_TRUE(obsahuje(prvni.vystup, "4 games of a gauntlet")) << prvni.vystup;
    // Share 2 (pairs 1 and 3: games 3-4 and 7-8) killed once its first game
    // is saved and the next one is being played.
    const std::string druha = adresar_.soubor("shard-1");
    const Dobehl zabita = match(
        dil(1),
        [&](int pid, const std::string &) {
            std::error_code e;
            if (!fs::exists(druha + "/game-003.json", e) || fs::is_empty(prace_, e)) return false;
            kill(pid, SIGKILL);
            return true;
        },
        ulohy(1));
    ASSERT_TRUE(WIFSIGNALED(zabita.stav) && WTERMSIG(zabita.stav) == SIGKILL) << zabita.stav;
    EXPECT_FALSE(fs::exists(druha + "/game-008.json"));
    const std::string prvni_slozka = adresar_.soubor("shard-0");
    const Dobehl neuplna = match({"--merge", prvni_slozka, druha});
    EXPECT_TRUE(skoncil_s(neuplna, 2)) << neuplna.chyby;
    EXPECT_TRUE(obsahuje(neuplna.chyby, " of share 2/2 missing (" + druha +
                                            " holds the share: play them with --resume)"))
        << neuplna.chyby;
    EXPECT_TRUE(obsahuje(neuplna.chyby, "(--allow-partial shows the tables of the games there)"))
        << neuplna.chyby;
    // --allow-partial: the table of the games there, marked partial in the
    // text and in the JSON, with the games missing by number.
    const Dobehl cast = match({"--merge", prvni_slozka, druha, "--allow-partial", "--json",
                               adresar_.soubor("partial.json")});
    ASSERT_TRUE(skoncil_s(cast, 0)) << cast.chyby;
    EXPECT_EQ(cast.vystup.rfind("partial: ", 0), 0u) << cast.vystup;
    EXPECT_TRUE(obsahuje(cast.vystup, "partial: not every game of the schedule is there "
                                      "(--allow-partial)\n  game"))
        << cast.vystup;
    const nlohmann::json castecne =
        nlohmann::json::parse(precti_soubor(adresar_.soubor("partial.json")));
    const std::vector<int> chybi =
        castecne.at("partial").at("missing_games").get<std::vector<int>>();
    ASSERT_FALSE(chybi.empty());
    for (const int hra : chybi) EXPECT_TRUE(hra == 4 || hra == 7 || hra == 8) << hra;
    EXPECT_EQ(castecne.at("games_played").get<int>() + static_cast<int>(chybi.size()), 8);
    // Resumed, the share is whole, and the merge is the whole run's.
    const Dobehl dal = match(dil(1), {}, ulohy(1));
    ASSERT_TRUE(skoncil_s(dal, 0)) << dal.chyby;
    const Dobehl m = match({"--merge", druha, prvni_slozka, "--json", adresar_.soubor("m.json")});
    ASSERT_TRUE(skoncil_s(m, 0)) << m.chyby;
    EXPECT_TRUE(obsahuje(m.vystup, "8 games of a gauntlet")) << m.vystup;
    EXPECT_FALSE(obsahuje(m.vystup, "partial")) << m.vystup;
    EXPECT_EQ(tabulky(m.vystup), tabulky(d.vystup));
    EXPECT_FALSE(
        nlohmann::json::parse(precti_soubor(adresar_.soubor("m.json"))).contains("partial"));
    // The same share given twice is no whole either.
    const Dobehl dvakrat = match({"--merge", druha, prvni_slozka, druha});
    EXPECT_TRUE(skoncil_s(dvakrat, 2)) << dvakrat.chyby;
    EXPECT_TRUE(
        obsahuje(dvakrat.chyby, "share 2/2 is given twice: in " + druha + " and in " + druha))
        << dvakrat.chyby;
    // No scheduler's variables, or two that disagree: refused before any game.
    const Dobehl bez = match(dil(0));
    EXPECT_TRUE(skoncil_s(bez, 2)) << bez.chyby;
    EXPECT_TRUE(obsahuje(bez.chyby, "gomoku-match: --shard auto: no scheduler's variables are set"))
        << bez.chyby;
    std::vector<std::string> sporne = ulohy(0);
    sporne.push_back("PARALLEL_SEQ=2");
    const Dobehl spor = match(dil(0), {}, sporne);
    EXPECT_TRUE(skoncil_s(spor, 2)) << spor.chyby;
    EXPECT_TRUE(obsahuje(spor.chyby, "the schedulers disagree")) << spor.chyby;
    const Dobehl jen = match({"--allow-partial", gm_});
    EXPECT_TRUE(skoncil_s(jen, 2)) << jen.chyby;
    EXPECT_TRUE(obsahuje(jen.chyby, "--allow-partial requires --merge")) << jen.chyby;
}

// SIGKILL leaves the manager no time to clean up: the working directories of
// the games it was playing stay. The next manager in that place removes them
// as it starts, and leaves what a live one or --keep made.
TEST_F(TournamentRunner, WhatAKilledSeriesLeftIsRemovedByTheNextRun) {
    const std::string pomaly = skript("slow", "sleep 0.2; exec '" + gm_ + "'");
    const std::string slozka = adresar_.soubor("records");
    const std::vector<std::string> prikaz = {pomaly, pomaly,   "--games", "12",     "--jobs",
                                             "3",    "--save", slozka,    "--seed", "5"};
    const auto polozky = [&] {
        std::vector<std::string> jmena;
        std::error_code e;
        for (const auto &polozka : fs::directory_iterator(prace_, e))
            jmena.push_back(polozka.path().filename().string());
        return jmena;
    };
    const Dobehl zabita = match(prikaz, [&](int pid, const std::string &) {
        if (polozky().size() < 3) return false;
        kill(pid, SIGKILL);
        return true;
    });
    ASSERT_TRUE(WIFSIGNALED(zabita.stav) && WTERMSIG(zabita.stav) == SIGKILL) << zabita.stav;
    const std::vector<std::string> po_zabiti = polozky();
    ASSERT_GE(po_zabiti.size(), 3u);
    for (const std::string &jmeno : po_zabiti)
        EXPECT_EQ(jmeno.rfind("gomoku-match-", 0), 0u) << jmeno;
    // A directory kept on purpose by an earlier run stays.
    const Dobehl drzena = match({gm_, gm_, "--keep", "--opening", "none"});
    ASSERT_TRUE(skoncil_s(drzena, 0)) << drzena.chyby;
    std::vector<std::string> drzene;
    for (const std::string &jmeno : polozky())
        if (std::find(po_zabiti.begin(), po_zabiti.end(), jmeno) == po_zabiti.end())
            drzene.push_back(jmeno);
    ASSERT_EQ(drzene.size(), 1u);
    // The killed run's are gone already: that game was the next run.
    EXPECT_EQ(polozky(), drzene);

    std::vector<std::string> dal = prikaz;
    dal.push_back("--resume");
    const Dobehl dokoncena = match(dal);
    ASSERT_TRUE(skoncil_s(dokoncena, 0)) << dokoncena.chyby;
    EXPECT_EQ(polozky(), drzene);
    fs::remove_all(fs::path(prace_) / drzene[0]);
}

// Files a writer killed mid-write left in the --save folder are removed by
// the next run there, --resume and --merge; a live writer's are not.
TEST_F(TournamentRunner, HalfWrittenFilesOfAKilledWriterGoWithTheNextRunResumeAndMerge) {
    char stroj[256] = {};
    ASSERT_EQ(gethostname(stroj, sizeof stroj - 1), 0);
    // A pid no process has (above the kernel's limit), and this test's own.
    const std::string mrtvy = std::string(stroj) + "-4194305-77", zivy = spoustec::znacka_zapisu();
    const std::string slozka = adresar_.soubor("S");
    fs::create_directories(slozka);
    const auto zasej = [&] {
        zapis_soubor(slozka + "/.game-001.sgf." + mrtvy + "-146.part", "(;");
        zapis_soubor(slozka + "/game-002.json." + mrtvy + "-0.part", "{");
        zapis_soubor(slozka + "/.game-003.psq." + zivy + "-5.part", "Pisk");
    };
    const auto zbyva = [&] {
        std::vector<std::string> jmena;
        for (const auto &polozka : fs::directory_iterator(slozka)) {
            const std::string jmeno = polozka.path().filename().string();
            if (jmeno.size() > 5 && jmeno.substr(jmeno.size() - 5) == ".part")
                jmena.push_back(jmeno);
        }
        return jmena;
    };
    const std::vector<std::string> zivych = {".game-003.psq." + zivy + "-5.part"};
    const std::vector<std::string> serie = {nahodny(), GOMOKU_BASELINE, "--games", "2", "--seed",
                                            "1",       "--save",        slozka};
    zasej();
    const Dobehl prvni = match(serie);
    ASSERT_TRUE(skoncil_s(prvni, 0)) << prvni.chyby;
    EXPECT_EQ(zbyva(), zivych) << "the next run";
    zasej();
    std::vector<std::string> dal = serie;
    dal.push_back("--resume");
    const Dobehl dalsi = match(dal);
    ASSERT_TRUE(skoncil_s(dalsi, 0)) << dalsi.chyby;
    EXPECT_EQ(zbyva(), zivych) << "--resume";
    zasej();
    const Dobehl sloucena = match({"--merge", slozka});
    ASSERT_TRUE(skoncil_s(sloucena, 0)) << sloucena.chyby;
    EXPECT_EQ(zbyva(), zivych) << "--merge";
}

TEST_F(TournamentRunner, TheSequentialTestStopsEarlyWithTheRightVerdict) {
    const std::string los = nahodny();
    struct Pripad {
        std::string a, b, verdikt;
    };
    for (const Pripad &p : {Pripad{gm_, los, "H1 accepted"}, Pripad{los, gm_, "H0 accepted"}}) {
        SCOPED_TRACE(p.verdikt);
        const Dobehl d = match(
            {p.a, p.b, "--games", "400", "--sprt", "0,100", "--seed", "1", "--json", "r.json"});
        ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
        EXPECT_TRUE(obsahuje(
            d.vystup, "sprt elo0 0, elo1 100, alpha 0.05, beta 0.05: " + p.verdikt + ", llr "))
            << d.vystup;
        EXPECT_TRUE(obsahuje(d.vystup, "(bounds -2.944, 2.944)")) << d.vystup;
        const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
        EXPECT_LT(j["games_played"].get<int>(), 60) << d.vystup;
        EXPECT_EQ(j["games_scheduled"], 400);
        EXPECT_EQ(j["sprt"]["verdict"], p.verdikt.substr(0, 2));
        EXPECT_TRUE(obsahuje(d.vystup, "likelihood of superiority of A over B: ")) << d.vystup;
    }
}

TEST_F(TournamentRunner, ATournamentPlaysTheBuiltInSuiteEachOpeningTwice) {
    const Dobehl d =
        match({gm_, gm_, "--tournament", "gauntlet", "--jobs", "4", "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    ASSERT_EQ(j["games_played"], 40);
    ASSERT_EQ(j["series"]["openings"].size(), 20u);
    // The suite is balanced for the engine against itself: crosses and
    // circles win alike (a draw counting for the side with fewer wins).
    int krizky = 0, kolecka = 0, remizy = 0;
    for (const auto &hra : j["games"]) {
        krizky += hra["winner"] == "crosses";
        kolecka += hra["winner"] == "circles";
        remizy += hra["winner"] == "draw";
        EXPECT_GE(hra["moves"].size(), 4u + 20u) << "an opening decided within 20 moves";
    }
    EXPECT_LE(krizky, 20);
    EXPECT_LE(kolecka, 20);
    EXPECT_EQ(krizky + kolecka + remizy, 40);
}

TEST_F(TournamentRunner, PipeBrainsLoseByTheirFaultsInASeriesAndDrawAtIsKept) {
    const std::string chybny =
        skript("pbrain-error", "while IFS= read -r line; do\n"
                               "  case \"$line\" in START*) echo OK ;;\n"
                               "  BEGIN|TURN*|DONE) echo 'MESSAGE thinking'; echo 'ERROR no' ;;\n"
                               "  esac\ndone");
    // The same script run by the file protocol writes no move.
    const std::string jako_soubor = skript("plain", "while IFS= read -r line; do\n"
                                                    "  case \"$line\" in START*) echo OK ;;\n"
                                                    "  BEGIN|TURN*|DONE) echo 10,10 ;;\n"
                                                    "  END) exit 0 ;; esac\ndone");
    const Dobehl d = match({chybny, gm_, "--games", "2", "--json", "r.json", "--turn-ms", "1000"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "| A: pbrain-error          |     2 |    0 |      2 |     0 |"
                                   "    0/2/0 |"))
        << d.vystup;
    nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    EXPECT_TRUE(obsahuje(j["games"][0]["reason"].get<std::string>(),
                         "(pbrain-error) lose: answered \"ERROR no\""))
        << j.dump();
    // Its message is kept with the game: at move 5, after the opening's four.
    EXPECT_EQ(j["games"][0]["messages"], nlohmann::json::parse(R"([[5, "thinking"]])"));
    // Told it is a pipe brain, a plain name plays by the pipe protocol.
    const Dobehl p = match({jako_soubor, gm_, "--protocol", "pipe,file", "--opening", "none",
                            "--games", "2", "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(p, 0)) << p.chyby;
    j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    EXPECT_EQ(j["games"][0]["moves"][0][0], 10);
    EXPECT_TRUE(obsahuje(j["games"][1]["reason"].get<std::string>(), "(plain) lose: move 10,10"))
        << j.dump();
    // A draw once the board holds 8 stones: before any five can be made.
    const Dobehl r = match(
        {gm_, gm_, "--draw-at", "8", "--opening", "none", "--games", "2", "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(r, 0)) << r.chyby;
    j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    ASSERT_EQ(j["games"].size(), 2u);
    for (const auto &hra : j["games"]) {
        EXPECT_EQ(hra["winner"], "draw");
        EXPECT_EQ(hra["moves"].size(), 8u);
        EXPECT_EQ(hra["reason"], "8 stones: a draw");
    }
}

TEST_F(TournamentRunner, WhatABrainStartsOutsideItsGroupEndsWithItsGame) {
    // At its first move the brain starts a process tree in a session of its
    // own, and goes on only once it is there; nothing of it may outlive the
    // game, in a single game (played by the first thread) or in a series.
    const std::string utek =
        "[ -e escaped ] || { setsid sh -c 'sleep 300 & echo > gone; exec sleep 300' "
        ">/dev/null 2>&1 & until [ -e gone ]; do sleep 0.01; done; echo > escaped; };";
    const std::string mozek = zapisujici_mozek("pbrain-escaper", 0, utek);
    for (const std::vector<std::string> &serie :
         {std::vector<std::string>{}, std::vector<std::string>{"--games", "2", "--jobs", "2"}}) {
        SCOPED_TRACE(serie.size());
        std::vector<std::string> argumenty = {mozek, gm_, "--opening", "none"};
        argumenty.insert(argumenty.end(), serie.begin(), serie.end());
        const Dobehl d = match(argumenty);
        ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
        EXPECT_TRUE(obsahuje(d.vystup, "pbrain-escaper")) << d.vystup;
        const std::vector<int> procesy = znacka_.zbyle();
        EXPECT_TRUE(procesy.empty()) << procesy.size() << " processes left";
    }
}

TEST_F(TournamentRunner, BrainsGetAFolderOfTheirOwnOnlyWhenAskedAndNeverALink) {
    // Two different brains of one name, as an old and a new version.
    const std::string a = zapisujici_mozek("old/pbrain-rec", 0);
    const std::string b = zapisujici_mozek("new/pbrain-rec", 5);
    const std::vector<std::string> serie = {a, b, "--games", "2", "--opening", "none"};
    const Dobehl bez = match(serie);
    ASSERT_TRUE(skoncil_s(bez, 0)) << bez.chyby;
    for (const std::string &mozek : {a, b}) {
        const std::string zaznam = precti_soubor(mozek + ".log");
        EXPECT_TRUE(obsahuje(zaznam, "INFO rule 0\n")) << zaznam;
        EXPECT_FALSE(obsahuje(zaznam, "INFO folder")) << zaznam;
        fs::remove(mozek + ".log");
    }

    std::vector<std::string> se_slozkou = serie;
    se_slozkou.insert(se_slozkou.end(), {"--brain-folder", "brains"});
    const Dobehl d = match(se_slozkou);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const fs::path koren = fs::canonical(adresar_.cesta()) / "brains";
    struct Pripad {
        std::string mozek, slozka;
    };
    for (const Pripad &p : {Pripad{a, "pbrain-rec-A"}, Pripad{b, "pbrain-rec-B"}}) {
        SCOPED_TRACE(p.slozka);
        const fs::path slozka = koren / p.slozka;
        // Every game of both: the line after the others of INFO, before the
        // first move's command; and the folder is the brain's to write in.
        const std::string zaznam = precti_soubor(p.mozek + ".log");
        size_t her = 0;
        for (size_t od = 0; (od = zaznam.find("START 20\n", od)) != std::string::npos; ++od) {
            ++her;
            const std::string hra = zaznam.substr(od, zaznam.find("START 20\n", od + 1) - od);
            const size_t info = hra.find("INFO rule 0\nINFO folder " + slozka.string() + "\n");
            ASSERT_NE(info, std::string::npos) << zaznam;
            for (const char *prikaz : {"\nBEGIN", "\nTURN", "\nBOARD"})
                EXPECT_FALSE(obsahuje(hra.substr(0, info), prikaz)) << zaznam;
            EXPECT_EQ(hra.find("INFO folder"), hra.rfind("INFO folder")) << zaznam;
        }
        EXPECT_EQ(her, 2u) << zaznam;
        EXPECT_EQ(precti_soubor((slozka / "games").string()), "game\ngame\n");
        EXPECT_FALSE(fs::is_symlink(slozka));
    }

    // One brain on both sides: one folder, named after it alone.
    const Dobehl sam = match({a, a, "--games", "2", "--opening", "none", "--brain-folder", "one"});
    EXPECT_TRUE(skoncil_s(sam, 0)) << sam.chyby;
    EXPECT_EQ(precti_soubor(adresar_.soubor("one/pbrain-rec/games")), "game\ngame\ngame\ngame\n");

    // A link where a brain's folder goes is refused before any game.
    fs::create_directories(adresar_.soubor("elsewhere"));
    fs::create_directories(adresar_.soubor("linked"));
    fs::create_directory_symlink(adresar_.soubor("elsewhere"),
                                 adresar_.soubor("linked/pbrain-rec"));
    fs::remove(a + ".log");
    const Dobehl odkaz = match({a, gm_, "--opening", "none", "--brain-folder", "linked"});
    EXPECT_TRUE(skoncil_s(odkaz, 2)) << odkaz.chyby;
    EXPECT_TRUE(obsahuje(odkaz.chyby, "linked/pbrain-rec is not a directory of its own (a link)"))
        << odkaz.chyby;
    EXPECT_FALSE(fs::exists(a + ".log"));
    EXPECT_TRUE(fs::is_empty(adresar_.soubor("elsewhere")));
}

TEST_F(TournamentRunner, WithDebugTheBrainsDebugLinesAreKeptWithTheGame) {
    const std::string mluvka = zapisujici_mozek(
        "pbrain-talker", 0, "echo \"DEBUG depth $n \033[2J\"; echo \"MESSAGE move $n\";");
    const std::string druhy = zapisujici_mozek("pbrain-other", 5);
    // The talker wins on crosses with its 5th stone (move 9), and loses on
    // circles to the other's 5th; the lines go with its moves' numbers.
    const auto ocekavane = [](const char *co, int hry, bool s_bajtem) {
        nlohmann::json j = nlohmann::json::array();
        for (int hra = 0; hra < hry; ++hra) {
            nlohmann::json radky = nlohmann::json::array();
            for (int n = 0; n < (hra == 0 ? 5 : 4); ++n)
                radky.push_back({2 * n + 1 + hra, std::string(co) + " " + std::to_string(n) +
                                                      (s_bajtem ? " \\x1b[2J" : "")});
            j.push_back(radky);
        }
        return j;
    };
    for (const bool ladeni : {true, false}) {
        SCOPED_TRACE(ladeni);
        const std::string slozka = adresar_.soubor(ladeni ? "debug" : "plain");
        std::vector<std::string> prikaz = {mluvka, druhy,    "--games", "2",      "--opening",
                                           "none", "--save", slozka,    "--json", "r.json"};
        if (ladeni) prikaz.push_back("--debug");
        const Dobehl d = match(prikaz);
        ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
        const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
        ASSERT_EQ(j["games"].size(), 2u);
        const nlohmann::json zpravy = ocekavane("move", 2, false);
        const nlohmann::json ladici = ocekavane("depth", 2, true);
        for (int hra = 0; hra < 2; ++hra) {
            SCOPED_TRACE(hra);
            const nlohmann::json ulozena = nlohmann::json::parse(
                precti_soubor(slozka + "/game-00" + std::to_string(hra + 1) + ".json"));
            for (const nlohmann::json &g : {j["games"][hra], ulozena}) {
                EXPECT_EQ(g["messages"], zpravy[hra]) << g.dump();
                EXPECT_EQ(g["debug"], ladeni ? ladici[hra] : nlohmann::json::array()) << g.dump();
            }
        }
    }
}

TEST_F(TournamentRunner, TheMemoryLimitHoldsForFileEnginesAndIsAnnounced) {
    // It reports the limit it runs under, and what INFO.DAT announced.
    const std::string e = skript("limited", "grep 'Max address space' /proc/self/limits > MSG.DAT;"
                                            " grep max_memory INFO.DAT >> MSG.DAT;"
                                            " printf 0,0 > tah.dat");
    // The script on both sides: a sanitized engine cannot start in 64 MB of
    // address space.
    const Dobehl d = match({e, e, "--memory", "64", "--opening", "none"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "67108864             67108864             bytes")) << d.vystup;
    EXPECT_TRUE(obsahuje(d.vystup, "max_memory 67108864")) << d.vystup;
}

} // namespace

namespace {

// A's score block as the testers print it, worked out here from the
// results: A's wins, losses and draws, and its pairs by A's half-points.
std::string skore_a(const std::string &a, const std::string &b, int w, int l, int d,
                    const std::vector<int> &pary) {
    const int n = w + l + d;
    // A pair's mean score is its half-points over 4: the sums are whole.
    const double m = static_cast<double>(pary.size());
    double soucet = 0, ctverce = 0;
    for (const int p : pary) soucet += p, ctverce += p * p;
    const double mu = soucet / (4 * m), var = ctverce / (16 * m) - mu * mu;
    // An even score is +0, never -0.
    const auto elo = [](double s) {
        return s <= 0 ? -INFINITY : s >= 1 ? INFINITY : -400 * std::log10(1 / s - 1) + 0.0;
    };
    const double sirka = 1.959963984540054 * std::sqrt(var / m);
    const double dolni = elo(mu - sirka), horni = elo(mu + sirka);
    const double plus =
        std::isfinite(dolni) && std::isfinite(horni) ? (horni - dolni) / 2 : INFINITY;
    char text[512];
    std::snprintf(text, sizeof text,
                  "Score of %s vs %s: %d - %d - %d  [%.3f]  %d\n"
                  "Elo difference: %.1f +/- %.1f, LOS: %.1f %%, DrawRatio: %.1f %%\n",
                  a.c_str(), b.c_str(), w, l, d, (w + d / 2.0) / n, n, elo(mu), plus,
                  50 * (1 + std::erf((w - l) / std::sqrt(2.0 * (w + l)))), 100.0 * d / n);
    std::string vysledek = text;
    int k[5] = {};
    for (const int p : pary) ++k[p];
    const double nelo = var > 0     ? 800 / std::log(10.0) * (mu - 0.5) / std::sqrt(2 * var)
                        : mu == 0.5 ? 0
                        : mu > 0.5  ? INFINITY
                                    : -INFINITY;
    // No spread at all: an even score is 0 nElo, any other infinite.
    const double nplus = var > 0     ? 1.959963984540054 * 800 / std::log(10.0) / std::sqrt(2 * m)
                         : mu == 0.5 ? 0
                                     : INFINITY;
    std::snprintf(text, sizeof text, "Ptnml(0-2): [%d, %d, %d, %d, %d], nElo: %.1f +/- %.1f\n",
                  k[0], k[1], k[2], k[3], k[4], nelo, nplus);
    return vysledek + text;
}

} // namespace

TEST_F(TournamentRunner, ASeriesPrintsEachFinishedGameAndTheTestersScoreEveryInterval) {
    // The random mover against the baseline from random openings: pairs
    // won twice and pairs split.
    const Dobehl d = match({nahodny(), GOMOKU_BASELINE, "--games", "12", "--seed", "7", "--opening",
                            "random:6", "--rating-interval", "4", "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    ASSERT_EQ(j["games"].size(), 12u);
    // Expected: per game its line from the game's own record in the JSON,
    // and after every fourth the score of the games so far.
    std::string cekano = "random openings, seed 7\n";
    int w = 0, l = 0, dr = 0;
    std::vector<int> pary;
    int pul = 0;
    const std::string jmena[] = {"random", "gomoku-baseline"};
    for (const auto &hra : j["games"]) {
        const int g = hra["game"], kx = hra["crosses"];
        const std::string vitez = hra["winner"];
        // A on crosses in odd games (the first of each pair).
        EXPECT_EQ(kx, (g - 1) % 2);
        cekano += "Finished game " + std::to_string(g) + " (" + jmena[kx] + " vs " + jmena[1 - kx] +
                  "): " +
                  (vitez == "crosses"   ? "1-0"
                   : vitez == "circles" ? "0-1"
                                        : "1/2-1/2") +
                  " {" + hra["reason"].get<std::string>() + "}\n";
        const bool a_vyhral = (vitez == "crosses") == (kx == 0) && vitez != "draw";
        const int body = vitez == "draw" ? 1 : a_vyhral ? 2 : 0;
        (body == 2 ? w : body == 1 ? dr : l)++;
        pul += body;
        if (g % 2 == 0) pary.push_back(pul), pul = 0;
        if (g % 4 == 0) cekano += skore_a(jmena[0], jmena[1], w, l, dr, pary);
    }
    EXPECT_GT(w, 0);
    EXPECT_GT(l, 0);
    const size_t konec = d.vystup.find("12 games, A = ");
    ASSERT_NE(konec, std::string::npos) << d.vystup;
    EXPECT_EQ(d.vystup.substr(0, konec), cekano);
    // The tables give the same pairs, and A's Elo from them.
    std::string ptnml = "pairs of A (LL, LD, DD/WL, WD, WW): ";
    for (int k = 0; k < 5; ++k)
        ptnml += std::to_string(std::count(pary.begin(), pary.end(), k)) + (k < 4 ? ", " : ";");
    EXPECT_TRUE(obsahuje(d.vystup, ptnml)) << d.vystup;
    EXPECT_TRUE(obsahuje(d.vystup, "elo: the logistic Elo difference of A over B from its 6 pairs"))
        << d.vystup;
}

// With several jobs games finish in another order than the schedule's:
// results.pgn lists them in the order of the "Finished game" lines, which
// the interval tables follow, so a checkpoint can be rebuilt from it.
TEST_F(TournamentRunner, ResultsPgnListsTheGamesInTheOrderTheyFinished) {
    // A brain that takes a while to go at the end, longer the more it moved:
    // its games end in another order than they are decided.
    const std::string pomaly =
        skript("pbrain-slow-end",
               "n=0\nwhile IFS= read -r line; do\n  case \"$line\" in\n"
               "    START*) echo OK ;;\n"
               "    BEGIN|TURN*|DONE) echo \"$((n % 20)),$((19 - n / 20))\"; n=$((n + 1)) ;;\n"
               "    END) sleep 0.$(( (n * 7) % 10 )); exit 0 ;;\n  esac\ndone");
    const Dobehl d = match({pomaly, GOMOKU_BASELINE, "--games", "16", "--seed", "5", "--opening",
                            "random:4", "--jobs", "4", "--save", "S"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const auto cisla = [](const std::string &text, const std::string &pred) {
        std::vector<int> vysledek;
        for (size_t i = text.find(pred); i != std::string::npos; i = text.find(pred, i + 1))
            vysledek.push_back(std::atoi(text.c_str() + i + pred.size()));
        return vysledek;
    };
    const std::vector<int> dohrane = cisla(d.vystup, "\nFinished game ");
    const std::vector<int> kola =
        cisla(precti_soubor(adresar_.soubor("S/results.pgn")), "[Round \"");
    ASSERT_EQ(dohrane.size(), 16u) << d.vystup;
    EXPECT_EQ(kola, dohrane);
}

TEST_F(TournamentRunner, WithFourJobsTheJsonsRatioIsOverTheGamesItHolds) {
    const std::string zaklad = GOMOKU_BASELINE;
    const Dobehl d = match({gm_, zaklad, "--games", "400", "--sprt", "elo0=0,elo1=100", "--jobs",
                            "4", "--seed", "1", "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    const nlohmann::json &t = j["sprt"];
    EXPECT_EQ(t["verdict"], "H1");
    EXPECT_EQ(t["model"], "logistic");
    const int vsech = j["games_played"], pri = t["games_at_decision"];
    EXPECT_EQ(static_cast<int>(j["games"].size()), vsech);
    EXPECT_LE(pri, vsech);
    EXPECT_GE(t["llr_at_decision"].get<double>(), t["upper_bound"].get<double>());
    // The pairs of the games in the file, by A's half-points.
    std::map<int, std::pair<int, int>> pary; // pair: A's half-points, games
    for (const auto &hra : j["games"]) {
        const bool a_krizky = hra["crosses"] == 0;
        const std::string vitez = hra["winner"];
        auto &[pul, her] = pary[hra["pair"].get<int>()];
        pul += vitez == "draw" ? 1 : (vitez == "crosses") == a_krizky ? 2 : 0;
        ++her;
    }
    zapas::Dvojice dvojice{};
    for (const auto &[p, ph] : pary)
        if (ph.second == 2) ++dvojice[static_cast<size_t>(ph.first)];
    EXPECT_NEAR(t["llr"].get<double>(), zapas::sprt({0, 100}, dvojice).llr, 1e-12);
    EXPECT_EQ(j["rating"]["pentanomial"], nlohmann::json(dvojice));
    // Every pair won: more games can only have raised the ratio.
    EXPECT_GE(t["llr"].get<double>(), t["llr_at_decision"].get<double>());
    if (vsech > pri) {
        EXPECT_TRUE(obsahuje(d.vystup, " at " + std::to_string(pri) + " games; llr ")) << d.vystup;
    }
}

TEST_F(TournamentRunner, JointRatingsOfARoundRobinMakeEachExpectedScoreTheReal) {
    // Four engines: the engine, the bridge, a random mover and the baseline.
    const std::string pb = PBRAIN, zaklad = GOMOKU_BASELINE;
    const Dobehl d = match({gm_, pb, nahodny(), zaklad, "--games", "4", "--opening", "random:3",
                            "--seed", "2", "--jobs", "4", "--json", "r.json"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
    EXPECT_EQ(j["rating"]["anchor"], "average");
    EXPECT_EQ(j["pairings"].size(), 6u);
    // The weak engines may take no point from the strong ones: then each
    // group of engines that scored against each other is rated on its own.
    std::vector<double> r;
    std::vector<int> skupina;
    for (const auto &e : j["engines"]) {
        ASSERT_FALSE(e["elo"].is_null()) << e;
        r.push_back(e["elo"].get<double>());
        skupina.push_back(e.contains("group") ? e["group"].get<int>() : 1);
    }
    // Within a group, each engine's points against the others are what the
    // ratings expect; and they average 0.
    std::map<int, double> soucet;
    for (size_t i = 0; i < r.size(); ++i) {
        soucet[skupina[i]] += r[i];
        double body = 0, ocekavane = 0;
        for (size_t k = 0; k < r.size(); ++k) {
            if (k == i || skupina[k] != skupina[i]) continue;
            const auto &wdl = j["crosstable"][i][k];
            const int her = wdl[0].get<int>() + wdl[1].get<int>() + wdl[2].get<int>();
            body += wdl[0].get<int>() + wdl[1].get<int>() / 2.0;
            ocekavane += her / (1 + std::pow(10.0, (r[k] - r[i]) / 400));
        }
        EXPECT_NEAR(body, ocekavane, 1e-6) << i;
    }
    for (const auto &[g, prumer] : soucet) EXPECT_NEAR(prumer, 0, 1e-6) << "group " << g;
    EXPECT_TRUE(obsahuje(d.vystup, "elo: joint maximum-likelihood ratings over all games"))
        << d.vystup;
    EXPECT_TRUE(obsahuje(d.vystup, "Rank Name")) << d.vystup;
}

TEST_F(TournamentRunner, RoundsPlayTheScheduleAgainAndRepeatIsTheDefault) {
    struct Pripad {
        std::vector<std::string> volby;
        int her;
    };
    const Pripad pripady[] = {
        {{"--rounds", "3"}, 3},
        {{"--rounds", "3", "--repeat"}, 3},
        {{"--rounds", "2", "--games", "3"}, 6},
        {{"--repeat", "--games", "4"}, 4},
    };
    for (const Pripad &p : pripady) {
        std::vector<std::string> a = {gm_, gm_, "--seed", "1", "--json", "r.json"};
        a.insert(a.end(), p.volby.begin(), p.volby.end());
        const Dobehl d = match(a);
        ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
        const nlohmann::json j = nlohmann::json::parse(precti_soubor(adresar_.soubor("r.json")));
        EXPECT_EQ(j["games_scheduled"], p.her) << p.volby[0];
        // Games 2k and 2k + 1 share opening k, across rounds too.
        for (const auto &hra : j["games"])
            EXPECT_EQ(hra["opening"].get<int>(), (hra["game"].get<int>() - 1) / 2);
    }
}

TEST_F(TournamentRunner, TheEngineAgainstTheBaselineLineByLine) {
    // The engine wins every game against the baseline, with either colour.
    const Dobehl d =
        match({gm_, GOMOKU_BASELINE, "--games", "2", "--seed", "1", "--rating-interval", "1"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    // LOS 1/2 (1 + erf(W / sqrt(2 W))): 84.1 % after one win, 92.1 % after
    // two; the pair line once the pair is whole; every Elo infinite.
    EXPECT_EQ(d.vystup.substr(0, d.vystup.find("2 games, A = ")),
              "random openings, seed 1\n"
              "Finished game 1 (gomoku-move vs gomoku-baseline): 1-0 {crosses (gomoku-move) win "
              "with five in a row}\n"
              "Score of gomoku-move vs gomoku-baseline: 1 - 0 - 0  [1.000]  1\n"
              "Elo difference: inf +/- inf, LOS: 84.1 %, DrawRatio: 0.0 %\n"
              "Finished game 2 (gomoku-baseline vs gomoku-move): 0-1 {circles (gomoku-move) win "
              "with five in a row}\n"
              "Score of gomoku-move vs gomoku-baseline: 2 - 0 - 0  [1.000]  2\n"
              "Elo difference: inf +/- inf, LOS: 92.1 %, DrawRatio: 0.0 %\n"
              "Ptnml(0-2): [0, 0, 0, 0, 1], nElo: inf +/- inf\n");
}
