// One game played whole, the same way for a series and for the screen: its
// working directory, its I/O log, the opening rule's exchange or the
// schedule's opening, the game, the players' ends, and its records.
#pragma once

#include "hra/hra.h"
#include "serie/rozpis.h"
#include "zaznamy/vzorky.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zapas {

// A played game of the schedule.
struct OdehranaHra {
    MistoRozvrhu partie;
    Hra hra;
    int zaznam = 0; // the number of its record (game-NNN.psq), 0 when not saved
    // What the players said (MESSAGE, MSG.DAT), escaped: the move's number
    // (counted as in the record, the opening's stones included) and the text.
    std::vector<std::pair<int, std::string>> zpravy{};
    // What --debug shows (a brain's DEBUG lines, a file engine's output),
    // kept in the same way; empty without it.
    std::vector<std::pair<int, std::string>> ladeni{};
    // With brains kept across games (restart=off), how each player of the
    // game (crosses first, as the schedule has them) came to it: "kept" (it
    // answered RESTART), "started" (its first game), or "started: " and why
    // the one kept could not go on; empty otherwise.
    std::vector<std::string> mozky{};
};

// A scratch directory of one game in kde, removed with all in it at the end
// unless kept. Throws ChybaSpravce when it cannot be made.
struct AdresarHry {
    std::filesystem::path cesta;
    std::filesystem::path koren; // kde, where it was made: the players' trusted root
    bool nechat;
    AdresarHry(const std::string &kde, bool nechat_ho);
    ~AdresarHry();
    AdresarHry(const AdresarHry &) = delete;
    AdresarHry &operator=(const AdresarHry &) = delete;
};

// Makes player kdo of a game (0 plays crosses, or opens the exchange), with
// adresar its working directory below koren (see novy_engine).
using NovyHracPartie = std::function<std::unique_ptr<Hrac>(
    int kdo, const std::filesystem::path &adresar, const std::filesystem::path &koren)>;

// What a game is played with, beside its settings.
struct Partie {
    PravidloZahajeni pravidlo = PravidloZahajeni::ZADNE;
    std::vector<Pole> zahajeni; // the opening, when the rule makes none
    std::string pracovni;       // where its working directory goes
    NovyHracPartie novy_hrac;
    std::string slozky[2]; // the players' folders in the working directory
    // False when both players come made (brains kept from the last game, in
    // a directory of their own): the game makes none of its own, unless
    // it is watched.
    bool adresar = true;
    // Its I/O log, game-NNN.log beside the records (denik.h): the log's first
    // words ("game 3 of the schedule") and the players' letters in it; a
    // person's side is not logged.
    bool denik = false;
    std::string nadpis;
    std::string znacky[2];
    // Its records in the folder ulozit ("" for none), numbered cislo there
    // and kolo inside: with json, its game-NNN.json first (a series' game);
    // with zpravy, the players' messages; with doplnit, they replace what a
    // game that did not count left at that number.
    std::string ulozit;
    int cislo = 1, kolo = 1;
    bool json = false, zpravy = true, doplnit = false;
    // Takes player kdo back once the game is over, or leaves it to end with
    // the game (null: every player ends with it).
    std::function<void(int kdo, std::unique_ptr<Hrac> &hrac)> vrat_hrace;
    std::vector<std::string> mozky; // OdehranaHra::mozky of the game
    // Whether the game saves them; a series saves them itself (uloz_partii)
    // as it counts the game, so results.pgn holds its games in that order.
    bool ulozit_hned = true;
    FormatVzorku vzorky = FormatVzorku::NASE; // --samples-format
};

// What watches a game played whole: its moves (Pozorovatel), and the steps
// around them.
class PozorovatelPartie : public Pozorovatel {
  public:
    // The players are made in their working directory, and the game starts.
    virtual void zacina(const AdresarHry &, Hrac *const[2]) {}
    // The game is over and its players gone; its records are written next.
    virtual void dohrana(const OdehranaHra &) {}
};

// Plays the game misto of the schedule (whose crosses, after an exchange,
// become the engine that took them); pozorovatel may be null. Throws
// Preruseni when stopped, ChybaSpravce when its folder, log or records cannot
// be written.
OdehranaHra odehraj_partii(const Partie &partie, const Nastaveni &nastaveni,
                           const MistoRozvrhu &misto, PozorovatelPartie *pozorovatel = nullptr);

// Writes the game's records into partie.ulozit. Throws ChybaSpravce.
void uloz_partii(const Partie &partie, OdehranaHra &o);

} // namespace zapas
