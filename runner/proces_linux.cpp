#include "proces.h"

#include "sirotci.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace spoustec {

namespace {

// What the new process needs between its start and the exec, all prepared
// by the caller.
struct Start {
    const Proces &proces;
    char *const *argv;
    rlimit pamet; // of its address space; RLIM_INFINITY: none set
    pid_t rodic;  // our pid, to tell a parent that died before the death signal was set
    int chyba;    // errno of a start that failed
};

// The kernel's struct sigaction, for a disposition set without the C library.
struct Dispozice {
    void (*obsluha)(int);
    unsigned long priznaky;
    void (*navrat)();
    uint64_t maska;
};

// The new process runs in our memory, on a stack of ours, while the starting
// thread waits for its exec. So it makes system calls only, through syscall()
// or the C library's thin wrappers (async-signal-safe): no allocation, no
// lock, no stream, nothing of the library's state but errno, which is the
// waiting thread's own. Its signals are blocked until their dispositions are
// reset, so no handler of ours runs on that stack; sanitizers are kept out,
// for their runtime is library state.
__attribute__((no_sanitize("address", "undefined"))) bool priprav(const Start &start) {
    const Proces &p = start.proces;
    // Every signal back to its default: ignored ones would stay ignored
    // across the exec.
    const Dispozice vychozi{SIG_DFL, 0, nullptr, 0};
    for (int s = 1; s <= 64; ++s)
        if (s != SIGKILL && s != SIGSTOP)
            syscall(SYS_rt_sigaction, s, &vychozi, nullptr, sizeof vychozi.maska);
    if (syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 ||
        (p.sirotci && syscall(SYS_prctl, PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0))
        return false;
    if (syscall(SYS_getppid) != start.rodic) {
        errno = ESRCH;
        return false;
    }
    if (setsid() < 0 ||
        (start.pamet.rlim_max != RLIM_INFINITY &&
         syscall(SYS_prlimit64, 0, RLIMIT_AS, &start.pamet, nullptr) != 0) ||
        fchdir(p.adresar) != 0 || dup2(p.vstup, 0) != 0 || dup2(p.vystup, 1) != 1 ||
        dup2(p.chyby, 2) != 2)
        return false;
    // Whatever a library of the caller left open without close-on-exec.
    if (syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
        rlimit otevrenych{};
        syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &otevrenych);
        const rlim_t mez = std::min(otevrenych.rlim_cur, rlim_t{1} << 20);
        for (rlim_t fd = 3; fd < mez; ++fd) close(static_cast<int>(fd));
    }
    const uint64_t zadne = 0;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &zadne, nullptr, sizeof zadne);
    return true;
}

__attribute__((no_sanitize("address", "undefined"))) int zacni(void *data) {
    Start &start = *static_cast<Start *>(data);
    if (priprav(start)) execve(start.proces.program, start.argv, environ);
    // Never 0, which would pass for a start that worked.
    start.chyba = errno > 0 ? errno : EINVAL;
    _exit(127);
}

} // namespace

Spusteny spust_proces(const Proces &proces) {
    Spusteny spusteny;
    char *const sam[] = {const_cast<char *>(proces.program), nullptr};
    char *const *argv = proces.argv != nullptr ? proces.argv : sam;
    const rlim_t pamet = proces.pamet > 0 ? static_cast<rlim_t>(proces.pamet) : RLIM_INFINITY;
    Start start{proces, argv, {pamet, pamet}, getpid(), 0};
    // Its stack, used only while this thread waits for its exec.
    alignas(64) char zasobnik[32768];
    // All signals blocked in this thread, so that none is handled on the new
    // process's stack before it has reset them.
    const uint64_t vsechny = ~uint64_t{0};
    uint64_t predtim = 0;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &vsechny, &predtim, sizeof vsechny);
    pid_t pid = clone(zacni, zasobnik + sizeof zasobnik,
                      CLONE_VM | CLONE_VFORK | CLONE_PIDFD | SIGCHLD, &start, &spusteny.pidfd);
    if (pid < 0 && errno == EINVAL) {
        // A kernel without process descriptors: the caller waits without one.
        spusteny.pidfd = -1;
        pid = clone(zacni, zasobnik + sizeof zasobnik, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    }
    const int cislo = errno;
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &predtim, nullptr, sizeof predtim);
    if (pid < 0) {
        spusteny.pidfd = -1;
        spusteny.chyba = cislo;
        return spusteny;
    }
    nas_proces(pid);
    if (start.chyba != 0) {
        // It ended without its exec: reaped here, nothing of it is left.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        nas_proces_skoncil(pid);
        if (spusteny.pidfd >= 0) close(spusteny.pidfd);
        spusteny.pidfd = -1;
        spusteny.chyba = start.chyba;
        return spusteny;
    }
    spusteny.pid = pid;
    return spusteny;
}

} // namespace spoustec
