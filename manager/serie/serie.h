// What fixes a series: its engines and their settings, the schedule, the
// openings and the rules. The same command gives the same series, and a
// series file ("series-NNN.json") holds it, which is how --resume finds its
// games again and --merge knows that the folders of several shares hold one
// series.
#pragma once

#include "hra/pravidla_hry.h"
#include "hra/pravidla_zahajeni.h"
#include "serie/rozpis.h"
#include "serie/zahajeni.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zapas {

// What fixes a series: the same command gives the same one.
struct Serie {
    std::vector<std::string> enginy; // the engines' names, in the command's order
    DruhTurnaje druh = DruhTurnaje::KAZDY_S_KAZDYM;
    int her_na_dvojici = 2;
    ZahajeniSerie zahajeni; // opening k of every pairing
    Pravidlo pravidlo = Pravidlo::PET_A_VIC;
    // With an opening rule's exchange each game opens with it, its first
    // player the schedule's crosses, and its engines' colours are the
    // exchange's (the game's crosses and circles then say who took which).
    PravidloZahajeni pravidlo_zahajeni = PravidloZahajeni::ZADNE;
    // Per engine, what of its settings decides a game (time control, memory,
    // protocol, arguments, INFO); empty in a series saved before they were
    // kept, which then matches any.
    std::vector<std::string> nastaveni;
    int remiza = 400;    // a draw once the board holds this many stones (--draw-at)
    int rozmer = ROZMER; // the board's columns and rows (--size)
    // Per engine, the SHA-256 of its file (otisk.h), and the file's path for
    // the reader: the path is no part of the series, which moves between
    // machines. Empty in a series saved before they were kept, which then
    // matches any content.
    std::vector<std::string> otisky, soubory;
    // What the reader of an old file should know about how it was read
    // (no part of the series); empty for most.
    std::string poznamka;
    // The same series: rozdil_serii finds nothing between them.
    bool operator==(const Serie &jina) const;
};

// What of the two series differs, in words ("the draw limit: 8 and 400"),
// the first in the order of the fields; "" for the same series.
std::string rozdil_serii(const Serie &a, const Serie &b);

nlohmann::json json_serie(const Serie &serie);
Serie serie_z_json(const nlohmann::json &json); // throws std::runtime_error

// An opening as the files write it: a list of [x, y] cells.
nlohmann::json json_zahajeni(const Zahajeni &zahajeni);

} // namespace zapas
