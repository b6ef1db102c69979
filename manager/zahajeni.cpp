#include "zahajeni.h"

#include "hrac.h"
#include "los.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zapas {

Zahajeni nahodne_zahajeni(int k, uint64_t seminko, uint64_t poradi) {
    spolecne::Los los = spolecne::Los::pro_zahajeni(seminko, poradi);
    // A column or row from 6 to 13; web/los.js draws the same way.
    const auto stred = [&] { return 6 + static_cast<int>(los.pod(8)); };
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
                (poradi > 0 ? ", opening " + std::to_string(poradi + 1) : "") + ": only " +
                std::to_string(zahajeni.size()) +
                " stones fit near the centre without a five; ask for fewer stones");
        const Pole p{stred(), stred()}; // the column drawn first (braces keep the order)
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

namespace {

// How a line of an openings file is written.
enum class Zapis {
    NEJASNY, // one move of two plain numbers: either format
    BUNKY,   // x,y cells separated by blanks
    POSUNY   // the tournament judge's dx,dy offsets from 10,10, every number after a comma
};

// The judge's shape: numbers (a minus allowed) with a comma between every two
// of them and blanks anywhere; it decides when it holds two or more moves or
// a negative number (no cell is negative).
Zapis zapis_radku(const std::string &radek) {
    int cisel = 0;
    bool carka = true, zaporne = false;
    for (size_t i = 0; i < radek.size();) {
        const char znak = radek[i];
        if (znak == ' ' || znak == '\t') {
            ++i;
        } else if (znak == ',') {
            if (carka) return Zapis::BUNKY;
            carka = true, ++i;
        } else if (znak == '-' || (znak >= '0' && znak <= '9')) {
            if (!carka) return Zapis::BUNKY;
            zaporne |= znak == '-';
            ++i;
            while (i < radek.size() && radek[i] >= '0' && radek[i] <= '9') ++i;
            carka = false, ++cisel;
        } else {
            return Zapis::BUNKY;
        }
    }
    if (carka || cisel < 2) return Zapis::BUNKY;
    return cisel > 2 || zaporne ? Zapis::POSUNY : Zapis::NEJASNY;
}

} // namespace

std::vector<Zahajeni> precti_zahajeni(const std::string &text, const std::string &jmeno) {
    std::vector<std::string> radky;
    {
        std::istringstream vstup(text);
        for (std::string radek; std::getline(vstup, radek);) {
            if (!radek.empty() && radek.back() == '\r') radek.pop_back();
            radky.push_back(radek.substr(0, radek.find('#')));
        }
    }
    const auto prazdny = [](const std::string &radek) {
        return radek.find_first_not_of(" \t") == std::string::npos;
    };
    // A one-move line is read as the file's first line that decides is.
    Zapis vychozi = Zapis::BUNKY;
    for (const std::string &radek : radky)
        if (!prazdny(radek) && zapis_radku(radek) != Zapis::NEJASNY) {
            vychozi = zapis_radku(radek);
            break;
        }

    std::vector<Zahajeni> vsechna;
    for (size_t cislo = 0; cislo < radky.size(); ++cislo) {
        const std::string &radek = radky[cislo];
        if (prazdny(radek)) continue;
        const auto vadny = [&](const std::string &co) {
            return std::runtime_error(jmeno + ":" + std::to_string(cislo + 1) + ": " + co);
        };
        Zapis zapis = zapis_radku(radek);
        if (zapis == Zapis::NEJASNY) zapis = vychozi;
        std::vector<std::pair<Pole, std::string>> tahy; // each with its text, for messages
        if (zapis == Zapis::POSUNY) {
            std::vector<long> cisla;
            std::string bez_mezer;
            for (const char znak : radek)
                if (znak != ' ' && znak != '\t') bez_mezer += znak;
            std::istringstream cti(bez_mezer);
            for (std::string cislo_text; std::getline(cti, cislo_text, ',');) {
                long cislo_tahu = 999999; // a number too long for a long is off the board too
                std::from_chars(cislo_text.data(), cislo_text.data() + cislo_text.size(),
                                cislo_tahu);
                cisla.push_back(cislo_tahu);
            }
            if (cisla.size() % 2 != 0)
                throw vadny("an opening of dx,dy offsets needs an even count of numbers");
            for (size_t i = 0; i < cisla.size(); i += 2) {
                const std::string ukazka =
                    std::to_string(cisla[i]) + "," + std::to_string(cisla[i + 1]);
                tahy.push_back({{static_cast<int>(std::clamp(10 + cisla[i], -1L, 99L)),
                                 static_cast<int>(std::clamp(10 + cisla[i + 1], -1L, 99L))},
                                "offset " + ukazka});
            }
        } else {
            std::istringstream slova(radek);
            for (std::string slovo; slova >> slovo;) {
                Pole p;
                if (!precti_tah(slovo, p) || slovo.size() != text_pole(p).size())
                    throw vadny("\"" + slovo + "\" is not a move such as 10,10");
                tahy.push_back({p, slovo});
            }
        }
        Zahajeni zahajeni;
        Deska deska;
        for (const auto &[p, slovo] : tahy) {
            if (!na_plose(p)) throw vadny("move " + slovo + " is off the board");
            if (deska[p] != '-') throw vadny("move " + slovo + " is played twice");
            deska[p] = zahajeni.size() % 2 == 0 ? 'x' : 'o';
            if (!petka(deska, p, false).empty()) throw vadny("the opening already holds a five");
            zahajeni.push_back(p);
        }
        vsechna.push_back(zahajeni);
    }
    if (vsechna.empty()) throw std::runtime_error(jmeno + ": holds no opening");
    return vsechna;
}

std::vector<Zahajeni> nacti_zahajeni(const std::string &soubor) {
    std::ifstream vstup(soubor, std::ios::binary);
    if (!vstup) throw std::runtime_error(soubor + ": cannot be read");
    std::ostringstream text;
    text << vstup.rdbuf();
    if (vstup.bad()) throw std::runtime_error(soubor + ": cannot be read");
    return precti_zahajeni(text.str(), soubor);
}

} // namespace zapas
