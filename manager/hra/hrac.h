// The two kinds of player: an engine of the file protocol, started once per
// move in a private working directory, and a person at the terminal.
#pragma once

#include "hra/casomira.h"
#include "hra/deska.h"
#include "hra/odpoved.h"
#include "hra/pravidla_hry.h"
#include "hra/pravidla_zahajeni.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zapas {

class Denik;

struct Nastaveni {
    int tah_ms = 5000;       // time per move; an engine that runs longer is killed and loses
    long zapas_ms = 0;       // time per player for the whole game; 0: no limit
    long long max_pamet = 0; // bytes an engine may take, told to it (INFO); 0: no limit
    long pridavek_ms = 0;    // added to the game's time after each move (casomira.h)
    long tolerance_ms = 0;   // grace after the move's time before a late move loses
    // More INFO keys and values, sent after ours in this order.
    std::vector<std::pair<std::string, std::string>> info;
    int rozmer = ROZMER;                     // the board's columns and rows (--size)
    int remiza = 400;                        // a draw once the board holds this many stones
    bool lf = false;                         // plain LF line ends in the files, instead of CR LF
    Pravidlo pravidlo = Pravidlo::PET_A_VIC; // what wins, and what crosses may not play
    bool nechat = false;                     // keep the working directories
    bool ladeni = false;                     // --debug: what engines print is shown and kept
    // Turns readable when the manager must stop (a signal, a closed output):
    // every player's wait polls it.
    int zastav = -1;
};

// The time control of the settings.
inline Casomira casomira(const Nastaveni &nastaveni) {
    return {nastaveni.tah_ms, nastaveni.zapas_ms, nastaveni.pridavek_ms, nastaveni.tolerance_ms};
}

// The keys and values of INFO, in the order both protocols send them.
std::vector<std::pair<std::string, std::string>> polozky_info(const Nastaveni &nastaveni,
                                                              long zbyva_ms, bool souper_clovek);

// Thrown in the middle of a move when the manager must stop: the game is
// abandoned, its engine already killed.
struct Preruseni {};

// The manager's own failure, such as a write that failed on a full disk: not
// an engine's fault, and it ends the series.
struct ChybaSpravce : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the game asks a player with, by its clock (casomira.h).
Dotaz dotaz_pro(const Hodiny &hodiny, char strana, bool souper_clovek);

// A player reports the move it read; the game checks it (on the board, on
// an empty cell) and alone writes the board.
class Hrac {
  public:
    virtual ~Hrac() = default;
    virtual std::string jmeno() const = 0;
    virtual bool je_clovek() const { return false; }
    // Its own time control, when it has one; else the game's.
    virtual std::optional<Casomira> casomira() const { return std::nullopt; }
    virtual Odpoved tahni(const Deska &deska, const Dotaz &dotaz) = 0;
    // The game played the move this player answered.
    virtual void prijat(Pole, char) {}
    // What it proposes in the exchange of the opening rule, asked with the
    // stones placed so far in their order (black first); dotaz.strana the
    // colour it holds. A player that cannot take part says so and loses.
    virtual OdpovedVymeny navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &kameny,
                                  const Dotaz &dotaz);
    // Readies the player for another game of the same engine without a new
    // start: "" when it is ready, else why it must be started afresh (it is
    // then no player for any game). Only a brain of the pipe protocol that
    // neither ended nor lost in its own fault can be.
    virtual std::string znovu() { return "started anew for every game"; }
    // Its I/O goes into the game's log (denik.h) as kdo, from now to its end.
    void zapisuj(Denik *denik, std::string kdo) {
        denik_ = denik;
        kdo_ = std::move(kdo);
    }

  protected:
    // A line of its log, when it has one; zapis_radky: each line of text.
    void zapis(char smer, std::string_view text) const;
    void zapis_radky(char smer, std::string_view text) const;
    void dopis_denik() const;
    bool ma_denik() const { return denik_ != nullptr; }

  private:
    Denik *denik_ = nullptr;
    std::string kdo_;
};

// Why an engine path cannot be used, or "" when it can.
std::string chyba_enginu(const std::string &cesta);

// How an engine is started.
struct Prikaz {
    std::string program;                // a path, relative to the manager's directory
    std::vector<std::string> argumenty; // after the program's own name, passed as they are
    std::string jmeno;                  // "": the program's file name
    std::string adresar;                // a pipe brain's working directory; "": its own one
};

// An engine with its own working directory adresar (made at its first move)
// for one game, below koren, the directory the manager made and trusts:
// every directory between the two is checked and made again at each move.
std::unique_ptr<Hrac> novy_engine(const std::string &cesta, const std::filesystem::path &adresar,
                                  const std::filesystem::path &koren, const Nastaveni &nastaveni);
// The same, started by the command, its arguments and its name: its own time
// control, memory and INFO are those of nastaveni.
std::unique_ptr<Hrac> novy_engine(const Prikaz &prikaz, const std::filesystem::path &adresar,
                                  const std::filesystem::path &koren, const Nastaveni &nastaveni);

// A person typing moves such as 10,10 (q resigns) on the descriptor vstup,
// asked again after a cell that cannot be played; the wait for a line ends
// early when nastaveni.zastav (if not -1) turns readable.
std::unique_ptr<Hrac> novy_clovek(int vstup, std::ostream &vystup, const Nastaveni &nastaveni);

// How managers of the file protocol read "tah.dat" (spolecne::precti_tah).
bool precti_tah(const std::string &text, Pole &tah);

} // namespace zapas
