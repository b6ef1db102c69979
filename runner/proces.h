// The one start of an engine's or a brain's process (Linux), on which every
// guarantee against a hostile one rests:
//
// - it inherits nothing but its three standard streams (every descriptor of
//   ours is close-on-exec, and the start closes whatever a library left open),
//   every signal at its default and none blocked;
// - it starts in a session of its own, so a new process group that it leads
//   (its group can be killed as one; no terminal can stop it or be read);
// - it dies with the thread that started it, even when the caller is killed
//   (PR_SET_PDEATHSIG, checked against a parent that died first);
// - a memory limit (RLIMIT_AS) holds from its first instruction;
// - optionally it takes in its own orphans (PR_SET_CHILD_SUBREAPER);
// - it is registered as ours (sirotci.h): the sweep of orphans leaves it be.
//
// No fork() of the caller: a threaded manager with a large heap would have its
// page tables copied and faulted in for every start. The process is made with
// clone(CLONE_VM | CLONE_VFORK) on a small stack instead, and the starting
// thread waits until the exec.
//
// The same start on Windows, where a Job Object stands in for the process
// group, the death signal and the sweep of orphans:
//
// - it inherits nothing but its three standard handles (handed over by an
//   explicit list, PROC_THREAD_ATTRIBUTE_HANDLE_LIST);
// - it leads a new process group and gets no console window of its own, so
//   that a Ctrl-C at our console never reaches it;
// - it is started suspended and put into a job of its own before its first
//   instruction: everything it starts stays in the job (no breakaway), the
//   memory limit is the job's, a crash ends it without a dialog box, and the
//   job dies when its last handle is closed, so when we end, however we end;
// - its command line is quoted by the rules of the C runtime's parser, so
//   every argument reaches it as it was.
#pragma once

#ifdef _WIN32

#include <string>
#include <windows.h>

namespace spoustec {

struct Proces {
    // The program, as an absolute UTF-8 path: no search is made for it.
    const char *program = nullptr;
    // Its arguments in UTF-8, argv[0] first, ending with nullptr; nullptr:
    // the program alone, as its own argv[0].
    char *const *argv = nullptr;
    // Its working directory, a UTF-8 path.
    const char *adresar = nullptr;
    // Handles of ours that become its standard input, output and error;
    // they need not be inheritable (the start lends it copies).
    HANDLE vstup = INVALID_HANDLE_VALUE, vystup = INVALID_HANDLE_VALUE,
           chyby = INVALID_HANDLE_VALUE;
    // Bytes of committed memory its job may take, or 0 for no limit (long
    // has 32 bits here).
    long long pamet = 0;
};

struct Spusteny {
    // The running process and its job (kill-on-close), both the caller's to
    // close (zavri_spusteny); nullptr when it could not be started.
    HANDLE proces = nullptr, uloha = nullptr;
    DWORD pid = 0;
    // GetLastError() of a start that failed.
    DWORD chyba = 0;
};

Spusteny spust_proces(const Proces &proces);

// Kills everything in its job, waits for the process (at most 10 s) and
// closes both handles.
void zavri_spusteny(Spusteny &spusteny);

// The command line of these arguments, each one quoted where the C runtime's
// parser would split or unescape it (UTF-8).
std::string prikazova_radka(char *const *argv);

// An anonymous pipe, neither end inheritable; false with GetLastError().
bool roura(HANDLE konce[2]);

// The NUL device, opened once for reading and once for writing;
// INVALID_HANDLE_VALUE on failure.
HANDLE nul(bool zapis);

// A Windows error code in words (UTF-8, no line end).
std::string popis_chyby(DWORD kod);

} // namespace spoustec

#else

#include <sys/types.h>

namespace spoustec {

struct Proces {
    // The program, as an absolute path: it is run after the change of directory.
    const char *program = nullptr;
    // Its arguments, argv[0] first, ending with nullptr; nullptr: the program
    // alone, as its own argv[0].
    char *const *argv = nullptr;
    // Its working directory, an open descriptor (O_PATH is enough).
    int adresar = -1;
    // Descriptors of ours that become its standard input, output and error;
    // none of them 0, 1 or 2 (nad_standardni).
    int vstup = -1, vystup = -1, chyby = -1;
    // Bytes of address space it may take, or 0 for no limit.
    long long pamet = 0;
    // It takes in its own orphans, so that what leaves its group stays below
    // it until it ends, and comes to us then.
    bool sirotci = false;
};

struct Spusteny {
    // Running, registered as ours until nas_proces_skoncil; -1 when it could
    // not be started (nothing is left to reap then).
    pid_t pid = -1;
    // Its process descriptor, close-on-exec, where the kernel gives one: the
    // caller's to close.
    int pidfd = -1;
    // errno of a start that failed, in the new process or before it.
    int chyba = 0;
};

Spusteny spust_proces(const Proces &proces);

// A descriptor moved above the three standard streams, which a caller
// started without them could otherwise lend it; -1 on failure.
int nad_standardni(int fd);

// A pipe, both ends close-on-exec and above the standard streams; false
// with errno when it cannot be made.
bool roura(int konce[2]);

// /dev/null, opened once for reading (O_RDONLY) and once for writing
// (O_WRONLY), above the standard streams and close-on-exec; -1 on failure.
int dev_null(int rezim);

} // namespace spoustec

#endif
