// What fixes a series: two series are one exactly when nothing is found
// between them, and what is found is said in words, the first difference in
// the order of the fields.
#include "serie/serie.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Both sides of every comparison start from this series, so the one edit a case makes is the only
// difference between them. Fields not set here keep their defaults, which the expected texts show:
// size 20, draw limit 400, five or more.
zapas::Serie zaklad() {
    zapas::Serie s;
    s.enginy = {"alpha", "beta"};
    s.her_na_dvojici = 4;
    s.zahajeni = {{{10, 10}}, {{9, 9}, {10, 11}}};
    s.nastaveni = {"proto=file tc=0/5000+0ms", "proto=pipe tc=0/5000+0ms"};
    // 64 characters is the length of a SHA-256 in hex. The expected message quotes just the first
    // 16, so the two contents must differ within those to be told apart in words.
    s.otisky = {std::string(64, 'a'), std::string(64, 'b')};
    s.soubory = {"/opt/alpha", "/opt/beta"};
    return s;
}

TEST(SeriesIdentity, EachFieldThatFixesASeriesIsFoundAndSaidInWords) {
    struct Pripad {
        const char *co;
        // Edits the second series in place; the first stays as built.
        std::function<void(zapas::Serie &)> zmena;
        std::string rozdil; // "" for the same series
    };
    // Expected texts give the unchanged value first and the edited one second, and index 1 is
    // called engine B. With one setting popped, the counts are 2 and 1, so the whole lists are
    // quoted instead of one engine's setting.
    const std::vector<Pripad> pripady = {
        {"nothing", [](zapas::Serie &) {}, ""},
        {"the size", [](zapas::Serie &s) { s.rozmer = 15; }, "the board size (--size): 20 and 15"},
        {"the engines", [](zapas::Serie &s) { s.enginy[1] = "gamma"; },
         "the engines: alpha, beta and alpha, gamma"},
        {"the kind", [](zapas::Serie &s) { s.druh = zapas::DruhTurnaje::GAUNTLET; },
         "the kind of tournament"},
        {"the games", [](zapas::Serie &s) { s.her_na_dvojici = 6; },
         "the games per pairing: 4 and 6"},
        {"an opening",
         [](zapas::Serie &s) {
             std::vector<zapas::Zahajeni> zahajeni(s.zahajeni.begin(), s.zahajeni.end());
             // Moves the first stone of the second opening from (9, 9) to (8, 9). The number of
             // openings and their lengths stay equal, so only a comparison of the coordinates can
             // find it.
             zahajeni[1][0] = {8, 9};
             s.zahajeni = zahajeni;
         },
         "the openings"},
        {"the rule", [](zapas::Serie &s) { s.pravidlo = zapas::Pravidlo::PRESNE_PET; },
         "the rule: five or more and exactly five"},
        {"the opening rule",
         [](zapas::Serie &s) { s.pravidlo_zahajeni = zapas::PravidloZahajeni::SWAP2; },
         "the opening rule"},
        {"the draw", [](zapas::Serie &s) { s.remiza = 375; },
         "the draw limit (--draw-at): 400 and 375"},
        {"a setting", [](zapas::Serie &s) { s.nastaveni[1] = "proto=pipe tc=0/100+0ms"; },
         "the settings of engine B: proto=pipe tc=0/5000+0ms and proto=pipe tc=0/100+0ms"},
        {"the settings' count", [](zapas::Serie &s) { s.nastaveni.pop_back(); },
         "the engines' settings: proto=file tc=0/5000+0ms, proto=pipe tc=0/5000+0ms and "
         "proto=file tc=0/5000+0ms"},
        {"a content", [](zapas::Serie &s) { s.otisky[0] = std::string(64, 'c'); },
         "the content of engine A (alpha): sha256 aaaaaaaaaaaaaaaa (/opt/alpha) and sha256 "
         "cccccccccccccccc (/opt/alpha)"},
        // A series saved before the settings or the contents were kept
        // matches any; where an engine lies is no part of a series.
        {"no settings kept", [](zapas::Serie &s) { s.nastaveni.clear(); }, ""},
        {"no contents kept", [](zapas::Serie &s) { s.otisky.clear(), s.soubory.clear(); }, ""},
        {"the paths",
         [](zapas::Serie &s) {
             s.soubory = {"/home/a", "/home/b"};
         },
         ""},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.co);
        // A fresh pair for each case, so edits do not add up.
        const zapas::Serie a = zaklad();
        zapas::Serie b = zaklad();
        p.zmena(b);
        EXPECT_EQ(zapas::rozdil_serii(a, b), p.rozdil);
        EXPECT_EQ(a == b, p.rozdil.empty());
        // Asked both ways round because a case may clear a list in b alone: missing settings must
        // match whichever side lacks them.
        EXPECT_EQ(b == a, p.rozdil.empty());
    }
}

} // namespace
