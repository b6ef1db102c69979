// The two kinds of player: an engine of the file protocol, started once per
// move in a private working directory, and a person at the terminal.
#pragma once

#include "deska.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace zapas {

struct Nastaveni {
    int tah_ms = 5000;       // time per move; an engine that runs longer is killed and loses
    long zapas_ms = 0;       // time per player for the whole game; 0: no limit
    long max_pamet = 0;      // told to engines in INFO.DAT; 0: no limit
    bool lf = false;         // plain LF line ends in the files, instead of CR LF
    bool presne_pet = false; // only exactly five wins
    bool nechat = false;     // keep the working directories
};

// What a player answered when asked for a move.
struct Odpoved {
    enum Druh {
        TAH,
        CAS,
        NEPLATNY,
        PAD,
        VZDAL
    } druh = TAH; // move, timeout, illegal, crash, resigned
    Pole tah{-1, -1};
    std::string duvod;  // why it is no move
    std::string zprava; // the engine's MSG.DAT, if it wrote one
    std::string vystup; // what the engine printed
    int kod = -1;       // the engine's exit code (shown, never trusted)
    long ms = 0;        // thinking time
};

class Hrac {
  public:
    virtual ~Hrac() = default;
    virtual std::string jmeno() const = 0;
    virtual bool je_clovek() const { return false; }
    // Asked for a move for side strana ('x' or 'o') on the board.
    virtual Odpoved tahni(const Deska &deska, char strana, long zbyva_ms, bool souper_clovek) = 0;
};

// Why an engine path cannot be used, or "" when it can.
std::string chyba_enginu(const std::string &cesta);

// An engine with its own working directory adresar (made here) for one game.
std::unique_ptr<Hrac> novy_engine(const std::string &cesta, const std::filesystem::path &adresar,
                                  const Nastaveni &nastaveni);

// A person typing moves such as 10,10 (q resigns).
std::unique_ptr<Hrac> novy_clovek(std::istream &vstup, std::ostream &vystup);

// How managers of the file protocol read "tah.dat": a decimal integer, a
// comma, a decimal integer, and whatever follows ignored.
bool precti_tah(const std::string &text, Pole &tah);

} // namespace zapas
