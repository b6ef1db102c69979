#include "los.h"

namespace spolecne {

namespace {

constexpr uint64_t KROK = 0x9e3779b97f4a7c15; // 2^64 divided by the golden ratio, odd

// The output function: a bijection of 64-bit values, so distinct states give
// distinct outputs.
uint64_t promichej(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

} // namespace

uint64_t Los::dalsi() { return promichej(stav_ += KROK); }

uint64_t Los::pod(uint64_t n) {
    // 2^64 mod n, computed in 64 bits: (2^64 - n) mod n.
    const uint64_t zbytek = (0 - n) % n;
    uint64_t x = dalsi();
    while (x > UINT64_MAX - zbytek) x = dalsi(); // x is among the last 2^64 mod n values
    return x % n;
}

Los Los::pro_zahajeni(uint64_t seminko, uint64_t poradi) {
    return Los(promichej(seminko + (poradi + 1) * KROK));
}

Los Los::pro_poradi(uint64_t seminko) { return Los(promichej(seminko)); }

} // namespace spolecne
