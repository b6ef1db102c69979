// pbrain-gomoku-move: the engine as a brain of the pipe protocol that today's
// gomoku managers speak (commands on standard input, answers on standard
// output).
//
// Every move is decided by the engine's own module inside this process, on
// the two files a file-protocol manager would write, held in memory: no
// process is started and no file is made, so a manager may kill the bridge
// at any moment and nothing is left behind. With the environment variable
// GOMOKU_MOVE=PATH, every move is instead played by that file-protocol
// engine, run through the shared runner (POSIX systems only).
#include "analyza_v_pameti.h"
#include "smycka.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include "cizi_engine.h"

#include <csignal>
#endif

namespace {

using most::BehEnginu;

// A command's whole answer leaves at once: the MESSAGE line and the move in
// one write. False when the output failed.
bool odesli() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

BehEnginu tah_v_pameti(const std::string &plocha_dat, const std::string &tah_dat, long) {
    const VYSLEDEK_BEHU vysledek = odehraj_v_pameti(plocha_dat, tah_dat);
    BehEnginu beh;
    beh.konec = BehEnginu::SKONCIL;
    beh.kod = vysledek.kod;
    beh.vystup = vysledek.vystup;
    beh.tah = vysledek.tah;
    int x, y;
    if (vysledek.tah && spolecne::precti_tah(*vysledek.tah, x, y)) beh.pole = most::Pole{x, y};
    return beh;
}

// The session on standard input, each move decided by rozhodni.
int hraj_ze_vstupu(const most::Rozhodovani &rozhodni) {
    most::Relace relace(rozhodni);
    most::CteniRadku cteni(most::cti_standardni_vstup);
    return most::hraj_relaci(
        relace, [&](std::string_view &radek) { return cteni.dalsi(radek); }, odesli);
}

} // namespace

int main() {
    const char *engine = std::getenv("GOMOKU_MOVE");
    const bool cizi = engine != nullptr && *engine != '\0';
#ifdef _WIN32
    // The protocol's bytes as they are: no CR LF translation either way.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    if (cizi) {
        const std::string duvod =
            "GOMOKU_MOVE is set, but running another engine works on POSIX systems only; "
            "unset it and the bridge plays gomoku-move in-process";
        return hraj_ze_vstupu([&](const std::string &, const std::string &, long) {
            BehEnginu beh;
            beh.duvod = duvod;
            return beh;
        });
    }
#else
    if (cizi) return most::hraj_s_enginem(engine);
    // A manager that closes the output ends the bridge at the next answer,
    // which fails; signals keep their default: nothing needs cleaning up.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    return hraj_ze_vstupu(tah_v_pameti);
}
