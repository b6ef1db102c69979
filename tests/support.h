// Shared helpers for the tests: boards drawn as 20 text rows, a clean game
// state in a scratch directory, and running the built engine as a manager does.
#pragma once

#include "analyza.h"
#include "beh_v_procesu.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Twenty rows of twenty cells, row 0 first: '-' empty, 'x' cross, 'o' circle.
using Kresba = std::array<std::string, ROZMER>;

Kresba prazdna_kresba();
// The board file in its usual layout: one row per line, LF line ends.
std::string soubor_plochy(const Kresba &kresba);
// Loads the drawing into plocha (the drawing must be well formed).
void nastav_plochu(const Kresba &kresba);

// Runs fn and returns the exit code it ended the run with, or nothing when it
// returned normally.
std::optional<int> konec_behu(const std::function<void()> &fn);

// A bare file name ("tah.dat") is a file of the in-process runs, held in
// memory (a missing one reads as empty); a path is a file on disk.
std::string precti_soubor(const std::string &cesta);
void zapis_soubor(const std::string &cesta, const std::string &obsah);

// A fresh scratch directory, removed with everything in it at the end.
class Adresar {
  public:
    Adresar();
    ~Adresar();
    Adresar(const Adresar &) = delete;
    Adresar &operator=(const Adresar &) = delete;
    const std::string &cesta() const { return cesta_; }
    std::string soubor(const std::string &jmeno) const { return cesta_ + "/" + jmeno; }

  private:
    std::string cesta_;
};

// Unit tests on the game state: a clean state, and no files yet; the engine's
// files and messages are held in memory.
class StavTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string tah_v_souboru() const { return precti_soubor("tah.dat"); }
    // What the engine printed since the last call.
    std::string vystup() const { return vezmi_vystup(); }
};

// The outcome of one run of the engine binary.
struct Beh {
    int kod = -1;                   // exit code; -1 when killed by a signal
    std::string vystup;             // everything printed on standard output
    std::optional<std::string> tah; // "tah.dat" afterwards, if it exists
};

// Runs the built engine (or the command in GOMOKU_ENGINE, such as the Windows
// build under Wine) in the given directory, with no arguments and no standard
// input, as a game manager does. Killed after 10 s. With zapis_selze every
// write fails, as on a full disk.
Beh spust_engine_v(const std::string &adresar, bool zapis_selze = false);
// Runs it in a fresh directory holding the two files (a missing one is absent).
Beh spust_engine(const std::optional<std::string> &plocha, const std::optional<std::string> &strana,
                 bool zapis_selze = false);

// The engine's messages, as it prints them.
inline const std::string NESLO_PLOCHA = "Soubor PLOCHA.dat se nepodarilo otevrit nebo neexistuje.";
inline const std::string NESLO_TAH = "Soubor tah.dat se nepodarilo otevrit nebo neexistuje.";
inline const std::string NEUZAVRENO = "Soubor se nepodarilo uzavrit.";
inline const std::string SPATNA_DATA = "Spatna vstupni data!";

// Crosses at columns 3, 4, 6 and 7 of row 5: whoever moves plays 5,5, exit code 3.
Kresba ctyri_s_mezerou();

// A stone at column kx, row ky: 'x' or 'o'.
struct Kamen {
    int kx, ky;
    char znak;
};
// An empty drawing with the stones put in.
Kresba s_kameny(const std::vector<Kamen> &kameny);

// The board file in the given layout: one row per line, each ended by konec_radku.
std::string soubor_plochy(const Kresba &kresba, const std::string &konec_radku);

// Whether the stone at column kx, row ky stands in a line of five or more of
// its own colour, counted along the four lines through it.
bool v_petce(const Kresba &kresba, int kx, int ky);

// A move written as "X,Y" and nothing else, if the text is one.
std::optional<std::pair<int, int>> tah_z_textu(const std::string &text);

// ---- Programs run as a person or a script would run them ----

// The one fork and exec of the tests: how a program is started. Its
// standard streams are descriptors of the test's (make pipes close-on-exec:
// nothing else of the test's reaches the program); the environment is the
// test's with the changes; all is made before the fork, so the new process
// only moves descriptors and calls exec.
struct Start {
    std::vector<std::string> argv;         // searched in PATH when argv[0] has no slash
    std::string adresar;                   // where it starts; "": here
    int vstup = -1;                        // standard input; -1: /dev/null
    int vystup = ZDEDENY, chyby = ZDEDENY; // standard output and error; ZAVRENY: none
    std::vector<std::string> prostredi;    // NAME=VALUE set, or NAME alone taken away
    long rlimit_fsize = -1;       // a limit on the size of files it writes (SIGXFSZ ignored)
    unsigned alarm_s = 0;         // killed by SIGALRM after this (0: never)
    bool skupina = false;         // a process group of its own, which it leads
    bool sigpipe_vychozi = false; // SIGPIPE at its default, whatever the test runner set
    static constexpr int ZDEDENY = -2, ZAVRENY = -3;
};
// Starts it; throws std::runtime_error when it cannot. A program that
// cannot be run exits 127 (126 when its directory cannot be entered).
pid_t spust(const Start &start);
// Its status as waitpid gives it, waited for through signals.
int pockej(pid_t pid);
// Reads the descriptor to its end, then closes it.
std::string precti_do_konce(int fd);

// Marks the processes a test starts: each one that inherits the environment
// carries GOMOKU_TEST_ZNACKA=<a token of its own>, so a test finds every one
// that is left without touching anyone else's. Whatever is left when it goes
// is killed.
class Znacka {
  public:
    Znacka();
    ~Znacka();
    Znacka(const Znacka &) = delete;
    Znacka &operator=(const Znacka &) = delete;
    const std::string &promenna() const { return promenna_; } // "NAME=token"
    // The live processes (zombies aside) that carry the mark.
    std::vector<int> procesy() const;
    // Those still alive after waiting up to half a second for killed ones to go.
    std::vector<int> zbyle() const;

  private:
    std::string promenna_;
};

struct Dobehl {
    int stav = -1;         // as waitpid reports it
    std::string vystup;    // standard output
    std::string chyby;     // standard error
    long max_rss_kb = 0;   // the largest resident size of it and of what it waited for
    double sekund = 0;     // wall time
    bool vyprselo = false; // killed after the time limit
};

struct Spusteni {
    std::vector<std::string> argv;
    std::vector<std::string> prostredi;  // added to the environment, NAME=VALUE
    std::string adresar = ".";           // where it starts
    long rlimit_fsize = -1;              // a limit on the size of files it writes (SIGXFSZ ignored)
    bool zavrit_vystup_po_radku = false; // close the reading end after the first line, as head -1
    bool vstup_otevreny = false; // standard input a pipe that stays open and silent, as a person
    double limit_s = 120;        // killed after this: a hang, not a slow machine
    // Called while it runs (about every 10 ms) with its pid and output so far,
    // until it returns true once.
    std::function<bool(int pid, const std::string &vystup)> behem;
};

// Runs a program with standard input from /dev/null (or a silent pipe) and
// collects what it printed, its status and its peak memory.
Dobehl spust_program(const Spusteni &spusteni);

bool obsahuje(const std::string &text, const std::string &co);

// A .psq game record as the tests read it: "x,y,t" lines (from 1) up to the
// last three lines, the two names and the result; LF or CR LF line ends.
struct Zaznam {
    std::vector<std::pair<int, int>> tahy; // column and row, from 0
    std::vector<int> ms;                   // thinking time of each move
    std::string jmena[2];
    std::string vysledek;
    std::string kod; // the end code after the result, "" in an older record
};
std::optional<Zaznam> precti_zaznam(const std::string &text);

// What a game by the rules leaves: legal moves from crosses on, nothing after
// a five, a five won by its side; with jen_pet_nebo_plna also no other end than
// a five or a full board drawn. Returns what is wrong, or "".
std::string zkontroluj_zaznam(const std::string &text, bool jen_pet_nebo_plna);

// The board after the record's moves, or nothing when one is illegal.
std::optional<Kresba> kresba_zaznamu(const Zaznam &zaznam);

// ---- The built gomoku-match in a fresh folder ----

// A test of the built manager: its folder, the folder of the engines'
// working directories, and the mark of every process it starts. When the
// test ends, no process of it may be left, nor any working directory.
class ZapasVeSlozce : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // gomoku-match with the arguments, drawing nothing, run in the folder
    // with the variables added to its environment; behem as Spusteni has it.
    Dobehl match(const std::vector<std::string> &argumenty,
                 std::function<bool(int, const std::string &)> behem = {},
                 const std::vector<std::string> &prostredi = {});
    // A fake pipe brain in the folder, for boards of any size: it logs every
    // line it gets into its path with ".log", answers START with
    // odpoved_na_start, and plays the moves ("x,y" words) in turn.
    std::string skriptovany_mozek(const std::string &jmeno, const std::string &tahy,
                                  const std::string &odpoved_na_start = "OK");
    Adresar adresar_;
    Znacka znacka_;
    const std::string prace_ = adresar_.soubor("work");
};

// ---- Programs run as a pipe-protocol manager runs the bridge ----

// The words of the command held in the environment variable (split at blanks,
// e.g. "wine build-windows/pbrain-gomoku-move.exe"), or vychozi when it is unset.
std::vector<std::string> slova_prikazu(const char *promenna, const std::string &vychozi);
// Writes an executable shell script: "#!/bin/sh", then telo.
std::string zapis_skript(const std::string &cesta, const std::string &telo);

// The processes, other than this one, whose environment holds the mark
// (NAME=VALUE), given a moment for the processes just killed to go.
int oznacenych(const std::string &znacka);

// Marks the fake brains the running test starts: GOMOKU_TEST_BRAIN=
// <pid>-<druh><the test's name> in the environment they inherit. Returns the
// whole variable, for oznacenych; odznac_mozky takes the mark away.
std::string oznac_mozky(const std::string &druh = "");

// A shell command run with its input from /dev/null: its exit code (-1 when
// it did not exit) and all it printed, standard error too.
struct VystupPrikazu {
    int kod;
    std::string text;
};
VystupPrikazu spust_prikaz(const std::string &prikaz);
void odznac_mozky();

// ---- Seeded inputs of the engine, shared by every test that generates them ----

// Only raw mt19937 output is used: the standard fixes its sequence, while the
// distributions differ between standard libraries. The signature test signs
// what these draw, so any change to them changes its value.
class LosVstupu {
  public:
    explicit LosVstupu(uint32_t seminko) : gen_(seminko) {}
    int pod(int n) { return static_cast<int>(gen_() % static_cast<uint32_t>(n)); }
    bool procent(int p) { return pod(100) < p; }

  private:
    std::mt19937 gen_;
};

// A board of one of a dozen densities from empty to nearly full, mostly of
// both sides, sometimes of one only, and in two boards of five with one to
// three lines of four stones and a gap of either side in any of the four lines.
Kresba nahodna_kresba(LosVstupu &los);
// The board file in one of the layouts a manager (or a hand) may write:
// half of them the usual one, the rest one line, CR LF, blanks, byte 26
// inside or after junk, 399 or 401 cells, upper case, empty or missing.
// The last five must be rejected.
std::optional<std::string> nahodny_soubor_plochy(const Kresba &kresba, LosVstupu &los);
// The side file: mostly "x" or "o", else missing, empty, CR LF after the
// side or before it, byte 26 before or after it, or no side ("X", "-").
std::optional<std::string> nahodny_soubor_strany(LosVstupu &los);

// ---- Records of the manager compared between runs ----

// A file the manager wrote (.psq, .json, .sgf, .pgn, or what it drew on the
// screen) with what no run repeats made the same: thinking times, the date,
// where the engines' files lie and what their builds hash to.
std::string zaznam_bez_casu(const std::string &jmeno, std::string text);
