// Openings: the stones a game starts from, alternating from crosses on.
#pragma once

#include "spolecne.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zapas {

using spolecne::Pole;
using spolecne::ROZMER;

using Zahajeni = std::vector<Pole>;

// Opening `poradi` (from 0) of a seed's series: k random stones in the
// square of side s = min(8, rozmer) whose columns and rows start at
// rozmer / 2 - s / 2 (6 to 13 on 20 x 20, 3 to 10 on 15 x 15, the whole
// board on 5 x 5), none of them making a five. Each stone draws a column,
// then a row, as Los::pod(s) + that start, drawn again while the cell is
// taken or the stone would make a five (five or more). Throws
// std::runtime_error when the side to move has no such cell left. The page
// (web/los.js) draws the same stones for opening 0 of a seed on 20 x 20.
Zahajeni nahodne_zahajeni(int k, uint64_t seminko, uint64_t poradi, int rozmer = ROZMER);

// One opening a line, the stones in the order played (crosses first), for a
// board of rozmer x rozmer cells; a # begins a comment to the end of its
// line, and blank lines are skipped. A line is written in one of three
// notations:
// - cells, x,y pairs separated by blanks ("10,10 11,9");
// - the tournament judge's dx,dy offsets from the centre cell, rozmer / 2 in
//   both coordinates (10,10 on 20 x 20), every number after a comma and
//   blanks anywhere ("0,0, 1,-1" is the same opening);
// - pos notation, a column letter from a (0) and a row number from 1 (row
//   0) for each stone with nothing between them ("k11j10" is 10,10 then
//   9,9); capital letters are the same columns.
// A line whose first character past the blanks is a letter is pos notation.
// Otherwise the line's shape tells: two or more moves with a comma between
// every two numbers, or a negative number, are offsets. A line of one move
// of plain numbers ("3,4") is read as the file's first cells or offsets line
// that tells; in a file of no such line, as a cell, or with posuny as an
// offset, and *poznamka (when given) says how it was read. Every opening is checked:
// no more stones than the board has cells, every stone on the board, none
// played twice, no five (five or more of one side in a row). Throws
// std::runtime_error naming the file and line of the first fault.
std::vector<Zahajeni> precti_zahajeni(const std::string &text, const std::string &jmeno,
                                      int rozmer = ROZMER, bool posuny = false,
                                      std::string *poznamka = nullptr);
// An openings file of 16 MiB holds a million openings of ten stones; a
// larger one is refused unread.
constexpr size_t MEZ_ZAHAJENI = 16u << 20;
// The same, read from a file: a regular file of at most MEZ_ZAHAJENI bytes.
std::vector<Zahajeni> nacti_zahajeni(const std::string &soubor, int rozmer = ROZMER,
                                     bool posuny = false, std::string *poznamka = nullptr);

// The orientations of an opening on a rozmer x rozmer board, about the
// board's centre (between cells on an even size), with n = rozmer - 1 and
// rows counted downwards as the board is drawn:
//   0 (x, y)          as written
//   1 (n - y, x)      a quarter turn clockwise
//   2 (n - x, n - y)  a half turn
//   3 (y, n - x)      a quarter turn anticlockwise
//   4 (n - x, y)      mirrored left to right
//   5 (x, n - y)      mirrored top to bottom
//   6 (y, x)          mirrored about the diagonal from 0,0
//   7 (n - y, n - x)  mirrored about the diagonal from n,0
// On a square board every one keeps every cell on the board.
constexpr int NATOCENI = 8;
Pole natocene(Pole p, int natoceni, int rozmer);
Zahajeni natocene(const Zahajeni &zahajeni, int natoceni, int rozmer);

// Every opening in its 8 orientations in turn: opening k of the result is
// opening k / 8 in orientation k % 8.
std::vector<Zahajeni> ve_vsech_natocenich(const std::vector<Zahajeni> &zahajeni, int rozmer);

// The openings in the random order of a seed: Fisher-Yates with the draws of
// spolecne::Los::pro_poradi(seminko), for i from the last index down to 1
// swapping opening i with opening Los::pod(i + 1). The order's stream is
// none of the random openings' streams, so a seed names the same random
// openings whatever is shuffled.
void zamichej(std::vector<Zahajeni> &zahajeni, uint64_t seminko);

// The openings of a series, opening k of every pairing: random ones drawn
// again from their seed whenever asked for, or a list taken in turn (opening
// k is the list's k mod its length). Copies share the list, so a long series
// keeps no opening of its own in memory, and its series file names random
// openings by their seed.
class ZahajeniSerie {
  public:
    ZahajeniSerie() = default;
    ZahajeniSerie(std::vector<Zahajeni> seznam); // each once (implicit, as the list it was)
    ZahajeniSerie(std::initializer_list<Zahajeni> seznam);
    static ZahajeniSerie v_kruhu(std::vector<Zahajeni> seznam, size_t pocet);
    // nahodne_zahajeni(kamenu, seminko, k, rozmer) for k from 0 to pocet - 1.
    static ZahajeniSerie nahodna(int kamenu, uint64_t seminko, size_t pocet, int rozmer);

    size_t size() const { return pocet_; }
    bool empty() const { return pocet_ == 0; }
    // A copy, const so that changing it is no mistake the compiler lets by.
    const Zahajeni operator[](size_t k) const;
    const Zahajeni at(size_t k) const; // throws std::out_of_range
    void push_back(Zahajeni zahajeni);

    // Random openings: their stones, seed and board size; a list: the list.
    bool nahodna() const { return nahodne_; }
    int kamenu() const { return kamenu_; }
    uint64_t seminko() const { return seminko_; }
    int rozmer() const { return rozmer_; }
    const std::vector<Zahajeni> &seznam() const;

    // The same openings one by one, however they were written down.
    bool operator==(const ZahajeniSerie &jina) const;
    bool operator!=(const ZahajeniSerie &jina) const { return !(*this == jina); }

    class const_iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Zahajeni;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Zahajeni;
        const_iterator(const ZahajeniSerie *z, size_t k) : z_(z), k_(k) {}
        Zahajeni operator*() const { return (*z_)[k_]; }
        const_iterator &operator++() { return ++k_, *this; }
        bool operator!=(const const_iterator &j) const { return k_ != j.k_; }
        bool operator==(const const_iterator &j) const { return k_ == j.k_; }

      private:
        const ZahajeniSerie *z_;
        size_t k_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, pocet_}; }

  private:
    std::shared_ptr<std::vector<Zahajeni>> seznam_; // changed only while no copy shares it
    size_t pocet_ = 0;
    bool nahodne_ = false;
    int kamenu_ = 0, rozmer_ = ROZMER;
    uint64_t seminko_ = 0;
};

// The text of openings/balanced-20.txt, built in: the default openings of
// tournaments (how they were chosen is in the file and tools/make-openings).
const char *vychozi_sada();

} // namespace zapas
