// A brain of the pipe protocol as a process, the same on every system: it is
// started by the one start (proces.h) with its standard input and output on
// two pipes and its error output on a third, whose last words are kept
// (posledni_slova.h); it is sent bytes, its output is waited for with a
// deadline and the stop event, it is stopped and continued while its
// opponent thinks, and it ends killed with all it started (its process group
// on POSIX, its job on Windows). The protocol itself, its lines and what
// they mean, is the player's (manager/hra/hrac_roura).
#pragma once

#include "posledni_slova.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spoustec {

// How a brain's process ended.
struct KonecMozku {
    // Ended by a signal (POSIX) or an exception it did not handle (Windows),
    // not by its own exit.
    bool padl = false;
    // Its exit code, or the number of the signal or the exception.
    unsigned long kod = 0;
    // What ended it when it crashed: "signal 11", "exception 0xC0000005".
    std::string pricina() const;
};

class Mozek {
  public:
    using Hodiny = std::chrono::steady_clock;
    enum Cekani { DALSI, CAS, KONEC, ZASTAVENO };
    // How its stop and its continuation are made, as the log says it.
    static const char *const USPANI;
    static const char *const PROBUZENI;

    Mozek();
    // Killed, if it still runs.
    ~Mozek();
    Mozek(const Mozek &) = delete;
    Mozek &operator=(const Mozek &) = delete;

    // Starts the program (an absolute path) with its arguments in the
    // directory kde, limited to pamet bytes of memory (0: no limit); "" or
    // why it cannot be started. Once killed, it may be started again.
    std::string spust(const std::string &program, const std::vector<std::string> &argumenty,
                      const std::string &kde, long long pamet);
    // Started and not yet killed.
    bool bezi() const;
    // The bytes written whole to its input; false when it no longer reads.
    bool posli(std::string_view data);
    // Its input closed: it reads the end of it.
    void zavri_vstup();
    // One wait for more of its output, until do_kdy: what came is appended
    // to prijato (DALSI, also when nothing came yet); CAS once do_kdy has
    // passed, KONEC when its output or its process ended, ZASTAVENO when the
    // stop event zastav was raised (-1: none). Its error output is taken in
    // meanwhile.
    Cekani cekej(std::string &prijato, Hodiny::time_point do_kdy, int zastav);
    // Whether its process ended before do_kdy (konec() says how), waiting
    // no longer than until zastav is raised (-1: no such event).
    bool skoncil_do(Hodiny::time_point do_kdy, int zastav);
    const KonecMozku &konec() const;
    // Stopped with all it started, waited for until it is (within a bound
    // a stuck one cannot stretch); continued.
    void uspi();
    void probud();
    // What its error output holds now goes into its last words.
    void cti_chyby();
    const PosledniSlova &slova() const;
    // Killed with all it started, and its pipes closed; its last words read
    // first.
    void zabij();

  private:
    struct Stav;
    std::unique_ptr<Stav> stav_;
};

} // namespace spoustec
