// A series' records folder. In a --save folder every game of a series
// leaves files named after its place in the schedule: "game-007.psq", the
// record for viewers (and its .sgf and .csv), and "game-007.json", the same
// game with what the record cannot hold (the engines' places in the
// schedule, the opening, why the loser lost). The .json is written first,
// each file whole or not at all: a game counts as played when its .json is
// there, and its record can be made again from it. A series starts
// numbering after the records and series already in the folder, and
// "series-NNN.json" (NNN its first number) says what the series is, and
// which shares of it ("shards": ["2/4"]) the folder holds: a whole run is
// share 1/1.
#pragma once

#include "serie/serie.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zapas {

struct OdehranaHra;

// "game-007.psq" and "game-007.json": the files of record number 7.
std::string jmeno_zaznamu(int cislo, const char *pripona = ".psq");

// The number after the last game-NNN.psq or game-NNN.json in the folder.
int dalsi_zaznam(const std::string &slozka);

nlohmann::json json_hry(const OdehranaHra &hra);
// The game's moves are played on a board of rozmer x rozmer, its series'.
OdehranaHra hra_z_json(const nlohmann::json &json,
                       int rozmer = ROZMER); // throws std::runtime_error

// The caps of the files read back, refused unread when larger: a series
// file holds its openings (a file's of up to 16 MiB grows as JSON), a game's
// its moves and the engines' messages (4 KB each at most).
constexpr size_t MEZ_SERIE = 64u << 20;
constexpr size_t MEZ_HRY = 16u << 20;

// The series saved in a folder: "series-NNN.json", NNN the number of its
// first record, in the order of their numbers. Throws std::runtime_error
// naming a file that does not read.
struct UlozenaSerie {
    int prvni;
    Serie serie;
    std::vector<Dil> dily{}; // the shares played into it; none in a file from before they were kept
};
std::vector<UlozenaSerie> serie_ve_slozce(const std::string &slozka);

// The number of the first record of the series in the folder. With
// pokracovat, of the last series there that is this one, when there is one;
// otherwise a new series-NNN.json is written, numbered after every record
// and every series' schedule in the folder. Either way the file records
// that the folder holds the share dil. Throws std::runtime_error, also when
// the series found records shares of another split than dil's (the whole,
// 1/1, goes on over any share and then holds them all), and with pokracovat
// when the folder holds this series on another board size.
int zapis_serii(const std::string &slozka, const Serie &serie, bool pokracovat, Dil dil = {});

// Writes the game's .json into the folder (before its .psq), whole.
void uloz_hru(const std::string &slozka, const OdehranaHra &hra);

// The games of the series found in the folder, by schedule position. Each
// must match its place in the schedule. Throws std::runtime_error naming
// the file of the first fault. projdi_hry hands them over one at a time, in
// the order of their numbers.
std::vector<OdehranaHra> nacti_hry(const std::string &slozka, const Serie &serie, int prvni);
void projdi_hry(const std::string &slozka, const Serie &serie, int prvni,
                const std::function<void(OdehranaHra &&)> &kam);

// The game-NNN.json at cesta (its file name jmeno) of the series from
// record prvni on (whose schedule is rozvrh), checked against its place in
// the schedule. Throws std::runtime_error naming the file.
OdehranaHra nacti_hru(const std::string &cesta, const std::string &jmeno, const Serie &serie,
                      const Rozvrh &rozvrh, int prvni);

// Every game of the series, in schedule order.
Rozvrh rozvrh_serie(const Serie &serie);

// A JSON document as the files hold it: one space a level, a line end last.
std::string text_json(const nlohmann::json &json);

} // namespace zapas
