// The board of a game between two players, and what ends a game.
#pragma once

#include "spolecne.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zapas {

// Whether a cell is on a board is the board's to say (Deska::na_plose):
// spolecne::na_plose knows 20 x 20 alone.
using spolecne::Pole;
using spolecne::ROZMER;
using spolecne::text_pole;

// The sizes a game can be played on: five in a row fits on the smallest, and
// the pipe protocol's managers go up to 22 x 22 (the file protocol's board
// file is 20 x 20 alone).
constexpr int NEJMENSI_ROZMER = 5;
constexpr int NEJVETSI_ROZMER = 22;

// A square board of rozmer() x rozmer() cells; cells hold '-' (empty), 'x'
// (the first player's crosses) or 'o' (circles).
struct Deska {
    // [x * rozmer() + y]; the cells past rozmer() * rozmer() stay '-', so
    // that two boards of one size compare by this alone.
    std::array<char, NEJVETSI_ROZMER * NEJVETSI_ROZMER> bunky;

    Deska() : Deska(ROZMER) {}
    explicit Deska(int rozmer) : rozmer_(rozmer) {
        if (rozmer < NEJMENSI_ROZMER || rozmer > NEJVETSI_ROZMER)
            throw std::invalid_argument("a board of " + std::to_string(rozmer) + " x " +
                                        std::to_string(rozmer) + " cells");
        bunky.fill('-');
    }
    int rozmer() const { return rozmer_; }
    bool na_plose(Pole p) const { return p.x >= 0 && p.x < rozmer_ && p.y >= 0 && p.y < rozmer_; }
    // A cell off the board throws std::out_of_range rather than answering:
    // no index can reach memory beside the board, whoever forgot to check
    // it, and the failure names the cell. An exception and not a checked
    // accessor beside an unchecked one, since a manager has no loop where
    // the test would cost anything next to a process started per move.
    char &operator[](Pole p) {
        over(p);
        return bunky[misto(p)];
    }
    char operator[](Pole p) const {
        over(p);
        return bunky[misto(p)];
    }
    bool plna() const;
    int kamenu() const;

    // The board file as managers of the file protocol write it: a line of
    // rozmer() cells for each row, each ended by konec_radku.
    std::string soubor(const std::string &konec_radku) const;

  private:
    size_t misto(Pole p) const { return static_cast<size_t>(p.x * rozmer_ + p.y); }
    void over(Pole p) const {
        if (!na_plose(p)) throw std::out_of_range("cell " + text_pole(p) + " is off the board");
    }
    int rozmer_;
};

// Whether a move can be played on the board.
enum class Platnost { PLATNY, MIMO, OBSAZENO }; // legal, off the board, on a stone
Platnost platnost(const Deska &deska, Pole p);

} // namespace zapas
