/*
 * Joins the series found in several folders into one result and checks that together they hold
 * each game of the schedule exactly once. Every folder is read first, its games going into the
 * running totals and the store while misplaced and repeated ones are only noted. The final step
 * then turns those notes and the gaps into messages, and either throws them all together or hands
 * the result over. A different series, or shares of a different split, stops the merge at once.
 * Sources are known by their index in reading order, which the store and the source list share.
 */
#include "serie/slouceni.h"

#include "hra/hrac.h"
#include "serie/partie.h"
#include "zaznamy/zaznamy_serie.h"

#include "hlidac.h"
#include "opustene.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace zapas {

namespace {

// Positions count from 0 and the text from 1: {4} gives "game 5", {4, 5} gives "games 5-6".
std::string hry_text(const std::vector<int> &mista) {
    return (mista.size() == 1 ? "game " : "games ") + rozsahy(mista);
}

// One merge as it reads the folders, then what the whole lacks.
class Slucovani {
  public:
    Slucovani(std::string prvni_slozka, int zastav)
        : prvni_slozka_(std::move(prvni_slozka)), zastav_(zastav) {}

    // Every series saved in the folder.
    void pridej_slozku(const std::string &slozka) {
        // What writers killed mid-write left there goes (never a live one's).
        spoustec::uklid_rozepsane(slozka);
        // When a folder holds several series, each is a source of its own, and its name in
        // messages gets the series number so that they can be told apart.
        const std::vector<UlozenaSerie> vsechny = serie_ve_slozce(slozka);
        if (vsechny.empty()) throw std::runtime_error(slozka + " holds no series");
        for (const UlozenaSerie &ulozena : vsechny)
            pridej_serii(slozka, ulozena,
                         vsechny.size() == 1
                             ? slozka
                             : slozka + " (series-" + jmeno_zaznamu(ulozena.prvni, "").substr(5) +
                                   ")");
    }

    // To be called once, after the last folder, since it moves the result out. castecne excuses
    // only missing games: repeated ones and those outside their share still make it throw.
    Sloucene dokonci(bool castecne) {
        v_.naplanovano = rozvrh_.size();
        chyby_mist();
        najdi_chybejici();
        if (!castecne) chyby_.insert(chyby_.end(), v_.chybejici.begin(), v_.chybejici.end());
        if (!chyby_.empty()) {
            std::string zprava = "the folders do not hold every game of the schedule (" +
                                 std::to_string(rozvrh_.size()) + ") exactly once:";
            for (const std::string &c : chyby_) zprava += "\n  " + c;
            if (chyby_.size() == v_.chybejici.size() && !castecne)
                zprava += "\n(--allow-partial shows the tables of the games there)";
            throw std::runtime_error(zprava);
        }
        return std::move(v_);
    }

  private:
    // Every series read: its name in messages and the shares it records.
    struct Zdroj {
        std::string nazev;
        std::vector<Dil> dily;
    };

    // The first series read sets the schedule, the totals and the store; each later one must equal
    // it, because positions mean the same game only within one series.
    void pridej_serii(const std::string &slozka, const UlozenaSerie &ulozena, std::string jmeno) {
        if (!mam_serii_) {
            mam_serii_ = true;
            v_.serie = ulozena.serie;
            v_.soucty = Prubezne(v_.serie.enginy);
            v_.hry = SkladHer(v_.serie);
            rozvrh_ = rozvrh_serie(v_.serie);
            kde_.assign(static_cast<size_t>(rozvrh_.size()), -1);
        } else if (!(ulozena.serie == v_.serie)) {
            throw std::runtime_error(slozka + " holds another series than " + prvni_slozka_ + " (" +
                                     rozdil_serii(ulozena.serie, v_.serie) + ")");
        }
        // The store and zdroje_ each gain one entry per series, in the same order, so this index
        // serves both. Adding to one without the other would attach games to the wrong folder.
        const int zdroj = v_.hry.slozka(slozka, ulozena.prvni);
        zapis_dily(Zdroj{std::move(jmeno), ulozena.dily}, zdroj);
        // The reference stays valid through the reading below, as nothing is added to zdroje_
        // until the next series.
        const std::vector<Dil> &dily = zdroje_.back().dily;
        projdi_hry(slozka, v_.serie, ulozena.prvni, [&](OdehranaHra &&o) {
            // A merge of many games ends at the stop, between two of them.
            if (zastav_ >= 0 && spoustec::zastaveno_do(zastav_, 0)) throw Preruseni{};
            pridej_hru(std::move(o), zdroj, dily);
        });
    }

    // The shares the series records: of one split, each in one folder.
    void zapis_dily(Zdroj z, int zdroj) {
        for (const Dil &d : z.dily) {
            // Zero means that no share has been recorded yet, so the first one seen fixes the
            // split: after 1/4, a share 2/3 is refused.
            if (v_.dilu == 0) v_.dilu = d.n;
            if (d.n != v_.dilu)
                throw std::runtime_error(z.nazev + " holds share " + text_dilu(d) +
                                         " of the series, " + nazev(dil_ze_.begin()->second) +
                                         " share " + std::to_string(dil_ze_.begin()->first) + "/" +
                                         std::to_string(v_.dilu) + ": parts of different splits");
            // emplace keeps the first source of a share, which is the one later messages name as
            // holding it.
            const auto [jiny, novy] = dil_ze_.emplace(d.k, zdroj);
            if (!novy)
                chyby_.push_back("share " + text_dilu(d) + " is given twice: in " +
                                 nazev(jiny->second) + " and in " + z.nazev);
        }
        zdroje_.push_back(std::move(z));
    }

    // A game of source zdroj, whose shares are dily.
    void pridej_hru(OdehranaHra &&o, int zdroj, const std::vector<Dil> &dily) {
        // The position indexes kde_ directly, so it must lie within the schedule.
        const int p = o.partie.poradi;
        // A source without recorded shares may hold any game. Under share 2/3, pair 4 belongs (4
        // mod 3 is 1) and pair 5 does not. A game outside is noted and still goes on to be
        // counted.
        if (!dily.empty() && std::none_of(dily.begin(), dily.end(),
                                          [&](const Dil &d) { return v_dilu(o.partie, d); }))
            cizi_[zdroj].push_back(p);
        int &kde = kde_[static_cast<size_t>(p)];
        // The first source to bring a game keeps it. A repeat is left out of the totals and the
        // store, so no result counts twice.
        if (kde >= 0) {
            dvakrat_[{kde, zdroj}].push_back(p);
            return;
        }
        kde = zdroj;
        v_.soucty.pridej(o);
        v_.hry.ulozena(p, zdroj);
    }

    // Games outside their folder's shares, and games in two folders.
    void chyby_mist() {
        for (const auto &[zdroj, mista] : cizi_)
            chyby_.push_back(nazev(zdroj) + " holds " + hry_text(mista) +
                             " of the schedule, outside its share");
        for (const auto &[dva, mista] : dvakrat_)
            if (!spolecny_dil(dva.first, dva.second))
                chyby_.push_back(hry_text(mista) + (mista.size() == 1 ? " is" : " are") +
                                 " in both " + nazev(dva.first) + " and " + nazev(dva.second));
    }

    // A share given twice has all its games twice: said once, as the share.
    bool spolecny_dil(int a, int b) const {
        // Comparing k alone is enough, because zapis_dily lets only shares of one split through.
        for (const Dil &d : zdroje_[static_cast<size_t>(a)].dily)
            for (const Dil &e : zdroje_[static_cast<size_t>(b)].dily)
                if (d.k == e.k) return true;
        return false;
    }

    // What is missing, share by share when the folders record their shares.
    void najdi_chybejici() {
        // With no shares recorded the whole schedule is treated as a single share, which also
        // keeps the modulo below from dividing by zero.
        const int dilu = std::max(1, v_.dilu);
        std::vector<std::vector<int>> chybi_v(static_cast<size_t>(dilu));
        std::vector<int> her_v(static_cast<size_t>(dilu), 0);
        for (int poradi = 0; poradi < rozvrh_.size(); ++poradi) {
            const MistoRozvrhu p = rozvrh_[poradi];
            // The remainder counts shares from 0 while Dil counts from 1: with three shares, pair
            // 4 falls in 1, which is share 2/3.
            const size_t k = static_cast<size_t>(p.par_her % dilu);
            ++her_v[k];
            if (kde_[static_cast<size_t>(p.poradi)] < 0) {
                chybi_v[k].push_back(p.poradi);
                v_.chybi.push_back(p.poradi);
            }
        }
        for (int k = 0; k < dilu; ++k) {
            // A share is wholly absent when its missing games are as many as all its games. One
            // that has no games, as when there are more shares than pairs, is not reported.
            const std::vector<int> &mista = chybi_v[static_cast<size_t>(k)];
            if (!mista.empty())
                v_.chybejici.push_back(chybi_v_dilu(
                    k, mista, static_cast<int>(mista.size()) == her_v[static_cast<size_t>(k)]));
        }
    }

    // The games missing of share k (from 0), in words; cely: all its games.
    std::string chybi_v_dilu(int k, const std::vector<int> &mista, bool cely) const {
        if (v_.dilu == 0)
            return hry_text(mista) + " of " + std::to_string(rozvrh_.size()) + " missing";
        const std::string dil = std::to_string(k + 1) + "/" + std::to_string(v_.dilu);
        // When a folder records the share, its series can be resumed, so the message names that
        // folder. When none does, some of the share's games may still have come from a folder that
        // records no shares.
        const auto drzi = dil_ze_.find(k + 1);
        if (drzi == dil_ze_.end() && cely)
            return "share " + dil + " missing: no folder holds it (" + hry_text(mista) + ")";
        return hry_text(mista) + " of share " + dil + " missing" +
               (drzi == dil_ze_.end()
                    ? ""
                    : " (" + nazev(drzi->second) + " holds the share: play them with --resume)");
    }

    const std::string &nazev(int zdroj) const { return zdroje_[static_cast<size_t>(zdroj)].nazev; }

    std::string prvni_slozka_;
    int zastav_;
    Sloucene v_;
    bool mam_serii_ = false;
    Rozvrh rozvrh_;
    std::vector<Zdroj> zdroje_;
    std::vector<int> kde_;           // per place of the schedule: the source holding it, or -1
    std::map<int, int> dil_ze_;      // share k: the source recording it first
    std::vector<std::string> chyby_; // what makes the whole no whole
    std::map<std::pair<int, int>, std::vector<int>> dvakrat_; // both sources: the places
    std::map<int, std::vector<int>> cizi_;                    // a source: places outside its shares
};

} // namespace

// Only neighbours in the list join into a range, so the positions should be ascending: {0, 1, 2,
// 6} gives "1-3, 7".
std::string rozsahy(const std::vector<int> &mista) {
    std::string text;
    int rozsahu = 0;
    for (size_t i = 0; i < mista.size();) {
        size_t j = i;
        while (j + 1 < mista.size() && mista[j + 1] == mista[j] + 1) ++j;
        // After twelve ranges the rest is cut short, and the number given counts the games left,
        // not the ranges.
        if (++rozsahu > 12) {
            text += ", and " + std::to_string(mista.size() - i) + " more";
            break;
        }
        if (!text.empty()) text += ", ";
        text += std::to_string(mista[i] + 1);
        if (j > i) text += "-" + std::to_string(mista[j] + 1);
        i = j + 1;
    }
    return text;
}

// With no folders the schedule stays empty, nothing is missing and an empty result comes back.
Sloucene sluc(const std::vector<std::string> &slozky, bool castecne, int zastav) {
    Slucovani slucovani(slozky.empty() ? "" : slozky[0], zastav);
    for (const std::string &slozka : slozky) slucovani.pridej_slozku(slozka);
    return slucovani.dokonci(castecne);
}

} // namespace zapas
