/*
 * Draws games as boards and lines of text on standard output, either live or replayed from a
 * record. A live game is set up from the plan as a Partie and given to odehraj_partii, which
 * reports back to an observer here that prints the players, the opening, each answer and the
 * result. A replay loads the records first and draws each position from the finished move list, so
 * no player is started. Both use the same pause between moves, which also watches for the stop,
 * and both return 1 when stopped.
 */
#include "prikaz/obrazovka.h"

#include "hra/hrac_roura.h"
#include "hra/soubory.h"
#include "prikaz/plan_behu.h"
#include "serie/partie.h"
#include "zaznamy/zaznam.h"
#include "zaznamy/zaznamy_serie.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// One line for an answer, with the engine's message below it if there is one. Each branch leaves
// its bracket open after the time, so that an exit code can still be added before the bracket is
// closed.
std::string popis_tahu(const Hra &hra, const Odpoved &odpoved) {
    std::string text;
    if (odpoved.druh == Odpoved::TAH) {
        // A played move is already in the list when this is called, so it is the last one and the
        // list's size is its number. A refused one is not in it: after 7 moves it is described as
        // move 8, by the side then to move.
        const Tah &tah = hra.tahy.back();
        text = "move " + std::to_string(hra.tahy.size()) + ": " + tah.strana + " " +
               text_pole(tah.pole) + " (" + std::to_string(tah.ms) + " ms";
    } else if (odpoved.druh == Odpoved::NEPLATNY && odpoved.tah.x >= 0) {
        // A cell answered that could not be played: the result says why.
        text = "move " + std::to_string(hra.tahy.size() + 1) + ": " + na_tahu(hra.tahy.size()) +
               " " + text_pole(odpoved.tah) + " refused (" + std::to_string(odpoved.ms) + " ms";
    } else {
        text = "no move (" + std::to_string(odpoved.ms) + " ms";
    }
    // A negative code means there is none to show.
    if (odpoved.kod >= 0) text += ", exit code " + std::to_string(odpoved.kod);
    text += ")";
    if (!odpoved.zprava.empty())
        text += "\n  engine's message: " + spoustec::bezpecny_text(odpoved.zprava);
    return text;
}

// The pause between two moves drawn, cut short by the stop: whether it came.
bool pockej(int ms, int zastav) { return ms > 0 && spoustec::zastaveno_do(zastav, ms); }

// The game drawn as it goes: who plays whom, the opening (after the
// exchange, when the rule has one), every move described, and the result.
class NaObrazovce : public PozorovatelPartie {
  public:
    // Keeps references to the guard and to the plan's drawing style, so both must outlive the
    // observer.
    NaObrazovce(const PlanBehu &plan, spoustec::Hlidac &hlidac)
        : hlidac_(hlidac), vzhled_(plan.vzhled), prodleva_(plan.prodleva),
          ladeni_(plan.zadani.nastaveni.ladeni), vymena_(plan.zadani.serie.pravidlo_zahajeni) {}

    void zacina(const AdresarHry &adresar, Hrac *const hraci[2]) override {
        adresar_ = adresar.cesta;
        const std::string kdo[2] = {spoustec::bezpecny_text(hraci[0]->jmeno()),
                                    spoustec::bezpecny_text(hraci[1]->jmeno())};
        // With an exchange the colours are not settled yet, so only who opens is told here;
        // zahajeni names the sides once they are known.
        if (s_vymenou(vymena_))
            std::printf("%s: %s opens the exchange against %s\n", popis(vymena_).jmeno,
                        kdo[0].c_str(), kdo[1].c_str());
        else
            std::printf("%s (crosses, x) against %s (circles, o)\n", kdo[0].c_str(),
                        kdo[1].c_str());
    }
    void zahajeni(const Hra &h) override {
        if (s_vymenou(vymena_)) {
            std::printf("%s\n%s (crosses, x) against %s (circles, o)\n", h.vymena.c_str(),
                        spoustec::bezpecny_text(h.jmena[0]).c_str(),
                        spoustec::bezpecny_text(h.jmena[1]).c_str());
            for (const auto &[kamenu, zprava] : h.zpravy_vymeny)
                std::printf("  engine's message at %d stones: %s\n", kamenu, zprava.c_str());
        }
        std::printf("\nopening of %zu stones\n%s", h.tahy.size(), nakresli(h, vzhled_).c_str());
        std::cout.flush();
    }
    void tah(const Hra &h, const Odpoved &o) override {
        // A refused or missing move leaves the board as it was, so only its description is
        // printed.
        if (o.druh == Odpoved::TAH) std::printf("\n%s", nakresli(h, vzhled_).c_str());
        std::printf("%s\n", popis_tahu(h, o).c_str());
        if (!o.vystup.empty() && ladeni_)
            std::printf("  engine's debug: %s\n", spoustec::bezpecny_text(o.vystup).c_str());
        std::cout.flush();
        hlidac_.odesli_vystup();
        // A stop ends the game at the next move's wait.
        pockej(prodleva_, hlidac_.zastav());
    }
    // The last move's board, its five marked, is already on the screen.
    void dohrana(const OdehranaHra &o) override {
        std::printf("\nresult: %s\n", o.hra.duvod.c_str());
    }
    // Empty until zacina has run; hraj_na_obrazovce reads it after the game to tell where the
    // files were kept.
    const fs::path &adresar() const { return adresar_; }

  private:
    spoustec::Hlidac &hlidac_;
    const Vzhled &vzhled_;
    int prodleva_;
    bool ladeni_;
    PravidloZahajeni vymena_;
    fs::path adresar_;
};

} // namespace

namespace {

// One game of a record drawn move by move; 1 when stopped.
int prehraj_hru(const PlanBehu &plan, const Hra &hra) {
    const Vzhled &vzhled = plan.vzhled;
    // The record's own size; --size has no say in it.
    const int rozmer = hra.deska.rozmer();
    // Added to the heading only where the game differs from the usual: a board of 15 gives ", on
    // 15 x 15", one of the ROZMER size nothing.
    std::string deska =
        rozmer == ROZMER ? "" : ", on " + std::to_string(rozmer) + " x " + std::to_string(rozmer);
    // The rule it is judged by: the record's own (an SGF's RU), else --rule.
    if (hra.pravidlo != Pravidlo::PET_A_VIC)
        deska +=
            ", rule " + std::to_string(kod(hra.pravidlo)) + " (" + popis(hra.pravidlo).jmeno + ")";
    std::printf("%s (crosses) against %s (circles), %zu moves%s\n",
                hra.jmena[0].empty() ? "?" : spoustec::bezpecny_text(hra.jmena[0]).c_str(),
                hra.jmena[1].empty() ? "?" : spoustec::bezpecny_text(hra.jmena[1]).c_str(),
                hra.tahy.size(), deska.c_str());
    // n counts the stones on the board, so it starts at 1 and its move is at index n - 1.
    for (size_t n = 1; n <= hra.tahy.size(); ++n) {
        std::printf("\n%s", nakresli(hra, vzhled, static_cast<int>(n)).c_str());
        const Tah &tah = hra.tahy[n - 1];
        std::printf("move %zu: %c %s (%ld ms)\n", n, tah.strana, text_pole(tah.pole).c_str(),
                    tah.ms);
        std::fflush(stdout);
        if (pockej(plan.prodleva, plan.zadani.nastaveni.zastav)) return 1;
    }
    // The forbidden move is kept apart from the list and not drawn; its number is therefore one
    // past the last move's.
    if (hra.zakazany)
        std::printf("\nmove %zu: %c %s forbidden (%ld ms)\n", hra.tahy.size() + 1,
                    hra.zakazany->strana, text_pole(hra.zakazany->pole).c_str(), hra.zakazany->ms);
    std::printf("\nresult: %s\n", hra.duvod.c_str());
    return 0;
}

} // namespace

int prehraj(const PlanBehu &plan) {
    const std::vector<Hra> hry =
        nacti_zaznamy(cesta_utf8(plan.zaznam), plan.zadani.nastaveni.pravidlo);
    const size_t pocet = hry.size();
    // Games are numbered from 1, and 0 asks for all of them. Asking for game 3 of a record of 2
    // throws here, before the number is used as an index, and ends the program with exit code 2.
    if (plan.hra_sbirky > static_cast<int>(pocet))
        throw std::runtime_error(plan.zaznam + " holds " + std::to_string(pocet) +
                                 (pocet == 1 ? " game" : " games") + ", not game " +
                                 std::to_string(plan.hra_sbirky));
    if (plan.hra_sbirky > 0)
        return prehraj_hru(plan, hry[static_cast<size_t>(plan.hra_sbirky) - 1]);
    // A collection's games one after another, each under its number.
    for (size_t k = 0; k < pocet; ++k) {
        if (pocet > 1) std::printf("%sgame %zu of %zu: ", k ? "\n" : "", k + 1, pocet);
        if (prehraj_hru(plan, hry[k]) != 0) return 1;
    }
    return 0;
}

int hraj_na_obrazovce(const PlanBehu &plan, spoustec::Hlidac &hlidac) {
    const ZadaniSerie &zadani = plan.zadani;
    Partie partie;
    partie.pravidlo = zadani.serie.pravidlo_zahajeni;
    // A single game needs just the first opening: the plan makes (1 + 1) / 2 = 1 of them for it.
    partie.zahajeni = zadani.serie.zahajeni.at(0);
    partie.pracovni = zadani.pracovni;
    partie.novy_hrac = [&](int kdo, const fs::path &adresar, const fs::path &koren) {
        // Player 0 has the crosses, unless an exchange decides the colours. When the person is
        // "x", player 0 is the person and player 1 gets engine 0, the only one in the plan. With
        // no person, clovek is empty and matches neither side, and each player takes the engine of
        // its own number; an engine playing itself is in the plan twice.
        if (plan.clovek == (kdo == 0 ? "x" : "o"))
            return novy_clovek(0, std::cout, zadani.nastaveni);
        // The engine plays the other side of a person.
        return novy_hrac(plan, plan.clovek.empty() ? static_cast<size_t>(kdo) : 0, adresar, koren);
    };
    partie.slozky[0] = "x", partie.slozky[1] = "o";
    // Against a person the one engine is A on whichever side it plays.
    partie.znacky[0] = "A", partie.znacky[1] = plan.clovek.empty() ? "B" : "A";
    partie.denik = zadani.denik;
    partie.vzorky = zadani.vzorky;
    partie.nadpis = "a single game";
    partie.ulozit = zadani.ulozit;
    partie.cislo = zadani.prvni_zaznam;
    // The record of a single game holds its moves alone.
    partie.zpravy = false;
    NaObrazovce obrazovka(plan, hlidac);
    // Only a stop and a manager's failure become exit code 1 here; another exception goes on to
    // the caller.
    try {
        odehraj_partii(partie, zadani.nastaveni, {}, &obrazovka);
    } catch (const Preruseni &) {
        std::fprintf(stderr, "gomoku-match: stopped in the middle of the game\n");
        return 1;
    } catch (const ChybaSpravce &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        return 1;
    }
    if (!zadani.ulozit.empty())
        std::printf("saved %s\n",
                    text_cesty(cesta_utf8(zadani.ulozit) / jmeno_zaznamu(partie.cislo)).c_str());
    if (zadani.nastaveni.nechat)
        std::printf("working directories kept in %s\n", text_cesty(obrazovka.adresar()).c_str());
    // A game played to its end still gives 1 when its output could not be sent.
    return hlidac.odesli_vystup() ? 0 : 1;
}

} // namespace zapas
