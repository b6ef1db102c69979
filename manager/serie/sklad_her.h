// A series' finished games kept on disk and read back one at a time.
#pragma once

#include "serie/serie.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

struct OdehranaHra;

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
    void pridej(const OdehranaHra &o);

    int pocet() const { return pocet_; } // the games in the store
    bool ma(int poradi) const;
    // The folder a saved game is read from, "" for one kept in the own file.
    std::string slozka_hry(int poradi) const;
    OdehranaHra hra(int poradi) const; // throws std::runtime_error
    // Every game in schedule order, one at a time.
    void projdi(const std::function<void(const OdehranaHra &)> &kam) const;

  private:
    void priprav();
    // A game in the store's own file: where its bytes start, and how many.
    struct VeSvem {
        uint64_t posun = 0;
        uint32_t delka = 0;
    };
    static constexpr int32_t VLASTNI = -2;
    Serie serie_;
    Rozvrh rozvrh_;
    std::vector<std::pair<std::string, int>> slozky_; // folder, its first record
    std::vector<int32_t> mista_;  // by schedule position: a folder, VLASTNI, or -1 for none
    std::vector<VeSvem> ve_svem_; // by schedule position, once the own file is open
    int soubor_ = -1;
    std::atomic<uint64_t> konec_{0};
    std::atomic<int> pocet_{0};
};

} // namespace zapas
