// The game manager: its parts on their own, then the built gomoku-match
// playing small fake engines, each with one way of playing or failing, and
// a self-play series of the real engine.
#include "support.h"

#include "hra/deska.h"
#include "hra/hrac.h"
#include "prikaz/kresba.h"
#include "serie/zahajeni.h"
#include "zaznamy/zaznam.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

#ifndef GOMOKU_MATCH
#error "GOMOKU_MATCH must name the built manager"
#endif

namespace fs = std::filesystem;

namespace {

TEST(ManagerParts, FiveOrMoreWinsAndExactlyFiveWhenAsked) {
    zapas::Deska deska;
    for (int x = 3; x <= 8; ++x) deska[{x, 4}] = 'x'; // six crosses
    EXPECT_EQ(zapas::petka(deska, {8, 4}).size(), 6u);
    EXPECT_TRUE(zapas::petka(deska, {8, 4}, zapas::Pravidlo::PRESNE_PET).empty());
    deska[{3, 4}] = 'o';
    EXPECT_EQ(zapas::petka(deska, {8, 4}, zapas::Pravidlo::PRESNE_PET).size(), 5u);
    for (int k = 0; k < 4; ++k) deska[{10 + k, 10 - k}] = 'o';
    EXPECT_TRUE(zapas::petka(deska, {10, 10}).empty());
    deska[{14, 6}] = 'o';
    EXPECT_EQ(zapas::petka(deska, {12, 8}).size(), 5u);
}

TEST(ManagerParts, RecordsAreWrittenWholeAndReadBack) {
    Adresar adresar;
    zapas::Hra hra;
    hra.jmena[0] = "alpha";
    hra.jmena[1] = "beta";
    const zapas::Pole tahy[] = {{0, 0}, {5, 5}, {1, 0}, {6, 5}, {2, 0},
                                {7, 5}, {3, 0}, {8, 5}, {4, 0}};
    for (const zapas::Pole p : tahy) {
        // The number of moves already played decides the side, so it must be read before the move
        // is added: 0 gives crosses, 1 circles, and so on. The same number is stored as the move's
        // time, which makes the times 0 to 8 easy to recognise in the text below.
        const char strana = zapas::na_tahu(hra.tahy.size());
        hra.deska[p] = strana;
        hra.tahy.push_back({p, strana, static_cast<long>(hra.tahy.size())});
    }
    hra.vitez = 'x';
    const fs::path cesta = adresar.soubor("hra.psq");
    zapas::uloz_psq(hra, cesta);
    // The record counts cells from 1 while the board counts from 0, so the second move, {5,5}, is
    // written as 6,6 with its time 1. After the moves come the two names, the result 1 for crosses
    // and the end code 0.
    EXPECT_EQ(precti_soubor(cesta.string()),
              "Piskvorky 20x20, 11:11, 0\n1,1,0\n6,6,1\n2,1,2\n7,6,3\n"
              "3,1,4\n8,6,5\n4,1,6\n9,6,7\n5,1,8\nalpha\nbeta\n1\n0\n");
    // Once the save has returned, only the record under its own name may remain.
    EXPECT_FALSE(fs::exists(cesta.string() + ".part"));
    const zapas::Hra zpet = zapas::nacti_psq(cesta);
    EXPECT_EQ(zpet.tahy.size(), hra.tahy.size());
    EXPECT_EQ(zpet.deska.bunky, hra.deska.bunky);
    EXPECT_EQ(zpet.vitez, 'x');
    // The test never filled in the five of the game it saved, and the text has no place for it, so
    // the reader must have worked it out from the moves.
    EXPECT_EQ(zpet.petka.size(), 5u);
    EXPECT_EQ(zpet.jmena[1], "beta");
    // A folder that cannot be written leaves nothing behind, half or whole.
    EXPECT_THROW(zapas::uloz_psq(hra, adresar.soubor("missing/hra.psq")), std::runtime_error);
    EXPECT_FALSE(fs::exists(adresar.soubor("missing")));
}

TEST(ManagerParts, MalformedRecordsAndOpeningsNameTheFileAndLine) {
    Adresar adresar;
    const auto chyba = [&](const std::function<void(const std::string &)> &cti,
                           const std::string &obsah) -> std::string {
        const std::string cesta = adresar.soubor("vstup");
        zapis_soubor(cesta, obsah);
        try {
            cti(cesta);
        } catch (const std::runtime_error &e) {
            return std::string(e.what()).substr(cesta.size());
        }
        return "no error";
    };
    const auto psq = [](const std::string &cesta) { zapas::nacti_psq(cesta); };
    const auto zahajeni = [](const std::string &cesta) { zapas::nacti_zahajeni(cesta); };
    const std::string hlava = "Piskvorky 20x20, 11:11, 0\n";
    EXPECT_EQ(chyba(psq, "Gomoku\n"),
              ":1: not a .psq record of a square board from 5x5 to 22x22 (it must begin with "
              "\"Piskvorky NxN\", such as \"Piskvorky 20x20\")");
    EXPECT_EQ(chyba(psq, hlava + "1,1,0\n1,1,5\na\nb\n0\n"),
              ":3: move 1,1,5 is on an occupied cell");
    EXPECT_EQ(chyba(psq, hlava + "21,1,0\na\nb\n0\n"), ":2: move 21,1,0 is off the board");
    EXPECT_EQ(chyba(psq, hlava + "1,1,0\na\n"), ":3: the two names and the result are missing");
    EXPECT_EQ(chyba(psq, hlava + "1,1,0\na\nb\n7\n"),
              ":5: the last line must be a result (0, 1 or 2) or an end code (0, 15, -2 or -1), "
              "not \"7\"");
    EXPECT_EQ(chyba(psq, hlava + "a\nb\n0\nmore\n"),
              ":5: the end code must be 0, 15, -2 or -1, not \"more\"");
    EXPECT_EQ(chyba(psq, hlava + "a\nb\n7\n0\n"), ":4: the result must be 0, 1 or 2, not \"7\"");
    EXPECT_EQ(chyba(psq, hlava + "a\nb\n0\n0\nmore\n"), ":6: unexpected line after the end code");
    // Numbers are checked for range before use: none wraps into the board.
    EXPECT_EQ(chyba(psq, hlava + "4294967297,2,0\na\nb\n1\n0\n"),
              ":2: move 4294967297,2,0: a number out of range");
    EXPECT_EQ(chyba(psq, hlava + "1,2,99999999999999999999\na\nb\n1\n0\n"),
              ":2: move 1,2,99999999999999999999: a number out of range");
    EXPECT_EQ(chyba(psq, hlava + "-2147483648,2,0\na\nb\n1\n0\n"),
              ":2: move -2147483648,2,0 is off the board");
    // What a file says is shown escaped, never a control byte raw.
    EXPECT_EQ(chyba(psq, hlava + "1,2,0\na\nb\n\x1b[31m\n"),
              ":5: the last line must be a result (0, 1 or 2) or an end code (0, 15, -2 or -1), "
              "not \"\\x1b[31m\"");
    EXPECT_EQ(chyba(psq, hlava + "a\nb\n\x07\n0\n"),
              ":4: the result must be 0, 1 or 2, not \"\\x07\"");
    EXPECT_EQ(chyba(psq, hlava + "a\nb\n0\n\x1b\n"),
              ":5: the end code must be 0, 15, -2 or -1, not \"\\x1b\"");
    EXPECT_EQ(chyba(zahajeni, "10,10 11,11\n# a comment\n\n9,9 ten,ten\n"),
              ":4: \"ten,ten\" is not a move such as 10,10");
    EXPECT_EQ(chyba(zahajeni, "10,10 10,10\n"), ":1: move 10,10 is played twice");
    EXPECT_EQ(chyba(zahajeni, "10,10 \x1b[1m\n"), ":1: \"\\x1b[1m\" is not a move such as 10,10");
    EXPECT_EQ(chyba(zahajeni, "1,1 20,1\n"), ":1: move 20,1 is off the board");
    EXPECT_EQ(chyba(zahajeni, "# nothing\n"), ": holds no opening");
}

// A record is read only when it says it is of a square board from 5 x 5 to
// 22 x 22 (the size exactly, alone or before a comma), within 1 MiB, and
// with a result its board allows.
TEST(ManagerParts, ARecordIsReadOnlyWhenItsHeaderSizeAndResultAreRight) {
    Adresar adresar;
    const std::string cesta = adresar.soubor("game.psq");
    const auto chyba = [&](const std::string &obsah) -> std::string {
        zapis_soubor(cesta, obsah);
        try {
            zapas::nacti_psq(cesta);
        } catch (const std::runtime_error &e) {
            const std::string text = e.what();
            return text.rfind(cesta, 0) == 0 ? text.substr(cesta.size()) : "elsewhere: " + text;
        }
        return "";
    };
    // One cross on 10,10: circles were to move, so crosses won.
    const std::string hra = "10,10,0\na\nb\n1\n";
    const std::string spatna_hlava =
        ":1: not a .psq record of a square board from 5x5 to 22x22 (it must begin with "
        "\"Piskvorky NxN\", such as \"Piskvorky 20x20\")";
    const std::pair<std::string, std::string> hlavy[] = {
        {"Piskvorky 20x20, 11:11, 0\n", ""},
        {"Piskvorky 20x20,\n", ""},
        {"Piskvorky 20x20\n", ""},
        {"Piskvorky 20x20\r\n", ""},
        {"Piskvorky 20x200\n", spatna_hlava},
        {"Piskvorky 20x200, 11:11, 0\n", spatna_hlava},
        {"Piskvorky 20x2\n", spatna_hlava},
        {"Piskvorky 20x20 , 11:11, 0\n", spatna_hlava},
        {"Piskvorky 20x20x\n", spatna_hlava},
        {"Piskvorky 15x15, 8:8, 0\n", ""},
        {"Piskvorky 22x22\n", ""},
        {"Piskvorky 9x9\n", ":2: move 10,10,0 is off the board"},
        {"Piskvorky 20x15\n", spatna_hlava},
        {"Piskvorky 4x4\n", spatna_hlava},
        {"Piskvorky 23x23\n", spatna_hlava},
        {"Piskvorky 015x015\n", spatna_hlava},
        {"piskvorky 20x20\n", spatna_hlava},
    };
    for (const auto &[hlava, zprava] : hlavy) {
        SCOPED_TRACE(hlava);
        EXPECT_EQ(chyba(hlava + hra), zprava);
    }

    // A broken move is the fault at its own line (move 3 on line 4), not the
    // lines after it read as the record's end.
    const std::string zahlavi = "Piskvorky 20x20, 11:11, 0\n";
    using namespace std::string_literals; // a NUL inside a literal
    const std::pair<std::string, std::string> tahy[] = {
        {"10,10,0\n11,11,0\n12,\0"
         "12,0\n13,13,0\na\nb\n1\n"s,
         ":4: move \"12,\\x0012,0\" is not three numbers x,y,ms"},
        {"10,10,0\n11,11,0\n12,1x2,0\n13,13,0\na\nb\n1\n",
         ":4: move \"12,1x2,0\" is not three numbers x,y,ms"},
        {"10,10,0\n11,11,0\na\nb\n1\n0\nextra\n", ":8: unexpected line after the end code"},
    };
    for (const auto &[text, zprava] : tahy) {
        SCOPED_TRACE(text);
        EXPECT_EQ(chyba(zahlavi + text), zprava);
    }

    // 1 MiB is the most: blank lines after the result pad the record to it.
    const std::string zaznam = "Piskvorky 20x20, 11:11, 0\n" + hra;
    const size_t mib = 1048576;
    EXPECT_EQ(chyba(zaznam + std::string(mib - zaznam.size(), '\n')), "");
    const std::string velky = ": larger than 1048576 bytes, too large for a .psq record";
    EXPECT_EQ(chyba(zaznam + std::string(mib + 1 - zaznam.size(), '\n')), velky);
    // A device is refused before a byte is read.
    try {
        zapas::nacti_psq("/dev/zero");
        ADD_FAILURE() << "/dev/zero was read as a record";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "/dev/zero: is a device, not a file");
    }

    // Crosses on row 0 from column 0 (a five with the 9th move), circles on row 1.
    std::string pet_krizku;
    for (int k = 1; k <= 5; ++k) {
        pet_krizku += std::to_string(k) + ",1,0\n";
        if (k < 5) pet_krizku += std::to_string(k) + ",2,0\n";
    }
    // Circles' five on row 1, crosses scattered on rows 5 and 7.
    std::string pet_kolecek;
    for (int k = 1; k <= 5; ++k)
        pet_kolecek += std::to_string(2 * k) + "," + (k % 2 ? "6" : "8") + ",0\n" +
                       std::to_string(k) + ",2,0\n";
    // A full board with no five: the colour of x,y is (x / 2 + y) % 2, so
    // no line holds more than two of a colour; crosses and circles alternate.
    std::vector<std::string> krizky, kolecka;
    for (int y = 1; y <= 20; ++y)
        for (int x = 1; x <= 20; ++x)
            ((x - 1) / 2 + (y - 1)) % 2
                ? kolecka.push_back(std::to_string(x) + "," + std::to_string(y) + ",0\n")
                : krizky.push_back(std::to_string(x) + "," + std::to_string(y) + ",0\n");
    ASSERT_EQ(krizky.size(), 200u);
    std::string plna;
    for (size_t i = 0; i < 200; ++i) plna += krizky[i] + kolecka[i];
    const std::string hlava = "Piskvorky 20x20, 11:11, 0\n";
    const std::pair<std::string, std::string> vysledky[] = {
        {hlava + pet_krizku + "a\nb\n1\n", ""},
        {hlava + pet_krizku + "a\nb\n2\n",
         ":13: the result 2 contradicts the board: crosses have five in a row"},
        // 0 last is the Windows manager's normal end: the board tells the winner.
        {hlava + pet_krizku + "a\nb\n0\n", ""},
        // Before the end code, 0 is our result: a draw.
        {hlava + pet_krizku + "a\nb\n0\n0\n",
         ":13: the result 0 contradicts the board: crosses have five in a row"},
        {hlava + pet_krizku + "a\nb\n2\n0\n",
         ":13: the result 2 contradicts the board: crosses have five in a row"},
        {hlava + pet_kolecek + "a\nb\n2\n", ""},
        {hlava + pet_kolecek + "a\nb\n1\n",
         ":14: the result 1 contradicts the board: circles have five in a row"},
        {hlava + plna + "a\nb\n0\n", ""},
        {hlava + plna + "a\nb\n1\n",
         ":404: the result 1 contradicts the board: it is full and holds no five"},
        {hlava + "10,10,0\na\nb\n2\n",
         ":5: the result 2 contradicts the board: no five, and circles were to move, so only "
         "they can have lost"},
        {hlava + "10,10,0\n11,11,0\na\nb\n1\n",
         ":6: the result 1 contradicts the board: no five, and crosses were to move, so only "
         "they can have lost"},
        // A draw with no five on a board that is not full: a stone limit's.
        {hlava + "10,10,0\na\nb\n0\n", ""},
        {hlava + "10,10,0\na\nb\n0\n0\n", ""},
        {hlava + "10,10,0\na\nb\n2\n15\n",
         ":5: the result 2 contradicts the board: no five, and circles were to move, so only "
         "they can have lost"},
    };
    for (const auto &[text, zprava] : vysledky) {
        SCOPED_TRACE(text.substr(0, 200));
        EXPECT_EQ(chyba(text), zprava);
    }
}

TEST(ManagerParts, RandomOpeningsAreSeededAndHoldNoFive) {
    EXPECT_EQ(zapas::nahodne_zahajeni(8, 5, 0), zapas::nahodne_zahajeni(8, 5, 0));
    EXPECT_NE(zapas::nahodne_zahajeni(8, 5, 0), zapas::nahodne_zahajeni(8, 6, 0));
    EXPECT_NE(zapas::nahodne_zahajeni(8, 5, 0), zapas::nahodne_zahajeni(8, 5, 1));
    for (uint64_t seminko = 0; seminko < 50; ++seminko) {
        const zapas::Zahajeni z = zapas::nahodne_zahajeni(30, seminko, seminko % 3);
        ASSERT_EQ(z.size(), 30u);
        zapas::Deska deska;
        for (size_t i = 0; i < z.size(); ++i) {
            ASSERT_EQ(deska[z[i]], '-');
            deska[z[i]] = zapas::na_tahu(i);
            ASSERT_TRUE(zapas::petka(deska, z[i]).empty());
        }
    }
}

TEST(ManagerParts, TheBoardShowsCoordinatesTheLastMoveAndTheFive) {
    zapas::Hra hra;
    const zapas::Pole tahy[] = {{0, 0},  {0, 19}, {1, 1},  {1, 19}, {2, 2},
                                {2, 19}, {3, 3},  {3, 19}, {4, 4}};
    for (const zapas::Pole p : tahy) hra.tahy.push_back({p, zapas::na_tahu(hra.tahy.size()), 0});
    for (const auto &t : hra.tahy) hra.deska[t.pole] = t.strana;
    hra.petka = zapas::petka(hra.deska, {4, 4});
    const std::string kresba = zapas::nakresli(hra, {false});
    std::vector<std::string> radky;
    std::istringstream proud(kresba);
    for (std::string r; std::getline(proud, r);) radky.push_back(r);
    ASSERT_EQ(radky.size(), 21u);
    EXPECT_EQ(radky[0], "     0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 ");
    EXPECT_EQ(radky[1].substr(0, 10), "   0 X  . ");
    EXPECT_EQ(radky[5].substr(0, 19), "   4 .  .  .  . [X]");
    EXPECT_EQ(radky[20], "  19 o  o  o  o  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  .  19");
    // Before the last move nothing is marked as a five.
    EXPECT_EQ(zapas::nakresli(hra, {false}, 8).find('X'), std::string::npos);
}

// ---- The built manager and its fake engines ----

using Vystup = VystupPrikazu;

// Runs the manager in the directory, with standard input from the file vstup
// (or none), and returns its exit code and all it printed.
Vystup spust_match(const std::vector<std::string> &argumenty, const std::string &adresar,
                   const std::string &vstup = "/dev/null") {
    // The output is searched as plain text, so colours are turned off. Each word is put in single
    // quotes for the shell, so no path or argument may contain a single quote itself.
    std::string prikaz = "cd '" + adresar + "' && '" GOMOKU_MATCH "' --no-color --delay-ms 0";
    for (const std::string &a : argumenty) prikaz += " '" + a + "'";
    return spust_prikaz(prikaz + " <'" + vstup + "'");
}

// Each test has a directory of its own, which holds its scripts, openings and records and is where
// the manager is started. Names such as "resigner" or "records" can therefore be used again in
// other tests.
class ManagerTest : public ::testing::Test {
  protected:
    // A fake engine: a shell script run in its working directory.
    std::string engine(const std::string &jmeno, const std::string &telo) {
        return zapis_skript(adresar_.soubor(jmeno), telo);
    }
    // One that plays the given moves in turn, keeping its place in a file.
    std::string seznam(const std::string &jmeno, const std::string &tahy) {
        // The file n counts the calls, so it must live as long as the game does, and each player
        // needs a working directory of its own. On the second call n becomes 2, the list is set as
        // the shell's arguments, and eval picks the second of them: "1,0" from "0,0 1,0 2,0". The
        // braces around the number keep lists longer than nine moves working.
        return engine(jmeno, "n=$(cat n 2>/dev/null || echo 0); n=$((n + 1)); echo $n > n\n"
                             "set -- " +
                                 tahy + "\neval \"printf %s \\\"\\${$n}\\\"\" > tah.dat");
    }
    Vystup match(const std::vector<std::string> &argumenty) {
        return spust_match(argumenty, adresar_.cesta());
    }
    // Serves only tests that save to "records", and only their first game.
    std::string record() { return precti_soubor(adresar_.soubor("records/game-001.psq")); }
    Adresar adresar_;
};

TEST_F(ManagerTest, AFixedListWinsWithFiveAndTheRecordSaysSo) {
    const std::string a = seznam("lister", "0,0 1,0 2,0 3,0 4,0");
    // Four moves are enough for circles: crosses complete row 0 with their fifth, the ninth of the
    // game, before a fifth reply is asked for.
    const std::string b = seznam("loser", "0,5 1,5 2,5 3,5");
    const Vystup v = match({a, b, "--opening", "none", "--save", adresar_.soubor("records")});
    EXPECT_EQ(v.kod, 0) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "result: crosses (lister) win with five in a row")) << v.text;
    const zapas::Hra hra = zapas::nacti_psq(adresar_.soubor("records/game-001.psq"));
    ASSERT_EQ(hra.tahy.size(), 9u);
    EXPECT_EQ(hra.tahy.back().pole, (zapas::Pole{4, 0}));
    EXPECT_EQ(hra.vitez, 'x');
    EXPECT_EQ(hra.jmena[0], "lister");
    EXPECT_EQ(hra.jmena[1], "loser");
    const std::string zaznam = record();
    // The comparison stops right before the first move's time, which differs from run to run.
    EXPECT_EQ(zaznam.substr(0, 30), "Piskvorky 20x20, 11:11, 0\n1,1,");
    EXPECT_EQ(zaznam.substr(zaznam.size() - 17), "lister\nloser\n1\n0\n");
}

TEST_F(ManagerTest, EveryWayOfFailingLosesWithItsReason) {
    // With no opening, crosses move first: a fault on the first move loses
    // for crosses with no move played; a fault on the reply, for circles
    // after one move.
    struct Pripad {
        // The engine's name, which the result line repeats, its script, the text expected after
        // "result: ", the side that wins and the number of moves the record must hold.
        const char *jmeno, *telo, *duvod;
        char vitez;
        size_t tahu;
    };
    // The same engine plays both sides. That is how "occupied" fails: its 10,10 is a good first
    // move for crosses and a taken cell when circles repeat it. The engine "nothing" leaves
    // tah.dat as the manager wrote it, with the side to move in it, so that text is what the
    // result quotes.
    const std::vector<Pripad> pripady = {
        {"occupied", "printf 10,10 > tah.dat",
         "circles (occupied) lose: move 10,10 is on an occupied cell", 'x', 1},
        {"offboard", "printf 20,3 > tah.dat", "crosses (offboard) lose: move 20,3 is off the board",
         'o', 0},
        {"garbage", "printf hello > tah.dat",
         "crosses (garbage) lose: tah.dat holds no move: \"hello\"", 'o', 0},
        {"nothing", "true", "crosses (nothing) lose: tah.dat holds no move: \"x\\r\\n\"", 'o', 0},
        {"deleter", "rm tah.dat", "crosses (deleter) lose: no tah.dat", 'o', 0},
        {"crasher", "kill -SEGV $$", "crosses (crasher) lose: crashed (signal 11)", 'o', 0},
        {"sleeper", "sleep 5; printf 10,10 > tah.dat",
         "crosses (sleeper) lose: no move within 300 ms", 'o', 0},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        const std::string e = engine(p.jmeno, p.telo);
        // Each case saves to its own folder, so the game-001.psq read below cannot be one left by
        // the case before.
        const std::string zaznamy = adresar_.soubor(std::string("records-") + p.jmeno);
        const auto zacatek = std::chrono::steady_clock::now();
        const Vystup v = match({e, "--opening", "none", "--turn-ms", "300", "--save", zaznamy});
        // The sleeper would need 5 seconds to finish, so staying under 4 shows that the manager
        // did not wait for it after its 300 ms.
        EXPECT_LT(std::chrono::steady_clock::now() - zacatek, std::chrono::seconds(4));
        // An engine's fault loses the game but is no failure of the manager, which still ends with
        // 0.
        EXPECT_EQ(v.kod, 0) << v.text;
        EXPECT_TRUE(obsahuje(v.text, std::string("result: ") + p.duvod)) << v.text;
        const zapas::Hra hra = zapas::nacti_psq(zaznamy + "/game-001.psq");
        EXPECT_EQ(hra.vitez, p.vitez);
        EXPECT_EQ(hra.tahy.size(), p.tahu);
    }
}

// A file engine that cannot run its command, or crashes, loses with what it
// wrote to its error output (its first and last lines) in the reason, in
// the game's .json and in its --log.
TEST_F(ManagerTest, AFileEngineThatCannotStartOrCrashesLosesWithItsLastWords) {
    struct Pripad {
        const char *jmeno, *telo;
        std::vector<std::string> v_duvodu; // in this order
    };
    const std::vector<Pripad> pripady = {
        {"wrapper",
         "exec ./bin/none-such",
         {"crosses (wrapper) lose: tah.dat holds no move: \"x\\r\\n\" (exit code 127: command "
          "not found; started as " +
              adresar_.soubor("wrapper") + " in ",
          "; its error output: \"", "./bin/none-such", "\""}},
        {"dies",
         "echo 'out of memory' >&2; echo 2 >&2; echo 'core dumped' >&2; kill -SEGV $$",
         {"crosses (dies) lose: crashed (signal 11); its error output: \"out of memory\" ... 1 "
          "line ... \"core dumped\""}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        const std::string e = engine(p.jmeno, p.telo);
        const std::string zaznamy = adresar_.soubor(std::string("records-") + p.jmeno);
        // Relative to the manager's folder, as a user types it; a series of
        // two, which keeps each game's .json.
        const Vystup v = match({std::string("./") + p.jmeno, "--games", "2", "--opening", "none",
                                "--save", zaznamy, "--log"});
        EXPECT_EQ(v.kod, 0) << v.text;
        const std::string json = precti_soubor(zaznamy + "/game-001.json");
        const std::string log = precti_soubor(zaznamy + "/game-001.log");
        size_t od = 0;
        for (const std::string &cast : p.v_duvodu) {
            const size_t kde = v.text.find(cast, od);
            EXPECT_NE(kde, std::string::npos) << cast << "\nin: " << v.text;
            if (kde != std::string::npos) od = kde + cast.size();
        }
        EXPECT_TRUE(obsahuje(log, "error output: \"")) << log;
        EXPECT_TRUE(obsahuje(json, "its error output: ")) << json;
    }
}

// Every file of a saved series and its summaries is made with the user's
// umask: readable by all under 022, as .psq, .sgf and .pgn always were.
TEST_F(ManagerTest, TheResultFilesFollowTheUmask) {
    const std::string a = seznam("lister", "0,0 1,0 2,0 3,0 4,0");
    const std::string b = seznam("loser", "0,5 1,5 2,5 3,5");
    const mode_t puvodni = umask(022);
    const Vystup v = match({a, b, "--games", "2", "--opening", "none", "--save",
                            adresar_.soubor("records"), "--json", adresar_.soubor("results.json"),
                            "--html", adresar_.soubor("results.html")});
    umask(puvodni);
    ASSERT_EQ(v.kod, 0) << v.text;
    std::vector<std::string> soubory = {adresar_.soubor("results.json"),
                                        adresar_.soubor("results.html")};
    for (const auto &polozka : std::filesystem::directory_iterator(adresar_.soubor("records")))
        soubory.push_back(polozka.path().string());
    // The record formats and the games' .json, each at least once.
    for (const char *konec : {".psq", ".sgf", ".pgn", ".json", ".csv"})
        EXPECT_TRUE(std::any_of(soubory.begin(), soubory.end(), [&](const std::string &s) {
            return std::filesystem::path(s).extension() == konec;
        })) << konec;
    for (const std::string &soubor : soubory) {
        struct stat stav {};
        ASSERT_EQ(stat(soubor.c_str(), &stav), 0) << soubor;
        EXPECT_EQ(stav.st_mode & 07777, 0644u) << soubor;
    }
}

TEST_F(ManagerTest, TheEnginesMessageAndExitCodeAreShown) {
    // The script soon repeats a cell that is taken, so the game ends by itself. Its exit code 7
    // comes with a legal move, and the move must still be played and the code merely shown.
    const std::string e = engine("talker", "printf 'thinking hard' > MSG.DAT\n"
                                           "if [ -f played ]; then printf 0,1 > tah.dat; else\n"
                                           "touch played; printf 0,0 > tah.dat; fi; exit 7");
    const Vystup v = match({e, "--opening", "none"});
    EXPECT_TRUE(obsahuje(v.text, "move 1: x 0,0 (")) << v.text;
    // The time before "ms" varies, so the line is checked in two parts around it. The message must
    // follow directly on the next line.
    EXPECT_TRUE(obsahuje(v.text, "ms, exit code 7)\n  engine's message: thinking hard")) << v.text;
}

TEST_F(ManagerTest, TheFilesAnEngineFindsAreThoseOfTheWindowsManagers) {
    // The copies go to a folder outside the engine's working directory, under its full path, so
    // that they are still there when the game is over.
    const std::string kopie = adresar_.soubor("seen");
    fs::create_directory(kopie);
    // It keeps what it found at the game's first move, then plays a cell
    // that ends the game at the second.
    const std::string e = engine("copier", "[ -f '" + kopie +
                                               "/tah.dat' ] || cp PLOCHA.dat tah.dat "
                                               "TIMEOUTS.DAT INFO.DAT MSG.DAT '" +
                                               kopie + "'/; printf 19,19 > tah.dat");
    // Three stones are placed, so circles are to move, and tah.dat must say "o" when the engine
    // first sees it.
    zapis_soubor(adresar_.soubor("openings"), "10,10 11,11 9,9\n");
    const Vystup v =
        match({e, "--openings", adresar_.soubor("openings"), "--turn-ms", "2500", "--exact-five"});
    ASSERT_EQ(v.kod, 0) << v.text;
    Kresba kresba = prazdna_kresba();
    kresba[10][10] = 'x';
    kresba[11][11] = 'o';
    kresba[9][9] = 'x';
    EXPECT_EQ(precti_soubor(kopie + "/PLOCHA.dat"), soubor_plochy(kresba, "\r\n"));
    EXPECT_EQ(precti_soubor(kopie + "/tah.dat"), "o\r\n");
    // This file gives the turn in whole seconds, so 2500 ms is rounded up to 3, while INFO.DAT
    // below keeps the milliseconds. No limit for the match was asked for, and 2147483647, the
    // largest 32-bit signed number, stands in its place.
    EXPECT_EQ(precti_soubor(kopie + "/TIMEOUTS.DAT"), "3\r\n2147483647\r\n");
    EXPECT_EQ(precti_soubor(kopie + "/INFO.DAT"),
              "timeout_turn 2500\r\ntimeout_match 0\r\nmax_memory 0\r\ntime_left 2147483647\r\n"
              "game_type 1\r\nrule 1\r\n");
    EXPECT_EQ(precti_soubor(kopie + "/MSG.DAT"), "");

    // The engine copies only while the folder holds no tah.dat. Without this clearing, the second
    // run would be compared with the first run's files.
    for (const auto &polozka : fs::directory_iterator(kopie)) fs::remove(polozka.path());
    const Vystup lf = match({e, "--openings", adresar_.soubor("openings"), "--lf"});
    ASSERT_EQ(lf.kod, 0) << lf.text;
    EXPECT_EQ(precti_soubor(kopie + "/PLOCHA.dat"), soubor_plochy(kresba, "\n"));
    EXPECT_EQ(precti_soubor(kopie + "/tah.dat"), "o\n");
}

// An engine that loses at once, so each record holds its opening alone.
TEST_F(ManagerTest, APosFileWithTransformPlaysEveryOrientationTwiceInTurn) {
    const std::string e = engine("resigner", "printf 20,3 > tah.dat");
    // Here a move is a letter for the column and a number for the row counted from 1, with nothing
    // between the moves: b7 is column 1, row 6.
    zapis_soubor(adresar_.soubor("openings"), "# b7 d6 h2\nb7d6h2\n");
    const std::string zaznamy = adresar_.soubor("records");
    // Eight orientations, each played twice, make 16 games.
    const Vystup v = match({e, "--openings", adresar_.soubor("openings"), "--transform", "--games",
                            "16", "--save", zaznamy});
    ASSERT_EQ(v.kod, 0) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "games 16/16:")) << v.text;
    // Worked by hand with n = 19, in the documented order.
    const std::vector<zapas::Pole> natocena[8] = {
        {{1, 6}, {3, 5}, {7, 1}},    {{13, 1}, {14, 3}, {18, 7}},    {{18, 13}, {16, 14}, {12, 18}},
        {{6, 18}, {5, 16}, {1, 12}}, {{18, 6}, {16, 5}, {12, 1}},    {{1, 13}, {3, 14}, {7, 18}},
        {{6, 1}, {5, 3}, {1, 7}},    {{13, 18}, {14, 16}, {18, 12}},
    };
    for (int hra = 0; hra < 16; ++hra) {
        char jmeno[32];
        std::snprintf(jmeno, sizeof jmeno, "/game-%03d.psq", hra + 1);
        SCOPED_TRACE(jmeno);
        const zapas::Hra zaznam = zapas::nacti_psq(zaznamy + jmeno);
        std::vector<zapas::Pole> kameny;
        for (const zapas::Tah &tah : zaznam.tahy) kameny.push_back(tah.pole);
        // Two games in a row share an orientation: games 1 and 2 have the first, games 15 and 16
        // the last. The second is a quarter turn that sends x,y to 19 - y,x, so 1,6 becomes 13,1.
        // An equal list also shows that no move was added to the opening.
        EXPECT_EQ(kameny, natocena[hra / 2]);
        // Circles, to move after the opening, lose at once.
        EXPECT_EQ(zaznam.vitez, 'x');
    }
}

TEST_F(ManagerTest, TheRandomOrderOfOpeningsIsTheSeedsAndIsPrinted) {
    const std::string e = engine("resigner", "printf 20,3 > tah.dat");
    // Six openings of one stone on the top row, each in its own column, so the column of a game's
    // first move tells which opening was played.
    zapis_soubor(adresar_.soubor("openings"), "a1\nb1\nc1\nd1\ne1\nf1\n");
    const std::string zaznamy = adresar_.soubor("records");
    const Vystup v = match({e, "--openings", adresar_.soubor("openings"), "--openings-order",
                            "random", "--seed", "1", "--games", "12", "--save", zaznamy});
    ASSERT_EQ(v.kod, 0) << v.text;
    // The seed must be printed before anything else, so the text has to begin with this line.
    EXPECT_EQ(v.text.rfind("openings in random order, seed 1\n", 0), 0u) << v.text;
    // Seed 1's order of six, worked in Python from the documented shuffle.
    const int poradi[6] = {2, 1, 4, 3, 5, 0};
    for (int hra = 0; hra < 12; ++hra) {
        char jmeno[32];
        std::snprintf(jmeno, sizeof jmeno, "/game-%03d.psq", hra + 1);
        SCOPED_TRACE(jmeno);
        const zapas::Hra zaznam = zapas::nacti_psq(zaznamy + jmeno);
        ASSERT_FALSE(zaznam.tahy.empty());
        // Each opening is played twice before the next: the order begins with 2, so games 1 and 2
        // both open on column 2, which is c1.
        EXPECT_EQ(zaznam.tahy[0].pole, (zapas::Pole{poradi[hra / 2], 0}));
    }
    // Shuffled, then turned: seed 7's order of three is 0, 2, 1.
    zapis_soubor(adresar_.soubor("three"), "a1\nb1\nc1\n");
    const std::string druhe = adresar_.soubor("records-turned");
    const Vystup otocene =
        match({e, "--openings", adresar_.soubor("three"), "--openings-order", "random", "--seed",
               "7", "--transform", "--games", "48", "--save", druhe});
    ASSERT_EQ(otocene.kod, 0) << otocene.text;
    const int sloupce[3] = {0, 2, 1};
    // 48 games are 3 openings in 8 orientations, played twice each. Only the first game of each
    // pair is read, numbers 1, 3 and so on to 47.
    for (int k = 0; k < 24; ++k) {
        char jmeno[32];
        std::snprintf(jmeno, sizeof jmeno, "/game-%03d.psq", 2 * k + 1);
        const zapas::Hra zaznam = zapas::nacti_psq(druhe + jmeno);
        ASSERT_EQ(zaznam.tahy.size(), 1u) << jmeno;
        // An opening goes through all its orientations before the next one starts. For k = 10,
        // game 21, this is the second opening in the order, column 2, in orientation 2, so its
        // stone must be on 17,19.
        const int x = sloupce[k / 8];
        // x,0 in orientation k % 8, with n = 19.
        const zapas::Pole natocene[8] = {{x, 0},      {19, x}, {19 - x, 19}, {0, 19 - x},
                                         {19 - x, 0}, {x, 19}, {0, x},       {19, 19 - x}};
        EXPECT_EQ(zaznam.tahy[0].pole, natocene[k % 8]) << jmeno;
    }
}

TEST_F(ManagerTest, APersonIsAskedAgainAfterAnIllegalEntryAndMayResign) {
    // Each entry meets one rule: no move at all, off the board, a legal move, a cell taken by that
    // very move, and a resignation. The refused ones must not cost the game or the turn, or the
    // later entries would not be reached as expected.
    zapis_soubor(adresar_.soubor("typed"), "abc\n25,1\n10,10\n10,10\nq\n");
    const Vystup v = spust_match({GOMOKU_MOVE, "--human", "x", "--opening", "none"},
                                 adresar_.cesta(), adresar_.soubor("typed"));
    EXPECT_EQ(v.kod, 0) << v.text;
    for (const char *text :
         {"Not a move: type the column, a comma and the row, such as 10,10.",
          "25,1 is off the board: columns and rows go from 0 to 19.", "move 1: x 10,10",
          "10,10 is taken.", "result: crosses (human) lose: resigned"})
        EXPECT_TRUE(obsahuje(v.text, text)) << text << "\n" << v.text;
}

// The last board that a replay draws, read back cell by cell: a row is its
// number, then three characters a cell ("." empty, the last move in
// brackets, the winning five in capitals).
std::optional<Kresba> posledni_kresba(const std::string &vystup) {
    std::vector<std::string> radky;
    std::istringstream proud(vystup);
    for (std::string r; std::getline(proud, r);) radky.push_back(r);
    // Searched from the end, as each board is followed by the line of its move. When the search
    // stops, tah is one past the index of the last such line, so the 20 rows of the board are at
    // tah - 21 to tah - 2.
    size_t tah = radky.size();
    while (tah > 0 && radky[tah - 1].rfind("move ", 0) != 0) --tah;
    // Covers both an output without a move line, where tah is 0, and one too short for a board. It
    // must come before the subtraction below, which would wrap around in an unsigned number.
    if (tah < 21) return std::nullopt;
    Kresba kresba = prazdna_kresba();
    for (int ry = 0; ry < ROZMER; ++ry) {
        const std::string &radek = radky[tah - 21 + static_cast<size_t>(ry)];
        // The length is checked first, so that each cell read below exists: 4 characters for the
        // number and 3 for each of 20 cells, 64 in all.
        if (radek.size() < 4 + 3 * ROZMER || std::stoi(radek.substr(0, 4)) != ry)
            return std::nullopt;
        for (int rx = 0; rx < ROZMER; ++rx) {
            // The middle of the three characters, so brackets around the last move are passed
            // over. Column 0 is at 5 and column 19 at 62.
            const char bunka = radek[5 + 3 * static_cast<size_t>(rx)];
            // Lower case undoes the capitals of the winning five, so the board can be compared
            // with one built from the record alone.
            kresba[ry][rx] = bunka == '.' ? '-' : static_cast<char>(std::tolower(bunka));
        }
    }
    return kresba;
}

TEST_F(ManagerTest, ASelfPlaySeriesEndsEveryGameByTheRulesAndReplaysTheSame) {
    const std::string records = adresar_.soubor("records");
    const Vystup v = match({GOMOKU_MOVE, GOMOKU_MOVE, "--games", "20", "--jobs", "2", "--seed",
                            "11", "--opening", "random:6", "--save", records});
    ASSERT_EQ(v.kod, 0) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "| A: gomoku-move ")) << v.text;
    EXPECT_TRUE(obsahuje(v.text, "games 20/20:")) << v.text;
    int her = 0, popisu = 0, ostatnich = 0;
    for (const auto &polozka : fs::directory_iterator(records)) {
        // Beside each record, its game as JSON, and the series once.
        if (polozka.path().extension() == ".json") {
            ++popisu;
            continue;
        }
        // Its SGF record, samples and PGN entry, read back elsewhere.
        if (polozka.path().extension() != ".psq") {
            ++ostatnich;
            continue;
        }
        ++her;
        SCOPED_TRACE(polozka.path().string());
        const std::string text = precti_soubor(polozka.path().string());
        EXPECT_EQ(zkontroluj_zaznam(text, true), "");
        const std::optional<Zaznam> zaznam = precti_zaznam(text);
        ASSERT_TRUE(zaznam);
        EXPECT_EQ(zaznam->jmena[0], "gomoku-move");
        // The first six moves are the random opening, which no engine thought about, so the times
        // are checked from index 6.
        for (size_t i = 6; i < zaznam->ms.size(); ++i) EXPECT_LE(zaznam->ms[i], 5000);
        // The replay's last board is the record's final position.
        const Vystup prehrani =
            spust_match({"--replay", polozka.path().string()}, adresar_.cesta());
        ASSERT_EQ(prehrani.kod, 0) << prehrani.text;
        // A replay with no readable board gives nothing, which equals no board, so it fails here
        // as well.
        EXPECT_EQ(posledni_kresba(prehrani.text), kresba_zaznamu(*zaznam)) << prehrani.text;
        EXPECT_TRUE(obsahuje(prehrani.text, "move " + std::to_string(zaznam->tahy.size()) + ": "));
        // The SGF record beside it replays as the same game, to the result.
        fs::path sgf = polozka.path();
        const Vystup jako_sgf =
            spust_match({"--replay", sgf.replace_extension(".sgf").string()}, adresar_.cesta());
        ASSERT_EQ(jako_sgf.kod, 0) << jako_sgf.text;
        // The whole output is compared, so the two formats must agree on every move, time and name
        // that the replay prints, not only on the final board.
        EXPECT_EQ(jako_sgf.text, prehrani.text);
    }
    EXPECT_EQ(her, 20);
    EXPECT_EQ(popisu, 21);
    // Two further files for each of the 20 games and one more.
    EXPECT_EQ(ostatnich, 2 * 20 + 1);
}

} // namespace
