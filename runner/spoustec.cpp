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

} // namespace

Vysledek spust_tah(const Zadani &zadani) {
    Vysledek vysledek;
    if (je_pripraven(zadani.zastav)) {
        vysledek.konec = Vysledek::PRERUSEN;
        return vysledek;
    }
    if (std::string chyba = obnov_adresar(zadani.koren, zadani.adresar); !chyba.empty()) {
        vysledek.duvod = chyba;
        return vysledek;
    }
    Fd adresar(open(zadani.adresar.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat puvodni;
    if (adresar.fd < 0 || fstat(adresar.fd, &puvodni) != 0) {
        vysledek.duvod = chyba_cesty("open", zadani.adresar, errno);
        return vysledek;
    }
    for (const Soubor &soubor : zadani.soubory) {
        if (std::string chyba = prepis(adresar.fd, zadani.adresar, soubor.jmeno, soubor.obsah);
            !chyba.empty()) {
            vysledek.duvod = chyba;
            return vysledek;
        }
    }

    // The start is resolved after the change of directory.
    std::string program = zadani.program;
    if (program.empty() || program[0] != '/') {
        char kde[PATH_MAX];
        if (getcwd(kde, sizeof kde) == nullptr) {
            vysledek.duvod =
                std::string("cannot find the current directory: ") + std::strerror(errno);
            return vysledek;
        }
        program = std::string(kde) + "/" + program;
    }
    const int nula = dev_null(O_RDONLY);
    if (nula < 0) {
        vysledek.duvod = std::string("cannot open /dev/null: ") + std::strerror(errno);
        return vysledek;
    }
    // Our end of the output stays open for writing too, so that the pipe only
    // wakes us when the engine prints, never when it closes it: the end of
    // its process alone ends the wait.
    // Its error output comes through a pipe of its own, for its last words.
    int konce[2], konce_chyb[2];
    if (!roura(konce)) {
        vysledek.duvod = std::string("cannot make a pipe: ") + std::strerror(errno);
        return vysledek;
    }
    Fd cteni(konce[0]), zapis(konce[1]);
    if (!roura(konce_chyb)) {
        vysledek.duvod = std::string("cannot make a pipe: ") + std::strerror(errno);
        return vysledek;
    }
    Fd cteni_chyb(konce_chyb[0]), zapis_chyb(konce_chyb[1]);
    if (fcntl(cteni.fd, F_SETFL, O_NONBLOCK) != 0 ||
        fcntl(cteni_chyb.fd, F_SETFL, O_NONBLOCK) != 0) {
        vysledek.duvod = std::string("cannot make a pipe: ") + std::strerror(errno);
        return vysledek;
    }

    // Its name and arguments, made before the start: the new process may not allocate.
    std::vector<char *> argv{program.data()};
    for (const std::string &a : zadani.argumenty) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    Proces co;
    co.program = program.c_str();
    co.argv = argv.data();
    co.adresar = adresar.fd;
    co.vstup = nula;
    co.vystup = zapis.fd;
    co.chyby = zapis_chyb.fd;
    co.pamet = zadani.pamet;
    const auto zacatek = Hodiny::now();
    const Spusteny spusteny = spust_proces(co);
    if (spusteny.pid < 0) {
        vysledek.konec = Vysledek::NESPUSTEN;
        vysledek.duvod = std::strerror(spusteny.chyba);
        return vysledek;
    }
    const pid_t pid = spusteny.pid;
    Fd proces(spusteny.pidfd);

    // Wait for the end, the limit or the caller, reading the output meanwhile.
    // A process descriptor tells the end without polling; kernels without it
    // get a short sleep instead.
    const auto konec_limitu = zacatek + std::chrono::milliseconds(std::max(zadani.limit_ms, 1L));
    Hodiny::time_point konec = zacatek;
    bool skoncil = false, preruseno = false;
    while (!skoncil) {
        const long zbyva = zbyva_ms(konec_limitu);
        if (zbyva == 0) break;
        pollfd cekani[4] = {{proces.fd, POLLIN, 0},
                            {cteni.fd, POLLIN, 0},
                            {zadani.zastav, POLLIN, 0},
                            {cteni_chyb.fd, POLLIN, 0}};
        const int zaznam =
            poll(cekani, 4, proces.fd >= 0 ? static_cast<int>(std::min(zbyva, 86400000L)) : 1);
        if (zaznam < 0 && errno != EINTR) break;
        if (cekani[1].revents & (POLLIN | POLLHUP | POLLERR))
            precti_vystup(cteni.fd, vysledek, zadani.mez_vystupu);
        if (cekani[3].revents & (POLLIN | POLLHUP | POLLERR))
            precti_vystup(cteni_chyb.fd, vysledek, zadani.mez_vystupu, &vysledek.chyby);
        if (cekani[2].revents & (POLLIN | POLLHUP | POLLERR)) {
            preruseno = true;
            break;
        }
        if (proces.fd >= 0) {
            skoncil = cekani[0].revents & POLLIN;
        } else {
            siginfo_t info{};
            skoncil =
                waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid;
        }
        if (skoncil) konec = Hodiny::now();
    }
    if (!skoncil) konec = Hodiny::now();
    // The whole group goes, finished or not; the leader is still unreaped, so
    // its number cannot have passed to another group meanwhile. One still
    // running may have left the group: it is swept up as an orphan.
    kill(-pid, SIGKILL);
    if (!skoncil) kill(pid, SIGKILL);
    int stav = 0;
    while (waitpid(pid, &stav, 0) < 0 && errno == EINTR) {
    }
    nas_proces_skoncil(pid);
    zabij_sirotky();
    vysledek.us = std::chrono::duration_cast<std::chrono::microseconds>(konec - zacatek).count();
    // What the group printed before it died. A process that left the group
    // may still hold the pipe: only what is there now is read.
    precti_vystup(cteni.fd, vysledek, zadani.mez_vystupu);
    precti_vystup(cteni_chyb.fd, vysledek, zadani.mez_vystupu, &vysledek.chyby);
    if (preruseno) {
        vysledek.konec = Vysledek::PRERUSEN;
        return vysledek;
    }
    if (!skoncil) {
        vysledek.konec = Vysledek::CAS;
    } else if (WIFSIGNALED(stav)) {
        vysledek.konec = Vysledek::SIGNAL;
        vysledek.signal = WTERMSIG(stav);
    } else {
        vysledek.konec = Vysledek::SKONCIL;
        vysledek.kod = WEXITSTATUS(stav);
    }

    // The engine may have removed, replaced or locked its directory: it is
    // read only where it still stands below the root, as a directory.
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
        return vysledek;
    }
    vysledek.tah = precti_soubor(adresar.fd, "tah.dat", zadani.mez_souboru);
    vysledek.zprava = precti_soubor(adresar.fd, "MSG.DAT", zadani.mez_souboru);
    return vysledek;
}

} // namespace spoustec
