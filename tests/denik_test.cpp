// The I/O log of a game: every line to and from a pipe brain with its time
// and direction, what a file engine was given and answered, the bounds that
// hold against a brain printing without end, and a log that cannot be
// written. The built manager's --log: manager_io_log_test.cpp.
#include "mozky_v_testu.h"
#include "support.h"

#include "radky_deniku.h"

#include "hra/denik.h"
#include "hra/hra.h"
#include "hra/hrac_roura.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// A log line as expected: its player, direction and text.
using Cekany = std::tuple<std::string, char, std::string>;

// The log's lines against the expected ones, each text after uprav (which
// puts a letter for what varies, a time), and their times never decreasing.
void porovnej(const std::string &obsah, const std::vector<Cekany> &cekane,
              const std::function<std::string(const std::string &)> &uprav) {
    const std::vector<Radek> radky = radky_deniku(obsah);
    ASSERT_EQ(radky.size(), cekane.size()) << obsah;
    long pred = 0;
    for (size_t i = 0; i < radky.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + radky[i].text);
        EXPECT_EQ(radky[i].kdo, std::get<0>(cekane[i]));
        EXPECT_EQ(radky[i].smer, std::get<1>(cekane[i]));
        EXPECT_EQ(uprav(radky[i].text), std::get<2>(cekane[i]));
        EXPECT_GE(radky[i].ms, pred);
        pred = radky[i].ms;
    }
}

class GameLog : public MozkyVTestu {
  protected:
    // A fake brain: answers START with OK, exits at END, and runs tah (a
    // shell command; $n counts its moves from 1) for every move.
    std::string mozek(const std::string &jmeno, const std::string &tah) {
        return zapis_skript(adresar_.soubor("pbrain-" + jmeno),
                            "n=0\nwhile IFS= read -r line; do\n  case \"$line\" in\n"
                            "    START*) echo OK ;;\n    BEGIN|TURN*|DONE) n=$((n + 1)); " +
                                tah + " ;;\n    END) exit 0 ;;\n  esac\ndone\n");
    }
    // A game of the two players (A crosses, B circles) logged into log.txt;
    // the players end before the log does, as in a series.
    zapas::Hra hraj(std::unique_ptr<zapas::Hrac> a, std::unique_ptr<zapas::Hrac> b,
                    size_t mez = zapas::MEZ_DENIKU) {
        zapas::Denik denik(cesta_deniku(), "A against B", mez);
        a->zapisuj(&denik, "A");
        b->zapisuj(&denik, "B");
        zapas::Hrac *hraci[2] = {a.get(), b.get()};
        zapas::Hra hra = zapas::hraj(hraci, {}, nastaveni_);
        a.reset(), b.reset();
        return hra;
    }
    std::unique_ptr<zapas::Hrac> brain(const std::string &cesta, const std::string &kde) {
        return zapas::novy_mozek(cesta, adresar_.soubor(kde), nastaveni_, {});
    }
    std::string cesta_deniku() const { return adresar_.soubor("log.txt"); }
};

TEST_F(GameLog, EveryLineToAndFromAPipeBrainIsLoggedInOrderWithItsDirection) {
    const std::string a = mozek("rows", "echo \"$n,0\"");
    const std::string b = mozek("fives", "echo 'MESSAGE at \033[1mrow\001 5'; echo \"$n,5\"");
    const zapas::Hra hra = hraj(brain(a, "a"), brain(b, "b"));
    ASSERT_EQ(hra.vitez, 'x') << hra.duvod;

    // What the protocol makes of this game, line by line: A plays row 0,
    // B row 5 and says a message first each time; T stands for a time left.
    std::vector<Cekany> cekane;
    const auto start = [&](const std::string &kdo, const std::string &cesta,
                           const std::string &kde) {
        cekane.push_back({kdo, '#', "started " + cesta + " in " + adresar_.soubor(kde)});
        cekane.push_back({kdo, '>', "START 20"});
        cekane.push_back({kdo, '<', "OK"});
        for (const char *info : {"timeout_turn 2000", "timeout_match 0", "max_memory 0",
                                 "time_left T", "game_type 1", "rule 0"})
            cekane.push_back({kdo, '>', std::string("INFO ") + info});
    };
    for (int n = 1; n <= 5; ++n) {
        if (n == 1) start("A", a, "a");
        cekane.push_back({"A", '>', "INFO time_left T"});
        cekane.push_back({"A", '>', n == 1 ? "BEGIN" : "TURN " + std::to_string(n - 1) + ",5"});
        cekane.push_back({"A", '<', std::to_string(n) + ",0"});
        if (n == 5) break;
        if (n == 1) start("B", b, "b");
        cekane.push_back({"B", '>', "INFO time_left T"});
        cekane.push_back({"B", '>', "TURN " + std::to_string(n) + ",0"});
        // Control bytes are escaped; printable text stays.
        cekane.push_back({"B", '<', "MESSAGE at \\x1b[1mrow\\x01 5"});
        cekane.push_back({"B", '<', std::to_string(n) + ",5"});
    }
    for (const char *kdo : {"A", "B"}) {
        cekane.push_back({kdo, '>', "END"});
        cekane.push_back({kdo, '#', "exited (exit code 0)"});
    }

    const std::string obsah = precti_soubor(cesta_deniku());
    EXPECT_EQ(obsah.rfind("# gomoku-match I/O log", 0), 0u) << obsah;
    EXPECT_TRUE(obsahuje(obsah, "\n# A against B\n")) << obsah;
    porovnej(obsah, cekane, [](const std::string &text) {
        return text.rfind("INFO time_left ", 0) == 0 ? "INFO time_left T" : text;
    });
}

TEST_F(GameLog, ABrainPrintingMegabytesLeavesALogUnderItsCapThatSaysItWasCut) {
    // A message line of 1 MB with control bytes in it, then 60,000 message
    // lines (about 2 MB), then its move; B plays fast and loses.
    const std::string a =
        mozek("flood", "printf 'MESSAGE \\033\\r'; head -c 1000000 /dev/zero | tr '\\0' a; echo; "
                       "yes 'MESSAGE flooding the manager with lines' | head -n 60000; "
                       "echo \"$n,0\"");
    const std::string b = mozek("plain", "echo \"$n,5\"");
    nastaveni_.tah_ms = 20000;
    const size_t mez = 512 * 1024;
    const zapas::Hra hra = hraj(brain(a, "a"), brain(b, "b"), mez);
    EXPECT_EQ(hra.vitez, 'x') << hra.duvod;

    const std::string obsah = precti_soubor(cesta_deniku());
    EXPECT_LE(obsah.size(), mez);
    EXPECT_GT(obsah.size(), mez - 4096);
    for (const char znak : obsah)
        ASSERT_TRUE(znak == '\n' || (static_cast<unsigned char>(znak) >= 0x20 && znak != 0x7f))
            << "a raw control byte " << static_cast<int>(znak);
    const std::vector<Radek> radky = radky_deniku(obsah);
    ASSERT_GE(radky.size(), 4u);
    // The huge line keeps the pipe's line limit, and says it lost the rest.
    size_t dlouhy = 0;
    while (dlouhy < radky.size() && radky[dlouhy].text.rfind("MESSAGE \\x1b\\r", 0) != 0) ++dlouhy;
    ASSERT_LT(dlouhy + 1, radky.size());
    EXPECT_EQ(radky[dlouhy].text, "MESSAGE \\x1b\\r" + std::string(65536 - 10, 'a'));
    EXPECT_EQ(radky[dlouhy + 1].smer, '#');
    EXPECT_EQ(radky[dlouhy + 1].text,
              "the line above was longer than 65536 bytes: the rest of it was dropped");
    // Then the flood, until the cut; the end note counts what was left out.
    EXPECT_EQ(radky[dlouhy + 2].text, "MESSAGE flooding the manager with lines");
    EXPECT_EQ(radky[radky.size() - 2].kdo, "-");
    EXPECT_TRUE(obsahuje(radky[radky.size() - 2].text, "the log is cut here"))
        << radky[radky.size() - 2].text;
    EXPECT_TRUE(obsahuje(radky.back().text, "were left out after the cut")) << radky.back().text;
}

TEST_F(GameLog, AFileEngineLogsWhatItWasGivenAndWhatItAnsweredAtEachMove) {
    // A keeps its count in a file and plays row 0, printing a line with a
    // tab, writing MSG.DAT and exiting 3; B plays row 5 and writes nothing else.
    const auto engine = [&](const std::string &jmeno, const std::string &konec) {
        return zapis_skript(adresar_.soubor(jmeno),
                            "n=$(cat n 2>/dev/null || echo 0); echo $((n + 1)) > n\n" + konec);
    };
    const std::string a = engine(
        "lister", "printf 'thinking\\there\\n'; printf 'go' > MSG.DAT; printf '%s,0\\r\\n' $n > "
                  "tah.dat; exit 3");
    const std::string b = engine("other", "printf '%s,5' $n > tah.dat");
    const auto hrac = [&](const std::string &cesta, const std::string &kde) {
        return zapas::novy_engine(cesta, adresar_.soubor(kde), adresar_.cesta(), nastaveni_);
    };
    const zapas::Hra hra = hraj(hrac(a, "a"), hrac(b, "b"));
    ASSERT_EQ(hra.vitez, 'x') << hra.duvod;

    std::vector<Cekany> cekane;
    const auto dano = [](char strana, int kamenu) {
        return std::string("tah.dat \"") + strana + "\", PLOCHA.dat with " +
               std::to_string(kamenu) + (kamenu == 1 ? " stone" : " stones") +
               ", limit 2000 ms, time left 2147483647 ms";
    };
    for (int n = 0; n < 5; ++n) {
        if (n == 0)
            cekane.push_back({"A", '#', "runs " + a + " once per move in " + adresar_.soubor("a")});
        cekane.push_back({"A", '>', dano('x', 2 * n)});
        cekane.push_back({"A", '<', "exit code 3 after T"});
        cekane.push_back({"A", '<', "tah.dat \"" + std::to_string(n) + ",0\\r\\n\""});
        cekane.push_back({"A", '<', "MSG.DAT \"go\""});
        cekane.push_back({"A", '<', "printed 14 bytes: \"thinking\\there\\n\""});
        if (n == 4) break;
        if (n == 0)
            cekane.push_back({"B", '#', "runs " + b + " once per move in " + adresar_.soubor("b")});
        cekane.push_back({"B", '>', dano('o', 2 * n + 1)});
        cekane.push_back({"B", '<', "exit code 0 after T"});
        cekane.push_back({"B", '<', "tah.dat \"" + std::to_string(n) + ",5\""});
    }
    porovnej(precti_soubor(cesta_deniku()), cekane, [](const std::string &text) {
        const size_t po = text.find(" after ");
        return po == std::string::npos ? text : text.substr(0, po) + " after T";
    });
}

TEST(GameLogFile, ALogThatCannotBeWrittenIsSaidOnceAndTheCallerGoesOn) {
    Adresar adresar;
    const struct Pripad {
        const char *jmeno;
        std::function<std::unique_ptr<zapas::Denik>()> denik;
        const char *chyba;
    } pripady[] = {
        {"a directory at its name",
         [&] {
             fs::create_directory(adresar.soubor("d.log"));
             return std::make_unique<zapas::Denik>(adresar.soubor("d.log"), "");
         },
         "cannot be made: Is a directory"},
        {"a link at its name",
         [&] {
             fs::create_symlink(adresar.soubor("elsewhere"), adresar.soubor("l.log"));
             return std::make_unique<zapas::Denik>(adresar.soubor("l.log"), "");
         },
         "cannot be made: Too many levels of symbolic links"},
        {"a full disk",
         [] {
             return std::make_unique<zapas::Denik>(open("/dev/full", O_WRONLY | O_CLOEXEC),
                                                   "full.log", "");
         },
         "full.log cannot be written: No space left on device"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.jmeno);
        testing::internal::CaptureStderr();
        {
            const auto denik = p.denik();
            for (int i = 0; i < 3; ++i) {
                denik->zapis("A", '>', "START 20");
                denik->dopis();
            }
            EXPECT_FALSE(denik->v_poradku());
        }
        const std::string chyby = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(obsahuje(chyby, p.chyba)) << chyby;
        EXPECT_TRUE(obsahuje(chyby, "the game goes on without it")) << chyby;
        EXPECT_EQ(chyby.find('\n'), chyby.size() - 1) << "said more than once: " << chyby;
    }
    EXPECT_FALSE(fs::exists(adresar.soubor("elsewhere")));
}

} // namespace
