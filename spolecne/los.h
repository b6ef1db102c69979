// The random numbers of the seeded openings: SplitMix64 (Steele, Lea and
// Flood, "Fast splittable pseudorandom number generators", 2014, with the
// constants of Vigna's splitmix64.c), written here so that a seed gives the
// same numbers on every standard library; web/los.js is the same generator
// for the page, step for step.
#pragma once

#include <cstdint>

namespace spolecne {

class Los {
  public:
    explicit Los(uint64_t seminko) : stav_(seminko) {}

    // The next 64-bit output: the state advanced by the golden-ratio step,
    // then mixed.
    uint64_t dalsi();

    // A whole number from 0 to n - 1, every one equally likely (n > 0): an
    // output among the last 2^64 mod n values (past the last whole multiple
    // of n) is drawn again, then the remainder by n is taken. Exact on every
    // platform; for n a power of two no output is ever drawn again.
    uint64_t pod(uint64_t n);

    // The generator of opening `poradi` (from 0) of a seed's series: it
    // starts from output `poradi` of SplitMix64 started from the seed, so two
    // seeds or two openings share their numbers only by chance, however close
    // the seeds are.
    static Los pro_zahajeni(uint64_t seminko, uint64_t poradi);

    // The generator of the order in which a series takes its openings: it
    // starts from the seed mixed by the output function, the state opening
    // -1 would have, so it is none of the openings' streams.
    static Los pro_poradi(uint64_t seminko);

  private:
    uint64_t stav_;
};

} // namespace spolecne
