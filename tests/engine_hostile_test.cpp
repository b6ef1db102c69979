// The built engine in working directories that a careless or hostile manager
// could leave behind. Whatever it meets, the engine answers by its rules, ends
// in time, never changes "PLOCHA.dat", keeps "tah.dat" when it rejects the
// board, and creates nothing but "tah.dat".
#include "support.h"

#include <filesystem>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

// What a directory entry is, byte for byte: a file's content, or its kind.
std::string otisk(const fs::path &cesta) {
    const fs::file_status stav = fs::symlink_status(cesta);
    if (!fs::exists(stav)) return "<missing>";
    if (fs::is_symlink(stav)) return "<link to " + fs::read_symlink(cesta).string() + ">";
    if (fs::is_directory(stav)) return "<directory>";
    return precti_soubor(cesta.string());
}

std::set<std::string> jmena_v(const std::string &adresar) {
    std::set<std::string> jmena;
    for (const auto &polozka : fs::directory_iterator(adresar))
        jmena.insert(polozka.path().filename().string());
    return jmena;
}

// One run in a prepared directory, checked for the guarantees that hold
// whatever the outcome.
struct Prostredi {
    Adresar adresar;

    Beh spust() {
        const fs::path plocha_dat = adresar.soubor("PLOCHA.dat");
        const fs::path tah_dat = adresar.soubor("tah.dat");
        const std::string plocha_pred = otisk(plocha_dat);
        const std::string tah_pred = otisk(tah_dat);
        std::set<std::string> jmena = jmena_v(adresar.cesta());

        Beh beh = spust_engine_v(adresar.cesta());

        EXPECT_NE(beh.kod, -1) << "the engine was killed or hung";
        EXPECT_EQ(otisk(plocha_dat), plocha_pred) << "the board file changed";
        if (beh.kod == 1) {
            EXPECT_EQ(otisk(tah_dat), tah_pred) << "a rejected board touched tah.dat";
        }
        jmena.insert("tah.dat"); // the one name the engine may create
        for (const std::string &jmeno : jmena_v(adresar.cesta()))
            EXPECT_TRUE(jmena.count(jmeno)) << "the engine created " << jmeno;
        return beh;
    }
};

void ocekavej(const Beh &beh, int kod, const std::string &vystup) {
    EXPECT_EQ(beh.kod, kod);
    EXPECT_EQ(beh.vystup, vystup);
}

TEST(HostileBoardFile, MissingOrADirectoryIsReportedAndRejected) {
    struct Pripad {
        const char *popis;
        bool adresar; // PLOCHA.dat a directory, else missing
        std::optional<std::string> strana;
    };
    const std::vector<Pripad> pripady = {
        {"missing", false, "x"},
        {"missing, a side with CR LF", false, "x\r\n"},
        {"missing, and no side file either", false, std::nullopt},
        {"a directory", true, "x\r\n"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        Prostredi prostredi;
        if (p.adresar) fs::create_directory(prostredi.adresar.soubor("PLOCHA.dat"));
        if (p.strana) zapis_soubor(prostredi.adresar.soubor("tah.dat"), *p.strana);
        const Beh beh = prostredi.spust();
        ocekavej(beh, 1, NESLO_PLOCHA + SPATNA_DATA);
        EXPECT_EQ(beh.tah, p.strana);
    }
}

TEST(HostileBoardFile, AHundredMegabytesAreReadNoFurtherThanNeededOrToTheEnd) {
    constexpr size_t STO_MB = 100u << 20;
    const std::vector<std::pair<const char *, std::string>> pripady = {
        // Rejected as soon as the count passes 400.
        {"100 MB of cells", std::string(STO_MB, 'x')},
        // Blanks are no cells, so the whole file is read: accepted.
        {"a board followed by 100 MB of blanks",
         soubor_plochy(ctyri_s_mezerou()) + std::string(STO_MB, ' ')},
    };
    for (const auto &[popis, obsah] : pripady) {
        SCOPED_TRACE(popis);
        Prostredi prostredi;
        zapis_soubor(prostredi.adresar.soubor("PLOCHA.dat"), obsah);
        zapis_soubor(prostredi.adresar.soubor("tah.dat"), "x");
        const Beh beh = prostredi.spust();
        if (obsah[0] == 'x') {
            ocekavej(beh, 1, SPATNA_DATA);
            EXPECT_EQ(beh.tah, "x");
        } else {
            ocekavej(beh, 3, "");
            EXPECT_EQ(beh.tah, "5,5");
        }
    }
}

// Counts the cells of a file the way the engine reads it.
int pocet_bunek(const std::string &obsah) {
    int pocet = 0;
    for (const char znak : obsah) {
        if (znak == '\x1a') break;
        if (znak == '-' || znak == 'x' || znak == 'o') ++pocet;
    }
    return pocet;
}

TEST(HostileBoardFile, RandomBytesAreRejectedUnlessTheyHoldExactly400Cells) {
    std::mt19937 los(20261222);
    for (int pokus = 0; pokus < 20; ++pokus) {
        std::string obsah(static_cast<size_t>(los() % 8192), '\0');
        for (char &bajt : obsah) bajt = static_cast<char>(los() & 0xff);
        SCOPED_TRACE("seeded try " + std::to_string(pokus));
        ASSERT_NE(pocet_bunek(obsah), 400);
        Prostredi prostredi;
        zapis_soubor(prostredi.adresar.soubor("PLOCHA.dat"), obsah);
        zapis_soubor(prostredi.adresar.soubor("tah.dat"), "o");
        ocekavej(prostredi.spust(), 1, SPATNA_DATA);
    }
}

TEST(HostileBoardFile, BytesFrom128To255BetweenTheCellsAreIgnored) {
    const Kresba kresba = s_kameny({{9, 9, 'x'}, {10, 9, 'o'}, {9, 10, 'o'}, {11, 11, 'x'}});
    const std::string cista = soubor_plochy(kresba);
    std::string zasumena;
    int bajt = 128;
    for (const char znak : cista) {
        zasumena += znak;
        zasumena += static_cast<char>(bajt);
        bajt = bajt == 255 ? 128 : bajt + 1;
    }
    for (const char *strana : {"x", "o"}) {
        SCOPED_TRACE(strana);
        Prostredi prosta, zasumene;
        zapis_soubor(prosta.adresar.soubor("PLOCHA.dat"), cista);
        zapis_soubor(zasumene.adresar.soubor("PLOCHA.dat"), zasumena);
        zapis_soubor(prosta.adresar.soubor("tah.dat"), strana);
        zapis_soubor(zasumene.adresar.soubor("tah.dat"), strana);
        const Beh ocekavany = prosta.spust();
        const Beh beh = zasumene.spust();
        EXPECT_EQ(ocekavany.kod, 0);
        EXPECT_EQ(beh.kod, ocekavany.kod);
        EXPECT_EQ(beh.vystup, ocekavany.vystup);
        EXPECT_EQ(beh.tah, ocekavany.tah);
    }
}

// tah.dat missing, a directory, or a link to a full device: each reads as no
// side, so only the final choice runs, and a circle on the board makes it
// the first empty cell; what the write then finds decides the rest.
TEST(HostileSideFile, MissingADirectoryOrALinkToAFullDeviceIsNoSide) {
    enum Tah { CHYBI, ADRESAR, PLNE_ZARIZENI };
    struct Pripad {
        const char *popis;
        Tah tah;
        bool s_kolecky;         // a circle at 0,0
        bool odmitnuta = false; // a board of 399 cells
        int kod;
        std::string vystup;
        std::string tah_potom; // tah.dat afterwards, as otisk shows it
    };
    const std::string PLNE = "<link to /dev/full>";
    const std::vector<Pripad> pripady = {
        // The move creates the file.
        {"missing", CHYBI, false, false, 0, NESLO_TAH + NEUZAVRENO, "0,0"},
        {"missing, a circle on the board", CHYBI, true, false, 5, NESLO_TAH + NEUZAVRENO, "1,0"},
        // Neither read nor written.
        {"a directory", ADRESAR, false, false, 0, NESLO_TAH + NEUZAVRENO + NESLO_TAH + NEUZAVRENO,
         "<directory>"},
        // Byte 0 is no side; the move is buffered and lost when the close fails.
        {"a link to /dev/full", PLNE_ZARIZENI, false, false, 0, NEUZAVRENO, PLNE},
        {"a link to /dev/full, a circle on the board", PLNE_ZARIZENI, true, false, 5, NEUZAVRENO,
         PLNE},
        {"a link to /dev/full, the board rejected", PLNE_ZARIZENI, false, true, 1, SPATNA_DATA,
         PLNE},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        Kresba kresba = ctyri_s_mezerou();
        if (p.s_kolecky) kresba[0][0] = 'o';
        Prostredi prostredi;
        zapis_soubor(prostredi.adresar.soubor("PLOCHA.dat"),
                     p.odmitnuta ? std::string(399, '-') : soubor_plochy(kresba));
        const std::string tah_dat = prostredi.adresar.soubor("tah.dat");
        if (p.tah == ADRESAR) fs::create_directory(tah_dat);
        if (p.tah == PLNE_ZARIZENI) fs::create_symlink("/dev/full", tah_dat);
        ocekavej(prostredi.spust(), p.kod, p.vystup);
        EXPECT_EQ(otisk(tah_dat), p.tah_potom);
    }
}

TEST(HostileSideFile, TheFirstCharacterIsReadUnderTheTextRules) {
    struct Pripad {
        const char *popis;
        std::string obsah;
        int kod;
        const char *tah;
    };
    // The cross side completes its four at 5,5; with no side the corner is played.
    const std::vector<Pripad> pripady = {
        {"empty", "", 0, "0,0"},
        {"byte 26 first", "\x1ax", 0, "0,0"},
        {"carriage return first", "\rx\r\n", 3, "5,5"},
        {"carriage returns, then byte 26", "\r\r\x1ax", 0, "0,0"},
        {"byte 0 first", std::string("\0x", 2), 0, "0,0"},
        {"byte 255 first", "\xffx", 0, "0,0"},
    };
    for (const Pripad &pripad : pripady) {
        SCOPED_TRACE(pripad.popis);
        Prostredi prostredi;
        zapis_soubor(prostredi.adresar.soubor("PLOCHA.dat"), soubor_plochy(ctyri_s_mezerou()));
        zapis_soubor(prostredi.adresar.soubor("tah.dat"), pripad.obsah);
        const Beh beh = prostredi.spust();
        ocekavej(beh, pripad.kod, "");
        EXPECT_EQ(beh.tah, pripad.tah);
    }
}

} // namespace
