// The pipe-protocol bridge driven as a manager drives it: commands down one
// pipe, answers up the other. Every move it answers must be the move that
// gomoku-move writes for the same position when run directly.
#include "support.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#ifndef PBRAIN
#error "PBRAIN must name the built bridge"
#endif

namespace fs = std::filesystem;

namespace {

// A running bridge, with its private directories kept in a scratch TMPDIR.
class Most {
  public:
    explicit Most(const std::string &engine = GOMOKU_MOVE, std::string konec_radku = "\r\n")
        : konec_radku_(std::move(konec_radku)) {
        int vstup[2], vystup[2];
        if (pipe(vstup) != 0 || pipe(vystup) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            dup2(vstup[0], 0);
            dup2(vystup[1], 1);
            close(vstup[0]);
            close(vstup[1]);
            close(vystup[0]);
            close(vystup[1]);
            setenv("GOMOKU_MOVE", engine.c_str(), 1);
            setenv("TMPDIR", tmp_.cesta().c_str(), 1);
            execl(PBRAIN, PBRAIN, static_cast<char *>(nullptr));
            _exit(127);
        }
        close(vstup[0]);
        close(vystup[1]);
        do_mostu_ = vstup[1];
        z_mostu_ = vystup[0];
    }
    ~Most() {
        if (do_mostu_ >= 0) close(do_mostu_);
        if (z_mostu_ >= 0) close(z_mostu_);
        if (pid_ > 0 && !skoncil_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Most(const Most &) = delete;
    Most &operator=(const Most &) = delete;

    void posli(const std::string &radek) {
        const std::string data = radek + konec_radku_;
        if (write(do_mostu_, data.data(), data.size()) != static_cast<ssize_t>(data.size()))
            throw std::runtime_error("write to the bridge failed");
    }

    // The next answer line, or nothing when none comes within the time limit.
    std::optional<std::string> radek(int ms = 10000) {
        for (;;) {
            if (const auto konec = prijato_.find('\n'); konec != std::string::npos) {
                std::string radek = prijato_.substr(0, konec);
                prijato_.erase(0, konec + 1);
                return radek;
            }
            pollfd cekani{z_mostu_, POLLIN, 0};
            if (poll(&cekani, 1, ms) <= 0) return std::nullopt;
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

    // Sends END: the bridge must exit at once, print nothing and leave no
    // directory behind. Returns its exit status.
    int ukonci() {
        posli("END");
        close(do_mostu_);
        do_mostu_ = -1;
        int stav = 0;
        waitpid(pid_, &stav, 0);
        skoncil_ = true;
        EXPECT_EQ(radek(1000), std::nullopt) << "output after END";
        EXPECT_TRUE(fs::is_empty(tmp_.cesta())) << "the working directory was left behind";
        return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    }

  private:
    Adresar tmp_;
    std::string konec_radku_;
    pid_t pid_ = -1;
    int do_mostu_ = -1, z_mostu_ = -1;
    bool skoncil_ = false;
    std::string prijato_;
};

// A position as the bridge's manager sees it: stones by owner.
struct Pozice {
    char bunky[ROZMER][ROZMER]; // [x][y]: '-', 'x' or 'o'
    Pozice() {
        for (auto &sloupec : bunky)
            for (char &bunka : sloupec) bunka = '-';
    }
    Kresba kresba() const {
        Kresba kresba = prazdna_kresba();
        for (int py = 0; py < ROZMER; ++py)
            for (int px = 0; px < ROZMER; ++px) kresba[py][px] = bunky[px][py];
        return kresba;
    }
};

bool ma_petku(const Pozice &pozice, int px, int py) { return v_petce(pozice.kresba(), px, py); }

// What gomoku-move writes for the position, run directly as a file manager runs it.
std::string primy_tah(const Pozice &pozice, char strana) {
    return spust_engine(soubor_plochy(pozice.kresba(), "\r\n"), std::string(1, strana) + "\r\n")
        .tah.value_or("none");
}

bool zahraj(Pozice &pozice, const std::string &tah, char kamen, int &px, int &py) {
    const auto pole = tah_z_textu(tah);
    if (!pole) return false;
    std::tie(px, py) = *pole;
    if (px < 0 || px >= ROZMER || py < 0 || py >= ROZMER || pozice.bunky[px][py] != '-')
        return false;
    pozice.bunky[px][py] = kamen;
    return true;
}

std::string xy(int px, int py) { return std::to_string(px) + "," + std::to_string(py); }

TEST(Bridge, AnswersTheWholeCommandSetWithEitherLineEnd) {
    for (const char *konec : {"\r\n", "\n"}) {
        SCOPED_TRACE(konec[0] == '\r' ? "CR LF" : "LF");
        Most most(GOMOKU_MOVE, konec);
        most.posli("ABOUT");
        EXPECT_EQ(most.radek(), "name=\"pbrain-gomoku-move\", version=\"1.0\", author=\"the "
                                "gomoku-move project\", country=\"n/a\"");
        most.posli("START 20");
        EXPECT_EQ(most.radek(), "OK");
        most.posli("START 15");
        EXPECT_EQ(most.radek(), "ERROR only 20x20 boards are supported, not 15");
        most.posli("RECTSTART 20,15");
        EXPECT_EQ(most.radek(), "ERROR only 20x20 boards are supported, not 20,15");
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

TEST(Bridge, AGameAgainstAFixedListPlaysTheEnginesOwnMoves) {
    const std::vector<std::pair<int, int>> souper = {{9, 9},  {11, 11}, {8, 10},  {12, 8},
                                                     {10, 7}, {7, 12},  {13, 13}, {6, 6},
                                                     {5, 14}, {14, 5},  {3, 3},   {16, 16}};
    for (const bool zacina_most : {true, false}) {
        SCOPED_TRACE(zacina_most ? "the bridge opens" : "the list opens");
        Most most;
        ASSERT_EQ((most.posli("START 20"), most.radek()), "OK");
        Pozice pozice;
        const char muj = zacina_most ? 'x' : 'o', jeho = zacina_most ? 'o' : 'x';
        std::string prikaz = "BEGIN";
        size_t dalsi = 0;
        for (int kolo = 0; kolo < 10; ++kolo) {
            if (!zacina_most || kolo > 0) {
                while (dalsi < souper.size() &&
                       pozice.bunky[souper[dalsi].first][souper[dalsi].second] != '-')
                    ++dalsi;
                ASSERT_LT(dalsi, souper.size());
                pozice.bunky[souper[dalsi].first][souper[dalsi].second] = jeho;
                prikaz = "TURN " + xy(souper[dalsi].first, souper[dalsi].second);
            }
            const std::string ocekavany = primy_tah(pozice, muj);
            const std::string tah = most.tah(prikaz);
            ASSERT_EQ(tah, ocekavany) << "after " << prikaz;
            int px, py;
            ASSERT_TRUE(zahraj(pozice, tah, muj, px, py)) << tah;
            if (ma_petku(pozice, px, py)) break;
        }
        EXPECT_EQ(most.ukonci(), 0);
    }
}

TEST(Bridge, ABoardInAnyOrderGivesTheSameMoveAndTheSideFromTheCounts) {
    std::mt19937 los(42);
    for (int pokus = 0; pokus < 8; ++pokus) {
        Pozice pozice;
        std::vector<std::string> radky;
        const int moje = 3 + pokus, jeho = moje + static_cast<int>(pokus % 2);
        const char muj = moje == jeho ? 'x' : 'o', cizi = muj == 'x' ? 'o' : 'x';
        for (int n = 0; n < moje + jeho;) {
            const int px = static_cast<int>(los() % 12) + 4, py = static_cast<int>(los() % 12) + 4;
            if (pozice.bunky[px][py] != '-') continue;
            const bool vlastni = n < moje;
            pozice.bunky[px][py] = vlastni ? muj : cizi;
            radky.push_back(xy(px, py) + (vlastni ? ",1" : ",2"));
            ++n;
        }
        SCOPED_TRACE("seeded position " + std::to_string(pokus));
        const std::string ocekavany = primy_tah(pozice, muj);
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

TEST(Bridge, ReportsWhatItCannotAnswerAndGoesOn) {
    Adresar falesne;
    const auto skript = [&](const char *jmeno, const std::string &telo) {
        const std::string cesta = falesne.soubor(jmeno);
        zapis_soubor(cesta, "#!/bin/sh\n" + telo + "\n");
        fs::permissions(cesta, fs::perms::owner_all);
        return cesta;
    };
    struct Pripad {
        std::string engine, odpoved;
    };
    const std::vector<Pripad> pripady = {
        {falesne.soubor("missing"), "ERROR cannot start the engine " + falesne.soubor("missing")},
        {skript("rejects", "printf 'Spatna vstupni data!'; exit 1"),
         "ERROR the engine rejected the board (engine says: Spatna vstupni data!)"},
        {skript("garbage", "printf 'ten,ten' > tah.dat"),
         "ERROR the engine wrote no move: \"ten,ten\""},
        {skript("silent", "true"), "ERROR the engine wrote no move: \"o\\r\\n\""},
        {skript("occupied", "printf '3,3' > tah.dat"),
         "ERROR the engine's move 3,3 is not on an empty cell"},
        {skript("crashes", "kill -SEGV $$"), "ERROR the engine crashed (signal 11)"},
    };
    for (const Pripad &pripad : pripady) {
        SCOPED_TRACE(pripad.engine);
        Most most(pripad.engine);
        most.posli("START 20");
        ASSERT_EQ(most.radek(), "OK");
        most.posli("TURN 3,3");
        EXPECT_EQ(most.radek(), pripad.odpoved);
        most.posli("ABOUT");
        EXPECT_NE(most.radek().value_or("").find("name=\"pbrain-gomoku-move\""), std::string::npos);
        EXPECT_EQ(most.ukonci(), 0);
    }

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

TEST(Bridge, TwoBridgesPlayAGameToAFiveOrAFullBoard) {
    Most prvni, druhy;
    for (Most *most : {&prvni, &druhy}) {
        most->posli("START 20");
        ASSERT_EQ(most->radek(), "OK");
    }
    Pozice pozice;
    std::string tah = prvni.tah("BEGIN");
    bool konec = false;
    for (int n = 0; n < ROZMER * ROZMER && !konec; ++n) {
        const bool hraje_prvni = n % 2 == 0;
        int px, py;
        ASSERT_TRUE(zahraj(pozice, tah, hraje_prvni ? 'x' : 'o', px, py))
            << "illegal move " << tah << " at move " << n + 1;
        konec = ma_petku(pozice, px, py) || n + 1 == ROZMER * ROZMER;
        if (!konec) tah = (hraje_prvni ? druhy : prvni).tah("TURN " + tah);
    }
    EXPECT_TRUE(konec);
    EXPECT_EQ(prvni.ukonci(), 0);
    EXPECT_EQ(druhy.ukonci(), 0);
}

} // namespace
