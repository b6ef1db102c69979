// Whole runs on thousands of seeded boards, checked against what must hold for
// every board: a move on the board, an own five completed, an opponent's five
// blocked. The generator plants fours with a gap often, so all three matter.
#include "support.h"

#include <random>

namespace {

struct Deska {
    char bunky[ROZMER][ROZMER]; // [column][row]: '-', 'x' or 'o'
};

bool na_desce(int kx, int ky) { return kx >= 0 && kx < ROZMER && ky >= 0 && ky < ROZMER; }

const int SMERY[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Does a stone of strana at (kx, ky) make five or more in a row through it?
bool dava_petku(const Deska &deska, int kx, int ky, char strana) {
    for (const auto &smer : SMERY) {
        int rada = 1;
        for (const int znamenko : {1, -1}) {
            int bx = kx + znamenko * smer[0], by = ky + znamenko * smer[1];
            while (na_desce(bx, by) && deska.bunky[bx][by] == strana) {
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
bool ma_petku(const Deska &deska, char strana) {
    for (int ky = 0; ky < ROZMER; ++ky)
        for (int kx = 0; kx < ROZMER; ++kx)
            if (deska.bunky[kx][ky] == '-' && dava_petku(deska, kx, ky, strana)) return true;
    return false;
}

Deska nahodna_deska(std::mt19937 &los) {
    Deska deska;
    const double hustota = std::uniform_real_distribution<double>(0.0, 0.6)(los);
    std::bernoulli_distribution kamen(hustota), krizek(0.5);
    for (auto &sloupec : deska.bunky)
        for (char &bunka : sloupec) bunka = kamen(los) ? (krizek(los) ? 'x' : 'o') : '-';
    // Plant up to two lines of four stones and one gap, in any direction.
    const int zasazeni = static_cast<int>(los() % 3);
    for (int i = 0; i < zasazeni; ++i) {
        const auto &smer = SMERY[los() % 4];
        const int kx = static_cast<int>(los() % ROZMER), ky = static_cast<int>(los() % ROZMER);
        const int konec_x = kx + 4 * smer[0], konec_y = ky + 4 * smer[1];
        if (!na_desce(konec_x, konec_y)) continue;
        const char strana = krizek(los) ? 'x' : 'o';
        const int mezera = static_cast<int>(los() % 5);
        for (int k = 0; k < 5; ++k)
            deska.bunky[kx + k * smer[0]][ky + k * smer[1]] = k == mezera ? '-' : strana;
    }
    return deska;
}

std::string soubor_desky(const Deska &deska) {
    std::string text;
    for (int ky = 0; ky < ROZMER; ++ky) {
        for (int kx = 0; kx < ROZMER; ++kx) text += deska.bunky[kx][ky];
        text += "\r\n";
    }
    return text;
}

bool cti_tah(const std::string &text, int &kx, int &ky) {
    char zbytek;
    return std::sscanf(text.c_str(), "%d,%d%c", &kx, &ky, &zbytek) == 2;
}

using PropertyTest = StavTest;

TEST_F(PropertyTest, EveryMoveIsOnTheBoardCompletesAFiveOrBlocksOne) {
    std::mt19937 los(0x9001);
    int vyhry = 0, bloky = 0;
    for (int pokus = 0; pokus < 4000; ++pokus) {
        const Deska deska = nahodna_deska(los);
        const char strana = los() % 2 ? 'x' : 'o';
        const char souper = strana == 'x' ? 'o' : 'x';
        zapis_soubor("PLOCHA.dat", soubor_desky(deska));
        zapis_soubor("tah.dat", std::string(1, strana));
        const int kod = odehraj_v_procesu();

        SCOPED_TRACE("seeded board " + std::to_string(pokus) + ", " + strana + " to move:\n" +
                     soubor_desky(deska));
        bool prazdna = false;
        for (const auto &sloupec : deska.bunky)
            for (const char bunka : sloupec) prazdna = prazdna || bunka == '-';
        int kx = -1, ky = -1;
        ASSERT_TRUE(cti_tah(tah_v_souboru(), kx, ky)) << tah_v_souboru();
        if (prazdna) {
            ASSERT_TRUE(na_desce(kx, ky)) << tah_v_souboru();
            // The corner is the one move written without looking at the cell.
            if (kx != 0 || ky != 0) {
                EXPECT_EQ(deska.bunky[kx][ky], '-');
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
