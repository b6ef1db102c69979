// Tournament schedules, their shares, and the tables made from results.
#include "serie/partie.h"
#include "serie/rozpis.h"
#include "vysledky/hodnoceni_serie.h"
#include "vysledky/prubezne.h"
#include "vysledky/souhrn.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

// A schedule written out as (crosses, circles, opening, pair), game by game.
using Radky = std::vector<std::tuple<int, int, int, int>>;

Radky radky(const std::vector<zapas::MistoRozvrhu> &rozpis) {
    Radky r;
    for (size_t i = 0; i < rozpis.size(); ++i) {
        EXPECT_EQ(rozpis[i].poradi, static_cast<int>(i));
        r.emplace_back(rozpis[i].krizky, rozpis[i].kolecka, rozpis[i].zahajeni, rozpis[i].par_her);
    }
    return r;
}

TEST(Tournament, SchedulesPairEveryEngineAndSwapColoursOnEachOpening) {
    using zapas::DruhTurnaje;
    // Two engines, five games: the plain series, A on crosses in even games.
    EXPECT_EQ(radky(zapas::rozpis(DruhTurnaje::KAZDY_S_KAZDYM, 2, 5)),
              (Radky{{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 1, 1, 1}, {1, 0, 1, 1}, {0, 1, 2, 2}}));
    // Three engines, a round robin of four games a pairing: round by round.
    EXPECT_EQ(radky(zapas::rozpis(DruhTurnaje::KAZDY_S_KAZDYM, 3, 4)), (Radky{{0, 1, 0, 0},
                                                                              {1, 0, 0, 0},
                                                                              {0, 2, 0, 1},
                                                                              {2, 0, 0, 1},
                                                                              {1, 2, 0, 2},
                                                                              {2, 1, 0, 2},
                                                                              {0, 1, 1, 3},
                                                                              {1, 0, 1, 3},
                                                                              {0, 2, 1, 4},
                                                                              {2, 0, 1, 4},
                                                                              {1, 2, 1, 5},
                                                                              {2, 1, 1, 5}}));
    // A gauntlet of four: the first engine against each other one.
    EXPECT_EQ(
        radky(zapas::rozpis(DruhTurnaje::GAUNTLET, 4, 2)),
        (Radky{
            {0, 1, 0, 0}, {1, 0, 0, 0}, {0, 2, 0, 1}, {2, 0, 0, 1}, {0, 3, 0, 2}, {3, 0, 0, 2}}));
    // Counted another way: n engines, g games a pairing.
    for (int n = 2; n <= 7; ++n)
        for (int g : {1, 2, 6}) {
            EXPECT_EQ(zapas::rozpis(DruhTurnaje::KAZDY_S_KAZDYM, n, g).size(),
                      static_cast<size_t>(n * (n - 1) / 2 * g));
            EXPECT_EQ(zapas::rozpis(DruhTurnaje::GAUNTLET, n, g).size(),
                      static_cast<size_t>((n - 1) * g));
        }
}

TEST(Tournament, SharesSplitTheScheduleIntoWholePairs) {
    const auto rozpis = zapas::rozpis(zapas::DruhTurnaje::KAZDY_S_KAZDYM, 4, 10);
    for (int n : {1, 2, 3, 7, 100}) {
        std::multiset<int> vsechny;
        for (int k = 1; k <= n; ++k) {
            std::set<int> dvojice;
            for (const zapas::MistoRozvrhu &p : rozpis)
                if (zapas::v_dilu(p, {k, n})) vsechny.insert(p.poradi), dvojice.insert(p.par_her);
            // Both games of every pair land in the same share.
            for (const zapas::MistoRozvrhu &p : rozpis)
                EXPECT_EQ(zapas::v_dilu(p, {k, n}), dvojice.count(p.par_her) == 1);
        }
        EXPECT_EQ(vsechny.size(), rozpis.size()) << n;
        EXPECT_EQ(std::set<int>(vsechny.begin(), vsechny.end()).size(), rozpis.size()) << n;
    }
    // Share 2 of 3 of a plain series of 12 games: pairs 1 and 4.
    std::vector<int> druhy;
    for (const zapas::MistoRozvrhu &p : zapas::rozpis(zapas::DruhTurnaje::KAZDY_S_KAZDYM, 2, 12))
        if (zapas::v_dilu(p, {2, 3})) druhy.push_back(p.poradi);
    EXPECT_EQ(druhy, (std::vector<int>{2, 3, 8, 9}));
}

TEST(Tournament, ShareOptionsAreCheckedAndExplained) {
    EXPECT_EQ(zapas::precti_dil("2/3").k, 2);
    EXPECT_EQ(zapas::precti_dil("2/3").n, 3);
    EXPECT_EQ(zapas::precti_dil("1/1").n, 1);
    for (const char *spatne :
         {"", "2", "2/", "/3", "2/3x", "a/b", "-1/3", "+1/3", "2 /3", "99999999999/3"}) {
        SCOPED_TRACE(spatne);
        try {
            zapas::precti_dil(spatne);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(e.what(), "--shard " + std::string(spatne) + ": must be K/N, such as 2/3");
        }
    }
    for (const char *mimo : {"0/3", "4/3", "1/0"}) {
        SCOPED_TRACE(mimo);
        EXPECT_THROW(zapas::precti_dil(mimo), std::runtime_error);
    }
    EXPECT_EQ(zapas::znacka(0), "A");
    EXPECT_EQ(zapas::znacka(25), "Z");
    EXPECT_EQ(zapas::znacka(26), "AA");
    EXPECT_EQ(zapas::znacka(27), "AB");
    EXPECT_EQ(zapas::znacka(52), "BA");
}

// A game of the schedule ending with the given winner, after the given
// thinking times of crosses and circles in turn (no opening).
zapas::OdehranaHra hra(const zapas::MistoRozvrhu &partie, char vitez, std::vector<long> casy,
                       zapas::Odpoved::Druh prohra = zapas::Odpoved::TAH) {
    zapas::OdehranaHra o{partie, {}};
    for (size_t i = 0; i < casy.size(); ++i)
        o.hra.tahy.push_back({{static_cast<int>(i), 0}, zapas::na_tahu(i), casy[i]});
    o.hra.vitez = vitez;
    o.hra.prohra = prohra;
    return o;
}

// The rating table of the games, as a series of this kind prints it.
std::string tabulka_hodnoceni(const std::vector<std::string> &jmena,
                              const std::vector<zapas::OdehranaHra> &hry,
                              zapas::DruhTurnaje druh = zapas::DruhTurnaje::KAZDY_S_KAZDYM,
                              int her_na_dvojici = 2) {
    zapas::Prubezne soucty(jmena);
    for (const zapas::OdehranaHra &o : hry) soucty.pridej(o);
    return zapas::tabulka_hodnoceni(soucty.statistiky(),
                                    zapas::hodnoceni(druh, her_na_dvojici, soucty), soucty);
}

TEST(Tournament, TablesSumEachEnginesGamesAndFillTheCrosstable) {
    const auto r = zapas::rozpis(zapas::DruhTurnaje::KAZDY_S_KAZDYM, 3, 2);
    // A-B: A wins both; A-C: a draw, C wins on A's timeout; B-C: B wins, C
    // loses by an illegal move as crosses.
    const std::vector<zapas::OdehranaHra> hry = {
        hra(r[0], 'x', {1, 2, 3}),  hra(r[1], 'o', {4, 5}),
        hra(r[2], 0, {6, 6, 6, 6}), hra(r[3], 'x', {7, 8}, zapas::Odpoved::CAS),
        hra(r[4], 'x', {9}),        hra(r[5], 'o', {}, zapas::Odpoved::NEPLATNY),
    };
    const auto s = zapas::statistiky({"one", "two", "three"}, hry);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].jmeno, "A: one");
    EXPECT_EQ(s[2].jmeno, "C: three");
    // games, wins, losses, draws, timeouts, illegal, crashes, moves
    const std::vector<std::array<int, 8>> cekano = {
        {4, 2, 1, 1, 1, 0, 0, 2 + 1 + 2 + 1},
        {4, 2, 2, 0, 0, 0, 0, 1 + 1 + 1 + 0},
        {4, 1, 2, 1, 0, 1, 0, 2 + 1 + 0 + 0},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((std::array<int, 8>{s[i].her, s[i].vyher, s[i].proher, s[i].remiz,
                                      s[i].prekroceni_casu, s[i].neplatnych, s[i].padu, s[i].tahu}),
                  cekano[i]);
    }
    // A's times 1, 3, 5, 6, 6, 8: how many moves took each.
    EXPECT_EQ(s[0].casy, (std::map<long, long>{{1, 1}, {3, 1}, {5, 1}, {6, 2}, {8, 1}}));

    const auto k = zapas::krizova(3, hry);
    const auto wdl = [](const zapas::Skore &x) {
        return std::array<int, 3>{x.vyhry, x.remizy, x.prohry};
    };
    EXPECT_EQ(wdl(k[0][1]), (std::array<int, 3>{2, 0, 0}));
    EXPECT_EQ(wdl(k[1][0]), (std::array<int, 3>{0, 0, 2}));
    EXPECT_EQ(wdl(k[0][2]), (std::array<int, 3>{0, 1, 1}));
    EXPECT_EQ(wdl(k[2][1]), (std::array<int, 3>{0, 0, 2}));
    EXPECT_EQ(wdl(k[1][1]), (std::array<int, 3>{0, 0, 0}));

    const std::string tab = zapas::tabulka(s, true);
    EXPECT_NE(tab.find("| A: one                   |     4 |    2 |      1 |     1 |        1 |"
                       "       0 |       0 |        1.5 |       5.5 |      8 |"),
              std::string::npos)
        << tab;
    // The default layout: the three faults as timeouts/illegal/crashes.
    const std::string uzka = zapas::tabulka(s);
    EXPECT_NE(uzka.find("| A: one                   |     4 |    2 |      1 |     1 |    1/0/0 |"
                        "   1.5 |    5.5 |      8 |"),
              std::string::npos)
        << uzka;
    const std::string kriz = zapas::krizova_tabulka(s, k);
    EXPECT_NE(kriz.find("| A: one                   |           |     2-0-0 |     0-1-1 |"
                        "           2.5/4 |"),
              std::string::npos)
        << kriz;
    EXPECT_NE(kriz.find("| C: three                 |     1-1-0 |     0-0-2 |           |"),
              std::string::npos)
        << kriz;
    // Three engines: the joint ratings, A's score as it is.
    const std::string hodn = tabulka_hodnoceni({"one", "two", "three"}, hry);
    EXPECT_NE(hodn.find("| A: one                   |    2.5/4 |    62.5 |"), std::string::npos)
        << hodn;
    EXPECT_NE(hodn.find("elo: joint maximum-likelihood ratings over all games (Bradley-Terry, a "
                        "draw half a win and half a loss), averaging 0; intervals from the pairs "
                        "of games\n"),
              std::string::npos)
        << hodn;
    // Each pairing's one pair, by its first engine's points: A won both
    // against B, drew and lost against C; B won both against C.
    EXPECT_NE(hodn.find("pairs of each pairing (LL, LD, DD/WL, WD, WW of the first engine): "
                        "A-B 0, 0, 0, 0, 1; A-C 0, 1, 0, 0, 0; B-C 0, 0, 0, 0, 1\n"),
              std::string::npos)
        << hodn;
    EXPECT_EQ(hodn.find("likelihood of superiority"), std::string::npos);
    EXPECT_NE(tabulka_hodnoceni({"one", "two", "three"}, hry, zapas::DruhTurnaje::GAUNTLET)
                  .find("the first engine at 0;"),
              std::string::npos);
}

TEST(Tournament, TheMedianMoveTimeComesFromHowManyMovesTookEachTime) {
    struct Pripad {
        std::map<long, long> casy; // ms: moves
        double median;
    };
    const Pripad pripady[] = {
        {{}, 0},
        {{{7, 1}}, 7},
        {{{5, 4}}, 5},                                       // 5 5 5 5
        {{{0, 1}, {1, 1}}, 0.5},                             // 0 1
        {{{2, 3}, {7, 1}, {10, 1}}, 2},                      // 2 2 [2] 7 10
        {{{1, 2}, {7, 1}, {10, 2}}, 7},                      // 1 1 [7] 10 10
        {{{1, 1}, {3, 1}, {5, 1}, {6, 2}, {8, 1}}, 5.5},     // 1 3 [5 6] 6 8
        {{{4, 2}, {9, 2}}, 6.5},                             // 4 [4 9] 9
        {{{4, 3}, {9, 1}}, 4},                               // 4 [4 4] 9
        {{{10, 1000000}, {20, 1000001}}, 20},                // the 1,000,001st of 2,000,001
        {{{10, 1000000}, {20, 1000000}}, 15},                // the 1,000,000th and the next
        {{{3, 1}, {2000000000L, 1}, {4000000000L, 1}}, 2e9}, // times beyond an int
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(testing::PrintToString(p.casy));
        EXPECT_EQ(zapas::median_casu(p.casy), p.median);
    }
}

TEST(Tournament, PairsOfTheFirstTwoEnginesAndTheTwoEngineTables) {
    const auto r = zapas::rozpis(zapas::DruhTurnaje::KAZDY_S_KAZDYM, 2, 9);
    // Pairs: A wins both; split; B wins both; A wins one and draws one; one
    // game of the fifth pair only (not counted).
    const std::vector<zapas::OdehranaHra> hry = {
        hra(r[0], 'x', {}), hra(r[1], 'o', {}), hra(r[2], 'x', {}),
        hra(r[3], 'x', {}), hra(r[4], 'o', {}), hra(r[5], 'x', {}),
        hra(r[7], 0, {}),   hra(r[6], 'x', {}), hra(r[8], 'x', {}),
    };
    EXPECT_EQ(zapas::dvojice(hry), (zapas::Dvojice{1, 0, 1, 1, 1}));
    const std::string hodn =
        tabulka_hodnoceni({"a", "b"}, hry, zapas::DruhTurnaje::KAZDY_S_KAZDYM, 9);
    // A: 5 wins, 1 draw, 3 losses: 1/2 (1 + erf(2/4)) = 76.0 %.
    EXPECT_NE(hodn.find("likelihood of superiority of A over B: 76.0 %"), std::string::npos)
        << hodn;
    const std::string sprt =
        zapas::popis_sprt({0, 50, 0.05, 0.05}, zapas::sprt({0, 50}, zapas::dvojice(hry)));
    // The pairs 1, 0, 1, 1, 1 fitted to the means 1/2 and 0.571463 (Elo 0 and
    // 50) by the largest likelihood, worked apart in 40 digits with mpmath:
    // the ratio is 0.0534591771935148, inside ln(0.05/0.95) = -2.944.
    EXPECT_EQ(sprt, "sprt elo0 0, elo1 50, alpha 0.05, beta 0.05: no decision yet, llr 0.053 "
                    "(bounds -2.944, 2.944)\n");
}

TEST(Tournament, RunningTotalsFollowTheGamesAsTheyFinishInAnyOrder) {
    const auto r = zapas::rozpis(zapas::DruhTurnaje::KAZDY_S_KAZDYM, 2, 6);
    // Games finish out of order, as under several jobs. Games 2k and 2k + 1
    // are pair k; in game 2k A has crosses, in 2k + 1 circles.
    struct Krok {
        int hra;
        char vitez;
        std::array<int, 3> skore_a; // A's wins, draws, losses so far
        zapas::Dvojice dvojice;     // complete pairs so far, by A's half-points 0..4
    };
    const Krok kroky[] = {
        {3, 'x', {0, 0, 1}, {0, 0, 0, 0, 0}}, // B wins with crosses
        {0, 'x', {1, 0, 1}, {0, 0, 0, 0, 0}}, // A wins with crosses
        {2, 'x', {2, 0, 1}, {0, 0, 1, 0, 0}}, // pair 1 complete: 1 of 2 points
        {5, 0, {2, 1, 1}, {0, 0, 1, 0, 0}},   // a draw
        {1, 'o', {3, 1, 1}, {0, 0, 1, 0, 1}}, // pair 0: A won both
        {4, 'o', {3, 1, 2}, {0, 1, 1, 0, 1}}, // B wins with circles: pair 2 gives A 1/2
    };
    const auto wdl = [](const zapas::Skore &x) {
        return std::array<int, 3>{x.vyhry, x.remizy, x.prohry};
    };
    zapas::Prubezne prubezne({"a", "b"});
    std::vector<zapas::OdehranaHra> dosud;
    int her = 0;
    for (const Krok &k : kroky) {
        dosud.push_back(hra(r[k.hra], k.vitez, {}));
        prubezne.pridej(dosud.back());
        ++her;
        EXPECT_EQ(prubezne.her(), her);
        EXPECT_EQ(wdl(prubezne.a_proti_b()), k.skore_a) << "after game " << k.hra;
        EXPECT_EQ(prubezne.dvojice(), k.dvojice) << "after game " << k.hra;
        EXPECT_EQ(zapas::dvojice(dosud), k.dvojice) << "after game " << k.hra;
    }
}

} // namespace
