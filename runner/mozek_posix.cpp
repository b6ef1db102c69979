// The brain's process of mozek.h on POSIX systems: three pipes, its process
// group stopped, continued and killed by signals, its end told by its
// process descriptor where the kernel gives one.
#include "mozek.h"

#include "hygiena.h"
#include "proces.h"
#include "sirotci.h"
#include "spoustec.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace spoustec {

struct Mozek::Stav {
    pid_t pid = -1;
    int do_mozku = -1, z_mozku = -1;
    int z_chyb = -1;     // its error output
    int konec_fd = -1;   // its pidfd, where the system has them
    PosledniSlova slova; // what it wrote there
    KonecMozku konec;

    void skupine(int signal) const {
        if (pid > 0) kill(-pid, signal);
    }
};

const char *const Mozek::USPANI = "SIGSTOP";
const char *const Mozek::PROBUZENI = "SIGCONT";

std::string KonecMozku::pricina() const { return "signal " + std::to_string(kod); }

Mozek::Mozek() : stav_(std::make_unique<Stav>()) {}

Mozek::~Mozek() { zabij(); }

std::string Mozek::spust(const std::string &program, const std::vector<std::string> &argumenty,
                         const std::string &kde, long long pamet) {
    Stav &s = *stav_;
    const Fd adresar(open(kde.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (adresar.fd < 0)
        return "its working directory " + bezpecny_text(kde) + ": " + std::strerror(errno);
    int vstup[2], vystup[2], chyby[2];
    if (!roura(vstup)) return std::strerror(errno);
    if (!roura(vystup)) {
        const int e = errno;
        close(vstup[0]), close(vstup[1]);
        return std::strerror(e);
    }
    if (!roura(chyby) || fcntl(chyby[0], F_SETFL, O_NONBLOCK) != 0) {
        const int e = errno;
        for (const int fd : {vstup[0], vstup[1], vystup[0], vystup[1]}) close(fd);
        return std::strerror(e);
    }
    std::string cesta = program;
    std::vector<char *> argv{cesta.data()};
    for (const std::string &a : argumenty) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    Proces co;
    co.program = cesta.c_str();
    co.argv = argv.data();
    co.adresar = adresar.fd;
    co.vstup = vstup[0];
    co.vystup = vystup[1];
    co.chyby = chyby[1];
    co.pamet = pamet;
    // It takes in its own orphans, so that what leaves its group stays below
    // it until its end and is swept up then.
    co.sirotci = true;
    const Spusteny spusteny = spust_proces(co);
    close(vstup[0]), close(vystup[1]), close(chyby[1]);
    if (spusteny.pid < 0) {
        close(vstup[1]), close(vystup[0]), close(chyby[0]);
        const std::string vyznam = vyznam_kodu_shellu(spusteny.chyba == ENOENT   ? 127
                                                      : spusteny.chyba == EACCES ? 126
                                                                                 : 0);
        return bezpecny_text(fs::path(program).lexically_normal().string()) + ": " +
               std::strerror(spusteny.chyba) + (vyznam.empty() ? "" : " (" + vyznam + ")");
    }
    s.pid = spusteny.pid;
    s.konec_fd = spusteny.pidfd;
    s.do_mozku = vstup[1];
    s.z_mozku = vystup[0];
    s.z_chyb = chyby[0];
    return "";
}

bool Mozek::bezi() const { return stav_->pid > 0; }

bool Mozek::posli(std::string_view data) {
    for (size_t hotovo = 0; hotovo < data.size();) {
        const ssize_t n = write(stav_->do_mozku, data.data() + hotovo, data.size() - hotovo);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hotovo += static_cast<size_t>(n);
    }
    return true;
}

void Mozek::zavri_vstup() {
    if (stav_->do_mozku >= 0) close(stav_->do_mozku);
    stav_->do_mozku = -1;
}

Mozek::Cekani Mozek::cekej(std::string &prijato, Hodiny::time_point do_kdy, int zastav) {
    Stav &s = *stav_;
    const long zbyva =
        std::chrono::duration_cast<std::chrono::milliseconds>(do_kdy - Hodiny::now()).count();
    if (zbyva <= 0) return CAS;
    // Its end counts even when a child of it keeps the pipe open: its pidfd
    // turns readable when it exits (without one, it is looked at every 10
    // ms). The stop ends the wait too. Its error output is drained
    // meanwhile (poll passes over a missing one).
    pollfd cekani[4] = {{s.z_mozku, POLLIN, 0},
                        {zastav, POLLIN, 0},
                        {s.konec_fd, POLLIN, 0},
                        {s.z_chyb, POLLIN, 0}};
    const int p =
        poll(cekani, 4, static_cast<int>(std::min(zbyva + 1, s.konec_fd >= 0 ? 1000L : 10L)));
    if (p < 0 && errno != EINTR) return KONEC;
    if (p > 0 && (cekani[3].revents & (POLLIN | POLLHUP))) cti_chyby();
    if (p > 0 && (cekani[1].revents & POLLIN)) return ZASTAVENO;
    if (p >= 0 && !(cekani[0].revents & (POLLIN | POLLHUP))) {
        siginfo_t stav{};
        const bool skoncil =
            (s.konec_fd >= 0 && (cekani[2].revents & POLLIN)) ||
            (s.konec_fd < 0 && waitid(P_PID, s.pid, &stav, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             stav.si_pid == s.pid);
        return skoncil ? KONEC : DALSI;
    }
    if (p <= 0) return DALSI;
    char blok[4096];
    const ssize_t n = read(s.z_mozku, blok, sizeof blok);
    if (n < 0 && errno == EINTR) return DALSI;
    if (n <= 0) return KONEC;
    prijato.append(blok, static_cast<size_t>(n));
    return DALSI;
}

bool Mozek::skoncil_do(Hodiny::time_point do_kdy, int zastav) {
    Stav &s = *stav_;
    for (;;) {
        siginfo_t stav{};
        if (waitid(P_PID, s.pid, &stav, WEXITED | WNOHANG | WNOWAIT) == 0 && stav.si_pid == s.pid) {
            s.konec.padl = stav.si_code != CLD_EXITED;
            s.konec.kod = static_cast<unsigned long>(stav.si_status);
            return true;
        }
        const auto zbyva = std::chrono::ceil<std::chrono::milliseconds>(do_kdy - Hodiny::now());
        if (zbyva.count() <= 0) return false;
        // Its process descriptor turns readable at its end; without one, it
        // is looked at every 2 ms.
        pollfd cekani[2] = {{zastav, POLLIN, 0}, {s.konec_fd, POLLIN, 0}};
        const long cas = s.konec_fd >= 0 ? zbyva.count() : std::min(zbyva.count(), 2L);
        if (poll(cekani, 2, static_cast<int>(std::min(cas, 86400000L))) > 0 &&
            (cekani[0].revents & POLLIN))
            return false;
    }
}

const KonecMozku &Mozek::konec() const { return stav_->konec; }

void Mozek::uspi() {
    Stav &s = *stav_;
    s.skupine(SIGSTOP);
    // kill() only queues the stop: a brain still busy on another processor
    // runs on for a moment, into its opponent's time. Its own process is
    // waited for until it stops or ends, within a bound a stuck one cannot
    // stretch.
    const auto do_kdy = Hodiny::now() + std::chrono::milliseconds(500);
    for (;;) {
        siginfo_t stav{};
        if (waitid(P_PID, s.pid, &stav, WSTOPPED | WEXITED | WNOHANG | WNOWAIT) != 0 ||
            stav.si_pid == s.pid || Hodiny::now() >= do_kdy)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

void Mozek::probud() { stav_->skupine(SIGCONT); }

void Mozek::cti_chyby() {
    Stav &s = *stav_;
    // At most 1 MB a call: a brain that never stops writing there cannot
    // hold the game.
    char blok[65536];
    for (int bloku = 0; s.z_chyb >= 0 && bloku < 16; ++bloku) {
        const ssize_t n = read(s.z_chyb, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            // Closed by all that held it: it would wake every wait from now on.
            close(s.z_chyb);
            s.z_chyb = -1;
        }
        if (n <= 0) return;
        s.slova.pridej(std::string_view(blok, static_cast<size_t>(n)));
    }
}

const PosledniSlova &Mozek::slova() const { return stav_->slova; }

void Mozek::zabij() {
    Stav &s = *stav_;
    if (s.pid <= 0) return;
    s.skupine(SIGKILL);
    while (waitpid(s.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    nas_proces_skoncil(s.pid);
    zabij_sirotky();
    s.pid = -1;
    cti_chyby();
    for (int *fd : {&s.konec_fd, &s.do_mozku, &s.z_mozku, &s.z_chyb}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

} // namespace spoustec
