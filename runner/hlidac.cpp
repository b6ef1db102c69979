/*
 * Turns stop signals and a vanished reader of standard output into one recorded cause and one
 * readable descriptor. The constructor blocks the signals before it starts the watcher thread,
 * which sleeps in poll until a signal, a closed pipe or the destructor's event wakes it. Waits
 * elsewhere sleep on the stop event through zastaveno_do, and skonci_signalem later turns the
 * recorded cause into the way the process ends.
 */
#include "hlidac.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace spoustec {

namespace {

sigset_t zastavujici() {
    sigset_t signaly;
    sigemptyset(&signaly);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signaly, s);
    return signaly;
}

} // namespace

Hlidac::Hlidac(const std::string &program) {
    const sigset_t signaly = zastavujici();
    pthread_sigmask(SIG_BLOCK, &signaly, nullptr);
    // A write to a closed pipe fails with EPIPE instead of ending the process
    // before its cleanup; engines start with every signal at its default.
    std::signal(SIGPIPE, SIG_IGN);
    // Engines are waited for by their pid, which an ignored SIGCHLD forbids.
    std::signal(SIGCHLD, SIG_DFL);
    signaly_ = signalfd(-1, &signaly, SFD_CLOEXEC);
    zastav_ = eventfd(0, EFD_CLOEXEC);
    konec_ = eventfd(0, EFD_CLOEXEC);
    if (signaly_ < 0 || zastav_ < 0 || konec_ < 0) {
        std::perror((program + ": cannot watch for signals").c_str());
        std::exit(1);
    }
    vlakno_ = std::thread([this] { hlidej(); });
}

Hlidac::~Hlidac() {
    // The watcher polls these descriptors, so it is woken and joined before they are closed.
    pridej_udalost(konec_);
    vlakno_.join();
    close(signaly_);
    close(zastav_);
    close(konec_);
}

void Hlidac::hlidej() {
    struct stat stav;
    // Only a pipe or socket is watched; for other outputs the entry gets descriptor -1, which poll
    // skips.
    bool roura = fstat(1, &stav) == 0 && (S_ISFIFO(stav.st_mode) || S_ISSOCK(stav.st_mode));
    for (;;) {
        // With no events asked, a pipe reports only POLLERR: its reader is gone.
        pollfd cekani[3] = {{signaly_, POLLIN, 0}, {konec_, POLLIN, 0}, {roura ? 1 : -1, 0, 0}};
        if (poll(cekani, 3, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (cekani[1].revents) return;
        if (cekani[0].revents) {
            signalfd_siginfo info;
            if (read(signaly_, &info, sizeof info) == sizeof info)
                zastav_kvuli(static_cast<int>(info.ssi_signo));
        }
        if (cekani[2].revents & (POLLERR | POLLHUP)) {
            zastav_kvuli(SIGPIPE);
            // The error condition persists, so polling the pipe again would return at once and
            // spin.
            roura = false;
        }
    }
}

void Hlidac::zastav_kvuli(int signal) {
    int zadny = 0;
    // The cause is stored before the event is raised, so a woken waiter finds it set. SIGINT
    // followed by SIGPIPE stays SIGINT.
    signal_.compare_exchange_strong(zadny, signal);
    pridej_udalost(zastav_);
}

bool Hlidac::odesli_vystup() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    if (errno == EPIPE) zastav_kvuli(SIGPIPE);
    return false;
}

void Hlidac::skonci_signalem() const {
    const int s = signal_;
    if (s == 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(s, SIG_DFL);
    sigset_t jen;
    sigemptyset(&jen);
    sigaddset(&jen, s);
    // A blocked signal stays pending here and is delivered by the unblocking below. Should the
    // process survive that, it exits with 128 + s, 130 for SIGINT.
    std::raise(s);
    pthread_sigmask(SIG_UNBLOCK, &jen, nullptr);
    _exit(128 + s);
}

void pridej_udalost(int fd) {
    const uint64_t jedna = 1;
    while (write(fd, &jedna, sizeof jedna) < 0 && errno == EINTR) {
    }
}

void vyber_udalosti(int fd) {
    uint64_t hodnota;
    // On a blocking eventfd with a count of zero, this read waits until one is raised.
    while (read(fd, &hodnota, sizeof hodnota) < 0 && errno == EINTR) {
    }
}

bool zastaveno_do(int zastav, long ms) {
    const auto konec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const long zbyva =
            std::max(0L, static_cast<long>(std::chrono::ceil<std::chrono::milliseconds>(
                                               konec - std::chrono::steady_clock::now())
                                               .count()));
        // poll passes over a missing descriptor and only sleeps.
        pollfd stop{zastav, POLLIN, 0};
        // Long waits go in slices of a day to fit poll's int: 100000000 ms sleeps 86400000, then
        // about 13600000.
        const int n = poll(&stop, 1, static_cast<int>(std::min(zbyva, 86400000L)));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
        if (n == 0 && zbyva <= 86400000L) return false;
    }
}

} // namespace spoustec
