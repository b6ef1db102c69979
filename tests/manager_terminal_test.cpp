// The manager and the bridge run in a terminal, as a person runs them: each
// the leader of a session on a pseudo-terminal of its own, in the terminal's
// foreground group. Their engines must play there as anywhere else, even
// ones that turn on job control or read the terminal: a process of another
// group of the terminal's session that does either is stopped by the system.
#include "support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#if !defined(GOMOKU_MATCH) || !defined(PBRAIN)
#error "GOMOKU_MATCH and PBRAIN must name the built manager and bridge"
#endif

namespace fs = std::filesystem;

namespace {

using Hodiny = std::chrono::steady_clock;

// A program on a pseudo-terminal of its own, in raw mode: what is sent is
// neither echoed nor changed, and what it prints comes back as it printed it.
class Terminal {
  public:
    Terminal(std::vector<std::string> argv, const std::vector<std::string> &prostredi,
             const std::string &adresar) {
        std::vector<char *> slova;
        for (std::string &slovo : argv) slova.push_back(slovo.data());
        slova.push_back(nullptr);
        termios rezim{};
        cfmakeraw(&rezim);
        pid_ = forkpty(&pty_, nullptr, &rezim, nullptr);
        if (pid_ < 0) chyba_ = std::string("cannot open a pseudo-terminal: ") + strerror(errno);
        if (pid_ == 0) {
            for (const std::string &promenna : prostredi) {
                const size_t rovna = promenna.find('=');
                setenv(promenna.substr(0, rovna).c_str(), promenna.substr(rovna + 1).c_str(), 1);
            }
            if (chdir(adresar.c_str()) != 0) _exit(126);
            execv(slova[0], slova.data());
            _exit(127);
        }
    }
    ~Terminal() {
        if (pid_ > 0 && !skoncil_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (pty_ >= 0) close(pty_);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Why it could not start, or "".
    const std::string &chyba() const { return chyba_; }
    // Everything it printed so far.
    const std::string &vystup() const { return vystup_; }

    void posli(const std::string &radek) {
        const std::string data = radek + "\n";
        ASSERT_EQ(write(pty_, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    }

    // The next line it prints (without CR LF), or nothing within the time.
    std::optional<std::string> radek(int ms = 10000) {
        const auto konec = Hodiny::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (const size_t lf = prijato_.find('\n'); lf != std::string::npos) {
                std::string radek = prijato_.substr(0, lf);
                prijato_.erase(0, lf + 1);
                if (!radek.empty() && radek.back() == '\r') radek.pop_back();
                return radek;
            }
            if (!cti(konec)) return std::nullopt;
        }
    }

    // Reads all it prints until it ends: its wait status, or nothing when it
    // is still running after the time (then it is killed).
    std::optional<int> pockej(int ms) {
        const auto konec = Hodiny::now() + std::chrono::milliseconds(ms);
        while (cti(konec)) {
        }
        int stav = 0;
        for (;;) {
            if (waitpid(pid_, &stav, WNOHANG) == pid_) {
                skoncil_ = true;
                return stav;
            }
            if (Hodiny::now() > konec) return std::nullopt;
            usleep(2000);
        }
    }

  private:
    // Reads what comes before the time; false at the end of the terminal's
    // output (all its users have closed it) or at the time.
    bool cti(Hodiny::time_point konec) {
        const auto zbyva =
            std::chrono::duration_cast<std::chrono::milliseconds>(konec - Hodiny::now());
        pollfd cekani{pty_, POLLIN, 0};
        if (zbyva.count() <= 0 || poll(&cekani, 1, static_cast<int>(zbyva.count())) <= 0)
            return false;
        char blok[4096];
        const ssize_t n = read(pty_, blok, sizeof blok);
        if (n <= 0) return n < 0 && errno == EINTR;
        prijato_.append(blok, static_cast<size_t>(n));
        vystup_.append(blok, static_cast<size_t>(n));
        return true;
    }

    int pty_ = -1;
    pid_t pid_ = -1;
    bool skoncil_ = false;
    std::string chyba_, prijato_, vystup_;
};

// What engines do to the terminal they were started from: each, run from a
// terminal in a group of its own, is stopped there and never moves.
const std::vector<std::pair<std::string, std::string>> DOTEKY = {
    // A shell turns on job control and runs a job in the background.
    {"jobs", "set -m; sleep 0 & wait $!"},
    // It reads a line from its terminal, where nobody types.
    {"reader", "read -r radek </dev/tty"},
};

class InATerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(prace_);
        fs::create_directory(tmp_);
    }
    void TearDown() override {
        const std::vector<int> procesy = znacka_.zbyle();
        EXPECT_TRUE(procesy.empty()) << procesy.size() << " engine processes left";
    }
    // A script that touches the terminal, quietly, then becomes the program.
    std::string skript(const std::string &jmeno, const std::string &dotek,
                       const std::string &program) {
        return zapis_skript(adresar_.soubor(jmeno), "export " + znacka_.promenna() + "\n{ " +
                                                        dotek + "; } >/dev/null 2>&1\nexec '" +
                                                        program + "'");
    }
    std::vector<std::string> prostredi() const { return {znacka_.promenna(), "TMPDIR=" + tmp_}; }

    // A game of the player against the engine, under the manager in a terminal.
    void hraj_zapas(const std::string &hrac) {
        SCOPED_TRACE(hrac);
        const std::string slozka = adresar_.soubor("records-" + fs::path(hrac).filename().string());
        Terminal terminal({GOMOKU_MATCH, hrac, GOMOKU_MOVE, "--opening", "none", "--turn-ms",
                           "3000", "--no-color", "--delay-ms", "0", "--workdir", prace_, "--save",
                           slozka},
                          prostredi(), adresar_.cesta());
        ASSERT_EQ(terminal.chyba(), "");
        const std::optional<int> stav = terminal.pockej(120000);
        ASSERT_TRUE(stav) << "still running: " << terminal.vystup();
        EXPECT_TRUE(WIFEXITED(*stav) && WEXITSTATUS(*stav) == 0) << terminal.vystup();
        EXPECT_FALSE(obsahuje(terminal.vystup(), "lose")) << terminal.vystup();
        const std::string zaznam = slozka + "/game-001.psq";
        ASSERT_TRUE(fs::exists(zaznam)) << terminal.vystup();
        EXPECT_EQ(zkontroluj_zaznam(precti_soubor(zaznam), true), "");
        EXPECT_TRUE(fs::is_empty(prace_)) << "a working directory was left";
    }

    // Three moves of the bridge in a terminal, the engine given as its GOMOKU_MOVE.
    void hraj_mostem(const std::string &engine) {
        SCOPED_TRACE(engine);
        std::vector<std::string> prostredi = this->prostredi();
        prostredi.push_back("GOMOKU_MOVE=" + engine);
        Terminal most({PBRAIN}, prostredi, adresar_.cesta());
        ASSERT_EQ(most.chyba(), "");
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        most.posli("INFO timeout_turn 3000");
        Kresba kresba = prazdna_kresba();
        std::string prikaz = "BEGIN";
        for (const auto &[sx, sy] : {std::pair{-1, -1}, {9, 9}, {11, 11}}) {
            if (sx >= 0) {
                // The opponent's move, on a cell still empty.
                const int px = kresba[sy][sx] == '-' ? sx : sx + 1;
                kresba[sy][px] = 'o';
                prikaz = "TURN " + std::to_string(px) + "," + std::to_string(sy);
            }
            const std::optional<std::string> ocekavany =
                spust_engine(soubor_plochy(kresba, "\r\n"), "x\r\n").tah;
            ASSERT_TRUE(ocekavany);
            most.posli(prikaz);
            const std::optional<std::string> zprava = most.radek();
            ASSERT_TRUE(zprava && zprava->rfind("MESSAGE gomoku-move: ", 0) == 0)
                << zprava.value_or("nothing") << " after " << prikaz;
            const std::optional<std::string> tah = most.radek();
            ASSERT_EQ(tah, ocekavany) << "after " << prikaz;
            const auto pole = tah_z_textu(*tah);
            ASSERT_TRUE(pole);
            kresba[pole->second][pole->first] = 'x';
        }
        most.posli("END");
        const std::optional<int> stav = most.pockej(10000);
        ASSERT_TRUE(stav) << "still running after END";
        EXPECT_TRUE(WIFEXITED(*stav) && WEXITSTATUS(*stav) == 0);
        EXPECT_TRUE(fs::is_empty(tmp_)) << "a working directory was left";
    }

    Adresar adresar_;
    Znacka znacka_;
    const std::string prace_ = adresar_.soubor("work");
    const std::string tmp_ = adresar_.soubor("tmp");
};

// A file engine and a pipe brain that touch the terminal each play a whole
// game against the engine: it ends in five in a row or a full board, never
// in a loss on time.
TEST_F(InATerminal, TheManagersEnginesAndBrainsPlayTheirMoves) {
    for (const auto &[jmeno, dotek] : DOTEKY) {
        hraj_zapas(skript(jmeno, dotek, GOMOKU_MOVE));
        hraj_zapas(skript("pbrain-" + jmeno, dotek, PBRAIN));
    }
}

// The bridge in a terminal, its engine one that touches the terminal: it
// answers every move as the engine run directly does.
TEST_F(InATerminal, TheBridgesEnginePlaysItsMoves) {
    for (const auto &[jmeno, dotek] : DOTEKY) hraj_mostem(skript(jmeno, dotek, GOMOKU_MOVE));
}

} // namespace
