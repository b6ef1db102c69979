// The totals of a series: each engine's sums, the crosstable and the pairs
// of games, kept up to date as games finish.
#pragma once

#include "vysledky/spolecne_hodnoceni.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace zapas {

struct OdehranaHra;

// An engine's sums over its games.
struct Statistika {
    std::string jmeno;
    int her = 0, vyher = 0, proher = 0, remiz = 0, prekroceni_casu = 0, neplatnych = 0, padu = 0,
        tahu = 0;
    // Its thinking times: how many moves took each number of ms. A long
    // series has few distinct times, so this stays small however many moves.
    std::map<long, long> casy;
    Skore skore() const { return {vyher, remiz, proher}; }
};

// The median of the times counted (the mean of the middle two for an even
// count), 0 without any.
double median_casu(const std::map<long, long> &casy);

// The totals of a series kept up to date as games finish, in any order, at
// the same small cost for every game: the tables, the progress line and the
// sequential test read them, so no game need be kept for them.
class Prubezne {
  public:
    // The engines' names, in the series' order; a game of an engine beyond
    // them throws std::out_of_range.
    explicit Prubezne(const std::vector<std::string> &jmena = {});
    void pridej(const OdehranaHra &o);
    int her() const { return her_; } // every game counted, of any engines
    // One line per engine, named "A: name" after the letter of its index.
    const std::vector<Statistika> &statistiky() const { return statistiky_; }
    // krizova()[i][j]: the games of engine i against engine j, from i's side.
    const std::vector<std::vector<Skore>> &krizova() const { return krizova_; }
    // Engine 0 against engine 1: its games, and the pairs that have both
    // their games by how many of 0, 1/2, 1, 3/2 and 2 points engine 0 scored.
    const Skore &a_proti_b() const { return skore_; }
    const Dvojice &dvojice() const { return dvojice_; }
    // Every pairing that played, from its lower engine's side: its complete
    // pairs, and its games whose partner is not in (yet).
    std::vector<Stretnuti> stretnuti() const;

  private:
    int her_ = 0;
    std::vector<Statistika> statistiky_;
    std::vector<std::vector<Skore>> krizova_;
    Skore skore_;
    Dvojice dvojice_{};
    std::vector<std::vector<Dvojice>> dvojice_par_; // [a][b], a < b
    // Per pair of games with one game in: its engines (a the lower) and a's
    // half-points in it. A pair leaves once its second game is in, so a long
    // series keeps only the pairs being played (and those whose partner is
    // never played).
    struct Par {
        int a = 0, b = 0, pulbody = 0;
    };
    std::unordered_map<int, Par> pary_;
};

// The same tables of a list of games, at once.
std::vector<Statistika> statistiky(const std::vector<std::string> &jmena,
                                   const std::vector<OdehranaHra> &hry);
std::vector<std::vector<Skore>> krizova(int enginu, const std::vector<OdehranaHra> &hry);
Dvojice dvojice(const std::vector<OdehranaHra> &hry);

} // namespace zapas
