/*
 * Gets one move from an engine or a person and turns what happens into an answer: a move, or a
 * kind of failure with its reason. For an engine the position is written to files, the program is
 * run once in their directory under a time limit, and the files are read back. For a person the
 * question is repeated until the line holds a legal move or a resignation. Both kinds go through
 * the same parser, so they share one notation.
 */
#include "hrac.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace zapas {

namespace {

// A file that cannot be opened gives an empty string, like an empty file.
std::string precti(const fs::path &cesta) {
    std::ifstream vstup(cesta, std::ios::binary);
    return {std::istreambuf_iterator<char>(vstup), std::istreambuf_iterator<char>()};
}

void zapis(const fs::path &cesta, const std::string &obsah) {
    std::ofstream vystup(cesta, std::ios::binary | std::ios::trunc);
    vystup << obsah;
    if (!vystup) throw std::runtime_error("cannot write " + cesta.string());
}

// Leading decimal integer: optional sign, then digits. Advances i.
bool cele_cislo(const std::string &text, size_t &i, long &hodnota) {
    const size_t zacatek = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // At most nine digits are read, so the value cannot overflow an int. A tenth digit stays in
    // the text: 1234567890,1 is no move, because a 0 stands where the comma is expected.
    const size_t cislice = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - cislice < 9) ++i;
    if (i == cislice) {
        i = zacatek;
        return false;
    }
    hodnota = std::strtol(text.substr(zacatek, i - zacatek).c_str(), nullptr, 10);
    return true;
}

class Engine : public Hrac {
  public:
    // Made absolute because the child changes directory before it runs the program, and a relative
    // path would then be looked up in the wrong place.
    Engine(std::string cesta, fs::path adresar, const Nastaveni &nastaveni)
        : cesta_(fs::absolute(cesta).string()), adresar_(std::move(adresar)),
          nastaveni_(nastaveni) {
        fs::create_directories(adresar_);
    }
    std::string jmeno() const override { return fs::path(cesta_).filename().string(); }
    Odpoved tahni(const Deska &deska, char strana, long zbyva_ms, bool souper_clovek) override;

  private:
    void priprav(const Deska &deska, char strana, long zbyva_ms, bool souper_clovek) const;
    std::string cesta_;
    fs::path adresar_;
    Nastaveni nastaveni_;
};

void Engine::priprav(const Deska &deska, char strana, long zbyva_ms, bool souper_clovek) const {
    const std::string konec = nastaveni_.lf ? "\n" : "\r\n";
    zapis(adresar_ / "PLOCHA.dat", deska.soubor(konec));
    // The engine is to overwrite this with its move. One that leaves it alone is caught later,
    // since "x" does not parse as a number.
    zapis(adresar_ / "tah.dat", std::string(1, strana) + konec);
    // Rounded up to whole seconds, so that 1500 ms is told as 2 and a limit under a second does
    // not become 0.
    const long tah_s = (nastaveni_.tah_ms + 999) / 1000;
    zapis(adresar_ / "TIMEOUTS.DAT",
          std::to_string(tah_s) + konec + std::to_string(zbyva_ms) + konec);
    zapis(adresar_ / "INFO.DAT", "timeout_turn " + std::to_string(nastaveni_.tah_ms) + konec +
                                     "timeout_match " + std::to_string(nastaveni_.zapas_ms) +
                                     konec + "max_memory " + std::to_string(nastaveni_.max_pamet) +
                                     konec + "time_left " + std::to_string(zbyva_ms) + konec +
                                     "game_type " + (souper_clovek ? "0" : "1") + konec + "rule " +
                                     (nastaveni_.presne_pet ? "1" : "0") + konec);
    // Emptied each time, or a message from an earlier move would be reported again.
    zapis(adresar_ / "MSG.DAT", "");
}

Odpoved Engine::tahni(const Deska &deska, char strana, long zbyva_ms, bool souper_clovek) {
    Odpoved odpoved;
    priprav(deska, strana, zbyva_ms, souper_clovek);
    // What the engine prints goes next to its directory, not into it.
    const fs::path vystup = adresar_.string() + ".out";

    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    // The input is empty, so an engine cannot take what a person types to the manager.
    posix_spawn_file_actions_addopen(&akce, 0, "/dev/null", O_RDONLY, 0);
    // Opened before the change of directory below, since vystup may be relative to the manager's
    // own directory.
    posix_spawn_file_actions_addopen(&akce, 1, vystup.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&akce, 1, 2);
    posix_spawn_file_actions_addchdir_np(&akce, adresar_.c_str());
    char *argv[] = {cesta_.data(), nullptr};
    pid_t pid;
    const auto zacatek = std::chrono::steady_clock::now();
    const int chyba = posix_spawn(&pid, cesta_.c_str(), &akce, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&akce);
    if (chyba != 0) {
        odpoved.druh = Odpoved::PAD;
        odpoved.duvod = "cannot be started: " + std::string(std::strerror(chyba));
        return odpoved;
    }

    // The limit is the move's time, or what is left of the game's, if less.
    long limit = nastaveni_.tah_ms;
    if (nastaveni_.zapas_ms > 0) limit = std::min(limit, zbyva_ms);
    int stav = 0;
    bool vyprselo = false;
    // Pauses 50 us at first, then 100, 200, 400, 800 and at most 1000, so a quick engine is timed
    // closely and a slow one costs little processor time. The exit is asked about before the
    // clock, so an engine found finished is not called late.
    for (auto pauza = std::chrono::microseconds(50);;) {
        const pid_t hotovo = waitpid(pid, &stav, WNOHANG);
        if (hotovo == pid) break;
        if (hotovo < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() - zacatek > std::chrono::milliseconds(limit)) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &stav, 0) < 0 && errno == EINTR) {
            }
            vyprselo = true;
            break;
        }
        std::this_thread::sleep_for(pauza);
        pauza = std::min(pauza * 2, std::chrono::microseconds(1000));
    }
    odpoved.ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - zacatek)
                     .count();
    odpoved.vystup = precti(vystup);
    odpoved.zprava = precti(adresar_ / "MSG.DAT");
    while (!odpoved.zprava.empty() &&
           (odpoved.zprava.back() == '\n' || odpoved.zprava.back() == '\r'))
        odpoved.zprava.pop_back();
    if (!nastaveni_.nechat) fs::remove(vystup);
    // Judged before the signal below: the manager's own SIGKILL would otherwise be reported as a
    // crash with signal 9.
    if (vyprselo) {
        odpoved.druh = Odpoved::CAS;
        odpoved.duvod = "no move within " + std::to_string(limit) + " ms";
        return odpoved;
    }
    if (WIFSIGNALED(stav)) {
        odpoved.druh = Odpoved::PAD;
        odpoved.duvod = "crashed (signal " + std::to_string(WTERMSIG(stav)) + ")";
        return odpoved;
    }
    // Only recorded: a valid move counts whatever the exit code.
    odpoved.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;

    odpoved.druh = Odpoved::NEPLATNY;
    if (!fs::exists(adresar_ / "tah.dat")) {
        odpoved.duvod = "no tah.dat";
        return odpoved;
    }
    const std::string text = precti(adresar_ / "tah.dat");
    if (!precti_tah(text, odpoved.tah)) {
        // Control characters become dots, so an untouched file shows as "x.." with CR LF ends. The
        // cast keeps bytes from 128 up out of this, as char may be signed.
        std::string ukazka = text.substr(0, 20);
        for (char &znak : ukazka)
            if (static_cast<unsigned char>(znak) < 32) znak = '.';
        odpoved.duvod = "tah.dat holds no move: \"" + ukazka + "\"";
        return odpoved;
    }
    // Must come before the board is indexed with the cell.
    if (!na_plose(odpoved.tah)) {
        odpoved.duvod = "move " + text_pole(odpoved.tah) + " is off the board";
        return odpoved;
    }
    if (deska[odpoved.tah] != '-') {
        odpoved.duvod = "move " + text_pole(odpoved.tah) + " is on an occupied cell";
        return odpoved;
    }
    odpoved.druh = Odpoved::TAH;
    return odpoved;
}

// The streams are the caller's and must outlive the player. The time left is ignored: a person is
// not cut off here, only timed, wrong tries included.
class Clovek : public Hrac {
  public:
    Clovek(std::istream &vstup, std::ostream &vystup) : vstup_(vstup), vystup_(vystup) {}
    std::string jmeno() const override { return "human"; }
    bool je_clovek() const override { return true; }
    Odpoved tahni(const Deska &deska, char strana, long, bool) override {
        Odpoved odpoved;
        const auto zacatek = std::chrono::steady_clock::now();
        for (;;) {
            vystup_ << (strana == 'x' ? "Crosses (x)" : "Circles (o)")
                    << " to move: column,row such as 10,10, or q to resign: " << std::flush;
            std::string radek;
            // The end of the input counts as resigning; asking again would loop forever.
            if (!std::getline(vstup_, radek) || radek == "q" || radek == "Q") {
                odpoved.druh = Odpoved::VZDAL;
                odpoved.duvod = "resigned";
                break;
            }
            Pole tah;
            if (!precti_tah(radek, tah)) {
                vystup_ << "Not a move: type the column, a comma and the row, such as 10,10.\n";
            } else if (!na_plose(tah)) {
                vystup_ << text_pole(tah)
                        << " is off the board: columns and rows go from 0 to 19.\n";
            } else if (deska[tah] != '-') {
                vystup_ << text_pole(tah) << " is taken.\n";
            } else {
                odpoved.tah = tah;
                break;
            }
        }
        odpoved.ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - zacatek)
                         .count();
        return odpoved;
    }

  private:
    std::istream &vstup_;
    std::ostream &vystup_;
};

} // namespace

// No blank may stand before either number, so "10, 10" fails, while "10,7 and more" gives 10,7. A
// value such as -1 passes here and is left to na_plose; tah is untouched on failure.
bool precti_tah(const std::string &text, Pole &tah) {
    size_t i = 0;
    long x, y;
    if (!cele_cislo(text, i, x) || i >= text.size() || text[i] != ',') return false;
    ++i;
    if (!cele_cislo(text, i, y)) return false;
    tah = {static_cast<int>(x), static_cast<int>(y)};
    return true;
}

std::string chyba_enginu(const std::string &cesta) {
    std::error_code chyba;
    const auto stav = fs::status(cesta, chyba);
    if (chyba || !fs::exists(stav)) return "engine " + cesta + " does not exist";
    // Asked before access, because on a directory the execute bit means that it may be entered,
    // and would pass.
    if (fs::is_directory(stav)) return "engine " + cesta + " is a directory";
    if (access(cesta.c_str(), X_OK) != 0) return "engine " + cesta + " is not executable";
    return "";
}

std::unique_ptr<Hrac> novy_engine(const std::string &cesta, const fs::path &adresar,
                                  const Nastaveni &nastaveni) {
    return std::make_unique<Engine>(cesta, adresar, nastaveni);
}

std::unique_ptr<Hrac> novy_clovek(std::istream &vstup, std::ostream &vystup) {
    return std::make_unique<Clovek>(vstup, vystup);
}

} // namespace zapas
