// The exchange of an opening rule (pravidla_zahajeni.h): its steps asked in
// turn of the two players, each answer checked (how many cells, on the board
// and empty, SWAP only where the step takes it) before the next is asked.
#pragma once

#include "hra/pravidla_zahajeni.h"

namespace zapas {

struct Hra;
class Hodiny;
class Hrac;
class Pozorovatel;

// Plays the exchange of the rule between hraci[0], who opens it, and
// hraci[1], hodiny their clocks: its time counts against each player's game
// time. The game gets the exchange's stones as its opening, the names by the
// colours taken, the exchange in words and the players' messages by the
// count of stones after each answer. A wrong or late answer loses the game
// with the reason: hra.vitez is then set, and pozorovatel told of the answer.
// Returns which of hraci holds crosses.
int vymen(const PopisZahajeni &pravidlo, Hra &hra, Hrac *hraci[2], Hodiny hodiny[2],
          Pozorovatel &pozorovatel);

} // namespace zapas
