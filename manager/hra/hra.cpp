#include "hra/hra.h"

#include "spoustec.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zapas {

namespace {

const char *jmeno_strany(char strana) { return strana == 'x' ? "crosses" : "circles"; }

// What a player is asked with, by its clock (casomira.h).
Dotaz dotaz_pro(const Hodiny &hodiny, char strana, bool souper_clovek) {
    Dotaz dotaz;
    dotaz.strana = strana;
    dotaz.zbyva_ms = hodiny.zbyva_ms();
    dotaz.limit_ms = hodiny.limit_ms();
    dotaz.souper_clovek = souper_clovek;
    return dotaz;
}

// Each player's clock by its own time control, else the game's.
Hodiny hodiny_hrace(Hrac *hrac, const Nastaveni &nastaveni) {
    return Hodiny(hrac->casomira().value_or(casomira(nastaveni)));
}

// The game from the stones already on hra's board on; hraci[0] plays
// crosses, hodiny the clocks of crosses and circles.
Hra &dohraj(Hra &hra, Hrac *hraci[2], Hodiny hodiny[2], const Nastaveni &nastaveni,
            const PoTahu &po_tahu) {
    while (hra.deska.kamenu() <
           std::min(nastaveni.remiza, hra.deska.rozmer() * hra.deska.rozmer())) {
        const char strana = na_tahu(hra.tahy.size());
        const int kdo = strana == 'x' ? 0 : 1;
        const Dotaz dotaz = dotaz_pro(hodiny[kdo], strana, hraci[1 - kdo]->je_clovek());
        Odpoved odpoved = hraci[kdo]->tahni(hra.deska, dotaz);
        Posudek posudek;
        // Every answer is checked here, before the board is touched, so that
        // no player has to get it right.
        if (odpoved.druh == Odpoved::TAH) {
            const Platnost platny = platnost(hra.deska, odpoved.tah);
            if (platny != Platnost::PLATNY) {
                odpoved.druh = Odpoved::NEPLATNY;
                odpoved.duvod =
                    "move " + text_pole(odpoved.tah) +
                    (platny == Platnost::MIMO ? " is off the board" : " is on an occupied cell");
            } else {
                posudek = posud(hra.deska, odpoved.tah, strana, nastaveni.pravidlo);
                if (posudek.faul != Faul::ZADNY) {
                    odpoved.druh = Odpoved::NEPLATNY;
                    odpoved.duvod = std::string("forbidden: ") + text_faulu(posudek.faul) + " at " +
                                    text_pole(odpoved.tah);
                }
            }
        }
        if (odpoved.druh != Odpoved::TAH) {
            hra.vitez = strana == 'x' ? 'o' : 'x';
            hra.prohra = odpoved.druh;
            hra.duvod = std::string(jmeno_strany(strana)) + " (" +
                        spoustec::bezpecny_text(hra.jmena[kdo]) + ") lose: " + odpoved.duvod;
            if (po_tahu) po_tahu(hra, odpoved);
            return hra;
        }
        hodiny[kdo].zapocti(odpoved.ms);
        hraci[kdo]->prijat(odpoved.tah, strana);
        hra.deska[odpoved.tah] = strana;
        hra.tahy.push_back({odpoved.tah, strana, odpoved.ms});
        hra.petka = std::move(posudek.petka);
        if (!hra.petka.empty()) {
            hra.vitez = strana;
            hra.duvod = std::string(jmeno_strany(strana)) + " (" +
                        spoustec::bezpecny_text(hra.jmena[kdo]) + ") win with five in a row";
        }
        if (po_tahu) po_tahu(hra, odpoved);
        if (hra.vitez) return hra;
    }
    hra.duvod = hra.deska.plna() ? "the board is full: a draw"
                                 : std::to_string(hra.deska.kamenu()) + " stones: a draw";
    return hra;
}

// Why the cells cannot be the exchange's next stones, or "".
std::string vadna_pole(const Deska &deska, const std::vector<Pole> &kameny,
                       const std::vector<Pole> &pole) {
    for (size_t i = 0; i < pole.size(); ++i) {
        if (!deska.na_plose(pole[i]))
            return "swap2 cell " + text_pole(pole[i]) + " is off the board";
        if (std::find(kameny.begin(), kameny.end(), pole[i]) != kameny.end() ||
            std::find(pole.begin(), pole.begin() + static_cast<long>(i), pole[i]) !=
                pole.begin() + static_cast<long>(i))
            return "swap2 cell " + text_pole(pole[i]) + " is on an occupied cell";
    }
    return "";
}

} // namespace

Hra hraj(Hrac *hraci[2], const std::vector<Pole> &zahajeni, const Nastaveni &nastaveni,
         const PoTahu &po_tahu) {
    Hra hra;
    hra.deska = Deska(nastaveni.rozmer);
    hra.jmena[0] = hraci[0]->jmeno();
    hra.jmena[1] = hraci[1]->jmeno();
    for (const Pole p : zahajeni) {
        const char strana = na_tahu(hra.tahy.size());
        hra.deska[p] = strana;
        hra.tahy.push_back({p, strana, 0});
    }
    hra.zahajeni = static_cast<int>(zahajeni.size());
    Hodiny hodiny[2] = {hodiny_hrace(hraci[0], nastaveni), hodiny_hrace(hraci[1], nastaveni)};
    return std::move(dohraj(hra, hraci, hodiny, nastaveni, po_tahu));
}

Hra hraj_swap2(Hrac *hraci[2], const Nastaveni &nastaveni, const PoTahu &po_tahu,
               const std::function<void(const Hra &)> &po_vymene) {
    // The clocks of hraci[0] and hraci[1], whatever their colours.
    Hodiny hodiny[2] = {hodiny_hrace(hraci[0], nastaveni), hodiny_hrace(hraci[1], nastaveni)};
    std::vector<Pole> kameny;
    std::string vymena;
    const auto jmeno = [&](int kdo) { return spoustec::bezpecny_text(hraci[kdo]->jmeno()); };
    Hra hra;
    hra.deska = Deska(nastaveni.rozmer);
    // The game's board and names once the colours are known; with a wrong
    // answer of the player holding strana, its loss.
    const auto konec = [&](int krizky, const Odpoved &odpoved, char strana) {
        hra.prohozeno = krizky == 1;
        hra.jmena[0] = hraci[krizky]->jmeno();
        hra.jmena[1] = hraci[1 - krizky]->jmeno();
        for (const Pole p : kameny) {
            const char s = na_tahu(hra.tahy.size());
            hra.deska[p] = s;
            hra.tahy.push_back({p, s, 0});
        }
        hra.zahajeni = static_cast<int>(kameny.size());
        hra.vymena = vymena;
        if (odpoved.druh == Odpoved::TAH) return;
        const int kdo = strana == 'x' ? krizky : 1 - krizky;
        hra.vitez = strana == 'x' ? 'o' : 'x';
        hra.prohra = odpoved.druh;
        hra.duvod = std::string(jmeno_strany(strana)) + " (" + jmeno(kdo) +
                    ") lose in the swap2 exchange: " + odpoved.duvod;
        if (po_tahu) po_tahu(hra, odpoved);
    };
    // Asks player kdo, holding strana, for one of the counts of cells (or
    // SWAP, when it may); false when the answer is wrong.
    const auto zeptej = [&](int kdo, char strana, std::initializer_list<size_t> pocty,
                            bool smi_prohodit, OdpovedSwap2 &odpoved) {
        odpoved =
            hraci[kdo]->swap2(kameny, dotaz_pro(hodiny[kdo], strana, hraci[1 - kdo]->je_clovek()));
        hodiny[kdo].zapocti(odpoved.ms);
        if (odpoved.druh != Odpoved::TAH) return false;
        if (!odpoved.zprava.empty())
            hra.zpravy_vymeny.emplace_back(
                static_cast<int>(kameny.size() + (odpoved.prohodit ? 0 : odpoved.pole.size())),
                spoustec::bezpecny_text(odpoved.zprava));
        if (odpoved.prohodit && !smi_prohodit) {
            odpoved.druh = Odpoved::NEPLATNY;
            odpoved.duvod = "answered SWAP where it must place three stones";
            return false;
        }
        if (odpoved.prohodit) return true;
        if (std::find(pocty.begin(), pocty.end(), odpoved.pole.size()) == pocty.end()) {
            std::string kolik;
            for (const size_t n : pocty) kolik += (kolik.empty() ? "" : " or ") + std::to_string(n);
            odpoved.druh = Odpoved::NEPLATNY;
            odpoved.duvod = "answered " + std::to_string(odpoved.pole.size()) +
                            " swap2 cells, not " + kolik + (smi_prohodit ? " or SWAP" : "");
            return false;
        }
        if (const std::string chyba = vadna_pole(hra.deska, kameny, odpoved.pole); !chyba.empty()) {
            odpoved.druh = Odpoved::NEPLATNY;
            odpoved.duvod = chyba;
            return false;
        }
        return true;
    };
    const auto bunky = [](const std::vector<Pole> &pole) {
        std::string text;
        for (const Pole p : pole) text += (text.empty() ? "" : " ") + text_pole(p);
        return text;
    };

    OdpovedSwap2 odpoved;
    // The first player proposes three stones, holding black for now.
    if (!zeptej(0, 'x', {3}, false, odpoved)) return konec(0, odpoved, 'x'), hra;
    kameny = odpoved.pole;
    vymena = jmeno(0) + " proposed " + bunky(odpoved.pole);
    // The second player, white.
    if (!zeptej(1, 'o', {1, 2}, true, odpoved)) return konec(0, odpoved, 'o'), hra;
    int krizky = 0;
    if (odpoved.prohodit) {
        krizky = 1;
        vymena += "; " + jmeno(1) + " swapped to black";
    } else if (odpoved.pole.size() == 1) {
        kameny.push_back(odpoved.pole[0]);
        vymena += "; " + jmeno(1) + " stayed white with " + bunky(odpoved.pole);
    } else {
        kameny.insert(kameny.end(), odpoved.pole.begin(), odpoved.pole.end());
        vymena += "; " + jmeno(1) + " placed " + bunky(odpoved.pole);
        // The first player now holds white and chooses.
        if (!zeptej(0, 'o', {1}, true, odpoved)) return konec(1, odpoved, 'o'), hra;
        if (odpoved.prohodit) {
            krizky = 0;
            vymena += "; " + jmeno(0) + " swapped to black";
        } else {
            krizky = 1;
            kameny.push_back(odpoved.pole[0]);
            vymena += "; " + jmeno(0) + " stayed white with " + bunky(odpoved.pole);
        }
    }
    konec(krizky, odpoved, 'x');
    if (po_vymene) po_vymene(hra);
    Hrac *barvy[2] = {hraci[krizky], hraci[1 - krizky]};
    Hodiny hodiny_barev[2] = {hodiny[krizky], hodiny[1 - krizky]};
    return std::move(dohraj(hra, barvy, hodiny_barev, nastaveni, po_tahu));
}

} // namespace zapas
