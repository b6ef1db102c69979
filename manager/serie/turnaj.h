// Tournaments: who plays whom, in which order and from which opening; the
// shares of a schedule for spreading it over machines; and the tables made
// from the results.
//
// Every pairing plays the same number of games; games 2k and 2k + 1 of a
// pairing play opening k, its first engine taking crosses in game 2k and
// circles in game 2k + 1. The schedule goes round by round: opening k for
// every pairing in turn, then opening k + 1. A round robin pairs every
// engine with every later one (0-1, 0-2, ..., 1-2, ...); a gauntlet pairs
// the first engine with each of the others. Two engines are one pairing, as
// in a plain series. Nothing in the schedule is random: the seed fixes only
// the random openings, so a given command always means the same games.
#pragma once

#include "hra/hra.h"
#include "vysledky/hodnoceni.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace zapas {

enum class DruhTurnaje { KAZDY_S_KAZDYM, GAUNTLET }; // round robin, gauntlet

struct MistoRozvrhu {
    int poradi = 0;              // the position in the schedule, from 0
    int krizky = 0, kolecka = 0; // the engines (their indices) on crosses and circles
    int zahajeni = 0;            // the opening, by its index
    int par_her = 0;             // the pair of games (one pairing, one opening) it belongs to
};

// The schedule, each place worked out when asked for: a series of any
// length keeps none of it in memory.
class Rozvrh {
  public:
    Rozvrh() = default;
    Rozvrh(DruhTurnaje druh, int enginu, int her_na_dvojici);
    int size() const { return static_cast<int>(dvojice_.size()) * her_na_dvojici_; }
    MistoRozvrhu operator[](int poradi) const; // 0 <= poradi < size()

  private:
    std::vector<std::pair<int, int>> dvojice_; // the pairings, in the order of a round
    int her_na_dvojici_ = 0;
};

// The same schedule as a list.
std::vector<MistoRozvrhu> rozpis(DruhTurnaje druh, int enginu, int her_na_dvojici);

// The k-th (from 1) of n shares of a schedule: whole pairs of games, pair p
// going to share p mod n + 1, so each share holds every pairing and both
// colours of each of its openings.
struct Dil {
    int k = 1, n = 1;
};
// "K/N", with 1 <= K <= N; throws std::runtime_error saying what is wrong.
Dil precti_dil(const std::string &text);
std::string text_dilu(Dil dil); // "K/N"
inline bool v_dilu(const MistoRozvrhu &partie, Dil dil) {
    return partie.par_her % dil.n == dil.k - 1;
}

// A played game of the schedule.
struct OdehranaHra {
    MistoRozvrhu partie;
    Hra hra;
    int zaznam = 0; // the number of its record (game-NNN.psq), 0 when not saved
    // What the players said (MESSAGE, MSG.DAT), escaped: the move's number
    // (counted as in the record, the opening's stones included) and the text.
    std::vector<std::pair<int, std::string>> zpravy{};
    // What --debug shows (a brain's DEBUG lines, a file engine's output),
    // kept in the same way; empty without it.
    std::vector<std::pair<int, std::string>> ladeni{};
};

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

// "A", "B", ..., "Z", "AA", "AB", ...: how the tables name the engines.
std::string znacka(int engine);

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

// The ratings of a series, as the tables and the JSON show them.
struct Hodnoceni {
    // Two engines: A's Elo over B, from the complete pairs when the series
    // plays in pairs (an even number of games a pairing) and has one, else
    // from the games; the pairs' figures; the likelihood of superiority.
    bool z_dvojic = false;
    OdhadElo elo;
    OdhadDvojic dvojice;
    // Three or more: each engine's joint rating within its group
    // (hodnoceni.h), a group's average 0, or in a gauntlet the first engine 0.
    bool spolecne = false, prvni_nula = false;
    std::vector<OdhadElo> enginu;
    Skupiny skupiny;
};
Hodnoceni hodnoceni(DruhTurnaje druh, int her_na_dvojici, const Prubezne &soucty);
// Engine i's rating as the tables show it: its joint rating, its Elo from the
// pairs (B's is A's turned round), or its score against its opponents.
OdhadElo elo_enginu(const Hodnoceni &hodnoceni, size_t i, const Skore &skore);

} // namespace zapas
