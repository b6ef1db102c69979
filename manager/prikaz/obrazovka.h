// The games drawn on the screen: one game of engines or of a person
// against an engine, move by move, and a saved game replayed.
#pragma once

#include "hlidac.h"
#include "prikaz/kresba.h"
#include "prikaz/volby.h"
#include "serie/zahajeni.h"

namespace zapas {

// --replay: the saved game, drawn a move at a time with prodleva ms between.
int prehraj(const Volby &volby, const Vzhled &vzhled, int prodleva);

// One game from the opening, each move drawn and described, saved when the
// command says so. The exit code: 0, or 1 when the game could not be played
// to its end.
int hraj_na_obrazovce(const Volby &volby, spoustec::Hlidac &hlidac, const Vzhled &vzhled,
                      int prodleva, const Zahajeni &zahajeni);

} // namespace zapas
