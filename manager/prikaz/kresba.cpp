#include "prikaz/kresba.h"

#include <algorithm>

namespace zapas {

namespace {

const char *const CERVENA = "\033[1;31m";
const char *const MODRA = "\033[1;36m";
const char *const ZVYRAZNENI = "\033[1;30;42m"; // the winning five
const char *const SEDA = "\033[2m";
const char *const KONEC = "\033[0m";

// One cell, three characters wide: the last move stands in brackets, the
// winning five in capitals, each side in its colour on a terminal.
std::string bunka_kresby(char bunka, bool oznacit, bool v_petce, const Vzhled &vzhled) {
    std::string znak(1, bunka == '-' ? '.' : v_petce ? static_cast<char>(bunka - 32) : bunka);
    if (vzhled.barvy) {
        const char *barva = v_petce        ? ZVYRAZNENI
                            : bunka == 'x' ? CERVENA
                            : bunka == 'o' ? MODRA
                                           : SEDA;
        znak = std::string(barva) + znak + KONEC;
    }
    return (oznacit ? "[" : " ") + znak + (oznacit ? "]" : " ");
}

} // namespace

std::string nakresli(const Hra &hra, const Vzhled &vzhled, int n) {
    const size_t pocet =
        n < 0 ? hra.tahy.size() : std::min(hra.tahy.size(), static_cast<size_t>(n));
    Deska deska(hra.deska.rozmer());
    for (size_t i = 0; i < pocet; ++i) deska[hra.tahy[i].pole] = hra.tahy[i].strana;
    const bool cela = pocet == hra.tahy.size();
    const auto v_petce = [&](Pole p) {
        return cela && std::find(hra.petka.begin(), hra.petka.end(), p) != hra.petka.end();
    };
    const Pole posledni = pocet > 0 ? hra.tahy[pocet - 1].pole : Pole{-1, -1};

    // Every cell is three characters wide; its number ends above it.
    const int rozmer = deska.rozmer();
    std::string text = "    ";
    for (int x = 0; x < rozmer; ++x) text += (x < 10 ? " " : "") + std::to_string(x) + " ";
    text += '\n';
    for (int y = 0; y < rozmer; ++y) {
        text += (y < 10 ? "   " : "  ") + std::to_string(y);
        for (int x = 0; x < rozmer; ++x) {
            const Pole p{x, y};
            text += bunka_kresby(deska[p], p == posledni, v_petce(p), vzhled);
        }
        text += ' ' + std::to_string(y) + '\n';
    }
    return text;
}

} // namespace zapas
