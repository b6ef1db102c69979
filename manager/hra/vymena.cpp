/*
 * Plays the steps of an opening rule one by one: each goes to its player, whose answer is timed,
 * checked against the step and the stones laid so far, and then taken. One object carries the
 * stones, the account in words and the holder of crosses from step to step. The game's board,
 * moves and names are filled in just once, at the end, whether the exchange was completed or lost
 * by a wrong answer.
 */
#include "hra/vymena.h"

#include "hra/hra.h"
#include "hra/hrac.h"
#include "spoustec.h"

#include <algorithm>

namespace zapas {

namespace {

std::string bunky(const std::vector<Pole> &pole) {
    std::string text;
    for (const Pole p : pole) text += (text.empty() ? "" : " ") + text_pole(p);
    return text;
}

std::string kamenu_slovy(size_t n) {
    static const char *const slova[] = {"no",   "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight"};
    return std::string(n < std::size(slova) ? slova[n] : "more") + (n == 1 ? " stone" : " stones");
}

// One exchange between the two players, as it goes.
class Vymena {
  public:
    Vymena(const PopisZahajeni &pravidlo, Hra &hra, Hrac *hraci[2], Hodiny hodiny[2])
        : pravidlo_(pravidlo), hra_(hra), hraci_(hraci), hodiny_(hodiny) {}

    // Asks the step's player: false when the answer is wrong, which it then says.
    bool zeptej(const KrokVymeny &krok, OdpovedVymeny &odpoved) {
        const int kdo = krok.kdo;
        odpoved = hraci_[kdo]->navrhni(
            pravidlo_, kameny_, dotaz_pro(hodiny_[kdo], krok.strana, hraci_[1 - kdo]->je_clovek()));
        // Counted before any check, so a wrong or late answer costs its player time too.
        hodiny_[kdo].zapocti(odpoved.ms);
        if (odpoved.druh != Odpoved::TAH) return false;
        // Keyed by the stones there would be after this answer, and kept even if the answer is
        // then refused: with 3 stones laid, 2 more cells give 5, a swap gives 3.
        if (!odpoved.zprava.empty())
            hra_.zpravy_vymeny.emplace_back(
                static_cast<int>(kameny_.size() + (odpoved.prohodit ? 0 : odpoved.pole.size())),
                spoustec::bezpecny_text(odpoved.zprava));
        const std::string chyba = chyba_odpovedi(krok, odpoved);
        if (chyba.empty()) return true;
        odpoved.druh = Odpoved::NEPLATNY;
        odpoved.duvod = chyba;
        return false;
    }

    // Takes a right answer: whether the exchange goes on to the next step.
    bool prijmi(const KrokVymeny &krok, const OdpovedVymeny &odpoved) {
        const std::string kdo = jmeno(krok.kdo) + " ";
        const std::string pred = slova_.empty() ? "" : "; ";
        // A swap lays no stone and ends the exchange, with the swapper on crosses.
        if (odpoved.prohodit) {
            krizky_ = krok.kdo;
            slova_ += pred + kdo + "swapped to black";
            return false;
        }
        // Read before the insert, since afterwards the list is never empty.
        const bool prvni = kameny_.empty();
        kameny_.insert(kameny_.end(), odpoved.pole.begin(), odpoved.pole.end());
        // The count alone tells the two choices apart: dalsi cells hand on to the next step,
        // zustava cells end the exchange. Were both equal, it would go on.
        if (odpoved.pole.size() == krok.dalsi) {
            slova_ += pred + kdo + (prvni ? "proposed " : "placed ") + bunky(odpoved.pole);
            return true;
        }
        krizky_ = drzi_krizky(krok);
        slova_ += pred + kdo + "stayed " + (krok.strana == 'x' ? "black" : "white") + " with " +
                  bunky(odpoved.pole);
        return false;
    }

    // The game's opening and names once the colours are known; with a
    // wrong answer to krok, its loss.
    void skonci(const KrokVymeny *krok, const OdpovedVymeny &odpoved) {
        // After a wrong answer no colour was chosen, so the holder follows from the step's side.
        if (krok) krizky_ = drzi_krizky(*krok);
        hra_.prohozeno = krizky_ == 1;
        hra_.jmena[0] = hraci_[krizky_]->jmeno();
        hra_.jmena[1] = hraci_[1 - krizky_]->jmeno();
        for (const Pole p : kameny_) {
            // The colour comes from the number of moves already in the game, so the order of
            // kameny_ must stay the order in which the stones were placed.
            const char s = na_tahu(hra_.tahy.size());
            hra_.deska[p] = s;
            hra_.tahy.push_back({p, s, 0});
        }
        hra_.zahajeni = static_cast<int>(kameny_.size());
        hra_.vymena = slova_;
        if (!krok) return;
        hra_.vitez = krok->strana == 'x' ? 'o' : 'x';
        hra_.prohra = odpoved.druh;
        hra_.duvod = std::string(jmeno_strany(krok->strana)) + " (" + jmeno(krok->kdo) +
                     ") lose in the " + pravidlo_.jmeno + " exchange: " + odpoved.duvod;
    }

    int krizky() const { return krizky_; }

  private:
    std::string jmeno(int kdo) const { return spoustec::bezpecny_text(hraci_[kdo]->jmeno()); }
    // Which player holds crosses while the step is asked.
    static int drzi_krizky(const KrokVymeny &krok) {
        return krok.strana == 'x' ? krok.kdo : 1 - krok.kdo;
    }

    // An answer of a count of cells the step does not take, and what it said
    // (more than the cells read from it, such as "7,7,8,7,9,9").
    std::string spatny_pocet(const KrokVymeny &krok, const OdpovedVymeny &odpoved) const {
        const size_t n = odpoved.pole.size();
        std::string kolik;
        // A zero is a choice the step does not offer: 1 and 2 read "1 or 2", 0 and 2 just "2".
        for (const size_t k : {krok.zustava, krok.dalsi})
            if (k > 0) kolik += (kolik.empty() ? "" : " or ") + std::to_string(k);
        const std::string text = odpoved.text.empty() ? "" : " (\"" + odpoved.text + "\")";
        return "answered " + std::to_string(n) + " " + pravidlo_.jmeno +
               (n == 1 ? " cell" : " cells") + text + ", not " + kolik +
               (krok.prohodit ? " or SWAP" : "");
    }

    // Why the answer does not fit the step, or "".
    std::string chyba_odpovedi(const KrokVymeny &krok, const OdpovedVymeny &odpoved) const {
        const std::string nazev = pravidlo_.jmeno;
        if (odpoved.prohodit)
            return krok.prohodit ? ""
                                 : "answered SWAP where it must place " +
                                       kamenu_slovy(std::max(krok.zustava, krok.dalsi));
        const size_t n = odpoved.pole.size();
        // Zero is refused first, or an empty answer would match a choice not offered, which is
        // also stored as 0.
        if (n == 0 || (n != krok.zustava && n != krok.dalsi)) return spatny_pocet(krok, odpoved);
        for (size_t i = 0; i < n; ++i) {
            const Pole p = odpoved.pole[i];
            // Looks only at the cells before this one, so a repeat is blamed on its second place:
            // in 7,7 8,8 7,7 the third cell is reported.
            const auto pred = odpoved.pole.begin() + static_cast<long>(i);
            if (!hra_.deska.na_plose(p))
                return nazev + " cell " + text_pole(p) + " is off the board";
            if (std::find(kameny_.begin(), kameny_.end(), p) != kameny_.end() ||
                std::find(odpoved.pole.begin(), pred, p) != pred)
                return nazev + " cell " + text_pole(p) + " is on an occupied cell";
        }
        return "";
    }

    // The rule, game, players and clocks belong to the caller and are only pointed to, so they
    // must outlive this object.
    const PopisZahajeni &pravidlo_;
    Hra &hra_;
    Hrac **hraci_;
    Hodiny *hodiny_;
    std::vector<Pole> kameny_;
    std::string slova_;
    int krizky_ = 0;
};

} // namespace

int vymen(const PopisZahajeni &pravidlo, Hra &hra, Hrac *hraci[2], Hodiny hodiny[2],
          Pozorovatel &pozorovatel) {
    Vymena vymena(pravidlo, hra, hraci, hodiny);
    OdpovedVymeny odpoved;
    for (const KrokVymeny &krok : pravidlo.kroky) {
        if (!vymena.zeptej(krok, odpoved)) {
            // The loss is written into the game first, so the observer already sees the winner and
            // the reason.
            vymena.skonci(&krok, odpoved);
            pozorovatel.tah(hra, odpoved);
            return vymena.krizky();
        }
        if (!vymena.prijmi(krok, odpoved)) break;
    }
    vymena.skonci(nullptr, odpoved);
    return vymena.krizky();
}

} // namespace zapas
