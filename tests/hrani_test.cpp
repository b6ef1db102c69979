// Playing series and tournaments in-process, with players that are plain
// objects: the whole schedule, its shares merged, a resumed series, and the
// sequential test stopping early.
#include "support.h"

#include "hrani.h"

#include <fcntl.h>
#include <filesystem>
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
                        if (!zapas::petka(zkouska, {x, y}, false).empty()) {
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

class SeriesRunner : public ::testing::Test {
  protected:
    // Engines: "strong" (row 0), "weak" (row 3), "other" (row 16, strong).
    zapas::ZadaniSerie zadani(int enginu, int her, int zahajeni = 8) {
        zapas::ZadaniSerie z;
        const std::vector<std::string> jmena = {"strong", "weak", "other"};
        z.serie.enginy.assign(jmena.begin(), jmena.begin() + enginu);
        z.serie.her_na_dvojici = her;
        for (int k = 0; k < zahajeni; ++k)
            z.serie.zahajeni.push_back(zapas::nahodne_zahajeni(4, 100 + k));
        z.novy_hrac = [](int i, const fs::path &,
                         const fs::path &) -> std::unique_ptr<zapas::Hrac> {
            const int rada[] = {0, 3, 16};
            return std::make_unique<Pravidla>(i == 0   ? "strong"
                                              : i == 1 ? "weak"
                                                       : "other",
                                              rada[i], i != 1);
        };
        z.pracovni = adresar_.cesta();
        z.uloh = 2;
        return z;
    }
    // All the tables of the totals, as printed.
    static std::string tabulky(const zapas::Prubezne &soucty) {
        const auto &s = soucty.statistiky();
        return zapas::tabulka(s) + zapas::krizova_tabulka(s, soucty.krizova()) +
               zapas::tabulka_hodnoceni(s);
    }
    static std::string tabulky(const zapas::Serie &serie, const std::vector<zapas::Odehrana> &hry) {
        zapas::Prubezne soucty(serie.enginy);
        for (const zapas::Odehrana &o : hry) soucty.pridej(o);
        return tabulky(soucty);
    }
    // The games of a store, read back.
    static std::vector<zapas::Odehrana> nactene(const zapas::SkladHer &sklad) {
        std::vector<zapas::Odehrana> hry;
        sklad.projdi([&](const zapas::Odehrana &o) { hry.push_back(o); });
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
    const std::vector<zapas::Odehrana> hry = nactene(v.hry);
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
    // Without --resume, the same series into the same folder is another
    // copy, numbered on; merged, the folder gives the same tables.
    zapas::ZadaniSerie znovu = zadani(3, 4);
    znovu.ulozit = z.ulozit;
    zapas::priprav_slozku(znovu);
    EXPECT_EQ(znovu.prvni_zaznam, 13);
    EXPECT_EQ(zapas::odehraj(znovu).soucty.her(), 12);
    EXPECT_TRUE(fs::exists(z.ulozit + "/game-024.psq"));
    const zapas::Sloucene slozka = zapas::sluc({z.ulozit});
    EXPECT_EQ(slozka.soucty.her(), 12);
    EXPECT_EQ(slozka.hry.pocet(), 12);
    EXPECT_EQ(tabulky(slozka.soucty), tabulky(v.soucty));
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

TEST_F(SeriesRunner, AStoppedSeriesResumedPlaysOnlyTheMissingGames) {
    zapas::ZadaniSerie z = zadani(3, 4);
    const std::string cela = tabulky(zapas::odehraj(z).soucty);
    z.ulozit = slozka("records");
    zapas::priprav_slozku(z);
    // The stop the players poll, as the manager's watcher raises it.
    int stop[2];
    ASSERT_EQ(pipe2(stop, O_CLOEXEC), 0);
    z.nastaveni.zastav = stop[0];
    z.uloh = 1;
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
    z.uloh = 2;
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
        z.uloh = 1;
        const zapas::VysledekSerie v = zapas::odehraj(z);
        ASSERT_TRUE(v.verdikt.has_value());
        EXPECT_EQ(v.verdikt->stav, stav);
        // Every pair won by the strong one: the test needs a few pairs.
        EXPECT_GE(v.soucty.her(), 6);
        EXPECT_LE(v.soucty.her(), 30);
        EXPECT_EQ(v.soucty.her() % 2, 0);
        EXPECT_EQ(v.naplanovano, 400);
        // Four at once: the games then running finish, the verdict stands.
        z.uloh = 4;
        const zapas::VysledekSerie ctyri = zapas::odehraj(z);
        ASSERT_TRUE(ctyri.verdikt.has_value());
        EXPECT_EQ(ctyri.verdikt->stav, stav);
        EXPECT_LE(ctyri.soucty.her(), 40);
    }
}

} // namespace
