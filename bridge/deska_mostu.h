// The bridge's board: the stones as the manager's commands put them, whose
// side the bridge is, the two files of a file-protocol move made from it,
// and a BOARD command's stones gathered up to its DONE.
#pragma once

#include "spolecne.h"

#include <optional>
#include <string>
#include <string_view>

namespace most {

using spolecne::Pole;
using spolecne::ROZMER;

enum Kamen : char { NIC = 0, MUJ = 1, SOUPERUV = 2 };

class Deska {
  public:
    Deska() { vycisti(); }

    // An empty board, the side not yet known.
    void vycisti();
    Kamen &operator[](Pole p) { return kameny_[p.x][p.y]; }
    Kamen operator[](Pole p) const { return kameny_[p.x][p.y]; }
    int pocet(Kamen kamen) const;
    bool prazdna() const { return pocet(MUJ) + pocet(SOUPERUV) == 0; }
    bool dava_petku(Pole p, Kamen kamen) const;

    // Whether the bridge is the first player (crosses); none: not yet known.
    std::optional<bool> jsem_prvni;
    // BEGIN: the bridge moves first on the empty board.
    void zacinam() { jsem_prvni = true; }
    // TURN: the opponent's stone on an empty cell; when the side is not
    // known yet, the opponent was the first to move.
    void tah_soupere(Pole p) {
        if (!jsem_prvni) jsem_prvni = false;
        (*this)[p] = SOUPERUV;
    }

    // "PLOCHA.dat" and "tah.dat" as a file-protocol manager writes them for
    // the bridge's move (the first player when the side is not known).
    std::string plocha_dat() const;
    std::string tah_dat() const;

  private:
    Kamen kameny_[ROZMER][ROZMER]; // [x][y]
};

// The stones of a BOARD command, line by line up to its DONE; the first fault
// found is the one answered.
class SkladaniDesky {
  public:
    // The usual line, "X,Y,F" with no blanks (one or two digits, one or two,
    // then 1 or 2) for an empty cell, placed at once; false for any other
    // line, which radek reads as it comes.
    bool kamen(std::string_view radek);
    void radek(std::string_view radek);
    bool ma_chybu() const { return !chyba_.empty(); }
    const std::string &chyba() const { return chyba_; } // the first fault, or ""

    // At DONE: the stones put on the board and the side found from their
    // counts (the first player when both have as many, the second when the
    // opponent has one more); else the ERROR's text, the board left empty.
    std::string poloz(Deska &deska) const;

  private:
    Deska deska_;
    std::string chyba_;
};

} // namespace most
