// The opening rules as rows of a table and their exchange as the game plays
// it, with players in the test's own process: what each player is asked
// (the rule's command, the stones so far, the colour it holds), what the
// game makes of the answers, and the stones a game of the rule can hold
// when its exchange is over. The steps of swap2 are written here as data.
#include "hra/hra.h"
#include "hra/hrac.h"
#include "hra/pravidla_zahajeni.h"
#include "pevna_vymena.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

using zapas::Pole;

// A player answering the exchange from a list, and moves in the game from
// another; it keeps what it was asked.
class Scenar : public zapas::Hrac {
  public:
    Scenar(std::string jmeno, std::deque<zapas::OdpovedVymeny> navrhy, std::deque<Pole> tahy)
        : jmeno_(std::move(jmeno)), navrhy_(std::move(navrhy)), tahy_(std::move(tahy)) {}
    std::string jmeno() const override { return jmeno_; }
    zapas::Odpoved tahni(const zapas::Deska &, const zapas::Dotaz &) override {
        zapas::Odpoved odpoved;
        odpoved.tah = tahy_.front();
        tahy_.pop_front();
        return odpoved;
    }
    zapas::OdpovedVymeny navrhni(const zapas::PopisZahajeni &pravidlo,
                                 const std::vector<Pole> &kameny,
                                 const zapas::Dotaz &dotaz) override {
        dotazy.push_back({pravidlo.prikaz, kameny, dotaz.strana});
        zapas::OdpovedVymeny odpoved = navrhy_.front();
        navrhy_.pop_front();
        return odpoved;
    }
    struct Dotaz {
        std::string prikaz;
        std::vector<Pole> kameny;
        char strana;
        bool operator==(const Dotaz &jiny) const {
            return prikaz == jiny.prikaz && kameny == jiny.kameny && strana == jiny.strana;
        }
    };
    std::vector<Dotaz> dotazy;

  private:
    std::string jmeno_;
    std::deque<zapas::OdpovedVymeny> navrhy_;
    std::deque<Pole> tahy_;
};

zapas::OdpovedVymeny pole(std::vector<Pole> p) {
    zapas::OdpovedVymeny odpoved;
    odpoved.pole = std::move(p);
    return odpoved;
}

zapas::OdpovedVymeny swap() {
    zapas::OdpovedVymeny odpoved;
    odpoved.prohodit = true;
    return odpoved;
}

TEST(OpeningRules, EachRuleIsARowFoundByTheNameItsFilesWrite) {
    using zapas::PravidloZahajeni;
    EXPECT_EQ(zapas::pravidlo_zahajeni_se_jmenem("none"), PravidloZahajeni::ZADNE);
    EXPECT_EQ(zapas::pravidlo_zahajeni_se_jmenem("swap2"), PravidloZahajeni::SWAP2);
    EXPECT_EQ(zapas::pravidlo_zahajeni_se_jmenem("swap5"), std::nullopt);
    EXPECT_EQ(zapas::pravidlo_zahajeni_se_jmenem("SWAP2"), std::nullopt);
    EXPECT_EQ(zapas::jmena_pravidel_zahajeni(), (std::vector<std::string>{"none", "swap2"}));
    EXPECT_FALSE(zapas::s_vymenou(PravidloZahajeni::ZADNE));
    EXPECT_TRUE(zapas::s_vymenou(PravidloZahajeni::SWAP2));
    EXPECT_STREQ(zapas::popis(PravidloZahajeni::SWAP2).prikaz, "SWAP2BOARD");
}

// Swap2 ends with 3 stones (SWAP at three), 4 (white stays), 5 (SWAP at
// five) or 6 (white stays at five), and is lost at 0, 3 or 5 stones, where
// a player is asked. One or two stones, or seven, no swap2 game holds.
TEST(OpeningRules, ASwap2GameHoldsTheStonesItsExchangeCanEndOrBeLostWith) {
    const std::set<size_t> mozne = {0, 3, 4, 5, 6};
    const zapas::PopisZahajeni &swap2 = zapas::popis(zapas::PravidloZahajeni::SWAP2);
    for (size_t n = 0; n <= 8; ++n)
        EXPECT_EQ(zapas::kamenu_vymeny(swap2, n), mozne.count(n) == 1) << n << " stones";
    EXPECT_FALSE(zapas::kamenu_vymeny(zapas::popis(zapas::PravidloZahajeni::ZADNE), 0));
}

// The longest exchange: the first player proposes, the second places two,
// and the first stays white with one more. Each is asked with the stones
// in their order and the colour it holds then; the game opens with all six
// and the second player, holding black, moves first.
TEST(Exchange, EachPlayerIsAskedWithTheStonesSoFarAndTheColourItHolds) {
    const std::vector<Pole> tri = {{7, 7}, {8, 7}, {9, 9}};
    const std::vector<Pole> dva = {{8, 8}, {8, 6}};
    Scenar a("a", {pole(tri), pole({{6, 8}})}, {{0, 0}});
    Scenar b("b", {pole(dva)}, {{0, 19}});
    zapas::Hrac *hraci[2] = {&a, &b};
    zapas::Nastaveni nastaveni;
    nastaveni.remiza = 7; // one move after the exchange
    const zapas::Hra hra = zapas::hraj(hraci, zapas::PravidloZahajeni::SWAP2, {}, nastaveni);
    std::vector<Pole> pet = tri;
    pet.insert(pet.end(), dva.begin(), dva.end());
    EXPECT_EQ(a.dotazy,
              (std::vector<Scenar::Dotaz>{{"SWAP2BOARD", {}, 'x'}, {"SWAP2BOARD", pet, 'o'}}));
    EXPECT_EQ(b.dotazy, (std::vector<Scenar::Dotaz>{{"SWAP2BOARD", tri, 'o'}}));
    EXPECT_TRUE(hra.prohozeno);
    EXPECT_EQ(hra.jmena[0], "b");
    EXPECT_EQ(hra.zahajeni, 6);
    ASSERT_EQ(hra.tahy.size(), 7u);
    EXPECT_EQ(hra.tahy[5].pole, (Pole{6, 8}));
    EXPECT_EQ(hra.tahy[6].pole, (Pole{0, 19})) << "b, now black, moves first in the game";
    EXPECT_EQ(hra.vymena, "a proposed 7,7 8,7 9,9; b placed 8,8 8,6; a stayed white with 6,8");
    EXPECT_EQ(hra.duvod, "7 stones: a draw");
}

// A wrong answer loses at once: the game holds the stones placed before
// it, and the player's colour is the one it held when asked.
TEST(Exchange, AWrongAnswerLosesWithTheStonesBeforeIt) {
    struct Pripad {
        const char *nazev;
        std::deque<zapas::OdpovedVymeny> a, b;
        int kamenu;
        char vitez;
        std::string duvod;
    };
    const std::vector<Pole> tri = {{7, 7}, {8, 7}, {9, 9}};
    const std::vector<Pripad> pripady = {
        {"SWAP at the first step",
         {swap()},
         {},
         0,
         'o',
         "crosses (a) lose in the swap2 exchange: answered SWAP where it must place three "
         "stones"},
        {"three cells at the second",
         {pole(tri)},
         {pole({{1, 1}, {2, 2}, {3, 3}})},
         3,
         'x',
         "circles (b) lose in the swap2 exchange: answered 3 swap2 cells, not 1 or 2 or SWAP"},
        {"a proposed stone twice",
         {pole({{7, 7}, {8, 7}, {7, 7}})},
         {},
         0,
         'o',
         "crosses (a) lose in the swap2 exchange: swap2 cell 7,7 is on an occupied cell"},
        {"two cells at the third",
         {pole(tri), pole({{1, 1}, {2, 2}})},
         {pole({{4, 4}, {5, 5}})},
         5,
         'x',
         "circles (a) lose in the swap2 exchange: answered 2 swap2 cells, not 1 or SWAP"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        Scenar a("a", p.a, {}), b("b", p.b, {});
        zapas::Hrac *hraci[2] = {&a, &b};
        const zapas::Hra hra =
            zapas::hraj(hraci, zapas::PravidloZahajeni::SWAP2, {}, zapas::Nastaveni{});
        EXPECT_EQ(hra.zahajeni, p.kamenu);
        EXPECT_EQ(hra.tahy.size(), static_cast<size_t>(p.kamenu));
        EXPECT_EQ(hra.vitez, p.vitez);
        EXPECT_EQ(hra.prohra, zapas::Odpoved::NEPLATNY);
        EXPECT_EQ(hra.duvod, p.duvod);
    }
}

// What an engine that knows no exchange answers, by the count of stones
// it is asked with: the bridge's rule, held by both the bridge and the
// manager.
TEST(Exchange, AnEngineWithoutAnExchangeProposesAtNoneAndPlaysAtThreeOrFive) {
    using spolecne::PevnaOdpoved;
    const PevnaOdpoved ocekavane[] = {PevnaOdpoved::NAVRH, PevnaOdpoved::ZADNA, PevnaOdpoved::ZADNA,
                                      PevnaOdpoved::TAH,   PevnaOdpoved::ZADNA, PevnaOdpoved::TAH,
                                      PevnaOdpoved::ZADNA};
    for (size_t n = 0; n < std::size(ocekavane); ++n)
        EXPECT_EQ(spolecne::pevna_odpoved(n), ocekavane[n]) << n << " stones";
}

} // namespace
