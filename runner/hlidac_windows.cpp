// The watcher of hlidac.h on Windows: the console's control handler.
#include "hlidac.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace spoustec {

namespace {

// The one watcher of the process, for the handler, which takes no argument.
std::atomic<Hlidac *> hlidac{nullptr};

// POSIX's number of SIGPIPE, the cause of a closed output here too.
constexpr int ZAVRENY_VYSTUP = 13;

HANDLE udalost(int zastav) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(zastav)); }

} // namespace

Hlidac::Hlidac(const std::string &program) {
    HANDLE zastav = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    uklizeno_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    hlidac = this;
    if (zastav == nullptr || uklizeno_ == nullptr || !SetConsoleCtrlHandler(obsluha, TRUE)) {
        std::fprintf(stderr, "%s: cannot watch for Ctrl-C (error %lu)\n", program.c_str(),
                     GetLastError());
        std::exit(1);
    }
    zastav_ = static_cast<int>(reinterpret_cast<intptr_t>(zastav));
}

// The two events stay open until the process ends: a handler running now
// may still use them.
Hlidac::~Hlidac() {
    SetConsoleCtrlHandler(obsluha, FALSE);
    hlidac = nullptr;
    // A close waiting in the handler may end the process now.
    SetEvent(uklizeno_);
}

int __stdcall Hlidac::obsluha(unsigned long co) {
    Hlidac *h = hlidac;
    if (h == nullptr) return FALSE;
    switch (co) {
    case CTRL_C_EVENT:
        h->zastav_kvuli(SIGINT);
        return TRUE;
    case CTRL_BREAK_EVENT:
        h->zastav_kvuli(SIGBREAK);
        return TRUE;
    default:
        // The console closed, or the session ends: Windows ends the process
        // when this returns (or after some seconds), so the run's cleanup
        // is waited for here.
        h->zastav_kvuli(SIGTERM);
        WaitForSingleObject(h->uklizeno_, INFINITE);
        return TRUE;
    }
}

void Hlidac::zastav_kvuli(int signal) {
    int zadny = 0;
    signal_.compare_exchange_strong(zadny, signal);
    pridej_udalost(zastav_);
}

bool Hlidac::odesli_vystup() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    if (errno == EPIPE) zastav_kvuli(ZAVRENY_VYSTUP);
    return false;
}

// A console program ended by Ctrl-C, Ctrl-Break or the console's close
// leaves STATUS_CONTROL_C_EXIT; a closed output has no such code there and
// ends the run as a failed output.
void Hlidac::skonci_signalem() const {
    const int s = signal_;
    if (s == 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(s == ZAVRENY_VYSTUP ? 1 : static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void pridej_udalost(int fd) { SetEvent(udalost(fd)); }

void vyber_udalosti(int fd) { ResetEvent(udalost(fd)); }

bool zastaveno_do(int zastav, long ms) {
    if (zastav < 0) {
        Sleep(static_cast<DWORD>(std::max(ms, 0L)));
        return false;
    }
    return WaitForSingleObject(udalost(zastav), static_cast<DWORD>(std::max(ms, 0L))) ==
           WAIT_OBJECT_0;
}

} // namespace spoustec
