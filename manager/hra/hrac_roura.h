// A player of the pipe protocol: a brain process that reads commands on its
// standard input and answers on its standard output, for a whole game.
//
// The brain starts at its first move as the runner's brain process
// (mozek.h): in its working directory, in a process group (on Windows a job)
// of its own, with nothing inherited but its two pipes and a third for its
// standard error, whose last words are kept; with a memory limit, the
// process cannot grow beyond it (RLIMIT_AS; the job's limit on Windows). It is
// sent "START N" for a board of N x N (answered "OK"; an ERROR refuses the
// size and loses the game), then INFO timeout_turn, timeout_match,
// max_memory, time_left, game_type and rule (and folder, when there is one),
// then BEGIN, or BOARD ... DONE with the stones so far. Later moves send
// TURN X,Y with the opponent's move (BOARD again when more than that one
// stone is new), each after an INFO time_left. In a swap2 exchange it is
// sent SWAP2BOARD, the stones one X,Y a line, DONE (after INFO time_left),
// and answers SWAP or cells on one line; the game after the exchange starts
// with a BOARD. The clock runs from the command sent to the answer read.
//
// Lines from the brain: MESSAGE text is kept for showing, DEBUG text only
// with Nastaveni::ladeni; ERROR, UNKNOWN, any other line, no answer in
// time, or the brain's end lose the game with the reason (and a move off
// the board or on a stone, as the game checks every answer). At the end
// of the game it is sent END, given a short grace to exit, and its whole
// group (job) is killed. With the game's log (Hrac::zapisuj), every line
// sent and read goes into it, with its start, its end and why it lost
// (denik.h).
#pragma once

#include "hra/hrac.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zapas {

struct NastaveniMozku {
    // Stop the brain (SIGSTOP; on Windows its threads) while its opponent thinks.
    bool uspavat = false;
    std::string slozka;   // sent as INFO folder when not empty
    long milost_ms = 500; // after END, before the group is killed
    long start_ms = 5000; // for the answer to START, or the move limit if longer
};

// Whether a program is a brain of the pipe protocol by its name, as the
// pipe-protocol managers decide: the file name begins with "pbrain-".
bool je_mozek(const std::string &cesta);

std::unique_ptr<Hrac> novy_mozek(const std::string &cesta, const std::filesystem::path &adresar,
                                 const Nastaveni &nastaveni, const NastaveniMozku &mozek);
// The same, started by the command with its arguments and its name; with
// prikaz.adresar, in that directory (which must exist) instead of adresar.
// The name a brain gives itself: started in adresar (or prikaz.adresar),
// sent START N (Nastaveni::rozmer) and ABOUT, each answered within mozek.start_ms, then END.
// The name="..." of its answer, made safe to show, or "" when it gave none
// in time (it is killed then, as after a game).
std::string jmeno_z_about(const Prikaz &prikaz, const std::filesystem::path &adresar,
                          const Nastaveni &nastaveni, const NastaveniMozku &mozek);

std::unique_ptr<Hrac> novy_mozek(const Prikaz &prikaz, const std::filesystem::path &adresar,
                                 const Nastaveni &nastaveni, const NastaveniMozku &mozek);

} // namespace zapas
