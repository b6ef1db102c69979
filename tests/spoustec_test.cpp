// The runner of a file-protocol move on its own: how it writes files, and one
// move of small fake engines run directly.
#include "support.h"

#include "opustene.h"
#include "spoustec.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Field 22 of /proc/PID/stat, the start time, counted after the name's ')'.
std::string zacatek(pid_t pid) {
    // The kernel puts the program's name in parentheses as field 2, and the name may itself hold
    // spaces or ')'. The search therefore takes the last ')', and the +2 steps over it and the
    // space, so the first word read is field 3.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream pole(text.substr(text.rfind(')') + 2));
    std::string slovo;
    // Twenty reads, for fields 3 to 22; each overwrites the last, so the start time is what
    // remains.
    for (int i = 3; i <= 22; ++i) pole >> slovo;
    return slovo;
}

// Builds one directory holding every kind of entry a sweep may meet, sweeps it once and checks
// each entry by its row. Names carry a pid and a start time because a pid alone can be given to a
// new process.
TEST(Runner, OnlyTheDirectoriesOfProgramsThatAreGoneAreSwept) {
    Adresar misto;
    // A process that is gone: its pid and start time, read before it is reaped.
    const pid_t mrtvy = fork();
    // The child only waits to be killed. Should pause() ever return, _exit ends it there, so the
    // copy of the test program does not run on through the tests.
    if (mrtvy == 0) {
        pause();
        _exit(0);
    }
    // Must come before the kill and waitpid: once the child is reaped its /proc entry is gone and
    // the start time can no longer be read.
    const std::string mrtveho = std::to_string(mrtvy) + "-" + zacatek(mrtvy);
    kill(mrtvy, SIGKILL);
    waitpid(mrtvy, nullptr, 0);
    const std::string muj = std::to_string(getpid()) + "-" + zacatek(getpid());
    // The target of the symbolic link below. It lies outside the swept directory, and its file
    // "keep" shows at the end whether the sweep went through the link.
    Adresar cil;
    zapis_soubor(cil.soubor("keep"), "x");
    struct Pripad {
        std::string jmeno;
        // CIZI is a directory like ADRESAR, but handed to another user ID.
        enum { ADRESAR, ODKAZ, SOUBOR, CIZI } druh;
        bool odstranen;
    };
    // The second row joins this live process's pid to start time 1, which is not its own, so it
    // must count as gone. The name ending in seven letters differs from the first row by one
    // letter only and must stay.
    std::vector<Pripad> pripady = {
        {"kind-" + mrtveho + "-aaaaaa", Pripad::ADRESAR, true},
        {"kind-" + std::to_string(getpid()) + "-1-bbbbbb", Pripad::ADRESAR, true}, // pid reused
        {"kind-" + muj + "-cccccc", Pripad::ADRESAR, false},                       // alive
        {"kind-" + mrtveho + "-dddddd", Pripad::ODKAZ, false},
        {"kind-" + mrtveho + "-eeeeee", Pripad::SOUBOR, false},
        {"other-" + mrtveho + "-gggggg", Pripad::ADRESAR, false},
        {"kind-" + mrtveho + "-hhhhhhh", Pripad::ADRESAR, false}, // not a name it makes
        {"kind-x-" + mrtveho + "-iiiiii", Pripad::ADRESAR, false},
    };
    // Another user's directory can be made only as root.
    if (geteuid() == 0) pripady.push_back({"kind-" + mrtveho + "-ffffff", Pripad::CIZI, false});
    for (const Pripad &p : pripady) {
        const std::string cesta = misto.soubor(p.jmeno);
        if (p.druh == Pripad::ODKAZ) {
            fs::create_directory_symlink(cil.cesta(), cesta);
        } else if (p.druh == Pripad::SOUBOR) {
            zapis_soubor(cesta, "x");
        } else {
            // The directories are not empty, so removing one takes a recursive delete; a plain
            // rmdir would fail on them.
            fs::create_directories(cesta + "/inside");
            zapis_soubor(cesta + "/inside/file", "x");
            if (p.druh == Pripad::CIZI) {
                // Only the top directory changes owner; what is inside stays root's. Changing an
                // owner needs root, which is why this row is added for root alone.
                ASSERT_EQ(lchown(cesta.c_str(), 65534, 65534), 0);
            }
        }
    }
    int chyba = 0;
    // A directory made by the runner itself, while its maker is alive. The prefix check below ties
    // the hand-written names in the table to the form really used: if that form changed, the table
    // would test nothing.
    const std::string novy = spoustec::novy_adresar(misto.cesta(), "kind", chyba);
    ASSERT_FALSE(novy.empty()) << chyba;
    EXPECT_EQ(fs::path(novy).filename().string().rfind("kind-" + muj + "-", 0), 0u) << novy;

    // Two, for the two rows marked true; the directory just made must not be counted.
    EXPECT_EQ(spoustec::uklid_opustene(misto.cesta(), "kind"), 2u);
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        std::error_code e;
        // symlink_status looks at the entry itself, so the link's row is judged by the link and
        // not by the directory it points to.
        EXPECT_EQ(fs::exists(fs::symlink_status(misto.soubor(p.jmeno), e)), !p.odstranen);
    }
    EXPECT_TRUE(fs::is_directory(novy));
    EXPECT_EQ(precti_soubor(cil.soubor("keep")), "x");
}

// A file being written is named by its writer (machine, pid, start time):
// what a killed writer left goes, a live writer's and another machine's stay.
TEST(Runner, OnlyTheHalfWrittenFilesOfWritersThatAreGoneAreSwept) {
    Adresar misto;
    const pid_t mrtvy = fork();
    if (mrtvy == 0) {
        pause();
        _exit(0);
    }
    const std::string mrtveho = std::to_string(mrtvy) + "-" + zacatek(mrtvy);
    kill(mrtvy, SIGKILL);
    waitpid(mrtvy, nullptr, 0);
    // The zeroed array and the size less one leave a closing zero even if the machine's name fills
    // the buffer.
    char stroj[256] = {};
    ASSERT_EQ(gethostname(stroj, sizeof stroj - 1), 0);
    const std::string tady = stroj, muj = std::to_string(getpid()) + "-" + zacatek(getpid());
    // The names end in machine, pid, start time, a number and ".part". The last four rows each
    // break one thing: a foreign machine, whose pids say nothing here, a counter that is no
    // number, no machine's name, and another ending.
    const std::pair<std::string, bool> pripady[] = {
        {".game-291.sgf." + tady + "-" + mrtveho + "-146.part", true},
        {"game-400.json." + tady + "-" + mrtveho + "-0.part", true},
        {"results.json." + tady + "-" + std::to_string(getpid()) + "-1-3.part", true}, // pid reused
        {".game-001.psq." + tady + "-" + muj + "-7.part", false},                      // alive
        {".game-001.psq.other-host-" + mrtveho + "-7.part", false},
        {".game-001.psq." + tady + "-" + mrtveho + "-x.part", false},
        {"notes-" + mrtveho + "-1.part", false},
        {".game-002.psq." + tady + "-" + mrtveho + "-2.partial", false},
    };
    for (const auto &[jmeno, odstranen] : pripady) zapis_soubor(misto.soubor(jmeno), "x");
    // What the writers name their files: this machine, this process.
    EXPECT_EQ(spoustec::znacka_zapisu(), tady + "-" + muj);
    // Three, for the first three rows; they also show that the name in front, with or without a
    // leading dot, does not matter.
    EXPECT_EQ(spoustec::uklid_rozepsane(misto.cesta()), 3u);
    for (const auto &[jmeno, odstranen] : pripady) {
        SCOPED_TRACE(jmeno);
        EXPECT_EQ(fs::exists(misto.soubor(jmeno)), !odstranen);
    }
}

// Each obstacle is put where the board file belongs and the write must succeed all the same,
// leaving a regular file with the new text. An empty string from zapis_soubor means success,
// anything else is the error to show.
TEST(Runner, AFileIsWrittenOverWhateverStandsInItsPlaceAndNeverThroughIt) {
    Adresar adresar;
    const std::string venku = adresar.soubor("outside");
    zapis_soubor(venku, "keep me");
    const std::string dir = adresar.soubor("work");
    fs::create_directory(dir);
    // Each entry pairs a name for the trace with a function that sets the obstacle up at the path
    // it is given.
    const std::vector<std::pair<std::string, std::function<void(const std::string &)>>> prekazky = {
        {"nothing", [](const std::string &) {}},
        {"a file", [](const std::string &c) { zapis_soubor(c, "old"); }},
        {"a link outside", [&](const std::string &c) { fs::create_symlink(venku, c); }},
        {"a dangling link", [&](const std::string &c) { fs::create_symlink(dir + "/none", c); }},
        {"a FIFO", [](const std::string &c) { ASSERT_EQ(mkfifo(c.c_str(), 0600), 0); }},
        {"a directory",
         [](const std::string &c) {
             fs::create_directories(c + "/deep/er");
             zapis_soubor(c + "/deep/er/f", "x");
             // With no permissions on the inner directory, an ordinary user cannot list or empty
             // it, so the removal has to restore them first.
             fs::permissions(c + "/deep", fs::perms::none);
         }},
    };
    for (const auto &[popis, postav] : prekazky) {
        SCOPED_TRACE(popis);
        const std::string cesta = dir + "/PLOCHA.dat";
        postav(cesta);
        EXPECT_EQ(spoustec::zapis_soubor(dir, "PLOCHA.dat", "new board"), "");
        // Asked of the path without following links: a link left standing with a regular file
        // behind it would otherwise pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cesta)));
        EXPECT_EQ(precti_soubor(cesta), "new board");
        EXPECT_EQ(precti_soubor(venku), "keep me");
        fs::remove_all(cesta);
    }
    // Without overwriting, an existing file stays and it is an error.
    zapis_soubor(dir + "/game-001.psq", "first");
    // The last argument turns overwriting off. The exact message matters, as the test of
    // simultaneous writers below tells a lost race from a real failure by it.
    EXPECT_EQ(spoustec::zapis_soubor(dir, "game-001.psq", "second", false),
              dir + "/game-001.psq already exists");
    EXPECT_EQ(precti_soubor(dir + "/game-001.psq"), "first");
    EXPECT_EQ(spoustec::zapis_soubor(dir, "game-002.psq", "second", false), "");
    EXPECT_EQ(precti_soubor(dir + "/game-002.psq"), "second");
    // Nothing but the files themselves is left.
    std::vector<std::string> jmena;
    // Lists the directory after all the writes, so a temporary file left by any of them, the
    // refused one included, would show as an extra name.
    for (const auto &polozka : fs::directory_iterator(dir))
        jmena.push_back(polozka.path().filename().string());
    // A directory is listed in no fixed order, hence the sort before comparing.
    std::sort(jmena.begin(), jmena.end());
    EXPECT_EQ(jmena, (std::vector<std::string>{"game-001.psq", "game-002.psq"}));
    // A missing directory is reported as an error.
    EXPECT_NE(spoustec::zapis_soubor(adresar.soubor("missing"), "f", "x"), "");
}

// Managers started at once write into one folder (the records, the test of
// a working place): no writer takes another's half-written file.
TEST(Runner, WritersAtOnceIntoOneFolderEachWriteWholeOrAreTold) {
    Adresar adresar;
    constexpr int PISARU = 8, KOL = 50;
    // Each thread touches only its own element here and in zapsano, so no lock is needed; the main
    // thread reads them after the joins.
    std::vector<std::string> chyby[PISARU];
    int zapsano[PISARU] = {};
    std::vector<std::thread> pisari;
    for (int k = 0; k < PISARU; ++k)
        pisari.emplace_back([&, k] {
            // Length and letter both name the writer: writer 3 writes 1003 times 'd'. A cut or
            // mixed file then shows by itself.
            const std::string obsah(1000 + k, static_cast<char>('a' + k));
            for (int kolo = 0; kolo < KOL; ++kolo) {
                // All the writers replace the same file over and over; with overwriting on, none
                // of them may get an error.
                if (std::string chyba = spoustec::zapis_soubor(adresar.cesta(), "shared", obsah);
                    !chyba.empty())
                    chyby[k].push_back(chyba);
                const std::string zaznam = "game-" + std::to_string(kolo) + ".psq";
                // All the writers also try for the same record, and one may win it. The losers
                // must be told that it exists; any other message is kept as a failure.
                const std::string chyba =
                    spoustec::zapis_soubor(adresar.cesta(), zaznam, obsah, false);
                if (chyba.empty())
                    ++zapsano[k];
                else if (chyba != adresar.soubor(zaznam) + " already exists")
                    chyby[k].push_back(chyba);
            }
        });
    for (std::thread &pisar : pisari) pisar.join();
    int celkem = 0;
    for (int k = 0; k < PISARU; ++k) {
        EXPECT_EQ(chyby[k], std::vector<std::string>{}) << "writer " << k;
        celkem += zapsano[k];
    }
    // 8 writers with 50 rounds make 400 attempts, of which 50 succeed, one for each record name.
    EXPECT_EQ(celkem, KOL) << "each record written once";
    // Every file holds one writer's whole text, and nothing else is left.
    int souboru = 0;
    for (const auto &polozka : fs::directory_iterator(adresar.cesta())) {
        ++souboru;
        const std::string obsah = precti_soubor(polozka.path().string());
        // Stops here on a short file, because the subtraction in the next check is unsigned and
        // would wrap below 1000.
        ASSERT_GE(obsah.size(), 1000u) << polozka.path();
        // The letter is worked out from the length: 1003 bytes must be all 'd'. Which writer won
        // does not matter.
        EXPECT_EQ(obsah, std::string(obsah.size(), static_cast<char>('a' + (obsah.size() - 1000))))
            << polozka.path();
    }
    // The 50 records and the one file "shared"; a leftover temporary file would raise the count.
    EXPECT_EQ(souboru, KOL + 1);
}

// A fake engine: a shell script.
std::string skript(const Adresar &adresar, const std::string &jmeno, const std::string &telo) {
    return zapis_skript(adresar.soubor(jmeno), telo);
}

TEST(Runner, OneMoveTellsHowTheEngineEndedAndWhatItLeft) {
    Adresar adresar;
    struct Pripad {
        const char *jmeno, *telo;
        spoustec::Vysledek::Konec konec;
        int kod, signal;
        spoustec::Precteny::Stav tah;
        const char *obsah_tahu, *duvod_tahu, *vystup;
    };
    using V = spoustec::Vysledek;
    using P = spoustec::Precteny;
    // Where tah.dat is expected to hold "o\r\n", the script did not touch it and the text put
    // there before the start comes back. The links to /dev/zero and /etc/passwd must be refused as
    // links; reading the first would never end.
    const std::vector<Pripad> pripady = {
        {"plays", "cat PLOCHA.dat; printf 3,4 > tah.dat; exit 2", V::SKONCIL, 2, 0, P::PRECTEN,
         "3,4", "", "board"},
        {"side", "echo side", V::SKONCIL, 0, 0, P::PRECTEN, "o\r\n", "", "side\n"},
        {"stderr", "echo oops >&2; rm tah.dat", V::SKONCIL, 0, 0, P::CHYBI, "", "", "oops\n"},
        {"crash", "kill -ABRT $$", V::SIGNAL, -1, 6, P::PRECTEN, "o\r\n", "", ""},
        {"slow", "sleep 10", V::CAS, -1, 0, P::PRECTEN, "o\r\n", "", ""},
        {"fifo", "rm tah.dat; mkfifo tah.dat", V::SKONCIL, 0, 0, P::VADNY, "", "is a FIFO", ""},
        {"dir", "rm tah.dat; mkdir tah.dat", V::SKONCIL, 0, 0, P::VADNY, "", "is a directory", ""},
        {"zero", "ln -sf /dev/zero tah.dat", V::SKONCIL, 0, 0, P::VADNY, "", "is a symbolic link",
         ""},
        {"passwd", "ln -sf /etc/passwd tah.dat", V::SKONCIL, 0, 0, P::VADNY, "",
         "is a symbolic link", ""},
        {"gone", "rm -rf \"$PWD\"", V::SKONCIL, 0, 0, P::VADNY, "",
         "cannot be read: its working directory is gone", ""},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        spoustec::Zadani zadani;
        zadani.program = skript(adresar, p.jmeno, p.telo);
        // The same directory serves all the rows, so each move also has to cope with what the one
        // before left there: a FIFO, a directory, a link.
        zadani.adresar = adresar.soubor("work");
        zadani.soubory = {{"PLOCHA.dat", "board"}, {"tah.dat", "o\r\n"}};
        // Generous for the others: a loaded machine may start a shell slowly.
        zadani.limit_ms = p.konec == V::CAS ? 300 : 10000;
        const auto zacatek = std::chrono::steady_clock::now();
        const spoustec::Vysledek v = spoustec::spust_tah(zadani);
        const auto trvani = std::chrono::steady_clock::now() - zacatek;
        // For the row "slow" this shows that the engine was stopped at its limit and its ten
        // seconds of sleep were not waited out.
        EXPECT_LT(trvani, std::chrono::seconds(2));
        EXPECT_EQ(v.konec, p.konec) << v.duvod;
        EXPECT_EQ(v.kod, p.kod);
        EXPECT_EQ(v.signal, p.signal);
        EXPECT_EQ(v.tah.stav, p.tah);
        EXPECT_EQ(v.tah.obsah, p.obsah_tahu);
        EXPECT_EQ(v.tah.duvod, p.duvod_tahu);
        EXPECT_EQ(v.vystup, p.vystup);
        // The time is in microseconds: a limit of 300 ms must give at least 300000.
        if (p.konec == V::CAS) {
            EXPECT_GE(v.us, 300000);
        }
    }
}

// Each round plays a move, spoils all five files in the way named, and plays again. The second
// engine must read the new contents, and the file outside must be unchanged.
TEST(Runner, TheFilesOfAMoveReplaceWhatTheEngineLeftAndNeverWriteThroughIt) {
    Adresar adresar;
    const std::string venku = adresar.soubor("outside");
    zapis_soubor(venku, "keep me");
    const std::string dir = adresar.soubor("work");
    const std::vector<std::string> jmena = {"PLOCHA.dat", "tah.dat", "TIMEOUTS.DAT", "INFO.DAT",
                                            "MSG.DAT"};
    spoustec::Zadani zadani;
    zadani.program =
        skript(adresar, "reads", "cat PLOCHA.dat tah.dat TIMEOUTS.DAT INFO.DAT MSG.DAT");
    zadani.adresar = dir;
    // Each file holds its own name and a semicolon, so the script's output shows at once which
    // file was wrong, missing or stale.
    for (const std::string &jmeno : jmena) zadani.soubory.push_back({jmeno, jmeno + ";"});
    const std::string vsechno = "PLOCHA.dat;tah.dat;TIMEOUTS.DAT;INFO.DAT;MSG.DAT;";
    // What an engine may leave at each of the five names after its move.
    const std::vector<std::pair<std::string, std::function<void(const std::string &)>>> prekazky = {
        {"the files of the last move", [](const std::string &) {}},
        {"a longer file", [](const std::string &c) { zapis_soubor(c, std::string(5000, 'o')); }},
        {"a hard link to a file outside",
         [&](const std::string &c) {
             fs::remove(c);
             fs::create_hard_link(venku, c);
         }},
        {"a link outside",
         [&](const std::string &c) {
             fs::remove(c);
             fs::create_symlink(venku, c);
         }},
        {"a FIFO",
         [](const std::string &c) {
             fs::remove(c);
             ASSERT_EQ(mkfifo(c.c_str(), 0600), 0);
         }},
        {"a directory",
         [](const std::string &c) {
             fs::remove(c);
             fs::create_directories(c + "/deep");
             zapis_soubor(c + "/deep/f", "x");
         }},
        {"a file its owner cannot write", [](const std::string &c) { chmod(c.c_str(), 0400); }},
        {"a set-user-ID file", [](const std::string &c) { chmod(c.c_str(), 04755); }},
    };
    for (const auto &[popis, postav] : prekazky) {
        SCOPED_TRACE(popis);
        ASSERT_EQ(spoustec::spust_tah(zadani).konec, spoustec::Vysledek::SKONCIL);
        for (const std::string &jmeno : jmena) postav(dir + "/" + jmeno);
        const spoustec::Vysledek v = spoustec::spust_tah(zadani);
        ASSERT_EQ(v.konec, spoustec::Vysledek::SKONCIL) << v.duvod;
        EXPECT_EQ(v.vystup, vsechno);
        EXPECT_EQ(precti_soubor(venku), "keep me");
        // The count is back to one only if the hard links were removed from the directory; writing
        // into them would have kept the count and changed the file outside.
        EXPECT_EQ(fs::hard_link_count(venku), 1u);
        for (const std::string &jmeno : jmena) {
            struct stat stav;
            ASSERT_EQ(lstat((dir + "/" + jmeno).c_str(), &stav), 0) << jmeno;
            EXPECT_TRUE(S_ISREG(stav.st_mode)) << jmeno;
            EXPECT_EQ(stav.st_nlink, 1u) << jmeno;
            // The mask keeps the set-ID and sticky bits and the owner's read and write. A leftover
            // 04755 would give 04600 and a leftover 0400 would give 0400, so both would fail; the
            // bits for group and others are left open.
            EXPECT_EQ(stav.st_mode & 07600, 0600u) << jmeno;
        }
    }
    // Nothing but the five files is left.
    std::vector<std::string> zbylo;
    for (const auto &polozka : fs::directory_iterator(dir))
        zbylo.push_back(polozka.path().filename().string());
    std::sort(zbylo.begin(), zbylo.end());
    EXPECT_EQ(zbylo, (std::vector<std::string>{"INFO.DAT", "MSG.DAT", "PLOCHA.dat", "TIMEOUTS.DAT",
                                               "tah.dat"}));
}

// Ignored signals and the blocked mask pass through exec to the new program, while handlers fall
// back to the default. The runner therefore has to reset the first two itself.
TEST(Runner, AnEngineStartsWithNoSignalBlockedOrIgnoredWhateverTheCallerDoes) {
    Adresar adresar;
    spoustec::Zadani zadani;
    // The exec makes grep take the shell's place, and /proc/self is then grep's own entry. The
    // pattern picks the lines SigBlk and SigIgn.
    zadani.program = skript(adresar, "signals", "exec grep '^Sig[BI]' /proc/self/status");
    zadani.adresar = adresar.soubor("work");
    // Ignored, handled and blocked in the caller, as managers and brains do.
    const auto puvodni_pipe = std::signal(SIGPIPE, SIG_IGN);
    const auto puvodni_int = std::signal(SIGINT, SIG_IGN);
    const auto puvodni_usr1 = std::signal(SIGUSR1, [](int) {});
    sigset_t blokovane, predtim;
    sigemptyset(&blokovane);
    sigaddset(&blokovane, SIGTERM);
    sigaddset(&blokovane, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &blokovane, &predtim);
    const spoustec::Vysledek v = spoustec::spust_tah(zadani);
    // The caller's state is put back before the first assertion, since a failing ASSERT leaves the
    // test at once and later tests would inherit it.
    pthread_sigmask(SIG_SETMASK, &predtim, nullptr);
    std::signal(SIGPIPE, puvodni_pipe);
    std::signal(SIGINT, puvodni_int);
    std::signal(SIGUSR1, puvodni_usr1);
    ASSERT_EQ(v.konec, spoustec::Vysledek::SKONCIL) << v.duvod;
    // Both masks are hexadecimal with signal n at bit n - 1. If SIGINT (2) and SIGPIPE (13)
    // leaked, SigIgn would end in 1002; SIGHUP (1) and SIGTERM (15) would make SigBlk end in 4001.
    EXPECT_EQ(v.vystup, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST(Runner, WhatIsKeptOfOutputAndFilesIsBounded) {
    Adresar adresar;
    spoustec::Zadani zadani;
    zadani.program = skript(adresar, "loud",
                            "head -c 3000000 /dev/zero | tr '\\0' a; head -c 100000 /dev/zero | "
                            "tr '\\0' m > MSG.DAT; printf '1,1' > tah.dat");
    zadani.adresar = adresar.soubor("work");
    zadani.mez_vystupu = 100;
    zadani.mez_souboru = 50;
    const spoustec::Vysledek v = spoustec::spust_tah(zadani);
    ASSERT_EQ(v.konec, spoustec::Vysledek::SKONCIL) << v.duvod;
    EXPECT_EQ(v.vystup, std::string(100, 'a'));
    // The whole length is counted though 100 bytes are kept, so the runner goes on reading past
    // its limit. If it stopped, the engine would block on a full pipe and never finish.
    EXPECT_EQ(v.delka_vystupu, 3000000u);
    EXPECT_EQ(v.zprava.obsah, std::string(50, 'm'));
    // delsi tells that the file was longer than what was kept: 100000 bytes against 50 here, while
    // the three bytes of tah.dat fit.
    EXPECT_TRUE(v.zprava.delsi);
    EXPECT_EQ(v.tah.obsah, "1,1");
    EXPECT_FALSE(v.tah.delsi);
}

TEST(Runner, OutputThatNeverEndsOrOutlivesTheGroupDoesNotHoldTheMove) {
    Adresar adresar;
    spoustec::Zadani zadani;
    zadani.adresar = adresar.soubor("work");
    zadani.mez_vystupu = 10;
    // Printing without end: the limit still holds.
    zadani.program = skript(adresar, "endless", "exec yes");
    zadani.limit_ms = 300;
    auto zacatek = std::chrono::steady_clock::now();
    spoustec::Vysledek v = spoustec::spust_tah(zadani);
    EXPECT_LT(std::chrono::steady_clock::now() - zacatek, std::chrono::seconds(2));
    EXPECT_EQ(v.konec, spoustec::Vysledek::CAS);
    // Ten bytes, the limit set above, are five times "y" and a line end.
    EXPECT_EQ(v.vystup, "y\ny\ny\ny\ny\n");
    EXPECT_GT(v.delka_vystupu, 10u);
    // A process that left the group keeps the output open after the move.
    const std::string pid = adresar.soubor("escaped.pid");
    // setsid takes the inner shell out of the engine's process group, with the output still open.
    // It writes its pid under another name and renames it, so the waiting loop never sees half a
    // pid, and exec keeps that pid for the sleep.
    zadani.program = skript(adresar, "escapes",
                            "setsid sh -c 'echo $$ > " + pid + ".part; mv " + pid + ".part " + pid +
                                "; exec sleep 5' &\nuntil [ -s " + pid +
                                " ]; do sleep 0.01; done; echo left; printf 1,1 > tah.dat");
    zadani.limit_ms = 10000;
    zacatek = std::chrono::steady_clock::now();
    v = spoustec::spust_tah(zadani);
    const auto trvani = std::chrono::steady_clock::now() - zacatek;
    const int unikly = std::atoi(precti_soubor(pid).c_str());
    // Ends the sleeper before the assertions, which could leave the test early. The check for a
    // positive number matters: an empty file reads as 0, and kill with 0 would signal the test's
    // own group.
    if (unikly > 0) kill(unikly, SIGKILL);
    ASSERT_GT(unikly, 0);
    // The sleeper holds the pipe open for five seconds, so a runner waiting for the end of the
    // output would miss this bound.
    EXPECT_LT(trvani, std::chrono::seconds(2));
    EXPECT_EQ(v.konec, spoustec::Vysledek::SKONCIL) << v.duvod;
    EXPECT_EQ(v.vystup, "left\n");
    EXPECT_EQ(v.tah.obsah, "1,1");
}

// Three ways a move can fail to finish, each with its own result: the program cannot be started,
// the caller asks to stop, the working directory cannot be made.
TEST(Runner, AnEngineThatCannotStartAndAStopRequestAreToldApart) {
    Adresar adresar;
    spoustec::Zadani zadani;
    zadani.adresar = adresar.soubor("work");
    zadani.program = adresar.soubor("missing");
    spoustec::Vysledek v = spoustec::spust_tah(zadani);
    EXPECT_EQ(v.konec, spoustec::Vysledek::NESPUSTEN);
    EXPECT_EQ(v.duvod, "No such file or directory");

    // A readable descriptor stops the move at once, engine killed.
    zadani.program = skript(adresar, "sleeper", "sleep 10");
    int roura[2];
    ASSERT_EQ(pipe(roura), 0);
    // The byte is in the pipe before the move begins, so the request is already there when the
    // runner first looks.
    ASSERT_EQ(write(roura[1], "!", 1), 1);
    zadani.zastav = roura[0];
    const auto zacatek = std::chrono::steady_clock::now();
    v = spoustec::spust_tah(zadani);
    EXPECT_EQ(v.konec, spoustec::Vysledek::PRERUSEN);
    EXPECT_LT(std::chrono::steady_clock::now() - zacatek, std::chrono::seconds(1));
    close(roura[0]);
    close(roura[1]);

    // A working directory that cannot be made is the caller's own failure.
    zapis_soubor(adresar.soubor("a-file"), "");
    // Takes the descriptor out again: it is closed by now, and its number may be given to another
    // file.
    zadani.zastav = -1;
    zadani.adresar = adresar.soubor("a-file/work");
    v = spoustec::spust_tah(zadani);
    EXPECT_EQ(v.konec, spoustec::Vysledek::CHYBA_SPRAVCE);
    EXPECT_NE(v.duvod.find("cannot make " + adresar.soubor("a-file/work")), std::string::npos)
        << v.duvod;
}

// The directory of a move lies two levels below koren, and the middle one, the game's, is what
// gets replaced here. Each time it must come back as a real directory, with nothing written where
// a link led.
TEST(Runner, TheDirectoriesBelowTheTrustedRootAreMadeAgainNeverFollowed) {
    Adresar adresar;
    const std::string venku = adresar.soubor("outside"), koren = adresar.soubor("root");
    const std::string hra = koren + "/game";
    fs::create_directories(venku);
    spoustec::Zadani zadani;
    zadani.adresar = hra + "/A";
    zadani.koren = koren;
    zadani.soubory = {{"PLOCHA.dat", "board"}};
    zadani.program = skript(adresar, "plays", "printf 1,1 > tah.dat");
    // Made from nothing, the root included.
    spoustec::Vysledek v = spoustec::spust_tah(zadani);
    ASSERT_EQ(v.konec, spoustec::Vysledek::SKONCIL) << v.duvod;
    EXPECT_EQ(v.tah.obsah, "1,1");
    // The game's directory replaced by a link, and by a file.
    for (const bool odkaz : {true, false}) {
        SCOPED_TRACE(odkaz ? "a link" : "a file");
        // Removes the entry itself; if it is a link, the directory behind it stays.
        fs::remove_all(hra);
        if (odkaz)
            fs::create_directory_symlink(venku, hra);
        else
            zapis_soubor(hra, "");
        v = spoustec::spust_tah(zadani);
        ASSERT_EQ(v.konec, spoustec::Vysledek::SKONCIL) << v.duvod;
        EXPECT_EQ(v.tah.obsah, "1,1");
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(hra)));
        EXPECT_EQ(precti_soubor(hra + "/A/PLOCHA.dat"), "board");
        // Still empty, so neither the board nor the move went through the link.
        EXPECT_TRUE(fs::is_empty(venku));
    }
    // An engine that puts a link there, holding a move, is not read through it.
    zadani.program =
        skript(adresar, "links",
               "mkdir -p '" + venku + "/A'; printf 2,2 > '" + venku +
                   "/A/tah.dat'; cd /; rm -rf '" + hra + "'; ln -s '" + venku + "' '" + hra + "'");
    v = spoustec::spust_tah(zadani);
    ASSERT_EQ(v.konec, spoustec::Vysledek::SKONCIL) << v.duvod;
    // The path can be opened and holds a move, yet the result must be VADNY: what counts is the
    // directory the engine was started in, not what now answers to its name.
    EXPECT_EQ(v.tah.stav, spoustec::Precteny::VADNY);
    EXPECT_EQ(v.tah.duvod, "cannot be read: its working directory is gone");
}

} // namespace
