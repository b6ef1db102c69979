// The pipe-protocol bridge driven as a manager drives it: commands down one
// pipe, answers up the other. Every move it answers must be the move that
// gomoku-move writes for the same position when run directly.
//
// The bridge is the built one, or the command in GOMOKU_PBRAIN (such as the
// Windows build under Wine). Running another engine (GOMOKU_MOVE) is for
// POSIX systems only, so the tests of fake engines skip a Windows bridge.
#include "support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef PBRAIN
#error "PBRAIN must name the built bridge"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> prikaz_mostu() { return slova_prikazu("GOMOKU_PBRAIN", PBRAIN); }

bool most_pro_windows() {
    const std::string program = prikaz_mostu().back();
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

#define JEN_POSIX()                                                                                \
    if (most_pro_windows()) GTEST_SKIP() << "another engine runs on POSIX systems only"

// How a bridge is started.
struct SpusteniMostu {
    std::optional<std::string> engine; // GOMOKU_MOVE; none: the bridge decides in-process
    std::string konec_radku = "\r\n";
    std::string adresar;             // where it starts; empty: here
    std::vector<std::string> prikaz; // empty: prikaz_mostu()
    std::string tmpdir;              // its TMPDIR; empty: a scratch directory of its own
};

// A running bridge in a process group of its own, its TMPDIR a scratch
// directory that must be empty whenever no move is running.
class Most {
  public:
    explicit Most(SpusteniMostu spusteni = {})
        : tmpdir_(spusteni.tmpdir.empty() ? tmp_.cesta() : spusteni.tmpdir),
          konec_radku_(spusteni.konec_radku) {
        int vstup[2], vystup[2];
        if (pipe2(vstup, O_CLOEXEC) != 0 || pipe2(vystup, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        Start start;
        start.argv = spusteni.prikaz.empty() ? prikaz_mostu() : spusteni.prikaz;
        start.adresar = spusteni.adresar;
        start.vstup = vstup[0];
        start.vystup = vystup[1];
        start.prostredi = {spusteni.engine ? "GOMOKU_MOVE=" + *spusteni.engine : "GOMOKU_MOVE",
                           "TMPDIR=" + tmpdir_};
        start.skupina = true;
        pid_ = spust(start);
        close(vstup[0]);
        close(vystup[1]);
        do_mostu_ = vstup[1];
        z_mostu_ = vystup[0];
    }
    ~Most() {
        if (do_mostu_ >= 0) close(do_mostu_);
        if (z_mostu_ >= 0) close(z_mostu_);
        if (pid_ > 0 && !skoncil_) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Most(const Most &) = delete;
    Most &operator=(const Most &) = delete;

    pid_t pid() const { return pid_; }
    // Nothing in TMPDIR, but what Wine itself keeps there for a Windows bridge.
    bool tmp_prazdny() const {
        for (const auto &polozka : fs::directory_iterator(tmpdir_))
            if (!most_pro_windows() || polozka.path().filename().string().rfind("wine-", 0) != 0)
                return false;
        return true;
    }

    void posli(const std::string &radek) {
        const std::string data = radek + konec_radku_;
        if (write(do_mostu_, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
            throw std::runtime_error("write to the bridge failed");
    }

    // Sends the text kus, kolikrat times over, in writes of about a megabyte:
    // a line (or lines) larger than the test would hold at once.
    void posli_opakovane(const std::string &kus, size_t kolikrat) {
        if (kus.empty()) return;
        std::string blok;
        while (blok.size() < (1u << 20) && kolikrat > 0) blok += kus, --kolikrat;
        const size_t v_bloku = blok.size() / kus.size();
        for (size_t zbyva = kolikrat + v_bloku; zbyva > 0;) {
            const size_t ted = std::min(zbyva, v_bloku);
            for (size_t hotovo = 0; hotovo < ted * kus.size();) {
                const ssize_t n = write(do_mostu_, blok.data() + hotovo, ted * kus.size() - hotovo);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) throw std::runtime_error("write to the bridge failed");
                hotovo += static_cast<size_t>(n);
            }
            zbyva -= ted;
        }
    }
    std::string konec_radku() const { return konec_radku_; }

    // The next answer line, or nothing when none comes within the time limit.
    std::optional<std::string> radek(int ms = 10000) {
        const auto konec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            if (const auto lf = prijato_.find('\n'); lf != std::string::npos) {
                std::string radek = prijato_.substr(0, lf);
                prijato_.erase(0, lf + 1);
                return radek;
            }
            const auto zbyva = std::chrono::duration_cast<std::chrono::milliseconds>(
                konec - std::chrono::steady_clock::now());
            pollfd cekani{z_mostu_, POLLIN, 0};
            if (zbyva.count() <= 0 || poll(&cekani, 1, static_cast<int>(zbyva.count())) <= 0)
                return std::nullopt;
            char blok[4096];
            const ssize_t n = read(z_mostu_, blok, sizeof blok);
            if (n <= 0) return std::nullopt;
            prijato_.append(blok, static_cast<size_t>(n));
        }
    }

    // Sends a command that owes a move; returns the move after its MESSAGE line.
    std::string tah(const std::string &prikaz) {
        posli(prikaz);
        const auto zprava = radek();
        if (!zprava || zprava->rfind("MESSAGE gomoku-move: ", 0) != 0)
            return "no message but " + zprava.value_or("nothing");
        return radek().value_or("nothing");
    }

    // Waits for the bridge to end: its wait status, or nothing within the time.
    std::optional<int> pockej(int ms = 10000) {
        const auto konec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            int stav = 0;
            if (waitpid(pid_, &stav, WNOHANG) == pid_) {
                skoncil_ = true;
                return stav;
            }
            std::this_thread::sleep_for(2ms);
        } while (std::chrono::steady_clock::now() < konec);
        return std::nullopt;
    }

    // Sends END: the bridge must exit at once, print nothing and leave no
    // directory behind. Returns its exit status.
    void zavri_vstup() {
        close(do_mostu_);
        do_mostu_ = -1;
    }

    int ukonci() {
        posli("END");
        zavri_vstup();
        const auto stav = pockej();
        EXPECT_TRUE(stav) << "still running after END";
        EXPECT_EQ(radek(200), std::nullopt) << "output after END";
        EXPECT_TRUE(tmp_prazdny()) << "a working directory was left behind";
        return stav && WIFEXITED(*stav) ? WEXITSTATUS(*stav) : -1;
    }

  private:
    Adresar tmp_;
    std::string tmpdir_;
    std::string konec_radku_;
    pid_t pid_ = -1;
    int do_mostu_ = -1, z_mostu_ = -1;
    bool skoncil_ = false;
    std::string prijato_;
};

// What gomoku-move writes for the position, run directly as a file manager runs it.
std::string primy_tah(const Kresba &kresba, char strana) {
    return spust_engine(soubor_plochy(kresba, "\r\n"), std::string(1, strana) + "\r\n")
        .tah.value_or("none");
}

std::string xy(int px, int py) { return std::to_string(px) + "," + std::to_string(py); }

// Puts the answered move on the board: it must be written as "x,y" and land
// on an empty cell.
bool zahraj(Kresba &kresba, const std::string &tah, char kamen, int &px, int &py) {
    const auto pole = tah_z_textu(tah);
    if (!pole) return false;
    std::tie(px, py) = *pole;
    if (px < 0 || px >= ROZMER || py < 0 || py >= ROZMER || kresba[py][px] != '-') return false;
    kresba[py][px] = kamen;
    return true;
}

// Waits until fn holds, at most ms.
bool az(const std::function<bool()> &fn, int ms = 5000) {
    const auto konec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!fn()) {
        if (std::chrono::steady_clock::now() > konec) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Small file-protocol engines for the bridge to run, each process of which
// carries a marker in its environment.
class FalesneEnginy {
  public:
    const Znacka znacka;
    // A script that runs telo; "$E" there is the real engine.
    std::string skript(const std::string &jmeno, const std::string &telo) {
        return zapis_skript(adresar_.soubor(jmeno), "export " + znacka.promenna() + "\nE='" +
                                                        std::string(GOMOKU_MOVE) + "'\n" + telo);
    }
    std::string soubor(const std::string &jmeno) const { return adresar_.soubor(jmeno); }
    bool nic_nebezi() const {
        return az([&] { return znacka.procesy().empty(); }, 3000);
    }
    bool bezi() const {
        return az([&] { return !znacka.procesy().empty(); });
    }

  private:
    Adresar adresar_;
};

const std::vector<std::pair<int, int>> SOUPER = {{9, 9},  {11, 11}, {8, 10},  {12, 8},
                                                 {10, 7}, {7, 12},  {13, 13}, {6, 6},
                                                 {5, 14}, {14, 5},  {3, 3},   {16, 16}};

// Plays up to ten moves of the bridge against the fixed list above; every
// move must equal the engine's own. With po_tahu, a check after each move.
void hraj_proti_seznamu(
    Most &most, bool zacina_most, const std::function<void()> &po_tahu = [] {}) {
    ASSERT_EQ((most.posli("START 20"), most.radek()), "OK");
    Kresba kresba = prazdna_kresba();
    const char muj = zacina_most ? 'x' : 'o', jeho = zacina_most ? 'o' : 'x';
    std::string prikaz = "BEGIN";
    size_t dalsi = 0;
    for (int kolo = 0; kolo < 10; ++kolo) {
        if (!zacina_most || kolo > 0) {
            while (dalsi < SOUPER.size() &&
                   kresba[SOUPER[dalsi].second][SOUPER[dalsi].first] != '-')
                ++dalsi;
            ASSERT_LT(dalsi, SOUPER.size());
            const auto [sx, sy] = SOUPER[dalsi];
            kresba[sy][sx] = jeho;
            prikaz = "TURN " + xy(sx, sy);
        }
        const std::string ocekavany = primy_tah(kresba, muj);
        const std::string tah = most.tah(prikaz);
        ASSERT_EQ(tah, ocekavany) << "after " << prikaz;
        int px, py;
        ASSERT_TRUE(zahraj(kresba, tah, muj, px, py)) << tah;
        po_tahu();
        if (v_petce(kresba, px, py)) break;
    }
}

TEST(Bridge, AnswersTheWholeCommandSetWithEitherLineEnd) {
    for (const char *konec : {"\r\n", "\n"}) {
        SCOPED_TRACE(konec[0] == '\r' ? "CR LF" : "LF");
        SpusteniMostu spusteni;
        spusteni.konec_radku = konec;
        Most most(spusteni);
        most.posli("ABOUT");
        EXPECT_EQ(most.radek(), "name=\"pbrain-gomoku-move\", version=\"" VERZE_PROJEKTU
                                "\", author=\"the gomoku-move project\", country=\"n/a\"");
        most.posli("START 20");
        EXPECT_EQ(most.radek(), "OK");
        most.posli("RECTSTART 20,20");
        EXPECT_EQ(most.radek(), "OK");
        // INFO owes no answer: the next line answers the next command.
        most.posli("INFO timeout_turn 5000");
        most.posli("INFO rule 0");
        most.posli("INFO no_such_key 1");
        most.posli("PLAY 3,4");
        EXPECT_EQ(most.radek(), "3,4");
        most.posli("TAKEBACK 3,4");
        EXPECT_EQ(most.radek(), "OK");
        most.posli("TAKEBACK 3,4");
        EXPECT_EQ(most.radek(), "ERROR TAKEBACK 3,4: no stone there");
        most.posli("YIELD 3");
        EXPECT_EQ(most.radek(), "UNKNOWN command YIELD");
        most.posli("TURN 20,3");
        EXPECT_EQ(most.radek(), "ERROR TURN 20,3 is off the 20x20 board");
        most.posli("TURN ten,ten");
        EXPECT_EQ(most.radek(), "ERROR TURN expects X,Y, got \"ten,ten\"");
        EXPECT_EQ(most.tah("BEGIN"), "10,10");
        most.posli("TURN 10,10");
        EXPECT_EQ(most.radek(), "ERROR TURN 10,10 is on an occupied cell");
        most.posli("RESTART");
        EXPECT_EQ(most.radek(), "OK");
        EXPECT_EQ(most.tah("BEGIN"), "10,10") << "RESTART empties the board";
        EXPECT_EQ(most.ukonci(), 0);
    }
}

// In-process, and through the runner with the real engine: the same moves.
TEST(Bridge, AGameAgainstAFixedListPlaysTheEnginesOwnMoves) {
    std::vector<std::optional<std::string>> enginy = {std::nullopt};
    if (!most_pro_windows()) enginy.push_back(std::string(GOMOKU_MOVE));
    for (const auto &engine : enginy)
        for (const bool zacina_most : {true, false}) {
            SCOPED_TRACE(std::string(engine ? "GOMOKU_MOVE" : "in-process") +
                         (zacina_most ? ", the bridge opens" : ", the list opens"));
            SpusteniMostu spusteni;
            spusteni.engine = engine;
            Most most(spusteni);
            hraj_proti_seznamu(most, zacina_most, [&] {
                EXPECT_TRUE(most.tmp_prazdny()) << "a file stays between moves";
            });
            EXPECT_EQ(most.ukonci(), 0);
        }
}

// The bridge alone in a directory, with no engine anywhere near it, plays.
TEST(Bridge, DecidesInsideItsOwnProcess) {
    Adresar samotny;
    std::vector<std::string> prikaz = prikaz_mostu();
    const std::string kopie = samotny.soubor(fs::path(prikaz.back()).filename().string());
    fs::copy_file(prikaz.back(), kopie);
    prikaz.back() = kopie;
    SpusteniMostu spusteni;
    spusteni.prikaz = prikaz;
    spusteni.adresar = samotny.cesta();
    Most most(spusteni);
    hraj_proti_seznamu(most, false);
    EXPECT_EQ(most.ukonci(), 0);
}

TEST(Bridge, ABoardInAnyOrderGivesTheSameMoveAndTheSideFromTheCounts) {
    std::mt19937 los(42);
    for (int pokus = 0; pokus < 8; ++pokus) {
        Kresba kresba = prazdna_kresba();
        std::vector<std::string> radky;
        const int moje = 3 + pokus, jeho = moje + static_cast<int>(pokus % 2);
        const char muj = moje == jeho ? 'x' : 'o', cizi = muj == 'x' ? 'o' : 'x';
        for (int n = 0; n < moje + jeho;) {
            const int px = static_cast<int>(los() % 12) + 4, py = static_cast<int>(los() % 12) + 4;
            if (kresba[py][px] != '-') continue;
            const bool vlastni = n < moje;
            kresba[py][px] = vlastni ? muj : cizi;
            radky.push_back(xy(px, py) + (vlastni ? ",1" : ",2"));
            ++n;
        }
        SCOPED_TRACE("seeded position " + std::to_string(pokus));
        const std::string ocekavany = primy_tah(kresba, muj);
        for (int poradi = 0; poradi < 2; ++poradi) {
            std::shuffle(radky.begin(), radky.end(), los);
            Most most;
            most.posli("START 20");
            ASSERT_EQ(most.radek(), "OK");
            most.posli("BOARD");
            for (const std::string &radek : radky) most.posli(radek);
            EXPECT_EQ(most.tah("DONE"), ocekavany);
            EXPECT_EQ(most.ukonci(), 0);
        }
    }
}

TEST(Bridge, RefusesPositionsItCannotPlayAndGoesOn) {
    Most most;
    most.posli("START 20");
    ASSERT_EQ(most.radek(), "OK");
    const std::vector<std::pair<std::vector<std::string>, std::string>> pozice = {
        {{"1,1,1", "2,2,3"}, "ERROR the continuous rule (F = 3) is not supported"},
        {{"1,1,1", "2,2,1"}, "ERROR broken position: 2 own stones and 0 of the opponent"},
        {{"1,1,2", "2,2,2"}, "ERROR broken position: 0 own stones and 2 of the opponent"},
        {{"1,1,1", "1,1,2"}, "ERROR BOARD puts two stones on 1,1"},
        {{"1,1"}, "ERROR BOARD expects X,Y,F lines, got \"1,1\""},
        {{"1,21,1"}, "ERROR BOARD stone 1,21,1 is off the 20x20 board"},
    };
    for (const auto &[radky, odpoved] : pozice) {
        most.posli("BOARD");
        for (const std::string &radek : radky) most.posli(radek);
        most.posli("DONE");
        EXPECT_EQ(most.radek(), odpoved);
    }
    EXPECT_EQ(most.tah("BEGIN"), "10,10") << "a rejected position leaves the board empty";
    EXPECT_EQ(most.ukonci(), 0);
}

// The swap2 exchange: at no stones the bridge proposes its three, at three
// or five it stays white, the colour to move, and plays the engine's move
// for white on the stones as placed (black the 1st, 3rd and 5th).
TEST(Bridge, AnswersEverySwap2BoardByItsFixedRule) {
    const std::string navrh = "7,9 11,11 12,13"; // the suite's first opening, its first three
    const std::vector<std::vector<std::pair<int, int>>> kameny = {
        {},
        {{7, 9}, {11, 11}, {12, 13}},
        {{7, 7}, {8, 7}, {9, 9}, {8, 8}, {8, 6}},
        {{10, 10}, {0, 0}, {19, 19}},
    };
    for (const std::string konec : {"\r\n", "\n"})
        for (const auto &rada : kameny) {
            SCOPED_TRACE(std::to_string(rada.size()) + " stones, line end " +
                         (konec == "\n" ? "LF" : "CR LF"));
            Kresba kresba = prazdna_kresba();
            for (size_t i = 0; i < rada.size(); ++i)
                kresba[rada[i].second][rada[i].first] = i % 2 == 0 ? 'x' : 'o';
            SpusteniMostu spusteni;
            spusteni.konec_radku = konec;
            Most most(spusteni);
            most.posli("START 20");
            ASSERT_EQ(most.radek(), "OK");
            most.posli("SWAP2BOARD");
            for (const auto &[px, py] : rada) most.posli(xy(px, py));
            if (rada.empty()) {
                most.posli("DONE");
                EXPECT_EQ(most.radek(), navrh);
            } else {
                const std::string tah = most.tah("DONE");
                EXPECT_EQ(tah, primy_tah(kresba, 'o'));
                // The game goes on from the exchange's stones, its own white.
                int px, py;
                ASSERT_TRUE(zahraj(kresba, tah, 'o', px, py)) << tah;
                ASSERT_EQ(kresba[17][3], '-');
                kresba[17][3] = 'x';
                EXPECT_EQ(most.tah("TURN 3,17"), primy_tah(kresba, 'o'));
            }
            EXPECT_EQ(most.ukonci(), 0);
        }
}

TEST(Bridge, RefusesASwap2BoardItCannotReadWithAnErrorAndGoesOn) {
    Most most;
    most.posli("START 20");
    ASSERT_EQ(most.radek(), "OK");
    const std::vector<std::pair<std::vector<std::string>, std::string>> pripady = {
        {{"1,1", "1,1", "2,2"}, "ERROR SWAP2BOARD puts two stones on 1,1"},
        {{"1,20", "2,2", "3,3"}, "ERROR SWAP2BOARD stone 1,20 is off the 20x20 board"},
        {{"1,1,1", "2,2", "3,3"}, "ERROR SWAP2BOARD expects X,Y lines, got \"1,1,1\""},
        {{"7 7", "2,2", "3,3"}, "ERROR SWAP2BOARD expects X,Y lines, got \"7 7\""},
        {{"1,1"}, "ERROR SWAP2BOARD with 1 stone: the exchange asks at 0, 3 or 5"},
        {{"1,1", "2,2", "3,3", "4,4"},
         "ERROR SWAP2BOARD with 4 stones: the exchange asks at 0, 3 or 5"},
        {{"1,1", "2,2", "3,3", "4,4", "5,5", "6,6"}, "ERROR SWAP2BOARD gives more than 5 stones"},
    };
    for (const auto &[radky, odpoved] : pripady) {
        most.posli("SWAP2BOARD");
        for (const std::string &radek : radky) most.posli(radek);
        most.posli("DONE");
        EXPECT_EQ(most.radek(), odpoved);
    }
    most.posli("SWAP2BOARD");
    most.posli("done");
    EXPECT_EQ(most.radek(), "7,9 11,11 12,13") << "DONE in any letter case, after the errors";
    EXPECT_EQ(most.ukonci(), 0);
}

// Built with AddressSanitizer: its shadow memory alone takes more than any
// address-space limit the test would set, and it keeps freed memory in
// quarantine, so neither the limit nor the bridge's peak tells anything.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POD_ASAN = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POD_ASAN = true;
#else
constexpr bool POD_ASAN = false;
#endif
#else
constexpr bool POD_ASAN = false;
#endif

// The largest memory the process has held (VmHWM), in KB, or -1.
long nejvic_pameti_kb(pid_t pid) {
    const std::string stav = precti_soubor("/proc/" + std::to_string(pid) + "/status");
    const size_t kde = stav.find("VmHWM:");
    return kde == std::string::npos ? -1 : std::stol(stav.substr(kde + 6));
}

// Input the manager would never send, under an address-space limit of
// 128 MB: a line of 200 MB and blocks of 20,000 stones are refused with
// one short ERROR each, as soon as they pass the cap (64 KiB a line, the
// 400 cells of the board a block), and the bridge goes on in the memory it
// had. Both ways of deciding a move read their input the same way.
TEST(Bridge, ALongLineOrAnEndlessBlockIsRefusedAtOnceInConstantMemory) {
    if (most_pro_windows()) GTEST_SKIP() << "the limit is set by a POSIX shell";
    const std::string dlouhy = "ERROR line longer than 65536 bytes";
    const std::string mnoho = " gives more stones than the 400 cells of the board";
    struct Pripad {
        std::string pred; // sent first, whole lines
        std::string kus;  // then this, over and over
        size_t kolikrat;
        std::string po;                   // then this line
        std::vector<std::string> odpoved; // the answers to all of it
    };
    const std::string lf = "\r\n";
    const std::vector<Pripad> pripady = {
        {"", "X", 200u << 20, "", {dlouhy}},
        {"", "X", 65536, "", {"UNKNOWN command " + std::string(40, 'X') + "..."}},
        {"", "X", 65537, "", {dlouhy}},
        {"TURN ", "1", 200u << 20, "", {dlouhy}},
        {"BOARD" + lf, "7", 200u << 20, lf + "DONE", {dlouhy}},
        {"SWAP2BOARD" + lf,
         "1,2" + lf,
         1000000,
         "DONE",
         {"ERROR SWAP2BOARD puts two stones on 1,2"}},
        {"BOARD" + lf, "5,5,1" + lf, 20000, "DONE", {"ERROR BOARD puts two stones on 5,5"}},
        {"SWAP2BOARD" + lf,
         "abc" + lf,
         1000000,
         "DONE",
         {"ERROR SWAP2BOARD expects X,Y lines, got \"abc\""}},
        {"BOARD" + lf, "," + lf, 401, "DONE", {"ERROR BOARD expects X,Y,F lines, got \",\""}},
    };
    for (const bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "another engine" : "in-process");
        SpusteniMostu spusteni;
        if (engine) spusteni.engine = GOMOKU_MOVE;
        spusteni.prikaz = {"sh", "-c",
                           std::string(POD_ASAN ? "" : "ulimit -v 131072 && ") + "exec \"$0\"",
                           prikaz_mostu().back()};
        Most most(spusteni);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        const long na_zacatku = nejvic_pameti_kb(most.pid());
        for (const Pripad &p : pripady) {
            SCOPED_TRACE(p.pred + p.kus.substr(0, 8) + " x " + std::to_string(p.kolikrat));
            most.posli_opakovane(p.pred, 1);
            most.posli_opakovane(p.kus, p.kolikrat);
            most.posli(p.po);
            for (const std::string &odpoved : p.odpoved) EXPECT_EQ(most.radek(), odpoved);
            // Nothing more, and the bridge still answers.
            most.posli("ABOUT");
            const auto about = most.radek();
            ASSERT_TRUE(about) << "no answer after the refusal";
            EXPECT_EQ(about->rfind("name=", 0), 0u) << *about;
        }
        // A block past the board's cells is refused before its DONE.
        most.posli("BOARD");
        most.posli_opakovane("3,3,1" + most.konec_radku(), 401);
        EXPECT_EQ(most.radek(), "ERROR BOARD puts two stones on 3,3");
        most.posli("DONE"); // ends the refused block, unanswered
        most.posli("SWAP2BOARD");
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 20; ++y) most.posli(xy(x, y));
        most.posli("9,9");
        EXPECT_EQ(most.radek(), "ERROR SWAP2BOARD gives more than 5 stones");
        most.posli("DONE");
        most.posli("BOARD");
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 20; ++y) most.posli(xy(x, y) + "," + ((x + y) % 2 ? "1" : "2"));
        most.posli("0,0,1");
        EXPECT_EQ(most.radek(), "ERROR BOARD" + mnoho);
        most.posli("DONE");
        const long na_konci = nejvic_pameti_kb(most.pid());
        EXPECT_GT(na_zacatku, 0);
        if (!POD_ASAN) {
            EXPECT_LT(na_konci - na_zacatku, 4 * 1024) << "KB more than at the start";
        }
        EXPECT_EQ(most.ukonci(), 0);
    }
}

// A judge that ignores the ERROR to START 15 and sends moves gets ERROR for
// each, never a move off its smaller board, until it starts a 20x20 game.
TEST(Bridge, AfterARefusedStartThereIsNoBoardUntilAGoodOne) {
    const std::string bez_desky = "ERROR no board: the last START was refused, only START 20 "
                                  "gives one";
    const std::vector<std::pair<std::string, std::string>> odmitnuti = {
        {"START 15", "ERROR only 20x20 boards are supported, not 15"},
        {"RECTSTART 20,15", "ERROR only 20x20 boards are supported, not 20,15"},
        {"START", "ERROR only 20x20 boards are supported"},
    };
    for (const auto &[start, odpoved] : odmitnuti) {
        SCOPED_TRACE(start);
        Most most;
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        EXPECT_EQ(most.tah("TURN 9,9"), primy_tah(s_kameny({{9, 9, 'x'}}), 'o'));
        most.posli(start);
        EXPECT_EQ(most.radek(), odpoved);
        for (const std::string prikaz :
             {"BEGIN", "TURN 3,3", "TURN 16,16", "RESTART", "PLAY 1,1", "TAKEBACK 9,9"}) {
            most.posli(prikaz);
            EXPECT_EQ(most.radek(), bez_desky) << prikaz;
        }
        most.posli("BOARD");
        most.posli("1,1,2");
        most.posli("DONE");
        EXPECT_EQ(most.radek(), bez_desky) << "BOARD";
        most.posli("ABOUT");
        EXPECT_NE(most.radek().value_or("").find("name=\"pbrain-gomoku-move\""), std::string::npos);
        most.posli("START 20");
        EXPECT_EQ(most.radek(), "OK");
        EXPECT_EQ(most.tah("BEGIN"), "10,10") << "a good START gives an empty board";
        EXPECT_EQ(most.ukonci(), 0);
    }
}

// The engine plays on 20 x 20 cells alone: START N answers OK for N = 20 and
// ERROR naming that size for any other, RECTSTART likewise for 20,20, in
// either way of deciding a move. A refused START leaves no board to move on.
TEST(Bridge, AStartOfAnotherSizeIsRefusedNamingTheSizeItPlays) {
    const std::string odmitnuti = "ERROR only 20x20 boards are supported";
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"START 20", "OK"},
        {"start 20", "OK"},
        {"START  020 ", "OK"},
        {"RECTSTART 20,20", "OK"},
        {"RECTSTART 20 , 20", "OK"},
        {"START 5", odmitnuti + ", not 5"},
        {"START 15", odmitnuti + ", not 15"},
        {"START 19", odmitnuti + ", not 19"},
        {"START 21", odmitnuti + ", not 21"},
        {"START 22", odmitnuti + ", not 22"},
        {"START 0", odmitnuti + ", not 0"},
        {"START 400", odmitnuti + ", not 400"},
        {"START -20", odmitnuti + ", not -20"},
        {"START 20,20", odmitnuti + ", not 20,20"},
        {"START 20 20", odmitnuti + ", not 20 20"},
        {"START twenty", odmitnuti + ", not twenty"},
        {"START", odmitnuti},
        {"RECTSTART 20,19", odmitnuti + ", not 20,19"},
        {"RECTSTART 19,20", odmitnuti + ", not 19,20"},
        {"RECTSTART 15,15", odmitnuti + ", not 15,15"},
        {"RECTSTART 30,10", odmitnuti + ", not 30,10"},
        {"RECTSTART 20", odmitnuti + ", not 20"},
        {"RECTSTART 20,20,20", odmitnuti + ", not 20,20,20"},
        {"RECTSTART", odmitnuti},
    };
    std::vector<SpusteniMostu> zpusoby(1);
    if (!most_pro_windows()) zpusoby.emplace_back().engine = GOMOKU_MOVE;
    for (const SpusteniMostu &spusteni : zpusoby) {
        SCOPED_TRACE(spusteni.engine ? "through GOMOKU_MOVE" : "in-process");
        Most most(spusteni);
        for (const auto &[start, odpoved] : pripady) {
            SCOPED_TRACE(start);
            most.posli(start);
            EXPECT_EQ(most.radek(), odpoved);
            if (odpoved == "OK") {
                EXPECT_EQ(most.tah("BEGIN"), "10,10");
            } else {
                most.posli("BEGIN");
                EXPECT_EQ(most.radek(), "ERROR no board: the last START was refused, only "
                                        "START 20 gives one");
            }
        }
        EXPECT_EQ(most.ukonci(), 0);
    }
}

// A manager that ends lines at CR as well as at LF must read one line per answer.
TEST(Bridge, NoAnswerCarriesARawLineEnd) {
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"FOO\rBAR", "UNKNOWN command FOO\\rBAR"},
        {"FOO\r\rBAR", "UNKNOWN command FOO\\r\\rBAR"},
        {"TURN 1\r,2", "ERROR TURN expects X,Y, got \"1\\r,2\""},
        {"TAKEBACK 1,\x1b[2J", "ERROR TAKEBACK expects X,Y, got \"1,\\x1b[2J\""},
        {"START 1\r5", "ERROR only 20x20 boards are supported, not 1\\r5"},
    };
    Most most;
    for (const auto &[prikaz, odpoved] : pripady) {
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        most.posli(prikaz);
        EXPECT_EQ(most.radek(), odpoved);
    }
    most.posli("START 20");
    ASSERT_EQ(most.radek(), "OK");
    most.posli("BOARD");
    most.posli("1,1\r,1");
    most.posli("DONE");
    EXPECT_EQ(most.radek(), "ERROR BOARD expects X,Y,F lines, got \"1,1\\r,1\"");
    EXPECT_EQ(most.ukonci(), 0);
}

// The engine plays five or more in a row; a manager that announces another
// rule is told so once, and the bridge plays on by its own.
TEST(Bridge, ARuleOtherThanFiveOrMoreIsSaidOnceAndPlayedAnyway) {
    const std::string dale = "; gomoku-move knows only five or more in a row and plays by it";
    const std::vector<std::pair<std::string, std::optional<std::string>>> pripady = {
        {"0", std::nullopt}, // five or more
        {"2", std::nullopt}, // five or more, the game going on after a five
        {"1", "MESSAGE the manager announces rule 1 (exactly five)" + dale},
        {"1", std::nullopt}, // already said
        {"0", std::nullopt},
        {"4", "MESSAGE the manager announces rule 4 (renju)" + dale},
        {"13", "MESSAGE the manager announces rule 13 (exactly five + renju + caro)" + dale},
        {"3", "MESSAGE the manager announces rule 3 (exactly five)" + dale},
        {"16", "MESSAGE the manager announces rule 16 (unknown bits)" + dale},
        {"renju", "MESSAGE the manager announces rule renju (not a rule value)" + dale},
    };
    Most most;
    most.posli("START 20");
    ASSERT_EQ(most.radek(), "OK");
    for (const auto &[pravidlo, zprava] : pripady) {
        SCOPED_TRACE("rule " + pravidlo);
        most.posli("INFO rule " + pravidlo);
        if (zprava) {
            EXPECT_EQ(most.radek(), *zprava);
        }
        most.posli("ABOUT");
        EXPECT_NE(most.radek().value_or("").find("name=\"pbrain-gomoku-move\""), std::string::npos)
            << "one message, once";
    }
    EXPECT_EQ(most.tah("BEGIN"), "10,10");
    EXPECT_EQ(most.ukonci(), 0);
}

TEST(Bridge, TwoBridgesPlayAGameToAFiveOrAFullBoard) {
    Most prvni, druhy;
    for (Most *most : {&prvni, &druhy}) {
        most->posli("START 20");
        ASSERT_EQ(most->radek(), "OK");
    }
    Kresba kresba = prazdna_kresba();
    std::string tah = prvni.tah("BEGIN");
    bool konec = false;
    for (int n = 0; n < ROZMER * ROZMER && !konec; ++n) {
        const bool hraje_prvni = n % 2 == 0;
        int px, py;
        ASSERT_TRUE(zahraj(kresba, tah, hraje_prvni ? 'x' : 'o', px, py))
            << "illegal move " << tah << " at move " << n + 1;
        konec = v_petce(kresba, px, py) || n + 1 == ROZMER * ROZMER;
        if (!konec) tah = (hraje_prvni ? druhy : prvni).tah("TURN " + tah);
    }
    EXPECT_TRUE(konec);
    EXPECT_EQ(prvni.ukonci(), 0);
    EXPECT_EQ(druhy.ukonci(), 0);
}

TEST(Bridge, OnWindowsAnotherEngineIsRefusedWithItsReason) {
    if (!most_pro_windows()) GTEST_SKIP() << "for the Windows bridge";
    SpusteniMostu spusteni;
    spusteni.engine = "C:\\engines\\other.exe";
    Most most(spusteni);
    most.posli("START 20");
    ASSERT_EQ(most.radek(), "OK");
    most.posli("BEGIN");
    EXPECT_EQ(most.radek(), "ERROR GOMOKU_MOVE is set, but running another engine works on POSIX "
                            "systems only; unset it and the bridge plays gomoku-move in-process");
    EXPECT_EQ(most.ukonci(), 0);
}

// ---- Another engine, run through GOMOKU_MOVE ----

// After TURN 3,3 on an empty board, with each fake engine: the answer lines.
TEST(BridgeWithAnotherEngine, ReportsWhatAnEngineGetsWrongAndGoesOn) {
    JEN_POSIX();
    FalesneEnginy falesne;
    struct Pripad {
        std::string engine;
        std::vector<std::string> odpovedi;
    };
    const std::vector<Pripad> pripady = {
        {falesne.soubor("missing"),
         {"ERROR cannot start the engine " + falesne.soubor("missing") +
          " (No such file or directory)"}},
        {falesne.skript("rejects", "printf 'Spatna vstupni data!'; exit 1"),
         {"ERROR the engine rejected the board (engine says: Spatna vstupni data!)"}},
        {falesne.skript("garbage", "printf 'ten,ten' > tah.dat"),
         {"ERROR the engine wrote no move: \"ten,ten\""}},
        {falesne.skript("silent", "true"), {"ERROR the engine wrote no move: \"o\\r\\n\""}},
        {falesne.skript("removes", "rm tah.dat"),
         {"ERROR the engine wrote no move: tah.dat is gone"}},
        {falesne.skript("fifo", "rm tah.dat; mkfifo tah.dat"),
         {"ERROR the engine wrote no move: tah.dat is a FIFO"}},
        {falesne.skript("occupied", "printf '3,3' > tah.dat"),
         {"ERROR the engine's move 3,3 is not on an empty cell"}},
        {falesne.skript("crashes", "kill -SEGV $$"), {"ERROR the engine crashed (signal 11)"}},
        {falesne.skript("exit-code", "printf '5,5' > tah.dat; exit 9"),
         {"ERROR the engine ended abnormally, exit code 9"}},
        // tah.dat is read as the managers of the file protocol read it.
        {falesne.skript("line-end", "printf '5,5\\r\\n' > tah.dat"),
         {"MESSAGE gomoku-move: best summed score", "5,5"}},
        {falesne.skript("padded", "printf ' 05,+5 and more' > tah.dat"),
         {"MESSAGE gomoku-move: best summed score", "5,5"}},
        {falesne.skript("talks", "printf 'thinking\\r\\nhard\\033[2J'; printf '5,5' > tah.dat"),
         {"MESSAGE gomoku-move: best summed score (engine says: thinking\\r\\nhard\\x1b[2J)",
          "5,5"}},
    };
    for (const Pripad &pripad : pripady) {
        SCOPED_TRACE(pripad.engine);
        SpusteniMostu spusteni;
        spusteni.engine = pripad.engine;
        Most most(spusteni);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        most.posli("TURN 3,3");
        for (const std::string &odpoved : pripad.odpovedi) EXPECT_EQ(most.radek(), odpoved);
        most.posli("ABOUT");
        EXPECT_NE(most.radek().value_or("").find("name=\"pbrain-gomoku-move\""), std::string::npos);
        EXPECT_EQ(most.ukonci(), 0);
    }
    EXPECT_TRUE(falesne.nic_nebezi());
}

// The MESSAGE before a move names how it was found: the words of its exit
// code, and for a five the board's word, whose five it was. Own stones on
// 1..4,0 and the opponent's on 1..4,2: 0,0 completes a five, 0,2 blocks one.
TEST(BridgeWithAnotherEngine, TheMessageNamesHowTheMoveWasFound) {
    JEN_POSIX();
    FalesneEnginy falesne;
    struct Pripad {
        const char *tah;
        int kod;
        const char *zprava;
    };
    const Pripad pripady[] = {
        {"5,5", 0, "best summed score"},
        {"5,5", 2, "opening move"},
        {"0,0", 3, "completes a five"},
        {"0,2", 4, "blocks the opponent's five"},
        {"0,0", 5, "completes a five"},
        {"0,2", 5, "blocks the opponent's five"},
        {"5,5", 5, "fallback: nothing scored, first empty cell"},
        // Only code 5 has a meaning besides a five.
        {"5,5", 3, "exit code 3"},
    };
    for (const Pripad &pripad : pripady) {
        SCOPED_TRACE(std::string(pripad.tah) + " exit " + std::to_string(pripad.kod));
        SpusteniMostu spusteni;
        spusteni.engine = falesne.skript("code-" + std::to_string(pripad.kod),
                                         "printf '" + std::string(pripad.tah) +
                                             "' > tah.dat; exit " + std::to_string(pripad.kod));
        Most most(spusteni);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        most.posli("BOARD");
        for (int x = 1; x <= 4; ++x) {
            most.posli(std::to_string(x) + ",0,1");
            most.posli(std::to_string(x) + ",2,2");
        }
        most.posli("DONE");
        EXPECT_EQ(most.radek(), std::string("MESSAGE gomoku-move: ") + pripad.zprava);
        EXPECT_EQ(most.radek(), pripad.tah);
        EXPECT_EQ(most.ukonci(), 0);
    }
    EXPECT_TRUE(falesne.nic_nebezi());
}

// The last timeout_turn counts, as written (lower case), in milliseconds; 0 or
// anything but digits is no limit announced, which gives the engine 5000 ms.
TEST(BridgeWithAnotherEngine, TheEngineGetsTheTimeTheManagerAnnounces) {
    JEN_POSIX();
    FalesneEnginy falesne;
    const std::string ocekavany = primy_tah(s_kameny({{3, 3, 'x'}}), 'o');
    const std::string pomaly = "sleep 30; exec \"$E\"", chvili = "sleep 0.7; exec \"$E\"";
    struct Pripad {
        std::vector<std::string> info;
        std::string telo, odpoved;
    };
    const std::vector<Pripad> pripady = {
        {{"INFO timeout_turn 300"}, pomaly, "ERROR the engine took longer than 300 ms"},
        {{"INFO timeout_turn 4000"}, "sleep 0.3; exec \"$E\"", ocekavany},
        {{"INFO timeout_turn 300", "INFO timeout_turn 400"},
         pomaly,
         "ERROR the engine took longer than 400 ms"},
        {{"INFO timeout_turn \t 350 "}, pomaly, "ERROR the engine took longer than 350 ms"},
        {{"INFO timeout_turn 300", "INFO Timeout_turn 100", "INFO timeout_match 100"},
         pomaly,
         "ERROR the engine took longer than 300 ms"},
        {{"INFO timeout_turn 300", "INFO timeout_turn 0"}, chvili, ocekavany},
        {{"INFO timeout_turn 300", "INFO timeout_turn 3 00"}, chvili, ocekavany},
        {{"INFO timeout_turn 300", "INFO timeout_turn -300"}, chvili, ocekavany},
        {{"INFO timeout_turn 300", "INFO timeout_turn"}, chvili, ocekavany},
        {{"INFO timeout_turn 99999999999999999999"}, chvili, ocekavany},
    };
    for (const Pripad &pripad : pripady) {
        SpusteniMostu spusteni;
        spusteni.engine = falesne.skript("slow", pripad.telo);
        Most most(spusteni);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        std::string info;
        for (const std::string &radek : pripad.info) {
            most.posli(radek);
            info += radek + "; ";
        }
        SCOPED_TRACE(info);
        const auto zacatek = std::chrono::steady_clock::now();
        most.posli("TURN 3,3");
        auto odpoved = most.radek(8000);
        if (odpoved && odpoved->rfind("MESSAGE ", 0) == 0) odpoved = most.radek();
        EXPECT_EQ(odpoved, pripad.odpoved);
        EXPECT_LT(std::chrono::steady_clock::now() - zacatek, 3s);
        EXPECT_TRUE(falesne.nic_nebezi()) << "the engine outlived its move";
        EXPECT_EQ(most.ukonci(), 0);
    }
}

// A child left running by the engine must neither hold the answer back nor
// outlive the move: in the engine's group, or in a session or group of its
// own (the engine goes on once it is there).
TEST(BridgeWithAnotherEngine, NothingOfAnEngineOutlivesItsMove) {
    JEN_POSIX();
    FalesneEnginy falesne;
    for (const std::string telo :
         {"\"$E\"; kod=$?; sleep 300 & exit $kod", "sleep 300 & exec \"$E\"",
          "(sleep 300; printf '0,0' > tah.dat) & exec \"$E\"",
          "setsid sh -c 'sleep 300 & echo > gone; exec sleep 300' >/dev/null 2>&1 &\n"
          "until [ -e gone ]; do sleep 0.01; done; exec \"$E\"",
          "set -m; sleep 300 >/dev/null 2>&1 & exec \"$E\""}) {
        SCOPED_TRACE(telo);
        SpusteniMostu spusteni;
        spusteni.engine = falesne.skript("lingers", telo);
        Most most(spusteni);
        const auto zacatek = std::chrono::steady_clock::now();
        hraj_proti_seznamu(most, false, [&] {
            EXPECT_TRUE(falesne.nic_nebezi()) << "a process of the engine outlived its move";
        });
        EXPECT_LT(std::chrono::steady_clock::now() - zacatek, 10s);
        EXPECT_EQ(most.ukonci(), 0);
    }
}

TEST(BridgeWithAnotherEngine, AHugeOutputIsShownShortAndNotKept) {
    JEN_POSIX();
    FalesneEnginy falesne;
    SpusteniMostu spusteni;
    spusteni.engine = falesne.skript("prints", "head -c 200000000 /dev/zero; exec \"$E\"");
    Most most(spusteni);
    most.posli("START 20");
    ASSERT_EQ(most.radek(), "OK");
    most.posli("TURN 9,9");
    const auto zprava = most.radek();
    ASSERT_TRUE(zprava);
    EXPECT_EQ(zprava->rfind("MESSAGE gomoku-move: best summed score (engine says: \\x00\\x00", 0),
              0u);
    EXPECT_LT(zprava->size(), 8192u);
    EXPECT_EQ(most.radek(), primy_tah(s_kameny({{9, 9, 'x'}}), 'o'));
    // The most memory the bridge ever held, far below what was printed.
    const std::string stav = precti_soubor("/proc/" + std::to_string(most.pid()) + "/status");
    const auto vrchol = stav.find("VmHWM:");
    ASSERT_NE(vrchol, std::string::npos);
    EXPECT_LT(std::stol(stav.substr(vrchol + 6)), 100 * 1024) << "kB";
    EXPECT_EQ(most.ukonci(), 0);
}

// The engine removes or spoils its working directory on its first move; that
// move fails, and the next one is played as if nothing had happened.
TEST(BridgeWithAnotherEngine, AnEngineThatBreaksItsDirectoryLosesOnlyThatMove) {
    JEN_POSIX();
    for (const std::string sabotaz :
         {"rm -rf \"$PWD\"", "chmod 0 .", "cd .. && rm -rf \"$OLDPWD\" && echo > \"$OLDPWD\"",
          "rm -f tah.dat && ln -s /etc/passwd tah.dat"}) {
        SCOPED_TRACE(sabotaz);
        FalesneEnginy falesne;
        SpusteniMostu spusteni;
        spusteni.engine = falesne.skript("sabotage", "if [ -e '" + falesne.soubor("done") +
                                                         "' ]; then exec \"$E\"; fi\n: > '" +
                                                         falesne.soubor("done") + "'\n" + sabotaz);
        Most most(spusteni);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        most.posli("TURN 9,9");
        const auto prvni = most.radek();
        EXPECT_EQ(prvni.value_or("").rfind("ERROR the engine wrote no move", 0), 0u)
            << prvni.value_or("no answer");
        EXPECT_EQ(most.tah("TURN 10,10"), primy_tah(s_kameny({{9, 9, 'x'}, {10, 10, 'x'}}), 'o'));
        EXPECT_EQ(most.ukonci(), 0);
    }
}

TEST(BridgeWithAnotherEngine, ARelativeGomokuMoveCountsFromWhereTheBridgeStarted) {
    JEN_POSIX();
    Adresar start;
    fs::create_directory(start.soubor("bin"));
    zapis_skript(start.soubor("bin/engine"),
                 "printf relative; exec '" + std::string(GOMOKU_MOVE) + "'");
    const Kresba kresba = s_kameny({{10, 10, 'x'}, {9, 9, 'o'}});
    for (const std::string cesta : {"bin/engine", "./bin/engine"}) {
        SCOPED_TRACE(cesta);
        SpusteniMostu spusteni;
        spusteni.engine = cesta;
        spusteni.adresar = start.cesta();
        Most most(spusteni);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        for (const auto &[prikaz, tah] : std::vector<std::pair<std::string, std::string>>{
                 {"BEGIN", "10,10"}, {"TURN 9,9", primy_tah(kresba, 'x')}}) {
            most.posli(prikaz);
            EXPECT_NE(most.radek().value_or("").find("(engine says: relative)"), std::string::npos)
                << "not the engine at " << cesta;
            EXPECT_EQ(most.radek(), tah);
        }
        EXPECT_EQ(most.ukonci(), 0);
    }
}

// A manager may kill the bridge the moment it has sent END, even with a move
// still owed. In-process there is never anything to leave behind.
TEST(Bridge, AManagerThatKillsTheBridgeRightAfterEndFindsNothingLeft) {
    Most most;
    most.posli("START 20");
    ASSERT_EQ(most.radek(), "OK");
    most.tah("TURN 9,9");
    most.posli("TURN 8,8");
    most.posli("END");
    kill(most.pid(), SIGKILL);
    ASSERT_TRUE(most.pockej());
    EXPECT_TRUE(most.tmp_prazdny());
}

// With another engine, END, the manager closing the bridge's input, or
// SIGTERM, SIGINT or SIGHUP stops a move that is still running at once: the
// engine is killed, its directory removed, and the bridge is gone (by END or
// the input's end with status 0, by a signal through that signal) before the
// manager's kill.
TEST(BridgeWithAnotherEngine, AMoveStillRunningIsStoppedAtOnceAndLeavesNothing) {
    JEN_POSIX();
    struct Pripad {
        std::string popis;
        bool end;    // END is sent
        bool zavrit; // the input is closed
        int signal;  // sent to the bridge, or 0
        int ms;      // the bridge must be gone within
        // SIGKILL leaves the bridge no time: the engine it started dies with
        // it (what that started is out of reach), the directory stays.
        bool uklidi = true;
    };
    const std::vector<Pripad> pripady = {
        {"END", true, true, 0, 1000},
        {"input closed", false, true, 0, 1000},
        {strsignal(SIGTERM), false, false, SIGTERM, 2000},
        {strsignal(SIGINT), false, false, SIGINT, 2000},
        {strsignal(SIGHUP), false, false, SIGHUP, 2000},
        {strsignal(SIGKILL), false, false, SIGKILL, 2000, false},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        FalesneEnginy falesne;
        SpusteniMostu spusteni;
        spusteni.engine =
            falesne.skript("thinks", p.uklidi ? "sleep 300; exec \"$E\"" : "exec sleep 300");
        Most most(spusteni);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        most.posli("TURN 9,9");
        ASSERT_TRUE(falesne.bezi());
        EXPECT_FALSE(most.tmp_prazdny()) << "the move's directory is in TMPDIR";
        if (p.end) most.posli("END");
        if (p.zavrit) most.zavri_vstup();
        if (p.signal != 0) kill(most.pid(), p.signal);
        const auto stav = most.pockej(p.ms);
        ASSERT_TRUE(stav) << "still running " << p.ms << " ms later";
        if (p.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(*stav) && WTERMSIG(*stav) == p.signal);
        } else {
            EXPECT_TRUE(WIFEXITED(*stav) && WEXITSTATUS(*stav) == 0);
            EXPECT_EQ(most.radek(100), std::nullopt) << "an answer after the end";
        }
        EXPECT_TRUE(falesne.nic_nebezi()) << "the engine outlived the bridge";
        if (p.uklidi) {
            EXPECT_TRUE(most.tmp_prazdny()) << "the move's directory was left behind";
        }
    }
}

// What a bridge killed by SIGKILL during a move leaves, the next bridge
// removes as it starts; a directory of a bridge still running, or of another
// kind, stays.
TEST(BridgeWithAnotherEngine, TheNextBridgeRemovesWhatAKilledOneLeft) {
    JEN_POSIX();
    Adresar tmp;
    FalesneEnginy falesne;
    SpusteniMostu spusteni;
    spusteni.engine = falesne.skript("thinks", "exec sleep 300");
    spusteni.tmpdir = tmp.cesta();
    const auto polozky = [&] {
        std::set<std::string> jmena;
        for (const auto &polozka : fs::directory_iterator(tmp.cesta()))
            jmena.insert(polozka.path().filename().string());
        return jmena;
    };
    fs::create_directory(tmp.soubor("pbrain-gomoku-move-other"));
    std::set<std::string> po_zabiti;
    {
        Most zabity(spusteni);
        zabity.posli("START 20");
        ASSERT_EQ(zabity.radek(), "OK");
        zabity.posli("TURN 9,9");
        ASSERT_TRUE(falesne.bezi());
        kill(zabity.pid(), SIGKILL);
        ASSERT_TRUE(zabity.pockej());
        po_zabiti = polozky();
        ASSERT_EQ(po_zabiti.size(), 2u) << "the killed bridge's directory is not there";
    }
    // The next bridge takes the killed one's directory away as it starts;
    // the directory of its own move, and one of another name, stay.
    Most bezici(spusteni);
    bezici.posli("START 20");
    ASSERT_EQ(bezici.radek(), "OK");
    bezici.posli("TURN 9,9");
    ASSERT_TRUE(falesne.bezi());
    const std::set<std::string> s_bezicim = polozky();
    ASSERT_EQ(s_bezicim.size(), 2u);
    EXPECT_EQ(s_bezicim.count("pbrain-gomoku-move-other"), 1u);
    for (const std::string &jmeno : po_zabiti)
        if (jmeno != "pbrain-gomoku-move-other") {
            EXPECT_EQ(s_bezicim.count(jmeno), 0u) << jmeno;
        }
    // A bridge still in its move keeps its directory while another starts.
    Most dalsi(spusteni);
    dalsi.posli("START 20");
    ASSERT_EQ(dalsi.radek(), "OK");
    EXPECT_EQ(polozky(), s_bezicim);
}

} // namespace
