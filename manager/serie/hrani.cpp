#include "serie/hrani.h"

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
#include <poll.h>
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
bool zastaveno(int zastav) {
    pollfd stop{zastav, POLLIN, 0};
    return zastav >= 0 && poll(&stop, 1, 0) > 0;
}

} // namespace

void priprav_slozku(ZadaniSerie &z) {
    if (z.ulozit.empty()) return;
    z.prvni_zaznam = zapis_serii(z.ulozit, z.serie, z.pokracovat, z.dil);
}

VysledekSerie odehraj(const ZadaniSerie &z) {
    VysledekSerie vysledek;
    const Rozvrh rozvrh = rozvrh_serie(z.serie);
    vysledek.naplanovano = her_v_dilu(rozvrh, z.dil);

    vysledek.soucty = Prubezne(z.serie.enginy);
    vysledek.hry = SkladHer(z.serie);
    Prubezne &prubezne = vysledek.soucty;
    SkladHer &sklad = vysledek.hry;
    const int slozka = z.ulozit.empty() ? -1 : sklad.slozka(z.ulozit, z.prvni_zaznam);
    if (slozka < 0 && z.schovat) sklad.otevri(z.pracovni);
    // What is saved already counts, and is not played again.
    if (slozka >= 0 && z.pokracovat)
        projdi_hry(z.ulozit, z.serie, z.prvni_zaznam, [&](OdehranaHra &&o) {
            if (!v_dilu(o.partie, z.dil)) return;
            // The record goes after its .json: one may be missing.
            const fs::path zaznam = fs::path(z.ulozit) / jmeno_zaznamu(o.zaznam);
            std::error_code chyba;
            if (!fs::exists(zaznam, chyba))
                uloz_zaznamy(o.hra, zaznam, o.partie.poradi + 1, o.zpravy, true);
            prubezne.pridej(o);
            sklad.ulozena(o.partie.poradi, slozka);
        });

    // The workers take the schedule's places in turn, each of the share not
    // saved yet a game.
    std::mutex zamek;
    std::atomic<int> dalsi{0};
    const int konec = rozvrh.size();
    std::atomic<bool> rozhodnuto{false};
    // The verdict stays the one of the moment the test decided; games
    // already started then still finish and count in the tables.
    const auto zkus_sprt = [&] {
        if (!z.sprt || rozhodnuto) return;
        vysledek.verdikt = sprt(*z.sprt, prubezne.dvojice());
        vysledek.verdikt->her = prubezne.her();
        if (vysledek.verdikt->stav != VerdiktSprt::POKRACUJ) rozhodnuto = true;
    };
    zkus_sprt();
    const auto pracovnik = [&] {
        for (int i; !rozhodnuto && !zastaveno(z.nastaveni.zastav) && (i = dalsi++) < konec;) {
            const MistoRozvrhu p = rozvrh[i];
            if (!v_dilu(p, z.dil) || sklad.ma(i)) continue;
            try {
                const OdehranaHra o =
                    odehraj_partii(partie_serie(z, p, slozka >= 0), z.nastaveni, p);
                if (slozka >= 0)
                    sklad.ulozena(p.poradi, slozka);
                else if (z.schovat)
                    sklad.pridej(o);
                std::lock_guard<std::mutex> drzim(zamek);
                prubezne.pridej(o);
                zkus_sprt();
                if (z.hotova) z.hotova(o, prubezne);
                if (z.prubeh) z.prubeh(prubezne, vysledek.naplanovano);
            } catch (const Preruseni &) {
                // The game was abandoned, its players already gone.
                std::lock_guard<std::mutex> drzim(zamek);
                vysledek.prerusena = true;
                dalsi = konec;
            } catch (const std::exception &e) {
                std::lock_guard<std::mutex> drzim(zamek);
                if (vysledek.chyba.empty()) vysledek.chyba = e.what();
                dalsi = konec;
            }
        }
    };
    std::vector<std::thread> vlakna;
    for (int j = 0; j < std::max(1, z.her_naraz); ++j) vlakna.emplace_back(pracovnik);
    for (std::thread &vlakno : vlakna) vlakno.join();
    if (zastaveno(z.nastaveni.zastav)) vysledek.prerusena = true;
    if (z.sprt && !rozhodnuto) {
        vysledek.verdikt = sprt(*z.sprt, prubezne.dvojice());
        vysledek.verdikt->her = prubezne.her();
    }
    return vysledek;
}

std::string rozsahy(const std::vector<int> &mista) {
    std::string text;
    int rozsahu = 0;
    for (size_t i = 0; i < mista.size();) {
        size_t j = i;
        while (j + 1 < mista.size() && mista[j + 1] == mista[j] + 1) ++j;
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

namespace {

std::string hry_text(const std::vector<int> &mista) {
    return (mista.size() == 1 ? "game " : "games ") + rozsahy(mista);
}

} // namespace

Sloucene sluc(const std::vector<std::string> &slozky, bool castecne) {
    Sloucene vysledek;
    bool mam_serii = false;
    Rozvrh rozvrh;
    // Every series read: its name in messages and the shares it records.
    struct Zdroj {
        std::string nazev;
        std::vector<Dil> dily;
    };
    std::vector<Zdroj> zdroje;
    std::vector<int> kde;           // per place of the schedule: the source holding it, or -1
    std::map<int, int> dil_ze;      // share k: the source recording it first
    std::vector<std::string> chyby; // what makes the whole no whole
    std::map<std::pair<int, int>, std::vector<int>> dvakrat; // both sources: the places
    std::map<int, std::vector<int>> cizi;                    // a source: places outside its shares
    for (const std::string &slozka : slozky) {
        const std::vector<UlozenaSerie> vsechny = serie_ve_slozce(slozka);
        if (vsechny.empty()) throw std::runtime_error(slozka + " holds no series");
        for (const UlozenaSerie &ulozena : vsechny) {
            if (!mam_serii) {
                vysledek.serie = ulozena.serie, mam_serii = true;
                vysledek.soucty = Prubezne(vysledek.serie.enginy);
                vysledek.hry = SkladHer(vysledek.serie);
                rozvrh = rozvrh_serie(vysledek.serie);
                kde.assign(static_cast<size_t>(rozvrh.size()), -1);
            } else if (!(ulozena.serie == vysledek.serie)) {
                throw std::runtime_error(slozka + " holds another series than " + slozky[0] + " (" +
                                         rozdil_serii(ulozena.serie, vysledek.serie) + ")");
            }
            const int zdroj = vysledek.hry.slozka(slozka, ulozena.prvni);
            Zdroj z{vsechny.size() == 1
                        ? slozka
                        : slozka + " (series-" + jmeno_zaznamu(ulozena.prvni, "").substr(5) + ")",
                    ulozena.dily};
            for (const Dil &d : z.dily) {
                if (vysledek.dilu == 0) vysledek.dilu = d.n;
                if (d.n != vysledek.dilu)
                    throw std::runtime_error(
                        z.nazev + " holds share " + text_dilu(d) + " of the series, " +
                        zdroje[static_cast<size_t>(dil_ze.begin()->second)].nazev + " share " +
                        std::to_string(dil_ze.begin()->first) + "/" +
                        std::to_string(vysledek.dilu) + ": parts of different splits");
                const auto [jiny, novy] = dil_ze.emplace(d.k, zdroj);
                if (!novy)
                    chyby.push_back("share " + text_dilu(d) + " is given twice: in " +
                                    zdroje[static_cast<size_t>(jiny->second)].nazev + " and in " +
                                    z.nazev);
            }
            zdroje.push_back(std::move(z));
            const std::vector<Dil> &dily = zdroje.back().dily;
            projdi_hry(slozka, vysledek.serie, ulozena.prvni, [&](OdehranaHra &&o) {
                const int p = o.partie.poradi;
                if (!dily.empty() && std::none_of(dily.begin(), dily.end(), [&](const Dil &d) {
                        return v_dilu(o.partie, d);
                    }))
                    cizi[zdroj].push_back(p);
                if (kde[static_cast<size_t>(p)] >= 0) {
                    dvakrat[{kde[static_cast<size_t>(p)], zdroj}].push_back(p);
                    return;
                }
                kde[static_cast<size_t>(p)] = zdroj;
                vysledek.soucty.pridej(o);
                vysledek.hry.ulozena(p, zdroj);
            });
        }
    }
    vysledek.naplanovano = rozvrh.size();
    for (const auto &[zdroj, mista] : cizi)
        chyby.push_back(zdroje[static_cast<size_t>(zdroj)].nazev + " holds " + hry_text(mista) +
                        " of the schedule, outside its share");
    // A share given twice has all its games twice: said once, as the share.
    const auto dvakrat_dil = [&](int a, int b) {
        for (const Dil &d : zdroje[static_cast<size_t>(a)].dily)
            for (const Dil &e : zdroje[static_cast<size_t>(b)].dily)
                if (d.k == e.k) return true;
        return false;
    };
    for (const auto &[dva, mista] : dvakrat)
        if (!dvakrat_dil(dva.first, dva.second))
            chyby.push_back(hry_text(mista) + (mista.size() == 1 ? " is" : " are") + " in both " +
                            zdroje[static_cast<size_t>(dva.first)].nazev + " and " +
                            zdroje[static_cast<size_t>(dva.second)].nazev);
    // What is missing, share by share when the folders record their shares.
    const int dilu = std::max(1, vysledek.dilu);
    std::vector<std::vector<int>> chybi_v(static_cast<size_t>(dilu));
    std::vector<int> her_v(static_cast<size_t>(dilu), 0);
    for (int poradi = 0; poradi < rozvrh.size(); ++poradi) {
        const MistoRozvrhu p = rozvrh[poradi];
        const size_t k = static_cast<size_t>(p.par_her % dilu);
        ++her_v[k];
        if (kde[static_cast<size_t>(p.poradi)] < 0) {
            chybi_v[k].push_back(p.poradi);
            vysledek.chybi.push_back(p.poradi);
        }
    }
    for (int k = 0; k < dilu; ++k) {
        const std::vector<int> &mista = chybi_v[static_cast<size_t>(k)];
        if (mista.empty()) continue;
        if (vysledek.dilu == 0) {
            vysledek.chybejici.push_back(hry_text(mista) + " of " + std::to_string(rozvrh.size()) +
                                         " missing");
            continue;
        }
        const std::string dil = std::to_string(k + 1) + "/" + std::to_string(dilu);
        const auto drzi = dil_ze.find(k + 1);
        if (drzi == dil_ze.end() && static_cast<int>(mista.size()) == her_v[static_cast<size_t>(k)])
            vysledek.chybejici.push_back("share " + dil + " missing: no folder holds it (" +
                                         hry_text(mista) + ")");
        else
            vysledek.chybejici.push_back(
                hry_text(mista) + " of share " + dil + " missing" +
                (drzi == dil_ze.end() ? ""
                                      : " (" + zdroje[static_cast<size_t>(drzi->second)].nazev +
                                            " holds the share: play them with --resume)"));
    }
    if (!castecne) chyby.insert(chyby.end(), vysledek.chybejici.begin(), vysledek.chybejici.end());
    if (!chyby.empty()) {
        std::string zprava = "the folders do not hold every game of the schedule (" +
                             std::to_string(rozvrh.size()) + ") exactly once:";
        for (const std::string &c : chyby) zprava += "\n  " + c;
        if (chyby.size() == vysledek.chybejici.size() && !castecne)
            zprava += "\n(--allow-partial shows the tables of the games there)";
        throw std::runtime_error(zprava);
    }
    return vysledek;
}

} // namespace zapas
