// What the runner, the manager and the bridge share (spolecne): how a move is
// read from "tah.dat", how an engine's text is shown on a terminal and in one
// answer line of the pipe protocol, the board file and the five-in-a-row rule,
// and the seeded random numbers.
#include "support.h"

#include "los.h"
#include "spolecne.h"

#include <climits>

namespace {

TEST(Shared, TahDatIsReadAsScanfReadsTwoIntegersAndAComma) {
    struct Pripad {
        const char *text;
        bool tah;
        int x, y;
    };
    const std::vector<Pripad> pripady = {
        {"10,10", true, 10, 10},
        {"0,0", true, 0, 0},
        {"3,4\r\n", true, 3, 4},
        {"1,2\r\n", true, 1, 2},
        {"3,4,5", true, 3, 4},
        {"19,7 and more", true, 19, 7},
        {"-1,5", true, -1, 5},
        {"+3,+4", true, 3, 4},
        {"25,3", true, 25, 3},
        {" 3,4", true, 3, 4},
        {"\t\r\n 3,\n 4", true, 3, 4},
        {"5,0000000005", true, 5, 5},
        {"0000000000000000000007,8", true, 7, 8},
        {"2147483647,-2147483648", true, INT_MAX, INT_MIN},
        {"2147483648,1", false, 0, 0},
        {"1,-2147483649", false, 0, 0},
        {"1,99999999999999999999999", false, 0, 0},
        {"", false, 0, 0},
        {"10", false, 0, 0},
        {"10,", false, 0, 0},
        {",10", false, 0, 0},
        {"a,b", false, 0, 0},
        {"3 ,4", false, 0, 0},
        {"- 3,4", false, 0, 0},
        {"3,+", false, 0, 0},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.text);
        int x = -9, y = -9;
        EXPECT_EQ(spolecne::precti_tah(p.text, x, y), p.tah);
        if (p.tah) {
            EXPECT_EQ(x, p.x);
            EXPECT_EQ(y, p.y);
        } else {
            EXPECT_EQ(x, -9) << "a refused text leaves the move alone";
        }
    }
}

TEST(Shared, AnEnginesTextIsShownWithItsControlBytesEscaped) {
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"plain text 1,2", "plain text 1,2"},
        {"a\r\nresult: fake\n", "a\\r\\nresult: fake\\n"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"tab\there\x7f", "tab\\there\\x7f"},
        {"\xc4\x8d"
         "esky \xe2\x82\xac",
         "\xc4\x8d"
         "esky \xe2\x82\xac"}, // UTF-8 stays
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b"
         "31m"}, // a C1 control
        {"\x9b"
         "31m",
         "\\x9b"
         "31m"},                             // a lone byte
        {"\xc4", "\\xc4"},                   // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},          // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"}, // a surrogate
        {"back\\slash", "back\\slash"},
    };
    for (const auto &[text, ukazany] : pripady) {
        SCOPED_TRACE(ukazany);
        EXPECT_EQ(spolecne::bezpecny_text(text), ukazany);
        EXPECT_EQ(spolecne::bezpecny_text(ukazany), ukazany) << "escaped twice";
    }
}

// One answer line of the pipe protocol escapes only what would break the
// line or the terminal's state: control bytes and DEL; other bytes stay.
TEST(Shared, AnAnswerLineEscapesControlBytesOnly) {
    const std::vector<std::pair<std::string, std::string>> pripady = {
        {"plain text 1,2", "plain text 1,2"},
        {"a\r\nresult: fake\n", "a\\r\\nresult: fake\\n"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"tab\there\x7f", "tab\\x09here\\x7f"},
        {"\xc4\x8d"
         "esky \xe2\x82\xac",
         "\xc4\x8d"
         "esky \xe2\x82\xac"},
        {"\xc2\x9b"
         "31m \x9b \xc4",
         "\xc2\x9b"
         "31m \x9b \xc4"}, // bytes above 127 as they are
        {"back\\slash", "back\\slash"},
    };
    for (const auto &[text, radek] : pripady) {
        SCOPED_TRACE(radek);
        EXPECT_EQ(spolecne::citelny_radek(text), radek);
    }
}

TEST(Shared, TheBoardFileIsTwentyRowsOfTwentyCellsWithTheLineEndAsked) {
    const Kresba kresba = s_kameny({{0, 0, 'x'}, {19, 0, 'o'}, {3, 7, 'x'}, {19, 19, 'o'}});
    for (const std::string konec : {"\r\n", "\n"}) {
        SCOPED_TRACE(konec.size() == 2 ? "CR LF" : "LF");
        EXPECT_EQ(spolecne::soubor_plochy([&](int x, int y) { return kresba[y][x]; }, konec),
                  soubor_plochy(kresba, konec));
    }
}

// The line through a cell, as far as the stone runs; a stone about to be put
// on an empty cell counts as there.
TEST(Shared, FiveOrMoreThroughACellAlongTheFourLines) {
    struct Pripad {
        const char *popis;
        std::vector<Kamen> kameny;
        spolecne::Pole pole;
        bool jen_petka;
        size_t delka; // 0: no line
    };
    const std::vector<Pripad> pripady = {
        {"four", {{3, 4, 'x'}, {4, 4, 'x'}, {5, 4, 'x'}, {6, 4, 'x'}}, {6, 4}, false, 0},
        {"four and the cell about to be played",
         {{3, 4, 'x'}, {4, 4, 'x'}, {6, 4, 'x'}, {7, 4, 'x'}},
         {5, 4},
         false,
         5},
        {"five down",
         {{2, 0, 'o'}, {2, 1, 'o'}, {2, 2, 'o'}, {2, 3, 'o'}, {2, 4, 'o'}},
         {2, 0},
         false,
         5},
        {"six on a diagonal to the edge",
         {{14, 14, 'x'}, {15, 15, 'x'}, {16, 16, 'x'}, {17, 17, 'x'}, {18, 18, 'x'}, {19, 19, 'x'}},
         {16, 16},
         false,
         6},
        {"six, exactly five asked",
         {{14, 14, 'x'}, {15, 15, 'x'}, {16, 16, 'x'}, {17, 17, 'x'}, {18, 18, 'x'}, {19, 19, 'x'}},
         {16, 16},
         true,
         0},
        {"five on the rising diagonal",
         {{10, 10, 'o'}, {11, 9, 'o'}, {12, 8, 'o'}, {13, 7, 'o'}, {14, 6, 'o'}},
         {12, 8},
         true,
         5},
        {"broken by the other side",
         {{0, 19, 'x'}, {1, 19, 'x'}, {2, 19, 'o'}, {3, 19, 'x'}, {4, 19, 'x'}, {5, 19, 'x'}},
         {1, 19},
         false,
         0},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        const Kresba kresba = s_kameny(p.kameny);
        const char kamen = p.kameny.front().znak;
        const auto bunka = [&](spolecne::Pole q) {
            return q == p.pole ? kamen : kresba[q.y][q.x] == '-' ? '-' : kresba[q.y][q.x];
        };
        const auto rada = spolecne::petka(p.pole, spolecne::ROZMER, bunka,
                                          *spolecne::pravidlo_petky(p.jen_petka ? 1 : 0));
        EXPECT_EQ(rada.size(), p.delka);
        for (const spolecne::Pole q : rada)
            EXPECT_TRUE(q == p.pole || kresba[q.y][q.x] == kamen) << q.x << "," << q.y;
    }
}

// SplitMix64's published outputs for the seed 1234567 (Rosetta Code,
// "Pseudo-random numbers/Splitmix64").
constexpr uint64_t SPLITMIX_1234567[] = {6457827717110365317u, 3203168211198807973u,
                                         9817491932198370423u, 4593380528125082431u,
                                         16408922859458223821u};

TEST(Shared, TheGeneratorIsSplitMix64) {
    spolecne::Los los(1234567);
    for (const uint64_t vystup : SPLITMIX_1234567) EXPECT_EQ(los.dalsi(), vystup);
    // Opening N's generator starts from output N of the seed's: its first
    // output is SplitMix64's first from that state, worked in Python from the
    // published steps (add 0x9e3779b97f4a7c15; z ^= z >> 30, z *=
    // 0xbf58476d1ce4e5b9; z ^= z >> 27, z *= 0x94d049bb133111eb; z ^= z >> 31).
    const uint64_t prvni[] = {9709514789577493705u, 952087129823636507u, 16014380895777171601u,
                              15376503898215986641u, 10241759025308164907u};
    for (uint64_t n = 0; n < 5; ++n)
        EXPECT_EQ(spolecne::Los::pro_zahajeni(1234567, n).dalsi(), prvni[n]) << n;
}

TEST(Shared, TheBoundedDrawRejectsTheOutputsPastTheLastWholeMultiple) {
    // Below 8 and below 10 none of these outputs is rejected (2^64 mod 10 is
    // 6: only the last six values are): the remainders, by hand.
    spolecne::Los osm(1234567), deset(1234567);
    for (const uint64_t zbytek : {5u, 5u, 7u, 7u, 5u}) EXPECT_EQ(osm.pod(8), zbytek);
    for (const uint64_t zbytek : {7u, 3u, 3u, 1u, 1u}) EXPECT_EQ(deset.pod(10), zbytek);
    // Below 2^63 + 1 the outputs from 2^63 + 1 on are rejected: the third
    // and the fifth output are drawn again.
    spolecne::Los pulka(1234567);
    const uint64_t n = (uint64_t{1} << 63) + 1;
    EXPECT_EQ(pulka.pod(n), SPLITMIX_1234567[0]);
    EXPECT_EQ(pulka.pod(n), SPLITMIX_1234567[1]);
    EXPECT_EQ(pulka.pod(n), SPLITMIX_1234567[3]);
    EXPECT_EQ(pulka.dalsi(), SPLITMIX_1234567[4]);
    spolecne::Los jedna(1234567);
    EXPECT_EQ(jedna.pod(1), 0u);
}

} // namespace
