#include "zahajeni.h"

#include "hrac.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace zapas {

Zahajeni nahodne_zahajeni(int k, uint64_t seminko) {
    std::mt19937_64 los(seminko);
    std::uniform_int_distribution<int> stred(6, 13);
    Zahajeni zahajeni;
    Deska deska;
    // Whether the side to move has a free cell in the centre that makes no five.
    const auto zbyva_misto = [&] {
        const char strana = zahajeni.size() % 2 == 0 ? 'x' : 'o';
        for (int x = 6; x <= 13; ++x)
            for (int y = 6; y <= 13; ++y) {
                if (deska[{x, y}] != '-') continue;
                deska[{x, y}] = strana;
                const bool pet = !petka(deska, {x, y}, false).empty();
                deska[{x, y}] = '-';
                if (!pet) return true;
            }
        return false;
    };
    for (bool overeno = false; static_cast<int>(zahajeni.size()) < k;) {
        if (!overeno && !(overeno = zbyva_misto()))
            throw std::runtime_error(
                "random:" + std::to_string(k) + " with seed " + std::to_string(seminko) +
                ": only " + std::to_string(zahajeni.size()) +
                " stones fit near the centre without a five; ask for fewer stones");
        const Pole p{stred(los), stred(los)};
        if (deska[p] != '-') continue;
        deska[p] = zahajeni.size() % 2 == 0 ? 'x' : 'o';
        if (!petka(deska, p, false).empty()) {
            deska[p] = '-';
            continue;
        }
        zahajeni.push_back(p);
        overeno = false;
    }
    return zahajeni;
}

std::vector<Zahajeni> nacti_zahajeni(const std::string &soubor) {
    std::ifstream vstup(soubor);
    if (!vstup) throw std::runtime_error(soubor + ": cannot be read");
    std::vector<Zahajeni> vsechna;
    int cislo_radku = 0;
    for (std::string radek; std::getline(vstup, radek);) {
        ++cislo_radku;
        if (!radek.empty() && radek.back() == '\r') radek.pop_back();
        const auto vadny = [&](const std::string &co) {
            return std::runtime_error(soubor + ":" + std::to_string(cislo_radku) + ": " + co);
        };
        std::istringstream slova(radek);
        std::string slovo;
        if (!(slova >> slovo) || slovo[0] == '#') continue;
        Zahajeni zahajeni;
        Deska deska;
        do {
            Pole p;
            size_t delka = 0;
            if (!precti_tah(slovo, p) || (delka = text_pole(p).size(), slovo.size() != delka))
                throw vadny("\"" + slovo + "\" is not a move such as 10,10");
            if (!na_plose(p)) throw vadny("move " + slovo + " is off the board");
            if (deska[p] != '-') throw vadny("move " + slovo + " is played twice");
            deska[p] = zahajeni.size() % 2 == 0 ? 'x' : 'o';
            if (!petka(deska, p, false).empty()) throw vadny("the opening already holds a five");
            zahajeni.push_back(p);
        } while (slova >> slovo);
        vsechna.push_back(zahajeni);
    }
    if (vsechna.empty()) throw std::runtime_error(soubor + ": holds no opening");
    return vsechna;
}

} // namespace zapas
