// The start of proces.h on a POSIX system without Linux's clone, pidfd and
// close_range (macOS, the BSDs), and on Linux when the build asks for it
// (GOMOKU_PROCES=posix), so that the suite runs it there too.
//
// fork(), not posix_spawn: no spawn attribute sets the memory limit of the
// new process alone. The child makes async-signal-safe calls only, as the
// child of a threaded program must, and tells why a start failed through a
// close-on-exec pipe that its exec closes. Where Linux's prctl is there, the
// death signal and the subreaper hold as on the Linux start; elsewhere a
// process outlives a caller killed by SIGKILL, and its orphans go to init.
#include "proces.h"

#include "sirotci.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

extern char **environ;

namespace spoustec {

namespace {

// Every descriptor from od up, where the C library has no closefrom.
void zavri_od(int od) {
#if defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__) ||                         \
    (defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34))
    closefrom(od);
#else
    rlimit otevrenych{};
    getrlimit(RLIMIT_NOFILE, &otevrenych);
    const rlim_t mez = std::min(otevrenych.rlim_cur, rlim_t{1} << 20);
    for (rlim_t fd = static_cast<rlim_t>(od); fd < mez; ++fd) close(static_cast<int>(fd));
#endif
}

// The child, between fork and exec; false with errno set. The report ends
// up as descriptor 3, close-on-exec, the only one above the streams.
bool priprav(const Proces &p, const rlimit &pamet, pid_t rodic, int hlaseni) {
    struct sigaction vychozi {};
    vychozi.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        if (s != SIGKILL && s != SIGSTOP) sigaction(s, &vychozi, nullptr);
#if defined(__linux__)
    if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 ||
        (p.sirotci && prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0))
        return false;
#endif
    if (getppid() != rodic) {
        errno = ESRCH;
        return false;
    }
    if (setsid() < 0 || (pamet.rlim_max != RLIM_INFINITY && setrlimit(RLIMIT_AS, &pamet) != 0) ||
        fchdir(p.adresar) != 0 || dup2(p.vstup, 0) != 0 || dup2(p.vystup, 1) != 1 ||
        dup2(p.chyby, 2) != 2)
        return false;
    if (hlaseni != 3 && dup2(hlaseni, 3) != 3) return false;
    if (fcntl(3, F_SETFD, FD_CLOEXEC) != 0) return false;
    zavri_od(4);
    return true;
}

[[noreturn]] void zacni(const Proces &p, char *const *argv, const rlimit &pamet, pid_t rodic,
                        int hlaseni) {
    if (priprav(p, pamet, rodic, hlaseni)) {
        sigset_t zadne;
        sigemptyset(&zadne);
        sigprocmask(SIG_SETMASK, &zadne, nullptr);
        execve(p.program, argv, environ);
        hlaseni = 3;
    }
    const int chyba = errno > 0 ? errno : EINVAL;
    (void)!write(hlaseni, &chyba, sizeof chyba);
    _exit(127);
}

} // namespace

Spusteny spust_proces(const Proces &proces) {
    Spusteny spusteny;
    char *const sam[] = {const_cast<char *>(proces.program), nullptr};
    char *const *argv = proces.argv != nullptr ? proces.argv : sam;
    const rlim_t mez = proces.pamet > 0 ? static_cast<rlim_t>(proces.pamet) : RLIM_INFINITY;
    const rlimit pamet{mez, mez};
    int hlaseni[2];
    if (!roura(hlaseni)) {
        spusteny.chyba = errno;
        return spusteny;
    }
    // All signals blocked in this thread, so that the child runs none of our
    // handlers before it has reset them.
    sigset_t vsechny, predtim;
    sigfillset(&vsechny);
    pthread_sigmask(SIG_SETMASK, &vsechny, &predtim);
    const pid_t rodic = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(hlaseni[0]);
        zacni(proces, argv, pamet, rodic, hlaseni[1]);
    }
    const int cislo = errno;
    pthread_sigmask(SIG_SETMASK, &predtim, nullptr);
    close(hlaseni[1]);
    if (pid < 0) {
        close(hlaseni[0]);
        spusteny.chyba = cislo;
        return spusteny;
    }
    nas_proces(pid);
    // Nothing to read: the exec closed the pipe. Else the child's errno.
    int chyba = 0;
    ssize_t n;
    while ((n = read(hlaseni[0], &chyba, sizeof chyba)) < 0 && errno == EINTR) {
    }
    close(hlaseni[0]);
    if (n > 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        nas_proces_skoncil(pid);
        spusteny.chyba = chyba != 0 ? chyba : EINVAL;
        return spusteny;
    }
    spusteny.pid = pid;
    return spusteny;
}

} // namespace spoustec
