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
#include "mozek.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include "cizi_engine.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#endif

namespace {

using most::BehEnginu;

// A command's whole answer leaves at once: the MESSAGE line and the move in
// one write. False when the output failed.
bool odesli() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

// One line of standard input, its line end (LF or CR LF) taken off; false at
// the end of the input. The line stays valid until the next call.
#ifdef _WIN32
bool cti_radek(std::string_view &radek) {
    static std::string precteny;
    precteny.clear();
    bool neco = false;
    for (int znak; (znak = std::getc(stdin)) != EOF;) {
        neco = true;
        if (znak == '\n') break;
        precteny += static_cast<char>(znak);
    }
    if (!precteny.empty() && precteny.back() == '\r') precteny.pop_back();
    radek = precteny;
    return neco;
}
#else
// Read in blocks as they come, and a line that lies whole in the block is
// handed out where it lies: a BOARD of 380 stones is 380 lines, and a byte at
// a time through the stream cost more than the stones themselves.
char vstup[65536];
size_t zacatek_vstupu, konec_vstupu;
std::string rozdeleny; // a line that runs over the end of a block

bool cti_radek(std::string_view &radek) {
    rozdeleny.clear();
    bool neco = false;
    for (;;) {
        if (zacatek_vstupu == konec_vstupu) {
            const ssize_t n = read(STDIN_FILENO, vstup, sizeof vstup);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            zacatek_vstupu = 0;
            konec_vstupu = static_cast<size_t>(n);
        }
        const char *zacatek = vstup + zacatek_vstupu;
        const size_t zbyva = konec_vstupu - zacatek_vstupu;
        const auto *lf = static_cast<const char *>(std::memchr(zacatek, '\n', zbyva));
        const size_t delka = lf != nullptr ? static_cast<size_t>(lf - zacatek) : zbyva;
        zacatek_vstupu += lf != nullptr ? delka + 1 : delka;
        if (lf != nullptr && !neco) {
            radek = std::string_view(zacatek, delka);
            if (!radek.empty() && radek.back() == '\r') radek.remove_suffix(1);
            return true;
        }
        rozdeleny.append(zacatek, delka);
        neco = true;
        if (lf != nullptr) break;
    }
    radek = rozdeleny;
    if (!radek.empty() && radek.back() == '\r') radek.remove_suffix(1);
    return neco;
}
#endif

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

int hraj(const most::Rozhodovani &rozhodni) {
    most::Mozek mozek(rozhodni);
    for (std::string_view radek; cti_radek(radek);) {
        const bool dal = mozek.prikaz(radek);
        // A command that answered nothing has nothing to flush, nor to fail.
        if (mozek.odpovedel() && !odesli()) return 1;
        if (!dal) break;
    }
    return 0;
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
        return hraj([&](const std::string &, const std::string &, long) {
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
    return hraj(tah_v_pameti);
}
