// The rules' word on a drawn move as the tests' tables of boards write it:
// "wins", "plays on", or "forbidden: " and the foul.
#pragma once

#include "hra/pravidla_hry.h"

#include <string>

inline std::string verdikt_pravidel(const zapas::Posudek &posudek) {
    if (!posudek.petka.empty()) return "wins";
    if (posudek.faul == zapas::Faul::ZADNY) return "plays on";
    return std::string("forbidden: ") + zapas::text_faulu(posudek.faul);
}
