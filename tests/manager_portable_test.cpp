// gomoku-match from the outside, on each system it is built for: the built
// one, or the command in GOMOKU_MATCH ("wine /abs/build-windows/gomoku-match.exe"
// runs the Windows build under Wine; a wineserver kept running meanwhile, as
// tools/check-windows keeps one). The programs it plays are those built for
// its system: this build's, or the .exe files beside gomoku-match.exe and the
// hostile brains of tests/zle_mozky in that build.
//
// Each hostile brain loses with its reason and leaves no process and nothing
// in the temporary folder; a seeded series equals the records the Linux build
// writes; paths with blanks and letters beyond ASCII; records with CR LF.
// What Wine cannot show is skipped there, saying why.
#include "support.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <set>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif
#ifndef GOMOKU_ZLE_MOZKY
#error "GOMOKU_ZLE_MOZKY must name the folder of the hostile brains"
#endif

namespace fs = std::filesystem;

namespace {

// The manager under test and its system's programs.
struct Soustava {
    std::vector<std::string> match; // its command
    bool wine = false;              // the Windows build under Wine
    fs::path sestaveni;             // the folder of gomoku-match(.exe) and its programs
    fs::path tmp;                   // under Wine: the prefix's %TEMP%, as a Linux path
};

// The Windows %TEMP% of the prefix: Wine sets TEMP and TMP itself, whatever
// the environment says, so the folder is looked at, not chosen.
fs::path tmp_ve_wine() {
    const VystupPrikazu t = spust_prikaz("wine cmd /c echo %TEMP% | tr -d '\\r\\n'");
    const VystupPrikazu u = spust_prikaz("winepath -u '" + t.text + "' | tr -d '\\n'");
    return u.kod == 0 ? fs::path(u.text) : fs::path();
}

const Soustava &soustava() {
    static const Soustava s = [] {
        Soustava v;
        v.match = slova_prikazu("GOMOKU_MATCH", GOMOKU_MATCH);
        v.wine = v.match.size() > 1 && fs::path(v.match[0]).filename() == "wine";
        v.sestaveni = fs::path(v.match.back()).parent_path();
        if (v.wine) v.tmp = tmp_ve_wine();
        return v;
    }();
    return s;
}

// A path as the manager's system writes it: under Wine with the drive
// letter that Wine gives the Linux root.
std::string pro_match(const fs::path &cesta) {
    if (!soustava().wine) return cesta.string();
    std::string s = "Z:" + fs::absolute(cesta).string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

// One of the programs of the manager's build, by its Linux name.
fs::path program(const std::string &jmeno) {
    if (soustava().wine) return soustava().sestaveni / (jmeno + ".exe");
    return fs::path(jmeno == "gomoku-move" ? GOMOKU_MOVE : PBRAIN);
}
fs::path zly_mozek(const std::string &jmeno) {
    if (soustava().wine) return soustava().sestaveni / "tests/zle_mozky" / (jmeno + ".exe");
    return fs::path(GOMOKU_ZLE_MOZKY) / jmeno;
}

// The processes, this one aside, whose command line names the program by
// its path, as Linux or as Wine writes it.
std::vector<int> procesy_programu(const fs::path &cesta) {
    std::vector<int> nalezene;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator("/proc", chyba)) {
        const std::string pid = polozka.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || std::stoi(pid) == getpid())
            continue;
        const std::string prikaz = precti_soubor("/proc/" + pid + "/cmdline");
        if (obsahuje(prikaz, cesta.string()) || obsahuje(prikaz, pro_match(cesta)))
            nalezene.push_back(std::stoi(pid));
    }
    return nalezene;
}

// Those still there after half a second for killed ones to go.
std::vector<int> zbyle_programu(const fs::path &cesta) {
    std::vector<int> jeho = procesy_programu(cesta);
    for (int pokus = 0; pokus < 50 && !jeho.empty(); ++pokus) {
        usleep(10000);
        jeho = procesy_programu(cesta);
    }
    return jeho;
}

std::set<std::string> obsah(const fs::path &slozka) {
    std::set<std::string> jmena;
    std::error_code chyba;
    for (const auto &f : fs::directory_iterator(slozka, chyba)) jmena.insert(f.path().filename());
    return jmena;
}

std::vector<std::string> soubory(const fs::path &slozka) {
    const std::set<std::string> jmena = obsah(slozka);
    return {jmena.begin(), jmena.end()};
}

bool skoncil_s(const Dobehl &d, int kod) { return WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == kod; }

// The line of the result of a single game.
std::string vysledek(const std::string &vystup) {
    std::smatch m;
    static const std::regex radek("(^|\n)result: ([^\r\n]*)");
    return std::regex_search(vystup, m, radek) ? m[2].str() : "";
}

class PortableManager : public ZapasVeSlozce {
  protected:
    void SetUp() override {
        ZapasVeSlozce::SetUp();
        if (soustava().wine) {
            ASSERT_FALSE(soustava().tmp.empty()) << "Wine's %TEMP% not found";
            tmp_ = soustava().tmp;
        } else {
            fs::create_directory(tmp_);
        }
        pred_ = obsah(tmp_);
    }
    void TearDown() override {
        nic_nezbylo({});
        ZapasVeSlozce::TearDown();
    }

    // The manager under test with the arguments, in the test's folder, its
    // engines' working folders where its system puts them (no --workdir).
    // behem as Spusteni has it.
    Dobehl zapas(const std::vector<std::string> &argumenty,
                 std::function<bool(int, const std::string &)> behem = {}) {
        Spusteni s;
        s.behem = std::move(behem);
        s.argv = soustava().match;
        s.argv.insert(s.argv.end(), {"--no-color", "--delay-ms", "0"});
        s.argv.insert(s.argv.end(), argumenty.begin(), argumenty.end());
        s.prostredi = {znacka_.promenna()};
        if (!soustava().wine) s.prostredi.push_back("TMPDIR=" + tmp_.string());
        s.adresar = adresar_.cesta();
        return spust_program(s);
    }
    // A hostile brain copied into the test's folder: its path there is the
    // test's own, so that its processes are told from those of the same
    // brain in another test running at once.
    fs::path mozek(const std::string &jmeno) {
        const fs::path kopie = fs::path(adresar_.soubor("brains")) / zly_mozek(jmeno).filename();
        fs::create_directories(kopie.parent_path());
        if (!fs::exists(kopie)) fs::copy_file(zly_mozek(jmeno), kopie);
        return kopie;
    }
    // No marked process left, none of the program (a path; empty: none),
    // nothing new in the temporary folder.
    void nic_nezbylo(const fs::path &program) {
        const std::vector<int> zbyle = znacka_.zbyle();
        EXPECT_TRUE(zbyle.empty()) << zbyle.size() << " marked processes left";
        if (!program.empty()) {
            const std::vector<int> jeho = zbyle_programu(program);
            EXPECT_TRUE(jeho.empty()) << jeho.size() << " processes of " << program << " left";
        }
        std::vector<std::string> nove;
        for (const std::string &f : obsah(tmp_))
            if (!pred_.count(f)) nove.push_back(f);
        EXPECT_TRUE(nove.empty()) << (nove.empty() ? "" : nove[0]) << " left in " << tmp_;
    }

    fs::path tmp_ = adresar_.soubor("tmp");
    std::set<std::string> pred_;
};

TEST_F(PortableManager, EachHostileBrainLosesWithItsReasonAndLeavesNothing) {
    struct Pripad {
        const char *mozek;
        std::string duvod;         // after "lose: " on Linux
        std::string duvod_windows; // and on Windows, where it differs
    };
    const std::string cas = "no move within 2000 ms";
    const std::vector<Pripad> pripady = {
        {"pbrain-silent", cas, ""},
        {"pbrain-endless-line", "answer line longer than 65536 bytes", ""},
        {"pbrain-endless-lines", cas, ""},
        {"pbrain-crash", "crashed (signal 11)", "crashed (exception 0xC0000005)"},
        {"pbrain-abort", "crashed (signal 6)", "exited (exit code 3)"},
        // Its child sleeps on, holding the brain's output, out of its group
        // where it may: it must die with the brain.
        {"pbrain-child", cas, ""},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.mozek);
        const Dobehl d = zapas({pro_match(mozek(p.mozek)), pro_match(program("pbrain-gomoku-move")),
                                "--opening", "none", "--turn-ms", "2000"});
        EXPECT_TRUE(skoncil_s(d, 0)) << d.vystup << d.chyby;
        const std::string duvod =
            soustava().wine && !p.duvod_windows.empty() ? p.duvod_windows : p.duvod;
        // Named by its file, as on every system.
        EXPECT_EQ(vysledek(d.vystup),
                  "crosses (" + mozek(p.mozek).filename().string() + ") lose: " + duvod);
        EXPECT_LT(d.sekund, 15.0);
        nic_nezbylo(mozek(p.mozek));
    }
}

// A manager killed outright (SIGKILL, or the Task Manager's end) in the
// middle of a game: its brains die with it (PR_SET_PDEATHSIG on Linux; on
// Windows the job, killed when its last handle closes with the manager),
// and the next run sweeps the working folders it left. A child that left
// the brain's session is out of reach on Linux then, where only the brain
// gets the signal: that case is Windows' own, where the child is in the job.
TEST_F(PortableManager, AManagerKilledOutrightTakesItsBrainsAlong) {
    struct Pripad {
        const char *mozek;
        bool jen_windows;
    };
    for (const Pripad &p : {Pripad{"pbrain-silent", false}, Pripad{"pbrain-child", true}}) {
        SCOPED_TRACE(p.mozek);
        if (p.jen_windows && !soustava().wine) {
            std::cout << "not on Linux: the child of " << p.mozek
                      << " left its session and outlives a manager killed outright\n";
            continue;
        }
        // The brain has played its two moves and is silent now.
        const Dobehl d = zapas({pro_match(mozek(p.mozek)), pro_match(program("pbrain-gomoku-move")),
                                "--opening", "none", "--turn-ms", "60000"},
                               [](int pid, const std::string &vystup) {
                                   if (!obsahuje(vystup, "move 4: o ")) return false;
                                   usleep(200000);
                                   kill(pid, SIGKILL);
                                   return true;
                               });
        EXPECT_TRUE(WIFSIGNALED(d.stav) && WTERMSIG(d.stav) == SIGKILL) << d.vystup << d.chyby;
        EXPECT_LT(d.sekund, 30.0);
        const std::vector<int> zbyle = zbyle_programu(mozek(p.mozek));
        EXPECT_NE(obsah(tmp_), pred_) << "the killed manager left no working folder to sweep";
        // What it left in the temporary folder goes with the next run.
        const Dobehl dalsi = zapas({pro_match(mozek("pbrain-good")),
                                    pro_match(mozek("pbrain-good")), "--opening", "none"});
        EXPECT_TRUE(skoncil_s(dalsi, 0)) << dalsi.vystup << dalsi.chyby;
        nic_nezbylo(mozek(p.mozek));
        EXPECT_TRUE(zbyle.empty())
            << zbyle.size() << " processes of " << p.mozek << " outlived the manager";
    }
}

// Stopped in the middle of a series (SIGINT on Linux; on Windows Ctrl-C,
// which Wine raises in the console program from the SIGINT it gets): the
// running brains are killed, their folders removed, the finished games kept
// and the table printed; the manager ends by SIGINT, or on Windows with
// STATUS_CONTROL_C_EXIT (0xC000013A, whose low byte a Linux parent sees).
TEST_F(PortableManager, AStopInTheMiddleOfASeriesKeepsTheGamesAndLeavesNothing) {
    const fs::path mozek_a = mozek("pbrain-good");
    const Dobehl d = zapas({pro_match(mozek_a), pro_match(program("pbrain-gomoku-move")), "--games",
                            "200", "--jobs", "2", "--save", "stopped"},
                           [](int pid, const std::string &vystup) {
                               if (!obsahuje(vystup, "Finished game 4 ")) return false;
                               kill(pid, SIGINT);
                               return true;
                           });
    if (soustava().wine)
        EXPECT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == (0xC000013A & 0xff))
            << d.stav << d.chyby;
    else
        EXPECT_TRUE(WIFSIGNALED(d.stav) && WTERMSIG(d.stav) == SIGINT) << d.stav << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "records saved in stopped")) << d.vystup;
    // Every game it kept is whole, and there are fewer than were asked for.
    int her = 0;
    for (const std::string &f : soubory(adresar_.soubor("stopped")))
        if (fs::path(f).extension() == ".psq") {
            ++her;
            EXPECT_EQ(zkontroluj_zaznam(precti_soubor(adresar_.soubor("stopped/" + f)), false), "")
                << f;
        }
    EXPECT_GE(her, 4);
    EXPECT_LT(her, 200);
    nic_nezbylo(mozek_a);
}

// The address space on Linux, the job's memory on Windows: past it an
// allocation fails, and the brain aborts saying so.
TEST_F(PortableManager, ABrainAllocatingPastItsMemoryLimitLoses) {
    // Its opponent unlimited (a sanitized build's needs more than that).
    const Dobehl d =
        zapas({"--engine", "cmd=" + pro_match(mozek("pbrain-hog")), "memory=64", "--engine",
               "cmd=" + pro_match(program("pbrain-gomoku-move")), "--opening", "none"});
    EXPECT_TRUE(skoncil_s(d, 0)) << d.vystup << d.chyby;
    if (soustava().wine && obsahuje(d.vystup, "allocated 512 MB"))
        GTEST_SKIP() << "Wine gave the brain 512 MB in a job limited to 64 MB: it does not "
                        "enforce a job's memory limit";
    const std::string zabit = soustava().wine ? "exited (exit code 3)" : "crashed (signal 6)";
    EXPECT_EQ(vysledek(d.vystup), "crosses (" + mozek("pbrain-hog").filename().string() +
                                      ") lose: " + zabit + "; its error output: \"out of memory\"");
    nic_nezbylo(mozek("pbrain-hog"));
}

// A brain kept across games (restart=off) that answers RESTART wrongly is
// started afresh for the next game, which says why.
TEST_F(PortableManager, ABrainAnsweringRestartWronglyIsStartedAfresh) {
    const Dobehl d = zapas({"--engine", "cmd=" + pro_match(mozek("pbrain-restart-unknown")),
                            "--engine", "cmd=" + pro_match(mozek("pbrain-good")), "--each",
                            "restart=off", "--games", "2", "--opening", "none", "--save", "kept"});
    ASSERT_TRUE(skoncil_s(d, 0)) << d.vystup << d.chyby;
    const std::string druha = precti_soubor(adresar_.soubor("kept/game-002.json"));
    EXPECT_TRUE(obsahuje(druha, "\"started: RESTART answered \\\"UNKNOWN\\\"\"")) << druha;
    EXPECT_TRUE(obsahuje(druha, "\"kept\"")) << "the good brain was kept: " << druha;
    nic_nezbylo(mozek("pbrain-restart-unknown"));
}

// The file without what no run repeats (zaznam_bez_casu); results.pgn's
// games in order, since with several jobs they come as they finish.
std::string bez_casu(const fs::path &slozka, const std::string &jmeno) {
    const std::string text = zaznam_bez_casu(jmeno, precti_soubor(slozka / jmeno));
    if (jmeno != "results.pgn") return text;
    std::vector<std::string> hry;
    for (size_t od = 0; od < text.size();) {
        const size_t dalsi = text.find("\n[Event ", od);
        const size_t konec = dalsi == std::string::npos ? text.size() : dalsi + 1;
        hry.push_back(text.substr(od, konec - od));
        od = konec;
    }
    std::sort(hry.begin(), hry.end());
    std::string serazene;
    for (const std::string &hra : hry) serazene += hra;
    return serazene;
}

// A .psq of the Windows build ends its lines with CR LF, as Piskvork and
// the Gomocup's tools write them there: every line, and otherwise its bytes
// are the Linux build's.
std::string na_lf(const std::string &jmeno, std::string text) {
    if (!soustava().wine || fs::path(jmeno).extension() != ".psq") return text;
    size_t lf = 0, cr_lf = 0;
    for (size_t i = 0; (i = text.find('\n', i)) != std::string::npos; ++i)
        ++lf, cr_lf += i > 0 && text[i - 1] == '\r';
    EXPECT_EQ(cr_lf, lf) << jmeno << ": a line without CR LF";
    std::string bez;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) bez += text[i];
    return bez;
}

// Two folders of records, file by file: the moves, results, openings,
// names, settings and the layout of every file must be the same bytes.
void stejne_zaznamy(const fs::path &zapsane, const fs::path &ocekavane) {
    ASSERT_EQ(soubory(zapsane), soubory(ocekavane));
    for (const std::string &jmeno : soubory(ocekavane))
        EXPECT_EQ(na_lf(jmeno, bez_casu(zapsane, jmeno)), bez_casu(ocekavane, jmeno)) << jmeno;
}

// The engines of a seeded series by the names the Linux build gives them,
// so that the records of both systems name them alike; their paths quoted,
// as a path with blanks must be.
std::vector<std::string> dvojice(const std::string &gomoku_move, const std::string &pbrain) {
    return {"--engine", "cmd=\"" + gomoku_move + "\"", "name=gomoku-move",
            "--engine", "cmd=\"" + pbrain + "\"",      "name=pbrain-gomoku-move"};
}
std::vector<std::string> dvojice_systemu() {
    return dvojice(pro_match(program("gomoku-move")), pro_match(program("pbrain-gomoku-move")));
}

TEST_F(PortableManager, ASeededSeriesWritesTheRecordsOfTheLinuxBuild) {
    // Kept from the Linux build: a swap2 series of both protocols.
    std::vector<std::string> argumenty = dvojice_systemu();
    argumenty.insert(argumenty.end(),
                     {"--opening-rule", "swap2", "--games", "2", "--seed", "7", "--save", "swap2"});
    const Dobehl d = zapas(argumenty);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.vystup << d.chyby;
    stejne_zaznamy(adresar_.soubor("swap2"),
                   fs::path(GOMOKU_ZDROJE) / "tests/seeded-records/swap2");

    // Random openings, two games at once, played by the Linux build here
    // too (short games: each move of a file engine under Wine is a start).
    const std::vector<std::string> serie = {"--opening", "random:4", "--games", "4",
                                            "--jobs",    "2",        "--seed",  "5"};
    argumenty = dvojice_systemu();
    argumenty.insert(argumenty.end(), serie.begin(), serie.end());
    argumenty.insert(argumenty.end(), {"--save", "tested"});
    ASSERT_TRUE(skoncil_s(zapas(argumenty), 0));
    Spusteni linux;
    linux.argv = {GOMOKU_MATCH, "--no-color"};
    for (const std::string &slovo : dvojice(GOMOKU_MOVE, PBRAIN)) linux.argv.push_back(slovo);
    linux.argv.insert(linux.argv.end(), serie.begin(), serie.end());
    linux.argv.insert(linux.argv.end(), {"--save", "linux"});
    linux.adresar = adresar_.cesta();
    linux.prostredi = {znacka_.promenna()};
    ASSERT_TRUE(skoncil_s(spust_program(linux), 0));
    stejne_zaznamy(adresar_.soubor("tested"), adresar_.soubor("linux"));
}

using Tahy = std::vector<std::pair<int, int>>;

// The first n moves of a .psq record (fewer when it has fewer).
Tahy zahajeni_zaznamu(const std::string &text, size_t n) {
    const std::optional<Zaznam> z = precti_zaznam(text);
    if (!z) return {};
    return Tahy(z->tahy.begin(), z->tahy.begin() + static_cast<long>(std::min(n, z->tahy.size())));
}

// Folders and files named as people name them on Windows: blanks and
// letters beyond ASCII in the engines' paths, the openings file (CR LF
// line ends, as Notepad writes) and the --save folder.
TEST_F(PortableManager, PathsWithBlanksAndLettersBeyondAscii) {
    const fs::path mozky = adresar_.soubor("Hráči a mozky/Žluťoučký kůň");
    fs::create_directories(mozky);
    const std::string pripona = soustava().wine ? ".exe" : "";
    const fs::path enginy[2] = {mozky / ("gomoku-move" + pripona),
                                mozky / ("pbrain-gomoku-move" + pripona)};
    fs::copy_file(program("gomoku-move"), enginy[0]);
    fs::copy_file(program("pbrain-gomoku-move"), enginy[1]);
    const fs::path zahajeni = adresar_.soubor("zahájení č. 1.txt");
    // Cells from 0: the records count from 1.
    zapis_soubor(zahajeni, "10,10 11,11 9,9\r\n5,5 6,6 7,5\r\n");
    const fs::path slozka = adresar_.soubor("Záznamy her/první série");
    std::vector<std::string> argumenty = dvojice(pro_match(enginy[0]), pro_match(enginy[1]));
    argumenty.insert(argumenty.end(), {"--openings", pro_match(zahajeni), "--games", "2", "--save",
                                       pro_match(slozka)});
    const Dobehl d = zapas(argumenty);
    ASSERT_TRUE(skoncil_s(d, 0)) << d.vystup << d.chyby;
    for (const char *hra : {"game-001.psq", "game-002.psq"}) {
        SCOPED_TRACE(hra);
        const std::string text = precti_soubor(slozka / hra);
        EXPECT_EQ(zkontroluj_zaznam(text, false), "") << text;
        EXPECT_EQ(zahajeni_zaznamu(text, 3), (Tahy{{10, 10}, {11, 11}, {9, 9}})) << text;
    }
}

// Records written by Windows tools, with CR LF line ends, in a folder whose
// name goes beyond ASCII, replayed: crosses make five in row 10 (from 0) at
// their fifth stone, circles lined up in row 13.
TEST_F(PortableManager, RecordsOfCrLfLinesReplay) {
    fs::create_directories(adresar_.soubor("Záznamy her"));
    const std::vector<std::pair<std::string, std::string>> zaznamy = {
        {"ručně psaná.psq", "Piskvorky 20x20, 11:11, 0\r\n11,11,0\r\n11,14,0\r\n12,11,0\r\n"
                            "12,14,0\r\n13,11,0\r\n13,14,0\r\n14,11,0\r\n14,14,0\r\n15,11,0\r\n"
                            "alfa\r\nbeta\r\n1\r\n"},
        {"ručně psaná.sgf",
         "(;FF[4]GM[4]SZ[20]PB[alfa]PW[beta]RE[B+]\r\n;B[kk]\r\n;W[kn]\r\n"
         ";B[lk]\r\n;W[ln]\r\n;B[mk]\r\n;W[mn]\r\n;B[nk]\r\n;W[nn]\r\n;B[ok])\r\n"},
    };
    for (const auto &[jmeno, text] : zaznamy) {
        SCOPED_TRACE(jmeno);
        const fs::path zaznam = adresar_.soubor("Záznamy her/" + jmeno);
        zapis_soubor(zaznam, text);
        const Dobehl r = zapas({"--replay", pro_match(zaznam)});
        EXPECT_TRUE(skoncil_s(r, 0)) << r.vystup << r.chyby;
        EXPECT_TRUE(obsahuje(r.vystup, "move 9: x 14,10")) << r.vystup;
        EXPECT_EQ(vysledek(r.vystup), "crosses (alfa) won with five in a row");
    }
}

} // namespace
