// The results of a series for scripts, organisers and later runs.
//
// In a --save folder every game of a series leaves two files named after
// its place in the schedule: "game-007.psq", the record for viewers, and
// "game-007.json", the same game with what the record cannot hold (the
// engines' places in the schedule, the opening, why the loser lost). The
// .json is written first, each file whole or not at all: a game counts as
// played when its .json is there, and its record can be made again from it.
// A series starts numbering after the records and series already in the
// folder, and "series-NNN.json" (NNN its first number) says what the series
// is (the engines, the kind, the games per pairing, the openings), which is
// how --resume finds its games again and --merge knows that the folders of
// several shares hold one series.
#pragma once

#include "turnaj.h"
#include "zahajeni.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace zapas {

// What fixes a series: the same command gives the same one.
struct Serie {
    std::vector<std::string> enginy; // the engines' names, in the command's order
    DruhTurnaje druh = DruhTurnaje::KAZDY_S_KAZDYM;
    int her_na_dvojici = 2;
    std::vector<Zahajeni> zahajeni; // opening k of every pairing
    Pravidlo pravidlo = Pravidlo::PET_A_VIC;
    // The opening rule swap2: each game opens with the exchange, its first
    // player the schedule's crosses, and its engines' colours are the
    // exchange's (the game's crosses and circles then say who took which).
    bool swap2 = false;
    // Per engine, what of its settings decides a game (time control, memory,
    // protocol, arguments, INFO); empty in a series saved before they were
    // kept, which then matches any.
    std::vector<std::string> nastaveni;
    bool operator==(const Serie &jina) const;
};

nlohmann::json json_serie(const Serie &serie);
Serie serie_z_json(const nlohmann::json &json); // throws std::runtime_error

// "game-007.psq" and "game-007.json": the files of record number 7.
std::string jmeno_zaznamu(int cislo, const char *pripona = ".psq");

// The number after the last game-NNN.psq or game-NNN.json in the folder.
int dalsi_zaznam(const std::string &slozka);

nlohmann::json json_hry(const Odehrana &hra);
Odehrana hra_z_json(const nlohmann::json &json); // throws std::runtime_error

// The series saved in a folder: "series-NNN.json", NNN the number of its
// first record, in the order of their numbers. Throws std::runtime_error
// naming a file that does not read.
struct UlozenaSerie {
    int prvni;
    Serie serie;
};
std::vector<UlozenaSerie> serie_ve_slozce(const std::string &slozka);

// The number of the first record of the series in the folder. With
// pokracovat, of the last series there that is this one, when there is one;
// otherwise a new series-NNN.json is written, numbered after every record
// and every series' schedule in the folder. Throws std::runtime_error.
int zapis_serii(const std::string &slozka, const Serie &serie, bool pokracovat);

// Writes the game's .json into the folder (before its .psq), whole.
void uloz_hru(const std::string &slozka, const Odehrana &hra);

// The games of the series found in the folder, by schedule position. Each
// must match its place in the schedule. Throws std::runtime_error naming
// the file of the first fault.
std::vector<Odehrana> nacti_hry(const std::string &slozka, const Serie &serie, int prvni);

// The results of the games played so far as one document: the series, each
// engine's sums and rating, the crosstable, every game, and the test's
// verdict when there is one.
struct Souhrn {
    Serie serie;
    std::vector<Odehrana> hry; // in schedule order
    std::optional<std::pair<Sprt, VerdiktSprt>> sprt;
    int her_celkem = 0; // games in the schedule (or the share) asked for
};
std::string json_souhrnu(const Souhrn &souhrn);
// A page with the table, the ratings and the crosstable, and every game
// linked to its record (records at the link's relative path, "" for none).
std::string html_souhrnu(const Souhrn &souhrn, const std::string &slozka_zaznamu);

// Writes text into the file whole (a temporary file beside it, renamed).
// Throws std::runtime_error saying what failed.
void zapis_cely(const std::string &cesta, const std::string &text);

} // namespace zapas
