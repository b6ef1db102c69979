// The time rules of a game, the same for both protocols and every kind of
// player. Each player has a time control of its own:
//
// - the turn time: a move may take this long;
// - the match time (0: none): what the player has for all its moves of the
//   game; a move may take no more than what is left of it either;
// - the increment: added to what is left of the match time after each of the
//   player's own moves (the opening's stones are no one's moves);
// - the tolerance: the grace after the move's time before a late move loses.
//
// So a move's time is min(turn, match time left), at least 1 ms; the player
// is stopped, and loses on time, once it has thought for the move's time and
// the tolerance. A move within the tolerance is played, and its whole time
// counts against the match time. The player is told the match time left
// (INFO time_left, the file protocol's TIMEOUTS.DAT) before each move: never
// below 0, and 2147483647 when there is no match time.
#pragma once

namespace zapas {

struct Casomira {
    long tah_ms = 5000;    // turn time, at least 1 ms
    long zapas_ms = 0;     // match time; 0: none
    long pridavek_ms = 0;  // increment, with a match time only
    long tolerance_ms = 0; // grace before a late move loses
};

// What time_left says when there is no match time.
constexpr long BEZ_LIMITU = 2147483647;

// One player's clock through one game.
class Hodiny {
  public:
    explicit Hodiny(const Casomira &kontrola) : kontrola_(kontrola), zbyva_ms_(kontrola.zapas_ms) {}
    // The match time left, as told to the player.
    long zbyva_ms() const;
    // The time the move may take without being late.
    long cas_tahu_ms() const;
    // When the player is stopped: the move's time and the tolerance.
    long limit_ms() const;
    // Whether a move that took ms was within the limit (else it loses on time).
    bool vcas(long ms) const { return ms <= limit_ms(); }
    // Counts a move played in ms against the match time, then adds the increment.
    void zapocti(long ms);

  private:
    Casomira kontrola_;
    long zbyva_ms_; // may go below 0 by a move late within the tolerance
};

} // namespace zapas
