// The in-process entry against the built program: on the same two files, the
// same output, exit code and "tah.dat", for seeded boards of every kind,
// side files of every kind, missing files and rejected boards.
#include "support.h"

#include <map>
#include <random>

namespace {

// A board of random stones, sometimes with a line of five cells holding four
// stones of one side and a gap, written in one of several layouts and now and
// then spoilt so that it is rejected.
std::string nahodna_plocha(std::mt19937 &los) {
    std::string bunky(ROZMER * ROZMER, '-');
    const int kamenu = std::vector<int>{0, 1, 3, 10, 40, 90, 160, 399, 400}[los() % 9];
    for (int i = 0; i < kamenu; ++i) bunky[los() % bunky.size()] = los() % 2 ? 'x' : 'o';
    if (los() % 3 == 0) {
        const int dx = static_cast<int>(los() % 2),
                  dy = dx == 0 ? 1 : static_cast<int>(los() % 3) - 1;
        const int kx = static_cast<int>(los() % ROZMER), ky = static_cast<int>(los() % ROZMER);
        const int mezera = static_cast<int>(los() % 5);
        const char strana = los() % 2 ? 'x' : 'o';
        for (int k = 0; k < 5; ++k) {
            const int bx = kx + k * dx, by = ky + k * dy;
            if (bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER)
                bunky[by * ROZMER + bx] = k == mezera ? '-' : strana;
        }
    }
    std::string text;
    const unsigned usporadani = los() % 4;
    for (int r = 0; r < ROZMER; ++r) {
        const std::string radek = bunky.substr(r * ROZMER, ROZMER);
        text += usporadani == 0 ? radek + "\n" : usporadani == 1 ? radek + "\r\n" : radek;
    }
    if (usporadani == 3) text = "Board:\n" + text + "\x1a" + "xo";
    switch (los() % 8) {
    case 0:
        text.erase(los() % text.size(), 1);
        break;
    case 1:
        text.insert(los() % text.size(), "\x1a");
        break;
    case 2:
        text += "o";
        break;
    default:
        break;
    }
    return text;
}

TEST(InProcessEntry, PlaysEveryRunAsTheBuiltProgramDoes) {
    const std::vector<std::optional<std::string>> strany = {"x",
                                                            "o",
                                                            "x\r\n",
                                                            "o\n",
                                                            "X",
                                                            "",
                                                            "\x1a"
                                                            "x",
                                                            "\rx",
                                                            "-",
                                                            std::nullopt};
    std::mt19937 los(0x1a2b);
    std::map<int, int> kody;
    for (int pokus = 0; pokus < 300; ++pokus) {
        const std::optional<std::string> plocha =
            pokus % 25 == 7 ? std::nullopt : std::optional<std::string>(nahodna_plocha(los));
        const std::optional<std::string> strana =
            los() % 2 ? strany[los() % strany.size()] : std::string(los() % 2 ? "x" : "o");
        SCOPED_TRACE("seeded input " + std::to_string(pokus));
        const Beh program = spust_engine(plocha, strana);
        const VYSLEDEK_BEHU v_pameti = odehraj_v_pameti(plocha, strana);
        EXPECT_EQ(v_pameti.vystup, program.vystup);
        EXPECT_EQ(v_pameti.kod, program.kod);
        EXPECT_EQ(v_pameti.tah, program.tah);
        ++kody[program.kod];
        if (HasFailure()) break;
    }
    // Every way a run can end must have been met.
    for (int kod = 0; kod <= 5; ++kod) EXPECT_GT(kody[kod], 0) << "exit code " << kod;
}

} // namespace
