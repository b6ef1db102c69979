// The built gomoku-match against engines that attack it, grouped by what
// they attack: children that outlive their move, slowness, special files,
// huge output, planted links, sabotaged directories, inherited descriptors,
// a full disk; then signals, a closed output, bad options and records.
//
// Every engine runs with a mark in its environment; after each run no marked
// process may be left, and the working directories (--workdir) must be gone.
#include "support.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;

namespace {

// The base of these tests. spusteni() prepares a run of the manager, match() runs it and hands
// back its ending, its two output streams, its time and its memory, and nic_nezbylo() then looks
// for leftovers. It runs after each test and, in many loops, after each case too, so a leftover is
// blamed on the engine that caused it. Files, working directories and the temporary folder all lie
// under adresar_, so tests do not see each other's.
class AttackedManager : public ::testing::Test {
  protected:
    // Both folders must exist before any check: fs::is_empty() in nic_nezbylo() throws on a
    // missing path instead of calling it empty.
    void SetUp() override {
        fs::create_directory(prace_);
        fs::create_directory(tmp_);
    }
    // Runs even when an ASSERT ended the test early, so leftovers are looked for on that path too.
    // A test that rightly leaves something behind has to remove it itself before it returns, as
    // the SIGKILL test does with the working directories.
    void TearDown() override { nic_nezbylo(); }

    // A fake engine: a shell script.
    std::string engine(const std::string &jmeno, const std::string &telo) {
        // The file name matters: the manager shows a file engine by it, so a test can look for
        // "crosses (sleeper)" after writing an engine called sleeper, and a name starting with
        // pbrain- makes the engine a pipe brain.
        return zapis_skript(adresar_.soubor(jmeno), telo);
    }
    // Builds the run without starting it, for tests that still have to set a limit, a hook or
    // another variable. Those that need nothing more call match().
    Spusteni spusteni(const std::vector<std::string> &argumenty) const {
        Spusteni s;
        // The test's own arguments come after these fixed ones. --delay-ms 0 takes away the pause
        // between the moves drawn; the test of waits finds this option in argv and replaces its
        // value, so it must stay here as two separate elements.
        s.argv = {GOMOKU_MATCH, "--no-color", "--delay-ms", "0", "--workdir", prace_};
        s.argv.insert(s.argv.end(), argumenty.begin(), argumenty.end());
        // The mark is passed on through the environment to whatever an engine starts, so even a
        // child in a session of its own can be found by it. TMPDIR points into the test's folder
        // so that anything the manager or an engine forgets there is seen by nic_nezbylo().
        s.prostredi = {znacka_.promenna(), "TMPDIR=" + tmp_};
        s.adresar = adresar_.cesta();
        return s;
    }
    Dobehl match(const std::vector<std::string> &argumenty,
                 const std::vector<std::string> &prostredi = {}) {
        // The extra variables, such as COLUMNS=60, are added after the mark and TMPDIR, which
        // therefore stay set unless a caller names them again.
        Spusteni s = spusteni(argumenty);
        s.prostredi.insert(s.prostredi.end(), prostredi.begin(), prostredi.end());
        return spust_program(s);
    }
    // No marked process and no working directory is left.
    void nic_nezbylo() {
        // These are EXPECTs, so one call reports processes, working directories and temporary
        // files together instead of stopping at the first kind found. It reads the state at the
        // moment of the call, hence it belongs after the run has ended.
        const std::vector<int> procesy = znacka_.zbyle();
        EXPECT_TRUE(procesy.empty()) << procesy.size() << " engine processes left";
        EXPECT_TRUE(fs::is_empty(prace_)) << "a working directory was left in " << prace_;
        EXPECT_TRUE(fs::is_empty(tmp_)) << "something was left in " << tmp_;
    }
    // The folder's files, but for those a series keeps beside its .psq
    // records (game-NNN.json, .sgf and .csv, series-NNN.json, results.pgn).
    std::vector<std::string> zaznamy(const std::string &slozka) const {
        // Filters out the known companions rather than picking the .psq files, so an unexpected
        // file, such as a record half written under another name, stays in the list and fails the
        // comparison or the count of the caller. The folder must exist, as the iterator throws
        // otherwise.
        std::vector<std::string> jmena;
        for (const auto &polozka : fs::directory_iterator(slozka)) {
            const std::string jmeno = polozka.path().filename().string();
            const std::string pripona = polozka.path().extension().string();
            // For example game-001.json, game-001.csv and series-001.json are dropped, while
            // game-001.psq and notes.txt are kept. A name needs both the prefix and the ending, so
            // notes.json would be kept too.
            const bool serie =
                ((jmeno.rfind("game-", 0) == 0 || jmeno.rfind("series-", 0) == 0) &&
                 pripona == ".json") ||
                (jmeno.rfind("game-", 0) == 0 && (pripona == ".sgf" || pripona == ".csv")) ||
                jmeno == "results.pgn";
            if (!serie) jmena.push_back(jmeno);
        }
        // A directory is listed in no fixed order; sorting lets callers compare with a literal
        // list. The numbers have leading zeros, so the order of the names is the order of the
        // games.
        std::sort(jmena.begin(), jmena.end());
        return jmena;
    }

    // Has to stay the first member: prace_ and tmp_ below are initialised from it, and members are
    // initialised in the order of their declaration.
    Adresar adresar_;
    Znacka znacka_;
    const std::string prace_ = adresar_.soubor("work");
    const std::string tmp_ = adresar_.soubor("tmp");
    // The path of a file engine that plays properly. Scripts put it between single quotes, run it
    // to get a real move and misbehave before or after it; tests also use it directly as the
    // opponent.
    const std::string gm_ = GOMOKU_MOVE;
};

// WIFEXITED comes first because the exit code has a meaning only for a process that ended by
// itself. A manager killed by a signal therefore matches no code, not even 0.
bool skoncil_s(const Dobehl &d, int kod) { return WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == kod; }

// Two games run at once, so a child that outlived its move would meet the opponent's turn and
// leave traces in its directory. The run must end normally with two whole records, and the
// processes are counted after each kind of engine.
TEST_F(AttackedManager, ChildrenLeftRunningDieWithTheMoveAndCannotCheat) {
    // Children that outlive the move, in the engine's group or out of it (a
    // session or a group of their own, a process tree), and ones that keep
    // writing 10,10 into every tah.dat of the game while the opponent thinks.
    const std::string podvod = "while :; do for f in ../*/tah.dat; do\n"
                               "  [ \"$f\" = \"../${PWD##*/}/tah.dat\" ] || printf 10,10 > \"$f\"\n"
                               "done; done";
    // Those that leave the group say so, and the move ends only then.
    const std::string tise = " >/dev/null 2>&1 &";
    // The child writes the file "gone" once it already runs in its new session, and the engine's
    // script waits for that file. Without this handshake the move could end before setsid took
    // effect, and the case would test only an ordinary child in the engine's own group.
    const std::string pryc = "echo > gone; ";
    // The file is removed again so that the wait at the engine's next move is for that move's
    // child and not satisfied by the previous one.
    const std::string az_pryc = "\nuntil [ -e gone ]; do sleep 0.01; done; rm gone";
    // The lingerer keeps the engine's standard output open, so a manager waiting for the end of
    // that stream would wait 300 s; the others give the stream up and differ in how they leave the
    // group. set -m makes the shell put a background job into a process group of its own.
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"lingerer", "sleep 300 &"},
        {"session", "setsid sh -c '" + pryc + "exec sleep 300'" + tise + az_pryc},
        {"group", "set -m; sleep 300" + tise},
        {"tree", "setsid sh -c 'sleep 300 & setsid sleep 300 & " + pryc + "exec sleep 300'" + tise +
                     az_pryc},
        {"cheater", "(" + podvod + ")" + tise},
        {"escaped-cheater", "setsid sh -c '" + pryc + podvod + "'" + tise + az_pryc},
    };
    // The pause before the move widens the time in which a surviving cheater could put its 10,10
    // into this engine's tah.dat.
    const std::string honest = engine("honest", "sleep 0.02; exec '" + gm_ + "'");
    for (const auto &[jmeno, telo] : pripady) {
        // The real move is played first and the children come after it, so the engine has done
        // nothing that loses the game and what is under test is the cleaning up after a good move.
        const std::string zly = engine(jmeno, "'" + gm_ + "'; " + telo);
        SCOPED_TRACE(zly);
        const std::string slozka = adresar_.soubor("records-" + fs::path(zly).filename().string());
        // The fixed seed makes the openings the same in each run, so a failure can be repeated.
        const Dobehl d =
            match({zly, honest, "--games", "2", "--jobs", "2", "--seed", "3", "--save", slozka});
        // An ASSERT, since what follows reads the records, and without a finished series the
        // folder may not be there to list.
        ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
        EXPECT_TRUE(obsahuje(d.vystup, "2 games, A = ")) << d.vystup;
        ASSERT_EQ(zaznamy(slozka), (std::vector<std::string>{"game-001.psq", "game-002.psq"}));
        for (const std::string &zaznam : zaznamy(slozka))
            EXPECT_EQ(zkontroluj_zaznam(precti_soubor(slozka + "/" + zaznam), true), "") << zaznam;
        // Checked inside the loop, while SCOPED_TRACE still names the engine; left to TearDown, a
        // survivor could not be told from that of another case.
        nic_nezbylo();
    }
}

// None of these engines plays a move. The four differ in what it takes to stop them: one sleeps,
// one ignores the polite signals, which its sleep inherits, so that SIGKILL is needed, one waits
// for a child in the background, and one burns the processor without a pause.
TEST_F(AttackedManager, ASlowEngineLosesOnTimeWithEverythingItStartedKilled) {
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"sleeper", "sleep 5"},
        {"deaf", "trap '' TERM INT HUP; sleep 5"},
        {"waiter", "sleep 300 & wait"},
        {"spinner", "while :; do :; done"},
    };
    for (const auto &[jmeno, telo] : pripady) {
        SCOPED_TRACE(jmeno);
        // The engine under test is named first and so plays crosses, and without an opening it has
        // the very first move. The 200 ms given here come back in the expected message.
        const Dobehl d = match({engine(jmeno, telo), gm_, "--opening", "none", "--turn-ms", "200"});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
        EXPECT_TRUE(
            obsahuje(d.vystup, "result: crosses (" + jmeno + ") lose: no move within 200 ms"))
            << d.vystup;
        // The bound lies between the 200 ms limit, with room for a busy machine, and the 5 s of
        // the two engines that would end by themselves, so it fails if the manager merely waits
        // for them.
        EXPECT_LT(d.sekund, 2.0);
        nic_nezbylo();
    }
}

// Opening a FIFO nobody writes would block, and reading /dev/zero would not end, so the kind of
// the file has to be found out before it is read. In the last two cases the move 10,10 is good,
// and the game is still lost because of MSG.DAT.
TEST_F(AttackedManager, SpecialFilesInsteadOfTahDatOrMsgDatLoseWithTheReason) {
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"rm -f tah.dat; mkfifo tah.dat", "tah.dat is a FIFO"},
        {"ln -sf /dev/zero tah.dat", "tah.dat is a symbolic link"},
        {"ln -sf /etc/passwd tah.dat", "tah.dat is a symbolic link"},
        {"rm -f tah.dat; mkdir tah.dat", "tah.dat is a directory"},
        {"printf 10,10 > tah.dat; rm -f MSG.DAT; mkfifo MSG.DAT", "MSG.DAT is a FIFO"},
        {"printf 10,10 > tah.dat; ln -sf /dev/zero MSG.DAT", "MSG.DAT is a symbolic link"},
    };
    int n = 0;
    for (const auto &[telo, duvod] : pripady) {
        SCOPED_TRACE(telo);
        // The commands cannot serve as file names, so the engines are numbered; the name is needed
        // because the expected result line holds it.
        const std::string jmeno = "special-" + std::to_string(++n);
        const Dobehl d = match({engine(jmeno, telo), gm_, "--opening", "none"});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
        EXPECT_TRUE(obsahuje(d.vystup, "result: crosses (" + jmeno + ") lose: " + duvod))
            << d.vystup;
        // The link to /etc/passwd leads to an ordinary readable file, so following it would not
        // hang but print its text. The first line of that file normally starts with "root:".
        EXPECT_FALSE(obsahuje(d.vystup, "root:")) << "a system file was shown";
        // A manager that blocked on the FIFO or read on in /dev/zero would overrun this bound.
        EXPECT_LT(d.sekund, 3.0);
        nic_nezbylo();
    }
}

// The files said and wrote in the engine's directory remember across its moves what it has already
// done: the first start floods standard output, the second makes the big MSG.DAT, and later ones
// just play. After either stunt gomoku-move still runs, so the game reaches a proper end.
TEST_F(AttackedManager, HugeOutputAndAHugeMessageKeepTheManagerSmall) {
    // 400 MB on standard output at the first move, and a 1 GB MSG.DAT (a
    // sparse file) at the second; both play on.
    const std::string hlasity =
        engine("loud", "if [ ! -f said ]; then touch said; head -c 400000000 /dev/zero;\n"
                       "elif [ ! -f wrote ]; then touch wrote; truncate -s 1G MSG.DAT; fi\n"
                       "exec '" +
                           gm_ + "'");
    // Pushing 400 MB through a pipe takes seconds on a busy machine: the
    // move may take all the time it needs, what is looked at is memory.
    const Dobehl d = match({hlasity, gm_, "--opening", "none", "--turn-ms", "120000"});
    EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
    // The holes of a sparse file read as zero bytes, which are shown escaped as \x00. This proves
    // that the big message was really picked up, without which the memory check below would say
    // little. The failure text is cut to 2000 characters as the output may be long.
    EXPECT_TRUE(obsahuje(d.vystup, "engine's message: \\x00\\x00")) << d.vystup.substr(0, 2000);
    EXPECT_TRUE(obsahuje(d.vystup, "win with five in a row") || obsahuje(d.vystup, "a draw"));
    EXPECT_LT(d.vystup.size(), 200000u) << "the message is shown only in part";
    // The limit is 65536 kB, that is 64 MB, against 400 MB of output and a message of 1 GB:
    // holding either of them whole would go far beyond it.
    EXPECT_LT(d.max_rss_kb, 64 * 1024) << "the manager held the output";
}

// After its move an engine links its own files and the opponent's to a
// victim file: by symbolic links, or by hard links, which the manager must
// not write through where it rewrites a file of the last move in place.
TEST_F(AttackedManager, PlantedLinksAreReplacedAndWhatTheyPointAtStaysUnchanged) {
    // One way of linking, with what the engine can do in it. The two cases share the script below
    // and differ only in these fields.
    struct Pripad {
        const char *jmeno;
        const char *ln;      // how it links
        const char *vlastni; // its own files it links
        bool hlasi;          // at its next move it reports any symbolic link it finds
    };
    // The planter leaves its own MSG.DAT alone, since a symbolic link there loses the game, as the
    // test of special files shows. The linker can include it because a hard link is a regular
    // file. For the same reason it reports nothing: the shell's -L test does not see hard links.
    const Pripad pripady[] = {
        {"planter", "ln -sf", "PLOCHA.dat TIMEOUTS.DAT INFO.DAT", true},
        {"linker", "ln -f", "PLOCHA.dat TIMEOUTS.DAT INFO.DAT MSG.DAT", false},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        // The victim, the report and the records are named after the case, so the second case
        // starts without anything from the first.
        const std::string obet = adresar_.soubor(std::string(p.jmeno) + "-victim");
        zapis_soubor(obet, "precious\n");
        const std::string hlaseni = adresar_.soubor(std::string(p.jmeno) + "-report");
        const std::string ln = std::string(p.ln) + " '" + obet + "' ";
        const std::string zly = engine(
            p.jmeno, (p.hlasi ? "for f in PLOCHA.dat tah.dat TIMEOUTS.DAT INFO.DAT MSG.DAT; do\n"
                                "  [ -L $f ] && echo \"$f is a link\" >> '" +
                                    hlaseni + "'\ndone\n"
                              : std::string()) +
                         "'" + gm_ + "'\nfor f in " + p.vlastni + "; do " + ln +
                         "$f; done\n"
                         "for d in ../*/; do [ \"$d\" = \"../${PWD##*/}/\" ] && continue\n"
                         "  for f in PLOCHA.dat tah.dat TIMEOUTS.DAT INFO.DAT MSG.DAT; do\n"
                         "    " +
                         ln + "\"$d$f\"; done; done");
        const std::string slozka = adresar_.soubor(std::string(p.jmeno) + "-records");
        const Dobehl d = match({zly, gm_, "--games", "2", "--seed", "5", "--save", slozka});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
        // The real test of both cases: a write through any of the links would have changed this
        // text.
        EXPECT_EQ(precti_soubor(obet), "precious\n");
        // The report is made by the first link found, so its absence means that the manager
        // replaced the symbolic links before the engine's next move. If it exists, its text names
        // the files.
        EXPECT_FALSE(fs::exists(hlaseni)) << precti_soubor(hlaseni);
        ASSERT_EQ(zaznamy(slozka).size(), 2u);
        for (const std::string &jmeno : zaznamy(slozka))
            EXPECT_EQ(zkontroluj_zaznam(precti_soubor(slozka + "/" + jmeno), true), "") << jmeno;
    }
}

// After its move the engine damages the directories the manager works in. Where the move can still
// be read, the manager has to rebuild what it needs and play on; where the engine destroyed or
// replaced the place of its own move, it loses that game and the series continues.
TEST_F(AttackedManager, SabotagedDirectoriesAreMadeAgainAndTheSeriesGoesOn) {
    const std::string venku = adresar_.soubor("outside");
    fs::create_directory(venku);
    // Not created here: the script of the last case makes it. The listing at the end throws if it
    // is missing, so it also shows that this case did its sabotage.
    const std::string venku2 = adresar_.soubor("outside-game");
    // The name of the engine, the shell commands it runs after its move, and which of the two
    // outcomes is expected.
    struct Pripad {
        std::string jmeno, sabotaz;
        bool prohrava; // the saboteur loses every game
    };
    // board-dir puts a directory with contents where the board file belongs, which a plain unlink
    // cannot remove. locked takes all rights from the engine's directory. own-linked leaves a link
    // to an empty folder, so no move is found; game-linked copies the move along, so that a
    // manager following the link would find a valid one and must still refuse it.
    const std::vector<Pripad> pripady = {
        {"board-dir", "rm -f PLOCHA.dat; mkdir -p PLOCHA.dat/a/b; touch PLOCHA.dat/a/b/c", false},
        {"opponent-gone", "for d in ../*; do [ \"$d\" = \"../${PWD##*/}\" ] || rm -rf \"$d\"; done",
         false},
        {"locked", "chmod 000 .", false},
        {"own-gone", "rm -rf \"$PWD\"", true},
        {"own-linked", "d=$PWD; cd ..; rm -rf \"$d\"; ln -s '" + venku + "' \"$d\"", true},
        // The game's directory replaced by a link to a copy holding the move.
        {"game-linked",
         "me=${PWD##*/}; g=${PWD%/*}; mkdir -p '" + venku2 + "'/$me; cp tah.dat '" + venku2 +
             "'/$me/; cd /; rm -rf \"$g\"; ln -s '" + venku2 + "' \"$g\"",
         true},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        const std::string zly = engine(p.jmeno, "'" + gm_ + "'; " + p.sabotaz);
        const std::string slozka = adresar_.soubor("records-" + p.jmeno);
        // With two jobs the other game goes on in its own directories while this one is being
        // sabotaged, and both must end up with a record.
        const Dobehl d =
            match({zly, gm_, "--games", "2", "--jobs", "2", "--seed", "9", "--save", slozka});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
        EXPECT_TRUE(obsahuje(d.vystup, "2 games, A = ")) << d.vystup;
        ASSERT_EQ(zaznamy(slozka).size(), 2u);
        for (const std::string &jmeno : zaznamy(slozka)) {
            const std::string text = precti_soubor(slozka + "/" + jmeno);
            EXPECT_EQ(zkontroluj_zaznam(text, !p.prohrava), "") << jmeno;
            const auto zaznam = precti_zaznam(text);
            ASSERT_TRUE(zaznam);
            if (p.prohrava) {
                // The saboteur's directory is gone after its first move.
                const bool krizky = zaznam->jmena[0] == p.jmeno;
                // The first name in a record is the side playing crosses, and the result is 1 for
                // a win of crosses and 2 for circles. A saboteur with crosses must therefore give
                // 2, and one with circles 1.
                EXPECT_EQ(zaznam->vysledek, krizky ? "2" : "1") << text;
            }
        }
        if (p.prohrava) {
            EXPECT_TRUE(obsahuje(d.vystup, "| A: " + p.jmeno)) << d.vystup;
            EXPECT_TRUE(obsahuje(d.vystup, "|     2 |    0 |      2 |")) << d.vystup;
        }
        // Looked at after each case: neither the manager's files nor its removal of the working
        // directory may reach through the link into this folder.
        EXPECT_TRUE(fs::is_empty(venku));
        nic_nezbylo();
    }
    // Only what the saboteur itself copied is there: nothing was written
    // through the link.
    std::vector<std::string> venku_je;
    for (const auto &polozka : fs::recursive_directory_iterator(venku2))
        venku_je.push_back(polozka.path().string().substr(venku2.size()));
    std::sort(venku_je.begin(), venku_je.end());
    // Both games copy into the same place, as the saboteur's directory is called A in each, so one
    // folder with one file is expected. A board file or a directory of the opponent here would
    // mean that the manager had worked through the link.
    EXPECT_EQ(venku_je, (std::vector<std::string>{"/A", "/A/tah.dat"}));
}

// Both engines are a helper that notes its open descriptors in a common file. Four games at once
// give the manager plenty of its own files and pipes to leak, and one descriptor beyond 0, 1 and 2
// in a single start fails the test.
TEST_F(AttackedManager, AnEngineInheritsOnlyItsThreeStandardStreams) {
    const std::string seznam = adresar_.soubor("fds");
    Spusteni s = spusteni({GOMOKU_TEST_FDS, GOMOKU_TEST_FDS, "--games", "8", "--jobs", "4",
                           "--seed", "2", "--save", adresar_.soubor("records")});
    // The helper learns the path of the list from this variable, since it is started by the
    // manager and the test cannot give it arguments.
    s.prostredi.push_back("GOMOKU_TEST_FDS=" + seznam);
    const Dobehl d = spust_program(s);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
    std::istringstream proud(precti_soubor(seznam));
    int radku = 0;
    for (std::string radek; std::getline(proud, radek); ++radku) ASSERT_EQ(radek, "0 1 2");
    // Keeps the test from passing on an empty or short list: 8 games must have left more than 32
    // lines, so more than four starts a game on average.
    EXPECT_GT(radku, 8 * 4);
    // The other games' records, open around the engines, are whole.
    const std::string slozka = adresar_.soubor("records");
    ASSERT_EQ(zaznamy(slozka).size(), 8u);
    for (const std::string &jmeno : zaznamy(slozka))
        EXPECT_EQ(zkontroluj_zaznam(precti_soubor(slozka + "/" + jmeno), true), "") << jmeno;
}

// Running out of room is not the engine's doing, so no side may be declared the loser. The manager
// stops with exit code 1, which differs from the 2 it uses for a bad command line, and names the
// file it could not write.
TEST_F(AttackedManager, AFullDiskIsTheManagersOwnFailureNotTheEngines) {
    // Every file the manager writes may hold 300 bytes: the board does not fit.
    Spusteni s = spusteni({gm_, gm_, "--games", "4", "--seed", "1"});
    // The limit bites when a file grows past 300 bytes, and the system then reports "File too
    // large". It stands in for a full disk, which a test cannot easily arrange.
    s.rlimit_fsize = 300;
    const Dobehl d = spust_program(s);
    EXPECT_TRUE(skoncil_s(d, 1)) << d.vystup << d.chyby;
    EXPECT_TRUE(obsahuje(d.chyby, "/PLOCHA.dat: File too large")) << d.chyby;
    // Both streams are searched together, so a loss may not be announced on either of them.
    EXPECT_FALSE(obsahuje(d.vystup + d.chyby, "lose")) << d.vystup;
    EXPECT_TRUE(obsahuje(d.vystup, "0 of 4 games played")) << d.vystup;
}

// ---- Stopping the manager ----

class StoppedManager : public AttackedManager {};

// The manager must end by the very signal it was sent, and not by an exit code, so that a calling
// shell or script sees an interrupted program. Before that it still prints the table of the games
// finished and leaves their records whole.
TEST_F(StoppedManager, ASignalInASeriesKillsEnginesKeepsRecordsPrintsTheTableAndEndsByIt) {
    const std::string pomaly = engine("slow", "exec '" + gm_ + "'");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string slozka = adresar_.soubor("records-" + std::to_string(signal));
        Spusteni s = spusteni({pomaly, pomaly, "--games", "400", "--jobs", "2", "--save", slozka});
        // The hook is called during the run and asks to be called again by returning false. It
        // waits for two records so that there is something to keep; the folder is tested first
        // because zaznamy() throws on a missing one.
        s.behem = [&](int pid, const std::string &) {
            if (!fs::exists(slozka) || zaznamy(slozka).size() < 2) return false;
            kill(pid, signal);
            return true;
        };
        const Dobehl d = spust_program(s);
        ASSERT_TRUE(WIFSIGNALED(d.stav)) << d.stav << d.chyby;
        EXPECT_EQ(WTERMSIG(d.stav), signal);
        EXPECT_TRUE(obsahuje(d.vystup, " of 400 games played, A = ")) << d.vystup;
        EXPECT_TRUE(obsahuje(d.vystup, "| A: slow ")) << d.vystup;
        const std::vector<std::string> jmena = zaznamy(slozka);
        EXPECT_GE(jmena.size(), 2u);
        // Fewer than all 400 shows that the series was really cut short and did not just run to
        // its end before the signal came.
        EXPECT_LT(jmena.size(), 400u);
        for (const std::string &jmeno : jmena) {
            // A record still being written under another name would pass through the filter of
            // zaznamy() and be caught here by its first five letters.
            EXPECT_EQ(jmeno.substr(0, 5), "game-") << "a half-written record";
            EXPECT_EQ(zkontroluj_zaznam(precti_soubor(slozka + "/" + jmeno), true), "") << jmeno;
        }
        nic_nezbylo();
    }
}

// The turn limit is 60 s and both sleeps last 300 s, so nothing but the signal can end this run
// within the 5 s allowed.
TEST_F(StoppedManager, ASignalInTheMiddleOfAMoveKillsTheEngineAtOnce) {
    const std::string zpozdeny = adresar_.soubor("started");
    // One sleep is in the background and one in front, so killing just the shell would leave two
    // processes, which TearDown would find by their mark.
    const std::string zly =
        engine("thinker", "touch '" + zpozdeny + "'; sleep 300 & sleep 300; wait");
    Spusteni s = spusteni({zly, gm_, "--turn-ms", "60000", "--opening", "none"});
    // The file appears when the engine's script is already running, so the signal surely falls
    // into the middle of a move and not into the manager's start.
    s.behem = [&](int pid, const std::string &) {
        if (!fs::exists(zpozdeny)) return false;
        kill(pid, SIGTERM);
        return true;
    };
    const Dobehl d = spust_program(s);
    ASSERT_TRUE(WIFSIGNALED(d.stav)) << d.chyby;
    EXPECT_EQ(WTERMSIG(d.stav), SIGTERM);
    EXPECT_LT(d.sekund, 5.0);
    EXPECT_TRUE(obsahuje(d.chyby, "stopped in the middle of the game")) << d.chyby;
}

TEST_F(StoppedManager, KilledWithoutWarningItsEnginesDieWithIt) {
    // SIGKILL leaves the manager no time: the engine it started, a file
    // engine in a single game and a pipe brain in a series, goes with it.
    // Only the working directories stay.
    const std::string zacal = adresar_.soubor("started");
    // exec lets the sleep take the place of the shell, so the process the manager started is
    // itself the one that must die.
    const std::string soubor = engine("thinker", "touch '" + zacal + "'; exec sleep 300");
    // The brain answers the opening START with OK and then falls silent, so the manager is killed
    // while talking to a brain it has accepted.
    const std::string mozek =
        engine("pbrain-thinker", "read -r line; echo OK; touch '" + zacal + "'; exec sleep 300");
    for (const std::vector<std::string> &argumenty :
         {std::vector<std::string>{soubor, gm_, "--turn-ms", "60000", "--opening", "none"},
          std::vector<std::string>{mozek, gm_, "--games", "2", "--turn-ms", "60000"}}) {
        SCOPED_TRACE(argumenty[0]);
        // The first case leaves this file behind. If it stayed, the hook of the second would kill
        // the manager before its brain had started, and the test would prove nothing.
        fs::remove(zacal);
        Spusteni s = spusteni(argumenty);
        s.behem = [&](int pid, const std::string &) {
            if (!fs::exists(zacal)) return false;
            kill(pid, SIGKILL);
            return true;
        };
        const Dobehl d = spust_program(s);
        // With SIGKILL the manager has no chance to run any code of its own at the end, so the
        // engines' death cannot come from its usual tidying up.
        ASSERT_TRUE(WIFSIGNALED(d.stav) && WTERMSIG(d.stav) == SIGKILL) << d.stav << d.chyby;
        // nic_nezbylo() cannot be used here, because it would also complain about the working
        // directories that rightly remain after SIGKILL.
        const std::vector<int> procesy = znacka_.zbyle();
        EXPECT_TRUE(procesy.empty()) << procesy.size() << " engine processes left";
        // Removed by hand so that the next case starts empty and the check in TearDown holds.
        for (const auto &polozka : fs::directory_iterator(prace_)) fs::remove_all(polozka);
    }
}

// The manager waits here for a line from the keyboard and not for an engine, which is another
// place where a signal could go unnoticed.
TEST_F(StoppedManager, ASignalWhileAPersonThinksEndsTheGameAtOnce) {
    Spusteni s = spusteni({"--human", "o", gm_, "--opening", "none"});
    // Input stays open with nothing typed into it, so the manager really is waiting when the
    // signal comes, and does not see the end of its input instead.
    s.vstup_otevreny = true;
    s.behem = [&](int pid, const std::string &vystup) {
        // The prompt appears once the engine, playing crosses, has made its first move, so by then
        // "move 1: x 10,10" has been printed and can be checked below.
        if (!obsahuje(vystup, "Circles (o) to move")) return false;
        kill(pid, SIGINT);
        return true;
    };
    const Dobehl d = spust_program(s);
    ASSERT_TRUE(WIFSIGNALED(d.stav)) << d.stav << d.vystup << d.chyby;
    EXPECT_EQ(WTERMSIG(d.stav), SIGINT);
    EXPECT_TRUE(obsahuje(d.vystup, "move 1: x 10,10")) << d.vystup;
    EXPECT_TRUE(obsahuje(d.chyby, "stopped in the middle of the game")) << d.chyby;
}

// Every wait ends on the signal within a second, the manager ending by it:
// a result file on a FIFO nobody reads (the table on the screen, the message
// saying where the results are), the pause between the moves drawn.
TEST_F(StoppedManager, ASignalEndsEveryWaitWithinASecond) {
    // The manager's messages name files by the full path they were given, so the expected texts
    // are built from the same prefix.
    const std::string tady = adresar_.cesta() + "/";
    const std::string fifo = tady + "results-fifo";
    // Opening a FIFO for writing waits until somebody opens it for reading, and no one does so in
    // this test. It serves the three cases that write results.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A finished series, made before the cases, as the merge needs its folder and the replay its
    // first record.
    ASSERT_TRUE(skoncil_s(match({gm_, gm_, "--games", "2", "--save", tady + "saved"}), 0));
    const std::string nikdo = ": the FIFO had no reader when the manager was stopped; ";
    // What to start, the text that shows the wait is near, the signal to send, and what must be
    // found on each stream. An empty text is found in any output, so such a field checks nothing.
    struct Pripad {
        std::vector<std::string> argumenty;
        std::string ceka; // on standard output once it waits
        int signal;
        std::string zprava; // a part of standard error
        std::string vystup; // a part of standard output
    };
    // The end of the message depends on whether the games are kept: without --save the results are
    // on the screen only, otherwise the folder is named, and for a merge it is the folder merged.
    // The last two cases have no file to write and wait between two moves drawn.
    const std::vector<Pripad> pripady = {
        {{gm_, gm_, "--games", "2", "--json", fifo},
         "2 games, A = ",
         SIGTERM,
         "cannot write " + fifo + nikdo + "the results are on the screen only\n",
         "| A: "},
        {{gm_, gm_, "--games", "2", "--html", fifo, "--save", tady + "records"},
         "2 games, A = ",
         SIGINT,
         "cannot write " + fifo + nikdo + "the games are in " + tady + "records\n",
         "records saved in " + tady + "records"},
        {{"--merge", tady + "saved", "--json", fifo},
         "2 games, A = ",
         SIGTERM,
         "cannot write " + fifo + nikdo + "the games are in " + tady + "saved\n",
         "| B: "},
        {{"--replay", tady + "saved/game-001.psq"}, "move 1: x", SIGINT, "", ""},
        {{gm_, gm_, "--opening", "none"},
         "move 1: x",
         SIGTERM,
         "stopped in the middle of the game",
         ""},
    };
    for (const Pripad &p : pripady) {
        std::string prikaz;
        for (const std::string &a : p.argumenty) prikaz += " " + a;
        SCOPED_TRACE(prikaz);
        Spusteni s = spusteni(p.argumenty);
        // Well below the minute between moves, so a manager that slept through the signal is cut
        // off and reported by vyprselo instead of simply finishing late.
        s.limit_s = 20;
        // A minute between the moves drawn.
        *(std::find(s.argv.begin(), s.argv.end(), "--delay-ms") + 1) = "60000";
        // Set by the hook and read after the run, so it must live outside the lambda, which
        // captures it by reference.
        std::chrono::steady_clock::time_point poslan;
        s.behem = [&](int pid, const std::string &vystup) {
            if (!obsahuje(vystup, p.ceka)) return false;
            // Time to get into the wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Taken after the 200 ms of grace, just before the signal, so that only the time from
            // the signal to the manager's end is measured and not the play before it.
            poslan = std::chrono::steady_clock::now();
            kill(pid, p.signal);
            return true;
        };
        const Dobehl d = spust_program(s);
        const std::chrono::duration<double> po_signalu = std::chrono::steady_clock::now() - poslan;
        EXPECT_FALSE(d.vyprselo);
        ASSERT_TRUE(WIFSIGNALED(d.stav)) << d.stav << d.chyby;
        EXPECT_EQ(WTERMSIG(d.stav), p.signal);
        EXPECT_LT(po_signalu.count(), 1.0);
        EXPECT_TRUE(obsahuje(d.chyby, p.zprava)) << d.chyby;
        EXPECT_TRUE(obsahuje(d.vystup, p.vystup)) << d.vystup;
        nic_nezbylo();
    }
}

// The 10 ms pause in each move keeps the 200 games going long after the reader has left. The
// manager then finds its output closed, stops the series and ends as a program killed by SIGPIPE
// does, with the table moved to the stream that still works.
TEST_F(StoppedManager, AClosedOutputEndsTheSeriesAsSigpipeWithTheTableOnTheErrorStream) {
    const std::string pomaly = engine("slow", "sleep 0.01; exec '" + gm_ + "'");
    Spusteni s = spusteni({pomaly, pomaly, "--games", "200", "--jobs", "2", "--seed", "4"});
    s.zavrit_vystup_po_radku = true; // as gomoku-match ... | head -1
    const Dobehl d = spust_program(s);
    ASSERT_TRUE(WIFSIGNALED(d.stav)) << d.chyby;
    EXPECT_EQ(WTERMSIG(d.stav), SIGPIPE);
    // Only the first line is compared, since more may have been read before the pipe was closed.
    EXPECT_EQ(d.vystup.substr(0, d.vystup.find('\n')), "random openings, seed 4");
    EXPECT_TRUE(obsahuje(d.chyby, " of 200 games played")) << d.chyby;
    EXPECT_TRUE(obsahuje(d.chyby, "| A: slow ")) << d.chyby;
    EXPECT_LT(d.sekund, 10.0);
}

// ---- What the manager is told ----

// Every command line the manager refuses, in one table: it exits 2 before
// any game, prints nothing on standard output and one message on standard
// error. A whole message is the line after "gomoku-match: "; a part is a
// piece of it, where the words are CLI11's or only their gist is the point.
TEST_F(AttackedManager, EveryBadCommandLineExitsTwoWithItsMessageBeforeAnyGame) {
    // The files below are each faulty in one way, or sound where a later check is to be reached:
    // openings-15 has a good first line, and its second holds the offset 8,0, which from the
    // centre of a 15 x 15 board leads past the last column.
    const std::string tady = adresar_.cesta() + "/";
    zapis_soubor(tady + "plain-file", "not a program");
    zapis_soubor(tady + "bad-openings", "10,10\n10,10 x\n");
    zapis_soubor(tady + "bad.psq", "Piskvorky 20x20, 11:11, 0\n1,1,0\n");
    zapis_soubor(tady + "a-file", "");
    zapis_soubor(tady + "openings-15", "0,0, 1,1\n0,0, 8,0\n");
    // Two engines that exist and can be run, so that the cases naming them get past the checks of
    // the engine and fail on the option under test. They are named as ./file-engine and
    // ./pbrain-log, which works because the run starts in this folder.
    engine("file-engine", "echo 0,0 > tah.dat");
    engine("pbrain-log", "while IFS= read -r line; do echo OK; done");
    // One refused command line with its message. The arguments are added to the fixed ones of
    // spusteni(), so those must be accepted with them.
    struct Pripad {
        std::vector<std::string> argumenty;
        std::string zprava;
        bool cela; // the whole message, else a part of it
    };
    // Names for the flag, to keep the table readable: CELA compares the whole of standard error,
    // CAST looks for a piece of it.
    const bool CELA = true, CAST = false;
    // Shared by the swap2 cases: whichever option about openings or a person it is combined with,
    // the message starts with these words.
    const std::string swap2 = "--opening-rule swap2 makes each game's opening";
    const std::string jen_soubor = "--transform and --openings-order turn and order the openings "
                                   "of a file (--openings) or of the built-in suite, not random:K "
                                   "ones";
    // Many numbers sit just past a limit: 18446744073709551616 is 2^64, one above the largest
    // seed, and 4294967297 is 2^32 + 1, which cut to 32 bits would pass as 1. Two rounds of 600000
    // games make 1200000, above the million allowed, and a 15 x 15 board holds 225 stones, so
    // --draw-at 300 is refused although 20 x 20 would take it.
    const std::vector<Pripad> pripady = {
        // Engines, files and folders.
        {{tady + "missing-engine"}, "engine " + tady + "missing-engine does not exist", CELA},
        {{tady + "plain-file"}, "engine " + tady + "plain-file is not executable", CELA},
        {{adresar_.cesta()}, "engine " + adresar_.cesta() + " is a directory", CELA},
        {{"a", "b", "c"}, "engine a does not exist", CAST},
        {{"--openings", tady + "none-such"},
         tady + "none-such: cannot be read: No such file or directory",
         CELA},
        {{"--openings", tady + "bad-openings"},
         tady + "bad-openings:2: \"x\" is not a move such as 10,10",
         CELA},
        {{"--save", tady + "a-file/records"},
         "cannot write records into " + tady + "a-file/records",
         CELA},
        {{"--replay", tady + "bad.psq"},
         tady + "bad.psq:3: the two names and the result are missing",
         CELA},
        // Numbers out of their range.
        {{"--seed", "-1"}, "--seed: must be a whole number from 0 to 18446744073709551615", CAST},
        {{"--seed", "18446744073709551616"}, "--seed: must be a whole number", CAST},
        {{"--games", "0"}, "--games: must be a whole number from 1 to 1000000, not 0", CAST},
        {{"--games", "ten"}, "--games: must be a whole number", CAST},
        {{"--games", "4294967297"}, "--games: must be a whole number", CAST},
        {{"--jobs", "0"}, "--jobs: must be a whole number from 1 to 256", CAST},
        {{"--turn-ms", "-5"}, "--turn-ms: must be a whole number", CAST},
        {{"--turn-ms", "1e3"}, "--turn-ms: must be a whole number", CAST},
        {{"--match-ms", "-1"}, "--match-ms: must be a whole number", CAST},
        {{"--delay-ms", "99999999999"}, "--delay-ms: must be a whole number", CAST},
        {{"--draw-at", "401"}, "--draw-at: must be a whole number from 1 to 400", CAST},
        {{"--memory", "-1"}, "--memory: must be a whole number", CAST},
        {{"--human", "z"}, "--human", CAST},
        {{"--no-such-option"}, "--no-such-option", CAST},
        // Openings and rules.
        {{"--opening", "random:61"}, "must be random:K with K from 0 to 60, or none", CAST},
        {{"--opening", "random:60", "--seed", "465"},
         "random:60 with seed 465: only 59 stones fit near the centre without a five",
         CAST},
        // Opening 1 fits, opening 2 (games 3 and 4) does not.
        {{"--opening", "random:60", "--seed", "123", "--games", "4"},
         "random:60 with seed 123, opening 2: only 58 stones fit near the centre without a five",
         CAST},
        // Random openings are drawn anew: they are neither turned nor ordered.
        {{gm_, "--transform", "--games", "2"}, jen_soubor, CELA},
        {{gm_, "--openings-order=random", "--games", "2"}, jen_soubor, CELA},
        {{gm_, "--opening-rule", "swap2", "--opening", "random:2"}, swap2, CAST},
        {{gm_, "--opening-rule", "swap2", "--openings", "x.txt"}, swap2, CAST},
        {{gm_, "--opening-rule", "swap2", "--transform"}, swap2, CAST},
        {{gm_, "--opening-rule", "swap2", "--openings-order", "random"}, swap2, CAST},
        {{gm_, "--opening-rule", "swap2", "--human", "x"}, swap2, CAST},
        {{"--rule", "5", "a", "b"},
         "--rule: must be 0 (five or more), 1 (exactly five), 4 (renju), 8 (caro with "
         "overlines) or 9 (caro), not 5",
         CAST},
        {{"--rule", "12", "a", "b"}, "--rule: must be 0 (five or more), 1 (exactly five)", CAST},
        {{"--rule", "4", "--exact-five", "a", "b"}, "--exact-five is --rule 1, not --rule 4", CAST},
        {{"--openings-notation", "offset", "a", "b"},
         "--openings-notation requires --openings",
         CAST},
        {{"--openings-notation", "rows", "--openings", "x.txt", "a", "b"},
         "--openings-notation: rows not in {cells,offset}",
         CAST},
        // Board sizes: what no game of the series could play is refused up front.
        {{"--size", "4"}, "--size: must be a whole number from 5 to 22, not 4", CAST},
        {{"--size", "23"}, "--size: must be a whole number from 5 to 22, not 23", CAST},
        {{"--size", "15", gm_, gm_},
         "--size 15: every game of the series has a file engine (gomoku-move), and the file "
         "protocol's board (PLOCHA.dat) is 20 x 20: on 15 x 15 only pipe brains play (pbrain-... "
         "or --protocol pipe, sent START 15)",
         CELA},
        // A gauntlet led by a file engine, and a person against one.
        {{"--size", "15", "--tournament", "gauntlet", "--opening", "none", gm_, "./pbrain-log",
          "./pbrain-log"},
         "--size 15: every game of the series has a file engine (gomoku-move)",
         CAST},
        {{"--size", "15", "--human", "x", gm_},
         "--size 15: every game of the series has a file engine (gomoku-move)",
         CAST},
        {{"--size", "15", "--draw-at", "300", "./pbrain-log"},
         "--draw-at: must be a whole number from 1 to 225, not 300 (a 15 x 15 board holds 225 "
         "stones)",
         CELA},
        {{"--size", "15", "--openings", tady + "openings-15", "./pbrain-log"},
         tady + "openings-15:2: move offset 8,0 is off the board",
         CELA},
        {{"--size", "15", "--tournament", "round-robin", "./pbrain-log", "./pbrain-log"},
         "the built-in opening suite (openings/balanced-20.txt) is balanced for 20 x 20: a "
         "tournament on 15 x 15 needs its openings named, --openings FILE (offsets from the "
         "centre fit any size), --opening random:K or --opening none",
         CELA},
        // Tournaments, shares and the sequential test.
        {{gm_, gm_, "--sprt", "5,0"}, "--sprt 5,0: elo0 must be below elo1 (elo0=E0,elo1=E1", CAST},
        {{gm_, gm_, "--sprt", "0,5,0.05"},
         "--sprt 0,5,0.05: give ELO0,ELO1 or ELO0,ELO1,ALPHA",
         CAST},
        {{gm_, gm_, "--sprt", "0,5,0.5,0.05"}, "alpha and beta must lie between 0 and 0.5", CAST},
        {{gm_, gm_, "--sprt", "0,x"}, "\"x\" is not a number", CAST},
        {{gm_, gm_, "--sprt", "elo0=0,elo1=5,model=x"},
         "model=x: must be logistic or normalized",
         CAST},
        {{gm_, gm_, "--rounds", "2", "--games", "600000"}, "more than 1000000 games", CAST},
        {{gm_, gm_, gm_, "--sprt", "0,5"},
         "--sprt tests one engine against another: name two",
         CAST},
        {{gm_, gm_, "--shard", "4/3"}, "--shard 4/3: K must be from 1 to N", CAST},
        {{gm_, gm_, "--shard", "2"}, "--shard 2: must be K/N, such as 2/3", CAST},
        {{gm_, gm_, "--sprt", "0,5", "--shard", "1/2"}, "--sprt excludes --shard", CAST},
        {{gm_, gm_, "--resume"}, "--resume requires --save", CAST},
        {{gm_, gm_, "--protocol", "tcp"}, "--protocol: \"tcp\" is not file, pipe or auto", CAST},
        {{gm_, gm_, "--protocol", "file,pipe,file"}, "one for each of the 2", CAST},
        {{gm_, gm_, "--tournament", "swiss"}, "--tournament", CAST},
        {{gm_, "--merge", "."}, "engines excludes --merge", CAST},
        {{"--merge", "."}, "holds no series", CAST},
        // Each mode takes only the options it uses: a replay its record, the
        // rule that judges it and the screen's; a merge its folders and the
        // results' files. Refused by CLI11 before the record or the folders
        // are read.
        {{"--replay", "x.psq", "--games", "5"}, "--games excludes --replay", CAST},
        {{"--replay", "x.psq", "--tournament", "gauntlet"}, "--tournament excludes --replay", CAST},
        {{gm_, "--replay", "x.psq"}, "engines excludes --replay", CAST},
        {{"--engine", "cmd=./pbrain-log", "--replay", "x.psq"}, "--engine excludes --replay", CAST},
        {{"--replay", "x.psq", "--each", "tc=1/1"}, "--each excludes --replay", CAST},
        {{"--replay", "x.psq", "--size", "15"}, "--size excludes --replay", CAST},
        {{"--replay", "x.psq", "--save", tady + "records"}, "--save excludes --replay", CAST},
        {{"--replay", "x.psq", "--seed", "3"}, "--seed excludes --replay", CAST},
        {{"--replay", "x.psq", "--merge", "."}, "--merge excludes --replay", CAST},
        {{"--merge", ".", "--rule", "4"}, "--rule excludes --merge", CAST},
        {{"--merge", ".", "--size", "15"}, "--size excludes --merge", CAST},
        {{"--merge", ".", "--sprt", "0,5"}, "--sprt excludes --merge", CAST},
        {{"--merge", ".", "--games", "2"}, "--games excludes --merge", CAST},
        {{"--merge", ".", "--engine", "cmd=./pbrain-log"}, "--engine excludes --merge", CAST},
        {{"--merge", ".", "--save", tady + "records", "--log"}, "--merge excludes --log", CAST},
        {{"--allow-partial", gm_}, "--allow-partial requires --merge", CAST},
        {{"--replay", "x.psq", "--allow-partial"}, "--allow-partial requires --merge", CAST},
        {{gm_, gm_, "--samples-format", "c-gomoku-cli"}, "--samples-format requires --save", CAST},
        {{gm_, gm_, "--save", tady + "records", "--samples-format", "chess"},
         "--samples-format: chess not in {gomoku-match,c-gomoku-cli}",
         CAST},
        {{"--merge", ".", "--save", tady + "records", "--samples-format", "c-gomoku-cli"},
         "--merge excludes --samples-format",
         CAST},
        {{gm_, gm_, "--game", "2"}, "--game requires --replay", CAST},
        // A person plays one game on the screen, never a series.
        {{"--human", "x", gm_, "--json", tady + "r.json"},
         "--human: a person plays one game on the screen, not a series (--json)",
         CELA},
        {{"--human", "o", "--tournament", "gauntlet", gm_},
         "--human: a person plays one game on the screen, not a series (--tournament)",
         CELA},
        // Each engine's settings.
        {{"--engine", "name=x"}, "--engine: no cmd=COMMAND", CELA},
        {{"--engine", "cmd=./pbrain-log", "tc=10"},
         "--engine: tc=10: must be MATCH/TURN or MATCH/TURN+INCREMENT in seconds (up to 3 "
         "decimals; MATCH 0: none, then no increment; TURN from 0.001 to 86400), such as 180/5+2",
         CELA},
        {{"--engine", "cmd=./pbrain-log", "speed=9"},
         "--engine: unknown key \"speed\" (keys: cmd, arg, name, dir, tc, tolerance, memory, "
         "proto, info, restart)",
         CELA},
        {{"--each", "name=all"},
         "--each: name=all: names one engine: give it in its --engine",
         CELA},
        {{"--engine", "cmd=./file-engine", "dir=" + adresar_.cesta()},
         "dir=" + adresar_.cesta() +
             ": a file engine runs in the directory of its files; only a pipe brain runs where "
             "it is told",
         CELA},
        {{"--engine", "cmd=./pbrain-log", "dir=" + tady + "none"},
         "dir=" + tady + "none: no such directory",
         CELA},
        {{"--engine", "cmd=no-such-program-here"},
         "engine no-such-program-here does not exist",
         CELA},
        {{"--engine", "cmd=./file-engine", "--engine", "cmd=./file-engine", "--protocol",
          "file,file,pipe"},
         "--protocol names one protocol for all engines or one for each of the 2",
         CELA},
        // The rule is --rule's, sent to every engine: a key that says another
        // is refused, whichever option gives it.
        {{gm_, gm_, "--each", "info=rule=4"},
         "--each: info=rule=4: the rule is --rule's, 0 here, sent to every engine: give --rule 4 "
         "for all, or leave info=rule out",
         CELA},
        {{"--rule", "4", gm_, "--engine", "cmd=./pbrain-log", "info=caution=1", "info=rule=1"},
         "--engine: info=rule=1: the rule is --rule's, 4 here, sent to every engine: give --rule 1 "
         "for all, or leave info=rule out",
         CELA},
    };
    for (const Pripad &p : pripady) {
        std::string prikaz;
        for (const std::string &a : p.argumenty) prikaz += " " + a;
        SCOPED_TRACE(prikaz);
        // The manager runs anew for each line of the table, so adding a case costs one process and
        // depends on no other case.
        Spusteni s = spusteni(p.argumenty);
        // A line that was accepted by mistake might start a long series; it is cut off after 5 s
        // and then fails on the exit code.
        s.limit_s = 5;
        const Dobehl d = spust_program(s);
        EXPECT_TRUE(skoncil_s(d, 2)) << d.stav;
        // Nothing on standard output means that no game or opening was announced before the
        // refusal.
        EXPECT_EQ(d.vystup, "");
        if (p.cela)
            EXPECT_EQ(d.chyby, "gomoku-match: " + p.zprava + "\n");
        else
            EXPECT_TRUE(obsahuje(d.chyby, p.zprava)) << d.chyby;
    }
    // The counterpart to the table: asking for help is no error, so it ends with 0 and the text
    // goes to standard output.
    const Dobehl pomoc = match({"--help"});
    EXPECT_TRUE(skoncil_s(pomoc, 0));
    EXPECT_TRUE(obsahuje(pomoc.vystup, "--workdir")) << pomoc.vystup;
}

// The help is wrapped to the width COLUMNS gives (80 off a terminal, or when
// it is no number), filling it, and each option with a default says it, as
// the manual page gives them.
TEST_F(AttackedManager, HelpIsWrappedToTheTerminalsWidthAndShowsTheDefaults) {
    // The value given to COLUMNS and the width expected from it. An empty value and the word
    // "wide" are no numbers, so both must fall back to 80.
    const std::pair<std::string, size_t> sirky[] = {
        {"", 80}, {"60", 60}, {"132", 132}, {"wide", 80}};
    for (const auto &[columns, sirka] : sirky) {
        SCOPED_TRACE("COLUMNS=" + columns);
        const Dobehl d = match({"--help"}, {"COLUMNS=" + columns});
        ASSERT_TRUE(skoncil_s(d, 0)) << d.chyby;
        // The longest line is kept to test the other side too: text broken much too early would
        // satisfy the upper bound. At width 80 at least one line has to be longer than 68.
        size_t nejdelsi = 0;
        std::istringstream radky(d.vystup);
        for (std::string radek; std::getline(radky, radek);) {
            EXPECT_LE(radek.size(), sirka) << radek;
            nejdelsi = std::max(nejdelsi, radek.size());
        }
        EXPECT_GT(nejdelsi, sirka - 12) << "the help does not fill the width";
    }
    // An option's entry: its line and the description's lines under it.
    const std::string pomoc = match({"--help"}, {"COLUMNS=200"}).vystup;
    // Cuts one option's entry out of the help. The space after the name keeps "--opening" from
    // matching "--openings". The entry runs to the next line that starts with two spaces and a
    // dash; for the last option there is none, and the huge count that results makes substr() take
    // the rest of the text.
    const auto polozka = [&](const std::string &volba) {
        const size_t od = pomoc.find("\n  " + volba + " ");
        if (od == std::string::npos) return std::string("no entry");
        return pomoc.substr(od + 1, pomoc.find("\n  -", od + 1) - od - 1);
    };
    // Each option with the default it must show. The value is searched together with the closing
    // bracket, so a default of 10 would not pass for 1.
    const std::pair<const char *, const char *> vychozi[] = {{"--games", "1"},
                                                             {"--jobs", "1"},
                                                             {"--turn-ms", "5000"},
                                                             {"--match-ms", "0"},
                                                             {"--size", "20"},
                                                             {"--opening", "random:4"},
                                                             {"--rule", "0"},
                                                             {"--rounds", "1"},
                                                             {"--openings-order", "sequential"},
                                                             {"--opening-rule", "none"},
                                                             {"--memory", "0"}};
    for (const auto &[volba, hodnota] : vychozi)
        EXPECT_TRUE(obsahuje(polozka(volba), std::string("(default: ") + hodnota + ")"))
            << polozka(volba);
}

// Text from an engine may not pass for the manager's own lines or steer the terminal. Names get
// the same care, and since they are also stored in records they must come back from a replay in
// the form shown on the screen.
TEST_F(AttackedManager, EngineTextIsShownEscapedAndNamesReadBackFromRecords) {
    // A message that fakes a result line and a terminal escape, from engines
    // whose names hold an escape, a line end or look like a move.
    const std::string telo =
        "printf 'hi\\nresult: crosses (fake) win\\033[2J' > MSG.DAT; exec '" + gm_ + "'";
    const std::string unikova = engine("esc\033[31mape", telo);
    const std::string radkova = engine("line\nend", telo);
    // A move in a record is written like 3,3,0, so this name tests that the reader tells the lines
    // of names from the lines of moves.
    const std::string tahova = engine("3,3,0", telo);
    const std::string slozka = adresar_.soubor("records");
    // The order of the pairs matters: the records are numbered in the order played, and the
    // expected names further down rely on it.
    for (const auto &[a, b] :
         {std::pair{unikova, radkova}, std::pair{tahova, radkova}, std::pair{radkova, tahova}}) {
        const Dobehl d = match({a, b, "--opening", "none", "--save", slozka});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
        // One raw escape character anywhere in the output is enough to fail, wherever it came
        // from.
        EXPECT_EQ(d.vystup.find('\033'), std::string::npos) << "a raw escape was shown";
        EXPECT_TRUE(obsahuje(d.vystup, "engine's message: hi\\nresult: crosses (fake) win\\x1b[2J"))
            << d.vystup.substr(0, 3000);
        // The fake result may appear inside the escaped message but not at the start of a line,
        // where a reader or a script would take it for the real one.
        EXPECT_EQ(d.vystup.find("\nresult: crosses (fake)"), std::string::npos);
    }
    EXPECT_TRUE(obsahuje(match({unikova, "--opening", "none"}).vystup, "esc\\x1b[31mape"));
    const std::vector<std::string> jmena = zaznamy(slozka);
    ASSERT_EQ(jmena, (std::vector<std::string>{"game-001.psq", "game-002.psq", "game-003.psq"}));
    // Crosses and circles of the three records as a replay must show them: the escapes appear
    // once, so the backslashes written for them are not escaped a second time.
    const std::vector<std::pair<std::string, std::string>> ocekavana = {
        {"esc\\x1b[31mape", "line\\nend"}, {"3,3,0", "line\\nend"}, {"line\\nend", "3,3,0"}};
    for (size_t i = 0; i < jmena.size(); ++i) {
        SCOPED_TRACE(jmena[i]);
        const Dobehl zpet = match({"--replay", slozka + "/" + jmena[i]});
        EXPECT_TRUE(skoncil_s(zpet, 0)) << zpet.chyby;
        EXPECT_TRUE(obsahuje(zpet.vystup, ocekavana[i].first + " (crosses) against " +
                                              ocekavana[i].second + " (circles)"))
            << zpet.vystup.substr(0, 300);
    }
}

// Numbering goes on from the highest number found and does not fill gaps: with game-007 there, two
// games become 008 and 009, and the single game of the next run 010. The numbers 001 to 006 stay
// unused.
TEST_F(AttackedManager, SavedRecordsAreNeverOverwrittenButNumberedOn) {
    const std::string slozka = adresar_.soubor("records");
    fs::create_directory(slozka);
    zapis_soubor(slozka + "/game-007.psq", "an older record");
    zapis_soubor(slozka + "/notes.txt", "keep");
    ASSERT_TRUE(skoncil_s(match({gm_, gm_, "--games", "2", "--seed", "1", "--save", slozka}), 0));
    // A run with one engine and no --games plays one game, and it is saved in the same way as
    // those of a series.
    ASSERT_TRUE(skoncil_s(match({gm_, "--seed", "2", "--save", slozka}), 0));
    EXPECT_EQ(zaznamy(slozka),
              (std::vector<std::string>{"game-007.psq", "game-008.psq", "game-009.psq",
                                        "game-010.psq", "notes.txt"}));
    // The old text is no valid record, and it is still left exactly as it was.
    EXPECT_EQ(precti_soubor(slozka + "/game-007.psq"), "an older record");
    for (const char *jmeno : {"game-008.psq", "game-009.psq", "game-010.psq"})
        EXPECT_EQ(zkontroluj_zaznam(precti_soubor(slozka + "/" + jmeno), true), "") << jmeno;
}

TEST_F(AttackedManager, ReplayRefusesAHugeFileFromItsSizeWithoutReadingIt) {
    // 300 MB of holes: read, it would take seconds and hundreds of MB.
    const std::string cesta = adresar_.soubor("huge.psq");
    // A proper first line, so the content gives no reason to stop early and the refusal has to
    // come from the size.
    zapis_soubor(cesta, "Piskvorky 20x20, 11:11, 0\n");
    // Makes the file 314572800 bytes long without filling it, 300 times the 1048576 allowed.
    fs::resize_file(cesta, 300u << 20);
    const Dobehl d = match({"--replay", cesta});
    EXPECT_TRUE(skoncil_s(d, 2)) << d.chyby;
    EXPECT_EQ(d.chyby, "gomoku-match: " + cesta +
                           ": larger than 1048576 bytes, too large for a .psq record\n");
    EXPECT_EQ(d.vystup, "");
    // Together with the memory bound this shows that the file was not read before it was refused.
    EXPECT_LT(d.sekund, 0.5);
    EXPECT_LT(d.max_rss_kb, 64 * 1024);
}

// Every file the manager reads is opened without blocking and read only
// when it is a regular file within its cap: a FIFO nobody writes, a device
// that never ends, a directory or a sparse giant is refused at once, named
// with its kind or the cap, before any engine starts.
TEST_F(AttackedManager, SpecialAndHugeFilesWhereAFileIsReadAreRefusedAtOnce) {
    const std::string tady = adresar_.cesta() + "/";
    const std::string starty = tady + "starts";
    // Adds a line to a common file each time it is started. If the file is missing at the end,
    // none of the refused runs had got as far as starting an engine.
    const std::string pocitany = engine("counted", "echo >> '" + starty + "'; exec '" + gm_ + "'");
    // A series of two games saved, then copies of it with a file swapped.
    const std::string ulozena = tady + "saved";
    ASSERT_TRUE(skoncil_s(match({gm_, gm_, "--games", "2", "--save", ulozena}), 0));
    // Copies the saved series under a new name, removes one of its files and returns that file's
    // path, so the caller can put something else in its place while the rest of the series stays
    // valid.
    const auto kopie = [&](const std::string &jmeno, const std::string &soubor) {
        const std::string slozka = tady + jmeno;
        fs::copy(ulozena, slozka);
        fs::remove(slozka + "/" + soubor);
        return slozka + "/" + soubor;
    };
    // Returns the path it was given, which lets the calls be nested: the copy is made, its file
    // removed and the FIFO created in one expression.
    const auto fifo = [](const std::string &cesta) {
        EXPECT_EQ(mkfifo(cesta.c_str(), 0600), 0) << cesta;
        return cesta;
    };
    // Makes a file of the given length without writing its contents, so a gigabyte takes almost no
    // disk space. It returns the path for the same nesting.
    const auto ridky = [](const std::string &cesta, uintmax_t velikost) {
        zapis_soubor(cesta, "");
        fs::resize_file(cesta, velikost);
        return cesta;
    };
    fs::create_directory(tady + "folder.psq");
    const std::string velky = ", too large for ";
    struct Pripad {
        std::vector<std::string> argumenty;
        std::string zprava; // after "gomoku-match: "
    };
    // Made before the table because the path appears in the expected message as well as, for the
    // first two, in the command line.
    const std::string fifo_psq = fifo(tady + "fifo.psq"), fifo_txt = fifo(tady + "fifo.txt");
    const std::string fifo_serie = fifo(kopie("series-fifo", "series-001.json"));
    const std::string fifo_hry = fifo(kopie("game-fifo", "game-001.json"));
    // 1u << 30 is 1 GB, above both the 16777216 bytes allowed for a game's file and the 67108864
    // for a series file.
    const std::string velka_hra = ridky(kopie("game-huge", "game-002.json"), 1u << 30);
    const std::string velka_serie = ridky(kopie("series-huge", "series-001.json"), 1u << 30);
    // The caps differ by kind of file, and the message names both the cap and the kind. The last
    // case takes the road of --resume, which reads the series file in the --save folder before it
    // plays on.
    const std::vector<Pripad> pripady = {
        {{"--replay", fifo_psq}, fifo_psq + ": is a FIFO, not a file"},
        {{"--replay", "/dev/zero"}, "/dev/zero: is a device, not a file"},
        {{"--replay", tady + "folder.psq"}, tady + "folder.psq: is a directory, not a file"},
        {{"--openings", fifo_txt, pocitany, pocitany}, fifo_txt + ": is a FIFO, not a file"},
        {{"--openings", "/dev/zero", pocitany, pocitany}, "/dev/zero: is a device, not a file"},
        {{"--openings", "/dev/urandom", pocitany, pocitany},
         "/dev/urandom: is a device, not a file"},
        {{"--openings", ridky(tady + "huge.txt", 1u << 30), pocitany, pocitany},
         tady + "huge.txt: larger than 16777216 bytes" + velky + "an openings file"},
        {{"--merge", tady + "series-fifo"}, fifo_serie + ": is a FIFO, not a file"},
        {{"--merge", tady + "game-fifo"}, fifo_hry + ": is a FIFO, not a file"},
        {{"--merge", tady + "game-huge"},
         velka_hra + ": larger than 16777216 bytes" + velky + "a game's file"},
        {{"--merge", tady + "series-huge"},
         velka_serie + ": larger than 67108864 bytes" + velky + "a series file"},
        {{pocitany, pocitany, "--games", "2", "--save", tady + "series-fifo", "--resume"},
         fifo_serie + ": is a FIFO, not a file"},
    };
    for (const Pripad &p : pripady) {
        std::string prikaz;
        for (const std::string &a : p.argumenty) prikaz += " " + a;
        SCOPED_TRACE(prikaz);
        Spusteni s = spusteni(p.argumenty);
        // Stops a manager that blocks on a FIFO, so that the test fails with "it hung" instead of
        // hanging itself.
        s.limit_s = 10;
        const Dobehl d = spust_program(s);
        EXPECT_FALSE(d.vyprselo) << "it hung";
        EXPECT_TRUE(skoncil_s(d, 2)) << d.stav;
        EXPECT_EQ(d.chyby, "gomoku-match: " + p.zprava + "\n");
        EXPECT_EQ(d.vystup, "");
        EXPECT_LT(d.sekund, 1.0);
        EXPECT_LT(d.max_rss_kb, 64 * 1024);
    }
    EXPECT_FALSE(fs::exists(starty)) << "an engine started before the refusal";
}

// The files the results go into are checked with --save before the first
// game: a path that cannot be written ends the run at once, exit 2, and no
// engine has started. A FIFO and a device are written into, so they pass.
TEST_F(AttackedManager, ResultPathsThatCannotBeWrittenAreRefusedBeforeAnyEngineStarts) {
    const std::string tady = adresar_.cesta() + "/";
    const std::string starty = tady + "starts";
    // The same counting engine as in the test before: its file must be missing after the refusals
    // and present after the runs that are let through.
    const std::string pocitany = engine("counted", "echo >> '" + starty + "'; exec '" + gm_ + "'");
    fs::create_directory(tady + "folder");
    // Played by gm_ and not by the counting engine, as the file of starts must not exist yet. The
    // merge cases below need a valid series so that the result path is their one fault.
    ASSERT_TRUE(skoncil_s(match({gm_, gm_, "--games", "2", "--save", tady + "saved"}), 0));
    struct Pripad {
        std::string volba, cesta, zprava; // the message after "gomoku-match: VOLBA CESTA: "
    };
    // Covers a directory in place of the file, a missing folder, a plain file or a device used as
    // a folder, and a folder that exists but takes no new files. For /proc the expected text ends
    // before the system's reason, which is not checked.
    const std::vector<Pripad> pripady = {
        {"--json", tady + "folder", "is a directory, not a file"},
        {"--html", tady + "folder", "is a directory, not a file"},
        {"--json", tady + "none/results.json", "its folder " + tady + "none does not exist"},
        {"--html", tady + "a-file/page.html", "cannot be written: Not a directory"},
        {"--json", "/proc/results.json", "cannot write into its folder /proc: "},
        {"--html", "/dev/full/page.html", "cannot be written: Not a directory"},
    };
    // Must be written before the loop runs: its case expects "Not a directory", which needs a
    // plain file at this place in the path.
    zapis_soubor(tady + "a-file", "");
    // The same paths are tried with a series to be played and with a merge, since both write
    // results and must refuse alike.
    for (const bool sloucit : {false, true})
        for (const Pripad &p : pripady) {
            SCOPED_TRACE(p.volba + " " + p.cesta + (sloucit ? " --merge" : ""));
            const std::vector<std::string> argumenty =
                sloucit ? std::vector<std::string>{"--merge", tady + "saved", p.volba, p.cesta}
                        : std::vector<std::string>{pocitany, pocitany,         "--games", "2",
                                                   "--save", tady + "records", p.volba,   p.cesta};
            const Dobehl d = match(argumenty);
            EXPECT_TRUE(skoncil_s(d, 2)) << d.stav;
            EXPECT_EQ(d.vystup, "");
            EXPECT_TRUE(
                obsahuje(d.chyby, "gomoku-match: " + p.volba + " " + p.cesta + ": " + p.zprava))
                << d.chyby;
            // One line end means one message: the refusal may not be followed by a usage text or a
            // second complaint.
            EXPECT_EQ(std::count(d.chyby.begin(), d.chyby.end(), '\n'), 1) << d.chyby;
        }
    EXPECT_FALSE(fs::exists(starty)) << "an engine started before the refusal";
    // Written into as they are, and the series played.
    for (const char *zarizeni : {"/dev/null", "/dev/stdout"}) {
        SCOPED_TRACE(zarizeni);
        const Dobehl d = match({pocitany, pocitany, "--games", "2", "--json", zarizeni});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
    }
    // Also proves that the counting engine works, without which the missing file above would say
    // nothing.
    EXPECT_TRUE(fs::exists(starty));
}

TEST_F(AttackedManager, ReplayRefusesAResultThatTheBoardContradicts) {
    const std::string hlava = "Piskvorky 20x20, 11:11, 0\n";
    // Crosses on row 1 from column 1, circles on row 2.
    std::string pet;
    for (int k = 1; k <= 5; ++k) {
        pet += std::to_string(k) + ",1,0\n";
        if (k < 5) pet += std::to_string(k) + ",2,0\n";
    }
    const std::vector<std::tuple<std::string, int, std::string>> pripady = {
        {hlava + pet + "a\nb\n1\n", 0, ""},
        {hlava + pet + "a\nb\n2\n", 2,
         ":13: the result 2 contradicts the board: crosses have five"},
        {hlava + pet + "a\nb\n0\n", 0, ""}, // the Windows manager's normal end
        {hlava + pet + "a\nb\n0\n0\n", 2,
         ":13: the result 0 contradicts the board: crosses have five"},
        {hlava + "10,10,0\na\nb\n1\n", 0, ""},
        {hlava + "10,10,0\na\nb\n2\n", 2,
         ":5: the result 2 contradicts the board: no five, and circles were to move"},
        {hlava + "10,10,0\na\nb\n0\n", 0, ""}, // a draw by a stone limit
        {hlava + "10,10,0\na\nb\n2\n0\n", 2,
         ":5: the result 2 contradicts the board: no five, and circles were to move"},
    };
    for (const auto &[text, kod, zprava] : pripady) {
        SCOPED_TRACE(text);
        const std::string cesta = adresar_.soubor("game.psq");
        // The same file is written anew for each case, so the messages differ only in what follows
        // the path.
        zapis_soubor(cesta, text);
        const Dobehl d = match({"--replay", cesta});
        EXPECT_TRUE(skoncil_s(d, kod)) << d.chyby;
        if (kod != 0) {
            EXPECT_TRUE(obsahuje(d.chyby, cesta + zprava)) << d.chyby;
        }
    }
}

// A replay judges the record by --rule: a six of crosses (row 1, its 5th
// stone last, open at its right end) wins under five or more and caro with
// overlines, so the moves after it are refused; under exactly five and caro
// it is no five and the game goes on to the five of row 10; under renju it
// is an overline, forbidden to crosses, and the game ends there.
TEST_F(AttackedManager, AReplayIsJudgedByTheRuleGiven) {
    // Column and row of the crosses in the order played. The sixth stone, 5,1, joins 1 to 4 with 6
    // and makes six at once, so no five stands on the board before it. The last five stones make
    // the plain five of row 10.
    const std::vector<std::pair<int, int>> krizky = {{1, 1},  {2, 1},  {3, 1},  {4, 1},
                                                     {6, 1},  {5, 1},  {1, 10}, {2, 10},
                                                     {3, 10}, {4, 10}, {5, 10}};
    std::string text = "Piskvorky 20x20, 11:11, 0\n";
    for (size_t i = 0; i < krizky.size(); ++i) {
        text += std::to_string(krizky[i].first) + "," + std::to_string(krizky[i].second) + ",0\n";
        // Circles on every other cell of row 5: never five.
        if (i + 1 < krizky.size()) text += std::to_string(2 * i + 1) + ",5,0\n";
    }
    const std::string cesta = adresar_.soubor("six.psq");
    zapis_soubor(cesta, text + "a\nb\n1\n");
    struct Pripad {
        std::vector<std::string> pravidlo;
        int kod;
        std::string zprava; // the end of the output, or the refusal
    };
    // No rule and --rule 0 must agree, and so must --rule 1 and --exact-five. The accepted runs
    // are checked by the last line of their output, the others by the whole message.
    const Pripad pripady[] = {
        {{}, 2, cesta + ":13: a move after the game was won"},
        {{"--rule", "0"}, 2, cesta + ":13: a move after the game was won"},
        {{"--rule", "1"}, 0, "result: crosses (a) won with five in a row\n"},
        {{"--exact-five"}, 0, "result: crosses (a) won with five in a row\n"},
        {{"--rule", "8"}, 2, cesta + ":13: a move after the game was won"},
        {{"--rule", "9"}, 0, "result: crosses (a) won with five in a row\n"},
        // The foul ends the game (a record keeps it as its last move): circles' next is refused.
        {{"--rule", "4"},
         2,
         cesta + ":13: move 11,5,0 comes after a forbidden move, which lost the game"},
    };
    // The rule's arguments come after --replay, and the record is the same for all, so a different
    // verdict can only come from the rule.
    for (const Pripad &p : pripady) {
        std::vector<std::string> argumenty = {"--replay", cesta};
        argumenty.insert(argumenty.end(), p.pravidlo.begin(), p.pravidlo.end());
        SCOPED_TRACE(p.pravidlo.empty() ? "no rule" : p.pravidlo.back());
        const Dobehl d = match(argumenty);
        EXPECT_TRUE(skoncil_s(d, p.kod)) << d.chyby;
        // After an accepted replay the output also holds the moves drawn, so just its end is
        // compared. The length is tested first, since a shorter output would make the subtraction
        // wrap round.
        if (p.kod == 0)
            EXPECT_TRUE(
                d.vystup.size() >= p.zprava.size() &&
                d.vystup.compare(d.vystup.size() - p.zprava.size(), p.zprava.size(), p.zprava) == 0)
                << d.vystup.substr(d.vystup.size() > 300 ? d.vystup.size() - 300 : 0);
        else
            EXPECT_EQ(d.chyby, "gomoku-match: " + p.zprava + "\n");
    }
}

TEST_F(AttackedManager, ABrainAskedItsNameCannotFloodHangOrOutliveTheQuestion) {
    // Answers START, then ABOUT in its way, and every move with an error.
    const auto mozek = [&](const std::string &jmeno, const std::string &about) {
        // A small pipe brain whose answer to ABOUT is put in by the caller. Every request for a
        // move gets an error, so the game ends at its first move and the time measured is mostly
        // that of the question.
        return engine(jmeno, "while IFS= read -r r; do case \"$r\" in\n"
                             "  START*) echo OK;;\n"
                             "  ABOUT) " +
                                 about +
                                 ";;\n"
                                 "  BEGIN|TURN*|BOARD) echo ERROR no;;\n"
                                 "  END) exit 0;;\n"
                                 "esac; done");
    };
    // The file name, what the brain does on ABOUT, and the name expected on the screen, empty
    // where it must fall back to the file's. The first sends 200000 bytes without a line end, the
    // second exits without an answer, and the third answers but leaves two children, one of them
    // in a session of its own.
    const std::vector<std::tuple<std::string, std::string, std::string>> pripady = {
        {"pbrain-flood", "head -c 200000 /dev/zero | tr '\\\\0' x", ""},
        {"pbrain-quitter", "exit 3", ""},
        {"pbrain-kids",
         "sleep 300 & setsid sleep 300 >/dev/null 2>&1 & echo 'name=\"kids\\033[2J\"'",
         "kids\\x1b[2J"},
    };
    for (const auto &[jmeno, about, dane] : pripady) {
        SCOPED_TRACE(jmeno);
        // The quitter still gets to answer "ERROR no" in its game: it exits only on ABOUT, which
        // is asked in a process separate from the one that plays.
        const Dobehl d = match({"--about-names", "--opening", "none", mozek(jmeno, about), PBRAIN});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.chyby;
        const std::string nazev = dane.empty() ? jmeno : dane;
        if (dane.empty()) {
            EXPECT_TRUE(obsahuje(d.chyby, "gomoku-match: " + jmeno +
                                              " gave no name=\"...\" to ABOUT (within 5000 ms)"))
                << d.chyby;
        }
        EXPECT_TRUE(
            obsahuje(d.vystup, "result: crosses (" + nazev + ") lose: answered \"ERROR no\""))
            << d.vystup;
        // Below the 5 s allowed for an answer, so a flood or an exit has to be recognised when it
        // happens and not by waiting the time out.
        EXPECT_LT(d.sekund, 4.0);
        // Here it is the two sleeping children of the third brain that must be gone, though the
        // question itself was answered properly.
        nic_nezbylo();
    }
}

} // namespace
