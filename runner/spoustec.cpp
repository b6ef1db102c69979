#include "spoustec.h"

#include "proces.h"
#include "sirotci.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace spoustec {

namespace {

using Hodiny = std::chrono::steady_clock;

// Keeps the first bytes of what the engine prints, counts the rest; reads
// what the pipe holds now (our own end for writing keeps it open), and at
// most 1 MB a call, so that a process that never stops printing cannot keep
// the caller from its limit.
// What comes from the error output is also kept as its last words.
void precti_vystup(int roura, Vysledek &vysledek, size_t mez, PosledniSlova *chyby = nullptr) {
    char blok[65536];
    for (int bloku = 0; bloku < 16; ++bloku) {
        const ssize_t n = read(roura, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        if (chyby) chyby->pridej(std::string_view(blok, static_cast<size_t>(n)));
        vysledek.delka_vystupu += static_cast<size_t>(n);
        if (vysledek.vystup.size() < mez)
            vysledek.vystup.append(blok,
                                   std::min(static_cast<size_t>(n), mez - vysledek.vystup.size()));
        if (static_cast<size_t>(n) < sizeof blok) return;
    }
}

bool je_pripraven(int fd) {
    if (fd < 0) return false;
    pollfd cekani{fd, POLLIN, 0};
    return poll(&cekani, 1, 0) > 0;
}

long zbyva_ms(Hodiny::time_point konec) {
    const auto zbyva = konec - Hodiny::now();
    if (zbyva <= Hodiny::duration::zero()) return 0;
    // Rounded up, so the limit is never cut short.
    return std::chrono::duration_cast<std::chrono::milliseconds>(zbyva +
                                                                 std::chrono::microseconds(999))
        .count();
}

// The working directory made usable and open (its identity in puvodni), and
// the files of the move written into it. Returns "" or the reason.
std::string priprav_adresar(const Zadani &zadani, Fd &adresar, struct stat &puvodni) {
    if (std::string chyba = obnov_adresar(zadani.koren, zadani.adresar); !chyba.empty())
        return chyba;
    adresar.fd = open(zadani.adresar.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (adresar.fd < 0 || fstat(adresar.fd, &puvodni) != 0)
        return chyba_cesty("open", zadani.adresar, errno);
    for (const Soubor &soubor : zadani.soubory)
        if (std::string chyba = prepis(adresar.fd, zadani.adresar, soubor.jmeno, soubor.obsah);
            !chyba.empty())
            return chyba;
    return "";
}

// The program as an absolute path: the start resolves it after the change of
// directory. Returns "" or the reason.
std::string absolutni(std::string &program) {
    if (!program.empty() && program[0] == '/') return "";
    char kde[PATH_MAX];
    if (getcwd(kde, sizeof kde) == nullptr)
        return std::string("cannot find the current directory: ") + std::strerror(errno);
    program = std::string(kde) + "/" + program;
    return "";
}

// The pipes of the engine's output and of its error output (for its last
// words). Our reading ends stay open for writing too, so that a pipe only
// wakes us when the engine prints, never when it closes it: the end of its
// process alone ends the wait.
struct Roury {
    Fd cteni, zapis, cteni_chyb, zapis_chyb;
    std::string otevri() {
        int konce[2], konce_chyb[2];
        if (!roura(konce)) return std::string("cannot make a pipe: ") + std::strerror(errno);
        cteni.fd = konce[0], zapis.fd = konce[1];
        if (!roura(konce_chyb)) return std::string("cannot make a pipe: ") + std::strerror(errno);
        cteni_chyb.fd = konce_chyb[0], zapis_chyb.fd = konce_chyb[1];
        if (fcntl(cteni.fd, F_SETFL, O_NONBLOCK) != 0 ||
            fcntl(cteni_chyb.fd, F_SETFL, O_NONBLOCK) != 0)
            return std::string("cannot make a pipe: ") + std::strerror(errno);
        return "";
    }
};

// How the wait for the engine ended.
struct Cekani {
    bool skoncil = false, preruseno = false;
    Hodiny::time_point konec;
};

// Waits for the end, the limit or the caller, reading the output meanwhile.
// A process descriptor tells the end without polling; kernels without it
// get a short sleep instead.
Cekani cekej(const Zadani &zadani, pid_t pid, int proces, Roury &roury, Vysledek &vysledek,
             Hodiny::time_point zacatek) {
    const auto konec_limitu = zacatek + std::chrono::milliseconds(std::max(zadani.limit_ms, 1L));
    Cekani c;
    while (!c.skoncil) {
        const long zbyva = zbyva_ms(konec_limitu);
        if (zbyva == 0) break;
        pollfd cekani[4] = {{proces, POLLIN, 0},
                            {roury.cteni.fd, POLLIN, 0},
                            {zadani.zastav, POLLIN, 0},
                            {roury.cteni_chyb.fd, POLLIN, 0}};
        const int zaznam =
            poll(cekani, 4, proces >= 0 ? static_cast<int>(std::min(zbyva, 86400000L)) : 1);
        if (zaznam < 0 && errno != EINTR) break;
        const short cist = POLLIN | POLLHUP | POLLERR;
        if (cekani[1].revents & cist) precti_vystup(roury.cteni.fd, vysledek, zadani.mez_vystupu);
        if (cekani[3].revents & cist)
            precti_vystup(roury.cteni_chyb.fd, vysledek, zadani.mez_vystupu, &vysledek.chyby);
        if (cekani[2].revents & cist) {
            c.preruseno = true;
            break;
        }
        siginfo_t info{};
        c.skoncil = proces >= 0 ? (cekani[0].revents & POLLIN) != 0
                                : waitid(P_PID, static_cast<id_t>(pid), &info,
                                         WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                      info.si_pid == pid;
    }
    c.konec = Hodiny::now();
    return c;
}

// The whole group killed, finished or not; the leader is still unreaped, so
// its number cannot have passed to another group meanwhile. One still running
// may have left the group: it is swept up as an orphan. Returns its status.
int zabij_skupinu(pid_t pid, bool skoncil) {
    kill(-pid, SIGKILL);
    if (!skoncil) kill(pid, SIGKILL);
    int stav = 0;
    while (waitpid(pid, &stav, 0) < 0 && errno == EINTR) {
    }
    nas_proces_skoncil(pid);
    zabij_sirotky();
    return stav;
}

void urci_konec(Vysledek &vysledek, const Cekani &c, int stav) {
    if (c.preruseno) {
        vysledek.konec = Vysledek::PRERUSEN;
    } else if (!c.skoncil) {
        vysledek.konec = Vysledek::CAS;
    } else if (WIFSIGNALED(stav)) {
        vysledek.konec = Vysledek::SIGNAL;
        vysledek.signal = WTERMSIG(stav);
    } else {
        vysledek.konec = Vysledek::SKONCIL;
        vysledek.kod = WEXITSTATUS(stav);
    }
}

// The engine's answers read back. It may have removed, replaced or locked
// its directory: it is read only where it still stands below the root, as a
// directory.
void precti_odpovedi(const Zadani &zadani, Fd &adresar, const struct stat &puvodni,
                     Vysledek &vysledek) {
    struct stat ted;
    if (!bez_odkazu(zadani.koren, zadani.adresar, ted)) {
        adresar.zavri();
    } else if (ted.st_dev != puvodni.st_dev || ted.st_ino != puvodni.st_ino) {
        adresar.zavri();
        adresar.fd = open(zadani.adresar.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (adresar.fd < 0) {
        Precteny pryc;
        pryc.stav = Precteny::VADNY;
        pryc.duvod = "cannot be read: its working directory is gone";
        vysledek.tah = vysledek.zprava = pryc;
        return;
    }
    vysledek.tah = precti_soubor(adresar.fd, "tah.dat", zadani.mez_souboru);
    vysledek.zprava = precti_soubor(adresar.fd, "MSG.DAT", zadani.mez_souboru);
}

} // namespace

Vysledek spust_tah(const Zadani &zadani) {
    Vysledek vysledek;
    if (je_pripraven(zadani.zastav)) {
        vysledek.konec = Vysledek::PRERUSEN;
        return vysledek;
    }
    Fd adresar;
    struct stat puvodni;
    std::string program = zadani.program;
    Roury roury;
    vysledek.duvod = priprav_adresar(zadani, adresar, puvodni);
    if (vysledek.duvod.empty()) vysledek.duvod = absolutni(program);
    // Opened once for every move, never closed here.
    const int nula = vysledek.duvod.empty() ? dev_null(O_RDONLY) : -1;
    if (vysledek.duvod.empty() && nula < 0)
        vysledek.duvod = std::string("cannot open /dev/null: ") + std::strerror(errno);
    if (vysledek.duvod.empty()) vysledek.duvod = roury.otevri();
    if (!vysledek.duvod.empty()) return vysledek;

    // Its name and arguments, made before the start: the new process may not allocate.
    std::vector<char *> argv{program.data()};
    for (const std::string &a : zadani.argumenty) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    Proces co;
    co.program = program.c_str();
    co.argv = argv.data();
    co.adresar = adresar.fd;
    co.vstup = nula;
    co.vystup = roury.zapis.fd;
    co.chyby = roury.zapis_chyb.fd;
    co.pamet = zadani.pamet;
    const auto zacatek = Hodiny::now();
    const Spusteny spusteny = spust_proces(co);
    if (spusteny.pid < 0) {
        vysledek.konec = Vysledek::NESPUSTEN;
        vysledek.duvod = std::strerror(spusteny.chyba);
        return vysledek;
    }
    const Fd proces(spusteny.pidfd);
    const Cekani c = cekej(zadani, spusteny.pid, proces.fd, roury, vysledek, zacatek);
    const int stav = zabij_skupinu(spusteny.pid, c.skoncil);
    vysledek.us = std::chrono::duration_cast<std::chrono::microseconds>(c.konec - zacatek).count();
    // What the group printed before it died. A process that left the group
    // may still hold the pipe: only what is there now is read.
    precti_vystup(roury.cteni.fd, vysledek, zadani.mez_vystupu);
    precti_vystup(roury.cteni_chyb.fd, vysledek, zadani.mez_vystupu, &vysledek.chyby);
    urci_konec(vysledek, c, stav);
    if (vysledek.konec != Vysledek::PRERUSEN) precti_odpovedi(zadani, adresar, puvodni, vysledek);
    return vysledek;
}

} // namespace spoustec
