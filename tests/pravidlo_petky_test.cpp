// The five rule's cases (tests/five-rule-cases.txt, the verdicts written
// there from the rules as data) through every C++ judge of a line: spolecne's
// table, which the bridge and the bindings call, and the manager's referee,
// asked both before the move (posud) and after it (petka). The same file is
// read by the Python module's tests and the page's.
#include "hra/deska.h"
#include "hra/pravidla_hry.h"
#include "spolecne.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef GOMOKU_ZDROJE
#error "GOMOKU_ZDROJE must name the source tree"
#endif

namespace {

struct PripadPetky {
    std::string nazev;
    int pravidlo = -1;
    char strana = '?';
    int rozmer = 20;
    size_t petka = 0;
    std::vector<std::string> kresba;
};

std::vector<PripadPetky> precti_pripady() {
    std::ifstream soubor(std::string(GOMOKU_ZDROJE) + "/tests/five-rule-cases.txt");
    std::vector<PripadPetky> pripady;
    PripadPetky pripad;
    const auto uzavri = [&] {
        if (!pripad.nazev.empty()) pripady.push_back(pripad);
        pripad = {};
    };
    for (std::string radek; std::getline(soubor, radek);) {
        if (radek.empty()) {
            uzavri();
            continue;
        }
        if (radek[0] == '#') continue;
        const size_t dvojtecka = radek.find(": ");
        if (dvojtecka == std::string::npos) {
            pripad.kresba.push_back(radek);
            continue;
        }
        const std::string klic = radek.substr(0, dvojtecka), hodnota = radek.substr(dvojtecka + 2);
        if (klic == "case") pripad.nazev = hodnota;
        if (klic == "rule") pripad.pravidlo = std::stoi(hodnota);
        if (klic == "side") pripad.strana = hodnota.at(0);
        if (klic == "size") pripad.rozmer = std::stoi(hodnota);
        if (klic == "five") pripad.petka = std::stoul(hodnota);
    }
    uzavri();
    return pripady;
}

TEST(FiveRule, EveryJudgeOfALineGivesTheTablesVerdicts) {
    const std::vector<PripadPetky> pripady = precti_pripady();
    ASSERT_GE(pripady.size(), 25u) << "the table was not read";
    int podle_pravidla[10] = {};
    for (const PripadPetky &p : pripady) {
        SCOPED_TRACE(p.nazev);
        ++podle_pravidla[p.pravidlo];
        const auto pravidlo = zapas::pravidlo_s_kodem(p.pravidlo);
        const spolecne::PravidloPetky *petky = spolecne::pravidlo_petky(p.pravidlo);
        ASSERT_TRUE(pravidlo && petky);
        zapas::Deska deska(p.rozmer);
        zapas::Pole tah{-1, -1};
        for (size_t y = 0; y < p.kresba.size(); ++y)
            for (size_t x = 0; x < p.kresba[y].size(); ++x) {
                const char c = p.kresba[y][x];
                const zapas::Pole pole{static_cast<int>(x), static_cast<int>(y)};
                if (c == '*') tah = pole;
                if (c == 'x' || c == 'o') deska[pole] = c;
            }
        ASSERT_NE(tah.x, -1) << "the drawing has no move";
        // The referee, before the stone is on the board.
        const zapas::Posudek posudek = zapas::posud(deska, tah, p.strana, *pravidlo);
        EXPECT_EQ(posudek.petka.size(), p.petka);
        // spolecne, with the move answered as if on its cell.
        const auto bunka = [&](spolecne::Pole q) { return q == tah ? p.strana : deska[q]; };
        const auto rada = spolecne::petka(tah, p.rozmer, bunka, *petky);
        EXPECT_EQ(rada.size(), p.petka);
        // The referee's look at a board with the stone on it.
        deska[tah] = p.strana;
        EXPECT_EQ(zapas::petka(deska, tah, *pravidlo).size(), p.petka);
        for (const zapas::Pole q : rada) EXPECT_EQ(deska[q], p.strana) << q.x << "," << q.y;
    }
    // Every rule has cases that win and cases that do not.
    for (const int kod : {0, 1, 4, 8, 9}) EXPECT_GE(podle_pravidla[kod], 3) << "rule " << kod;
}

} // namespace
