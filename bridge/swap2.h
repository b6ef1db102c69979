// The bridge's answers in the swap2 exchange: the stones of a SWAP2BOARD
// command, line by line up to its DONE, and the answer by the fixed rule of
// pevna_vymena.h, the one the manager answers by for a file engine.
#pragma once

#include "deska_mostu.h"

#include <string>
#include <string_view>
#include <vector>

namespace most {

class Swap2 {
  public:
    void radek(std::string_view radek);
    const std::string &chyba() const { return chyba_; } // the first fault, or ""

    // At DONE, what the bridge answers, the board set as the answer leaves it.
    struct Odpoved {
        std::string chyba; // the ERROR's text, the board left as it was
        std::string navrh; // the three stones it opens with
        // Neither: the engine's move for white on the board.
    };
    Odpoved vyhodnot(Deska &deska) const;

  private:
    std::vector<Pole> kameny_; // in the order placed, black first
    std::string chyba_;        // the first fault found
};

} // namespace most
