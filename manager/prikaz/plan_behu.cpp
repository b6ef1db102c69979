#include "prikaz/plan_behu.h"

#include "hygiena.h"
#include "opustene.h"
#include "prikaz/volby_enginu.h"
#include "serie/otisk.h"
#include "serie/planovac.h"
#include "zaznamy/zaznamy_serie.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// The engine built beside this program.
std::string engine_vedle() {
    std::error_code chyba;
    const fs::path ja = fs::read_symlink("/proc/self/exe", chyba);
    return ((chyba ? fs::path(".") : ja.parent_path()) / "gomoku-move").string();
}

// --brain-folder: each brain's folder for files it keeps between games,
// DIR/<its file name> (with its letter, -A, -B..., where two different
// brains have one name), made when missing. A folder that is a link, or no
// directory, is refused: it is announced as a path with no link in it.
std::string slozky_mozku(Volby &volby) {
    volby.slozky.assign(volby.enginy.size(), "");
    if (volby.slozka_mozku.empty()) return "";
    std::error_code chyba;
    fs::create_directories(volby.slozka_mozku, chyba);
    const fs::path koren = fs::canonical(volby.slozka_mozku, chyba);
    if (chyba || !fs::is_directory(koren))
        return "--brain-folder: cannot make the folder " + volby.slozka_mozku;
    // The same brain named twice (the same file) has one folder.
    std::vector<fs::path> skutecne;
    for (const std::string &engine : volby.enginy)
        skutecne.push_back(fs::weakly_canonical(engine, chyba));
    const auto jmeno_enginu = [&](size_t i) {
        return fs::path(volby.enginy[i]).filename().string();
    };
    for (size_t i = 0; i < volby.enginy.size(); ++i) {
        if (!volby.roura[i]) continue;
        const std::string jmeno = jmeno_enginu(i);
        size_t prvni = i;
        bool jmenovec = false;
        for (size_t j = 0; j < volby.enginy.size(); ++j) {
            if (skutecne[j] == skutecne[i])
                prvni = std::min(prvni, j);
            else if (volby.roura[j] && jmeno_enginu(j) == jmeno)
                jmenovec = true;
        }
        const fs::path slozka =
            koren / (jmenovec ? jmeno + "-" + znacka(static_cast<int>(prvni)) : jmeno);
        fs::create_directory(slozka, chyba);
        const fs::file_status stav = fs::symlink_status(slozka, chyba);
        if (chyba || stav.type() != fs::file_type::directory)
            return "--brain-folder: " + slozka.string() + " is not a directory of its own (" +
                   (fs::is_symlink(stav) ? "a link"
                    : chyba              ? chyba.message()
                                         : "not a directory") +
                   ")";
        const std::string text = slozka.string();
        if (std::any_of(text.begin(), text.end(),
                        [](unsigned char c) { return c < 32 || c == 127; }))
            return "--brain-folder: " + spoustec::bezpecny_text(text) +
                   " holds a control byte, which the INFO folder line cannot carry";
        volby.slozky[i] = text;
    }
    return "";
}

// A command's program: a word without a slash that names no file here is
// looked for in PATH, as a shell would; the result is absolute.
std::string najdi_program(const std::string &slovo) {
    std::error_code chyba;
    if (slovo.find('/') != std::string::npos || fs::exists(slovo, chyba))
        return fs::absolute(slovo).lexically_normal().string();
    const char *cesty = std::getenv("PATH");
    for (std::string zbyva = cesty ? cesty : ""; !zbyva.empty();) {
        const size_t dvojtecka = std::min(zbyva.find(':'), zbyva.size());
        const fs::path kandidat = fs::path(zbyva.substr(0, dvojtecka)) / slovo;
        zbyva.erase(0, dvojtecka + 1);
        if (kandidat.is_absolute() && fs::is_regular_file(kandidat, chyba) &&
            access(kandidat.c_str(), X_OK) == 0)
            return kandidat.string();
    }
    return slovo;
}

// The word that tells a command's engine: its first pbrain-... word (so
// "wine pbrain-x.exe" is a pipe brain named pbrain-x.exe), else its program.
std::string hlavni_slovo(const std::vector<std::string> &slova) {
    for (const std::string &slovo : slova)
        if (je_mozek(slovo)) return slovo;
    return slova.at(0);
}

// Every engine's command and settings: the positional engines, then those of
// --engine; each from the common options, then --each, then its own keys.
std::string nastav_enginy(Volby &volby) {
    std::vector<std::string> protokoly;
    for (size_t od = 0; !volby.protokoly.empty() && od <= volby.protokoly.size();) {
        const size_t carka = std::min(volby.protokoly.find(',', od), volby.protokoly.size());
        protokoly.push_back(volby.protokoly.substr(od, carka - od));
        od = carka + 1;
    }
    VolbyEnginu kazdy;
    if (!volby.kazdy_slova.empty())
        if (std::string chyba = precti_volby_enginu(volby.kazdy_slova, true, kazdy); !chyba.empty())
            return chyba;
    std::vector<VolbyEnginu> vlastni(volby.enginy.size());
    for (const std::vector<std::string> &slova : volby.engine_slova) {
        VolbyEnginu v;
        if (std::string chyba = precti_volby_enginu(slova, false, v); !chyba.empty()) return chyba;
        vlastni.push_back(v);
    }
    const std::vector<std::string> pozicni = volby.enginy;
    if (protokoly.size() > 1 && protokoly.size() != vlastni.size())
        return "--protocol names one protocol for all engines or one for each of the " +
               std::to_string(vlastni.size());
    volby.enginy.clear(), volby.prikazy.clear(), volby.nastaveni_enginu.clear();
    volby.roura.clear(), volby.popisy.clear(), volby.vlastni_jmeno.clear();
    volby.soubory_enginu.clear();
    for (size_t i = 0; i < vlastni.size(); ++i) {
        const VolbyEnginu &v = vlastni[i];
        Prikaz prikaz;
        if (i < pozicni.size()) {
            prikaz.program = pozicni[i];
        } else {
            prikaz.program = najdi_program(v.prikaz[0]);
            prikaz.argumenty.assign(v.prikaz.begin() + 1, v.prikaz.end());
        }
        if (std::string chyba = chyba_enginu(prikaz.program); !chyba.empty()) return chyba;
        std::string p = protokoly.empty() ? "auto" : protokoly[protokoly.size() > 1 ? i : 0];
        if (p != "file" && p != "pipe" && p != "auto")
            return "--protocol: \"" + p + "\" is not file, pipe or auto";
        Nastaveni n = volby.nastaveni;
        n.max_pamet = volby.pamet_mb << 20;
        for (const VolbyEnginu *z : {static_cast<const VolbyEnginu *>(&kazdy), &v}) {
            if (z->protokol) p = *z->protokol;
            if (z->zapas_ms) n.zapas_ms = *z->zapas_ms;
            if (z->tah_ms) n.tah_ms = static_cast<int>(*z->tah_ms);
            if (z->pridavek_ms) n.pridavek_ms = *z->pridavek_ms;
            if (z->tolerance_ms) n.tolerance_ms = *z->tolerance_ms;
            if (z->pamet_mb) n.max_pamet = *z->pamet_mb << 20;
            if (z->adresar) prikaz.adresar = *z->adresar;
            n.info.insert(n.info.end(), z->info.begin(), z->info.end());
        }
        const bool roura =
            p == "pipe" || (p == "auto" && (v.prikaz.empty() ? je_mozek(prikaz.program)
                                                             : je_mozek(hlavni_slovo(v.prikaz))));
        const std::string hlavni = v.prikaz.empty() ? prikaz.program : hlavni_slovo(v.prikaz);
        prikaz.jmeno = v.jmeno ? *v.jmeno : fs::path(hlavni).filename().string();
        if (!prikaz.adresar.empty()) {
            if (!roura)
                return "dir=" + prikaz.adresar +
                       ": a file engine runs in the directory of its files; only a pipe brain "
                       "runs where it is told";
            std::error_code chyba;
            if (!fs::is_directory(prikaz.adresar, chyba))
                return "dir=" + prikaz.adresar + ": no such directory";
            prikaz.adresar = fs::absolute(prikaz.adresar).string();
        }
        // What decides a game, beside the name: not the program's path, which
        // differs from one machine to another.
        std::string popis = std::string("proto=") + (roura ? "pipe" : "file") +
                            " tc=" + std::to_string(n.zapas_ms) + "/" + std::to_string(n.tah_ms) +
                            "+" + std::to_string(n.pridavek_ms) +
                            "ms tolerance=" + std::to_string(n.tolerance_ms) +
                            " memory=" + std::to_string(n.max_pamet >> 20);
        // The brain an argument names (wine's) is told by its content, in
        // engine_files: here only its file name, as for a program.
        for (const std::string &a : prikaz.argumenty)
            popis += " arg=" + (a == hlavni ? fs::path(a).filename().string() : a);
        for (const auto &[k, h] : n.info) popis += " info=" + k + "=" + h;
        volby.enginy.push_back(hlavni);
        volby.prikazy.push_back(prikaz);
        volby.nastaveni_enginu.push_back(n);
        volby.roura.push_back(roura);
        volby.popisy.push_back(popis);
        volby.vlastni_jmeno.push_back(v.jmeno.has_value());
        volby.soubory_enginu.push_back(soubor_enginu(prikaz, hlavni));
    }
    return "";
}

// On another board than 20 x 20 a file engine cannot play: the protocol's
// board file is 20 x 20. A series none of whose games is without one is
// refused before it starts; otherwise each such game is lost with its reason.
std::string chyba_rozmeru(const Volby &volby) {
    const int n = volby.nastaveni.rozmer;
    if (n == ROZMER) return "";
    const auto souborovy = [&](int i) { return !volby.roura.at(static_cast<size_t>(i)); };
    const int enginu = static_cast<int>(volby.prikazy.size());
    bool vsechny = true;
    if (!volby.clovek.empty() || enginu == 1) {
        vsechny = souborovy(0);
    } else {
        const DruhTurnaje druh =
            volby.turnaj == "gauntlet" ? DruhTurnaje::GAUNTLET : DruhTurnaje::KAZDY_S_KAZDYM;
        for (const MistoRozvrhu &p : rozpis(druh, enginu, 1))
            vsechny = vsechny && (souborovy(p.krizky) || souborovy(p.kolecka));
    }
    if (!vsechny) return "";
    std::vector<std::string> jmena;
    for (int i = 0; i < enginu; ++i) {
        const std::string jmeno = spoustec::bezpecny_text(volby.prikazy[i].jmeno);
        if (souborovy(i) && std::find(jmena.begin(), jmena.end(), jmeno) == jmena.end())
            jmena.push_back(jmeno);
    }
    std::string seznam;
    for (const std::string &jmeno : jmena) seznam += (seznam.empty() ? "" : ", ") + jmeno;
    const std::string cislo = std::to_string(n);
    return "--size " + cislo + ": every game of the series has a file engine (" + seznam +
           "), and the file protocol's board (PLOCHA.dat) is 20 x 20: on " + cislo + " x " + cislo +
           " only pipe brains play (pbrain-... or --protocol pipe, sent START " + cislo + ")";
}

} // namespace

// The player of engine i of the command, in its working directory below koren.
std::unique_ptr<Hrac> novy_hrac(const Volby &volby, size_t i, const fs::path &adresar,
                                const fs::path &koren) {
    if (volby.roura.at(i)) {
        NastaveniMozku mozek = volby.mozek;
        if (i < volby.slozky.size()) mozek.slozka = volby.slozky[i];
        return novy_mozek(volby.prikazy.at(i), adresar, volby.nastaveni_enginu.at(i), mozek);
    }
    return novy_engine(volby.prikazy.at(i), adresar, koren, volby.nastaveni_enginu.at(i));
}

std::string priprav_beh(Volby &volby) {
    if (volby.enginy.empty() && volby.engine_slova.empty()) volby.enginy.push_back(engine_vedle());
    for (const std::string &engine : volby.enginy)
        if (std::string chyba = chyba_enginu(engine); !chyba.empty()) return chyba;
    const size_t vsech = volby.enginy.size() + volby.engine_slova.size();
    if (!volby.clovek.empty() && (volby.pocet_her != 1 || volby.kola != 1))
        return "a person plays single games only (--games 1)";
    if (!volby.clovek.empty() && vsech > 1)
        return "with --human, name one engine (the person's opponent)";
    if (!volby.sprt.empty() && vsech != 2)
        return "--sprt tests one engine against another: name two";
    if (std::string chyba = nastav_enginy(volby); !chyba.empty()) return chyba;
    if (std::string chyba = chyba_rozmeru(volby); !chyba.empty()) return chyba;
    volby.nastaveni.max_pamet = volby.pamet_mb << 20;
    if (std::string chyba = slozky_mozku(volby); !chyba.empty()) return chyba;
    std::error_code chyba;
    const auto zapisovatelna = [](const std::string &slozka) {
        const std::string zkouska = ".gomoku-match-write-test";
        if (!spoustec::zapis_soubor(slozka, zkouska, "").empty()) return false;
        std::error_code neodstranen;
        fs::remove(fs::path(slozka) / zkouska, neodstranen);
        return true;
    };
    if (!volby.ulozit.empty()) {
        fs::create_directories(volby.ulozit, chyba);
        if (!zapisovatelna(volby.ulozit)) return "cannot write records into " + volby.ulozit;
        volby.prvni_zaznam = static_cast<size_t>(dalsi_zaznam(volby.ulozit));
    }
    fs::create_directories(volby.pracovni, chyba);
    if (!zapisovatelna(volby.pracovni))
        return "cannot make working directories in " + volby.pracovni;
    // --about-names: a pipe brain without name= is asked for its own, once.
    for (size_t i = 0; volby.jmena_z_about && i < volby.prikazy.size(); ++i) {
        if (!volby.roura[i] || volby.vlastni_jmeno[i]) continue;
        AdresarHry adresar(volby.pracovni, false);
        std::string jmeno;
        try {
            jmeno = jmeno_z_about(volby.prikazy[i], adresar.cesta, volby.nastaveni_enginu[i],
                                  volby.mozek);
        } catch (const Preruseni &) {
            return "stopped while asking the brains for their names";
        }
        if (jmeno.empty())
            std::fprintf(stderr,
                         "gomoku-match: %s gave no name=\"...\" to ABOUT (within %ld ms): "
                         "named by its file\n",
                         spoustec::bezpecny_text(volby.prikazy[i].jmeno).c_str(),
                         volby.mozek.start_ms);
        else
            volby.prikazy[i].jmeno = jmeno;
    }
    return "";
}

std::string naplanuj(Volby &volby, PlanBehu &plan) {
    std::optional<Sprt> test;
    if (!volby.sprt.empty()) {
        test.emplace();
        if (const std::string chyba = precti_sprt(volby.sprt, *test); !chyba.empty())
            return "--sprt " + volby.sprt + ": " + chyba +
                   " (elo0=E0,elo1=E1[,alpha=A][,beta=B][,model=logistic|normalized], or "
                   "E0,E1[,A,B])";
    }
    ZadaniSerie &zadani = plan.zadani;
    if (je_auto(volby.dil)) {
        const DilPlanovace z_planovace = dil_z_prostredi(volby.dil, prostredi_planovace());
        if (!z_planovace.chyba.empty()) return z_planovace.chyba;
        zadani.dil = z_planovace.dil;
        std::fprintf(stderr, "gomoku-match: share %d/%d (%s)\n", zadani.dil.k, zadani.dil.n,
                     z_planovace.odkud.c_str());
    } else if (!volby.dil.empty()) {
        zadani.dil = precti_dil(volby.dil);
    }
    // The options' check took only the table's names.
    const PravidloZahajeni pravidlo_zahajeni =
        pravidlo_zahajeni_se_jmenem(volby.pravidlo_zahajeni).value_or(PravidloZahajeni::ZADNE);
    const bool vymena = s_vymenou(pravidlo_zahajeni);
    if (vymena && (!volby.clovek.empty() || volby.zahajeni_dano || !volby.soubor_zahajeni.empty() ||
                   volby.natocit || volby.poradi_zahajeni != "sequential")) {
        return "--opening-rule " + volby.pravidlo_zahajeni +
               " makes each game's opening: no --opening, --openings, "
               "--transform, --openings-order nor --human with it";
    }
    if (vymena) volby.zahajeni = "none";
    const bool turnaj = !volby.turnaj.empty() || volby.enginy.size() > 2;
    if (!volby.ma_seminko) volby.seminko = std::random_device{}();
    // Opening k is played by games 2k and 2k + 1 of every pairing. A
    // tournament plays the built-in suite unless told otherwise.
    const int rozmer = volby.nastaveni.rozmer;
    std::vector<Zahajeni> zahajeni_souboru;
    if (!volby.soubor_zahajeni.empty()) {
        zahajeni_souboru = nacti_zahajeni(volby.soubor_zahajeni, rozmer);
    } else if (turnaj && !volby.zahajeni_dano && !vymena) {
        // Its openings were balanced by our engine's games on 20 x 20;
        // nothing says they are on another board.
        if (rozmer != ROZMER)
            return "the built-in opening suite (openings/balanced-20.txt) is balanced for "
                   "20 x 20: a tournament on " +
                   std::to_string(rozmer) + " x " + std::to_string(rozmer) +
                   " needs its openings named, --openings FILE (offsets from the centre fit "
                   "any size), --opening random:K or --opening none";
        zahajeni_souboru = precti_zahajeni(vychozi_sada(), "openings/balanced-20.txt");
    }
    if (zahajeni_souboru.empty() && (volby.natocit || volby.poradi_zahajeni != "sequential")) {
        return "--transform and --openings-order turn and order the openings of a file "
               "(--openings) or of the built-in suite, not random:K ones";
    }
    // Shuffled first, so each opening's orientations follow each other.
    if (volby.poradi_zahajeni == "random") zamichej(zahajeni_souboru, volby.seminko);
    if (volby.natocit) zahajeni_souboru = ve_vsech_natocenich(zahajeni_souboru, rozmer);
    if (turnaj && !volby.her_dano && !zahajeni_souboru.empty())
        volby.pocet_her = static_cast<int>(2 * zahajeni_souboru.size());
    // Each engine of a pairing opens the exchange once.
    if (turnaj && !volby.her_dano && vymena) volby.pocet_her = 2;
    // --rounds plays that schedule again and again: the pairs of one opening
    // stay games 2k and 2k + 1 across rounds.
    if (static_cast<long long>(volby.pocet_her) * volby.kola > 1000000)
        return "--rounds " + std::to_string(volby.kola) + " of " + std::to_string(volby.pocet_her) +
               " games a pairing is more than 1000000 games";
    volby.pocet_her *= volby.kola;
    const int kamenu = volby.zahajeni == "none"
                           ? 0
                           : std::stoi(volby.zahajeni.substr(std::string("random:").size()));
    Serie &serie = zadani.serie;
    for (const Prikaz &prikaz : volby.prikazy) serie.enginy.push_back(prikaz.jmeno);
    serie.nastaveni = volby.popisy;
    // The engines' content is read only where the series is written down:
    // a game on the screen may play an engine it cannot read.
    if (!volby.ulozit.empty() || !volby.json.empty() || !volby.html.empty()) {
        serie.soubory = volby.soubory_enginu;
        try {
            for (const std::string &soubor : serie.soubory)
                serie.otisky.push_back(sha256_souboru(soubor));
        } catch (const std::runtime_error &e) {
            return e.what();
        }
    }
    if (serie.enginy.size() == 1) {
        serie.enginy.push_back(serie.enginy[0]);
        serie.nastaveni.push_back(serie.nastaveni[0]);
        if (!serie.otisky.empty()) {
            serie.soubory.push_back(serie.soubory[0]);
            serie.otisky.push_back(serie.otisky[0]);
        }
    }
    serie.druh = volby.turnaj == "gauntlet" ? DruhTurnaje::GAUNTLET : DruhTurnaje::KAZDY_S_KAZDYM;
    serie.her_na_dvojici = volby.pocet_her;
    serie.pravidlo = volby.nastaveni.pravidlo;
    serie.pravidlo_zahajeni = pravidlo_zahajeni;
    serie.remiza = volby.nastaveni.remiza;
    serie.rozmer = rozmer;
    const size_t zahajeni = static_cast<size_t>(volby.pocet_her + 1) / 2;
    const bool nahodna = zahajeni_souboru.empty();
    if (!nahodna) {
        serie.zahajeni = ZahajeniSerie::v_kruhu(std::move(zahajeni_souboru), zahajeni);
    } else {
        // Drawn again when played: drawn once here to find at once an
        // opening whose stones do not fit.
        serie.zahajeni = ZahajeniSerie::nahodna(kamenu, volby.seminko, zahajeni, rozmer);
        for (size_t k = 0; kamenu > 0 && k < zahajeni; ++k) (void)serie.zahajeni[k];
    }
    if (nahodna && kamenu > 0)
        std::printf(volby.pocet_her == 1 ? "random opening, seed %llu\n"
                                         : "random openings, seed %llu\n",
                    static_cast<unsigned long long>(volby.seminko));
    if (volby.poradi_zahajeni == "random")
        std::printf("openings in random order, seed %llu\n",
                    static_cast<unsigned long long>(volby.seminko));
    plan.na_obrazovce = volby.pocet_her == 1 && !turnaj && !test && volby.dil.empty() &&
                        !volby.pokracovat && volby.json.empty() && volby.html.empty();
    if (!plan.na_obrazovce) {
        if (volby.enginy.size() == 1) {
            volby.enginy.push_back(volby.enginy[0]);
            volby.roura.push_back(volby.roura[0]);
            volby.slozky.push_back(volby.slozky[0]);
            volby.prikazy.push_back(volby.prikazy[0]);
            volby.nastaveni_enginu.push_back(volby.nastaveni_enginu[0]);
        }
        zadani.nastaveni = volby.nastaveni;
        zadani.her_naraz = volby.her_naraz;
        zadani.ulozit = volby.ulozit;
        zadani.pokracovat = volby.pokracovat;
        zadani.denik = volby.denik;
        zadani.sprt = test;
        zadani.pracovni = volby.pracovni;
    }
    return "";
}

} // namespace zapas
