#include "prikaz/obrazovka.h"

#include "hra/hrac_roura.h"
#include "prikaz/plan_behu.h"
#include "serie/partie.h"
#include "zaznamy/zaznam.h"
#include "zaznamy/zaznamy_serie.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

namespace fs = std::filesystem;

namespace zapas {

namespace {

std::string popis_tahu(const Hra &hra, const Odpoved &odpoved) {
    std::string text;
    if (odpoved.druh == Odpoved::TAH) {
        const Tah &tah = hra.tahy.back();
        text = "move " + std::to_string(hra.tahy.size()) + ": " + tah.strana + " " +
               text_pole(tah.pole) + " (" + std::to_string(tah.ms) + " ms";
    } else {
        text = "no move (" + std::to_string(odpoved.ms) + " ms";
    }
    if (odpoved.kod >= 0) text += ", exit code " + std::to_string(odpoved.kod);
    text += ")";
    if (!odpoved.zprava.empty())
        text += "\n  engine's message: " + spoustec::bezpecny_text(odpoved.zprava);
    return text;
}

void pockej(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The game drawn as it goes: who plays whom, the opening (after the
// exchange, when the rule has one), every move described, and the result.
class NaObrazovce : public PozorovatelPartie {
  public:
    NaObrazovce(const Volby &volby, spoustec::Hlidac &hlidac, const Vzhled &vzhled, int prodleva)
        : volby_(volby), hlidac_(hlidac), vzhled_(vzhled), prodleva_(prodleva) {}

    void zacina(const AdresarHry &adresar, Hrac *const hraci[2]) override {
        adresar_ = adresar.cesta;
        vymena_ = *pravidlo_zahajeni_se_jmenem(volby_.pravidlo_zahajeni);
        const std::string kdo[2] = {spoustec::bezpecny_text(hraci[0]->jmeno()),
                                    spoustec::bezpecny_text(hraci[1]->jmeno())};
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
        if (o.druh == Odpoved::TAH) std::printf("\n%s", nakresli(h, vzhled_).c_str());
        std::printf("%s\n", popis_tahu(h, o).c_str());
        if (!o.vystup.empty() && volby_.nastaveni.ladeni)
            std::printf("  engine's debug: %s\n", spoustec::bezpecny_text(o.vystup).c_str());
        std::cout.flush();
        hlidac_.odesli_vystup();
        pockej(prodleva_);
    }
    void dohrana(const OdehranaHra &o) override {
        std::printf("\nresult: %s\n", o.hra.duvod.c_str());
        if (!o.hra.petka.empty() || o.hra.vitez == 0)
            std::printf("%s", nakresli(o.hra, vzhled_).c_str());
    }
    const fs::path &adresar() const { return adresar_; }

  private:
    const Volby &volby_;
    spoustec::Hlidac &hlidac_;
    const Vzhled &vzhled_;
    int prodleva_;
    PravidloZahajeni vymena_ = PravidloZahajeni::ZADNE;
    fs::path adresar_;
};

} // namespace

int prehraj(const Volby &volby, const Vzhled &vzhled, int prodleva) {
    const Hra hra = nacti_zaznam(volby.prehrat, volby.nastaveni.pravidlo);
    // The record's own size; --size has no say in it.
    const int rozmer = hra.deska.rozmer();
    const std::string deska =
        rozmer == ROZMER ? "" : ", on " + std::to_string(rozmer) + " x " + std::to_string(rozmer);
    std::printf("%s (crosses) against %s (circles), %zu moves%s\n",
                hra.jmena[0].empty() ? "?" : spoustec::bezpecny_text(hra.jmena[0]).c_str(),
                hra.jmena[1].empty() ? "?" : spoustec::bezpecny_text(hra.jmena[1]).c_str(),
                hra.tahy.size(), deska.c_str());
    for (size_t n = 1; n <= hra.tahy.size(); ++n) {
        std::printf("\n%s", nakresli(hra, vzhled, static_cast<int>(n)).c_str());
        const Tah &tah = hra.tahy[n - 1];
        std::printf("move %zu: %c %s (%ld ms)\n", n, tah.strana, text_pole(tah.pole).c_str(),
                    tah.ms);
        std::fflush(stdout);
        pockej(prodleva);
    }
    std::printf("\nresult: %s\n", hra.duvod.c_str());
    return 0;
}

int hraj_na_obrazovce(const Volby &volby, spoustec::Hlidac &hlidac, const Vzhled &vzhled,
                      int prodleva, const Zahajeni &zahajeni) {
    Partie partie;
    partie.pravidlo = *pravidlo_zahajeni_se_jmenem(volby.pravidlo_zahajeni);
    partie.zahajeni = zahajeni;
    partie.pracovni = volby.pracovni;
    const size_t b = volby.enginy.size() > 1 ? 1 : 0;
    partie.novy_hrac = [&](int kdo, const fs::path &adresar, const fs::path &koren) {
        if (volby.clovek == (kdo == 0 ? "x" : "o"))
            return novy_clovek(0, std::cout, volby.nastaveni);
        // The engine plays the other side of a person.
        const size_t engine = volby.clovek.empty() && kdo == 1 ? b : 0;
        return novy_hrac(volby, engine, adresar, koren);
    };
    partie.slozky[0] = "x", partie.slozky[1] = "o";
    partie.znacky[0] = "A", partie.znacky[1] = volby.clovek.empty() ? "B" : "A";
    partie.denik = volby.denik;
    partie.nadpis = "a single game";
    partie.ulozit = volby.ulozit;
    partie.cislo = static_cast<int>(volby.prvni_zaznam);
    // The record of a single game holds its moves alone.
    partie.zpravy = false;
    NaObrazovce obrazovka(volby, hlidac, vzhled, prodleva);
    try {
        odehraj_partii(partie, volby.nastaveni, {}, &obrazovka);
    } catch (const Preruseni &) {
        std::fprintf(stderr, "gomoku-match: stopped in the middle of the game\n");
        return 1;
    } catch (const ChybaSpravce &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        return 1;
    }
    if (!volby.ulozit.empty())
        std::printf("saved %s\n", (fs::path(volby.ulozit) / jmeno_zaznamu(partie.cislo)).c_str());
    if (volby.nastaveni.nechat)
        std::printf("working directories kept in %s\n", obrazovka.adresar().c_str());
    return hlidac.odesli_vystup() ? 0 : 1;
}

} // namespace zapas
