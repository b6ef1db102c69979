// The one start of engines and brains (runner/proces.h), as each of its two
// users asks for it: what the new process inherits, where it runs, what holds
// it, and the reason in words when it cannot start.
#include "support.h"

#include "proces.h"
#include "sirotci.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Reports, into "report" in its working directory, what its three streams
// are, whether any signal is ignored or blocked, whether it leads a session
// and a group of its own, its address-space limit, and where an orphan of its
// own goes.
const char *const HLASENI = R"sh(#!/bin/sh
s0=$(readlink /proc/$$/fd/0) s1=$(readlink /proc/$$/fd/1) s2=$(readlink /proc/$$/fd/2)
exec > report 2>&1
for s in "0 $s0" "1 $s1" "2 $s2"; do
  case $s in
    *pipe:*) echo "${s%% *} pipe" ;;
    *) echo "$s" ;;
  esac
done
# Read with builtins only: while a command runs, the shell blocks its own
# signals around the vfork that starts it, and a grep could see that.
while read -r k v; do
  case $k in SigBlk: | SigIgn:) printf '%s\t%s\n' "$k" "$v" ;; esac
done < /proc/$$/status
read -r pid comm state ppid pgrp sid rest < /proc/$$/stat
[ "$sid" = $$ ] && [ "$pgrp" = $$ ] && echo "leads its session"
grep 'Max address space' /proc/$$/limits | sed 's/  */ /g; s/ $//'
(sleep 30 & echo $! > orphan)
read -r pid comm state ppid rest < /proc/$(cat orphan)/stat
[ "$ppid" = $$ ] && echo "takes in its orphans" || echo "leaves its orphans"
kill $(cat orphan)
)sh";

void cekej(pid_t pid, int *stav = nullptr) {
    while (waitpid(pid, stav, 0) < 0 && errno == EINTR) {
    }
    spoustec::nas_proces_skoncil(pid);
}

class ProcessStart : public ::testing::Test {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        adresar_fd_ = open(adresar_.cesta().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(adresar_fd_, 3);
    }
    void TearDown() override {
        close(adresar_fd_);
        // Nothing of a start is left to reap.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    std::string skript(const std::string &jmeno, const std::string &telo) {
        const std::string cesta = adresar_.soubor(jmeno);
        zapis_soubor(cesta, telo);
        chmod(cesta.c_str(), 0700);
        return cesta;
    }
    Adresar adresar_;
    int adresar_fd_ = -1;
};

TEST_F(ProcessStart, EachUseGetsItsStreamsLimitAndOrphansAndSignalsStartClean) {
    struct Pripad {
        const char *jmeno;
        bool vstup_roura, chyby_roura, sirotci;
        long pamet;
        const char *hlaseni;
    };
    // The file engine: input from /dev/null, its output and error into one
    // pipe, orphans left to the manager; the pipe brain: its commands on a
    // pipe, its error into /dev/null, a memory limit, its own orphans kept.
    const Pripad pripady[] = {
        {"file engine", false, true, false, 0,
         "0 /dev/null\n1 pipe\n2 pipe\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n"
         "leads its session\nMax address space unlimited unlimited bytes\nleaves its orphans\n"},
        {"pipe brain", true, false, true, 100 << 20,
         "0 pipe\n1 pipe\n2 /dev/null\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n"
         "leads its session\nMax address space 104857600 104857600 bytes\n"
         "takes in its orphans\n"},
    };
    const std::string program = skript("report-start", HLASENI);
    // What the caller ignores and blocks must not reach the new process.
    std::signal(SIGUSR1, SIG_IGN);
    sigset_t blokovane, predtim;
    sigemptyset(&blokovane);
    sigaddset(&blokovane, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &blokovane, &predtim);
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        std::remove(adresar_.soubor("report").c_str());
        int vstup[2], vystup[2];
        ASSERT_TRUE(spoustec::roura(vstup));
        ASSERT_TRUE(spoustec::roura(vystup));
        spoustec::Proces co;
        co.program = program.c_str();
        co.adresar = adresar_fd_;
        co.vstup = p.vstup_roura ? vstup[0] : spoustec::dev_null(O_RDONLY);
        co.vystup = vystup[1];
        co.chyby = p.chyby_roura ? vystup[1] : spoustec::dev_null(O_WRONLY);
        co.pamet = p.pamet;
        co.sirotci = p.sirotci;
        const spoustec::Spusteny s = spoustec::spust_proces(co);
        for (const int fd : {vstup[0], vstup[1], vystup[0], vystup[1]}) close(fd);
        ASSERT_GT(s.pid, 0) << std::strerror(s.chyba);
        EXPECT_EQ(s.chyba, 0);
#ifdef GOMOKU_PROCES_POSIX
        // The portable start gives no process descriptor.
        EXPECT_EQ(s.pidfd, -1);
#else
        EXPECT_GE(s.pidfd, 0);
        EXPECT_EQ(fcntl(s.pidfd, F_GETFD), FD_CLOEXEC);
#endif
        int stav = 0;
        cekej(s.pid, &stav);
        close(s.pidfd);
        EXPECT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << stav;
        EXPECT_EQ(precti_soubor(adresar_.soubor("report")), p.hlaseni);
    }
    pthread_sigmask(SIG_SETMASK, &predtim, nullptr);
    std::signal(SIGUSR1, SIG_DFL);
}

TEST_F(ProcessStart, NothingButTheThreeStreamsIsInherited) {
    // A descriptor a careless library left without close-on-exec, and one
    // with it.
    const int bez = open("/dev/null", O_RDONLY);
    const int s_nim = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(bez, 3);
    ASSERT_GE(s_nim, 3);
    const std::string seznam = adresar_.soubor("fds");
    setenv("GOMOKU_TEST_FDS", seznam.c_str(), 1);
    spoustec::Proces co;
    co.program = GOMOKU_TEST_FDS;
    co.adresar = adresar_fd_;
    co.vstup = spoustec::dev_null(O_RDONLY);
    co.vystup = co.chyby = spoustec::dev_null(O_WRONLY);
    const spoustec::Spusteny s = spoustec::spust_proces(co);
    unsetenv("GOMOKU_TEST_FDS");
    close(bez), close(s_nim);
    ASSERT_GT(s.pid, 0) << std::strerror(s.chyba);
    cekej(s.pid);
    close(s.pidfd);
    EXPECT_EQ(precti_soubor(seznam), "0 1 2\n");
}

TEST_F(ProcessStart, TheProcessDiesWithTheThreadThatStartedIt) {
    const std::string program = skript("sleeper", "#!/bin/sh\nexec sleep 30\n");
    spoustec::Spusteny s;
    std::thread([&] {
        spoustec::Proces co;
        co.program = program.c_str();
        co.adresar = adresar_fd_;
        co.vstup = spoustec::dev_null(O_RDONLY);
        co.vystup = co.chyby = spoustec::dev_null(O_WRONLY);
        s = spoustec::spust_proces(co);
    }).join();
    ASSERT_GT(s.pid, 0) << std::strerror(s.chyba);
    int stav = 0;
    cekej(s.pid, &stav);
    close(s.pidfd);
    EXPECT_TRUE(WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL) << stav;
}

TEST_F(ProcessStart, AStartThatFailsSaysWhyAndLeavesNothing) {
    struct Pripad {
        const char *jmeno, *duvod;
    };
    const Pripad pripady[] = {
        {"missing", "No such file or directory"},
        {"not-executable", "Permission denied"},
        {"not-a-directory", "Not a directory"},
    };
    skript("not-a-directory", "#!/bin/sh\nexit 0\n");
    zapis_soubor(adresar_.soubor("not-executable"), "#!/bin/sh\nexit 0\n");
    const int soubor = open(adresar_.soubor("not-a-directory").c_str(), O_PATH | O_CLOEXEC);
    ASSERT_GE(soubor, 3);
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        const std::string program = adresar_.soubor(p.jmeno);
        spoustec::Proces co;
        co.program = program.c_str();
        // The last runs in place of its working directory.
        co.adresar = std::strcmp(p.jmeno, "not-a-directory") == 0 ? soubor : adresar_fd_;
        co.vstup = spoustec::dev_null(O_RDONLY);
        co.vystup = co.chyby = spoustec::dev_null(O_WRONLY);
        const spoustec::Spusteny s = spoustec::spust_proces(co);
        EXPECT_EQ(s.pid, -1);
        EXPECT_EQ(s.pidfd, -1);
        EXPECT_STREQ(std::strerror(s.chyba), p.duvod);
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    }
    close(soubor);
}

} // namespace
