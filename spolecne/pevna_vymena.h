// How a player that knows nothing of an opening exchange takes part in one,
// by one fixed rule, so that it always answers in time: asked with no stones
// it proposes the three stones of NAVRH_VYMENY (black, white, black); asked
// with three or five it keeps white, the colour to move, and plays its own
// move for white. It never swaps and never places two. The bridge answers so
// for its engine, and the manager for an engine of the file protocol.
#pragma once

#include "spolecne.h"

#include <cstddef>

namespace spolecne {

// The first three stones of the built-in balanced suite's first opening
// (openings/balanced-20.txt, -3,-1 1,1 2,3 from the centre), which the
// engine drew against itself with its fourth stone.
constexpr Pole NAVRH_VYMENY[3] = {{7, 9}, {11, 11}, {12, 13}};

enum class PevnaOdpoved {
    NAVRH, // the three stones of NAVRH_VYMENY
    TAH,   // its own move for white, on the stones so far
    ZADNA, // the exchange asks with no such number of stones
};

constexpr PevnaOdpoved pevna_odpoved(size_t kamenu) {
    return kamenu == 0                  ? PevnaOdpoved::NAVRH
           : kamenu == 3 || kamenu == 5 ? PevnaOdpoved::TAH
                                        : PevnaOdpoved::ZADNA;
}

// The exchange's stones alternate from black: the k-th (from 0) is black's
// when k is even.
constexpr bool cerny_kamen(size_t k) { return k % 2 == 0; }

} // namespace spolecne
