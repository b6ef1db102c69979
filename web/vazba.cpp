// The engine's face towards JavaScript: one call is one whole run of
// gomoku-move on the bytes of its two files. Plain C functions over the
// module's memory, so that any byte (a CR, a byte 26, bytes past 127) passes
// unchanged both ways. The five-in-a-row rule comes along, so that a game
// kept in JavaScript is judged as the manager judges it.
#include "analyza_v_pameti.h"
#include "spolecne.h"

#include <emscripten/emscripten.h>

namespace {

VYSLEDEK_BEHU posledni_beh; // kept until the next run, for the getters below

std::optional<std::string> soubor(const char *data, int delka) {
    if (delka < 0) return std::nullopt;
    return std::string(data, static_cast<size_t>(delka));
}

} // namespace

extern "C" {

// A length of -1 means the file does not exist. Returns the exit code.
EMSCRIPTEN_KEEPALIVE int web_odehraj(const char *plocha, int delka_plochy, const char *tah,
                                     int delka_tahu) {
    posledni_beh = odehraj_v_pameti(soubor(plocha, delka_plochy), soubor(tah, delka_tahu));
    return posledni_beh.kod;
}

EMSCRIPTEN_KEEPALIVE const char *web_vystup() { return posledni_beh.vystup.data(); }
EMSCRIPTEN_KEEPALIVE int web_delka_vystupu() {
    return static_cast<int>(posledni_beh.vystup.size());
}

// "tah.dat" after the run; length -1 when there is none.
EMSCRIPTEN_KEEPALIVE const char *web_tah() {
    return posledni_beh.tah ? posledni_beh.tah->data() : "";
}
EMSCRIPTEN_KEEPALIVE int web_delka_tahu() {
    return posledni_beh.tah ? static_cast<int>(posledni_beh.tah->size()) : -1;
}

// The line of five or more through (x, y) on a board of 400 cells, row 0
// first, one byte a cell (jen_petka: exactly five): its cells as x, y pairs
// into pole (room for 40 ints: a line holds at most 20 cells), and their
// number; 0 when the cell is empty or makes no five.
EMSCRIPTEN_KEEPALIVE int web_petka(const char *deska, int x, int y, int jen_petka, int *pole) {
    using spolecne::Pole;
    using spolecne::ROZMER;
    const auto bunka = [deska](Pole p) { return deska[p.y * ROZMER + p.x]; };
    const Pole p{x, y};
    if (!spolecne::na_plose(p) || bunka(p) == '-') return 0;
    const auto rada =
        spolecne::petka(p, ROZMER, bunka, *spolecne::pravidlo_petky(jen_petka != 0 ? 1 : 0));
    int n = 0;
    for (const Pole q : rada) {
        pole[n++] = q.x;
        pole[n++] = q.y;
    }
    return static_cast<int>(rada.size());
}
}
