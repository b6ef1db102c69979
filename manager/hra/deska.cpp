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

std::vector<Pole> petka(const Deska &deska, Pole p, bool jen_petka) {
    const char kamen = deska[p];
    if (kamen == '-') return {};
    // As spolecne::petka looks, bounded by this board's size and not 20.
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto &smer : smery) {
        std::vector<Pole> rada{p};
        for (const int z : {1, -1})
            for (Pole q{p.x + z * smer[0], p.y + z * smer[1]};
                 deska.na_plose(q) && deska[q] == kamen; q = {q.x + z * smer[0], q.y + z * smer[1]})
                rada.push_back(q);
        if (jen_petka ? rada.size() == 5 : rada.size() >= 5) return rada;
    }
    return {};
}

} // namespace zapas
