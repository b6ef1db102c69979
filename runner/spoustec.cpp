#include "spoustec.h"

#include "sirotci.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace spoustec {

namespace {

using Hodiny = std::chrono::steady_clock;

std::string chyba_cesty(const std::string &co, const std::string &cesta, int cislo) {
    return "cannot " + co + " " + cesta + ": " + std::strerror(cislo);
}

// A descriptor closed at the end of its scope.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { zavri(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    void zavri() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
};

// The directories from below the trusted root down to the working directory.
std::vector<std::string> cesty_dolu(const std::string &koren, const std::string &adresar) {
    std::vector<std::string> cesty;
    size_t od = adresar.rfind('/');
    if (!koren.empty() && adresar.size() > koren.size() + 1 &&
        adresar.compare(0, koren.size(), koren) == 0 && adresar[koren.size()] == '/')
        od = koren.size();
    for (size_t lomitko = adresar.find('/', od + 1); lomitko != std::string::npos;
         lomitko = adresar.find('/', lomitko + 1))
        cesty.push_back(adresar.substr(0, lomitko));
    cesty.push_back(adresar);
    return cesty;
}

// Makes the directory usable again: it and every directory between it and the
// root, each a directory (not a link to one) with its owner's permissions.
// Above the root, missing directories are made. Returns "" or the reason.
std::string obnov_adresar(const std::string &koren, const std::string &adresar) {
    const std::vector<std::string> cesty = cesty_dolu(koren, adresar);
    for (const std::string &cesta : cesty) {
        struct stat stav;
        if (lstat(cesta.c_str(), &stav) == 0) {
            if (S_ISDIR(stav.st_mode)) {
                if ((stav.st_mode & 0700) != 0700 && chmod(cesta.c_str(), 0700) != 0)
                    return chyba_cesty("restore the permissions of", cesta, errno);
                continue;
            }
            // A link, a file or anything else an engine put there.
            if (!odstran_strom(cesta)) return chyba_cesty("remove", cesta, errno);
        } else if (&cesta == &cesty.front()) {
            // Missing from the top: whatever above it is missing too is made.
            for (size_t lomitko = cesta.find('/', 1); lomitko != std::string::npos;
                 lomitko = cesta.find('/', lomitko + 1)) {
                const std::string nad = cesta.substr(0, lomitko);
                if (mkdir(nad.c_str(), 0700) != 0 && errno != EEXIST)
                    return chyba_cesty("make", nad, errno);
            }
        }
        if (mkdir(cesta.c_str(), 0700) != 0 && errno != EEXIST)
            return chyba_cesty("make", cesta, errno);
    }
    return "";
}

// Whether every directory below the root is still a directory of its own;
// stav is then the working directory's.
bool bez_odkazu(const std::string &koren, const std::string &adresar, struct stat &stav) {
    for (const std::string &cesta : cesty_dolu(koren, adresar)) {
        if (lstat(cesta.c_str(), &stav) != 0 || !S_ISDIR(stav.st_mode)) return false;
        if ((stav.st_mode & 0700) != 0700) chmod(cesta.c_str(), 0700);
    }
    return true;
}

bool zapis_cele(int fd, std::string_view obsah) {
    while (!obsah.empty()) {
        const ssize_t n = write(fd, obsah.data(), obsah.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        obsah.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string zapis_do(int adresar_fd, const std::string &adresar, const std::string &jmeno,
                     std::string_view obsah, bool prepsat) {
    const std::string cesta = adresar + "/" + jmeno;
    // A name of this writer's own: another process or thread writing the same
    // name at once must neither take nor remove this one's half-written file.
    static std::atomic<unsigned long> poradi{0};
    const std::string docasny =
        "." + jmeno + "." + std::to_string(getpid()) + "-" + std::to_string(poradi++) + ".part";
    Fd fd(openat(adresar_fd, docasny.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 0644));
    if (fd.fd < 0 && errno == EEXIST) {
        // Left by an engine, or by a write that failed: whatever it is, it goes.
        odstran_strom(adresar + "/" + docasny);
        fd.fd = openat(adresar_fd, docasny.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }
    if (fd.fd < 0) return chyba_cesty("write", cesta, errno);
    const bool zapsano = zapis_cele(fd.fd, obsah);
    int cislo = errno;
    const int zavreno = close(fd.fd);
    fd.fd = -1;
    if (zapsano && zavreno != 0) cislo = errno;
    if (!zapsano || zavreno != 0) {
        unlinkat(adresar_fd, docasny.c_str(), 0);
        return chyba_cesty("write", cesta, cislo);
    }
    int prejmenovano;
    if (prepsat) {
        prejmenovano = renameat(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str());
        if (prejmenovano != 0 && (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST)) {
            // A directory in the way: it goes, with all it holds.
            odstran_strom(cesta);
            prejmenovano = renameat(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str());
        }
    } else {
        prejmenovano =
            renameat2(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str(), RENAME_NOREPLACE);
        if (prejmenovano != 0 && errno == EINVAL) {
            // A file system without the flag: a new link fails just the same.
            prejmenovano = linkat(adresar_fd, docasny.c_str(), adresar_fd, jmeno.c_str(), 0);
            if (prejmenovano == 0) unlinkat(adresar_fd, docasny.c_str(), 0);
        }
    }
    if (prejmenovano != 0) {
        cislo = errno;
        unlinkat(adresar_fd, docasny.c_str(), 0);
        if (cislo == EEXIST) return cesta + " already exists";
        return chyba_cesty("write", cesta, cislo);
    }
    return "";
}

// A file of a move, written where it stands when that is a plain file of
// ours: regular, linked from nowhere else, readable and writable by its owner.
// Nothing of the engine runs between its moves, so that is as safe as a new
// file renamed over the name, and far cheaper. Anything else there (a link, a
// FIFO, a device, a directory, a hard link, a file made unwritable) is
// replaced as zapis_do replaces it; nothing is written before the check.
std::string prepis(int adresar_fd, const std::string &adresar, const std::string &jmeno,
                   std::string_view obsah) {
    Fd fd(openat(adresar_fd, jmeno.c_str(),
                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    struct stat stav;
    if (fd.fd < 0 || fstat(fd.fd, &stav) != 0 || !S_ISREG(stav.st_mode) || stav.st_nlink != 1 ||
        (stav.st_mode & 07600) != 0600)
        return zapis_do(adresar_fd, adresar, jmeno, obsah, true);
    bool zapsano = true;
    for (size_t hotovo = 0; zapsano && hotovo < obsah.size();) {
        const ssize_t n =
            pwrite(fd.fd, obsah.data() + hotovo, obsah.size() - hotovo, static_cast<off_t>(hotovo));
        if (n < 0 && errno == EINTR) continue;
        zapsano = n > 0;
        if (zapsano) hotovo += static_cast<size_t>(n);
    }
    if (zapsano && static_cast<uintmax_t>(stav.st_size) > obsah.size())
        zapsano = ftruncate(fd.fd, static_cast<off_t>(obsah.size())) == 0;
    int cislo = errno;
    const int zavreno = close(fd.fd);
    fd.fd = -1;
    if (zapsano && zavreno != 0) cislo = errno;
    if (!zapsano || zavreno != 0) return chyba_cesty("write", adresar + "/" + jmeno, cislo);
    return "";
}

const char *druh_souboru(mode_t druh) {
    if (S_ISDIR(druh)) return "is a directory";
    if (S_ISFIFO(druh)) return "is a FIFO";
    if (S_ISLNK(druh)) return "is a symbolic link";
    if (S_ISCHR(druh) || S_ISBLK(druh)) return "is a device";
    if (S_ISSOCK(druh)) return "is a socket";
    return "is not a regular file";
}

Precteny precti_soubor(int adresar_fd, const char *jmeno, size_t mez) {
    Precteny precteny;
    Fd fd(openat(adresar_fd, jmeno, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.fd < 0) {
        if (errno == ENOENT) return precteny;
        precteny.stav = Precteny::VADNY;
        struct stat stav;
        if (errno == ELOOP ||
            (fstatat(adresar_fd, jmeno, &stav, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(stav.st_mode)))
            precteny.duvod = "is a symbolic link";
        else
            precteny.duvod = std::string("cannot be read: ") + std::strerror(errno);
        return precteny;
    }
    struct stat stav;
    if (fstat(fd.fd, &stav) != 0 || !S_ISREG(stav.st_mode)) {
        precteny.stav = Precteny::VADNY;
        precteny.duvod = druh_souboru(stav.st_mode);
        return precteny;
    }
    precteny.stav = Precteny::PRECTEN;
    precteny.obsah.resize(mez + 1);
    size_t mame = 0;
    while (mame < mez + 1) {
        const size_t chci = mez + 1 - mame;
        const ssize_t n = read(fd.fd, precteny.obsah.data() + mame, chci);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            precteny.stav = Precteny::VADNY;
            precteny.duvod = std::string("cannot be read: ") + std::strerror(errno);
            precteny.obsah.clear();
            return precteny;
        }
        if (n == 0) break;
        mame += static_cast<size_t>(n);
        // A regular file read short is read to its end.
        if (static_cast<size_t>(n) < chci) break;
    }
    precteny.delsi = mame > mez;
    precteny.obsah.resize(std::min(mame, mez));
    return precteny;
}

// Keeps the first bytes of what the engine prints, counts the rest; reads
// what the pipe holds now (our own end for writing keeps it open), and at
// most 1 MB a call, so that a process that never stops printing cannot keep
// the caller from its limit.
void precti_vystup(int roura, Vysledek &vysledek, size_t mez) {
    char blok[65536];
    for (int bloku = 0; bloku < 16; ++bloku) {
        const ssize_t n = read(roura, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        vysledek.delka_vystupu += static_cast<size_t>(n);
        if (vysledek.vystup.size() < mez)
            vysledek.vystup.append(blok,
                                   std::min(static_cast<size_t>(n), mez - vysledek.vystup.size()));
        if (static_cast<size_t>(n) < sizeof blok) return;
    }
}

// A descriptor moved above the three standard streams, which a caller
// started without them could otherwise lend it; -1 on failure.
int nad_standardni(int fd) {
    if (fd < 0 || fd > 2) return fd;
    const int vys = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return vys;
}

// The engine's standard input, opened once.
int dev_null() {
    static const int fd = nad_standardni(open("/dev/null", O_RDONLY | O_CLOEXEC));
    return fd;
}

// What the engine's process does between its start and the exec. It runs in
// our memory, on a stack of ours, while the starting thread waits (as
// posix_spawn does, but with no memory mapped and unmapped for every start,
// which stalls every other thread of a busy manager): system calls only.
struct Start {
    const char *program;
    char **argv;
    int adresar, nula, vystup;
    rlimit pamet; // of its address space
    pid_t rodic;  // our pid: the engine dies with us, even when we are killed
    int chyba;    // errno of a start that failed
};

// The kernel's struct sigaction, for a disposition set without the C library.
struct Dispozice {
    void (*obsluha)(int);
    unsigned long priznaky;
    void (*navrat)();
    uint64_t maska;
};

__attribute__((no_sanitize("address", "undefined"))) int zacni(void *data) {
    Start &start = *static_cast<Start *>(data);
    // Every signal back to its default: the engine starts clean, and no
    // handler of ours can run in this copy of us, which shares our memory.
    const Dispozice vychozi{SIG_DFL, 0, nullptr, 0};
    for (int s = 1; s <= 64; ++s)
        if (s != SIGKILL && s != SIGSTOP)
            syscall(SYS_rt_sigaction, s, &vychozi, nullptr, sizeof vychozi.maska);
    // A session of its own is a group of its own, the one killed after the
    // move, with no controlling terminal whose job control could stop it.
    if (syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 ||
        syscall(SYS_getppid) != start.rodic || syscall(SYS_setsid) < 0 ||
        (start.pamet.rlim_max != RLIM_INFINITY &&
         syscall(SYS_prlimit64, 0, RLIMIT_AS, &start.pamet, nullptr) != 0) ||
        fchdir(start.adresar) != 0 || dup2(start.nula, 0) != 0 || dup2(start.vystup, 1) != 1 ||
        dup2(start.vystup, 2) != 2) {
        start.chyba = errno;
        _exit(127);
    }
    // Whatever a library of the caller left open without close-on-exec.
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0)
        for (int fd = 3; fd < 65536; ++fd) close(fd);
    const uint64_t zadne = 0;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &zadne, nullptr, sizeof zadne);
    execve(start.program, start.argv, environ);
    start.chyba = errno;
    _exit(127);
}

// Starts the engine's process: its pid, or -1 with errno; start.chyba tells
// a start that failed in the new process (the pid is then to be reaped).
// pidfd gets a process descriptor where the kernel gives one.
pid_t spust(Start &start, int &pidfd) {
    // Its stack, used only while this thread waits for its exec.
    alignas(64) char zasobnik[32768];
    // All signals blocked in this thread, so that none is handled on the new
    // process's stack before it has reset them.
    const uint64_t vsechny = ~uint64_t{0};
    uint64_t predtim = 0;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &vsechny, &predtim, sizeof vsechny);
    pidfd = -1;
    pid_t pid = clone(zacni, zasobnik + sizeof zasobnik,
                      CLONE_VM | CLONE_VFORK | CLONE_PIDFD | SIGCHLD, &start, &pidfd);
    if (pid < 0 && errno == EINVAL) {
        pidfd = -1;
        pid = clone(zacni, zasobnik + sizeof zasobnik, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    }
    const int cislo = errno;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &predtim, nullptr, sizeof predtim);
    errno = cislo;
    return pid;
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

bool odstran_strom(const std::string &cesta) {
    struct stat stav;
    if (lstat(cesta.c_str(), &stav) != 0) return errno == ENOENT;
    if (!S_ISDIR(stav.st_mode)) return unlink(cesta.c_str()) == 0 || errno == ENOENT;
    if ((stav.st_mode & 0700) != 0700) chmod(cesta.c_str(), 0700);
    Fd fd(open(cesta.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.fd >= 0) {
        DIR *adresar = fdopendir(fd.fd);
        if (adresar != nullptr) {
            fd.fd = -1; // closedir closes it
            std::vector<std::string> jmena;
            while (const dirent *polozka = readdir(adresar)) {
                const std::string jmeno = polozka->d_name;
                if (jmeno != "." && jmeno != "..") jmena.push_back(jmeno);
            }
            closedir(adresar);
            for (const std::string &jmeno : jmena) odstran_strom(cesta + "/" + jmeno);
        }
    }
    return rmdir(cesta.c_str()) == 0 || errno == ENOENT;
}

std::string zapis_soubor(const std::string &adresar, const std::string &jmeno,
                         std::string_view obsah, bool prepsat) {
    Fd fd(open(adresar.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0) return chyba_cesty("write", adresar + "/" + jmeno, errno);
    return zapis_do(fd.fd, adresar, jmeno, obsah, prepsat);
}

std::string misto_pro_adresare() {
    if (const char *tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return tmp;
    struct stat stav;
    if (stat("/dev/shm", &stav) == 0 && S_ISDIR(stav.st_mode) &&
        access("/dev/shm", W_OK | X_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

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
    const int nula = dev_null();
    if (nula < 0) {
        vysledek.duvod = std::string("cannot open /dev/null: ") + std::strerror(errno);
        return vysledek;
    }
    // Our end of the output stays open for writing too, so that the pipe only
    // wakes us when the engine prints, never when it closes it: the end of
    // its process alone ends the wait.
    int roura[2];
    if (pipe2(roura, O_CLOEXEC) != 0) {
        vysledek.duvod = std::string("cannot make a pipe: ") + std::strerror(errno);
        return vysledek;
    }
    Fd cteni(nad_standardni(roura[0])), zapis(nad_standardni(roura[1]));
    if (cteni.fd < 0 || zapis.fd < 0 || fcntl(cteni.fd, F_SETFL, O_NONBLOCK) != 0) {
        vysledek.duvod = std::string("cannot make a pipe: ") + std::strerror(errno);
        return vysledek;
    }

    char *argv[] = {program.data(), nullptr};
    const rlim_t pamet = zadani.pamet > 0 ? static_cast<rlim_t>(zadani.pamet) : RLIM_INFINITY;
    Start start{program.c_str(), argv, adresar.fd, nula, zapis.fd, {pamet, pamet}, getpid(), 0};
    int pidfd = -1;
    const auto zacatek = Hodiny::now();
    const pid_t pid = spust(start, pidfd);
    Fd proces(pidfd);
    if (pid > 0) nas_proces(pid);
    if (pid < 0 || start.chyba != 0) {
        vysledek.konec = Vysledek::NESPUSTEN;
        vysledek.duvod = std::strerror(pid < 0 ? errno : start.chyba);
        if (pid > 0) {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            nas_proces_skoncil(pid);
        }
        return vysledek;
    }

    // Wait for the end, the limit or the caller, reading the output meanwhile.
    // A process descriptor tells the end without polling; kernels without it
    // get a short sleep instead.
    const auto konec_limitu = zacatek + std::chrono::milliseconds(std::max(zadani.limit_ms, 1L));
    Hodiny::time_point konec = zacatek;
    bool skoncil = false, preruseno = false;
    while (!skoncil) {
        const long zbyva = zbyva_ms(konec_limitu);
        if (zbyva == 0) break;
        pollfd cekani[3] = {
            {proces.fd, POLLIN, 0}, {cteni.fd, POLLIN, 0}, {zadani.zastav, POLLIN, 0}};
        const int zaznam =
            poll(cekani, 3, proces.fd >= 0 ? static_cast<int>(std::min(zbyva, 86400000L)) : 1);
        if (zaznam < 0 && errno != EINTR) break;
        if (cekani[1].revents & (POLLIN | POLLHUP | POLLERR))
            precti_vystup(cteni.fd, vysledek, zadani.mez_vystupu);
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
