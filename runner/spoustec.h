// One move of a file-protocol engine, run so that the engine cannot outlive
// it, hang it, swell it or make it write anywhere but its own directory.
// Shared by the game manager and the pipe-protocol bridge (POSIX, Linux,
// Windows).
// The files go through hygiena.h, the process through proces.h; this is the
// move itself, from the files written to the answer read.
//
// A move: the working directory is made (again, when the engine removed or
// replaced it), the files are written into it (a file of the last move that
// is still a plain one of ours in place, anything else the engine left at
// the name replaced, never followed), the engine is started there in a
// session and process group of its own, with standard input from /dev/null
// and no descriptor but its three standard streams, and waited for at most
// the limit; then its whole group is killed, finished or not, and in a program
// that takes in orphans (sirotci.h) whatever left the group as well. The
// engine dies with the caller, however the caller ends. Its standard output
// and error are drained as they come, and only the first bytes are kept.
// "tah.dat" and "MSG.DAT" are read afterwards, only when they are regular
// files, and only up to a bound.
//
// The caller must not ignore SIGCHLD (the engine is waited for by its pid)
// and should ignore SIGPIPE. Every descriptor the library opens is
// close-on-exec, and it is safe to run moves from several threads at once.
//
// On Windows the same move: the working directory is held open for the move
// (so it cannot be removed or renamed), standard input is NUL, and the
// engine runs in a Job Object of its own (proces.h), which stands in for the
// process group: everything in it is killed at the end of the move.
#pragma once

#include "hygiena.h"
#include "posledni_slova.h"
#include "spolecne.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spoustec {

// A file written into the working directory before the engine starts.
struct Soubor {
    std::string jmeno; // a plain name, no slash
    std::string obsah;
};

struct Zadani {
    // The engine; a relative path counts from the caller's directory.
    std::string program;
    // Its arguments after its own name, passed as they are (no shell).
    std::vector<std::string> argumenty;
    // Its working directory, made (again) when missing, removed or replaced.
    std::string adresar;
    // A directory above it that the caller trusts: every directory between
    // the two is checked and made again too. Empty: only the working
    // directory itself.
    std::string koren;
    // Written before the start; each replaces whatever stands at its name.
    std::vector<Soubor> soubory;
    // The engine's time in ms (at least 1); then its whole group is killed.
    long limit_ms = 5000;
    // A descriptor that turns readable when the caller must stop, or -1; on
    // Windows a manual-reset event's handle (hlidac.h).
    int zastav = -1;
    // Bytes of address space the engine may take (RLIMIT_AS), or 0 for no
    // limit. It is set in the engine's process before its exec, so it holds
    // from the engine's first instruction (an engine that cannot even be
    // loaded within it cannot be started). On Windows the committed memory
    // of its job (long has 32 bits there).
    long long pamet = 0;
    // Bytes kept of standard output and error, and read of tah.dat and MSG.DAT.
    size_t mez_vystupu = 4096;
    size_t mez_souboru = 4096;
};

struct Vysledek {
    enum Konec {
        SKONCIL,      // the engine exited by itself: kod
        CAS,          // still running at the limit: killed
        SIGNAL,       // killed by a signal it did not get from us: signal
        NESPUSTEN,    // could not be started: duvod
        PRERUSEN,     // the caller's zastav turned readable: engine killed, nothing read
        CHYBA_SPRAVCE // the caller's own failure (a write failed, a full disk): duvod
    } konec = CHYBA_SPRAVCE;
    int kod = -1;             // exit code, with SKONCIL
    int signal = 0;           // with SIGNAL; on Windows see below
    long us = 0;              // from the start to the end of the engine's own process
    std::string vystup;       // the first mez_vystupu bytes it printed (for showing only)
    size_t delka_vystupu = 0; // all bytes it printed
    PosledniSlova chyby;      // what it wrote to its error output (in vystup too)
    Precteny tah, zprava;     // "tah.dat" and "MSG.DAT", after SKONCIL, CAS or SIGNAL
    std::string duvod;        // in words, for NESPUSTEN and CHYBA_SPRAVCE
};

// On Windows an engine that ends by an exception (an exit code 0xC...,
// such as 0xC0000005) ends with SIGNAL: signal is the number Linux gives
// the signal it stands for (11 for an access violation or a stack
// overflow, 4 an illegal instruction, 8 an arithmetic fault, 6 a failed
// check of the runtime or a broken heap, 5 a breakpoint), or the exit code
// itself for another. exit(-1) is a code, kod -1.

// Runs one move as described at the top.
Vysledek spust_tah(const Zadani &zadani);

// How "tah.dat" is read and an engine's text shown: shared with the bridge.
using spolecne::bezpecny_text;
using spolecne::precti_tah;

} // namespace spoustec
