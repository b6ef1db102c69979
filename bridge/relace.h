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

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace most {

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
    void zacni_skladani_desky() { skladani_desky_.emplace(); }
    void zacni_swap2() { swap2_.emplace(); }
    void ukonci() { skoncila_ = true; }

  private:
    void radek_skladani_desky(std::string_view vstup);
    void radek_swap2(std::string_view vstup);

    Rozhodovani rozhodni_;
    std::optional<SkladaniDesky> skladani_desky_; // between BOARD and DONE
    std::optional<Swap2> swap2_;                  // between SWAP2BOARD and DONE
    bool skoncila_ = false;
    bool odpovedel_ = false;
};

} // namespace most
