/*
 * Answers questions about a board by scanning its cells afresh, with no count or line stored
 * beside them.
 */
#include "deska.h"

namespace zapas {

bool Deska::plna() const { return kamenu() == ROZMER * ROZMER; }

int Deska::kamenu() const {
    int n = 0;
    for (const auto &sloupec : bunky)
        for (const char bunka : sloupec) n += bunka != '-';
    return n;
}

std::string Deska::soubor(const std::string &konec_radku) const {
    return spolecne::soubor_plochy([&](int x, int y) { return bunky[x][y]; }, konec_radku);
}

Platnost platnost(const Deska &deska, Pole p) {
    // Tested first, since deska[p] throws for a cell off the board.
    if (!na_plose(p)) return Platnost::MIMO;
    return deska[p] == '-' ? Platnost::PLATNY : Platnost::OBSAZENO;
}

std::vector<Pole> petka(const Deska &deska, Pole p, bool jen_petka) {
    const char kamen = deska[p];
    // Without this, a run of empty cells would match as a line.
    if (kamen == '-') return {};
    return spolecne::petka(
        p, [&](Pole q) { return deska[q] == kamen; }, jen_petka);
}

} // namespace zapas
