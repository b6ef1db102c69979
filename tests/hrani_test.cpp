// Playing series and tournaments in-process, with players that are plain
// objects: the whole schedule, its shares merged, a resumed series, and the
// sequential test stopping early.
#include "support.h"

#include "serie/hrani.h"
#include "serie/partie.h"
#include "serie/slouceni.h"
#include "vysledky/stranka_souhrnu.h"
#include "zaznamy/zaznamy_serie.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/eventfd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A player with fixed rules: with silny (strong), it completes its own five
// when it can and blocks the opponent's; otherwise it plays the first empty
// cell of its row (then the rows after it).
class Pravidla : public zapas::Hrac {
  public:
    Pravidla(std::string jmeno, int rada, bool silny)
        : jmeno_(std::move(jmeno)), rada_(rada), silny_(silny) {}
    std::string jmeno() const override { return jmeno_; }
    zapas::Odpoved tahni(const zapas::Deska &deska, const zapas::Dotaz &dotaz) override {
        const char strana = dotaz.strana;
        zapas::Odpoved odpoved;
        odpoved.ms = rada_;
        if (silny_)
            for (const char kdo : {strana, strana == 'x' ? 'o' : 'x'})
                for (int y = 0; y < zapas::ROZMER; ++y)
                    for (int x = 0; x < zapas::ROZMER; ++x) {
                        zapas::Deska zkouska = deska;
                        if (zkouska[{x, y}] != '-') continue;
                        zkouska[{x, y}] = kdo;
                        if (!zapas::petka(zkouska, {x, y}).empty()) {
                            odpoved.tah = {x, y};
                            return odpoved;
                        }
                    }
        for (int k = 0; k < zapas::ROZMER * zapas::ROZMER; ++k) {
            const zapas::Pole p{k % zapas::ROZMER, (rada_ + k / zapas::ROZMER) % zapas::ROZMER};
            if (deska[p] == '-') {
                odpoved.tah = p;
                return odpoved;
            }
        }
        odpoved.druh = zapas::Odpoved::VZDAL;
        return odpoved;
    }

  private:
    std::string jmeno_;
    int rada_;
    bool silny_;
};

// A player of fixed rules whose answers vary with the stones on the board:
// its time, a message now and then, and (by its engine) a timeout or an
// illegal move at one count of stones, so that every column of the tables
// has something to count.
class Pestry : public zapas::Hrac {
  public:
    Pestry(std::unique_ptr<zapas::Hrac> hrac, int engine)
        : hrac_(std::move(hrac)), engine_(engine) {}
    std::string jmeno() const override { return hrac_->jmeno(); }
    zapas::Odpoved tahni(const zapas::Deska &deska, const zapas::Dotaz &dotaz) override {
        zapas::Odpoved odpoved = hrac_->tahni(deska, dotaz);
        const int kamenu = deska.kamenu();
        odpoved.ms = (kamenu * 7 + engine_) % 11;
        if (kamenu % 5 == 0) odpoved.zprava = "at " + std::to_string(kamenu);
        for (int k = 0; engine_ == 1 && kamenu == 7 && k < zapas::ROZMER * zapas::ROZMER; ++k)
            if (deska[{k % zapas::ROZMER, k / zapas::ROZMER}] != '-') // an occupied cell
                odpoved.tah = {k % zapas::ROZMER, k / zapas::ROZMER};
        if (engine_ == 2 && kamenu == 13) odpoved.druh = zapas::Odpoved::CAS;
        return odpoved;
    }

  private:
    std::unique_ptr<zapas::Hrac> hrac_;
    int engine_;
};

class SeriesRunner : public ::testing::Test {
  protected:
    // Engines: "strong" (row 0), "weak" (row 3), "other" (row 16, strong).
    zapas::ZadaniSerie zadani(int enginu, int her, int zahajeni = 8) {
        zapas::ZadaniSerie z;
        const std::vector<std::string> jmena = {"strong", "weak", "other"};
        z.serie.enginy.assign(jmena.begin(), jmena.begin() + enginu);
        z.serie.her_na_dvojici = her;
        for (int k = 0; k < zahajeni; ++k)
            z.serie.zahajeni.push_back(zapas::nahodne_zahajeni(4, 100, static_cast<uint64_t>(k)));
        z.novy_hrac = [](int i, const fs::path &,
                         const fs::path &) -> std::unique_ptr<zapas::Hrac> {
            const int rada[] = {0, 3, 16};
            return std::make_unique<Pravidla>(i == 0   ? "strong"
                                              : i == 1 ? "weak"
                                                       : "other",
                                              rada[i], i != 1);
        };
        z.pracovni = adresar_.cesta();
        z.her_naraz = 2;
        return z;
    }
    // All the tables of the totals, as printed.
    static std::string tabulky(const zapas::Prubezne &soucty) {
        const auto &s = soucty.statistiky();
        return zapas::tabulka(s) + zapas::krizova_tabulka(s, soucty.krizova()) +
               zapas::tabulka_hodnoceni(
                   s, zapas::hodnoceni(zapas::DruhTurnaje::KAZDY_S_KAZDYM, 2, soucty), soucty);
    }
    static std::string tabulky(const zapas::Serie &serie,
                               const std::vector<zapas::OdehranaHra> &hry) {
        zapas::Prubezne soucty(serie.enginy);
        for (const zapas::OdehranaHra &o : hry) soucty.pridej(o);
        return tabulky(soucty);
    }
    // The games of a store, read back.
    static std::vector<zapas::OdehranaHra> nactene(const zapas::SkladHer &sklad) {
        std::vector<zapas::OdehranaHra> hry;
        sklad.projdi([&](const zapas::OdehranaHra &o) { hry.push_back(o); });
        return hry;
    }
    std::string slozka(const std::string &jmeno) {
        const std::string cesta = adresar_.soubor(jmeno);
        fs::create_directories(cesta);
        return cesta;
    }
    Adresar adresar_;
};

TEST_F(SeriesRunner, ARoundRobinPlaysEveryGameOfTheScheduleAndSavesIt) {
    zapas::ZadaniSerie z = zadani(3, 4);
    z.ulozit = slozka("records");
    zapas::priprav_slozku(z);
    const zapas::VysledekSerie v = zapas::odehraj(z);
    EXPECT_EQ(v.chyba, "");
    ASSERT_EQ(v.naplanovano, 12);
    ASSERT_EQ(v.soucty.her(), 12);
    const std::vector<zapas::OdehranaHra> hry = nactene(v.hry);
    ASSERT_EQ(hry.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(hry[i].partie.poradi, i);
        EXPECT_EQ(hry[i].zaznam, i + 1);
        EXPECT_TRUE(fs::exists(z.ulozit + "/" + zapas::jmeno_zaznamu(i + 1)));
        EXPECT_TRUE(fs::exists(z.ulozit + "/" + zapas::jmeno_zaznamu(i + 1, ".json")));
    }
    // The strong engines never lose to the weak one, from either colour.
    const auto &k = v.soucty.krizova();
    EXPECT_EQ(k[0][1].vyhry, 4);
    EXPECT_EQ(k[2][1].vyhry, 4);
    EXPECT_EQ(k[0][2].her(), 4);
    // The folder reads back to the same tables.
    EXPECT_EQ(tabulky(z.serie, zapas::nacti_hry(z.ulozit, z.serie, 1)), tabulky(v.soucty));
    // The folder records that it holds the whole series, and merges alone.
    EXPECT_EQ(nlohmann::json::parse(precti_soubor(z.ulozit + "/series-001.json"))["shards"],
              nlohmann::json::array({"1/1"}));
    const zapas::Sloucene slozka = zapas::sluc({z.ulozit});
    EXPECT_EQ(slozka.soucty.her(), 12);
    EXPECT_EQ(slozka.hry.pocet(), 12);
    EXPECT_TRUE(slozka.chybi.empty());
    EXPECT_EQ(tabulky(slozka.soucty), tabulky(v.soucty));
    // Without --resume, the same series into the same folder is another
    // copy, numbered on: merged, each game is there twice, which is no whole.
    zapas::ZadaniSerie znovu = zadani(3, 4);
    znovu.ulozit = z.ulozit;
    zapas::priprav_slozku(znovu);
    EXPECT_EQ(znovu.prvni_zaznam, 13);
    EXPECT_EQ(zapas::odehraj(znovu).soucty.her(), 12);
    EXPECT_TRUE(fs::exists(z.ulozit + "/game-024.psq"));
    try {
        zapas::sluc({z.ulozit});
        ADD_FAILURE() << "two copies merged";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()),
                  "the folders do not hold every game of the schedule (12) exactly once:\n"
                  "  share 1/1 is given twice: in " +
                      z.ulozit + " (series-001) and in " + z.ulozit + " (series-013)");
    }
}

TEST_F(SeriesRunner, ThreeSharesMergedGiveTheTablesOfTheWholeSeries) {
    zapas::ZadaniSerie whole = zadani(3, 6);
    const zapas::VysledekSerie cela = zapas::odehraj(whole);
    ASSERT_EQ(cela.soucty.her(), 18);
    std::vector<std::string> slozky;
    int her = 0;
    for (int k = 1; k <= 3; ++k) {
        zapas::ZadaniSerie z = zadani(3, 6);
        z.dil = {k, 3};
        z.ulozit = slozka("share" + std::to_string(k));
        zapas::priprav_slozku(z);
        const zapas::VysledekSerie v = zapas::odehraj(z);
        EXPECT_EQ(v.chyba, "");
        EXPECT_EQ(v.naplanovano, 6);
        her += v.soucty.her();
        slozky.push_back(z.ulozit);
    }
    EXPECT_EQ(her, 18);
    const zapas::Sloucene spojene = zapas::sluc(slozky);
    EXPECT_TRUE(spojene.serie == whole.serie);
    EXPECT_EQ(nactene(spojene.hry).size(), 18u);
    EXPECT_EQ(tabulky(spojene.soucty), tabulky(cela.soucty));
    // A folder of another series is not merged in.
    zapas::ZadaniSerie jina = zadani(2, 2);
    jina.ulozit = slozka("other");
    zapas::priprav_slozku(jina);
    zapas::odehraj(jina);
    slozky.push_back(jina.ulozit);
    EXPECT_THROW(zapas::sluc(slozky), std::runtime_error);
}

// Each share's folder names the random openings by their seed, not the
// list of the whole schedule's; a folder saved before, whose file lists
// every opening, merges with one that names them.
TEST_F(SeriesRunner, ASharesFileNamesTheOpeningsAndAnOldOneListingThemStillMerges) {
    const auto nahodna = [&](zapas::ZadaniSerie z) {
        z.serie.zahajeni = zapas::ZahajeniSerie::nahodna(4, 100, 3, zapas::ROZMER);
        return z;
    };
    const zapas::VysledekSerie cela = zapas::odehraj(nahodna(zadani(2, 6)));
    std::vector<std::string> slozky;
    for (int k = 1; k <= 2; ++k) {
        zapas::ZadaniSerie z = nahodna(zadani(2, 6));
        z.dil = {k, 2};
        z.ulozit = slozka("share" + std::to_string(k));
        zapas::priprav_slozku(z);
        EXPECT_EQ(zapas::odehraj(z).chyba, "");
        slozky.push_back(z.ulozit);
    }
    const std::string soubor = slozky[0] + "/series-001.json";
    nlohmann::json j = nlohmann::json::parse(precti_soubor(soubor));
    EXPECT_FALSE(j.contains("openings"));
    EXPECT_EQ(j["openings_random"]["count"], 3);
    // As it was written before the seed was kept.
    j.erase("openings_random");
    for (uint64_t k = 0; k < 3; ++k)
        j["openings"].push_back(zapas::json_zahajeni(zapas::nahodne_zahajeni(4, 100, k)));
    zapis_soubor(soubor, j.dump(1));
    const zapas::Sloucene spojene = zapas::sluc(slozky);
    EXPECT_EQ(nactene(spojene.hry).size(), 6u);
    EXPECT_EQ(tabulky(spojene.soucty), tabulky(cela.soucty));
    // Other openings in the old list make it another series.
    j["openings"][1] = nlohmann::json::parse("[[1, 1]]");
    zapis_soubor(soubor, j.dump(1));
    EXPECT_THROW(zapas::sluc(slozky), std::runtime_error);
}

TEST_F(SeriesRunner, SharesPlayedUnderOtherSettingsAreNotMergedAndTheSettingIsNamed) {
    struct Pripad {
        const char *popis;
        std::function<void(zapas::ZadaniSerie &)> zmena;
        const char *duvod;
    };
    const Pripad pripady[] = {
        {"draw limit", [](zapas::ZadaniSerie &z) { z.serie.remiza = z.nastaveni.remiza = 8; },
         "(the draw limit (--draw-at): 400 and 8)"},
        {"rule",
         [](zapas::ZadaniSerie &z) {
             z.serie.pravidlo = z.nastaveni.pravidlo = zapas::Pravidlo::PRESNE_PET;
         },
         "(the rule: five or more and exactly five)"},
        {"engine settings",
         [](zapas::ZadaniSerie &z) {
             z.serie.nastaveni = {"tc=0/2", "tc=0/5"};
         },
         "(the settings of engine A: tc=0/5 and tc=0/2)"},
    };
    // The folder the message names first gives its value first.
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.popis);
        zapas::ZadaniSerie prvni = zadani(2, 4);
        if (std::string(p.popis) == "engine settings") prvni.serie.nastaveni = {"tc=0/5", "tc=0/5"};
        prvni.dil = {1, 2};
        prvni.ulozit = slozka(std::string("first-") + p.popis);
        zapas::priprav_slozku(prvni);
        zapas::odehraj(prvni);
        zapas::ZadaniSerie druha = zadani(2, 4);
        if (std::string(p.popis) == "engine settings") druha.serie.nastaveni = {"tc=0/5", "tc=0/5"};
        p.zmena(druha);
        druha.dil = {2, 2};
        druha.ulozit = slozka(std::string("second-") + p.popis);
        zapas::priprav_slozku(druha);
        zapas::odehraj(druha);
        try {
            zapas::sluc({druha.ulozit, prvni.ulozit});
            ADD_FAILURE() << "merged";
        } catch (const std::runtime_error &e) {
            const std::string zprava = e.what();
            EXPECT_NE(zprava.find(p.duvod), std::string::npos) << zprava;
        }
    }
}

TEST_F(SeriesRunner, AStoppedSeriesResumedPlaysOnlyTheMissingGames) {
    zapas::ZadaniSerie z = zadani(3, 4);
    const std::string cela = tabulky(zapas::odehraj(z).soucty);
    z.ulozit = slozka("records");
    zapas::priprav_slozku(z);
    // The stop the players poll, as the manager's watcher raises it.
    int stop[2];
    ASSERT_EQ(pipe2(stop, O_CLOEXEC), 0);
    z.nastaveni.zastav = stop[0];
    z.her_naraz = 1;
    z.prubeh = [&](const zapas::Prubezne &hotove, int) {
        if (hotove.her() == 5) {
            ASSERT_EQ(write(stop[1], "s", 1), 1);
        }
    };
    const zapas::VysledekSerie prvni = zapas::odehraj(z);
    EXPECT_EQ(prvni.soucty.her(), 5);
    // The record of game 3 lost (its .json kept): it is made again.
    fs::remove(z.ulozit + "/game-003.psq");
    char s;
    ASSERT_EQ(read(stop[0], &s, 1), 1);
    int odehrano = 0;
    z.prubeh = [&](const zapas::Prubezne &, int) { ++odehrano; };
    z.pokracovat = true;
    z.her_naraz = 2;
    zapas::priprav_slozku(z);
    const zapas::VysledekSerie druha = zapas::odehraj(z);
    EXPECT_EQ(odehrano, 7);
    EXPECT_EQ(druha.soucty.her(), 12);
    EXPECT_EQ(tabulky(druha.soucty), cela);
    EXPECT_TRUE(fs::exists(z.ulozit + "/game-003.psq"));
    close(stop[0]), close(stop[1]);
}

TEST_F(SeriesRunner, TheSequentialTestStopsTheSeriesOnceItDecides) {
    struct Pripad {
        int silny, slaby; // which engine plays which part
        zapas::VerdiktSprt::Stav stav;
    };
    for (const auto &[prvni, druhy, stav] :
         {Pripad{0, 1, zapas::VerdiktSprt::H1}, Pripad{1, 0, zapas::VerdiktSprt::H0}}) {
        SCOPED_TRACE(prvni);
        zapas::ZadaniSerie z = zadani(2, 400, 200);
        const zapas::NovyHrac puvodni = z.novy_hrac;
        z.novy_hrac = [&, a = prvni, b = druhy](int i, const fs::path &cesta,
                                                const fs::path &koren) {
            return puvodni(i == 0 ? a : b, cesta, koren);
        };
        z.sprt = zapas::Sprt{0, 100, 0.05, 0.05};
        z.her_naraz = 1;
        const zapas::VysledekSerie v = zapas::odehraj(z);
        ASSERT_TRUE(v.verdikt.has_value());
        EXPECT_EQ(v.verdikt->stav, stav);
        // Every pair won by the strong one: the test needs a few pairs.
        EXPECT_GE(v.soucty.her(), 6);
        EXPECT_LE(v.soucty.her(), 30);
        EXPECT_EQ(v.soucty.her() % 2, 0);
        EXPECT_EQ(v.naplanovano, 400);
        // Four at once: the games then running finish, the verdict stands.
        z.her_naraz = 4;
        const zapas::VysledekSerie ctyri = zapas::odehraj(z);
        ASSERT_TRUE(ctyri.verdikt.has_value());
        EXPECT_EQ(ctyri.verdikt->stav, stav);
        EXPECT_LE(ctyri.soucty.her(), 40);
    }
}

// What the tables must hold, counted here from the games by the rules of
// the game: per engine its games, wins, losses, draws, timeouts, illegal
// moves, crashes and moves, and its move times sorted; the crosstable from
// the row's side; engine 0's pairs against engine 1 by its half-points.
struct Secteno {
    std::vector<std::array<int, 8>> radky;
    std::vector<std::vector<long>> casy;
    std::vector<std::vector<std::array<int, 3>>> krizova;
    zapas::Dvojice dvojice{};
};

Secteno secti(int enginu, const std::vector<zapas::OdehranaHra> &hry) {
    Secteno s;
    s.radky.assign(enginu, {});
    s.casy.assign(enginu, {});
    s.krizova.assign(enginu, std::vector<std::array<int, 3>>(enginu));
    std::map<int, std::vector<int>> pary; // pair: engine 0's half-points per game
    for (const zapas::OdehranaHra &o : hry) {
        for (const char strana : {'x', 'o'}) {
            const int ja = strana == 'x' ? o.partie.krizky : o.partie.kolecka;
            const int on = strana == 'x' ? o.partie.kolecka : o.partie.krizky;
            std::array<int, 8> &r = s.radky[ja];
            ++r[0];
            const int vysledek = o.hra.vitez == 0 ? 1 : o.hra.vitez == strana ? 0 : 2;
            ++r[vysledek == 0 ? 1 : vysledek == 2 ? 2 : 3];
            ++s.krizova[ja][on][vysledek];
            if (vysledek == 2) {
                r[4] += o.hra.prohra == zapas::Odpoved::CAS;
                r[5] += o.hra.prohra == zapas::Odpoved::NEPLATNY;
                r[6] += o.hra.prohra == zapas::Odpoved::PAD;
            }
            for (size_t i = static_cast<size_t>(o.hra.zahajeni); i < o.hra.tahy.size(); ++i)
                if (o.hra.tahy[i].strana == strana) ++r[7], s.casy[ja].push_back(o.hra.tahy[i].ms);
            if (ja == 0 && on == 1)
                pary[o.partie.par_her].push_back(vysledek == 0 ? 2 : vysledek == 1 ? 1 : 0);
        }
    }
    for (std::vector<long> &casy : s.casy) std::sort(casy.begin(), casy.end());
    for (const auto &[dvojice, body] : pary)
        if (body.size() == 2) ++s.dvojice[static_cast<size_t>(body[0] + body[1])];
    return s;
}

void jako_sectene(const zapas::Prubezne &soucty, const Secteno &cekane) {
    const auto &s = soucty.statistiky();
    ASSERT_EQ(s.size(), cekane.radky.size());
    int her = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(s[i].jmeno);
        EXPECT_EQ((std::array<int, 8>{s[i].her, s[i].vyher, s[i].proher, s[i].remiz,
                                      s[i].prekroceni_casu, s[i].neplatnych, s[i].padu, s[i].tahu}),
                  cekane.radky[i]);
        her += s[i].her;
        std::vector<long> casy;
        for (const auto &[ms, pocet] : s[i].casy) casy.insert(casy.end(), pocet, ms);
        EXPECT_EQ(casy, cekane.casy[i]);
        const std::vector<long> &c = cekane.casy[i];
        const size_t n = c.size();
        ASSERT_GT(n, 0u);
        EXPECT_EQ(zapas::median_casu(s[i].casy),
                  n % 2 ? c[n / 2] : (static_cast<double>(c[n / 2 - 1]) + c[n / 2]) / 2);
        for (size_t j = 0; j < s.size(); ++j) {
            const zapas::Skore &k = soucty.krizova()[i][j];
            EXPECT_EQ((std::array<int, 3>{k.vyhry, k.remizy, k.prohry}), cekane.krizova[i][j])
                << "against " << j;
        }
    }
    EXPECT_EQ(soucty.her() * 2, her);
    EXPECT_EQ(soucty.dvojice(), cekane.dvojice);
}

TEST_F(SeriesRunner, TheTotalsOfAResumedAndAMergedSeriesAreThoseOfItsRecords) {
    const auto zadani_pestre = [&](zapas::Dil dil, const std::string &ulozit) {
        zapas::ZadaniSerie z = zadani(3, 8);
        const zapas::NovyHrac pravidla = z.novy_hrac;
        z.novy_hrac = [pravidla](int i, const fs::path &cesta, const fs::path &koren) {
            return std::unique_ptr<zapas::Hrac>(new Pestry(pravidla(i, cesta, koren), i));
        };
        z.nastaveni.remiza = z.serie.remiza = 40; // the two strong ones draw
        z.dil = dil;
        z.ulozit = ulozit;
        if (!ulozit.empty()) zapas::priprav_slozku(z);
        return z;
    };
    // The whole series at once, its games kept for a summary.
    zapas::ZadaniSerie cela = zadani_pestre({1, 1}, "");
    cela.schovat = true;
    const zapas::VysledekSerie v = zapas::odehraj(cela);
    ASSERT_EQ(v.chyba, "");
    ASSERT_EQ(v.hry.pocet(), 24);

    // Share 1 of 2 at once; share 2 stopped after 4 games, then resumed.
    zapas::ZadaniSerie a = zadani_pestre({1, 2}, slozka("a"));
    a.her_naraz = 3;
    ASSERT_EQ(zapas::odehraj(a).soucty.her(), 12);
    zapas::ZadaniSerie b = zadani_pestre({2, 2}, slozka("b"));
    int stop[2];
    ASSERT_EQ(pipe2(stop, O_CLOEXEC), 0);
    b.nastaveni.zastav = stop[0];
    b.her_naraz = 1;
    b.prubeh = [&](const zapas::Prubezne &hotove, int) {
        if (hotove.her() == 4) {
            ASSERT_EQ(write(stop[1], "s", 1), 1);
        }
    };
    ASSERT_EQ(zapas::odehraj(b).soucty.her(), 4);
    char znak;
    ASSERT_EQ(read(stop[0], &znak, 1), 1);
    close(stop[0]), close(stop[1]);
    b.nastaveni.zastav = -1;
    b.prubeh = nullptr;
    b.pokracovat = true;
    b.her_naraz = 3;
    zapas::priprav_slozku(b);
    const zapas::VysledekSerie obnovena = zapas::odehraj(b);
    ASSERT_EQ(obnovena.soucty.her(), 12);

    const std::vector<zapas::OdehranaHra> zaznamy_b = zapas::nacti_hry(b.ulozit, b.serie, 1);
    std::vector<zapas::OdehranaHra> zaznamy = zapas::nacti_hry(a.ulozit, a.serie, 1);
    zaznamy.insert(zaznamy.end(), zaznamy_b.begin(), zaznamy_b.end());
    ASSERT_EQ(zaznamy.size(), 24u);
    const Secteno sectene = secti(3, zaznamy);
    // Every column has something to count.
    EXPECT_GT(sectene.radky[0][3], 0) << "draws";
    EXPECT_GT(sectene.radky[1][5], 0) << "illegal moves";
    EXPECT_GT(sectene.radky[2][4], 0) << "timeouts";
    {
        SCOPED_TRACE("resumed");
        jako_sectene(obnovena.soucty, secti(3, zaznamy_b));
    }
    const zapas::Sloucene spojene = zapas::sluc({b.ulozit, a.ulozit});
    {
        SCOPED_TRACE("merged");
        jako_sectene(spojene.soucty, sectene);
    }
    {
        SCOPED_TRACE("whole");
        jako_sectene(v.soucty, sectene);
    }
    // The summaries read the games back in schedule order, saved or kept.
    std::sort(zaznamy.begin(), zaznamy.end(),
              [](const auto &x, const auto &y) { return x.partie.poradi < y.partie.poradi; });
    zapas::Souhrn ze_zaznamu = zapas::souhrn_her(a.serie, zaznamy);
    const auto souhrn = [&](const zapas::Prubezne &soucty, const zapas::SkladHer &hry) {
        zapas::Souhrn s = ze_zaznamu;
        s.soucty = soucty;
        s.hry = [&hry](const std::function<void(const zapas::OdehranaHra &)> &kam) {
            hry.projdi(kam);
        };
        return s;
    };
    EXPECT_EQ(zapas::json_souhrnu(souhrn(spojene.soucty, spojene.hry)),
              zapas::json_souhrnu(ze_zaznamu));
    EXPECT_EQ(zapas::html_souhrnu(souhrn(v.soucty, v.hry), ""),
              zapas::html_souhrnu(ze_zaznamu, ""));
}

} // namespace

namespace {

// The message of a merge's refusal, or "" when it merged.
std::string odmitnuti(const std::vector<std::string> &slozky, bool castecne = false) {
    try {
        zapas::sluc(slozky, castecne);
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST_F(SeriesRunner, AMergeProvesThatEveryGameIsThereExactlyOnce) {
    // Two engines, 16 games: pairs 0 to 7, pair p in share p mod 4 + 1, so
    // share k holds games 2(k-1)+1, +2 and 2(k+3)+1, +2.
    std::vector<std::string> dil;
    for (int k = 1; k <= 4; ++k) {
        zapas::ZadaniSerie z = zadani(2, 16);
        z.dil = {k, 4};
        z.ulozit = slozka("s" + std::to_string(k));
        zapas::priprav_slozku(z);
        ASSERT_EQ(zapas::odehraj(z).soucty.her(), 4);
        EXPECT_EQ(nlohmann::json::parse(precti_soubor(z.ulozit + "/series-001.json"))["shards"],
                  nlohmann::json::array({std::to_string(k) + "/4"}));
        dil.push_back(z.ulozit);
    }
    const auto kopie = [&](int k, const std::string &jmeno) {
        const std::string cesta = adresar_.soubor(jmeno);
        fs::copy(dil[static_cast<size_t>(k - 1)], cesta, fs::copy_options::recursive);
        return cesta;
    };
    // Share 1 with its game 9 lost (records are numbered by the schedule); share 2 with share 1's
    // game 1 in it.
    const std::string bez_hry = kopie(1, "s1-short");
    fs::remove(bez_hry + "/game-009.json");
    const std::string s_cizi = kopie(2, "s2-foreign");
    fs::copy_file(dil[0] + "/game-001.json", s_cizi + "/game-001.json");
    // The same series split in two: another split.
    zapas::ZadaniSerie pul = zadani(2, 16);
    pul.dil = {1, 2};
    pul.ulozit = slozka("half");
    zapas::priprav_slozku(pul);
    zapas::odehraj(pul);
    zapas::ZadaniSerie jina = zadani(2, 8);
    jina.dil = {1, 4};
    jina.ulozit = slozka("other");
    zapas::priprav_slozku(jina);
    zapas::odehraj(jina);

    const std::string uvod =
        "the folders do not hold every game of the schedule (16) exactly once:";
    const std::string rada = "\n(--allow-partial shows the tables of the games there)";
    struct Pripad {
        const char *nazev;
        std::vector<std::string> slozky;
        std::string zprava; // the whole refusal, or a part of it after "~"
    };
    const std::vector<Pripad> pripady = {
        {"complete", {dil[0], dil[1], dil[2], dil[3]}, ""},
        {"complete in any order", {dil[3], dil[1], dil[0], dil[2]}, ""},
        {"a share missing",
         {dil[0], dil[1], dil[3]},
         uvod + "\n  share 3/4 missing: no folder holds it (games 5-6, 13-14)" + rada},
        {"two shares missing",
         {dil[1], dil[2]},
         uvod + "\n  share 1/4 missing: no folder holds it (games 1-2, 9-10)" +
             "\n  share 4/4 missing: no folder holds it (games 7-8, 15-16)" + rada},
        {"a share given twice",
         {dil[0], dil[1], dil[2], dil[3], dil[1]},
         uvod + "\n  share 2/4 is given twice: in " + dil[1] + " and in " + dil[1]},
        {"a game lost from a share",
         {bez_hry, dil[1], dil[2], dil[3]},
         uvod + "\n  game 9 of share 1/4 missing (" + bez_hry +
             " holds the share: play them with --resume)" + rada},
        {"a game outside its share",
         {dil[0], s_cizi, dil[2], dil[3]},
         uvod + "\n  " + s_cizi + " holds game 1 of the schedule, outside its share" +
             "\n  game 1 is in both " + dil[0] + " and " + s_cizi},
        {"another split", {dil[0], pul.ulozit}, "~parts of different splits"},
        {"another series", {dil[0], jina.ulozit}, "~holds another series than"},
    };
    for (const Pripad &p : pripady) {
        const std::string zprava = odmitnuti(p.slozky);
        if (!p.zprava.empty() && p.zprava[0] == '~')
            EXPECT_NE(zprava.find(p.zprava.substr(1)), std::string::npos)
                << p.nazev << ": " << zprava;
        else
            EXPECT_EQ(zprava, p.zprava) << p.nazev;
    }
    // A whole one has every game, none missing.
    const zapas::Sloucene cela = zapas::sluc(dil);
    EXPECT_EQ(cela.soucty.her(), 16);
    EXPECT_EQ(cela.naplanovano, 16);
    EXPECT_EQ(cela.dilu, 4);
    EXPECT_TRUE(cela.chybi.empty());

    // --allow-partial: the games there, and what is missing said.
    const zapas::Sloucene cast = zapas::sluc({dil[1], bez_hry}, true);
    EXPECT_EQ(cast.soucty.her(), 7);
    EXPECT_EQ(cast.chybi, (std::vector<int>{4, 5, 6, 7, 8, 12, 13, 14, 15}));
    EXPECT_EQ(cast.chybejici, (std::vector<std::string>{
                                  "game 9 of share 1/4 missing (" + bez_hry +
                                      " holds the share: play them with --resume)",
                                  "share 3/4 missing: no folder holds it (games 5-6, 13-14)",
                                  "share 4/4 missing: no folder holds it (games 7-8, 15-16)"}));
    // Duplicates are no part of a partial table either.
    EXPECT_NE(odmitnuti({dil[1], dil[1]}, true).find("share 2/4 is given twice"),
              std::string::npos);
    // Another share of the same split resumed into a folder joins its record.
    zapas::ZadaniSerie k_pulce = zadani(2, 16);
    k_pulce.dil = {2, 2};
    k_pulce.ulozit = pul.ulozit;
    k_pulce.pokracovat = true;
    zapas::priprav_slozku(k_pulce);
    EXPECT_EQ(k_pulce.prvni_zaznam, 1);
    EXPECT_EQ(nlohmann::json::parse(precti_soubor(pul.ulozit + "/series-001.json"))["shards"],
              nlohmann::json::array({"1/2", "2/2"}));
    // The whole series resumed there holds every share; a share resumed
    // into a whole one changes nothing.
    zapas::ZadaniSerie cela_zpet = zadani(2, 16);
    cela_zpet.pokracovat = true;
    const std::string pul_slozka = adresar_.soubor("half-copy");
    fs::copy(pul.ulozit, pul_slozka, fs::copy_options::recursive);
    cela_zpet.ulozit = pul_slozka;
    zapas::priprav_slozku(cela_zpet);
    EXPECT_EQ(nlohmann::json::parse(precti_soubor(pul_slozka + "/series-001.json"))["shards"],
              nlohmann::json::array({"1/1"}));
    zapas::ZadaniSerie dil_zpet = zadani(2, 16);
    dil_zpet.dil = {3, 4};
    dil_zpet.ulozit = pul_slozka;
    dil_zpet.pokracovat = true;
    zapas::priprav_slozku(dil_zpet);
    EXPECT_EQ(nlohmann::json::parse(precti_soubor(pul_slozka + "/series-001.json"))["shards"],
              nlohmann::json::array({"1/1"}));
    // A share resumed into a folder of another split is refused before any game.
    zapas::ZadaniSerie zpet = zadani(2, 16);
    zpet.dil = {1, 4};
    zpet.ulozit = pul.ulozit;
    zpet.pokracovat = true;
    try {
        zapas::priprav_slozku(zpet);
        ADD_FAILURE() << "resumed into another split";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("holds share 1/2 of this series: --shard 1/4 is"),
                  std::string::npos)
            << e.what();
    }
}

TEST(MergeRanges, GameNumbersRunTogetherAndLongListsAreCut) {
    EXPECT_EQ(zapas::rozsahy({}), "");
    EXPECT_EQ(zapas::rozsahy({0}), "1");
    EXPECT_EQ(zapas::rozsahy({0, 1, 2, 3, 8, 10, 11}), "1-4, 9, 11-12");
    std::vector<int> liche;
    for (int i = 0; i < 40; i += 2) liche.push_back(i);
    EXPECT_EQ(zapas::rozsahy(liche), "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, and 8 more");
}

// 100 shares of 100 games each, written as a manager writes them, merged:
// the merge reads each game once, so it takes a fraction of a second.
TEST(MergeTime, HundredSharesOfHundredGamesMergeWellUnderASecond) {
    Adresar adresar;
    zapas::Serie serie;
    serie.enginy = {"a", "b"};
    serie.her_na_dvojici = 10000;
    serie.zahajeni = {zapas::Zahajeni{}};
    const std::vector<zapas::MistoRozvrhu> rozvrh =
        zapas::rozpis(serie.druh, 2, serie.her_na_dvojici);
    std::vector<std::string> slozky;
    for (int k = 1; k <= 100; ++k) {
        zapas::ZadaniSerie z;
        z.serie = serie;
        z.dil = {k, 100};
        z.ulozit = adresar.soubor("shard-" + std::to_string(k));
        fs::create_directories(z.ulozit);
        zapas::priprav_slozku(z);
        for (const zapas::MistoRozvrhu &p : rozvrh) {
            if (!zapas::v_dilu(p, z.dil)) continue;
            zapas::OdehranaHra o{p, {}};
            o.hra.jmena[0] = serie.enginy[static_cast<size_t>(p.krizky)];
            o.hra.jmena[1] = serie.enginy[static_cast<size_t>(p.kolecka)];
            // Crosses along row 0, circles along row 1: crosses' five.
            for (int i = 0; i < 9; ++i)
                o.hra.tahy.push_back({{i / 2, i % 2}, zapas::na_tahu(static_cast<size_t>(i)), 1});
            o.hra.vitez = 'x';
            o.hra.duvod = "five in a row";
            o.zaznam = z.prvni_zaznam + p.poradi;
            zapas::uloz_hru(z.ulozit, o);
        }
        slozky.push_back(z.ulozit);
    }
    const auto od = std::chrono::steady_clock::now();
    const zapas::Sloucene s = zapas::sluc(slozky);
    const double sekund =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - od).count();
    EXPECT_EQ(s.soucty.her(), 10000);
    EXPECT_EQ(s.soucty.statistiky()[0].vyher, 5000);
    EXPECT_TRUE(s.chybi.empty());
    // The manager's stop raised (SIGTERM): the merge ends at the next game.
    const int stop = eventfd(1, EFD_CLOEXEC);
    const auto pred_stopem = std::chrono::steady_clock::now();
    EXPECT_THROW(zapas::sluc(slozky, false, stop), zapas::Preruseni);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - pred_stopem).count(),
              sekund / 2);
    close(stop);
    std::printf("merged 100 shares of 100 games in %.3f s\n", sekund);
#if defined(__SANITIZE_ADDRESS__) || defined(__has_feature)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GOMOKU_POD_SANITIZEREM 1
#endif
#else
#define GOMOKU_POD_SANITIZEREM 1
#endif
#endif
#ifdef GOMOKU_POD_SANITIZEREM
    EXPECT_LT(sekund, 5.0); // the sanitizers' checks make every read several times slower
#else
    EXPECT_LT(sekund, 1.0);
#endif
}
