// Window selection: the two cells behind a stone choose the five-, six- or
// seven-cell window.
#include "directions.h"
#include "support.h"

namespace {

using SelectionTest = StavTest;

// Places the stones, sets the shared cursor and returns the window chosen for a cross there.
// Crosses therefore count as own stones and circles as the opponent's in the cases below.
OKNO zvol(const Kresba &kresba, SMER smer, int kx, int ky) {
    nastav_plochu(kresba);
    x = static_cast<uint16_t>(kx);
    y = static_cast<uint16_t>(ky);
    return zvol_okno(smer, KRIZEK);
}

// The nearer cell behind decides first: if it is off the board or holds a stone of either side,
// the window has five cells. If it is free, the farther one decides: off the board or an
// opponent's stone gives six, a free cell or an own stone gives seven.
TEST_F(SelectionTest, WorkedCases) {
    struct Pripad {
        const char *popis;
        std::vector<Kamen> kameny;
        SMER smer;
        int kx, ky;
        OKNO okno;
    };
    // Behind means against the direction. For doprava from 5,7 the two cells are 4,7 and 3,7; for
    // doprava_nahoru from 2,17 they are 1,18 and 0,19, so the corner is the farther one.
    const Pripad pripady[] = {
        {"doprava at the left edge", {{0, 7, 'x'}}, DOPRAVA, 0, 7, OKNO_PET},
        {"doprava, one free cell to the edge", {}, DOPRAVA, 1, 7, OKNO_SEST},
        {"doprava, a cross right behind", {{0, 7, 'x'}}, DOPRAVA, 1, 7, OKNO_PET},
        {"doprava, a circle right behind", {{0, 7, 'o'}}, DOPRAVA, 1, 7, OKNO_PET},
        {"doprava, two free cells", {}, DOPRAVA, 5, 7, OKNO_SEDM},
        {"doprava, free then own stone", {{3, 7, 'x'}}, DOPRAVA, 5, 7, OKNO_SEDM},
        {"doprava, free then opponent", {{3, 7, 'o'}}, DOPRAVA, 5, 7, OKNO_SEST},
        {"doprava, own stone behind", {{4, 7, 'x'}}, DOPRAVA, 5, 7, OKNO_PET},
        {"doprava, opponent behind, free beyond", {{4, 7, 'o'}}, DOPRAVA, 5, 7, OKNO_PET},
        {"doprava_nahoru at the corner", {}, DOPRAVA_NAHORU, 0, 19, OKNO_PET},
        {"doprava_nahoru at the left edge", {}, DOPRAVA_NAHORU, 0, 5, OKNO_PET},
        {"doprava_nahoru at the bottom edge", {}, DOPRAVA_NAHORU, 7, 19, OKNO_PET},
        {"doprava_nahoru one from the corner", {}, DOPRAVA_NAHORU, 1, 18, OKNO_SEST},
        {"doprava_nahoru, opponent in the corner",
         {{0, 19, 'o'}},
         DOPRAVA_NAHORU,
         2,
         17,
         OKNO_SEST},
        {"doprava_nahoru, own stone in the corner",
         {{0, 19, 'x'}},
         DOPRAVA_NAHORU,
         2,
         17,
         OKNO_SEDM},
        {"doprava_nahoru, free corner", {}, DOPRAVA_NAHORU, 2, 17, OKNO_SEDM},
        {"doleva_dolu at its corner", {}, DOLEVA_DOLU, 19, 0, OKNO_PET},
        {"doleva_dolu one from the corner", {}, DOLEVA_DOLU, 18, 1, OKNO_SEST},
        {"doprava_dolu one from the corner", {}, DOPRAVA_DOLU, 1, 1, OKNO_SEST},
        {"doprava_dolu one from the left edge", {}, DOPRAVA_DOLU, 1, 5, OKNO_SEST},
        {"empty cursor cell still selects", {}, DOLU, 9, 9, OKNO_SEDM},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        // Stones and cursor are shared state, so each case starts from a cleared one.
        vynuluj_stav();
        EXPECT_EQ(zvol(s_kameny(p.kameny), p.smer, p.kx, p.ky), p.okno);
    }
}

// A lone cross on an empty board tells the windows apart by what lands behind
// it: the five-cell row gives nothing there, the six-cell row 10 at -1, the
// seven-cell row 15 at -1 and 12 at -2; at +1 they give 10, 15 and 15.
TEST_F(SelectionTest, EachNamedSelectionCallsTheScorerOfItsOwnDirection) {
    struct Ocekavani {
        int kroku_za; // free cells behind the stone before the edge
        uint16_t za1, za2, pred1;
    };
    // No free cell behind gives the five-cell row, one the six-cell row, two the seven-cell row.
    // The values are those at -1, -2 and +1; a 0 for a cell off the board is only a filler and is
    // not checked.
    const Ocekavani okna[] = {{0, 0, 0, 10}, {1, 10, 0, 15}, {2, 15, 12, 15}};
    for (const Smer &smer : smery) {
        for (const Ocekavani &o : okna) {
            SCOPED_TRACE(std::string(smer.jmeno) + " with " + std::to_string(o.kroku_za) +
                         " free behind");
            vynuluj_stav();
            // Put the cursor o.kroku_za cells in from the edge behind it and
            // 9 or 10 along the other axis, so the window ahead fits.
            const int kx = smer.dx > 0 ? o.kroku_za : smer.dx < 0 ? 19 - o.kroku_za : 9;
            // For direction (1,-1) with two free cells behind, the cursor is at 2,17 and the cells
            // behind it are 1,18 and 0,19. A scorer of another direction would put its points on
            // other cells and miss these values.
            const int ky = smer.dy > 0 ? o.kroku_za : smer.dy < 0 ? 19 - o.kroku_za : 10;
            plocha[kx][ky] = KRIZEK;
            x = static_cast<uint16_t>(kx);
            y = static_cast<uint16_t>(ky);
            smer.vyber(KRIZEK);
            EXPECT_EQ(hra_krizek[kx + smer.dx][ky + smer.dy], o.pred1);
            // With no free cell behind, the index would run off the table, to -1 or 20, so each
            // cell behind is read only when it exists.
            if (o.kroku_za >= 1) {
                EXPECT_EQ(hra_krizek[kx - smer.dx][ky - smer.dy], o.za1);
            }
            if (o.kroku_za >= 2) {
                EXPECT_EQ(hra_krizek[kx - 2 * smer.dx][ky - 2 * smer.dy], o.za2);
            }
            // The selection must leave the shared cursor where it was, as a caller scanning the
            // board with it would otherwise lose its place.
            EXPECT_EQ(x, kx);
            EXPECT_EQ(y, ky);
        }
    }
}

TEST_F(SelectionTest, ASelectionOnAnEmptyOrOpponentsCellScoresNothing) {
    Kresba kresba = prazdna_kresba();
    // Crosses at 8, 11 and 12 surround the circle at 9 and the empty cell at 10, so a selection
    // that did not look at the cursor's own cell would have stones to score.
    kresba[10] = "--------xo-xx-------";
    for (const Smer &smer : smery) {
        // Column 9 is the opponent's cell, column 10 the empty one. A window is still chosen for
        // an empty cell, as the last worked case shows, so the choice alone does not keep the
        // scores at zero.
        for (const int kx : {9, 10}) {
            vynuluj_stav();
            nastav_plochu(kresba);
            x = static_cast<uint16_t>(kx);
            y = 10;
            smer.vyber(KRIZEK);
            // The whole table is checked, not just the cells near the cursor, so points written
            // anywhere fail the test.
            for (int bx = 0; bx < ROZMER; ++bx)
                for (int by = 0; by < ROZMER; ++by) ASSERT_EQ(hra_krizek[bx][by], 0) << smer.jmeno;
        }
    }
}

} // namespace
