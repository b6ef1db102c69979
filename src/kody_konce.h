// The exit codes of gomoku-move: how the move was found, or why none was
// written. Constants only, nothing to link: the engine, the bridge and the
// tools share them. tools/show-move reads each code's meaning from the
// comment above it; code 5 has two.
#pragma once

// The empty cell with the highest summed score, the first in row order among
// equals (0,0 when nothing scores and no circle is on the board).
constexpr int KOD_NEJLEPSI = 0;
// The board was rejected: it does not hold exactly 400 cells; tah.dat is left
// as it was.
constexpr int KOD_SPATNA_DATA = 1;
// The opening move: crosses to move on an empty board.
constexpr int KOD_ZAHAJENI = 2;
// A five completed or blocked: the gap two cells from the start stone.
constexpr int KOD_MEZERA_2 = 3;
// A five completed or blocked: the gap three cells from the start stone.
constexpr int KOD_MEZERA_3 = 4;
// A five completed or blocked: the gap four cells from the start stone.
constexpr int KOD_MEZERA_4 = 5;
// Nothing scores and a circle is on the board: the first empty cell in row
// order.
constexpr int KOD_PRVNI_PRAZDNE = 5;

constexpr int NEJVYSSI_KOD = 5; // no run ends with a higher code
