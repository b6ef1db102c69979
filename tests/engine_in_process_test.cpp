// The in-process entry against the built program: on the same two files, the
// same output, exit code and "tah.dat", for seeded boards of every kind,
// side files of every kind, missing files and rejected boards.
#include "support.h"

#include <map>

namespace {

// A board file of the shared generator, now and then spoilt further: a
// heading (whose letter o is a cell), a byte taken out (a cell or a line
// end), byte 26 put in anywhere, or a stone more at the end.
std::optional<std::string> nahodna_plocha(LosVstupu &los) {
    std::optional<std::string> text = nahodny_soubor_plochy(nahodna_kresba(los), los);
    if (!text || text->empty()) return text;
    switch (los.pod(10)) {
    case 0:
        *text = "Board:\n" + *text + "\x1a" + "xo";
        break;
    case 1:
        text->erase(static_cast<size_t>(los.pod(static_cast<int>(text->size()))), 1);
        break;
    case 2:
        text->insert(static_cast<size_t>(los.pod(static_cast<int>(text->size()))), "\x1a");
        break;
    case 3:
        *text += "o";
        break;
    default:
        break;
    }
    return text;
}

TEST(InProcessEntry, PlaysEveryRunAsTheBuiltProgramDoes) {
    LosVstupu los(0x1a2b);
    std::map<int, int> kody;
    for (int pokus = 0; pokus < 300; ++pokus) {
        const std::optional<std::string> plocha =
            pokus % 25 == 7 ? std::nullopt : nahodna_plocha(los);
        // The shared side files, and two more forms: LF after the side, CR before it.
        const std::optional<std::string> strana =
            los.procent(80) ? nahodny_soubor_strany(los) : std::string(los.pod(2) ? "o\n" : "\rx");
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
