#include "hrac_roura.h"

#include "sirotci.h"
#include "spoustec.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace zapas {

namespace {

using Hodiny = std::chrono::steady_clock;

constexpr size_t MEZ_RADKU = 65536; // a longer line is no answer
constexpr size_t MEZ_ZPRAV = 4096;  // bytes of MESSAGE and DEBUG kept per move

long ms_od(Hodiny::time_point zacatek) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Hodiny::now() - zacatek).count();
}

// What a brain sent, made safe to show, and at most 200 bytes of it.
std::string ukazka(const std::string &text) {
    return spoustec::bezpecny_text(text.substr(0, 200)) + (text.size() > 200 ? "..." : "");
}

// Whether the line is the word, alone or followed by a blank and more.
bool slovo(const std::string &radek, const std::string &slovo) {
    return radek.rfind(slovo, 0) == 0 &&
           (radek.size() == slovo.size() || radek[slovo.size()] == ' ');
}

std::string zbytek(const std::string &radek, size_t od) {
    return radek.size() > od ? radek.substr(od) : "";
}

class Mozek : public Hrac {
  public:
    Mozek(std::string cesta, fs::path adresar, const Nastaveni &nastaveni,
          const NastaveniMozku &mozek)
        : cesta_(fs::absolute(cesta).string()), adresar_(std::move(adresar)), nastaveni_(nastaveni),
          mozek_(mozek) {}
    ~Mozek() override { ukonci(); }
    std::string jmeno() const override { return fs::path(cesta_).filename().string(); }
    Odpoved tahni(const Deska &deska, char strana, long zbyva_ms, bool souper_clovek) override;

  private:
    enum Cteni { RADEK, CAS, KONEC };
    std::string spust();
    bool posli(const std::string &text);
    Cteni cti_radek(std::string &radek, Hodiny::time_point do_kdy);
    std::string jak_skoncil();
    void zabij();
    void ukonci();
    void uspi();
    void skupine(int signal) const {
        if (pid_ > 0) kill(-pid_, signal);
    }

    std::string cesta_;
    fs::path adresar_;
    Nastaveni nastaveni_;
    NastaveniMozku mozek_;
    pid_t pid_ = -1;
    int do_mozku_ = -1, z_mozku_ = -1;
    int konec_fd_ = -1;   // the brain's pidfd, where the system has them
    std::string prijato_; // read, not yet a whole line
    bool zacal_ = false;  // START answered
    Deska znama_;         // the board as the brain knows it
    bool uspan_ = false;
};

std::string Mozek::spust() {
    std::error_code chyba;
    fs::create_directories(adresar_, chyba);
    if (chyba) return "cannot make its working directory: " + chyba.message();
    int vstup[2], vystup[2], hlaseni[2];
    if (pipe2(vstup, O_CLOEXEC) != 0) return std::strerror(errno);
    if (pipe2(vystup, O_CLOEXEC) != 0) {
        close(vstup[0]), close(vstup[1]);
        return std::strerror(errno);
    }
    if (pipe2(hlaseni, O_CLOEXEC) != 0) {
        close(vstup[0]), close(vstup[1]), close(vystup[0]), close(vystup[1]);
        return std::strerror(errno);
    }
    // Everything the child needs is made before the fork: after it, only
    // calls that are safe in a child of a threaded process.
    const std::string adresar = adresar_.string();
    std::string program = cesta_;
    char *argv[] = {program.data(), nullptr};
    const rlim_t pamet = static_cast<rlim_t>(nastaveni_.max_pamet);
    rlimit otevrenych{};
    getrlimit(RLIMIT_NOFILE, &otevrenych);
    const int deskriptoru = static_cast<int>(std::min<rlim_t>(otevrenych.rlim_cur, 1 << 20));
    const pid_t rodic = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        const int e = errno;
        for (int fd : {vstup[0], vstup[1], vystup[0], vystup[1], hlaseni[0], hlaseni[1]}) close(fd);
        return std::strerror(e);
    }
    if (pid == 0) {
        // A session of its own, so a group of its own too; and no controlling
        // terminal, whose job control would stop it when it touches it.
        int e = setsid() < 0 ? errno : 0;
        // It dies with us; and it takes in its own orphans, so that what
        // leaves its group stays below it until its end and is swept up then.
        prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
        prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
        if (getppid() != rodic) _exit(127);
        if (e == 0 && pamet > 0) {
            const rlimit mez{pamet, pamet};
            if (setrlimit(RLIMIT_AS, &mez) != 0) e = errno;
        }
        if (e == 0 && chdir(adresar.c_str()) != 0) e = errno;
        const int nic = e == 0 ? open("/dev/null", O_WRONLY) : -1;
        if (e == 0 && nic < 0) e = errno;
        if (e == 0 && (dup2(vstup[0], 0) < 0 || dup2(vystup[1], 1) < 0 || dup2(nic, 2) < 0))
            e = errno;
        if (e == 0) {
            // Nothing else is inherited: the pipes above are close-on-exec,
            // and so is every descriptor but the three standard ones.
            // (close_range with CLOSE_RANGE_CLOEXEC, Linux 5.11 on; else one by one)
            if (syscall(SYS_close_range, 3U, ~0U, 1U << 2) != 0)
                for (int fd = 3; fd < deskriptoru; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
            struct sigaction vychozi {};
            vychozi.sa_handler = SIG_DFL;
            for (int s = 1; s < NSIG; ++s) sigaction(s, &vychozi, nullptr);
            sigset_t zadne;
            sigemptyset(&zadne);
            sigprocmask(SIG_SETMASK, &zadne, nullptr);
            execve(argv[0], argv, environ);
            e = errno;
        }
        [[maybe_unused]] const ssize_t n = write(hlaseni[1], &e, sizeof e);
        _exit(127);
    }
    // Its session is made before its exec, which the read below waits for.
    spoustec::nas_proces(pid);
    close(vstup[0]), close(vystup[1]), close(hlaseni[1]);
    int e = 0;
    ssize_t n;
    while ((n = read(hlaseni[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    close(hlaseni[0]);
    pid_ = pid;
    konec_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (konec_fd_ >= 0) fcntl(konec_fd_, F_SETFD, FD_CLOEXEC);
    do_mozku_ = vstup[1];
    z_mozku_ = vystup[0];
    if (n == static_cast<ssize_t>(sizeof e)) {
        zabij();
        return std::strerror(e);
    }
    return "";
}

bool Mozek::posli(const std::string &text) {
    const std::string radky = text + "\n";
    for (size_t hotovo = 0; hotovo < radky.size();) {
        const ssize_t n = write(do_mozku_, radky.data() + hotovo, radky.size() - hotovo);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hotovo += static_cast<size_t>(n);
    }
    return true;
}

Mozek::Cteni Mozek::cti_radek(std::string &radek, Hodiny::time_point do_kdy) {
    for (;;) {
        const size_t konec = prijato_.find('\n');
        if (konec != std::string::npos || prijato_.size() > MEZ_RADKU) {
            radek = prijato_.substr(0, std::min(konec, prijato_.size()));
            prijato_.erase(0, konec == std::string::npos ? prijato_.size() : konec + 1);
            if (!radek.empty() && radek.back() == '\r') radek.pop_back();
            return RADEK;
        }
        const long zbyva =
            std::chrono::duration_cast<std::chrono::milliseconds>(do_kdy - Hodiny::now()).count();
        if (zbyva <= 0) return CAS;
        // The brain's end counts even when a child of it keeps the pipe open:
        // its pidfd turns readable when it exits (without one, it is looked
        // at every 10 ms).
        // The manager's stop ends the wait too: the brain is killed and the
        // game abandoned.
        pollfd cekani[3] = {
            {z_mozku_, POLLIN, 0}, {nastaveni_.zastav, POLLIN, 0}, {konec_fd_, POLLIN, 0}};
        const int p = poll(cekani, konec_fd_ >= 0 ? 3 : 2,
                           static_cast<int>(std::min(zbyva + 1, konec_fd_ >= 0 ? 1000L : 10L)));
        if (p < 0 && errno != EINTR) return KONEC;
        if (p > 0 && (cekani[1].revents & POLLIN)) {
            zabij();
            throw Preruseni{};
        }
        if (p >= 0 && !(cekani[0].revents & (POLLIN | POLLHUP))) {
            siginfo_t stav{};
            if ((konec_fd_ >= 0 && (cekani[2].revents & POLLIN)) ||
                (konec_fd_ < 0 && waitid(P_PID, pid_, &stav, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                 stav.si_pid == pid_))
                return KONEC;
            continue;
        }
        if (p <= 0) continue;
        char blok[4096];
        const ssize_t n = read(z_mozku_, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return KONEC;
        prijato_.append(blok, static_cast<size_t>(n));
    }
}

// After the brain's output ended: how its process ended, waited for a
// moment; then its group is killed.
std::string Mozek::jak_skoncil() {
    siginfo_t stav{};
    const auto zacatek = Hodiny::now();
    while (ms_od(zacatek) < 200) {
        stav.si_pid = 0;
        if (waitid(P_PID, pid_, &stav, WEXITED | WNOHANG | WNOWAIT) == 0 && stav.si_pid == pid_)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string popis = "closed its output";
    if (stav.si_pid == pid_)
        popis = stav.si_code == CLD_EXITED
                    ? "exited (exit code " + std::to_string(stav.si_status) + ")"
                    : "crashed (signal " + std::to_string(stav.si_status) + ")";
    zabij();
    return popis;
}

void Mozek::zabij() {
    if (pid_ <= 0) return;
    skupine(SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    spoustec::nas_proces_skoncil(pid_);
    spoustec::zabij_sirotky();
    pid_ = -1;
    for (int *fd : {&konec_fd_, &do_mozku_, &z_mozku_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void Mozek::uspi() {
    skupine(SIGSTOP);
    uspan_ = true;
    // kill() only queues the stop: a brain still busy on another processor
    // runs on for a moment, into its opponent's time. Its own process is
    // waited for until it stops or ends, within a bound a stuck one cannot
    // stretch.
    const auto do_kdy = Hodiny::now() + std::chrono::milliseconds(500);
    for (;;) {
        siginfo_t stav{};
        if (waitid(P_PID, pid_, &stav, WSTOPPED | WEXITED | WNOHANG | WNOWAIT) != 0 ||
            stav.si_pid == pid_ || Hodiny::now() >= do_kdy)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

void Mozek::ukonci() {
    if (pid_ <= 0) return;
    if (uspan_) skupine(SIGCONT);
    posli("END");
    close(do_mozku_);
    do_mozku_ = -1;
    const auto zacatek = Hodiny::now();
    pollfd stop{nastaveni_.zastav, POLLIN, 0};
    // No grace when the manager must stop.
    while (ms_od(zacatek) < mozek_.milost_ms && !(poll(&stop, 1, 0) > 0)) {
        siginfo_t stav{};
        if (waitid(P_PID, pid_, &stav, WEXITED | WNOHANG | WNOWAIT) == 0 && stav.si_pid == pid_)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    zabij();
}

Odpoved Mozek::tahni(const Deska &deska, char strana, long zbyva_ms, bool souper_clovek) {
    Odpoved odpoved;
    const auto prohra = [&](Odpoved::Druh druh, const std::string &duvod) {
        odpoved.druh = druh;
        odpoved.duvod = duvod;
        if (druh != Odpoved::NEPLATNY) zabij();
        return odpoved;
    };
    // Reads lines up to the one that is not MESSAGE or DEBUG.
    const auto odpoved_mozku = [&](Hodiny::time_point do_kdy, std::string &radek) {
        for (;;) {
            const Cteni c = cti_radek(radek, do_kdy);
            if (c != RADEK) return c;
            // What is kept of them is bounded, however much a brain says.
            const auto pridej = [](std::string &kam, const std::string &co) {
                if (kam.size() < MEZ_ZPRAV) kam += (kam.empty() ? "" : "\n") + ukazka(co);
            };
            if (slovo(radek, "MESSAGE")) {
                pridej(odpoved.zprava, zbytek(radek, 8));
            } else if (slovo(radek, "DEBUG")) {
                if (mozek_.ladeni) pridej(odpoved.vystup, zbytek(radek, 6));
            } else if (!radek.empty()) {
                return RADEK;
            }
        }
    };
    const long limit =
        nastaveni_.zapas_ms > 0 ? std::min<long>(nastaveni_.tah_ms, zbyva_ms) : nastaveni_.tah_ms;
    std::string radek;
    if (!zacal_) {
        if (const std::string chyba = spust(); !chyba.empty())
            return prohra(Odpoved::PAD, "cannot be started: " + chyba);
        const auto zacatek = Hodiny::now();
        if (!posli("START 20")) return prohra(Odpoved::PAD, "START: " + jak_skoncil());
        const Cteni c = odpoved_mozku(
            zacatek + std::chrono::milliseconds(std::max(mozek_.start_ms, limit)), radek);
        if (c == CAS)
            return prohra(Odpoved::CAS, "no answer to START within " +
                                            std::to_string(std::max(mozek_.start_ms, limit)) +
                                            " ms");
        if (c == KONEC) return prohra(Odpoved::PAD, "START: " + jak_skoncil());
        if (radek != "OK")
            return prohra(Odpoved::NEPLATNY, "START answered \"" + ukazka(radek) + "\"");
        zacal_ = true;
        const long zapas = nastaveni_.zapas_ms;
        std::string info =
            "INFO timeout_turn " + std::to_string(nastaveni_.tah_ms) + "\nINFO timeout_match " +
            std::to_string(zapas) + "\nINFO max_memory " + std::to_string(nastaveni_.max_pamet) +
            "\nINFO time_left " + std::to_string(zbyva_ms) + "\nINFO game_type " +
            (souper_clovek ? "0" : "1") + "\nINFO rule " + (nastaveni_.presne_pet ? "1" : "0");
        if (!mozek_.slozka.empty()) info += "\nINFO folder " + mozek_.slozka;
        if (!posli(info)) return prohra(Odpoved::PAD, "INFO: " + jak_skoncil());
    } else if (uspan_) {
        skupine(SIGCONT);
        uspan_ = false;
    }

    // The stones the brain does not know yet.
    const char souper = strana == 'x' ? 'o' : 'x';
    std::vector<Pole> nove;
    bool jen_pridane = true;
    for (int x = 0; x < ROZMER; ++x)
        for (int y = 0; y < ROZMER; ++y)
            if (deska[{x, y}] != znama_[{x, y}]) {
                nove.push_back({x, y});
                jen_pridane &= znama_[{x, y}] == '-';
            }
    std::string prikaz;
    if (deska.kamenu() == 0) {
        prikaz = "BEGIN";
    } else if (jen_pridane && nove.size() == 1 && deska[nove[0]] == souper) {
        prikaz = "TURN " + text_pole(nove[0]);
    } else {
        prikaz = "BOARD";
        for (int y = 0; y < ROZMER; ++y)
            for (int x = 0; x < ROZMER; ++x)
                if (deska[{x, y}] != '-')
                    prikaz += "\n" + text_pole({x, y}) + (deska[{x, y}] == strana ? ",1" : ",2");
        prikaz += "\nDONE";
    }
    if (!posli("INFO time_left " + std::to_string(zbyva_ms)) || !posli(prikaz))
        return prohra(Odpoved::PAD, jak_skoncil());
    const auto zacatek = Hodiny::now();
    const Cteni c = odpoved_mozku(zacatek + std::chrono::milliseconds(limit), radek);
    odpoved.ms = ms_od(zacatek);
    if (c == CAS) return prohra(Odpoved::CAS, "no move within " + std::to_string(limit) + " ms");
    if (c == KONEC) return prohra(Odpoved::PAD, jak_skoncil());
    znama_ = deska;
    if (slovo(radek, "ERROR") || slovo(radek, "UNKNOWN"))
        return prohra(Odpoved::NEPLATNY, "answered \"" + ukazka(radek) + "\"");
    Pole tah;
    if (!precti_tah(radek, tah) || radek.find_first_not_of(" \t0123456789,-") != std::string::npos)
        return prohra(Odpoved::NEPLATNY, "no move in its answer \"" + ukazka(radek) + "\"");
    odpoved.tah = tah;
    if (!na_plose(tah))
        return prohra(Odpoved::NEPLATNY, "move " + text_pole(tah) + " is off the board");
    if (deska[tah] != '-')
        return prohra(Odpoved::NEPLATNY, "move " + text_pole(tah) + " is on an occupied cell");
    znama_[tah] = strana;
    if (mozek_.uspavat) uspi();
    odpoved.druh = Odpoved::TAH;
    return odpoved;
}

} // namespace

bool je_mozek(const std::string &cesta) {
    return fs::path(cesta).filename().string().rfind("pbrain-", 0) == 0;
}

std::unique_ptr<Hrac> novy_mozek(const std::string &cesta, const fs::path &adresar,
                                 const Nastaveni &nastaveni, const NastaveniMozku &mozek) {
    return std::make_unique<Mozek>(cesta, adresar, nastaveni, mozek);
}

} // namespace zapas
