#include "hra/deska.h"

namespace zapas {

bool Deska::plna() const { return kamenu() == rozmer_ * rozmer_; }

int Deska::kamenu() const {
    int n = 0;
    for (const char bunka : bunky) n += bunka != '-';
    return n;
}

std::string Deska::soubor(const std::string &konec_radku) const {
    // Row y is the line; on 20 x 20 the file every manager of the protocol writes.
    std::string text;
    text.reserve(static_cast<size_t>(rozmer_) *
                 (static_cast<size_t>(rozmer_) + konec_radku.size()));
    for (int y = 0; y < rozmer_; ++y) {
        for (int x = 0; x < rozmer_; ++x) text += bunky[misto({x, y})];
        text += konec_radku;
    }
    return text;
}

Platnost platnost(const Deska &deska, Pole p) {
    if (!deska.na_plose(p)) return Platnost::MIMO;
    return deska[p] == '-' ? Platnost::PLATNY : Platnost::OBSAZENO;
}

} // namespace zapas
