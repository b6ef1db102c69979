// The time rules, move by move, against clocks worked out by hand: the
// move's limit, the match time each player is told, the increment after
// each move, the tolerance, and the move that loses.
#include "hra/casomira.h"
#include "hra/hra.h"
#include "hra/hrac.h"
#include "prikaz/volby_enginu.h"
#include "zaznamy/zaznamy_serie.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using zapas::Casomira;
using zapas::Hodiny;

// One move: how long it took, and what the clock said before it.
struct Krok {
    long ms;       // the move's time
    // Never told below 0, even when a late move within the tolerance has overdrawn the match time;
    // with no match time it is NIC.
    long zbyva;    // time_left told before the move
    // The smaller of the turn time and the match time left, but at least 1 ms, plus the tolerance:
    // with 1500 ms a turn, 400 ms left and 300 ms of tolerance it is 400 + 300 = 700.
    long limit;    // when the player would be stopped
    bool prohrava; // it took longer than the limit: lost on time
};

// One time control and the moves played under it. The steps depend on each other: the clock each
// one expects is what the steps before it left.
struct Pripad {
    const char *popis;
    // All four in milliseconds, so {2000, 10000, 500, 0} is 2 s a move, 10 s a game, 0.5 s added
    // after each move and no tolerance.
    Casomira kontrola; // turn, match, increment, tolerance
    std::vector<Krok> kroky;
};

constexpr long NIC = 2147483647; // time_left with no match time

// Each case feeds its move times to one Hodiny and compares what the clock says before the move,
// whether the move is in time, and, through the next step, what the move cost.
TEST(TimeRules, WorkedClocksMoveByMove) {
    const std::vector<Pripad> pripady = {
        {"turn time only: every move the same 5 s, none of it kept",
         {5000, 0, 0, 0},
         {{100, NIC, 5000, false},
          {4999, NIC, 5000, false},
          {5000, NIC, 5000, false},
          {5001, NIC, 5000, true}}},
        {"10 s a game, 2 s a move, 0.5 s increment: 10000 - 1500 + 500 = 9000, and so on",
         {2000, 10000, 500, 0},
         {{1500, 10000, 2000, false},
          {2000, 9000, 2000, false},
          {1000, 7500, 2000, false},
          {0, 7000, 2000, false}}},
        {"the match time below the turn time cuts the move short, to 1 ms at the end",
         {2000, 3000, 0, 0},
         {{1800, 3000, 2000, false}, {1200, 1200, 1200, false}, {2, 0, 1, true}}},
        {"a late move within the tolerance is played; past it, lost",
         {1000, 0, 0, 200},
         {{1150, NIC, 1200, false}, {1200, NIC, 1200, false}, {1201, NIC, 1200, true}}},
        {"the tolerance overdraws the match time: time_left says 0, the next move has 1 ms + "
         "tolerance",
         {1500, 2000, 100, 300},
         // 2000 - 1700 + 100 = 400; 400 - 650 + 100 = -150, told as 0.
         {{1700, 2000, 1800, false}, {650, 400, 700, false}, {302, 0, 301, true}}},
        {"an increment larger than the moves makes the match time grow, the turn time still holds",
         {3000, 1000, 1000, 0},
         // 1000 - 500 + 1000 = 1500; 1500 - 1000 + 1000 = 1500; 1500 + 1000 = 2500; 3500.
         {{500, 1000, 1000, false},
          {1000, 1500, 1500, false},
          {0, 1500, 1500, false},
          {0, 2500, 2500, false},
          {3001, 3500, 3000, true}}},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        Hodiny hodiny(p.kontrola);
        for (size_t i = 0; i < p.kroky.size(); ++i) {
            const Krok &k = p.kroky[i];
            SCOPED_TRACE("move " + std::to_string(i + 1));
            // Time left and limit are read before zapocti, which moves the clock on to the next
            // move.
            EXPECT_EQ(hodiny.zbyva_ms(), k.zbyva);
            EXPECT_EQ(hodiny.limit_ms(), k.limit);
            // A move that takes exactly the limit is still in time: with a limit of 5000, 5000
            // passes and 5001 loses.
            EXPECT_EQ(hodiny.vcas(k.ms), !k.prohrava);
            // A lost move ends the game and is not charged to the clock, so a step written after a
            // losing one would never be checked.
            if (k.prohrava) break;
            // Takes the move's time off the match time and adds the increment: 2000 - 1700 + 100
            // leaves 400 for the next step.
            hodiny.zapocti(k.ms);
        }
    }
}

// A player that plays along one row and takes the given times, stopped as
// the runner stops it once a time is past its limit; it keeps what it was
// told before each move.
class Hodinovy : public zapas::Hrac {
  public:
    Hodinovy(std::optional<Casomira> kontrola, int rada, std::vector<long> casy)
        : kontrola_(kontrola), rada_(rada), casy_(std::move(casy)) {}
    // The game puts this name in its reason for a loss, as in "crosses (clock) lose".
    std::string jmeno() const override { return "clock"; }
    // With nullopt the game falls back on the turn time of its own settings, with no match time.
    std::optional<Casomira> casomira() const override { return kontrola_; }
    // No real time passes: the answer only reports the scripted time for this move, so the clock
    // arithmetic is exact and the test does not depend on the machine's speed.
    zapas::Odpoved tahni(const zapas::Deska &, const zapas::Dotaz &dotaz) override {
        dotazy.push_back({dotaz.zbyva_ms, dotaz.limit_ms});
        zapas::Odpoved odpoved;
        // The push above has already counted this move, so the first move reads casy_[0]. A game
        // that asks for more moves than were scripted makes at() throw.
        const long ms = casy_.at(dotazy.size() - 1);
        if (ms > dotaz.limit_ms) {
            odpoved.druh = zapas::Odpoved::CAS;
            odpoved.duvod = "no move within " + std::to_string(dotaz.limit_ms) + " ms";
            // A stopped move reports the limit as its time, not the scripted time: 1300 ms against
            // a limit of 1200 reports 1200.
            odpoved.ms = dotaz.limit_ms;
            return odpoved;
        }
        // The first coordinate follows the move count from 0 and the second stays fixed, so the
        // fifth move completes five in a row.
        odpoved.tah = {static_cast<int>(dotazy.size()) - 1, rada_};
        odpoved.ms = ms;
        return odpoved;
    }
    std::vector<std::pair<long, long>> dotazy; // time_left and limit before each move

  private:
    std::optional<Casomira> kontrola_;
    int rada_;
    std::vector<long> casy_;
};

// Two scripted players meet in a real game, one with its own time control and one without. Their
// rows, 0 and 5, are far enough apart that neither blocks the other, so the first player wins on
// its fifth move unless the clock stops it.
TEST(TimeRules, TheGameKeepsEachPlayersOwnClockAndTheGamesForOneWithout) {
    zapas::Nastaveni nastaveni;
    nastaveni.tah_ms = 3000; // for a player without a time control of its own
    {
        // Five times for the five moves that win. The other player needs only four, as the game
        // ends before its fifth.
        Hodinovy a(Casomira{2000, 10000, 500, 0}, 0, {1500, 2000, 1000, 0, 100});
        Hodinovy b(std::nullopt, 5, {10, 10, 10, 10});
        // The first player in the array plays crosses and moves first.
        zapas::Hrac *hraci[2] = {&a, &b};
        const zapas::Hra hra = zapas::hraj(hraci, {}, nastaveni);
        EXPECT_EQ(hra.vitez, 'x');
        // 10000; 10000 - 1500 + 500; 9000 - 2000 + 500; 7500 - 1000 + 500; 7000 + 500.
        EXPECT_EQ(a.dotazy,
                  (std::vector<std::pair<long, long>>{
                      {10000, 2000}, {9000, 2000}, {7500, 2000}, {7000, 2000}, {7500, 2000}}));
        // The parentheses matter: this builds four equal pairs, one for each move the second
        // player was asked for. The other player's increments and spent time leave no trace in
        // them.
        EXPECT_EQ(b.dotazy, (std::vector<std::pair<long, long>>(4, {NIC, 3000})));
    }
    {
        // 1 s a move and 0.2 s of grace: 1150 ms is played, 1300 ms is not.
        Hodinovy a(Casomira{1000, 0, 0, 200}, 0, {1150, 1300});
        Hodinovy b(std::nullopt, 5, {10, 10});
        zapas::Hrac *hraci[2] = {&a, &b};
        const zapas::Hra hra = zapas::hraj(hraci, {}, nastaveni);
        EXPECT_EQ(hra.vitez, 'o');
        EXPECT_EQ(hra.prohra, zapas::Odpoved::CAS);
        // The side and the player's name come from the game, the rest is the player's own duvod.
        // The 1200 is the turn time with the tolerance, 1000 + 200.
        EXPECT_EQ(hra.duvod, "crosses (clock) lose: no move within 1200 ms");
        EXPECT_EQ(a.dotazy, (std::vector<std::pair<long, long>>(2, {NIC, 1200})));
        // One move from each player; the late second move of crosses is not among the moves
        // played.
        EXPECT_EQ(hra.tahy.size(), 2u);
    }
}

TEST(EngineSettingParts, TimeControlsInSecondsAreReadToTheMillisecond) {
    struct Tc {
        const char *text;
        bool dobre;
        // Expected milliseconds, in the order of the text: MATCH/TURN+INCREMENT.
        long zapas, tah, pridavek;
    };
    // The accepted and refused rows meet at the bounds: a match of 2147483.647 s is the longest
    // read and one millisecond more is refused, and a turn of 86400 s is read while 86400.001 is
    // not.
    const std::vector<Tc> pripady = {
        {"180/5+2", true, 180000, 5000, 2000},
        {"0/5", true, 0, 5000, 0},
        {"10/0.5+0.25", true, 10000, 500, 250},
        {"0.001/0.001", true, 1, 1, 0},
        {"2147483.647/86400", true, 2147483647, 86400000, 0},
        {"2147483.648/1", false, 0, 0, 0},
        {"1/86400.001", false, 0, 0, 0},
        {"10/0", false, 0, 0, 0},  // a move needs some time
        {"0/5+1", false, 0, 0, 0}, // an increment adds to a match time
        {"5", false, 0, 0, 0},     // no turn time
        {"10/5+", false, 0, 0, 0},
        {"10/5.+1", false, 0, 0, 0},
        {"10/5.0001", false, 0, 0, 0}, // finer than a millisecond
        {"-1/5", false, 0, 0, 0},
        {"10/ 5", false, 0, 0, 0},
        {"1e3/5", false, 0, 0, 0},
    };
    for (const Tc &p : pripady) {
        SCOPED_TRACE(p.text);
        // No accepted time is negative, so -7 still being there shows that nothing was written.
        long zapas = -7, tah = -7, pridavek = -7;
        // The local variable zapas does not get in the way here: a name before :: is looked up
        // only among namespaces, types and templates.
        EXPECT_EQ(zapas::precti_tc(p.text, zapas, tah, pridavek), p.dobre);
        if (p.dobre) {
            EXPECT_EQ(zapas, p.zapas);
            EXPECT_EQ(tah, p.tah);
            EXPECT_EQ(pridavek, p.pridavek);
        } else {
            EXPECT_EQ(zapas, -7); // untouched
        }
    }
}

TEST(EngineSettingParts, CommandsSplitOnBlanksWithQuotesKeptWhole) {
    // Quotes group characters but do not end a word, so pre'fix'ed is one word. A pair with
    // nothing inside still makes an empty word, and a quote of the other kind inside a quoted part
    // is plain text.
    const std::vector<std::pair<std::string, std::vector<std::string>>> dobre = {
        {"wine pbrain-x.exe", {"wine", "pbrain-x.exe"}},
        {"  a\t b  ", {"a", "b"}},
        {"run 'two words' \"and 'these'\"", {"run", "two words", "and 'these'"}},
        {"x ''", {"x", ""}},
        {"pre'fix'ed", {"prefixed"}},
    };
    for (const auto &[text, slova] : dobre) {
        SCOPED_TRACE(text);
        std::vector<std::string> vysledek;
        EXPECT_TRUE(zapas::rozdel_prikaz(text, vysledek));
        EXPECT_EQ(vysledek, slova);
    }
    // Refused are texts without a single word and texts with a quote left open; in the last one
    // the ' does not close the ".
    for (const std::string text : {"", "   ", "a 'b", "\"", "a \"b'"}) {
        SCOPED_TRACE(text);
        std::vector<std::string> vysledek;
        EXPECT_FALSE(zapas::rozdel_prikaz(text, vysledek));
    }
}

TEST(EngineSettingParts, EachKeyIsReadAndABadOneSaysWhy) {
    zapas::VolbyEnginu v;
    // ASSERT, because the field checks below mean nothing if the words were refused.
    ASSERT_EQ(
        zapas::precti_volby_enginu({"cmd=wine 'my brain.exe'", "arg=--x y", "name=Wi", "dir=/tmp",
                                    "tc=60/2+1", "tolerance=250", "memory=64", "proto=pipe",
                                    "info=caution=1", "info=style=a b", "restart=off"},
                                   false, v),
        "");
    // cmd= is split into words with its quotes removed, while arg= adds its whole value as one
    // word, blank included.
    EXPECT_EQ(v.prikaz, (std::vector<std::string>{"wine", "my brain.exe", "--x y"}));
    EXPECT_EQ(v.jmeno, "Wi");
    EXPECT_EQ(v.adresar, "/tmp");
    EXPECT_EQ(v.zapas_ms, 60000);
    EXPECT_EQ(v.tah_ms, 2000);
    EXPECT_EQ(v.pridavek_ms, 1000);
    EXPECT_EQ(v.tolerance_ms, 250);
    EXPECT_EQ(v.pamet_mb, 64);
    EXPECT_EQ(v.protokol, "pipe");
    EXPECT_EQ(v.restart, false);
    // The word is cut at its first = to get the key info, and the rest at its own first = to get
    // the pair. Pairs keep the order they were given in.
    EXPECT_EQ(v.info, (std::vector<std::pair<std::string, std::string>>{{"caution", "1"},
                                                                        {"style", "a b"}}));

    const std::string klice =
        " (keys: cmd, arg, name, dir, tc, tolerance, memory, proto, info, restart)";
    // A word that is not KEY=VALUE may be a plain engine put in the wrong place, so this hint also
    // says where those go. An unknown key gets the shorter list.
    const std::string bez_klice = " (keys: cmd, arg, name, dir, tc, tolerance, memory, proto, "
                                  "info, restart; plain engines go before --engine, or after --)";
    const std::string bez_klice_kazdy =
        " (keys: cmd, arg, name, dir, tc, tolerance, memory, "
        "proto, info, restart; plain engines go before --each, or after --)";
    // The words, whether they belong to --each, and the whole message expected. Messages are
    // compared in full, so a new key or a changed wording has to be changed here too. Most rows
    // start with a good cmd=a so that the word after it is the only thing to complain about.
    const std::vector<std::tuple<std::vector<std::string>, bool, std::string>> spatne = {
        {{"name=x"}, false, "--engine: no cmd=COMMAND"},
        {{"cmd=a", "colour=red"}, false, "--engine: unknown key \"colour\"" + klice},
        {{"cmd=a", "tc"}, false, "--engine: \"tc\" is not KEY=VALUE" + bez_klice},
        {{"cmd=a", "=5"}, false, "--engine: \"=5\" is not KEY=VALUE" + bez_klice},
        {{"tc=1/1", "./engine"}, true, "--each: \"./engine\" is not KEY=VALUE" + bez_klice_kazdy},
        {{"cmd=a 'b"},
         false,
         "--engine: cmd=a 'b: must be a command, its words split on blanks ('...' or \"...\" "
         "kept whole, each quote closed)"},
        {{"cmd=a", "cmd=b"}, false, "--engine: cmd=b: a second command for one engine"},
        {{"arg=x", "cmd=a"}, false, "--engine: arg=x: an argument comes after cmd="},
        {{"cmd=a", "name="}, false, "--engine: name=: must not be empty"},
        {{"cmd=a", "tc=5"},
         false,
         "--engine: tc=5: must be MATCH/TURN or MATCH/TURN+INCREMENT in seconds (up to 3 "
         "decimals; MATCH 0: none, then no increment; TURN from 0.001 to 86400), such as 180/5+2"},
        {{"cmd=a", "tolerance=-1"},
         false,
         "--engine: tolerance=-1: must be a whole number of ms from 0 to 86400000"},
        {{"cmd=a", "memory=1048577"},
         false,
         "--engine: memory=1048577: must be a whole number of MB from 0 to 1048576 (0: no "
         "limit)"},
        {{"cmd=a", "proto=tcp"}, false, "--engine: proto=tcp: must be file, pipe or auto"},
        {{"cmd=a", "restart=no"}, false, "--engine: restart=no: must be on or off"},
        {{"cmd=a", "info=Key=1"},
         false,
         "--engine: info=Key=1: must be KEY=VALUE, the key of a-z, 0-9 and _, the value on one "
         "line"},
        {{"cmd=a", "info=novalue"},
         false,
         "--engine: info=novalue: must be KEY=VALUE, the key of a-z, 0-9 and _, the value on "
         "one line"},
        {{"cmd=a", "info=k=a\nb"},
         false,
         "--engine: info=k=a\nb: must be KEY=VALUE, the key of a-z, 0-9 and _, the value on one "
         "line"},
        {{"cmd=a", "name=a\x1b"}, false, "--engine: name=a\x1b: holds a control character"},
        {{"cmd=a"}, true, "--each: cmd=a: names one engine: give it in its --engine"},
        {{"name=n"}, true, "--each: name=n: names one engine: give it in its --engine"},
        {{"tc=1/1", "size=3"}, true, "--each: unknown key \"size\"" + klice},
    };
    for (const auto &[slova, kazdy, zprava] : spatne) {
        SCOPED_TRACE(zprava);
        zapas::VolbyEnginu w;
        EXPECT_EQ(zapas::precti_volby_enginu(slova, kazdy, w), zprava);
    }
    // --each needs no command.
    zapas::VolbyEnginu kazdy;
    EXPECT_EQ(zapas::precti_volby_enginu({"tc=0/1", "memory=0"}, true, kazdy), "");
    EXPECT_EQ(kazdy.tah_ms, 1000);
}

// Equality compares the engines' settings only when both sides have them, which lets a series
// saved without settings still be recognised.
TEST(EngineSettingParts, ASeriesOfOtherSettingsIsAnotherSeriesAndAnOlderFileMatchesAny) {
    zapas::Serie a;
    a.enginy = {"x", "y"};
    a.nastaveni = {"proto=pipe tc=0/5000+0ms", "proto=pipe tc=0/5000+0ms"};
    zapas::Serie b = a;
    EXPECT_TRUE(a == b);
    // Only the second engine's settings change; one difference is enough to make it another
    // series.
    b.nastaveni[1] = "proto=pipe tc=10000/5000+500ms";
    EXPECT_FALSE(a == b);
    zapas::Serie starsi = a;
    starsi.nastaveni.clear();
    EXPECT_TRUE(a == starsi);
    EXPECT_TRUE(zapas::serie_z_json(zapas::json_serie(b)) == b);
    // The equality above would also hold if the settings had been lost on the way, as an empty
    // list matches, so they are compared directly too.
    EXPECT_EQ(zapas::serie_z_json(zapas::json_serie(b)).nastaveni, b.nastaveni);
    // A series without settings is written without the key, not with an empty list.
    EXPECT_FALSE(zapas::json_serie(starsi).contains("engine_settings"));
}

} // namespace
