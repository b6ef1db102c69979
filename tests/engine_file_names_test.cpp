// The built engine in working directories whose two files are spelled as the
// real managers spell them. Managers written for Windows, where file names
// ignore letter case, write "PLOCHA.DAT" and "TAH.DAT" or "Plocha.dat" and
// "Tah.dat": the engine reads the file that matches without regard to case
// when the exact name is missing, and writes its move back into the side file
// it read. The exact names win; with neither, the run is as it always was.
#include "support.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

const std::string ADRESAR = "<directory>";

// Every entry of a directory: a file's bytes, or ADRESAR.
std::map<std::string, std::string> obsah(const std::string &adresar) {
    std::map<std::string, std::string> soubory;
    for (const auto &polozka : fs::directory_iterator(adresar)) {
        const std::string jmeno = polozka.path().filename().string();
        soubory[jmeno] = polozka.is_directory() ? ADRESAR : precti_soubor(polozka.path().string());
    }
    return soubory;
}

struct Pripad {
    const char *nazev;
    std::map<std::string, std::string> pred; // the directory before the run
    int kod;
    std::string vystup;
    std::map<std::string, std::string> po; // the whole directory afterwards
};

} // namespace

TEST(FileNames, ASpellingOfAnotherCaseIsReadAndTheMoveWrittenBackIntoIt) {
    // Crosses at columns 3, 4, 6 and 7 of row 5: the side to move completes
    // or blocks at 5,5, exit code 3. An empty board file would be rejected
    // (exit code 1) and a side file of '?' means no side (no exit code 3), so
    // the outcome shows which files were read.
    const std::string deska = soubor_plochy(ctyri_s_mezerou());
    const std::vector<Pripad> pripady = {
        {"the judge's spelling",
         {{"PLOCHA.DAT", deska}, {"TAH.DAT", "x\r\n"}},
         3,
         "",
         {{"PLOCHA.DAT", deska}, {"TAH.DAT", "5,5"}}},
        {"the Windows manager's spelling",
         {{"Plocha.dat", deska}, {"Tah.dat", "o\r\n"}},
         3,
         "",
         {{"Plocha.dat", deska}, {"Tah.dat", "5,5"}}},
        {"only the side file spelled otherwise",
         {{"PLOCHA.dat", deska}, {"tAh.DaT", "x"}},
         3,
         "",
         {{"PLOCHA.dat", deska}, {"tAh.DaT", "5,5"}}},
        {"the exact names beside other spellings",
         {{"PLOCHA.dat", deska}, {"PLOCHA.DAT", ""}, {"tah.dat", "x"}, {"TAH.DAT", "?"}},
         3,
         "",
         {{"PLOCHA.dat", deska}, {"PLOCHA.DAT", ""}, {"tah.dat", "5,5"}, {"TAH.DAT", "?"}}},
        {"neither: names that differ by more than case are not taken",
         {{"PLOCHA.DA", deska}, {"PLOCHA.DAT.bak", deska}, {"TAH.TXT", "x"}},
         1,
         NESLO_PLOCHA + SPATNA_DATA,
         {{"PLOCHA.DA", deska}, {"PLOCHA.DAT.bak", deska}, {"TAH.TXT", "x"}}},
        {"neither: a directory is no file of the name",
         {{"PLOCHA.DAT", ADRESAR}, {"tah.dat", "x"}},
         1,
         NESLO_PLOCHA + SPATNA_DATA,
         {{"PLOCHA.DAT", ADRESAR}, {"tah.dat", "x"}}},
        {"no side file under any spelling: no side, and the move goes into a new tah.dat, "
         "the first empty cell as nothing scores",
         {{"PLOCHA.DAT", deska}},
         0,
         NESLO_TAH + NEUZAVRENO,
         {{"PLOCHA.DAT", deska}, {"tah.dat", "0,0"}}},
        {"no board under any spelling; the side file under another",
         {{"TAH.DAT", "x"}},
         1,
         NESLO_PLOCHA + SPATNA_DATA,
         {{"TAH.DAT", "x"}}},
    };
    for (const Pripad &pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        Adresar adresar;
        for (const auto &[jmeno, bajty] : pripad.pred) {
            if (bajty == ADRESAR) {
                fs::create_directory(adresar.soubor(jmeno));
            } else {
                zapis_soubor(adresar.soubor(jmeno), bajty);
            }
        }
        const Beh beh = spust_engine_v(adresar.cesta());
        EXPECT_EQ(beh.kod, pripad.kod);
        EXPECT_EQ(beh.vystup, pripad.vystup);
        EXPECT_EQ(obsah(adresar.cesta()), pripad.po);
    }
}

TEST(FileNames, OfTwoOtherSpellingsTheFirstInByteOrderIsTaken) {
    // Only where names keep their case can both exist; upper case comes
    // before lower case in byte order.
    const std::string deska = soubor_plochy(ctyri_s_mezerou());
    Adresar adresar;
    zapis_soubor(adresar.soubor("PLOCHA.DAT"), deska);
    zapis_soubor(adresar.soubor("Tah.dat"), "?");
    zapis_soubor(adresar.soubor("TAH.DAT"), "o");
    const Beh beh = spust_engine_v(adresar.cesta());
    EXPECT_EQ(beh.kod, 3);
    EXPECT_EQ(beh.vystup, "");
    const std::map<std::string, std::string> po = {
        {"PLOCHA.DAT", deska}, {"Tah.dat", "?"}, {"TAH.DAT", "5,5"}};
    EXPECT_EQ(obsah(adresar.cesta()), po);
}
