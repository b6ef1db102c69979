// The swap2 exchange as the game runs it: fake pipe brains (shell scripts)
// answering each kind of reply and wrong ones, the real engine through the
// file protocol, and the colours and stones of the game that follows worked
// out here from the exchange's rules. Every fake carries a mark in its
// environment, and no test may leave one running.
#include "support.h"

#include "hra/hra.h"
#include "hra/hrac_roura.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;
using zapas::Pole;

namespace {

std::vector<std::string> radky(const std::string &text) {
    std::vector<std::string> vysledek;
    std::istringstream proud(text);
    for (std::string radek; std::getline(proud, radek);) vysledek.push_back(radek);
    return vysledek;
}

// The stones of the exchange in the order placed, as the game must hold them.
std::vector<zapas::Tah> kameny(const std::vector<Pole> &pole) {
    std::vector<zapas::Tah> tahy;
    for (size_t i = 0; i < pole.size(); ++i) tahy.push_back({pole[i], i % 2 == 0 ? 'x' : 'o', 0});
    return tahy;
}

class Swap2 : public ::testing::Test {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        znacka_ = oznac_mozky("swap2-");
        nastaveni_.tah_ms = 2000;
    }
    void TearDown() override {
        EXPECT_EQ(oznacenych(znacka_), 0) << "a fake brain was left running";
        odznac_mozky();
    }
    // A fake brain pbrain-NAME logging every line into NAME.log: its k-th
    // SWAP2BOARD is answered by odpovedi[k - 1] (a shell command), and its
    // moves go along row y: 1,y 2,y 3,y ...
    std::string mozek(const std::string &jmeno, int y, const std::vector<std::string> &odpovedi) {
        std::string pripady;
        for (size_t k = 0; k < odpovedi.size(); ++k)
            pripady += "        " + std::to_string(k + 1) + ") " + odpovedi[k] + " ;;\n";
        const std::string cesta = adresar_.soubor("pbrain-" + jmeno);
        zapis_soubor(cesta, "#!/bin/sh\nn=0 s=0 v=0\nwhile IFS= read -r line; do\n"
                            "  printf '%s\\n' \"$line\" >> '" +
                                adresar_.soubor(jmeno + ".log") +
                                "'\n  case \"$line\" in\n    START*) echo OK ;;\n"
                                "    SWAP2BOARD) v=1 ;;\n"
                                "    DONE) if [ $v = 1 ]; then v=0; s=$((s + 1))\n"
                                "      case $s in\n" +
                                pripady +
                                "      esac\n"
                                "    else n=$((n + 1)); echo \"$n," +
                                std::to_string(y) +
                                "\"; fi ;;\n"
                                "    BEGIN|TURN*) n=$((n + 1)); echo \"$n," +
                                std::to_string(y) + "\" ;;\n    END) exit 0 ;;\n  esac\ndone\n");
        fs::permissions(cesta, fs::perms::owner_all);
        return cesta;
    }
    std::string log(const std::string &jmeno) {
        return precti_soubor(adresar_.soubor(jmeno + ".log"));
    }
    zapas::Hra hraj(zapas::Hrac *prvni, zapas::Hrac *druhy) {
        zapas::Hrac *hraci[2] = {prvni, druhy};
        return zapas::hraj(hraci, zapas::PravidloZahajeni::SWAP2, {}, nastaveni_);
    }
    // The first player a (moves along row 0) against b (row 19).
    zapas::Hra hraj(const std::vector<std::string> &a, const std::vector<std::string> &b) {
        auto prvni = zapas::novy_mozek(mozek("a", 0, a), adresar_.soubor("ha"), nastaveni_, {});
        auto druhy = zapas::novy_mozek(mozek("b", 19, b), adresar_.soubor("hb"), nastaveni_, {});
        return hraj(prvni.get(), druhy.get());
    }
    Adresar adresar_;
    std::string znacka_;
    zapas::Nastaveni nastaveni_;
};

const std::string NAVRH = "echo '7,7 8,7 9,9'";
const std::vector<Pole> TRI = {{7, 7}, {8, 7}, {9, 9}};

// Each kind of reply. The game then goes on from the exchange's stones with
// the side to move next; both fakes play along their rows, so whoever moves
// first in the game makes five first, on its fifth move.
TEST_F(Swap2, EachKindOfReplyGivesItsColoursAndOpening) {
    struct Pripad {
        const char *nazev;
        std::vector<std::string> a, b;
        std::vector<Pole> zahajeni;
        bool prohozeno; // b took crosses
        char vitez;
        std::string duvod;
    };
    const std::vector<Pripad> pripady = {
        {"b stays white with one cell",
         {NAVRH},
         {"echo 'MESSAGE at three'; echo 6,8"},
         {{7, 7}, {8, 7}, {9, 9}, {6, 8}},
         false,
         'x',
         "crosses (pbrain-a) win with five in a row"},
        {"b swaps at three: a is white and moves",
         {NAVRH},
         {"echo SWAP"},
         TRI,
         true,
         'o',
         "circles (pbrain-a) win with five in a row"},
        {"b places two, a stays white with one cell",
         {NAVRH, "echo 6,8"},
         {"echo '8,8 8,6'"},
         {{7, 7}, {8, 7}, {9, 9}, {8, 8}, {8, 6}, {6, 8}},
         true,
         'x',
         "crosses (pbrain-b) win with five in a row"},
        {"b places two, a swaps at five: b is white and moves",
         {NAVRH, "echo SWAP"},
         {"echo '8,8 8,6'"},
         {{7, 7}, {8, 7}, {9, 9}, {8, 8}, {8, 6}},
         false,
         'o',
         "circles (pbrain-b) win with five in a row"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        fs::remove(adresar_.soubor("a.log")), fs::remove(adresar_.soubor("b.log"));
        const zapas::Hra hra = hraj(p.a, p.b);
        EXPECT_EQ(hra.prohozeno, p.prohozeno);
        EXPECT_EQ(hra.jmena[0], p.prohozeno ? "pbrain-b" : "pbrain-a");
        EXPECT_EQ(hra.jmena[1], p.prohozeno ? "pbrain-a" : "pbrain-b");
        EXPECT_EQ(hra.zahajeni, static_cast<int>(p.zahajeni.size()));
        const std::vector<zapas::Tah> ocekavane = kameny(p.zahajeni);
        ASSERT_GE(hra.tahy.size(), ocekavane.size() + 9);
        for (size_t i = 0; i < ocekavane.size(); ++i) {
            EXPECT_EQ(hra.tahy[i].pole, ocekavane[i].pole) << "stone " << i + 1;
            EXPECT_EQ(hra.tahy[i].strana, ocekavane[i].strana) << "stone " << i + 1;
        }
        EXPECT_EQ(hra.tahy.size(), ocekavane.size() + 9) << "five on the winner's fifth move";
        EXPECT_EQ(hra.vitez, p.vitez);
        EXPECT_EQ(hra.duvod, p.duvod);
        // A message of the exchange is kept with the count of stones after it.
        const bool zprava = p.b[0].find("MESSAGE") != std::string::npos;
        ASSERT_EQ(hra.zpravy_vymeny.size(), zprava ? 1u : 0u);
        if (zprava) {
            EXPECT_EQ(hra.zpravy_vymeny[0].first, 4);
            EXPECT_EQ(hra.zpravy_vymeny[0].second, "at three");
        }
        // The second player is asked once, with the three stones; the first
        // once or twice, the second time with the five.
        EXPECT_TRUE(obsahuje(log("b"), "SWAP2BOARD\n7,7\n8,7\n9,9\nDONE\n")) << log("b");
        EXPECT_TRUE(obsahuje(log("a"), "SWAP2BOARD\nDONE\n")) << log("a");
        EXPECT_EQ(obsahuje(log("a"), "SWAP2BOARD\n7,7\n8,7\n9,9\n8,8\n8,6\nDONE\n"),
                  p.zahajeni.size() >= 5)
            << log("a");
        // INFO time_left comes right before every SWAP2BOARD.
        for (const std::string jmeno : {"a", "b"}) {
            const std::vector<std::string> r = radky(log(jmeno));
            for (size_t i = 0; i < r.size(); ++i) {
                if (r[i] == "SWAP2BOARD") {
                    EXPECT_TRUE(i > 0 && r[i - 1].rfind("INFO time_left ", 0) == 0)
                        << jmeno << " line " << i + 1;
                }
            }
        }
    }
}

// What the protocol's text shows the other brain after the exchange: after
// three stones and SWAP, the first player (now white, to move) gets them
// with its own as 1; after five and 6,8 the second (black) gets all six.
TEST_F(Swap2, TheGameAfterTheExchangeStartsFromABoardOfItsStones) {
    hraj({NAVRH}, {"echo SWAP"});
    EXPECT_TRUE(obsahuje(log("a"), "BOARD\n7,7,2\n8,7,1\n9,9,2\nDONE\n")) << log("a");
    fs::remove(adresar_.soubor("a.log")), fs::remove(adresar_.soubor("b.log"));
    hraj({NAVRH, "echo 6,8"}, {"echo '8,8 8,6'"});
    // In the order placed (not row by row, which would be 8,6; 7,7 8,7;
    // 6,8 8,8; 9,9): a's three, b's two, a's white stone.
    EXPECT_TRUE(obsahuje(log("b"), "BOARD\n7,7,1\n8,7,2\n9,9,1\n8,8,2\n8,6,1\n6,8,2\nDONE\n"))
        << log("b");
}

TEST_F(Swap2, AWrongOrLateAnswerLosesWithItsReason) {
    nastaveni_.tah_ms = 400;
    struct Pripad {
        std::vector<std::string> a, b;
        std::string duvod;
        zapas::Odpoved::Druh prohra;
        char vitez;
        bool prohozeno;
    };
    using O = zapas::Odpoved;
    const std::string a_x = "crosses (pbrain-a) lose in the swap2 exchange: ";
    const std::string b_o = "circles (pbrain-b) lose in the swap2 exchange: ";
    const std::string a_o = "circles (pbrain-a) lose in the swap2 exchange: ";
    const std::vector<Pripad> pripady = {
        {{"echo '7,7 8,7'"},
         {},
         a_x + "answered 2 swap2 cells (\"7,7 8,7\"), not 3",
         O::NEPLATNY,
         'o',
         false},
        // Read as the cell 7,7 and what follows it, as a move is read.
        {{"echo '7,7,8,7,9,9'"},
         {},
         a_x + "answered 1 swap2 cell (\"7,7,8,7,9,9\"), not 3",
         O::NEPLATNY,
         'o',
         false},
        {{"echo SWAP"},
         {},
         a_x + "answered SWAP where it must place three stones",
         O::NEPLATNY,
         'o',
         false},
        {{"echo '7,7 8,7 7,7'"},
         {},
         a_x + "swap2 cell 7,7 is on an occupied cell",
         O::NEPLATNY,
         'o',
         false},
        {{"echo 'hello there'"},
         {},
         a_x + "no swap2 cells in its answer \"hello there\"",
         O::NEPLATNY,
         'o',
         false},
        {{"echo 'UNKNOWN command SWAP2BOARD'"},
         {},
         a_x + "answered \"UNKNOWN command SWAP2BOARD\"",
         O::NEPLATNY,
         'o',
         false},
        {{"sleep 5"}, {}, a_x + "no swap2 answer within 400 ms", O::CAS, 'o', false},
        {{"head -c 70000 /dev/zero | tr '\\0' 7; echo"},
         {},
         a_x + "answer line longer than 65536 bytes",
         O::NEPLATNY,
         'o',
         false},
        {{"while :; do echo 'MESSAGE still thinking'; done"},
         {},
         a_x + "no swap2 answer within 400 ms",
         O::CAS,
         'o',
         false},
        {{NAVRH},
         {"echo 8,7"},
         b_o + "swap2 cell 8,7 is on an occupied cell",
         O::NEPLATNY,
         'x',
         false},
        {{NAVRH}, {"echo 20,5"}, b_o + "swap2 cell 20,5 is off the board", O::NEPLATNY, 'x', false},
        {{NAVRH},
         {"echo '1,1 2,2 3,3'"},
         b_o + "answered 3 swap2 cells (\"1,1 2,2 3,3\"), not 1 or 2 or SWAP",
         O::NEPLATNY,
         'x',
         false},
        {{NAVRH},
         {"echo '4,4 4,4'"},
         b_o + "swap2 cell 4,4 is on an occupied cell",
         O::NEPLATNY,
         'x',
         false},
        {{NAVRH},
         {"echo ERROR no idea"},
         b_o + "answered \"ERROR no idea\"",
         O::NEPLATNY,
         'x',
         false},
        {{NAVRH}, {"exit 3"}, b_o + "exited (exit code 3)", O::PAD, 'x', false},
        {{NAVRH, "echo '1,1 2,2'"},
         {"echo '8,8 8,6'"},
         a_o + "answered 2 swap2 cells (\"1,1 2,2\"), not 1 or SWAP",
         O::NEPLATNY,
         'x',
         true},
        {{NAVRH, "echo 8,6"},
         {"echo '8,8 8,6'"},
         a_o + "swap2 cell 8,6 is on an occupied cell",
         O::NEPLATNY,
         'x',
         true},
        {{NAVRH, "sleep 5"},
         {"echo '8,8 8,6'"},
         a_o + "no swap2 answer within 400 ms",
         O::CAS,
         'x',
         true},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.duvod);
        const auto zacatek = std::chrono::steady_clock::now();
        const zapas::Hra hra = hraj(p.a, p.b);
        EXPECT_LT(std::chrono::steady_clock::now() - zacatek, std::chrono::seconds(3));
        EXPECT_EQ(hra.duvod, p.duvod);
        EXPECT_EQ(hra.prohra, p.prohra);
        EXPECT_EQ(hra.vitez, p.vitez);
        EXPECT_EQ(hra.prohozeno, p.prohozeno);
        EXPECT_EQ(hra.jmena[0], p.prohozeno ? "pbrain-b" : "pbrain-a");
    }
}

// The exchange's time counts against the game's: the first player's 300 ms
// over its proposal is gone from what it is told before its next command.
TEST_F(Swap2, TheExchangesTimeCountsAgainstTheGame) {
    nastaveni_.zapas_ms = 20000;
    hraj({"sleep 0.3; echo '7,7 8,7 9,9'"}, {"echo 6,8"});
    std::vector<long> zbyva;
    for (const std::string &r : radky(log("a")))
        if (r.rfind("INFO time_left ", 0) == 0) zbyva.push_back(std::stol(r.substr(15)));
    ASSERT_GE(zbyva.size(), 3u) << log("a");
    EXPECT_EQ(zbyva[0], 20000) << "the settings";
    EXPECT_EQ(zbyva[1], 20000) << "before SWAP2BOARD";
    EXPECT_LE(zbyva[2], 19700) << "before its first move";
    EXPECT_GE(zbyva[2], 15000);
}

// A file-protocol engine takes part by the bridge's rule: it proposes
// 7,9 11,11 12,13 and otherwise stays white with its own move for white.
TEST_F(Swap2, AFileEngineAnswersByTheFixedRule) {
    const std::string engine = GOMOKU_MOVE;
    const auto tah_enginu = [](const std::vector<Pole> &pole) {
        Kresba kresba = prazdna_kresba();
        for (size_t i = 0; i < pole.size(); ++i)
            kresba[pole[i].y][pole[i].x] = i % 2 == 0 ? 'x' : 'o';
        const auto tah = tah_z_textu(
            spust_engine(soubor_plochy(kresba, "\r\n"), std::string("o\r\n")).tah.value_or(""));
        return tah ? Pole{tah->first, tah->second} : Pole{-1, -1};
    };
    {
        // The file engine is second: one cell, its move for white.
        auto a = zapas::novy_mozek(mozek("a", 0, {NAVRH}), adresar_.soubor("ha"), nastaveni_, {});
        auto b = zapas::novy_engine(engine, adresar_.soubor("hb"), adresar_.soubor(""), nastaveni_);
        const zapas::Hra hra = hraj(a.get(), b.get());
        ASSERT_GE(hra.tahy.size(), 4u) << hra.duvod;
        EXPECT_EQ(hra.zahajeni, 4);
        EXPECT_FALSE(hra.prohozeno);
        EXPECT_EQ(hra.tahy[3].pole, tah_enginu(TRI));
        EXPECT_EQ(hra.tahy[3].strana, 'o');
    }
    {
        // The file engine is first: its three, then at five its white move.
        auto a =
            zapas::novy_engine(engine, adresar_.soubor("ha2"), adresar_.soubor(""), nastaveni_);
        auto b = zapas::novy_mozek(mozek("b", 19, {"echo '1,1 2,1'"}), adresar_.soubor("hb2"),
                                   nastaveni_, {});
        const zapas::Hra hra = hraj(a.get(), b.get());
        const std::vector<Pole> pet = {{7, 9}, {11, 11}, {12, 13}, {1, 1}, {2, 1}};
        ASSERT_GE(hra.tahy.size(), 6u) << hra.duvod;
        EXPECT_EQ(hra.zahajeni, 6);
        EXPECT_TRUE(hra.prohozeno) << "the file engine stays white";
        for (size_t i = 0; i < pet.size(); ++i) EXPECT_EQ(hra.tahy[i].pole, pet[i]);
        EXPECT_EQ(hra.tahy[5].pole, tah_enginu(pet));
        EXPECT_EQ(hra.tahy[5].strana, 'o');
        EXPECT_TRUE(obsahuje(log("b"), "SWAP2BOARD\n7,9\n11,11\n12,13\nDONE\n")) << log("b");
    }
}

// gomoku-match --opening-rule swap2 as its users run it: the bridge against
// the file engine, in a fresh folder. The first engine of game 1 (the
// bridge) proposes 7,9 11,11 12,13; the file engine stays white with its
// move for white. In game 2 the file engine opens, the bridge stays white.
TEST(Swap2Match, TheBridgeAndTheFileEnginePlayASwap2SeriesWithItsRecords) {
    Adresar adresar;
    Kresba tri = prazdna_kresba();
    tri[9][7] = 'x', tri[11][11] = 'o', tri[13][12] = 'x';
    const auto ctvrty = tah_z_textu(
        spust_engine(soubor_plochy(tri, "\r\n"), std::string("o\r\n")).tah.value_or(""));
    ASSERT_TRUE(ctvrty);
    Spusteni s;
    s.adresar = adresar.cesta();
    s.argv = {GOMOKU_MATCH, PBRAIN, GOMOKU_MOVE, "--opening-rule", "swap2",
              "--games",    "2",    "--save",    "zaznamy"};
    const Dobehl d = spust_program(s);
    ASSERT_TRUE(WIFEXITED(d.stav) && WEXITSTATUS(d.stav) == 0) << d.vystup << d.chyby;
    EXPECT_TRUE(obsahuje(d.vystup, "2 games, A = pbrain-gomoku-move, B = gomoku-move")) << d.vystup;
    for (const int hra : {1, 2}) {
        SCOPED_TRACE("game " + std::to_string(hra));
        const std::string jmeno = adresar.soubor("zaznamy/game-00" + std::to_string(hra));
        const auto zaznam = precti_zaznam(precti_soubor(jmeno + ".psq"));
        ASSERT_TRUE(zaznam);
        ASSERT_GE(zaznam->tahy.size(), 4u);
        const std::vector<std::pair<int, int>> zahajeni = {{7, 9}, {11, 11}, {12, 13}, *ctvrty};
        for (size_t i = 0; i < zahajeni.size(); ++i) EXPECT_EQ(zaznam->tahy[i], zahajeni[i]);
        EXPECT_EQ(zkontroluj_zaznam(precti_soubor(jmeno + ".psq"), false), "");
        const nlohmann::json j = nlohmann::json::parse(precti_soubor(jmeno + ".json"));
        // The opener stays black: the schedule's colours.
        EXPECT_EQ(j["crosses"], hra == 1 ? 0 : 1);
        EXPECT_EQ(j["opening_stones"], 4);
        const std::string prvni = hra == 1 ? "pbrain-gomoku-move" : "gomoku-move";
        const std::string druhy = hra == 1 ? "gomoku-move" : "pbrain-gomoku-move";
        EXPECT_EQ(j["swap2"], prvni + " proposed 7,9 11,11 12,13; " + druhy +
                                  " stayed white with " + std::to_string(ctvrty->first) + "," +
                                  std::to_string(ctvrty->second));
    }
    EXPECT_EQ(nlohmann::json::parse(
                  precti_soubor(adresar.soubor("zaznamy/series-001.json")))["opening_rule"],
              "swap2");
    // The same command once more with --resume finds both games played.
    s.argv.push_back("--resume");
    const Dobehl znovu = spust_program(s);
    EXPECT_TRUE(WIFEXITED(znovu.stav) && WEXITSTATUS(znovu.stav) == 0) << znovu.chyby;
    EXPECT_FALSE(fs::exists(adresar.soubor("zaznamy/game-003.json")));
    // Without swap2 it is another series, numbered after it.
    s.argv = {GOMOKU_MATCH, GOMOKU_MOVE, "--games", "2",       "--opening",
              "none",       "--save",    "zaznamy", "--resume"};
    const Dobehl prosta = spust_program(s);
    EXPECT_TRUE(WIFEXITED(prosta.stav) && WEXITSTATUS(prosta.stav) == 0) << prosta.chyby;
    EXPECT_TRUE(fs::exists(adresar.soubor("zaznamy/series-003.json")));
}

} // namespace
