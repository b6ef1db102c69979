// gomoku-baseline, the yardstick player: the first empty cell nearest to the
// opponent's newest stone, ring by ring in row order.
#include "support.h"

#include <cstdlib>
#include <sys/wait.h>

#ifndef GOMOKU_BASELINE
#error "GOMOKU_BASELINE must name the built baseline player"
#endif

namespace {

// Runs the baseline in the directory; its exit code.
int spust(const Adresar &adresar) {
    const std::string prikaz =
        "cd '" + adresar.cesta() + "' && '" GOMOKU_BASELINE "' >/dev/null 2>&1 </dev/null";
    const int stav = std::system(prikaz.c_str());
    return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
}

TEST(Baseline, PlaysTheFirstEmptyCellNearestTheOpponentsNewestStone) {
    struct Pripad {
        const char *jmeno;
        std::vector<Kamen> pred, ted; // the board it saw last time (none: empty) and now
        bool pamet;                   // it has seen a board before
        char strana;
        const char *tah;
    };
    // Every cell around 5,5 taken, then a circle on 5,5.
    const std::vector<Kamen> kolem = {{4, 4, 'x'}, {5, 4, 'o'}, {6, 4, 'x'}, {4, 5, 'o'},
                                      {6, 5, 'x'}, {4, 6, 'o'}, {5, 6, 'x'}, {6, 6, 'o'}};
    std::vector<Kamen> kolem_a_stred = kolem;
    kolem_a_stred.push_back({5, 5, 'o'});
    const Pripad pripady[] = {
        {"empty board: the centre", {}, {}, false, 'x', "10,10"},
        {"first move, centre taken: ring 1 in row order", {}, {{10, 10, 'x'}}, false, 'o', "9,9"},
        {"new stone at 3,3", {{10, 10, 'x'}}, {{10, 10, 'x'}, {3, 3, 'o'}}, true, 'x', "2,2"},
        {"new stone in the corner",
         {{10, 10, 'x'}},
         {{10, 10, 'x'}, {0, 0, 'o'}},
         true,
         'x',
         "1,0"},
        {"ring 1 full: ring 2", kolem, kolem_a_stred, true, 'x', "3,3"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        Adresar adresar;
        zapis_soubor(adresar.soubor("PLOCHA.dat"), soubor_plochy(s_kameny(p.ted)));
        zapis_soubor(adresar.soubor("tah.dat"), std::string(1, p.strana) + "\r\n");
        if (p.pamet) zapis_soubor(adresar.soubor("predchozi.dat"), soubor_plochy(s_kameny(p.pred)));
        EXPECT_EQ(spust(adresar), 0);
        EXPECT_EQ(precti_soubor(adresar.soubor("tah.dat")), p.tah);
        // What it keeps for the next move is the board with its own stone on it.
        Kresba po = s_kameny(p.ted);
        int x = 0, y = 0;
        std::sscanf(p.tah, "%d,%d", &x, &y);
        po[y][x] = p.strana;
        EXPECT_EQ(precti_soubor(adresar.soubor("predchozi.dat")), soubor_plochy(po));
    }
}

TEST(Baseline, RefusesABoardOrSideItCannotRead) {
    Adresar adresar;
    zapis_soubor(adresar.soubor("PLOCHA.dat"), "---");
    zapis_soubor(adresar.soubor("tah.dat"), "x");
    EXPECT_EQ(spust(adresar), 1);
    EXPECT_EQ(precti_soubor(adresar.soubor("tah.dat")), "x");
    zapis_soubor(adresar.soubor("PLOCHA.dat"), soubor_plochy(prazdna_kresba()));
    zapis_soubor(adresar.soubor("tah.dat"), "?");
    EXPECT_EQ(spust(adresar), 1);
    EXPECT_EQ(precti_soubor(adresar.soubor("tah.dat")), "?");
}

} // namespace
