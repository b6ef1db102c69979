// The board of a game between two players, and what ends a game.
#pragma once

#include "spolecne.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zapas {

using spolecne::na_plose;
using spolecne::Pole;
using spolecne::ROZMER;
using spolecne::text_pole;

// Cells hold '-' (empty), 'x' (the first player's crosses) or 'o' (circles).
struct Deska {
    std::array<std::array<char, ROZMER>, ROZMER> bunky; // [x][y]

    Deska() {
        for (auto &sloupec : bunky) sloupec.fill('-');
    }
    // A cell off the board throws std::out_of_range rather than answering:
    // no index can reach memory beside the board, whoever forgot to check
    // it, and the failure names the cell. An exception and not a checked
    // accessor beside an unchecked one, since a manager has no loop where
    // the test would cost anything next to a process started per move.
    char &operator[](Pole p) {
        over(p);
        return bunky[p.x][p.y];
    }
    char operator[](Pole p) const {
        over(p);
        return bunky[p.x][p.y];
    }
    bool plna() const;
    int kamenu() const;

    // The board file as managers of the file protocol write it: 20 lines of
    // 20 cells, each ended by konec_radku.
    std::string soubor(const std::string &konec_radku) const;

  private:
    static void over(Pole p) {
        if (!na_plose(p)) throw std::out_of_range("cell " + text_pole(p) + " is off the board");
    }
};

// Whether a move can be played on the board.
enum class Platnost { PLATNY, MIMO, OBSAZENO }; // legal, off the board, on a stone
Platnost platnost(const Deska &deska, Pole p);

// The line of five or more through p made by the stone on p, if any; with
// jen_petka, a line of exactly five (six or more do not count).
std::vector<Pole> petka(const Deska &deska, Pole p, bool jen_petka);

} // namespace zapas
