// The game owns its rules: whatever kind of player answers, a move off the
// board or on a stone, or one the rule forbids, loses with the same reason
// and never reaches the board; and the board itself refuses a cell off it.
#include "support.h"

#include "hra/hra.h"
#include "hra/hrac_roura.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A player written without any check: it answers the one cell it was
// given, or resigns when it has none (so that a game which went on by
// mistake ends at once).
class Slepy : public zapas::Hrac {
  public:
    explicit Slepy(std::optional<zapas::Pole> odpoved) : tah_(odpoved) {}
    std::string jmeno() const override { return "blind"; }
    zapas::Odpoved tahni(const zapas::Deska &, const zapas::Dotaz &) override {
        zapas::Odpoved odpoved;
        if (tah_)
            odpoved.tah = *tah_;
        else
            odpoved.druh = zapas::Odpoved::VZDAL, odpoved.duvod = "resigned";
        return odpoved;
    }
    void prijat(zapas::Pole, char) override { ++prijato; }
    int prijato = 0;

  private:
    std::optional<zapas::Pole> tah_;
};

TEST(GameRules, AnIllegalAnswerLosesWithOneReasonWhateverTheKindOfPlayer) {
    std::signal(SIGPIPE, SIG_IGN);
    Adresar adresar;
    // Crosses' opening stone stands on 10,10; circles answer next.
    const std::vector<zapas::Pole> zahajeni = {{10, 10}};
    struct Odpoved {
        int x, y;
        const char *duvod;
    };
    const Odpoved odpovedi[] = {
        {10, 10, "move 10,10 is on an occupied cell"},
        {20, 3, "move 20,3 is off the board"},
        {3, -1, "move 3,-1 is off the board"},
    };
    // Each kind made to answer "X,Y": an object, an engine of the file
    // protocol, a brain of the pipe protocol. (A person is asked again
    // instead: ManagerTest.APersonIsAskedAgainAfterAnIllegalEntryAndMayResign.)
    enum Druh { OBJEKT, SOUBOR, ROURA };
    const std::pair<Druh, const char *> druhy[] = {
        {OBJEKT, "blind"}, {SOUBOR, "file-engine"}, {ROURA, "pbrain-pipe"}};
    zapas::Nastaveni nastaveni;
    nastaveni.tah_ms = 3000;
    for (const Odpoved &o : odpovedi) {
        const std::string tah = std::to_string(o.x) + "," + std::to_string(o.y);
        for (const auto &[druh, jmeno] : druhy) {
            SCOPED_TRACE(tah + " " + jmeno);
            const fs::path hra = fs::path(adresar.cesta()) / (tah + "-" + jmeno);
            fs::create_directories(hra);
            const std::string program = (hra / jmeno).string();
            std::unique_ptr<zapas::Hrac> kolecka;
            if (druh == OBJEKT) {
                kolecka = std::make_unique<Slepy>(zapas::Pole{o.x, o.y});
            } else if (druh == SOUBOR) {
                zapis_skript(program, "printf '" + tah + "' > tah.dat");
                kolecka = zapas::novy_engine(program, hra / "o", hra, nastaveni);
            } else {
                zapis_skript(program, "while read -r line; do case \"$line\" in\n"
                                      "START*) echo OK ;; BEGIN|TURN*|DONE) echo '" +
                                          tah + "' ;; END) exit 0 ;; esac; done");
                kolecka = zapas::novy_mozek(program, hra / "o", nastaveni, {});
            }
            Slepy krizky(std::nullopt);
            zapas::Hrac *hraci[2] = {&krizky, kolecka.get()};
            const zapas::Hra h = zapas::hraj(hraci, zahajeni, nastaveni);
            EXPECT_EQ(h.vitez, 'x');
            EXPECT_EQ(h.prohra, zapas::Odpoved::NEPLATNY);
            EXPECT_EQ(h.duvod, std::string("circles (") + jmeno + ") lose: " + o.duvod);
            // The board holds the opening and nothing else.
            ASSERT_EQ(h.tahy.size(), 1u);
            zapas::Deska jen_zahajeni;
            jen_zahajeni[{10, 10}] = 'x';
            EXPECT_EQ(h.deska.bunky, jen_zahajeni.bunky);
            if (druh == OBJEKT) {
                EXPECT_EQ(static_cast<Slepy &>(*kolecka).prijato, 0);
            }
        }
    }
}

// Under renju the opening leaves crosses 5,3 5,4 and 3,5 4,5, and crosses
// answer 5,5: two open threes, forbidden.
TEST(GameRules, AForbiddenMoveLosesWithOneReasonWhateverTheKindOfPlayer) {
    std::signal(SIGPIPE, SIG_IGN);
    Adresar adresar;
    const std::vector<zapas::Pole> zahajeni = {{5, 3}, {15, 0}, {5, 4}, {17, 0},
                                               {3, 5}, {19, 2}, {4, 5}, {19, 19}};
    zapas::Deska jen_zahajeni;
    for (size_t i = 0; i < zahajeni.size(); ++i) jen_zahajeni[zahajeni[i]] = "xo"[i % 2];
    zapas::Nastaveni nastaveni;
    nastaveni.tah_ms = 3000;
    nastaveni.pravidlo = zapas::Pravidlo::RENJU;
    for (const char *jmeno : {"blind", "file-engine", "pbrain-pipe"}) {
        SCOPED_TRACE(jmeno);
        const fs::path hra = fs::path(adresar.cesta()) / jmeno;
        fs::create_directories(hra);
        const std::string program = (hra / jmeno).string();
        std::unique_ptr<zapas::Hrac> krizky;
        if (std::string(jmeno) == "blind") {
            krizky = std::make_unique<Slepy>(zapas::Pole{5, 5});
        } else if (std::string(jmeno) == "file-engine") {
            zapis_skript(program, "printf '5,5' > tah.dat");
            krizky = zapas::novy_engine(program, hra / "x", hra, nastaveni);
        } else {
            zapis_skript(program, "while read -r line; do case \"$line\" in\n"
                                  "START*) echo OK ;; BEGIN|TURN*|DONE) echo '5,5' ;; "
                                  "END) exit 0 ;; esac; done");
            krizky = zapas::novy_mozek(program, hra / "x", nastaveni, {});
        }
        Slepy kolecka(std::nullopt);
        zapas::Hrac *hraci[2] = {krizky.get(), &kolecka};
        const zapas::Hra h = zapas::hraj(hraci, zahajeni, nastaveni);
        EXPECT_EQ(h.vitez, 'o');
        EXPECT_EQ(h.prohra, zapas::Odpoved::NEPLATNY);
        EXPECT_EQ(h.duvod, std::string("crosses (") + jmeno +
                               ") lose: forbidden move 6,6 (f6), double three");
        EXPECT_EQ(h.tahy.size(), zahajeni.size());
        EXPECT_EQ(h.deska.bunky, jen_zahajeni.bunky);
        EXPECT_TRUE(h.petka.empty());
    }
}

TEST(GameRules, TheBoardRefusesACellOffIt) {
    zapas::Deska deska;
    const zapas::Deska &jen_cist = deska;
    for (const zapas::Pole p : {zapas::Pole{20, 0}, zapas::Pole{0, 20}, zapas::Pole{-1, 5},
                                zapas::Pole{5, -1}, zapas::Pole{-2147483647 - 1, 0}}) {
        SCOPED_TRACE(zapas::text_pole(p));
        EXPECT_THROW(deska[p] = 'x', std::out_of_range);
        EXPECT_THROW((void)jen_cist[p], std::out_of_range);
    }
    try {
        deska[{20, 3}] = 'x';
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range &e) {
        EXPECT_STREQ(e.what(), "cell 20,3 is off the board");
    }
    EXPECT_EQ(deska.kamenu(), 0);
    // The corners are on it.
    deska[{0, 0}] = 'x';
    deska[{19, 19}] = 'o';
    EXPECT_EQ((jen_cist[{19, 19}]), 'o');
    EXPECT_EQ(deska.kamenu(), 2);
}

} // namespace
