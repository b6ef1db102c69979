// Players of the pipe protocol: fake brains as small shell scripts, one for
// each way of playing or failing, driven through a whole game. Every fake
// carries a mark in its environment, and every test checks that none of
// them is left running.
#include "mozky_v_testu.h"
#include "support.h"

#include "hra/hra.h"
#include "hra/hrac_roura.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

class PipePlayer : public MozkyVTestu {
  protected:
    // A fake brain named pbrain-NAME: it logs every line it gets into
    // NAME.log, answers START with OK, exits at END, and does tah (a shell
    // command; $n counts its moves from 1) for every move.
    std::string mozek(const std::string &jmeno, const std::string &tah,
                      const std::string &predem = "", const std::string &na_konci = "exit 0") {
        const std::string cesta = adresar_.soubor("pbrain-" + jmeno);
        zapis_soubor(cesta, "#!/bin/sh\n" + predem +
                                "\nn=0\nwhile IFS= read -r line; do\n"
                                "  printf '%s\\n' \"$line\" >> '" +
                                adresar_.soubor(jmeno + ".log") +
                                "'\n  case \"$line\" in\n    START*) echo OK ;;\n"
                                "    BEGIN|TURN*|DONE) n=$((n + 1)); " +
                                tah + " ;;\n    END) " + na_konci + " ;;\n  esac\ndone\n");
        fs::permissions(cesta, fs::perms::owner_all);
        return cesta;
    }
    // Plays row: moves 1,ROW 2,ROW 3,ROW ...
    std::string rada(const std::string &jmeno, int y, const std::string &predem = "") {
        return mozek(jmeno, "echo \"$n," + std::to_string(y) + "\"", predem);
    }
    std::string log(const std::string &jmeno) {
        return precti_soubor(adresar_.soubor(jmeno + ".log"));
    }

    struct Vysledek {
        zapas::Hra hra;
        std::vector<zapas::Odpoved> odpovedi;
        long ms; // the whole game, the players' ends included
    };
    Vysledek hraj(const std::string &krizky, const std::string &kolecka,
                  const std::vector<zapas::Pole> &zahajeni = {},
                  const zapas::NastaveniMozku &mozek = {}) {
        Vysledek v;
        const auto zacatek = std::chrono::steady_clock::now();
        {
            auto x = zapas::novy_mozek(krizky, adresar_.soubor("x"), nastaveni_, mozek);
            auto o = zapas::novy_mozek(kolecka, adresar_.soubor("o"), nastaveni_, mozek);
            zapas::Hrac *hraci[2] = {x.get(), o.get()};
            v.hra = zapas::hraj(hraci, zahajeni, nastaveni_,
                                [&](const zapas::Hra &, const zapas::Odpoved &odpoved) {
                                    v.odpovedi.push_back(odpoved);
                                });
        }
        v.ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - zacatek)
                   .count();
        return v;
    }
};

TEST_F(PipePlayer, AGameSpeaksTheProtocolAsTheRealManagersDo) {
    const std::string x = rada("rows", 0), o = rada("fives", 5);
    nastaveni_.pravidlo = zapas::Pravidlo::PRESNE_PET;
    nastaveni_.max_pamet = 64 << 20;
    const Vysledek v = hraj(x, o);
    EXPECT_EQ(v.hra.vitez, 'x');
    EXPECT_EQ(v.hra.duvod, "crosses (pbrain-rows) win with five in a row");
    ASSERT_EQ(v.hra.tahy.size(), 9u);
    EXPECT_EQ(v.hra.tahy[8].pole, (zapas::Pole{5, 0}));
    const std::string info = "START 20\nINFO timeout_turn 2000\nINFO timeout_match 0\n"
                             "INFO max_memory 67108864\nINFO time_left 2147483647\n"
                             "INFO game_type 1\nINFO rule 1\n";
    const std::string tl = "INFO time_left 2147483647\n";
    EXPECT_EQ(log("rows"), info + tl + "BEGIN\n" + tl + "TURN 1,5\n" + tl + "TURN 2,5\n" + tl +
                               "TURN 3,5\n" + tl + "TURN 4,5\nEND\n");
    EXPECT_EQ(log("fives"), info + tl + "TURN 1,0\n" + tl + "TURN 2,0\n" + tl + "TURN 3,0\n" + tl +
                                "TURN 4,0\nEND\n");
}

TEST_F(PipePlayer, AnOpeningIsSentAsABoardAndTheMatchClockAsTimeLeft) {
    const std::string x = rada("rows", 0), o = rada("fives", 5);
    nastaveni_.zapas_ms = 60000;
    const Vysledek v = hraj(x, o, {{10, 10}, {11, 9}, {12, 12}});
    EXPECT_EQ(v.hra.vitez, 'o');
    // Every move is preceded by the time left, which never grows; written
    // as T below.
    std::string zaznam = log("fives");
    long pred = 60000;
    for (size_t i = 0; (i = zaznam.find("INFO time_left ", i)) != std::string::npos;) {
        const size_t konec = zaznam.find('\n', i);
        const long zbyva = std::stol(zaznam.substr(i + 15, konec - i - 15));
        EXPECT_LE(zbyva, pred);
        EXPECT_GT(zbyva, 50000);
        pred = zbyva;
        zaznam.replace(i + 15, konec - i - 15, "T");
        i += 15;
    }
    // Circles move first, after the three stones: a board in the order of
    // play (row order would put 11,9 first), their own stones 1, the
    // opponent's 2.
    EXPECT_EQ(zaznam, "START 20\nINFO timeout_turn 2000\nINFO timeout_match 60000\n"
                      "INFO max_memory 0\nINFO time_left T\nINFO game_type 1\nINFO rule 0\n"
                      "INFO time_left T\nBOARD\n10,10,2\n11,9,1\n12,12,2\nDONE\n"
                      "INFO time_left T\nTURN 1,0\nINFO time_left T\nTURN 2,0\n"
                      "INFO time_left T\nTURN 3,0\nINFO time_left T\nTURN 4,0\nEND\n");
}

TEST_F(PipePlayer, EveryWayOfFailingLosesWithItsReasonAndLeavesNothingRunning) {
    struct Pripad {
        const char *jmeno, *tah, *predem, *duvod;
    };
    // Each plays crosses against a good brain; a child left in the
    // background (sleep 300) must die with its brain's group.
    const Pripad pripady[] = {
        {"error", "echo 'ERROR cannot think'", "", "answered \"ERROR cannot think\""},
        {"unknown", "echo 'UNKNOWN BEGIN'", "", "answered \"UNKNOWN BEGIN\""},
        {"garbage", "printf 'hello\\033[2J\\n'", "", "no move in its answer \"hello\\x1b[2J\""},
        // One byte over the line limit, however well formed the rest.
        {"long-answer", "printf '%65537s\\n' \"$n,0\"", "", "answer line longer than 65536 bytes"},
        {"offboard", "echo 20,3", "", "move 20,3 is off the board"},
        {"slow", "sleep 5; echo 1,0", "sleep 300 &", "no move within 300 ms"},
        {"crash", "kill -SEGV $$", "sleep 300 &", "crashed (signal 11)"},
        {"quits", "exit 3", "", "exited (exit code 3)"},
        {"silent-start", "echo 1,0", "read -r line; sleep 300 &",
         "no answer to START within 300 ms"},
        {"missing", "", "", "cannot be started: "},
    };
    nastaveni_.tah_ms = 300;
    zapas::NastaveniMozku rychle;
    rychle.start_ms = 300;
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        const std::string x =
            p.tah[0] ? mozek(p.jmeno, p.tah, p.predem) : adresar_.soubor("pbrain-none-such");
        const Vysledek v = hraj(x, rada("good", 5), {}, rychle);
        EXPECT_EQ(v.hra.vitez, 'o');
        // A brain that cannot be started is named as the manager resolved it.
        const std::string duvod =
            p.tah[0] ? p.duvod : p.duvod + x + ": No such file or directory (command not found)";
        EXPECT_EQ(v.hra.duvod,
                  std::string("crosses (") + fs::path(x).filename().string() + ") lose: " + duvod);
        EXPECT_LT(v.ms, 2000);
        EXPECT_EQ(oznacenych(znacka_), 0);
    }
}

// What a brain wrote to its error output before it could not go on: its
// first and last lines, escaped and bounded, and a shell's 127 or 126 in
// words with the brain as started and where.
TEST_F(PipePlayer, ABrainThatCannotStartOrCrashesLosesWithItsLastWords) {
    zapis_soubor(adresar_.soubor("plain"), "not a program\n");
    const std::string dlouhy = std::string(5000, 'a');
    struct Pripad {
        std::string jmeno, telo;
        std::vector<std::string> v_duvodu; // in this order
        std::vector<std::string> ne;       // nowhere in it
    };
    const std::vector<Pripad> pripady = {
        // A wrapper whose command is a wrong path relative to its directory.
        {"pbrain-wrong-path",
         "exec ./brains/none-such \"$@\"",
         {"START: exited (exit code 127: command not found; started as " +
              adresar_.soubor("pbrain-wrong-path") + " in ",
          "); its error output: \"", "./brains/none-such", "\""},
         {" ... "}},
        {"pbrain-not-executable",
         "exec '" + adresar_.soubor("plain") + "'",
         {"START: exited (exit code 126: not executable; started as " +
              adresar_.soubor("pbrain-not-executable") + " in ",
          "its error output: \"", "plain"},
         {}},
        // Four lines, the last a control character's: the first and the last.
        {"pbrain-dies",
         "echo 'cannot load weights.bin' >&2; echo two >&2; echo three >&2;\n"
         "printf 'giving up \\033[2J\\n' >&2; kill -SEGV $$",
         {"START: crashed (signal 11); its error output: \"cannot load weights.bin\" ... 2 lines "
          "... \"giving up \\x1b[2J\""},
         {"two", "three"}},
        // A line of 5,000 bytes is kept to 200 and marked cut.
        {"pbrain-floods",
         "printf '%s\\n' '" + dlouhy + "' >&2; exit 3",
         {"START: exited (exit code 3); its error output: \"" + std::string(200, 'a') + "...\""},
         {std::string(201, 'a')}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        const std::string x = zapis_skript(adresar_.soubor(p.jmeno), p.telo);
        const Vysledek v = hraj(x, rada("good", 5));
        EXPECT_EQ(v.hra.vitez, 'o');
        const std::string duvod = v.hra.duvod;
        size_t od = 0;
        for (const std::string &cast : p.v_duvodu) {
            const size_t kde = duvod.find(cast, od);
            EXPECT_NE(kde, std::string::npos) << cast << "\nin: " << duvod;
            if (kde != std::string::npos) od = kde + cast.size();
        }
        for (const std::string &cast : p.ne)
            EXPECT_EQ(duvod.find(cast), std::string::npos) << duvod;
        EXPECT_EQ(oznacenych(znacka_), 0);
    }
}

TEST_F(PipePlayer, ABrainSilentAfterEndIsKilledWithItsChildrenAfterTheGrace) {
    // It wins, then ignores END and SIGTERM and keeps a child running.
    const std::string x =
        mozek("stubborn", "echo \"$n,0\"", "trap '' TERM; sleep 300 &", "sleep 300");
    zapas::NastaveniMozku mozek;
    mozek.milost_ms = 200;
    const Vysledek v = hraj(x, rada("good", 5), {}, mozek);
    EXPECT_EQ(v.hra.vitez, 'x');
    EXPECT_GE(v.ms, 200);
    EXPECT_LT(v.ms, 2000);
    EXPECT_EQ(oznacenych(znacka_), 0);
}

TEST_F(PipePlayer, MessagesAreShownEscapedAndDebugOnlyWhenAsked) {
    const std::string x =
        mozek("talker", "echo 'MESSAGE thinking \033[31mred'; echo 'DEBUG depth 3'; "
                        "echo MESSAGE; echo \"$n,0\"");
    for (const bool ladeni : {false, true}) {
        SCOPED_TRACE(ladeni);
        nastaveni_.ladeni = ladeni;
        const Vysledek v = hraj(x, rada("good", 5));
        ASSERT_FALSE(v.odpovedi.empty());
        EXPECT_EQ(v.odpovedi[0].zprava, "thinking \\x1b[31mred\n");
        EXPECT_EQ(v.odpovedi[0].vystup, ladeni ? "depth 3" : "");
        EXPECT_EQ(v.odpovedi[1].zprava, "");
    }
}

TEST_F(PipePlayer, ABrainThatTalksWithoutEndIsHeardOnlyUpToABound) {
    // 20,000 messages and as many DEBUG lines, then its move: what is kept
    // of each stays small.
    const std::string x =
        mozek("chatty", "i=0; while [ $i -lt 20000 ]; do echo MESSAGE blah; echo DEBUG blah; "
                        "i=$((i + 1)); done; echo \"$n,0\"");
    nastaveni_.tah_ms = 20000;
    nastaveni_.ladeni = true;
    const Vysledek v = hraj(x, rada("good", 5));
    ASSERT_FALSE(v.odpovedi.empty());
    EXPECT_EQ(v.hra.vitez, 'x');
    for (const std::string &kept : {v.odpovedi[0].zprava, v.odpovedi[0].vystup}) {
        EXPECT_GE(kept.size(), 4000u);
        EXPECT_LE(kept.size(), 4096u + 210u);
    }
}

TEST_F(PipePlayer, ALongMessageIsCutAndTheGameGoesOnWhileAnAnswerMayFillTheLimit) {
    // A MESSAGE of 200,000 bytes, then the move; the move itself padded to
    // exactly the limit of 65,536 bytes: both are read as they are meant.
    const std::string x =
        mozek("long", "{ printf 'MESSAGE '; head -c 200000 /dev/zero | tr '\\0' m; echo; }; "
                      "printf '%65536s\\n' \"$n,0\"");
    nastaveni_.tah_ms = 5000;
    const Vysledek v = hraj(x, rada("good", 5));
    EXPECT_EQ(v.hra.vitez, 'x') << v.hra.duvod;
    ASSERT_FALSE(v.odpovedi.empty());
    // A message is shown by its first 200 bytes.
    EXPECT_EQ(v.odpovedi[0].zprava, std::string(200, 'm') + "...");
    EXPECT_EQ(v.hra.tahy.size(), 9u);
}

TEST_F(PipePlayer, TheMemoryLimitHoldsForTheBrainAndIsAnnounced) {
    // The brain reports the limit its processes run under.
    const std::string x =
        mozek("limited", "echo \"MESSAGE $(grep 'Max address space' /proc/self/limits)\"; "
                         "echo \"$n,0\"");
    nastaveni_.max_pamet = 100 << 20;
    const Vysledek v = hraj(x, rada("good", 5));
    ASSERT_FALSE(v.odpovedi.empty());
    EXPECT_NE(v.odpovedi[0].zprava.find("104857600            104857600            bytes"),
              std::string::npos)
        << v.odpovedi[0].zprava;
    EXPECT_NE(log("limited").find("INFO max_memory 104857600\n"), std::string::npos);
    nastaveni_.max_pamet = 0;
    const Vysledek bez = hraj(x, rada("good", 5));
    EXPECT_NE(bez.odpovedi[0].zprava.find("unlimited            unlimited            bytes"),
              std::string::npos)
        << bez.odpovedi[0].zprava;
}

TEST_F(PipePlayer, WithSuspendTheWaitingBrainIsStoppedWhileItsOpponentThinks) {
    // Circles look at the crosses' brain each time they move: its state in
    // /proc (T: stopped) goes into a file.
    const std::string stav = adresar_.soubor("states");
    const std::string x =
        mozek("watched", "echo \"$n,0\"", "echo $$ > '" + adresar_.soubor("pid") + "'");
    const std::string o = mozek("watcher", "cut -d' ' -f3 /proc/$(cat '" + adresar_.soubor("pid") +
                                               "')/stat >> '" + stav + "'; echo \"$n,5\"");
    for (const bool uspavat : {true, false}) {
        SCOPED_TRACE(uspavat);
        fs::remove(stav);
        zapas::NastaveniMozku mozek;
        mozek.uspavat = uspavat;
        const Vysledek v = hraj(x, o, {}, mozek);
        EXPECT_EQ(v.hra.vitez, 'x');
        // Unstopped, the brain may be asleep on its pipe or still on its way
        // back to it: anything but stopped.
        const std::string stavy = precti_soubor(stav);
        if (uspavat) {
            EXPECT_EQ(stavy, "T\nT\nT\nT\n");
        } else {
            EXPECT_EQ(std::count(stavy.begin(), stavy.end(), '\n'), 4) << stavy;
            EXPECT_EQ(stavy.find('T'), std::string::npos) << stavy;
        }
    }
}

} // namespace
