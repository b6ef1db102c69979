// The board of a game between two players, and what ends a game.
#pragma once

#include "spolecne.h"

#include <array>
#include <optional>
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
    char &operator[](Pole p) { return bunky[p.x][p.y]; }
    char operator[](Pole p) const { return bunky[p.x][p.y]; }
    bool plna() const;
    int kamenu() const;

    // The board file as managers of the file protocol write it: 20 lines of
    // 20 cells, each ended by konec_radku.
    std::string soubor(const std::string &konec_radku) const;
};

// The line of five or more through p made by the stone on p, if any; with
// jen_petka, a line of exactly five (six or more do not count).
std::vector<Pole> petka(const Deska &deska, Pole p, bool jen_petka);

} // namespace zapas
