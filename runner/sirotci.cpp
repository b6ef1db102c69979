#include "sirotci.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace spoustec {

namespace {

std::atomic<bool> prijima{false};
// The first thread's list of children, opened once and read again from its
// start at every sweep: a move pays one system call when nothing came.
int seznam = -1;
// One sweep at a time, so that an orphan seen is reaped by the one sweep
// that saw it, and its number cannot pass to another process meanwhile.
std::mutex zamek;
std::vector<pid_t> nase; // started here, not yet reaped

// Rounds and time one sweep may take: a process that forks without end is
// killed round after round, and what is left goes at the next sweep.
constexpr int KOL = 1000;
constexpr auto DOBA = std::chrono::seconds(2);

// The children of the first thread, running or not yet reaped.
std::optional<std::vector<pid_t>> deti_prvniho_vlakna() {
    std::string text;
    char blok[4096];
    for (;;) {
        const ssize_t n = pread(seznam, blok, sizeof blok, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        text.append(blok, static_cast<size_t>(n));
    }
    std::vector<pid_t> deti;
    pid_t pid = 0;
    bool cislo = false;
    for (const char znak : text) {
        if (znak >= '0' && znak <= '9') {
            pid = pid * 10 + (znak - '0');
            cislo = true;
        } else if (cislo) {
            deti.push_back(pid);
            pid = 0, cislo = false;
        }
    }
    if (cislo) deti.push_back(pid);
    return deti;
}

} // namespace

bool prijimej_sirotky() {
    if (prijima) return true;
    // The first thread's number is the process's.
    const std::string cesta = "/proc/self/task/" + std::to_string(getpid()) + "/children";
    seznam = open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
    if (seznam >= 0 && seznam <= 2) {
        // Not in place of a standard stream the caller was started without.
        const int vys = fcntl(seznam, F_DUPFD_CLOEXEC, 3);
        close(seznam);
        seznam = vys;
    }
    if (seznam < 0) return false;
    if (prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0) {
        close(seznam);
        seznam = -1;
        return false;
    }
    prijima = true;
    return true;
}

void nas_proces(pid_t pid) {
    if (!prijima.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> drzim(zamek);
    nase.push_back(pid);
}

void nas_proces_skoncil(pid_t pid) {
    if (!prijima.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> drzim(zamek);
    nase.erase(std::remove(nase.begin(), nase.end(), pid), nase.end());
}

void zabij_sirotky() {
    if (!prijima.load(std::memory_order_relaxed)) return;
    // Mostly nobody came: then no lock is taken.
    if (const auto deti = deti_prvniho_vlakna(); !deti || deti->empty()) return;
    std::lock_guard<std::mutex> drzim(zamek);
    const auto konec = std::chrono::steady_clock::now() + DOBA;
    for (int kolo = 0; kolo < KOL && std::chrono::steady_clock::now() < konec; ++kolo) {
        const std::optional<std::vector<pid_t>> deti = deti_prvniho_vlakna();
        if (!deti) return;
        std::vector<pid_t> sirotci;
        for (const pid_t pid : *deti)
            if (std::find(nase.begin(), nase.end(), pid) == nase.end()) sirotci.push_back(pid);
        if (sirotci.empty()) return;
        // Its group too: an unreaped child's number is its own, so a group of
        // that number can only be one it made.
        for (const pid_t pid : sirotci) kill(-pid, SIGKILL), kill(pid, SIGKILL);
        // Their children come to us as they end, for the next round.
        for (const pid_t pid : sirotci)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
    }
}

} // namespace spoustec
