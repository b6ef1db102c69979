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
    std::string text;
    for (int y = 0; y < ROZMER; ++y) {
        for (int x = 0; x < ROZMER; ++x) text += bunky[x][y];
        text += konec_radku;
    }
    return text;
}

std::vector<Pole> petka(const Deska &deska, Pole p, bool jen_petka) {
    const char kamen = deska[p];
    if (kamen == '-') return {};
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto &smer : smery) {
        std::vector<Pole> rada{p};
        for (const int z : {1, -1}) {
            for (Pole q{p.x + z * smer[0], p.y + z * smer[1]}; na_plose(q) && deska[q] == kamen;
                 q = {q.x + z * smer[0], q.y + z * smer[1]})
                rada.push_back(q);
        }
        if (jen_petka ? rada.size() == 5 : rada.size() >= 5) return rada;
    }
    return {};
}

std::string text_pole(Pole p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

} // namespace zapas
