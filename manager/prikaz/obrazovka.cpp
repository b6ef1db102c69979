#include "prikaz/obrazovka.h"

#include "hra/denik.h"
#include "hra/hrac_roura.h"
#include "prikaz/plan_behu.h"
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
    AdresarHry adresar(volby.pracovni, volby.nastaveni.nechat);
    // Made before the players, it outlives them: a brain's END goes into it too.
    std::unique_ptr<Denik> denik;
    std::unique_ptr<Hrac> hraci[2];
    const size_t b = volby.enginy.size() > 1 ? 1 : 0;
    if (volby.clovek == "x") {
        hraci[0] = novy_clovek(0, std::cout, volby.nastaveni);
        hraci[1] = novy_hrac(volby, 0, adresar.cesta / "o", adresar.koren);
    } else if (volby.clovek == "o") {
        hraci[0] = novy_hrac(volby, 0, adresar.cesta / "x", adresar.koren);
        hraci[1] = novy_clovek(0, std::cout, volby.nastaveni);
    } else {
        hraci[0] = novy_hrac(volby, 0, adresar.cesta / "x", adresar.koren);
        hraci[1] = novy_hrac(volby, b, adresar.cesta / "o", adresar.koren);
    }
    Hrac *ukazatele[2] = {hraci[0].get(), hraci[1].get()};
    if (volby.denik && !volby.ulozit.empty()) {
        // The engines' letters; a person's side is not logged.
        const bool oba = volby.clovek.empty();
        std::string kdo[2];
        for (int i = 0; i < 2; ++i)
            kdo[i] = hraci[i]->je_clovek()
                         ? "a person"
                         : std::string(oba && i == 1 ? "B" : "A") + " = " + hraci[i]->jmeno();
        const int cislo = static_cast<int>(volby.prvni_zaznam);
        denik = std::make_unique<Denik>(fs::path(volby.ulozit) / jmeno_zaznamu(cislo, ".log"),
                                        "a single game, record " + jmeno_zaznamu(cislo, "") + "\n" +
                                            kdo[0] +
                                            (volby.pravidlo_zahajeni == "swap2"
                                                 ? " opens the swap2 exchange against " + kdo[1]
                                                 : " (crosses) against " + kdo[1] + " (circles)"));
        for (int i = 0; i < 2; ++i)
            if (!hraci[i]->je_clovek()) hraci[i]->zapisuj(denik.get(), oba && i == 1 ? "B" : "A");
    }
    const bool swap2 = volby.pravidlo_zahajeni == "swap2";
    std::printf(swap2 ? "swap2: %s opens the exchange against %s\n"
                      : "%s (crosses, x) against %s (circles, o)\n",
                spoustec::bezpecny_text(hraci[0]->jmeno()).c_str(),
                spoustec::bezpecny_text(hraci[1]->jmeno()).c_str());
    const auto ukaz_zahajeni = [&](const Hra &h) {
        std::printf("\nopening of %zu stones\n%s", h.tahy.size(), nakresli(h, vzhled).c_str());
    };
    if (!swap2) {
        Hra zacatek;
        zacatek.deska = Deska(volby.nastaveni.rozmer);
        for (const Pole p : zahajeni) zacatek.tahy.push_back({p, na_tahu(zacatek.tahy.size()), 0});
        ukaz_zahajeni(zacatek);
    }
    Hra hra;
    try {
        const PoTahu po_tahu = [&](const Hra &h, const Odpoved &o) {
            if (o.druh == Odpoved::TAH) std::printf("\n%s", nakresli(h, vzhled).c_str());
            std::printf("%s\n", popis_tahu(h, o).c_str());
            if (!o.vystup.empty() && volby.nastaveni.ladeni)
                std::printf("  engine's debug: %s\n", spoustec::bezpecny_text(o.vystup).c_str());
            std::cout.flush();
            hlidac.odesli_vystup();
            pockej(prodleva);
        };
        if (swap2)
            hra = hraj_swap2(ukazatele, volby.nastaveni, po_tahu, [&](const Hra &h) {
                std::printf("%s\n%s (crosses, x) against %s (circles, o)\n", h.vymena.c_str(),
                            spoustec::bezpecny_text(h.jmena[0]).c_str(),
                            spoustec::bezpecny_text(h.jmena[1]).c_str());
                for (const auto &[kamenu, zprava] : h.zpravy_vymeny)
                    std::printf("  engine's message at %d stones: %s\n", kamenu, zprava.c_str());
                ukaz_zahajeni(h);
                std::cout.flush();
            });
        else
            hra = hraj(ukazatele, zahajeni, volby.nastaveni, po_tahu);
    } catch (const Preruseni &) {
        std::fprintf(stderr, "gomoku-match: stopped in the middle of the game\n");
        return 1;
    } catch (const ChybaSpravce &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        return 1;
    }
    if (denik) {
        // The brains' ends go into the log before the game's own last line.
        hraci[0].reset(), hraci[1].reset();
        denik->zapis("-", '#', "the game: " + hra.duvod);
        denik.reset();
    }
    // The last move's board, its five marked, is already on the screen.
    std::printf("\nresult: %s\n", hra.duvod.c_str());
    if (!volby.ulozit.empty()) {
        const fs::path cesta =
            fs::path(volby.ulozit) / jmeno_zaznamu(static_cast<int>(volby.prvni_zaznam));
        try {
            uloz_zaznamy(hra, cesta, 1);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "gomoku-match: %s\n", e.what());
            return 1;
        }
        std::printf("saved %s\n", cesta.c_str());
    }
    if (volby.nastaveni.nechat)
        std::printf("working directories kept in %s\n", adresar.cesta.c_str());
    return hlidac.odesli_vystup() ? 0 : 1;
}

} // namespace zapas
