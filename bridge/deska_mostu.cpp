/*
 * Holds a position as own and opposing stones, writes it as the two files of a move, and rebuilds
 * it from BOARD lines. SkladaniDesky gathers stones on its own board, through the strict kamen or
 * the more tolerant radek, which also words the faults. Only poloz copies that board to the
 * caller's and derives the side from the stone counts.
 */
#include "deska_mostu.h"

#include "rozbor.h"

#include <algorithm>
#include <iterator>

namespace most {

void Deska::vycisti() {
    for (auto &sloupec : kameny_) std::fill(std::begin(sloupec), std::end(sloupec), NIC);
    jsem_prvni.reset();
}

int Deska::pocet(Kamen kamen) const {
    int n = 0;
    for (const auto &sloupec : kameny_)
        n += static_cast<int>(std::count(std::begin(sloupec), std::end(sloupec), kamen));
    return n;
}

bool Deska::dava_petku(Pole p, Kamen kamen) const {
    // The engine's game, five or more; p is answered as holding the stone.
    const auto bunka = [&](Pole q) {
        // Here 'x' means an own stone whichever side the bridge has, unlike in plocha_dat.
        const Kamen k = q == p ? kamen : (*this)[q];
        return k == NIC ? '-' : k == MUJ ? 'x' : 'o';
    };
    return !spolecne::petka(p, ROZMER, bunka, *spolecne::pravidlo_petky(0)).empty();
}

std::string Deska::plocha_dat() const {
    const bool prvni = jsem_prvni.value_or(true);
    // Indexed by the Kamen value, so the order must follow the enum: as second player, MUJ (1)
    // gives 'o'.
    const char znaky[3] = {'-', prvni ? 'x' : 'o', prvni ? 'o' : 'x'};
    return spolecne::soubor_plochy([&](int x, int y) { return znaky[kameny_[x][y]]; }, "\r\n");
}

std::string Deska::tah_dat() const {
    return std::string(1, jsem_prvni.value_or(true) ? 'x' : 'o') + "\r\n";
}

// A stone costs its parsing and its placing: it goes straight onto a board of
// its own, which also shows a second stone on a cell.
bool SkladaniDesky::kamen(std::string_view radek) {
    const auto cislice = [&](size_t i) {
        return i < radek.size() && radek[i] >= '0' && radek[i] <= '9';
    };
    const size_t n = radek.size();
    // The shortest such line is "0,0,1", the longest "19,19,2".
    if (n < 5 || n > 7 || radek[n - 2] != ',' || (radek[n - 1] != '1' && radek[n - 1] != '2'))
        return false;
    size_t i = 0;
    int xy[2];
    for (int &hodnota : xy) {
        if (!cislice(i)) return false;
        hodnota = radek[i++] - '0';
        if (cislice(i)) hodnota = hodnota * 10 + (radek[i++] - '0');
        if (i >= n || radek[i++] != ',') return false;
    }
    // Only F may remain: "1,2,3,1" passes the tests above but stops at i = 4, not 6.
    if (i != n - 1 || !spolecne::na_plose({xy[0], xy[1]})) return false;
    Kamen &bunka = deska_[{xy[0], xy[1]}];
    // Nothing has been written yet, so radek can judge the same line afresh and report the
    // duplicate.
    if (bunka != NIC) return false;
    bunka = radek[n - 1] == '1' ? MUJ : SOUPERUV;
    return true;
}

void SkladaniDesky::radek(std::string_view radek) {
    if (!chyba_.empty()) return;
    // The range test must precede the cell lookup below, since Deska's operator[] checks no
    // bounds.
    const auto xyf = cisla<3>(radek);
    if (!xyf) {
        chyba_ = "BOARD expects X,Y,F lines, got \"" + ukazka(radek) + "\"";
    } else if (!spolecne::na_plose({(*xyf)[0], (*xyf)[1]})) {
        chyba_ = "BOARD stone " + std::string(radek) + " is off the 20x20 board";
    } else if ((*xyf)[2] < 1 || (*xyf)[2] > 3) {
        chyba_ = "BOARD stone " + std::string(radek) + ": F must be 1, 2 or 3";
    } else if ((*xyf)[2] == 3) {
        chyba_ = "the continuous rule (F = 3) is not supported";
    } else if (Kamen &bunka = deska_[{(*xyf)[0], (*xyf)[1]}]; bunka != NIC) {
        chyba_ = "BOARD puts two stones on " + std::to_string((*xyf)[0]) + "," +
                 std::to_string((*xyf)[1]);
    } else {
        bunka = (*xyf)[2] == 1 ? MUJ : SOUPERUV;
    }
}

std::string SkladaniDesky::poloz(Deska &deska) const {
    if (!chyba_.empty()) return chyba_;
    deska = deska_;
    const int moje = deska.pocet(MUJ), jeho = deska.pocet(SOUPERUV);
    // It is the bridge's turn: 3 against 3 makes it first, 3 against 4 second, and 4 against 3
    // cannot occur.
    if (moje == jeho) {
        deska.jsem_prvni = true;
    } else if (jeho == moje + 1) {
        deska.jsem_prvni = false;
    } else {
        deska.vycisti();
        return "broken position: " + std::to_string(moje) + " own stones and " +
               std::to_string(jeho) + " of the opponent";
    }
    return "";
}

} // namespace most
