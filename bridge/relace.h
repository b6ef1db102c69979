// One session of the pipe protocol as the bridge holds it: the board as the
// manager's commands build it, what the manager announced, and one answer
// line per command. How a move is decided is left to the caller (the engine
// in-process, or another file-protocol engine): the session hands over the
// two files of a file-protocol move and checks what came back.
#pragma once

#include "beh_enginu.h"
#include "deska_mostu.h"
#include "oznameni.h"
#include "pravidlo.h"
#include "swap2.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace most {

// The longest command line read: 64 KiB, as the manager reads an answer; the
// longest legal one (INFO folder with a long path) is a few hundred bytes.
constexpr size_t MEZ_RADKU = 65536;
// What the reader of the lines hands out in place of a line longer than
// MEZ_RADKU, read to its end and dropped: no line read holds a line end.
constexpr std::string_view DLOUHY_RADEK{"\n", 1};

class Relace {
  public:
    explicit Relace(Rozhodovani rozhodni) : rozhodni_(std::move(rozhodni)) {}

    // Handles one command line (its line end taken off); false after END.
    // Its answer lines go to standard output, for the caller to flush.
    bool prikaz(std::string_view radek);
    // Whether an answer line was written since the last call.
    bool odpovedel() { return std::exchange(odpovedel_, false); }

    // What the commands (prikazy.cpp) work on.
    Deska deska;
    bool ma_desku = true; // false after a refused START
    Oznameni oznameni;
    HlaseniPravidla hlaseni_pravidla;

    void odpovez(const std::string &radek);
    void chyba(const std::string &zprava) { odpovez("ERROR " + zprava); }
    // After a refused START there is no board to play on: true, said in an
    // ERROR, when there is none.
    bool odmitnuto_bez_desky();
    // The engine's move on the board, answered and put on it.
    void tahni();
    // BOARD and SWAP2BOARD: the lines up to DONE are their stones.
    void zacni_skladani_desky() { skladani_desky_.emplace(), kamenu_bloku_ = 0; }
    void zacni_swap2() { swap2_.emplace(), kamenu_bloku_ = 0; }
    void ukonci() { skoncila_ = true; }

  private:
    void radek_skladani_desky(std::string_view vstup);
    void radek_swap2(std::string_view vstup);
    // A stone line of BOARD or SWAP2BOARD counted: false, the block refused
    // at once (its ERROR its one answer), when it is past what the board holds.
    bool dalsi_kamen(const char *blok);
    // The rest of a refused block, to its DONE, dropped unanswered.
    bool zahazovani(std::string_view vstup);
    void odmitni_blok(const std::string &zprava);

    Rozhodovani rozhodni_;
    std::optional<SkladaniDesky> skladani_desky_; // between BOARD and DONE
    std::optional<Swap2> swap2_;                  // between SWAP2BOARD and DONE
    size_t kamenu_bloku_ = 0;                     // the stone lines of the block so far
    bool zahodit_blok_ = false;                   // the block was refused: its lines go, up to DONE
    bool skoncila_ = false;
    bool odpovedel_ = false;
};

} // namespace most
