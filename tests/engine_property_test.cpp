// Whole runs on thousands of seeded boards, checked against what must hold for
// every board (a move on the board, an own five completed, an opponent's five
// blocked) and against a plain, slow model of the rules that reads every cell
// it needs one at a time. The shared generator (support.h) plants fours with
// a gap often, so the completion checks matter as much as the scorers.
#include "pravidla.h"
#include "support.h"

namespace {

bool na_desce(int kx, int ky) { return kx >= 0 && kx < ROZMER && ky >= 0 && ky < ROZMER; }

const int SMERY[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Does a stone of strana at (kx, ky) make five or more in a row through it?
bool dava_petku(const Kresba &deska, int kx, int ky, char strana) {
    for (const auto &smer : SMERY) {
        int rada = 1;
        for (const int znamenko : {1, -1}) {
            int bx = kx + znamenko * smer[0], by = ky + znamenko * smer[1];
            while (na_desce(bx, by) && deska[by][bx] == strana) {
                ++rada;
                bx += znamenko * smer[0];
                by += znamenko * smer[1];
            }
        }
        if (rada >= 5) return true;
    }
    return false;
}

// Can strana make five with one stone?
bool ma_petku(const Kresba &deska, char strana) {
    for (int ky = 0; ky < ROZMER; ++ky)
        for (int kx = 0; kx < ROZMER; ++kx)
            if (deska[ky][kx] == '-' && dava_petku(deska, kx, ky, strana)) return true;
    return false;
}

bool cti_tah(const std::string &text, int &kx, int &ky) {
    char zbytek;
    return std::sscanf(text.c_str(), "%d,%d%c", &kx, &ky, &zbytek) == 2;
}

// ---- The plain model: the rules as they read, with no shortcuts, from the
// tests' own copy of the tables (pravidla.h) ----

const int KROKY_MODELU[8][2] = {{+1, 0},  {-1, 0},  {0, -1},  {0, +1},
                                {+1, -1}, {+1, +1}, {-1, -1}, {-1, +1}};
// The completion checks go right, left, up, down, up-right, up-left,
// down-right, down-left.
const int PORADI_KONTROL[8] = {0, 1, 2, 3, 4, 6, 5, 7};

struct Vysledek {
    int kod;
    int kx, ky;
};

// 'v' own stone, 'p' empty, 'j' other stone, 'm' off the board.
char trida(const Kresba &deska, int kx, int ky, char strana) {
    if (!na_desce(kx, ky)) return 'm';
    const char bunka = deska[ky][kx];
    return bunka == '-' ? 'p' : bunka == strana ? 'v' : 'j';
}

// Does the pattern (X own, _ empty, # untested, blanks between) fit the line
// from position prvni on?
bool sedi(const Kresba &deska, int kx, int ky, const int *krok, char strana, const char *vzor,
          int prvni) {
    int k = prvni;
    for (const char *symbol = vzor; *symbol; ++symbol) {
        if (*symbol == ' ') continue;
        const char chce = *symbol == 'X' ? 'v' : *symbol == '_' ? 'p' : 0;
        if (chce && trida(deska, kx + k * krok[0], ky + k * krok[1], strana) != chce) return false;
        ++k;
    }
    return true;
}

bool dopln_v_modelu(const Kresba &deska, char strana, Vysledek &vysledek) {
    for (int ky = 0; ky < ROZMER; ++ky)
        for (int kx = 0; kx < ROZMER; ++kx)
            for (const int smer : PORADI_KONTROL)
                for (const Doplneni &d : pravidla_doplneni)
                    if (sedi(deska, kx, ky, KROKY_MODELU[smer], strana, d.vzor, 0)) {
                        vysledek = {d.kod, kx + d.tah * KROKY_MODELU[smer][0],
                                    ky + d.tah * KROKY_MODELU[smer][1]};
                        return true;
                    }
    return false;
}

void hodnot_v_modelu(const Kresba &deska, char strana, uint16_t (&skore)[ROZMER][ROZMER]) {
    for (int ky = 0; ky < ROZMER; ++ky)
        for (int kx = 0; kx < ROZMER; ++kx)
            for (const auto &krok : KROKY_MODELU) {
                const char za = trida(deska, kx - krok[0], ky - krok[1], strana);
                const char za_mezerou = trida(deska, kx - 2 * krok[0], ky - 2 * krok[1], strana);
                const TabulkaPravidel tabulka =
                    pravidla(za != 'p'                                ? PET
                             : za_mezerou == 'm' || za_mezerou == 'j' ? SEST
                                                                      : SEDM);
                for (int r = 0; r < tabulka.pocet; ++r) {
                    const Pravidlo &radek = tabulka.radky[r];
                    if (!sedi(deska, kx, ky, krok, strana, radek.vzor, -2)) continue;
                    for (int k = -2; k <= 4; ++k) {
                        const int bx = kx + k * krok[0], by = ky + k * krok[1];
                        if (na_desce(bx, by))
                            skore[bx][by] =
                                static_cast<uint16_t>(skore[bx][by] + radek.prirustky[k + 2]);
                    }
                    break;
                }
            }
}

Vysledek model(const Kresba &deska, char strana) {
    int prazdnych = 0, kolecek = 0;
    for (const std::string &radek : deska)
        for (const char bunka : radek) {
            prazdnych += bunka == '-';
            kolecek += bunka == 'o';
        }
    if (strana == 'x' && prazdnych == ROZMER * ROZMER) return {2, 10, 10};
    uint16_t skore[2][ROZMER][ROZMER] = {};
    if (strana == 'x' || strana == 'o') {
        const char souper = strana == 'x' ? 'o' : 'x';
        Vysledek vysledek{};
        if (dopln_v_modelu(deska, strana, vysledek) || dopln_v_modelu(deska, souper, vysledek))
            return vysledek;
        hodnot_v_modelu(deska, 'x', skore[0]);
        hodnot_v_modelu(deska, 'o', skore[1]);
    }
    Vysledek nejlepsi{0, 0, 0};
    uint16_t max_priority = static_cast<uint16_t>(skore[0][0][0] + skore[1][0][0]);
    for (int ky = 0; ky < ROZMER; ++ky)
        for (int kx = 0; kx < ROZMER; ++kx) {
            const auto soucet = static_cast<uint16_t>(skore[0][kx][ky] + skore[1][kx][ky]);
            if (soucet > max_priority) {
                max_priority = soucet;
                nejlepsi = {0, kx, ky};
            }
        }
    if (max_priority == 0 && kolecek > 0)
        for (int ky = 0; ky < ROZMER; ++ky)
            for (int kx = 0; kx < ROZMER; ++kx)
                if (deska[ky][kx] == '-') return {5, kx, ky};
    return nejlepsi;
}

using PropertyTest = StavTest;

TEST_F(PropertyTest, EveryMoveIsOnTheBoardCompletesAFiveOrBlocksOne) {
    LosVstupu los(0x9001);
    int vyhry = 0, bloky = 0;
    for (int pokus = 0; pokus < 4000; ++pokus) {
        const Kresba deska = nahodna_kresba(los);
        const char strana = los.pod(2) ? 'x' : 'o';
        const char souper = strana == 'x' ? 'o' : 'x';
        zapis_soubor("PLOCHA.dat", soubor_plochy(deska, "\r\n"));
        zapis_soubor("tah.dat", std::string(1, strana));
        const int kod = odehraj_v_procesu();

        SCOPED_TRACE("seeded board " + std::to_string(pokus) + ", " + strana + " to move:\n" +
                     soubor_plochy(deska, "\r\n"));
        bool prazdna = false;
        for (const std::string &radek : deska)
            for (const char bunka : radek) prazdna = prazdna || bunka == '-';
        int kx = -1, ky = -1;
        ASSERT_TRUE(cti_tah(tah_v_souboru(), kx, ky)) << tah_v_souboru();
        if (prazdna) {
            ASSERT_TRUE(na_desce(kx, ky)) << tah_v_souboru();
            // The corner is the one move written without looking at the cell.
            if (kx != 0 || ky != 0) {
                EXPECT_EQ(deska[ky][kx], '-');
            }
        }
        if (ma_petku(deska, strana)) {
            ++vyhry;
            EXPECT_TRUE(kod >= 3 && kod <= 5) << kod;
            EXPECT_TRUE(dava_petku(deska, kx, ky, strana)) << "own five not completed";
        } else if (ma_petku(deska, souper)) {
            ++bloky;
            EXPECT_TRUE(kod >= 3 && kod <= 5) << kod;
            EXPECT_TRUE(dava_petku(deska, kx, ky, souper)) << "opponent's five not blocked";
        }
    }
    // The generator must keep producing both kinds of board.
    EXPECT_GT(vyhry, 800);
    EXPECT_GT(bloky, 400);
}

} // namespace

namespace {

TEST_F(PropertyTest, EveryRunMatchesThePlainModel) {
    LosVstupu los(0x5eed);
    const char strany[] = {'x', 'o', 'x', 'o', 'X', '-'};
    for (int pokus = 0; pokus < 3000; ++pokus) {
        const Kresba deska = nahodna_kresba(los);
        const char strana = strany[los.pod(6)];
        zapis_soubor("PLOCHA.dat", soubor_plochy(deska, "\r\n"));
        zapis_soubor("tah.dat", std::string(1, strana));
        const int kod = odehraj_v_procesu();
        const Vysledek ocekavany = model(deska, strana);
        SCOPED_TRACE("seeded board " + std::to_string(pokus) + ", " + strana + " to move:\n" +
                     soubor_plochy(deska, "\r\n"));
        EXPECT_EQ(kod, ocekavany.kod);
        EXPECT_EQ(tah_v_souboru(),
                  std::to_string(ocekavany.kx) + "," + std::to_string(ocekavany.ky));
        if (HasFailure()) break;
    }
}

} // namespace
