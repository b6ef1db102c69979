// Immediate five completion: the forced scan plays the one gap of four stones
// in a line, and its exit code tells where the gap lay.
#include "directions.h"
#include "pravidla.h"
#include "support.h"

namespace {

using CompletionTest = StavTest;

struct Ukonceni {
    std::optional<int> kod;
    std::string tah; // "tah.dat" afterwards
};

Ukonceni vynucene(const Kresba &kresba, int16_t strana) {
    nastav_plochu(kresba);
    zapis_soubor("tah.dat", "before");
    Ukonceni u;
    u.kod = konec_behu([strana] { analyzuj_vynucene(strana); });
    u.tah = precti_soubor("tah.dat");
    return u;
}

struct Pripad {
    const char *popis;
    std::vector<Kamen> kameny;
    int16_t strana;
    const char *tah; // the move written, or nullptr when the scan finds none
    int kod;
};

const Pripad pripady[] = {
    {"gap at +2", {{3, 5, 'x'}, {4, 5, 'x'}, {6, 5, 'x'}, {7, 5, 'x'}}, 1, "5,5", 3},
    {"gap at +3", {{3, 5, 'x'}, {4, 5, 'x'}, {5, 5, 'x'}, {7, 5, 'x'}}, 1, "6,5", 4},
    {"gap at +4, the near end is not played",
     {{3, 5, 'x'}, {4, 5, 'x'}, {5, 5, 'x'}, {6, 5, 'x'}},
     1,
     "7,5",
     5},
    {"gap second from the start: found backwards",
     {{3, 5, 'x'}, {5, 5, 'x'}, {6, 5, 'x'}, {7, 5, 'x'}},
     1,
     "4,5",
     4},
    {"blocked ahead: found backwards",
     {{4, 5, 'x'}, {5, 5, 'x'}, {6, 5, 'x'}, {7, 5, 'x'}, {8, 5, 'o'}},
     1,
     "3,5",
     5},
    {"a move that makes six counts",
     {{2, 5, 'x'}, {3, 5, 'x'}, {4, 5, 'x'}, {6, 5, 'x'}, {7, 5, 'x'}},
     1,
     "5,5",
     4},
    {"the gap is taken",
     {{3, 5, 'x'}, {4, 5, 'x'}, {6, 5, 'x'}, {7, 5, 'x'}, {5, 5, 'o'}},
     1,
     nullptr,
     0},
    {"down the column", {{5, 3, 'x'}, {5, 4, 'x'}, {5, 6, 'x'}, {5, 7, 'x'}}, 1, "5,5", 3},
    {"up to the right edge",
     {{15, 8, 'x'}, {16, 8, 'x'}, {17, 8, 'x'}, {18, 8, 'x'}},
     1,
     "19,8",
     5},
    {"against the right edge",
     {{16, 8, 'x'}, {17, 8, 'x'}, {18, 8, 'x'}, {19, 8, 'x'}},
     1,
     "15,8",
     5},
    {"anti-diagonal from its first stone in scan order",
     {{2, 6, 'x'}, {3, 5, 'x'}, {5, 3, 'x'}, {6, 2, 'x'}},
     1,
     "4,4",
     3},
    {"up-right from the bottom-left corner",
     {{0, 19, 'x'}, {1, 18, 'x'}, {2, 17, 'x'}, {4, 15, 'x'}},
     1,
     "3,16",
     4},
    {"circles from the top-left corner",
     {{0, 0, 'o'}, {1, 1, 'o'}, {2, 2, 'o'}, {3, 3, 'o'}},
     2,
     "4,4",
     5},
    {"circles into the bottom-right corner",
     {{16, 16, 'o'}, {17, 17, 'o'}, {18, 18, 'o'}, {19, 19, 'o'}},
     2,
     "15,15",
     5},
    {"the other side's four are not this scan's",
     {{3, 5, 'x'}, {4, 5, 'x'}, {6, 5, 'x'}, {7, 5, 'x'}},
     2,
     nullptr,
     0},
    {"five in a row already: nothing to complete",
     {{3, 5, 'x'}, {4, 5, 'x'}, {5, 5, 'x'}, {6, 5, 'x'}, {7, 5, 'x'}, {2, 5, 'o'}, {8, 5, 'o'}},
     1,
     nullptr,
     0},
    {"two gaps: nothing", {{3, 5, 'x'}, {4, 5, 'x'}, {7, 5, 'x'}, {8, 5, 'x'}}, 1, nullptr, 0},
};

TEST_F(CompletionTest, ForcedScanPlaysTheGap) {
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        vynuluj_stav();
        const Ukonceni u = vynucene(s_kameny(p.kameny), p.strana);
        if (p.tah == nullptr) {
            EXPECT_EQ(u.kod, std::nullopt);
            EXPECT_EQ(u.tah, "before");
            EXPECT_EQ(x, 20);
            EXPECT_EQ(y, 20);
        } else {
            EXPECT_EQ(u.kod, p.kod);
            EXPECT_EQ(u.tah, p.tah);
        }
    }
}

TEST_F(CompletionTest, AtOneStoneTheChecksRunRightLeftUpDownThenTheDiagonals) {
    // Both lines start at (9,9): the row to the right is checked before the
    // column below, so the row's gap is played.
    Kresba kresba = prazdna_kresba();
    kresba[9] = "---------xx-xx------";
    kresba[10] = "---------x----------";
    kresba[11] = "---------x----------";
    kresba[12] = "---------x----------";
    EXPECT_EQ(vynucene(kresba, 1).tah, "11,9");
}

TEST_F(CompletionTest, UpLeftIsCheckedBeforeDownRightAtTheSameStone) {
    // Seven crosses on the diagonal, both ends open. From the stones before
    // (9,9) each window holds five crosses or two gaps; at (9,9) both senses
    // read X X X X _, and up-left is checked first.
    Kresba kresba = prazdna_kresba();
    for (int i = 6; i <= 12; ++i) kresba[i][i] = 'x';
    const Ukonceni u = vynucene(kresba, 1);
    EXPECT_EQ(u.tah, "5,5");
    EXPECT_EQ(u.kod, 5);
}

TEST_F(CompletionTest, EveryFourWithOneGapInALineIsFound) {
    const int smery[][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int pocet = 0;
    for (const auto &smer : smery)
        for (int sx = 0; sx < ROZMER; ++sx)
            for (int sy = 0; sy < ROZMER; ++sy) {
                const int kx = sx + 4 * smer[0], ky = sy + 4 * smer[1];
                if (kx < 0 || kx >= ROZMER || ky < 0 || ky >= ROZMER) continue;
                for (int mezera = 0; mezera < 5; ++mezera) {
                    // Crosses just beyond both ends leave the gap the only move.
                    std::vector<Kamen> kameny;
                    for (int i = -1; i <= 5; ++i) {
                        const int bx = sx + i * smer[0], by = sy + i * smer[1];
                        const bool konec_useku = i == -1 || i == 5;
                        if (bx < 0 || bx >= ROZMER || by < 0 || by >= ROZMER || i == mezera)
                            continue;
                        kameny.push_back({bx, by, konec_useku ? 'x' : 'o'});
                    }
                    vynuluj_stav();
                    const Ukonceni u = vynucene(s_kameny(kameny), KOLECKO);
                    const std::string ocekavany = std::to_string(sx + mezera * smer[0]) + "," +
                                                  std::to_string(sy + mezera * smer[1]);
                    ASSERT_TRUE(u.kod == 3 || u.kod == 4 || u.kod == 5)
                        << "start " << sx << "," << sy << " gap " << mezera;
                    ASSERT_EQ(u.tah, ocekavany) << "start " << sx << "," << sy << " gap " << mezera;
                    ++pocet;
                }
            }
    EXPECT_EQ(pocet, 5 * (16 * 20 * 2 + 16 * 16 * 2));
}

// The eight checks with the steps they must walk, written out here.
struct Kontrola {
    const char *jmeno;
    OperaceStrany kontrola;
    int dx, dy;
};
const Kontrola kontroly[] = {
    {"doprava_v", doprava_v, +1, 0},
    {"doleva_v", doleva_v, -1, 0},
    {"nahoru_v", nahoru_v, 0, -1},
    {"dolu_v", dolu_v, 0, +1},
    {"nahoru_doprava_v", nahoru_doprava_v, +1, -1},
    {"nahoru_doleva_v", nahoru_doleva_v, -1, -1},
    {"dolu_doprava_v", dolu_doprava_v, +1, +1},
    {"dolu_doleva_v", dolu_doleva_v, -1, +1},
};

// One check at (9, 9) for side p on a board holding only the line: symbols for
// positions -1 .. +5 (X a stone of side kameny, O the other side's, _ empty).
// Fails the test unless the run ends with the given move position and exit
// code, or, with no move, goes on with "tah.dat" untouched.
void over_kontrolu(const Kontrola &k, int16_t kameny, int16_t p, const std::string &linie,
                   std::optional<Doplneni> ocekavane) {
    vynuluj_stav();
    const Smer smer{k.jmeno, k.dx, k.dy, nullptr, nullptr, nullptr, nullptr};
    poloz_vzor(smer, 9, 9, kameny, ("." + linie).c_str());
    const auto pred = std::vector<uint16_t>(&plocha[0][0], &plocha[0][0] + ROZMER * ROZMER);
    zapis_soubor("tah.dat", "before");
    x = y = 9;
    const std::optional<int> kod = konec_behu([&k, p] { k.kontrola(p); });
    if (ocekavane) {
        EXPECT_EQ(kod, ocekavane->kod);
        EXPECT_EQ(precti_soubor("tah.dat"), std::to_string(9 + ocekavane->tah * k.dx) + "," +
                                                std::to_string(9 + ocekavane->tah * k.dy));
    } else {
        EXPECT_EQ(kod, std::nullopt);
        EXPECT_EQ(precti_soubor("tah.dat"), "before");
    }
    EXPECT_EQ(std::vector<uint16_t>(&plocha[0][0], &plocha[0][0] + ROZMER * ROZMER), pred);
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
}

// Every row of the completion table, as the rules in pravidla.h write it, in
// all eight checks for both sides, whatever lies just outside the five cells;
// the other side's check at the same stone finds nothing.
TEST_F(CompletionTest, EveryRowOfTheTablePlaysItsMoveWithItsExitCode) {
    const char obsahy[] = {'_', 'X', 'O'};
    for (const Doplneni &radek : pravidla_doplneni)
        for (const char pred : obsahy)
            for (const char za : obsahy)
                for (const Kontrola &k : kontroly)
                    for (const int16_t p : {KRIZEK, KOLECKO}) {
                        const std::string linie = pred + bez_mezer(radek.vzor) + za;
                        SCOPED_TRACE(std::string(k.jmeno) + " " + linie +
                                     " p=" + std::to_string(p));
                        over_kontrolu(k, p, p, linie, radek);
                        over_kontrolu(k, p, static_cast<int16_t>(3 - p), linie, std::nullopt);
                        if (HasFailure()) return;
                    }
}

// Every content of the five cells, the cursor cell included: the move of the
// row of the rules that it fits, or nothing.
TEST_F(CompletionTest, EveryContentOfTheFiveCellsPlaysItsRowOfTheRulesOrNothing) {
    const char obsahy[] = {'_', 'X', 'O'};
    int tahu = 0;
    for (int kod = 0; kod < 3 * 3 * 3 * 3 * 3; ++kod) {
        std::string petice;
        for (int i = 0, zbytek = kod; i < 5; ++i, zbytek /= 3) petice += obsahy[zbytek % 3];
        std::optional<Doplneni> ocekavane;
        for (const Doplneni &radek : pravidla_doplneni)
            if (sedi_vzor(petice, radek.vzor)) {
                ocekavane = radek;
                break;
            }
        tahu += ocekavane.has_value();
        for (const Kontrola &k : kontroly)
            for (const int16_t p : {KRIZEK, KOLECKO}) {
                SCOPED_TRACE(std::string(k.jmeno) + " " + petice + " p=" + std::to_string(p));
                over_kontrolu(k, p, p, "_" + petice + "_", ocekavane);
                if (HasFailure()) return;
            }
    }
    EXPECT_EQ(tahu, 3);
}

} // namespace
