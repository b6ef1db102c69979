#include "hra/hra.h"

#include "hra/hrac.h"
#include "hra/vymena.h"
#include "spoustec.h"

#include <algorithm>
#include <utility>

namespace zapas {

namespace {

// Each player's clock by its own time control, else the game's.
Hodiny hodiny_hrace(Hrac *hrac, const Nastaveni &nastaveni) {
    return Hodiny(hrac->casomira().value_or(casomira(nastaveni)));
}

// The answer made no move when it cannot be played: off the board, on a
// stone, or forbidden by the rule. What the move makes, when it can.
Posudek posud_odpoved(const Deska &deska, Odpoved &odpoved, char strana, Pravidlo pravidlo) {
    if (odpoved.druh != Odpoved::TAH) return {};
    const Platnost platny = platnost(deska, odpoved.tah);
    if (platny != Platnost::PLATNY) {
        odpoved.druh = Odpoved::NEPLATNY;
        odpoved.duvod =
            "move " + text_pole(odpoved.tah) +
            (platny == Platnost::MIMO ? " is off the board" : " is on an occupied cell");
        return {};
    }
    Posudek posudek = posud(deska, odpoved.tah, strana, pravidlo);
    if (posudek.faul != Faul::ZADNY) {
        odpoved.druh = Odpoved::NEPLATNY;
        odpoved.duvod = zakazany_tah(odpoved.tah, posudek.faul);
    }
    return posudek;
}

// The game from the stones already on hra's board on; hraci[0] plays
// crosses, hodiny the clocks of crosses and circles.
Hra &dohraj(Hra &hra, Hrac *hraci[2], Hodiny hodiny[2], const Nastaveni &nastaveni,
            Pozorovatel &pozorovatel) {
    while (hra.deska.kamenu() <
           std::min(nastaveni.remiza, hra.deska.rozmer() * hra.deska.rozmer())) {
        const char strana = na_tahu(hra.tahy.size());
        const int kdo = strana == 'x' ? 0 : 1;
        Dotaz dotaz = dotaz_pro(hodiny[kdo], strana, hraci[1 - kdo]->je_clovek());
        dotaz.poradi.reserve(hra.tahy.size());
        for (const Tah &t : hra.tahy) dotaz.poradi.push_back(t.pole);
        Odpoved odpoved = hraci[kdo]->tahni(hra.deska, dotaz);
        // Every answer is checked here, before the board is touched, so that
        // no player has to get it right.
        Posudek posudek = posud_odpoved(hra.deska, odpoved, strana, nastaveni.pravidlo);
        // Named only in the line that ends the game.
        const auto kdo_hraje = [&] {
            return std::string(jmeno_strany(strana)) + " (" +
                   spoustec::bezpecny_text(hra.jmena[kdo]) + ")";
        };
        if (posudek.faul != Faul::ZADNY) {
            hra.zakazany = Tah{odpoved.tah, strana, odpoved.ms};
            hra.faul = posudek.faul;
        }
        if (odpoved.druh != Odpoved::TAH) {
            hra.vitez = strana == 'x' ? 'o' : 'x';
            hra.prohra = odpoved.druh;
            hra.duvod = kdo_hraje() + " lose: " + odpoved.duvod;
            pozorovatel.tah(hra, odpoved);
            return hra;
        }
        hodiny[kdo].zapocti(odpoved.ms);
        hraci[kdo]->prijat(odpoved.tah, strana);
        hra.deska[odpoved.tah] = strana;
        hra.tahy.push_back({odpoved.tah, strana, odpoved.ms});
        hra.petka = std::move(posudek.petka);
        if (!hra.petka.empty()) {
            hra.vitez = strana;
            hra.duvod = kdo_hraje() + " win with " + rada_slovy(hra.petka.size());
        }
        pozorovatel.tah(hra, odpoved);
        if (hra.vitez) return hra;
    }
    hra.duvod = hra.deska.plna() ? "the board is full: a draw"
                                 : std::to_string(hra.deska.kamenu()) + " stones: a draw";
    return hra;
}

// A PoTahu as a watcher.
class PoKazdemTahu : public Pozorovatel {
  public:
    explicit PoKazdemTahu(const PoTahu &po_tahu) : po_tahu_(po_tahu) {}
    void tah(const Hra &hra, const Odpoved &odpoved) override {
        if (po_tahu_) po_tahu_(hra, odpoved);
    }

  private:
    const PoTahu &po_tahu_;
};

} // namespace

Hra hraj(Hrac *hraci[2], PravidloZahajeni pravidlo, const std::vector<Pole> &zahajeni,
         const Nastaveni &nastaveni, Pozorovatel *pozorovatel) {
    Pozorovatel nikdo;
    Pozorovatel &kdo = pozorovatel ? *pozorovatel : nikdo;
    Hra hra;
    hra.deska = Deska(nastaveni.rozmer);
    hra.pravidlo = nastaveni.pravidlo;
    // The clocks of hraci[0] and hraci[1], whatever their colours.
    Hodiny hodiny[2] = {hodiny_hrace(hraci[0], nastaveni), hodiny_hrace(hraci[1], nastaveni)};
    int krizky = 0;
    if (s_vymenou(pravidlo)) {
        krizky = vymen(popis(pravidlo), hra, hraci, hodiny, kdo);
        if (hra.vitez) return hra;
    } else {
        hra.jmena[0] = hraci[0]->jmeno();
        hra.jmena[1] = hraci[1]->jmeno();
        for (const Pole p : zahajeni) {
            const char strana = na_tahu(hra.tahy.size());
            hra.deska[p] = strana;
            hra.tahy.push_back({p, strana, 0});
        }
        hra.zahajeni = static_cast<int>(zahajeni.size());
    }
    kdo.zahajeni(hra);
    Hrac *barvy[2] = {hraci[krizky], hraci[1 - krizky]};
    Hodiny hodiny_barev[2] = {hodiny[krizky], hodiny[1 - krizky]};
    return std::move(dohraj(hra, barvy, hodiny_barev, nastaveni, kdo));
}

Hra hraj(Hrac *hraci[2], const std::vector<Pole> &zahajeni, const Nastaveni &nastaveni,
         const PoTahu &po_tahu) {
    PoKazdemTahu pozorovatel(po_tahu);
    return hraj(hraci, PravidloZahajeni::ZADNE, zahajeni, nastaveni, &pozorovatel);
}

} // namespace zapas
