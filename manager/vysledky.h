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

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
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
    int remiza = 400; // a draw once the board holds this many stones (--draw-at)
    bool operator==(const Serie &jina) const;
};

// What of the two series differs, in words ("the draw limit: 8 and 400"),
// the first in the order of the fields; "" for the same series.
std::string rozdil_serii(const Serie &a, const Serie &b);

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
// the file of the first fault. projdi_hry hands them over one at a time, in
// the order of their numbers.
std::vector<Odehrana> nacti_hry(const std::string &slozka, const Serie &serie, int prvni);
void projdi_hry(const std::string &slozka, const Serie &serie, int prvni,
                const std::function<void(Odehrana &&)> &kam);

// A series' finished games kept on disk and read back one at a time, in
// schedule order: each saved game from its records' folder, and the games
// not saved from a file of the store's own. Only where each game is stays
// in memory.
class SkladHer {
  public:
    SkladHer() = default;
    explicit SkladHer(const Serie &serie);
    ~SkladHer();
    SkladHer(SkladHer &&jiny) noexcept;
    SkladHer &operator=(SkladHer &&jiny) noexcept;
    SkladHer(const SkladHer &) = delete;
    SkladHer &operator=(const SkladHer &) = delete;

    // A folder holding the series from record prvni on; its index for ulozena.
    int slozka(const std::string &slozka, int prvni);
    // The game at this place of the schedule is saved in folder zdroj.
    void ulozena(int poradi, int zdroj);
    // Games not saved go into a file made in the folder kde, which is
    // unlinked at once: nothing is left there however the manager ends.
    // Throws std::runtime_error when it cannot be made.
    void otevri(const std::string &kde);
    // Writes the game into that file. Games at different places may be
    // added from several threads at once. Throws std::runtime_error.
    void pridej(const Odehrana &o);

    int pocet() const { return pocet_; } // the games in the store
    bool ma(int poradi) const;
    // The folder a saved game is read from, "" for one kept in the own file.
    std::string slozka_hry(int poradi) const;
    Odehrana hra(int poradi) const; // throws std::runtime_error
    // Every game in schedule order, one at a time.
    void projdi(const std::function<void(const Odehrana &)> &kam) const;

  private:
    void priprav();
    struct Misto {
        int32_t zdroj = -1; // a folder, VLASTNI, or -1 for none
        uint32_t delka = 0; // in the store's own file: the game's bytes
        uint64_t posun = 0; // and where they start
    };
    static constexpr int32_t VLASTNI = -2;
    Serie serie_;
    std::vector<Partie> rozvrh_;
    std::vector<std::pair<std::string, int>> slozky_; // folder, its first record
    std::vector<Misto> mista_;                        // by schedule position
    int soubor_ = -1;
    std::atomic<uint64_t> konec_{0};
    std::atomic<int> pocet_{0};
};

// The results of the games played so far as one document: the series, each
// engine's sums and rating, the crosstable, every game, and the test's
// verdict when there is one.
struct Souhrn {
    Serie serie;
    Prubezne soucty; // the totals of the games
    // Hands every game to its argument, one at a time, in schedule order.
    std::function<void(const std::function<void(const Odehrana &)> &)> hry;
    std::optional<std::pair<Sprt, VerdiktSprt>> sprt;
    int her_celkem = 0; // games in the schedule (or the share) asked for
};
// The summary of games in a list, which must outlive it.
Souhrn souhrn_her(const Serie &serie, const std::vector<Odehrana> &hry);
// The document, written a game at a time.
void zapis_json_souhrnu(std::ostream &kam, const Souhrn &souhrn);
// A page with the table, the ratings and the crosstable, and every game
// linked to its record (records at the link's relative path, "" for none),
// written a game at a time.
void zapis_html_souhrnu(std::ostream &kam, const Souhrn &souhrn, const std::string &slozka_zaznamu);
// The same, whole.
std::string json_souhrnu(const Souhrn &souhrn);
std::string html_souhrnu(const Souhrn &souhrn, const std::string &slozka_zaznamu);

// Writes text into the file whole (a temporary file beside it, renamed).
// Throws std::runtime_error saying what failed; the other form writes what
// zapis puts into the stream, and passes on what zapis throws.
void zapis_cely(const std::string &cesta, const std::string &text);
void zapis_cely(const std::string &cesta, const std::function<void(std::ostream &)> &zapis);

} // namespace zapas
