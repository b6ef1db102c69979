#include "zaznam.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

std::string psq(const Hra &hra) {
    std::ostringstream text;
    text << "Piskvorky 20x20, 11:11, 0\n";
    for (const Tah &tah : hra.tahy)
        text << tah.pole.x + 1 << ',' << tah.pole.y + 1 << ',' << tah.ms << '\n';
    text << hra.jmena[0] << '\n' << hra.jmena[1] << '\n';
    text << (hra.vitez == 'x' ? 1 : hra.vitez == 'o' ? 2 : 0) << '\n';
    return text.str();
}

void uloz_psq(const Hra &hra, const fs::path &cesta) {
    const fs::path docasny = cesta.string() + ".part";
    {
        std::ofstream vystup(docasny, std::ios::binary | std::ios::trunc);
        vystup << psq(hra);
        vystup.flush();
        if (!vystup) {
            std::error_code chyba;
            fs::remove(docasny, chyba);
            throw std::runtime_error("cannot write " + docasny.string());
        }
    }
    std::error_code chyba;
    fs::rename(docasny, cesta, chyba);
    if (chyba) {
        fs::remove(docasny, chyba);
        throw std::runtime_error("cannot write " + cesta.string());
    }
}

Hra nacti_psq(const fs::path &cesta, bool presne_pet) {
    std::ifstream vstup(cesta, std::ios::binary);
    if (!vstup) throw std::runtime_error(cesta.string() + ": cannot be read");
    std::vector<std::string> radky;
    for (std::string radek; std::getline(vstup, radek);) {
        if (!radek.empty() && radek.back() == '\r') radek.pop_back();
        radky.push_back(radek);
    }
    const auto vadny = [&](size_t i, const std::string &co) {
        return std::runtime_error(cesta.string() + ":" + std::to_string(i + 1) + ": " + co);
    };
    if (radky.empty() || radky[0].rfind("Piskvorky 20x20", 0) != 0)
        throw vadny(0, "not a 20x20 .psq record (it must begin with \"Piskvorky 20x20\")");

    Hra hra;
    size_t i = 1;
    for (; i < radky.size(); ++i) {
        int x, y;
        long ms;
        char zbytek;
        if (std::sscanf(radky[i].c_str(), "%d,%d,%ld%c", &x, &y, &ms, &zbytek) != 3) break;
        const Pole p{x - 1, y - 1};
        if (!na_plose(p)) throw vadny(i, "move " + radky[i] + " is off the board");
        if (hra.deska[p] != '-') throw vadny(i, "move " + radky[i] + " is on an occupied cell");
        if (!hra.petka.empty()) throw vadny(i, "a move after the game was won");
        const char strana = na_tahu(hra.tahy.size());
        hra.deska[p] = strana;
        hra.tahy.push_back({p, strana, ms});
        hra.petka = petka(hra.deska, p, presne_pet);
    }
    if (i + 3 > radky.size())
        throw vadny(std::min(i, radky.size()), "the two names and the result are missing");
    hra.jmena[0] = radky[i];
    hra.jmena[1] = radky[i + 1];
    const std::string &vysledek = radky[i + 2];
    if (vysledek != "0" && vysledek != "1" && vysledek != "2")
        throw vadny(i + 2, "the result must be 0, 1 or 2, not \"" + vysledek + "\"");
    hra.vitez = vysledek == "1" ? 'x' : vysledek == "2" ? 'o' : 0;
    for (size_t j = i + 3; j < radky.size(); ++j)
        if (!radky[j].empty()) throw vadny(j, "unexpected line after the result");
    hra.duvod = hra.vitez == 0
                    ? "a draw"
                    : (hra.vitez == 'x' ? "crosses (" + hra.jmena[0] : "circles (" + hra.jmena[1]) +
                          ") won" + (hra.petka.empty() ? "" : " with five in a row");
    return hra;
}

} // namespace zapas
