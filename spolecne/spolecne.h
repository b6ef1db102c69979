// What the runner, the game manager and the pipe-protocol bridge share: the
// board and its cells, the five-in-a-row rule, the board file, the move as
// the managers of the file protocol read "tah.dat", and an engine's text made
// safe to show. Plain standard C++, so that it builds wherever the bridge
// does (on Windows too).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace spolecne {

constexpr int ROZMER = 20;

struct Pole {
    int x, y; // column and row, from 0
    bool operator==(const Pole &jine) const { return x == jine.x && y == jine.y; }
};

inline bool na_plose(Pole p) { return p.x >= 0 && p.x < ROZMER && p.y >= 0 && p.y < ROZMER; }

// "x,y" for a move, as the protocols write it.
std::string text_pole(Pole p);

// The rules of the pipe protocol's INFO rule (a sum of bits: 1 exactly
// five, 4 renju, 8 caro), as far as they say which line wins: whether six or
// more in a row win, for each side, and whether a line shut in at both ends by
// the opponent's stones wins (the board's edge shuts nothing in). Renju's
// forbidden moves are the manager's referee's alone.
struct PravidloPetky {
    int kod;              // INFO rule
    bool presah_krizku;   // six or more in a row win for crosses
    bool presah_kolecek;  // ... and for circles
    bool zavrena_vyhrava; // a line shut in at both ends by the opponent wins
};
// The row of the code (0, 1, 4, 8, 9); nullptr for any other.
const PravidloPetky *pravidlo_petky(int kod);

// The winning line through p under the rule, on a board of rozmer x rozmer
// cells whose cell q reads bunka(q) ('-' empty, else a side's stone; p holds
// the stone judged, or is answered as if it did): p and the cells next to it
// of p's side in one of the four lines, the first that wins, horizontal,
// vertical, then the two diagonals; p first, then the cells ahead, then those
// behind. Empty when there is none.
std::vector<Pole> petka(Pole p, int rozmer, const std::function<char(Pole)> &bunka,
                        const PravidloPetky &pravidlo);

// The board file as managers of the file protocol write it: 20 lines of 20
// cells, row 0 first, each ended by konec_radku; bunka(x, y) is the
// character of a cell.
template <class Bunka> std::string soubor_plochy(Bunka bunka, std::string_view konec_radku) {
    const size_t radek = ROZMER + konec_radku.size();
    std::string text(ROZMER * radek, '\0');
    for (int y = 0; y < ROZMER; ++y) {
        char *zacatek = &text[static_cast<size_t>(y) * radek];
        for (int x = 0; x < ROZMER; ++x) zacatek[x] = bunka(x, y);
        konec_radku.copy(zacatek + ROZMER, konec_radku.size());
    }
    return text;
}

// The move as the managers of the file protocol read "tah.dat", like
// scanf("%d,%d"): blanks before each number, an optional sign, any number of
// digits (leading zeros too), the comma right after the first number, and
// whatever follows the second ignored. A number beyond the range of int is
// no move. False when the text holds no move (x and y are then left alone).
bool precti_tah(std::string_view text, int &x, int &y);

// An engine's text (its output, MSG.DAT, its name) made safe to show on a
// terminal or in a one-line record: control bytes, DEL, C1 controls and bytes
// that are not UTF-8 become \r, \n, \t or \xNN; printable UTF-8 stays. Applied
// twice it changes nothing more.
std::string bezpecny_text(std::string_view text);

// A text fit for one answer line of the pipe protocol: control bytes and DEL
// become \r, \n or \xNN (a tab too); every other byte stays as it is.
std::string citelny_radek(std::string_view text);

} // namespace spolecne
