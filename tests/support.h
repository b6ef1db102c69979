// Shared helpers for the tests: boards drawn as 20 text rows, a clean game
// state in a scratch directory, and running the built engine as a manager does.
#pragma once

#include "analyza.h"
#include "beh_v_procesu.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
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

// ---- Programs run as a pipe-protocol manager runs the bridge ----

// The words of the command held in the environment variable (split at blanks,
// e.g. "wine build-windows/pbrain-gomoku-move.exe"), or vychozi when it is unset.
std::vector<std::string> slova_prikazu(const char *promenna, const std::string &vychozi);
// An environment entry NAME=VALUE that no other process on the machine holds,
// to mark what a test starts.
std::string nova_znacka();
// The processes whose environment holds the entry (as /proc shows it).
std::vector<int> procesy_se_znackou(const std::string &znacka);
// Writes an executable shell script: "#!/bin/sh", then telo.
std::string zapis_skript(const std::string &cesta, const std::string &telo);
