// The brain of the pipe protocol: the board as the manager's commands build
// it, and one answer line per command. How a move is decided is left to the
// caller (the engine in-process, or another file-protocol engine): the brain
// hands over the two files of a file-protocol move and checks what came back.
#pragma once

#include "kody_konce.h"
#include "spolecne.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace most {

using spolecne::ROZMER;

// The time an engine gets for a move when the manager announces none.
constexpr long VYCHOZI_LIMIT_MS = 5000;

using spolecne::Pole;

// What one file-protocol move gave, however it was run.
struct BehEnginu {
    enum Konec {
        SKONCIL,   // the engine ended by itself: kod
        CAS,       // killed at the time limit
        SIGNAL,    // ended by a signal: signal
        NESPUSTEN, // could not be started: duvod
        PRERUSEN,  // the bridge is stopping: no answer is owed
        CHYBA      // the bridge's own failure: duvod is the whole answer
    } konec = CHYBA;
    int kod = -1;
    int signal = 0;
    std::string vystup;             // what it printed (at most a bound, raw bytes)
    bool vystup_delsi = false;      // it printed more than vystup holds
    std::optional<std::string> tah; // "tah.dat" afterwards (raw bytes), nullopt: none
    std::string vadny_tah;          // why "tah.dat" could not be read, when it could not
    std::optional<Pole> pole;       // the move that "tah.dat" holds
    std::string duvod;
};

// Runs one move: the bytes of "PLOCHA.dat" and "tah.dat", and the time limit.
using Rozhodovani =
    std::function<BehEnginu(const std::string &plocha_dat, const std::string &tah_dat, long ms)>;

// Does the line end the session (END, in any letter case)?
bool je_konec(const std::string &radek);

class Mozek {
  public:
    explicit Mozek(Rozhodovani rozhodni);

    // Handles one command line (its line end taken off); false after END.
    // Its answer lines go to standard output, for the caller to flush.
    bool prikaz(std::string_view radek);
    // Whether an answer line was written since the last call.
    bool odpovedel() { return std::exchange(odpovedel_, false); }

  private:
    enum Kamen : char { NIC = 0, MUJ = 1, SOUPERUV = 2 };

    void odpovez(const std::string &radek);
    void chyba(const std::string &zprava) { odpovez("ERROR " + zprava); }
    void vycisti();
    int pocet(Kamen kamen) const;
    bool bez_desky();
    void velikost(bool dobra, const std::string &argument);
    std::optional<Pole> pole(const std::string &argument, const char *prikaz);
    void tahni();
    bool board_kamen(std::string_view radek);
    void board_radek(std::string_view radek);
    void board_hotovo();
    void swap2_radek(std::string_view radek);
    void swap2_hotovo();
    bool dava_petku(int x, int y, Kamen kamen) const;
    std::string jak_nalezen(int kod, Pole tah) const;
    void pravidlo(const std::string &hodnota);
    long limit_ms() const;

    Rozhodovani rozhodni_;
    Kamen deska_[ROZMER][ROZMER];    // [x][y]
    bool ma_desku_ = true;           // false after a refused START
    std::optional<bool> jsem_prvni_; // the first player plays 'x'
    std::map<std::string, std::string> info_;
    std::optional<std::string> hlasene_pravidlo_; // the last rule said to differ
    // Between BOARD and DONE: the stones so far, and the first fault found.
    bool v_board_ = false;
    Kamen board_deska_[ROZMER][ROZMER] = {}; // [x][y]
    std::string board_chyba_;
    // Between SWAP2BOARD and DONE: the stones in the order placed, and the
    // first fault found.
    bool v_swap2_ = false;
    std::vector<Pole> swap2_kameny_;
    std::string swap2_chyba_;
    bool odpovedel_ = false;
};

} // namespace most
