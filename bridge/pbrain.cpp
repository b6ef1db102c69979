// pbrain-gomoku-move: the engine as a brain of the pipe protocol that today's
// gomoku managers speak (commands on standard input, answers on standard
// output). Every move is chosen by gomoku-move itself: for each move the
// bridge writes the position into a private working directory as a file-
// protocol manager would, runs the engine there and answers its move.
//
// The engine is gomoku-move beside this program, or the one named by the
// environment variable GOMOKU_MOVE.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int ROZMER = 20;

enum Kamen : char { NIC = 0, MUJ = 1, SOUPERUV = 2 };

struct Pole {
    int x, y;
};

// ---- Output: one line an answer, flushed at once ----

void odpovez(const std::string &radek) {
    std::fputs(radek.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void chyba(const std::string &zprava) { odpovez("ERROR " + zprava); }

void jen_20x20(const std::string &velikost) {
    chyba("only 20x20 boards are supported" + (velikost.empty() ? "" : ", not " + velikost));
}

// ---- Parsing ----

std::string bez_mezer(const std::string &text) {
    const auto zacatek = text.find_first_not_of(" \t");
    if (zacatek == std::string::npos) return "";
    const auto konec = text.find_last_not_of(" \t");
    return text.substr(zacatek, konec - zacatek + 1);
}

std::string velkymi(std::string text) {
    for (char &znak : text)
        znak = static_cast<char>(std::toupper(static_cast<unsigned char>(znak)));
    return text;
}

std::optional<int> cislo(const std::string &text) {
    const std::string t = bez_mezer(text);
    if (t.empty() || t.size() > 9) return std::nullopt;
    for (const char znak : t)
        if (!std::isdigit(static_cast<unsigned char>(znak))) return std::nullopt;
    return std::stoi(t);
}

// "a,b" or "a,b,c": the numbers, or nothing when the text is not such a list.
std::optional<std::vector<int>> cisla(const std::string &text, size_t kolik) {
    std::vector<int> vysledek;
    std::stringstream proud(text);
    for (std::string kus; std::getline(proud, kus, ',');) {
        const auto n = cislo(kus);
        if (!n) return std::nullopt;
        vysledek.push_back(*n);
    }
    if (vysledek.size() != kolik || (!text.empty() && text.back() == ',')) return std::nullopt;
    return vysledek;
}

bool na_plose(int x, int y) { return x >= 0 && x < ROZMER && y >= 0 && y < ROZMER; }

// Text from the engine, fit for one answer line: line ends and other control
// bytes written as escapes.
std::string citelne(const std::string &text) {
    std::string vysledek;
    for (const char znak : text) {
        const auto bajt = static_cast<unsigned char>(znak);
        if (znak == '\r') {
            vysledek += "\\r";
        } else if (znak == '\n') {
            vysledek += "\\n";
        } else if (bajt < 32 || bajt == 127) {
            char kod[8];
            std::snprintf(kod, sizeof kod, "\\x%02x", bajt);
            vysledek += kod;
        } else {
            vysledek += znak;
        }
    }
    return vysledek;
}

// ---- The engine ----

// Where gomoku-move is: GOMOKU_MOVE, or beside this program.
std::string najdi_engine(const char *argv0) {
    if (const char *cesta = std::getenv("GOMOKU_MOVE"); cesta != nullptr && *cesta != '\0')
        return cesta;
    std::error_code chyba_fs;
    fs::path ja = fs::read_symlink("/proc/self/exe", chyba_fs);
    if (chyba_fs) ja = fs::absolute(argv0);
    return (ja.parent_path() / "gomoku-move").string();
}

struct BehEnginu {
    bool spusten = false; // false: the engine could not be started
    int kod = -1;         // exit code; -1 when it ended by a signal
    int signal = 0;       // the signal that ended it
    std::string vystup;   // its messages on standard output
    std::string tah;      // "tah.dat" afterwards
};

BehEnginu spust_engine(const std::string &engine, const fs::path &adresar) {
    BehEnginu beh;
    int roura[2];
    if (pipe(roura) != 0) return beh;
    int signal_roura[2]; // closed on exec; a byte in it means exec failed
    if (pipe(signal_roura) != 0) return beh;
    fcntl(signal_roura[1], F_SETFD, FD_CLOEXEC);
    const pid_t dite = fork();
    if (dite < 0) return beh;
    if (dite == 0) {
        const int nic = open("/dev/null", O_RDONLY);
        dup2(nic, 0);
        dup2(roura[1], 1);
        close(roura[0]);
        close(roura[1]);
        close(signal_roura[0]);
        if (chdir(adresar.c_str()) == 0)
            execl(engine.c_str(), engine.c_str(), static_cast<char *>(nullptr));
        const char selhalo = 1;
        if (write(signal_roura[1], &selhalo, 1) < 0) {
        }
        _exit(127);
    }
    close(roura[1]);
    close(signal_roura[1]);
    char blok[4096];
    for (ssize_t n; (n = read(roura[0], blok, sizeof blok)) != 0;) {
        if (n > 0)
            beh.vystup.append(blok, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    close(roura[0]);
    char selhalo;
    ssize_t n;
    while ((n = read(signal_roura[0], &selhalo, 1)) < 0 && errno == EINTR) {
    }
    close(signal_roura[0]);
    int stav = 0;
    while (waitpid(dite, &stav, 0) < 0 && errno == EINTR) {
    }
    if (n == 1) return beh; // exec failed
    beh.spusten = true;
    beh.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    beh.signal = WIFSIGNALED(stav) ? WTERMSIG(stav) : 0;
    std::ifstream tah(adresar / "tah.dat", std::ios::binary);
    beh.tah.assign(std::istreambuf_iterator<char>(tah), std::istreambuf_iterator<char>());
    return beh;
}

// ---- The brain ----

class Mozek {
  public:
    Mozek(std::string engine, fs::path adresar)
        : engine_(std::move(engine)), adresar_(std::move(adresar)) {
        vycisti();
    }

    // Handles one line; false after END.
    bool prikaz(const std::string &radek);

  private:
    void vycisti() {
        for (auto &sloupec : deska_) std::fill(std::begin(sloupec), std::end(sloupec), NIC);
        jsem_prvni_.reset();
    }
    int pocet(Kamen kamen) const {
        int n = 0;
        for (const auto &sloupec : deska_)
            n += static_cast<int>(std::count(std::begin(sloupec), std::end(sloupec), kamen));
        return n;
    }
    std::optional<Pole> pole(const std::string &argument, const char *prikaz);
    void tahni();
    void board_radek(const std::string &radek);
    void board_hotovo();
    bool dava_petku(int x, int y, Kamen kamen) const;
    std::string jak_nalezen(int kod, Pole tah) const;

    std::string engine_;
    fs::path adresar_;
    Kamen deska_[ROZMER][ROZMER];    // [x][y]
    std::optional<bool> jsem_prvni_; // the first player plays 'x'
    std::map<std::string, std::string> info_;
    // Between BOARD and DONE: the stones so far, and the first fault found.
    bool v_board_ = false;
    std::vector<std::vector<int>> board_kameny_;
    std::string board_chyba_;
};

std::optional<Pole> Mozek::pole(const std::string &argument, const char *prikaz) {
    const auto xy = cisla(argument, 2);
    if (!xy) {
        chyba(std::string(prikaz) + " expects X,Y, got \"" + argument + "\"");
        return std::nullopt;
    }
    const Pole p{(*xy)[0], (*xy)[1]};
    if (!na_plose(p.x, p.y)) {
        chyba(std::string(prikaz) + " " + argument + " is off the 20x20 board");
        return std::nullopt;
    }
    return p;
}

bool Mozek::dava_petku(int x, int y, Kamen kamen) const {
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto &smer : smery) {
        int rada = 1;
        for (const int znamenko : {1, -1}) {
            int bx = x + znamenko * smer[0], by = y + znamenko * smer[1];
            for (; na_plose(bx, by) && deska_[bx][by] == kamen;
                 bx += znamenko * smer[0], by += znamenko * smer[1])
                ++rada;
        }
        if (rada >= 5) return true;
    }
    return false;
}

// The engine's exit code says how it found the move, but not whose five a
// completion was; the board says that.
std::string Mozek::jak_nalezen(int kod, Pole tah) const {
    switch (kod) {
    case 0:
        return "best score";
    case 2:
        return "opening move";
    case 3:
    case 4:
    case 5:
        if (dava_petku(tah.x, tah.y, MUJ)) return "completes a five";
        if (dava_petku(tah.x, tah.y, SOUPERUV)) return "blocks the opponent's five";
        return "fallback: nothing scored, first empty cell";
    default:
        return "exit code " + std::to_string(kod);
    }
}

void Mozek::tahni() {
    const bool prvni = jsem_prvni_.value_or(true);
    const char muj = prvni ? 'x' : 'o', jeho = prvni ? 'o' : 'x';
    std::string plocha;
    for (int y = 0; y < ROZMER; ++y) {
        for (int x = 0; x < ROZMER; ++x)
            plocha += deska_[x][y] == MUJ ? muj : deska_[x][y] == SOUPERUV ? jeho : '-';
        plocha += "\r\n";
    }
    std::ofstream(adresar_ / "PLOCHA.dat", std::ios::binary | std::ios::trunc) << plocha;
    std::ofstream(adresar_ / "tah.dat", std::ios::binary | std::ios::trunc) << muj << "\r\n";

    const BehEnginu beh = spust_engine(engine_, adresar_);
    if (!beh.spusten) return chyba("cannot start the engine " + engine_);
    const std::string hlaseni =
        beh.vystup.empty() ? "" : " (engine says: " + citelne(beh.vystup) + ")";
    if (beh.signal != 0)
        return chyba("the engine crashed (signal " + std::to_string(beh.signal) + ")" + hlaseni);
    if (beh.kod == 1) return chyba("the engine rejected the board" + hlaseni);
    if (beh.kod < 0 || beh.kod > 5)
        return chyba("the engine ended abnormally, exit code " + std::to_string(beh.kod) + hlaseni);
    const auto xy = cisla(beh.tah, 2);
    if (!xy) return chyba("the engine wrote no move: \"" + citelne(beh.tah) + "\"" + hlaseni);
    const Pole tah{(*xy)[0], (*xy)[1]};
    if (!na_plose(tah.x, tah.y) || deska_[tah.x][tah.y] != NIC)
        return chyba("the engine's move " + beh.tah + " is not on an empty cell" + hlaseni);
    odpovez("MESSAGE gomoku-move: " + jak_nalezen(beh.kod, tah));
    deska_[tah.x][tah.y] = MUJ;
    odpovez(beh.tah);
}

void Mozek::board_radek(const std::string &radek) {
    const auto xyf = cisla(radek, 3);
    if (!board_chyba_.empty()) return;
    if (!xyf) {
        board_chyba_ = "BOARD expects X,Y,F lines, got \"" + radek + "\"";
    } else if (!na_plose((*xyf)[0], (*xyf)[1])) {
        board_chyba_ = "BOARD stone " + radek + " is off the 20x20 board";
    } else if ((*xyf)[2] < 1 || (*xyf)[2] > 3) {
        board_chyba_ = "BOARD stone " + radek + ": F must be 1, 2 or 3";
    } else if ((*xyf)[2] == 3) {
        board_chyba_ = "the continuous rule (F = 3) is not supported";
    } else {
        for (const auto &kamen : board_kameny_)
            if (kamen[0] == (*xyf)[0] && kamen[1] == (*xyf)[1])
                board_chyba_ = "BOARD puts two stones on " + std::to_string(kamen[0]) + "," +
                               std::to_string(kamen[1]);
        board_kameny_.push_back(*xyf);
    }
}

void Mozek::board_hotovo() {
    v_board_ = false;
    if (!board_chyba_.empty()) return chyba(board_chyba_);
    vycisti();
    for (const auto &kamen : board_kameny_)
        deska_[kamen[0]][kamen[1]] = kamen[2] == 1 ? MUJ : SOUPERUV;
    const int moje = pocet(MUJ), jeho = pocet(SOUPERUV);
    if (moje == jeho) {
        jsem_prvni_ = true;
    } else if (jeho == moje + 1) {
        jsem_prvni_ = false;
    } else {
        vycisti();
        return chyba("broken position: " + std::to_string(moje) + " own stones and " +
                     std::to_string(jeho) + " of the opponent");
    }
    tahni();
}

bool Mozek::prikaz(const std::string &vstup) {
    const std::string radek = bez_mezer(vstup);
    if (v_board_) {
        if (velkymi(radek) == "DONE")
            board_hotovo();
        else if (!radek.empty())
            board_radek(radek);
        return true;
    }
    if (radek.empty()) return true;
    const auto mezera = radek.find_first_of(" \t");
    const std::string slovo = velkymi(radek.substr(0, mezera));
    const std::string argument = mezera == std::string::npos ? "" : bez_mezer(radek.substr(mezera));

    if (slovo == "END") return false;
    if (slovo == "START") {
        const auto velikost = cislo(argument);
        if (velikost != ROZMER) return jen_20x20(argument), true;
        vycisti();
        odpovez("OK");
    } else if (slovo == "RECTSTART") {
        const auto rozmery = cisla(argument, 2);
        if (!rozmery || (*rozmery)[0] != ROZMER || (*rozmery)[1] != ROZMER)
            return jen_20x20(argument), true;
        vycisti();
        odpovez("OK");
    } else if (slovo == "RESTART") {
        vycisti();
        odpovez("OK");
    } else if (slovo == "BEGIN") {
        if (pocet(MUJ) + pocet(SOUPERUV) != 0) return chyba("BEGIN needs an empty board"), true;
        jsem_prvni_ = true;
        tahni();
    } else if (slovo == "TURN") {
        const auto p = pole(argument, "TURN");
        if (!p) return true;
        if (deska_[p->x][p->y] != NIC)
            return chyba("TURN " + argument + " is on an occupied cell"), true;
        if (!jsem_prvni_) jsem_prvni_ = false; // the opponent moved first
        deska_[p->x][p->y] = SOUPERUV;
        tahni();
    } else if (slovo == "BOARD") {
        v_board_ = true;
        board_kameny_.clear();
        board_chyba_.clear();
    } else if (slovo == "PLAY") {
        const auto p = pole(argument, "PLAY");
        if (!p) return true;
        if (deska_[p->x][p->y] != NIC)
            return chyba("PLAY " + argument + " is on an occupied cell"), true;
        deska_[p->x][p->y] = MUJ;
        odpovez(std::to_string(p->x) + "," + std::to_string(p->y));
    } else if (slovo == "TAKEBACK") {
        const auto p = pole(argument, "TAKEBACK");
        if (!p) return true;
        if (deska_[p->x][p->y] == NIC)
            return chyba("TAKEBACK " + argument + ": no stone there"), true;
        deska_[p->x][p->y] = NIC;
        odpovez("OK");
    } else if (slovo == "INFO") {
        const auto mezera_info = argument.find_first_of(" \t");
        const std::string klic = argument.substr(0, mezera_info);
        const std::string hodnota =
            mezera_info == std::string::npos ? "" : bez_mezer(argument.substr(mezera_info));
        if (!klic.empty()) info_[klic] = hodnota; // unknown keys are kept and ignored
    } else if (slovo == "ABOUT") {
        odpovez("name=\"pbrain-gomoku-move\", version=\"1.0\", author=\"the gomoku-move project\", "
                "country=\"n/a\"");
    } else {
        odpovez("UNKNOWN command " + slovo);
    }
    return true;
}

// The private working directory, removed however the bridge ends.
fs::path adresar_mozku;
void uklid() {
    if (adresar_mozku.empty()) return;
    std::error_code chyba_fs;
    fs::remove_all(adresar_mozku, chyba_fs);
    adresar_mozku.clear();
}

// A manager that stops the bridge with a signal gets the directory removed
// too, as far as that can be done from a signal handler.
extern "C" void pri_signalu(int cislo_signalu) {
    uklid();
    std::signal(cislo_signalu, SIG_DFL);
    std::raise(cislo_signalu);
}

} // namespace

int main(int, char **argv) {
    std::string vzor = (fs::temp_directory_path() / "pbrain-gomoku-move-XXXXXX").string();
    if (mkdtemp(vzor.data()) == nullptr) {
        std::printf("ERROR cannot create a working directory: %s\n", std::strerror(errno));
        return 1;
    }
    adresar_mozku = vzor;
    std::atexit(uklid);
    for (const int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, pri_signalu);
    std::signal(SIGPIPE, SIG_IGN);

    Mozek mozek(najdi_engine(argv[0]), adresar_mozku);
    std::string radek;
    while (std::getline(std::cin, radek)) {
        if (!radek.empty() && radek.back() == '\r') radek.pop_back();
        if (!mozek.prikaz(radek)) break;
    }
    uklid();
    return 0;
}
