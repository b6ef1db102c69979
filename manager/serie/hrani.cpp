#include "serie/hrani.h"

#include "hra/soubory.h"
#include "serie/partie.h"
#include "zaznamy/zaznamy_serie.h"

#include "hlidac.h"
#include "hra/denik.h"
#include "opustene.h"
#include "spoustec.h"
#include "zaznamy/zaznam.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// The games in the share.
int her_v_dilu(const Rozvrh &rozvrh, Dil dil) {
    int her = 0;
    for (int p = 0; p < rozvrh.size(); ++p) her += v_dilu(rozvrh[p], dil);
    return her;
}

// Game p of the schedule, its records saved when ulozit.
Partie partie_serie(const ZadaniSerie &z, const MistoRozvrhu &p, bool ulozit) {
    Partie partie;
    partie.pravidlo = z.serie.pravidlo_zahajeni;
    partie.zahajeni =
        z.serie.zahajeni.at(static_cast<size_t>(p.zahajeni) % z.serie.zahajeni.size());
    partie.pracovni = z.pracovni;
    const int enginy[2] = {p.krizky, p.kolecka};
    partie.novy_hrac = [&z, enginy](int kdo, const fs::path &adresar, const fs::path &koren) {
        return z.novy_hrac(enginy[kdo], adresar, koren);
    };
    for (int i = 0; i < 2; ++i) partie.slozky[i] = partie.znacky[i] = znacka(enginy[i]);
    partie.denik = z.denik;
    partie.vzorky = z.vzorky;
    partie.nadpis = "game " + std::to_string(p.poradi + 1) + " of the schedule";
    if (ulozit) partie.ulozit = z.ulozit;
    partie.cislo = z.prvni_zaznam + p.poradi;
    partie.kolo = p.poradi + 1;
    partie.json = true;
    // The series' numbers are its own: on --resume, records at a number
    // without its .json are what a game that did not count left, and this
    // game's records replace them.
    partie.doplnit = z.pokracovat;
    return partie;
}

// Whether the manager must stop: the players' own stop, looked at between games.
bool zastaveno(int zastav) { return zastav >= 0 && spoustec::zastaveno_do(zastav, 0); }

// The brains a worker keeps across its games (restart=off), in a working
// directory of its own that outlives each game's; they end with the worker.
class DrzeneMozky {
  public:
    explicit DrzeneMozky(const ZadaniSerie &z) : z_(z) {}

    // The game's players of kept engines: the one kept, reset with RESTART,
    // or a new one; how each came to the game in partie.mozky.
    void priprav(Partie &partie, const MistoRozvrhu &p) {
        const int enginy[2] = {p.krizky, p.kolecka};
        if (!drzi(enginy[0]) && !drzi(enginy[1])) return;
        if (!adresar_) adresar_ = std::make_unique<AdresarHry>(z_.pracovni, z_.nastaveni.nechat);
        partie.mozky.assign(2, "started");
        for (int i = 0; i < 2; ++i) {
            if (!drzi(enginy[i])) continue;
            std::unique_ptr<Hrac> &mozek = mozky_[enginy[i]];
            if (mozek) {
                const std::string proc = mozek->znovu();
                partie.mozky[static_cast<size_t>(i)] = proc.empty() ? "kept" : "started: " + proc;
                if (!proc.empty()) mozek.reset();
            }
            if (!mozek)
                mozek =
                    z_.novy_hrac(enginy[i], adresar_->cesta / znacka(enginy[i]), adresar_->koren);
            pripravene_[i] = std::move(mozek);
        }
        partie.adresar = !pripravene_[0] || !pripravene_[1];
        NovyHracPartie novy = std::move(partie.novy_hrac);
        partie.novy_hrac = [this, novy](int kdo, const fs::path &adresar, const fs::path &koren) {
            return pripravene_[kdo] ? std::move(pripravene_[kdo]) : novy(kdo, adresar, koren);
        };
        partie.vrat_hrace = [this, p](int kdo, std::unique_ptr<Hrac> &hrac) {
            const int engine = kdo == 0 ? p.krizky : p.kolecka;
            if (drzi(engine)) mozky_[engine] = std::move(hrac);
        };
    }

  private:
    bool drzi(int engine) const {
        return static_cast<size_t>(engine) < z_.drzet.size() &&
               z_.drzet[static_cast<size_t>(engine)];
    }

    const ZadaniSerie &z_;
    std::unique_ptr<AdresarHry> adresar_; // before the brains: they end before it goes
    std::map<int, std::unique_ptr<Hrac>> mozky_;
    std::unique_ptr<Hrac> pripravene_[2];
};

// One share played: the games saved already counted, the others spread
// over the worker threads, the totals and the test kept under a lock.
class Beh {
  public:
    Beh(const ZadaniSerie &z, VysledekSerie &vysledek)
        : z_(z), v_(vysledek), rozvrh_(rozvrh_serie(z.serie)), konec_(rozvrh_.size()) {
        v_.naplanovano = her_v_dilu(rozvrh_, z.dil);
        v_.soucty = Prubezne(z.serie.enginy);
        v_.hry = SkladHer(z.serie);
        slozka_ = z.ulozit.empty() ? -1 : v_.hry.slozka(z.ulozit, z.prvni_zaznam);
        if (slozka_ < 0 && z.schovat) v_.hry.otevri(z.pracovni);
    }

    // What is saved already counts, and is not played again.
    void zapocti_ulozene() {
        if (slozka_ >= 0 && z_.pokracovat)
            projdi_hry(z_.ulozit, z_.serie, z_.prvni_zaznam, [&](OdehranaHra &&o) {
                if (!v_dilu(o.partie, z_.dil)) return;
                // The record goes after its .json: one may be missing.
                const fs::path zaznam = cesta_utf8(z_.ulozit) / jmeno_zaznamu(o.zaznam);
                std::error_code chyba;
                if (!fs::exists(zaznam, chyba))
                    uloz_zaznamy(o.hra, zaznam, o.partie.poradi + 1, o.zpravy, true, z_.vzorky);
                v_.soucty.pridej(o);
                v_.hry.ulozena(o.partie.poradi, slozka_);
            });
        zkus_sprt();
    }

    void hraj() {
        std::vector<std::thread> vlakna;
        for (int j = 0; j < std::max(1, z_.her_naraz); ++j)
            vlakna.emplace_back([this] { pracuj(); });
        for (std::thread &vlakno : vlakna) vlakno.join();
        if (zastaveno(z_.nastaveni.zastav)) v_.prerusena = true;
        if (z_.sprt && !rozhodnuto_) {
            v_.verdikt = sprt(*z_.sprt, v_.soucty.dvojice());
            v_.verdikt->her = v_.soucty.her();
        }
    }

  private:
    // The verdict stays the one of the moment the test decided; games
    // already started then still finish and count in the tables.
    void zkus_sprt() {
        if (!z_.sprt || rozhodnuto_) return;
        v_.verdikt = sprt(*z_.sprt, v_.soucty.dvojice());
        v_.verdikt->her = v_.soucty.her();
        if (v_.verdikt->stav != VerdiktSprt::POKRACUJ) rozhodnuto_ = true;
    }

    // One worker: games in turn until none is left, the test decides, or
    // the manager must stop. The workers take the schedule's places in
    // turn, each of the share not saved yet a game.
    void pracuj() {
        DrzeneMozky drzene(z_);
        for (int i; !rozhodnuto_ && !zastaveno(z_.nastaveni.zastav) && (i = dalsi_++) < konec_;) {
            const MistoRozvrhu p = rozvrh_[i];
            if (!v_dilu(p, z_.dil) || v_.hry.ma(i)) continue;
            try {
                odehraj_hru(p, drzene);
            } catch (const Preruseni &) {
                // The game was abandoned, its players already gone.
                std::lock_guard<std::mutex> drzim(zamek_);
                v_.prerusena = true;
                dalsi_ = konec_;
            } catch (const std::exception &e) {
                std::lock_guard<std::mutex> drzim(zamek_);
                if (v_.chyba.empty()) v_.chyba = e.what();
                dalsi_ = konec_;
            }
        }
    }

    void odehraj_hru(const MistoRozvrhu &p, DrzeneMozky &drzene) {
        Partie partie = partie_serie(z_, p, slozka_ >= 0);
        partie.ulozit_hned = false;
        drzene.priprav(partie, p);
        OdehranaHra o = odehraj_partii(partie, z_.nastaveni, p);
        if (slozka_ < 0 && z_.schovat) v_.hry.pridej(o);
        // Saved and counted under one lock: results.pgn lists the games in
        // the order of the "Finished game" lines and the interval tables.
        std::lock_guard<std::mutex> drzim(zamek_);
        if (slozka_ >= 0) {
            uloz_partii(partie, o);
            v_.hry.ulozena(p.poradi, slozka_);
        }
        v_.soucty.pridej(o);
        zkus_sprt();
        if (z_.hotova) z_.hotova(o, v_.soucty);
        if (z_.prubeh) z_.prubeh(v_.soucty, v_.naplanovano);
    }

    const ZadaniSerie &z_;
    VysledekSerie &v_;
    const Rozvrh rozvrh_;
    const int konec_;
    int slozka_ = -1; // the records' folder in the store, -1 for none
    std::mutex zamek_;
    std::atomic<int> dalsi_{0};
    std::atomic<bool> rozhodnuto_{false};
};

} // namespace

void priprav_slozku(ZadaniSerie &z) {
    if (z.ulozit.empty()) return;
    z.prvni_zaznam = zapis_serii(z.ulozit, z.serie, z.pokracovat, z.dil);
}

VysledekSerie odehraj(const ZadaniSerie &z) {
    VysledekSerie vysledek;
    Beh beh(z, vysledek);
    beh.zapocti_ulozene();
    beh.hraj();
    return vysledek;
}

} // namespace zapas
