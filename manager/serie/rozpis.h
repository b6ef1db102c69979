// Tournaments: who plays whom, in which order and from which opening, and
// the shares of a schedule for spreading it over machines.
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

#include <string>
#include <utility>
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

// "A", "B", ..., "Z", "AA", "AB", ...: how the tables name the engines.
std::string znacka(int engine);

} // namespace zapas
