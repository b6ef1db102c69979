#include "prikaz/plan_behu.h"

#include "serie/partie.h"

#include "hra/soubory.h"
#include "hygiena.h"
#include "opustene.h"
#include "prikaz/cesty_vysledku.h"
#include "prikaz/prostredi.h"
#include "prikaz/volby_enginu.h"
#include "serie/otisk.h"
#include "serie/planovac.h"
#include "zaznamy/zaznamy_serie.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// The engine built beside this program.
std::string engine_vedle() {
    return text_cesty(cesta_utf8(slozka_programu()) / jmeno_programu("gomoku-move"));
}

// The word that tells a command's engine: its first pbrain-... word (so
// "wine pbrain-x.exe" is a pipe brain named pbrain-x.exe), else its program.
std::string hlavni_slovo(const std::vector<std::string> &slova) {
    for (const std::string &slovo : slova)
        if (je_mozek(slovo)) return slovo;
    return slova.at(0);
}

// --brain-folder's name of engine i, DIR/<its file name>, with its letter
// (-A, -B...) where two different brains have one name; the same brain named
// twice (the same file) has one folder: skutecne holds each engine's file,
// its links resolved.
std::string jmeno_slozky_mozku(const std::vector<EngineBehu> &enginy,
                               const std::vector<fs::path> &skutecne, size_t i) {
    const auto jmeno_enginu = [&](size_t j) {
        return text_cesty(cesta_utf8(enginy[j].hlavni).filename());
    };
    const std::string jmeno = jmeno_enginu(i);
    size_t prvni = i;
    bool jmenovec = false;
    for (size_t j = 0; j < enginy.size(); ++j) {
        if (skutecne[j] == skutecne[i])
            prvni = std::min(prvni, j);
        else if (enginy[j].roura && jmeno_enginu(j) == jmeno)
            jmenovec = true;
    }
    return jmenovec ? jmeno + "-" + znacka(static_cast<int>(prvni)) : jmeno;
}

// A brain's folder, made when missing: a link, or no directory, is refused,
// for it is announced as a path with no link in it; so is a path that the
// INFO line cannot carry.
std::string over_slozku_mozku(const fs::path &slozka) {
    std::error_code chyba;
    fs::create_directory(slozka, chyba);
    const fs::file_status stav = fs::symlink_status(slozka, chyba);
    if (chyba || stav.type() != fs::file_type::directory)
        return "--brain-folder: " + text_cesty(slozka) + " is not a directory of its own (" +
               (fs::is_symlink(stav) ? "a link"
                : chyba              ? chyba.message()
                                     : "not a directory") +
               ")";
    const std::string text = text_cesty(slozka);
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 32 || c == 127; }))
        return "--brain-folder: " + spoustec::bezpecny_text(text) +
               " holds a control byte, which the INFO folder line cannot carry";
    return "";
}

// --brain-folder: each brain's folder for files it keeps between games.
std::string slozky_mozku(const Volby &volby, std::vector<EngineBehu> &enginy) {
    if (volby.slozka_mozku.empty()) return "";
    std::error_code chyba;
    fs::create_directories(cesta_utf8(volby.slozka_mozku), chyba);
    const fs::path koren = fs::canonical(cesta_utf8(volby.slozka_mozku), chyba);
    if (chyba || !fs::is_directory(koren))
        return "--brain-folder: cannot make the folder " + volby.slozka_mozku;
    std::vector<fs::path> skutecne;
    skutecne.reserve(enginy.size());
    for (const EngineBehu &e : enginy)
        skutecne.push_back(fs::weakly_canonical(cesta_utf8(e.hlavni), chyba));
    for (size_t i = 0; i < enginy.size(); ++i) {
        if (!enginy[i].roura) continue;
        const fs::path slozka = koren / cesta_utf8(jmeno_slozky_mozku(enginy, skutecne, i));
        if (std::string chyba_slozky = over_slozku_mozku(slozka); !chyba_slozky.empty())
            return chyba_slozky;
        enginy[i].slozka = text_cesty(slozka);
    }
    return "";
}

// The rule is --rule's, sent to every engine as INFO rule: a key of
// --engine or --each that says another is refused, not sent beside it.
std::string chyba_pravidla(const Nastaveni &spolecne, const VolbyEnginu &v, const char *volba) {
    const std::string kod_pravidla = std::to_string(kod(spolecne.pravidlo));
    for (const auto &[klic, hodnota] : v.info)
        if (klic == "rule" && hodnota != kod_pravidla)
            return std::string(volba) + ": info=rule=" + hodnota + ": the rule is --rule's, " +
                   kod_pravidla + " here, sent to every engine: give --rule " + hodnota +
                   " for all, or leave info=rule out";
    return "";
}

// The settings of z over n: its time control, memory, protocol, directory
// and INFO keys.
void pridej_nastaveni(const VolbyEnginu &z, Nastaveni &n, std::string &protokol, Prikaz &prikaz) {
    if (z.protokol) protokol = *z.protokol;
    if (z.zapas_ms) n.zapas_ms = *z.zapas_ms;
    if (z.tah_ms) n.tah_ms = static_cast<int>(*z.tah_ms);
    if (z.pridavek_ms) n.pridavek_ms = *z.pridavek_ms;
    if (z.tolerance_ms) n.tolerance_ms = *z.tolerance_ms;
    if (z.pamet_mb) n.max_pamet = static_cast<long long>(*z.pamet_mb) << 20;
    if (z.adresar) prikaz.adresar = *z.adresar;
    n.info.insert(n.info.end(), z.info.begin(), z.info.end());
}

// What decides a game, beside the name: not the program's path, which
// differs from one machine to another.
std::string popis_enginu(const EngineBehu &e) {
    const Nastaveni &n = e.nastaveni;
    std::string popis = std::string("proto=") + (e.roura ? "pipe" : "file") +
                        " tc=" + std::to_string(n.zapas_ms) + "/" + std::to_string(n.tah_ms) + "+" +
                        std::to_string(n.pridavek_ms) +
                        "ms tolerance=" + std::to_string(n.tolerance_ms) +
                        " memory=" + std::to_string(n.max_pamet >> 20);
    // The brain an argument names (wine's) is told by its content, in
    // engine_files: here only its file name, as for a program.
    for (const std::string &a : e.prikaz.argumenty)
        popis += " arg=" + (a == e.hlavni ? text_cesty(cesta_utf8(a).filename()) : a);
    for (const auto &[k, h] : n.info) popis += " info=" + k + "=" + h;
    if (e.drzet) popis += " restart=off";
    return popis;
}

// A pipe brain's directory (dir=): one that exists, made absolute.
std::string chyba_adresare(EngineBehu &e) {
    std::string &adresar = e.prikaz.adresar;
    if (adresar.empty()) return "";
    if (!e.roura)
        return "dir=" + adresar +
               ": a file engine runs in the directory of its files; only a pipe brain runs "
               "where it is told";
    std::error_code chyba;
    if (!fs::is_directory(cesta_utf8(adresar), chyba))
        return "dir=" + adresar + ": no such directory";
    adresar = text_cesty(fs::absolute(cesta_utf8(adresar)));
    return "";
}

// One engine: a plain one (program given) or one of --engine (v's cmd=),
// from the common settings, then --each, then its own keys.
std::string engine_behu(const Volby &volby, const Nastaveni &spolecne, const std::string &protokol,
                        const std::string *program, const VolbyEnginu &v, EngineBehu &e) {
    if (program) {
        e.prikaz.program = *program;
    } else {
        e.prikaz.program = najdi_program(v.prikaz[0]);
        e.prikaz.argumenty.assign(v.prikaz.begin() + 1, v.prikaz.end());
    }
    if (std::string chyba = chyba_enginu(e.prikaz.program); !chyba.empty()) return chyba;
    for (const auto &[z, volba] : {std::pair{&volby.kazdy, "--each"}, std::pair{&v, "--engine"}})
        if (std::string chyba = chyba_pravidla(spolecne, *z, volba); !chyba.empty()) return chyba;
    e.nastaveni = spolecne;
    std::string p = protokol;
    pridej_nastaveni(volby.kazdy, e.nastaveni, p, e.prikaz);
    pridej_nastaveni(v, e.nastaveni, p, e.prikaz);
    e.hlavni = v.prikaz.empty() ? e.prikaz.program : hlavni_slovo(v.prikaz);
    e.roura = p == "pipe" || (p == "auto" && je_mozek(e.hlavni));
    e.prikaz.jmeno = v.jmeno ? *v.jmeno : text_cesty(cesta_utf8(e.hlavni).filename());
    e.vlastni_jmeno = v.jmeno.has_value();
    if (std::string chyba = chyba_adresare(e); !chyba.empty()) return chyba;
    for (const std::optional<bool> &restart : {volby.kazdy.restart, v.restart})
        if (restart) e.drzet = !*restart;
    if (e.drzet && !e.roura)
        return "restart=off: a file engine is started for every move; only a brain of the pipe "
               "protocol is kept across games";
    e.popis = popis_enginu(e);
    e.soubor = soubor_enginu(e.prikaz, e.hlavni);
    return "";
}

// What the options say of the count of engines.
std::string chyba_poctu(const Volby &volby, size_t vsech) {
    if (!volby.clovek.empty() && (volby.pocet_her != 1 || volby.kola != 1))
        return "a person plays single games only (--games 1)";
    if (!volby.clovek.empty() && vsech > 1)
        return "with --human, name one engine (the person's opponent)";
    if (volby.sprt && vsech != 2) return "--sprt tests one engine against another: name two";
    if (volby.protokoly.size() > 1 && volby.protokoly.size() != vsech)
        return "--protocol names one protocol for all engines or one for each of the " +
               std::to_string(vsech);
    return "";
}

// Every engine's command and settings: the plain engines (the one beside
// this program when none is named), then those of --engine.
std::string nastav_enginy(const Volby &volby, const Nastaveni &spolecne,
                          std::vector<EngineBehu> &enginy) {
    std::vector<std::string> pozicni = volby.enginy;
    if (pozicni.empty() && volby.engine_volby.empty()) pozicni.push_back(engine_vedle());
    for (const std::string &engine : pozicni)
        if (std::string chyba = chyba_enginu(engine); !chyba.empty()) return chyba;
    const size_t vsech = pozicni.size() + volby.engine_volby.size();
    if (std::string chyba = chyba_poctu(volby, vsech); !chyba.empty()) return chyba;
    const std::vector<std::string> &p = volby.protokoly;
    const VolbyEnginu zadne;
    for (size_t i = 0; i < vsech; ++i) {
        const bool prosty = i < pozicni.size();
        EngineBehu e;
        if (std::string chyba =
                engine_behu(volby, spolecne, p.empty() ? "auto" : p[p.size() > 1 ? i : 0],
                            prosty ? &pozicni[i] : nullptr,
                            prosty ? zadne : volby.engine_volby[i - pozicni.size()], e);
            !chyba.empty())
            return chyba;
        enginy.push_back(std::move(e));
    }
    return "";
}

// On another board than 20 x 20 a file engine cannot play: the protocol's
// board file is 20 x 20. A series none of whose games is without one is
// refused before it starts; otherwise each such game is lost with its reason.
std::string chyba_rozmeru(const Volby &volby, const std::vector<EngineBehu> &enginy) {
    const int n = volby.nastaveni.rozmer;
    if (n == ROZMER) return "";
    const auto souborovy = [&](int i) { return !enginy.at(static_cast<size_t>(i)).roura; };
    const int enginu = static_cast<int>(enginy.size());
    bool vsechny = true;
    if (!volby.clovek.empty() || enginu == 1) {
        vsechny = souborovy(0);
    } else {
        for (const MistoRozvrhu &p :
             rozpis(volby.turnaj.value_or(DruhTurnaje::KAZDY_S_KAZDYM), enginu, 1))
            vsechny = vsechny && (souborovy(p.krizky) || souborovy(p.kolecka));
    }
    if (!vsechny) return "";
    std::vector<std::string> jmena;
    for (int i = 0; i < enginu; ++i) {
        const std::string jmeno = spoustec::bezpecny_text(enginy[i].prikaz.jmeno);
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

// The records' and the working folders, each made and written into once to
// be sure of it, and the result files' paths.
std::string priprav_slozky(const Volby &volby) {
    std::error_code chyba;
    const auto zapisovatelna = [](const std::string &slozka) {
        const std::string zkouska = ".gomoku-match-write-test";
        if (!spoustec::zapis_soubor(slozka, zkouska, "").empty()) return false;
        std::error_code neodstranen;
        fs::remove(cesta_utf8(slozka) / zkouska, neodstranen);
        return true;
    };
    if (!volby.ulozit.empty()) {
        fs::create_directories(cesta_utf8(volby.ulozit), chyba);
        if (!zapisovatelna(volby.ulozit)) return "cannot write records into " + volby.ulozit;
    }
    fs::create_directories(cesta_utf8(volby.pracovni), chyba);
    if (!zapisovatelna(volby.pracovni))
        return "cannot make working directories in " + volby.pracovni;
    return chyba_cest_vysledku(volby);
}

// --about-names: a pipe brain without name= is asked for its own, once.
std::string jmena_z_about(const Volby &volby, std::vector<EngineBehu> &enginy) {
    for (EngineBehu &e : enginy) {
        if (!volby.jmena_z_about || !e.roura || e.vlastni_jmeno) continue;
        AdresarHry adresar(volby.pracovni, false);
        std::string jmeno;
        try {
            jmeno = jmeno_z_about(e.prikaz, adresar.cesta, e.nastaveni, volby.mozek);
        } catch (const Preruseni &) {
            return "stopped while asking the brains for their names";
        }
        if (jmeno.empty())
            std::fprintf(stderr,
                         "gomoku-match: %s gave no name=\"...\" to ABOUT (within %ld ms): "
                         "named by its file\n",
                         spoustec::bezpecny_text(e.prikaz.jmeno).c_str(), volby.mozek.start_ms);
        else
            e.prikaz.jmeno = jmeno;
    }
    return "";
}

// The engines of the run, checked, with their folders and names; an engine
// against itself is the same engine twice.
std::string priprav_enginy(const Volby &volby, int zastav, PlanBehu &plan) {
    Nastaveni &spolecne = plan.zadani.nastaveni;
    spolecne = volby.nastaveni;
    spolecne.zastav = zastav;
    spolecne.max_pamet = static_cast<long long>(volby.pamet_mb) << 20;
    if (std::string chyba = nastav_enginy(volby, spolecne, plan.enginy); !chyba.empty())
        return chyba;
    if (std::string chyba = chyba_rozmeru(volby, plan.enginy); !chyba.empty()) return chyba;
    if (std::string chyba = slozky_mozku(volby, plan.enginy); !chyba.empty()) return chyba;
    if (std::string chyba = priprav_slozky(volby); !chyba.empty()) return chyba;
    if (std::string chyba = jmena_z_about(volby, plan.enginy); !chyba.empty()) return chyba;
    if (plan.enginy.size() == 1 && volby.clovek.empty()) plan.enginy.push_back(plan.enginy[0]);
    return "";
}

// The share of the schedule: --shard's, or the job scheduler's.
std::string dil_behu(const Volby &volby, Dil &dil) {
    if (je_auto(volby.dil)) {
        const DilPlanovace z_planovace = dil_z_prostredi(volby.dil, prostredi_planovace());
        if (!z_planovace.chyba.empty()) return z_planovace.chyba;
        dil = z_planovace.dil;
        std::fprintf(stderr, "gomoku-match: share %d/%d (%s)\n", dil.k, dil.n,
                     z_planovace.odkud.c_str());
    } else if (!volby.dil.empty()) {
        dil = precti_dil(volby.dil);
    }
    return "";
}

// The openings of a file or of the built-in suite, ordered and turned as
// asked; none when random:K ones are drawn.
std::string zahajeni_ze_souboru(const Volby &volby, bool turnaj, bool vymena, uint64_t seminko,
                                std::vector<Zahajeni> &zahajeni) {
    const int rozmer = volby.nastaveni.rozmer;
    if (!volby.soubor_zahajeni.empty()) {
        std::string poznamka;
        zahajeni = nacti_zahajeni(volby.soubor_zahajeni, rozmer, volby.posuny_zahajeni, &poznamka);
        if (!poznamka.empty()) std::fprintf(stderr, "gomoku-match: %s\n", poznamka.c_str());
    } else if (turnaj && !volby.zahajeni_dano && !vymena) {
        // Its openings were balanced by our engine's games on 20 x 20;
        // nothing says they are on another board.
        if (rozmer != ROZMER)
            return "the built-in opening suite (openings/balanced-20.txt) is balanced for "
                   "20 x 20: a tournament on " +
                   std::to_string(rozmer) + " x " + std::to_string(rozmer) +
                   " needs its openings named, --openings FILE (offsets from the centre fit "
                   "any size), --opening random:K or --opening none";
        zahajeni = precti_zahajeni(vychozi_sada(), "openings/balanced-20.txt");
    }
    if (zahajeni.empty() && (volby.natocit || volby.nahodne_poradi))
        return "--transform and --openings-order turn and order the openings of a file "
               "(--openings) or of the built-in suite, not random:K ones";
    // Shuffled first, so each opening's orientations follow each other.
    if (volby.nahodne_poradi) zamichej(zahajeni, seminko);
    if (volby.natocit) zahajeni = ve_vsech_natocenich(zahajeni, rozmer);
    return "";
}

// The games of each pairing: --games, or by default in a tournament each
// opening with both colours (with an exchange: each engine opening it once);
// --rounds plays that schedule again and again, so the pairs of one opening
// stay games 2k and 2k + 1 across rounds.
std::string her_na_dvojici(const Volby &volby, bool turnaj, bool vymena, size_t zahajeni,
                           int &her) {
    her = volby.pocet_her;
    if (turnaj && !volby.her_dano && zahajeni > 0) her = static_cast<int>(2 * zahajeni);
    if (turnaj && !volby.her_dano && vymena) her = 2;
    if (static_cast<long long>(her) * volby.kola > 1000000)
        return "--rounds " + std::to_string(volby.kola) + " of " + std::to_string(her) +
               " games a pairing is more than 1000000 games";
    her *= volby.kola;
    return "";
}

// The engines' names, settings and, where the series is written down, the
// content of their files: a game on the screen may play an engine it cannot
// read.
std::string enginy_serie(const Volby &volby, const std::vector<EngineBehu> &enginy, Serie &serie) {
    const bool zapsana = !volby.ulozit.empty() || !volby.json.empty() || !volby.html.empty();
    for (const EngineBehu &e : enginy) {
        serie.enginy.push_back(e.prikaz.jmeno);
        serie.nastaveni.push_back(e.popis);
        if (zapsana) serie.soubory.push_back(e.soubor);
    }
    try {
        for (const std::string &soubor : serie.soubory)
            serie.otisky.push_back(sha256_souboru(soubor));
    } catch (const std::runtime_error &e) {
        return e.what();
    }
    return "";
}

// An opening rule with an exchange makes each game's opening.
std::string chyba_vymeny(const Volby &volby) {
    const PravidloZahajeni pravidlo = volby.pravidlo_zahajeni;
    if (s_vymenou(pravidlo) &&
        (!volby.clovek.empty() || volby.zahajeni_dano || !volby.soubor_zahajeni.empty() ||
         volby.natocit || volby.nahodne_poradi))
        return std::string("--opening-rule ") + popis(pravidlo).jmeno +
               " makes each game's opening: no --opening, --openings, "
               "--transform, --openings-order nor --human with it";
    return "";
}

// What makes the command a series, not one game on the screen, or null.
const char *proc_serie(const Volby &volby, bool turnaj, int her) {
    if (volby.turnaj) return "--tournament";
    if (turnaj || her > 1) return "games";
    const std::pair<bool, const char *> duvody[] = {{volby.sprt.has_value(), "--sprt"},
                                                    {!volby.dil.empty(), "--shard"},
                                                    {volby.pokracovat, "--resume"},
                                                    {!volby.json.empty(), "--json"},
                                                    {!volby.html.empty(), "--html"}};
    for (const auto &[plati, volba] : duvody)
        if (plati) return volba;
    return nullptr;
}

// The series of the command: its engines, schedule, rules and openings,
// and whether it is one game on the screen.
std::string serie_behu(const Volby &volby, PlanBehu &plan) {
    Serie &serie = plan.zadani.serie;
    if (std::string chyba = chyba_vymeny(volby); !chyba.empty()) return chyba;
    const bool vymena = s_vymenou(volby.pravidlo_zahajeni);
    const bool turnaj = volby.turnaj || plan.enginy.size() > 2;
    plan.seminko = volby.seminko ? *volby.seminko : std::random_device{}();
    std::vector<Zahajeni> ze_souboru;
    if (std::string chyba = zahajeni_ze_souboru(volby, turnaj, vymena, plan.seminko, ze_souboru);
        !chyba.empty())
        return chyba;
    if (std::string chyba =
            her_na_dvojici(volby, turnaj, vymena, ze_souboru.size(), serie.her_na_dvojici);
        !chyba.empty())
        return chyba;
    if (std::string chyba = enginy_serie(volby, plan.enginy, serie); !chyba.empty()) return chyba;
    serie.druh = volby.turnaj.value_or(DruhTurnaje::KAZDY_S_KAZDYM);
    serie.pravidlo = volby.nastaveni.pravidlo;
    serie.pravidlo_zahajeni = volby.pravidlo_zahajeni;
    serie.remiza = volby.nastaveni.remiza;
    serie.rozmer = volby.nastaveni.rozmer;
    // Opening k is played by games 2k and 2k + 1 of every pairing.
    const int kamenu = vymena ? 0 : volby.kamenu;
    const bool nahodna = ze_souboru.empty();
    const size_t zahajeni = static_cast<size_t>(serie.her_na_dvojici + 1) / 2;
    if (!nahodna) {
        serie.zahajeni = ZahajeniSerie::v_kruhu(std::move(ze_souboru), zahajeni);
    } else {
        // Drawn again when played: drawn once here to find at once an
        // opening whose stones do not fit.
        serie.zahajeni = ZahajeniSerie::nahodna(kamenu, plan.seminko, zahajeni, serie.rozmer);
        for (size_t k = 0; kamenu > 0 && k < zahajeni; ++k) (void)serie.zahajeni[k];
    }
    plan.nahodna_zahajeni = nahodna && kamenu > 0;
    const char *serie_proto = proc_serie(volby, turnaj, serie.her_na_dvojici);
    plan.rezim = serie_proto ? Rezim::SERIE : Rezim::OBRAZOVKA;
    // A person plays on the screen, one game (more are refused before).
    if (serie_proto && !volby.clovek.empty())
        return std::string("--human: a person plays one game on the screen, not a series (") +
               serie_proto + ")";
    return "";
}

// The games' plan: the engines, the series, and the records' first number.
std::string naplanuj_hry(const Volby &volby, int zastav, PlanBehu &plan) {
    if (std::string chyba = priprav_enginy(volby, zastav, plan); !chyba.empty()) return chyba;
    ZadaniSerie &zadani = plan.zadani;
    if (std::string chyba = dil_behu(volby, zadani.dil); !chyba.empty()) return chyba;
    if (std::string chyba = serie_behu(volby, plan); !chyba.empty()) return chyba;
    plan.clovek = volby.clovek;
    plan.mozek = volby.mozek;
    plan.interval_hodnoceni = volby.interval_hodnoceni;
    zadani.her_naraz = volby.her_naraz;
    zadani.ulozit = volby.ulozit;
    zadani.pokracovat = volby.pokracovat;
    zadani.denik = volby.denik;
    zadani.vzorky =
        volby.format_vzorku == "c-gomoku-cli" ? FormatVzorku::C_GOMOKU_CLI : FormatVzorku::NASE;
    zadani.sprt = volby.sprt;
    zadani.pracovni = volby.pracovni;
    // A series finds or makes its series file, which numbers its records; a
    // game on the screen takes the number after the folder's last.
    if (plan.rezim == Rezim::SERIE)
        priprav_slozku(zadani);
    else if (!zadani.ulozit.empty())
        zadani.prvni_zaznam = dalsi_zaznam(zadani.ulozit);
    // The seed, once nothing more can refuse the command.
    if (plan.nahodna_zahajeni)
        std::printf(zadani.serie.her_na_dvojici == 1 ? "random opening, seed %llu\n"
                                                     : "random openings, seed %llu\n",
                    static_cast<unsigned long long>(plan.seminko));
    if (volby.nahodne_poradi)
        std::printf("openings in random order, seed %llu\n",
                    static_cast<unsigned long long>(plan.seminko));
    return "";
}

} // namespace

std::unique_ptr<Hrac> novy_hrac(const PlanBehu &plan, size_t i, const fs::path &adresar,
                                const fs::path &koren) {
    const EngineBehu &e = plan.enginy.at(i);
    if (e.roura) {
        NastaveniMozku mozek = plan.mozek;
        mozek.slozka = e.slozka;
        return novy_mozek(e.prikaz, adresar, e.nastaveni, mozek);
    }
    return novy_engine(e.prikaz, adresar, koren, e.nastaveni);
}

std::string naplanuj(const Volby &volby, int zastav, PlanBehu &plan) {
    const bool terminal = je_terminal(stdout);
    plan.vzhled = Vzhled{terminal && !volby.bez_barev && umi_barvy(stdout)};
    plan.siroke = volby.siroke;
    plan.prodleva = volby.prodleva_ms >= 0 ? volby.prodleva_ms : terminal ? 100 : 0;
    plan.json = volby.json;
    plan.html = volby.html;
    plan.zadani.nastaveni = volby.nastaveni;
    plan.zadani.nastaveni.zastav = zastav;
    plan.zadani.ulozit = volby.ulozit;
    if (!volby.prehrat.empty()) {
        plan.rezim = Rezim::PREHRAT;
        plan.zaznam = volby.prehrat;
        plan.hra_sbirky = volby.hra_sbirky;
        return "";
    }
    if (!volby.sloucit.empty()) {
        plan.rezim = Rezim::SLOUCIT;
        plan.slozky = volby.sloucit;
        plan.castecne = volby.castecne;
        return chyba_cest_vysledku(volby);
    }
    return naplanuj_hry(volby, zastav, plan);
}

} // namespace zapas
