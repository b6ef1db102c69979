// The five-, six- and seven-cell window scorers, in all eight directions.
#include "directions.h"
#include "pravidla.h"
#include "support.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace {

OperaceStrany clen(const Smer &smer, Rodina rodina) {
    return rodina == PET ? smer.pet : rodina == SEST ? smer.sest : smer.sedm;
}

using ScorerTest = StavTest;

// Scores the pattern (positions -2 .. +5) with the cursor at (kx, ky) and checks
// that exactly the given increments landed on side p's board, and nothing on
// the other side's.
void over(Rodina rodina, const Smer &smer, int16_t p, int kx, int ky, const char *vzor,
          const Prirustky &ocekavane) {
    vynuluj_stav();
    poloz_vzor(smer, kx, ky, p, vzor);
    x = static_cast<uint16_t>(kx);
    y = static_cast<uint16_t>(ky);
    clen(smer, rodina)(p);
    uint16_t ocekavana[ROZMER][ROZMER] = {};
    for (int k = -2; k <= 4; ++k) {
        const int bx = kx + k * smer.dx, by = ky + k * smer.dy;
        if (na_plose(bx, by)) ocekavana[bx][by] = static_cast<uint16_t>(ocekavane[k + 2]);
    }
    const auto &vlastni = p == KRIZEK ? hra_krizek : hra_kolecko;
    const auto &druha = p == KRIZEK ? hra_kolecko : hra_krizek;
    for (int bx = 0; bx < ROZMER; ++bx)
        for (int by = 0; by < ROZMER; ++by) {
            ASSERT_EQ(vlastni[bx][by], ocekavana[bx][by]) << "cell " << bx << "," << by;
            ASSERT_EQ(druha[bx][by], 0) << "cell " << bx << "," << by;
        }
    EXPECT_EQ(x, kx);
    EXPECT_EQ(y, ky);
}

struct Pripad {
    Rodina rodina;
    const char *vzor; // -2 .. +5: X own, O other, _ or . empty
    Prirustky prirustky;
};

const Pripad pripady[] = {
    // five cells: nothing behind the stone is looked at
    {PET, "..X____", {0, 0, 0, 10, 9, 8, 7}},
    {PET, "OXX____", {0, 0, 0, 10, 9, 8, 7}},
    {PET, "..X___X", {0, 0, 0, 200, 200, 200, 0}},
    {PET, "..X___O", {}},
    {PET, "..XXX__", {0, 0, 0, 0, 0, 3000, 3000}},
    {PET, ".XXXX__X", {0, 0, 0, 0, 0, 3000, 3000}},
    {PET, ".OXXX__O", {0, 0, 0, 0, 0, 3000, 3000}},
    {PET, "..X_XX_", {0, 0, 0, 3000, 0, 0, 3000}},
    {PET, "..XX_X_", {0, 0, 0, 0, 3000, 0, 3000}},
    {PET, "..X_XXX", {}},
    {PET, "..XX_XX", {}},
    {PET, "..XXX_X", {}},
    {PET, "..XXXX_", {}},
    {PET, "..XXXXX", {}},
    {PET, "..O____", {}},
    {PET, "..____X", {}},
    // six cells: the free cell behind scores too; -2 is never read
    {SEST, "._X____", {0, 10, 0, 15, 14, 13, 12}},
    {SEST, "X_X____", {0, 10, 0, 15, 14, 13, 12}},
    {SEST, "O_X____", {0, 10, 0, 15, 14, 13, 12}},
    {SEST, "._X___X", {0, 0, 0, 230, 230, 200, 0}},
    {SEST, "._X_XX_", {0, 3000, 0, 3500, 0, 0, 3000}},
    {SEST, "._XXX__", {0, 0, 0, 0, 0, 3500, 3000}},
    {SEST, "._XX_X_", {0, 3000, 0, 0, 3500, 0, 3000}},
    {SEST, ".XX____", {}},
    {SEST, ".OX____", {}},
    {SEST, "._X__O_", {}},
    {SEST, "._XX_XX", {}},
    {SEST, "._XXXXX", {}},
    // seven cells: open group, and the closed group with an own stone at -2
    {SEDM, "__X____", {12, 15, 0, 15, 14, 13, 12}},
    {SEDM, "__X___X", {0, 0, 0, 230, 250, 200, 0}},
    {SEDM, "__X___O", {}},
    {SEDM, "__XXX__", {0, 3500, 0, 0, 0, 3500, 3000}},
    {SEDM, "__XXX__X", {0, 3500, 0, 0, 0, 3500, 3000}},
    {SEDM, "__XXX__O", {0, 3500, 0, 0, 0, 3500, 3000}},
    {SEDM, "__X_XX_", {0, 3200, 0, 3500, 0, 0, 3000}},
    {SEDM, "X_X___X", {0, 0, 0, 200, 200, 200, 0}},
    {SEDM, "X_X_X_X", {0, 0, 0, 500, 0, 3000, 0}},
    {SEDM, "X_X____", {}},
    {SEDM, "X_X_X__", {}},
    {SEDM, "X_XX__X", {}},
    {SEDM, "_XX____", {}},
    {SEDM, "O_X____", {}},
    {SEDM, "__XXX_X", {}},
    {SEDM, "__XX_XX", {}},
    {SEDM, "__X_XXX", {}},
    {SEDM, "__XXXX_", {}},
    {SEDM, "__XXXXX", {}},
    {SEDM, "__O____", {}},
};

TEST_F(ScorerTest, WorkedWindowsInEveryDirectionForBothSides) {
    for (const Pripad &pripad : pripady)
        for (const Smer &smer : smery)
            for (const int16_t p : {KRIZEK, KOLECKO}) {
                SCOPED_TRACE(std::string(smer.jmeno) + "_" + jmeno_rodiny(pripad.rodina) + " " +
                             pripad.vzor + " p=" + std::to_string(p));
                over(pripad.rodina, smer, p, 9, 9, pripad.vzor, pripad.prirustky);
            }
}

// A lone stone scores its first row exactly where the whole window lies on
// the board: positions 0 .. +4, from -1 for six cells, from -2 for seven.
TEST_F(ScorerTest, ALoneStoneScoresWhereverItsWindowFitsAndNowhereElse) {
    const std::map<Rodina, std::pair<int, Prirustky>> prvni_radek = {
        {PET, {0, pravidla_pet[0].prirustky}},
        {SEST, {-1, pravidla_sest[0].prirustky}},
        {SEDM, {-2, pravidla_sedm[0].prirustky}},
    };
    for (const auto &[rodina, radek] : prvni_radek)
        for (const Smer &smer : smery) {
            int pocet = 0;
            for (int kx = 0; kx < ROZMER; ++kx)
                for (int ky = 0; ky < ROZMER; ++ky) {
                    const bool vejde_se =
                        na_plose(kx + radek.first * smer.dx, ky + radek.first * smer.dy) &&
                        na_plose(kx + 4 * smer.dx, ky + 4 * smer.dy);
                    pocet += vejde_se;
                    SCOPED_TRACE(std::string(smer.jmeno) + "_" + jmeno_rodiny(rodina) + " at " +
                                 std::to_string(kx) + "," + std::to_string(ky));
                    over(rodina, smer, KRIZEK, kx, ky, "..X",
                         vejde_se ? radek.second : Prirustky{});
                }
            // e.g. doprava_sedm fits at 2 <= x <= 15, doleva_dolu_pet at x >= 4, y <= 15
            const int sirka = 16 + radek.first;
            EXPECT_EQ(pocet, (smer.dx ? sirka : 20) * (smer.dy ? sirka : 20)) << smer.jmeno;
        }
}

TEST_F(ScorerTest, CallingAScorerTwiceAddsItsRowTwice) {
    const Smer &smer = smery[0];
    poloz_vzor(smer, 8, 8, KRIZEK, "__X____");
    x = y = 8;
    doprava_sedm(KRIZEK);
    doprava_sedm(KRIZEK);
    EXPECT_EQ(hra_krizek[6][8], 24);
    EXPECT_EQ(hra_krizek[7][8], 30);
    EXPECT_EQ(hra_krizek[12][8], 24);
}

// Every row of the three tables, as the rules in pravidla.h write it: the row's
// pattern around a stone adds exactly the row's increments, whatever the cells
// the row leaves untested hold (and +5, which no scorer reads), in all eight
// directions and for both sides.
TEST_F(ScorerTest, EveryRowOfTheThreeTablesAddsExactlyItsIncrements) {
    const char obsahy[] = {'_', 'X', 'O'};
    for (const Rodina rodina : {PET, SEST, SEDM}) {
        const TabulkaPravidel tabulka = pravidla(rodina);
        for (int r = 0; r < tabulka.pocet; ++r) {
            const std::string vzor = bez_mezer(tabulka.radky[r].vzor);
            ASSERT_EQ(vzor.size(), 7u) << tabulka.radky[r].vzor;
            ASSERT_EQ(vzor[2], 'X') << tabulka.radky[r].vzor;
            std::vector<size_t> volne{7}; // +5, then the untested cells
            for (size_t i = 0; i < vzor.size(); ++i)
                if (vzor[i] == '#') volne.push_back(i);
            int variant = 1;
            for (size_t i = 0; i < volne.size(); ++i) variant *= 3;
            for (int v = 0; v < variant; ++v) {
                std::string okno = vzor + "_";
                int zbytek = v;
                for (const size_t i : volne) {
                    okno[i] = obsahy[zbytek % 3];
                    zbytek /= 3;
                }
                for (const Smer &smer : smery)
                    for (const int16_t p : {KRIZEK, KOLECKO}) {
                        SCOPED_TRACE(std::string(smer.jmeno) + "_" + jmeno_rodiny(rodina) +
                                     " row " + std::to_string(r + 1) + " " + okno +
                                     " p=" + std::to_string(p));
                        over(rodina, smer, p, 9, 9, okno.c_str(), tabulka.radky[r].prirustky);
                        if (HasFailure()) return;
                    }
            }
        }
    }
}

// Every window content a scorer can meet gives exactly the row of the rules
// that it fits, or nothing, in every direction for both sides. What the table
// promises holds too: points only on empty cells, none when the other side is
// in the window, and values that grow with the own stones in cells 0 .. +4.
TEST_F(ScorerTest, EveryWindowContentScoresItsRowOfTheRulesOrNothing) {
    const char symboly[] = {'_', 'X', 'O'};
    int bodovanych[3] = {};
    for (const Rodina rodina : {PET, SEST, SEDM}) {
        for (int kod = 0; kod < 3 * 3 * 3 * 3 * 3 * 3; ++kod) {
            // Positions -2, -1, +1 .. +4; the cursor cell holds the own stone.
            char vzor[8] = "..X....";
            int zbytek = kod;
            for (const int i : {0, 1, 3, 4, 5, 6}) {
                vzor[i] = symboly[zbytek % 3];
                zbytek /= 3;
            }
            const std::optional<int> radek = radek_pro(rodina, vzor);
            const Prirustky ocekavane =
                radek ? pravidla(rodina).radky[*radek].prirustky : Prirustky{};
            for (const Smer &smer : smery)
                for (const int16_t p : {KRIZEK, KOLECKO}) {
                    SCOPED_TRACE(std::string(smer.jmeno) + "_" + jmeno_rodiny(rodina) + " " + vzor +
                                 " p=" + std::to_string(p));
                    over(rodina, smer, p, 9, 9, vzor, ocekavane);
                    if (HasFailure()) return;
                }
            vynuluj_stav();
            const Smer &smer = smery[5];
            poloz_vzor(smer, 9, 9, KRIZEK, vzor);
            x = y = 9;
            clen(smer, rodina)(KRIZEK);
            Prirustky dostal{};
            for (int k = -2; k <= 4; ++k) dostal[k + 2] = hra_krizek[9 + k][9 + k];
            const std::string okno(vzor);
            // The cells this family tests, and whether that window can score.
            const int od = rodina == PET ? 2 : rodina == SEST ? 1 : 0;
            const std::string testovane = okno.substr(od);
            int vlastnich = 0;
            for (char s : okno.substr(2)) vlastnich += s == 'X';
            bool muze = testovane.find('O') == std::string::npos && vlastnich <= 3;
            if (rodina == SEST) muze = muze && okno[1] == '_';
            const bool uzavrena = rodina == SEDM && okno[0] == 'X';
            if (rodina == SEDM) muze = muze && okno[1] == '_';
            if (uzavrena) muze = okno == "X_X___X" || okno == "X_X_X_X";
            SCOPED_TRACE(std::string(jmeno_rodiny(rodina)) + " " + okno);
            int soucet = 0;
            for (int i = 0; i < 7; ++i) {
                if (dostal[i] != 0) {
                    EXPECT_EQ(okno[i], '_') << "points on a taken cell " << i;
                }
                soucet += dostal[i];
            }
            EXPECT_EQ(soucet > 0, muze);
            if (!muze || uzavrena) continue;
            ++bodovanych[rodina];
            const int nejmene[3][4] = {{0, 7, 200, 3000}, {0, 10, 200, 3000}, {0, 12, 200, 3000}};
            const int nejvice[3][4] = {{0, 10, 200, 3000}, {0, 15, 250, 3500}, {0, 15, 250, 3500}};
            for (int i = 3; i < 7; ++i) {
                if (dostal[i] == 0) continue;
                EXPECT_GE(dostal[i], nejmene[rodina][vlastnich]) << "cell " << i;
                EXPECT_LE(dostal[i], nejvice[rodina][vlastnich]) << "cell " << i;
            }
        }
    }
    // Eleven shapes ahead of the stone, whatever the untested cells behind hold.
    EXPECT_EQ(bodovanych[PET], 11 * 9);
    EXPECT_EQ(bodovanych[SEST], 11 * 3);
    EXPECT_EQ(bodovanych[SEDM], 11);
}

} // namespace
