// The exit codes of gomoku-move: how the move was found, or why none was
// written, and what each means in words, written here once. Constants only,
// nothing to link: the engine and the bridge include it; tools/exit-codes
// makes the page's web/kody_konce.js, the table of exit codes in
// docs/engine.md and the manual's exit status from it (and a test checks that
// they are made from this text);
// tools/show-move reads it too.
#pragma once

constexpr int KOD_NEJLEPSI = 0;
constexpr int KOD_SPATNA_DATA = 1; // tah.dat is left as it was
constexpr int KOD_ZAHAJENI = 2;
constexpr int KOD_MEZERA_2 = 3;
constexpr int KOD_MEZERA_3 = 4;
constexpr int KOD_MEZERA_4 = 5;
constexpr int KOD_PRVNI_PRAZDNE = 5; // code 5 has two meanings

constexpr int NEJVYSSI_KOD = 5; // no run ends with a higher code

// One meaning of a code; a code with two has two, in the order they are told
// apart.
struct VYZNAM_KODU {
    int kod;
    // How the move was found, in a few words, as the bridge's MESSAGE and
    // the page say it; none for a five completed or blocked, which the board
    // tells apart (DOPLNUJE_PETKU, BLOKUJE_PETKU).
    const char *jak;
    const char *kdy;     // when the rule gives the code
    const char *tah_dat; // what tah.dat holds afterwards
};

// The words for a move of codes 3 to 5, told from the board: the side to
// move's own five is looked for first.
inline constexpr const char *DOPLNUJE_PETKU = "completes a five";
inline constexpr const char *BLOKUJE_PETKU = "blocks the opponent's five";
inline constexpr const char *POPIS_PETKY =
    "a line of four stones and a gap completed (own five) or blocked (the opponent's)";

inline constexpr VYZNAM_KODU VYZNAMY_KODU[] = {
    {KOD_NEJLEPSI, "best summed score",
     "the empty cell with the highest summed score of the two sides' score boards, the first in "
     "row order among equals",
     "that cell; `0,0` when nothing scores and no circle is on the board"},
    {KOD_SPATNA_DATA, "board rejected", "the board does not hold exactly 400 cells", "unchanged"},
    {KOD_ZAHAJENI, "opening move", "crosses to move on an empty board", "`10,10`"},
    {KOD_MEZERA_2, nullptr, "the gap two cells from the stone the check started at", "the gap"},
    {KOD_MEZERA_3, nullptr, "the gap three cells from the start stone", "the gap"},
    {KOD_MEZERA_4, nullptr, "the gap four cells from the start stone", "the gap"},
    {KOD_PRVNI_PRAZDNE, "fallback: nothing scored, first empty cell",
     "nothing scores and a circle is on the board", "the first empty cell in row order"},
};
