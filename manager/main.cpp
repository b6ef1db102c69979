// gomoku-match: a game manager of the file and the pipe protocol. It plays
// engines against each other or against a person, one game drawn on the
// screen, or a series or tournament summed up in tables and ratings, and
// saves games as .psq records.
#include "hlidac.h"
#include "hra.h"
#include "hrac_roura.h"
#include "hrani.h"
#include "kresba.h"
#include "sirotci.h"
#include "spoustec.h"
#include "verze.h"
#include "volby_enginu.h"
#include "vysledky.h"
#include "zahajeni.h"
#include "zaznam.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace zapas;
using spoustec::Hlidac;

namespace {

// The parser fills these fields from the command line, then zkontroluj and nastav_enginy complete
// the per-engine ones before a game starts. After nastav_enginy the vectors enginy, prikazy,
// nastaveni_enginu, roura, popisy and vlastni_jmeno run in parallel: index i means the same engine
// in each, so whatever adds or drops an engine must touch them together.
struct Volby {
    // Holds the positional arguments after parsing; nastav_enginy rebuilds it with one word for
    // each engine, those of --engine included.
    std::vector<std::string> enginy;
    std::string clovek; // "x" or "o": the side a person plays
    int her = 1;
    std::string zahajeni = "random:4";
    std::string soubor_zahajeni;
    bool natocit = false;                       // --transform
    std::string poradi_zahajeni = "sequential"; // --openings-order
    std::string pravidlo_zahajeni = "none";     // --opening-rule
    uint64_t seminko = 0;
    // Tells a seed given as 0 from no seed at all; while false, hlavni draws one from
    // random_device.
    bool ma_seminko = false;
    int uloh = 1;
    Nastaveni nastaveni;
    std::string ulozit;
    size_t prvni_zaznam = 1; // records are numbered on from the folder's last one
    std::string prehrat;
    std::string pracovni; // where the working directories go
    bool bez_barev = false;
    // -1 stands for "not given", so that an explicit 0 still means no pause on a terminal.
    int prodleva_ms = -1;
    std::string turnaj;               // "round-robin" or "gauntlet"; "" for a plain series
    std::string sprt;                 // ELO0,ELO1[,ALPHA,BETA]
    std::string dil;                  // K/N
    bool pokracovat = false;          // --resume
    std::vector<std::string> sloucit; // --merge folders
    std::string json, html;
    std::string protokoly;   // file, pipe or auto, for all or per engine
    // Empty until nastav_enginy has settled each engine's protocol, so nothing may ask for it
    // earlier.
    std::vector<bool> roura; // per engine: the pipe protocol
    NastaveniMozku mozek;
    std::string slozka_mozku;        // --brain-folder
    // Sized by slozky_mozku even without --brain-folder, with "" in every place, so it can be
    // indexed like the other per-engine vectors.
    std::vector<std::string> slozky; // per engine: its INFO folder, or ""
    // Kept in megabytes as typed; nastav_enginy and zkontroluj shift it by 20 bits into bytes, so
    // 256 becomes 268435456.
    long pamet_mb = 0;
    std::vector<std::vector<std::string>> engine_slova; // each --engine's words
    std::vector<std::string> kazdy_slova;               // --each's words
    // Per engine, in the order of enginy: how it starts, its settings, and
    // what of them decides a game (the series' identity).
    std::vector<Prikaz> prikazy;
    std::vector<Nastaveni> nastaveni_enginu;
    std::vector<std::string> popisy;
    std::vector<bool> vlastni_jmeno; // name= given
    bool jmena_z_about = false;      // --about-names
};

// The engine built beside this program.
std::string engine_vedle() {
    // /proc/self/exe is a link to the running program, which finds the neighbour whatever the
    // current directory is. Where the link can't be read, the current directory is tried instead.
    std::error_code chyba;
    const fs::path ja = fs::read_symlink("/proc/self/exe", chyba);
    return ((chyba ? fs::path(".") : ja.parent_path()) / "gomoku-move").string();
}

// The player of engine i of the command, in its working directory below koren.
std::unique_ptr<Hrac> novy_hrac(const Volby &volby, size_t i, const fs::path &adresar,
                                const fs::path &koren) {
    // at() throws on a bad index rather than reading past the end, so a caller that lets an engine
    // play itself must either pass index 0 twice, as jedna_hra does, or double the vectors first,
    // as hlavni does for a series.
    if (volby.roura.at(i)) {
        // Works on a copy, because the folder differs from engine to engine while volby.mozek is
        // shared by all of them.
        NastaveniMozku mozek = volby.mozek;
        if (i < volby.slozky.size()) mozek.slozka = volby.slozky[i];
        return novy_mozek(volby.prikazy.at(i), adresar, volby.nastaveni_enginu.at(i), mozek);
    }
    // Only the file engine is handed koren as well; a pipe brain gets its own directory alone.
    return novy_engine(volby.prikazy.at(i), adresar, koren, volby.nastaveni_enginu.at(i));
}

// Builds the line shown under a move, for instance "no move (5000 ms, exit code 1)". For an answer
// of the kind TAH the move must already be the last one in hra.tahy, since its number, side and
// cell are read from there.
std::string popis_tahu(const Hra &hra, const Odpoved &odpoved) {
    std::string text;
    if (odpoved.druh == Odpoved::TAH) {
        const Tah &tah = hra.tahy.back();
        text = "move " + std::to_string(hra.tahy.size()) + ": " + tah.strana + " " +
               text_pole(tah.pole) + " (" + std::to_string(tah.ms) + " ms";
    } else {
        text = "no move (" + std::to_string(odpoved.ms) + " ms";
    }
    // A negative code means there is no exit code to report.
    if (odpoved.kod >= 0) text += ", exit code " + std::to_string(odpoved.kod);
    text += ")";
    // The message is the engine's own text, so it goes through bezpecny_text before it reaches the
    // screen.
    if (!odpoved.zprava.empty())
        text += "\n  engine's message: " + spoustec::bezpecny_text(odpoved.zprava);
    return text;
}

// Zero and negative pauses return at once.
void pockej(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Draws the saved game once for each move, passing the number of moves to show, so the last board
// is the final position. The record is read under the rule chosen by --rule. No player is created
// here.
int prehraj(const Volby &volby, const Vzhled &vzhled, int prodleva) {
    const Hra hra = nacti_zaznam(volby.prehrat, volby.nastaveni.pravidlo);
    std::printf("%s (crosses) against %s (circles), %zu moves\n",
                hra.jmena[0].empty() ? "?" : spoustec::bezpecny_text(hra.jmena[0]).c_str(),
                hra.jmena[1].empty() ? "?" : spoustec::bezpecny_text(hra.jmena[1]).c_str(),
                hra.tahy.size());
    for (size_t n = 1; n <= hra.tahy.size(); ++n) {
        std::printf("\n%s", nakresli(hra, vzhled, static_cast<int>(n)).c_str());
        const Tah &tah = hra.tahy[n - 1];
        std::printf("move %zu: %c %s (%ld ms)\n", n, tah.strana, text_pole(tah.pole).c_str(),
                    tah.ms);
        // Without the flush a buffered board could appear only after the pause that is meant to
        // follow it.
        std::fflush(stdout);
        pockej(prodleva);
    }
    std::printf("\nresult: %s\n", hra.duvod.c_str());
    return 0;
}

// Plays one game on the screen and returns the exit code: 0 when the game ended and the output got
// through, 1 when it was stopped, failed or couldn't be saved. The opening comes from the caller;
// under swap2 it is ignored, as the players make their own.
int jedna_hra(const Volby &volby, Hlidac &hlidac, const Vzhled &vzhled, int prodleva,
              const Zahajeni &zahajeni) {
    // Declared before the players on purpose: locals are destroyed in reverse order, so the
    // players go first and the directory they work in goes last.
    AdresarHry adresar(volby.pracovni, volby.nastaveni.nechat);
    std::unique_ptr<Hrac> hraci[2];
    // A lone engine plays both sides, so the second player is made from index 0 again. Each side
    // still has a directory of its own, "x" or "o".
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
    // The game functions take plain pointers; ownership stays with hraci, which outlives the
    // calls.
    Hrac *ukazatele[2] = {hraci[0].get(), hraci[1].get()};
    const bool swap2 = volby.pravidlo_zahajeni == "swap2";
    // Under swap2 the colours are not settled yet, so only the one who opens the exchange is
    // named; the line with crosses and circles follows once the exchange is over.
    std::printf(swap2 ? "swap2: %s opens the exchange against %s\n"
                      : "%s (crosses, x) against %s (circles, o)\n",
                spoustec::bezpecny_text(hraci[0]->jmeno()).c_str(),
                spoustec::bezpecny_text(hraci[1]->jmeno()).c_str());
    const auto ukaz_zahajeni = [&](const Hra &h) {
        std::printf("\nopening of %zu stones\n%s", h.tahy.size(), nakresli(h, vzhled).c_str());
    };
    // A throwaway game holding just the opening stones, made for the drawing. The side of each
    // stone follows from how many lie there before it: the size is read before push_back adds the
    // stone. The real game is started from zahajeni below.
    if (!swap2) {
        Hra zacatek;
        for (const Pole p : zahajeni) zacatek.tahy.push_back({p, na_tahu(zacatek.tahy.size()), 0});
        ukaz_zahajeni(zacatek);
    }
    Hra hra;
    try {
        // Run after each answer. The board is redrawn only when a stone was added, while the line
        // of popis_tahu is printed in either case, so a lost turn is explained too.
        const PoTahu po_tahu = [&](const Hra &h, const Odpoved &o) {
            if (o.druh == Odpoved::TAH) std::printf("\n%s", nakresli(h, vzhled).c_str());
            std::printf("%s\n", popis_tahu(h, o).c_str());
            // An engine's debug output is shown only with --debug, which sets ladeni.
            if (!o.vystup.empty() && volby.nastaveni.ladeni)
                std::printf("  engine's debug: %s\n", spoustec::bezpecny_text(o.vystup).c_str());
            std::cout.flush();
            // The result is not used here; the call at the end of the function decides the exit
            // code.
            hlidac.vypis();
            pockej(prodleva);
        };
        // Both branches share po_tahu. The swap2 one takes a further callback that reports how the
        // exchange went, the names as they now stand for crosses and circles, and the stones it
        // left.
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
        // Returning here skips the saving below, so an interrupted game leaves no record.
        std::fprintf(stderr, "gomoku-match: stopped in the middle of the game\n");
        return 1;
    } catch (const ChybaSpravce &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        return 1;
    }
    std::printf("\nresult: %s\n", hra.duvod.c_str());
    // The final board is drawn again when there is a five to show or nobody won. After a win
    // without a five, the last board drawn already says it all.
    if (!hra.petka.empty() || hra.vitez == 0) std::printf("%s", nakresli(hra, vzhled).c_str());
    if (!volby.ulozit.empty()) {
        // prvni_zaznam was set by zkontroluj from the records already in the folder, so this game
        // takes the next number.
        const fs::path cesta =
            fs::path(volby.ulozit) / jmeno_zaznamu(static_cast<int>(volby.prvni_zaznam));
        // The result is on the screen by now; a failed save is reported and turns the exit code
        // into 1.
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
    // vypis tells whether the output could be written; a result that reached nobody counts as a
    // failure.
    return hlidac.vypis() ? 0 : 1;
}

// The heading, the tables and the ratings of a series' games, and the
// test's verdict.
void vypis_serii(std::FILE *kam, const Serie &serie, const Prubezne &hry, int naplanovano,
                 const std::optional<std::pair<Sprt, VerdiktSprt>> &test) {
    // A series that was cut short, decided early or played as a share says "12 of 40 games
    // played"; a complete one just "40 games".
    if (hry.her() < naplanovano)
        std::fprintf(kam, "%d of %d games played", hry.her(), naplanovano);
    else
        std::fprintf(kam, "%d games", hry.her());
    // With two engines there is one pairing, so neither the kind of tournament nor, below, the
    // cross table would add anything.
    if (serie.enginy.size() > 2)
        std::fprintf(kam,
                     serie.druh == DruhTurnaje::GAUNTLET ? " of a gauntlet" : " of a round robin");
    for (size_t i = 0; i < serie.enginy.size(); ++i)
        std::fprintf(kam, ", %s = %s", znacka(static_cast<int>(i)).c_str(),
                     spoustec::bezpecny_text(serie.enginy[i]).c_str());
    std::fprintf(kam, "\n");
    // Works on its own list of rows, so cleaning the names for the screen leaves the names in
    // serie and hry as they are.
    std::vector<Statistika> s = hry.statistiky();
    for (Statistika &radek : s) radek.jmeno = spoustec::bezpecny_text(radek.jmeno);
    std::fputs(tabulka(s).c_str(), kam);
    if (serie.enginy.size() > 2) std::fputs(krizova_tabulka(s, hry.krizova()).c_str(), kam);
    std::fputs(tabulka_hodnoceni(s).c_str(), kam);
    if (test) std::fputs(popis_sprt(test->first, test->second).c_str(), kam);
}

// Writes --json and --html, reading the games back one at a time; false
// (with the reason shown) when one fails.
bool zapis_souhrny(const Volby &volby, const Souhrn &souhrn) {
    // Both files are written under one try: when the JSON fails, the HTML is not begun.
    try {
        if (!volby.json.empty())
            zapis_cely(volby.json, [&](std::ostream &kam) { zapis_json_souhrnu(kam, souhrn); });
        if (!volby.html.empty()) {
            // The page links each game to its record, relative to the page.
            std::string odkaz;
            // With the page at /r/out/page.html and the records in /r/rec the prefix becomes
            // "../rec/", so the page and its records can be moved together. Without --save the
            // prefix stays empty.
            if (!volby.ulozit.empty()) {
                std::error_code chyba;
                const fs::path stranka = fs::absolute(volby.html).parent_path();
                odkaz = fs::relative(fs::absolute(volby.ulozit), stranka, chyba).string();
                // Where no relative path can be worked out, the absolute one is used.
                if (chyba || odkaz.empty()) odkaz = fs::absolute(volby.ulozit).string();
                odkaz += "/";
            }
            zapis_cely(volby.html,
                       [&](std::ostream &kam) { zapis_html_souhrnu(kam, souhrn, odkaz); });
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        return false;
    }
    return true;
}

// The summary of the games in a store.
Souhrn souhrn_skladu(const Serie &serie, const Prubezne &soucty, const SkladHer &hry,
                     const std::optional<std::pair<Sprt, VerdiktSprt>> &test, int naplanovano) {
    Souhrn souhrn{serie, soucty, {}, test, naplanovano};
    // Captures the store by reference, so the store has to outlive the summary. Both callers keep
    // it in a local variable and use the summary within a single expression.
    souhrn.hry = [&hry](const std::function<void(const Odehrana &)> &kam) { hry.projdi(kam); };
    return souhrn;
}

// Fills in the callbacks, plays the series and reports it: tables first, then the --json and
// --html files, then the failure, if there was one. The caller must have put the series, its
// openings and the settings into zadani. Returns 0 only when nothing failed.
int hraj_serii(const Volby &volby, Hlidac &hlidac, ZadaniSerie zadani) {
    // volby is captured by reference and must stay unchanged while games are played. The index i
    // counts the engines of the series, so volby needs an entry for each of them, also where one
    // engine plays itself.
    zadani.novy_hrac = [&volby](int i, const fs::path &adresar, const fs::path &koren) {
        return novy_hrac(volby, static_cast<size_t>(i), adresar, koren);
    };
    // The games are asked for only when --json or --html will read them back through v.hry.
    zadani.schovat = !volby.json.empty() || !volby.html.empty();
    // On a terminal the progress rewrites one line with a carriage return; in a log or a pipe
    // every report gets a line of its own.
    const bool terminal = isatty(fileno(stderr));
    const bool dva = zadani.serie.enginy.size() == 2;
    zadani.prubeh = [&](const Prubezne &hotove, int celkem) {
        std::fprintf(stderr, "%sgames %d/%d", terminal ? "\r" : "", hotove.her(), celkem);
        // Such a line reads "games 12/40: A 5 wins, B 4 wins, 3 draws". The losses of A are the
        // wins of B, hence prohry. With more engines there is no single pair to show.
        if (dva) {
            const Skore &a = hotove.a_proti_b();
            std::fprintf(stderr, ": A %d wins, B %d wins, %d draws", a.vyhry, a.prohry, a.remizy);
        }
        std::fprintf(stderr, "%s", terminal ? "" : "\n");
    };
    priprav_slozku(zadani);
    const VysledekSerie v = odehraj(zadani);
    // Ends the progress line, which was left open on a terminal, before anything else is printed.
    if (terminal) std::fprintf(stderr, "\n");

    std::optional<std::pair<Sprt, VerdiktSprt>> test;
    // The verdict is shown only when a test was asked for and the series came back with one.
    if (zadani.sprt && v.verdikt) test = std::pair{*zadani.sprt, *v.verdikt};
    // A function rather than plain code, because the same text may have to go out a second time,
    // to the error stream.
    const auto vypis = [&](std::FILE *kam) {
        vypis_serii(kam, zadani.serie, v.soucty, v.naplanovano, test);
        if (!volby.ulozit.empty() && v.soucty.her() > 0)
            std::fprintf(kam, "records saved in %s\n", volby.ulozit.c_str());
    };
    vypis(stdout);
    // Where the output's reader went away, the table goes to the error stream.
    if (!hlidac.vypis()) vypis(stderr);
    // Written even when v.chyba reports a failure, so the games played up to then are not left out
    // of the files.
    bool dobre =
        zapis_souhrny(volby, souhrn_skladu(zadani.serie, v.soucty, v.hry, test, v.naplanovano));
    if (!v.chyba.empty()) {
        std::fprintf(stderr, "gomoku-match: %s\n", v.chyba.c_str());
        dobre = false;
    }
    return dobre ? 0 : 1;
}

// --merge: the tables of the games saved in the folders, as the whole run prints them.
int sluc_slozky(const Volby &volby, Hlidac &hlidac) {
    const Sloucene hry = sluc(volby.sloucit);
    const Serie &serie = hry.serie;
    // The plan is worked out anew from the whole schedule: three engines, each against each with
    // 10 games a pair, make 30. When some shares are absent, the heading therefore says how many
    // of the games are there.
    const int naplanovano = static_cast<int>(
        rozpis(serie.druh, static_cast<int>(serie.enginy.size()), serie.her_na_dvojici).size());
    // Stays empty: merged games are printed without the verdict of a sequential test.
    std::optional<std::pair<Sprt, VerdiktSprt>> test;
    vypis_serii(stdout, serie, hry.soucty, naplanovano, test);
    if (!hlidac.vypis()) vypis_serii(stderr, serie, hry.soucty, naplanovano, test);
    // A copy of the options, changed only so that the page's links lead to the merged folder. One
    // folder can serve as the target of all links; with several, --save is left as it was given.
    Volby bez_odkazu = volby;
    if (volby.sloucit.size() == 1) bez_odkazu.ulozit = volby.sloucit[0];
    return zapis_souhrny(bez_odkazu, souhrn_skladu(serie, hry.soucty, hry.hry, test, naplanovano))
               ? 0
               : 1;
}

// --brain-folder: each brain's folder for files it keeps between games,
// DIR/<its file name> (with its letter, -A, -B..., where two different
// brains have one name), made when missing. A folder that is a link, or no
// directory, is refused: it is announced as a path with no link in it.
std::string slozky_mozku(Volby &volby) {
    // Done before the early return, so the vector has its full length even when the option isn't
    // used.
    volby.slozky.assign(volby.enginy.size(), "");
    if (volby.slozka_mozku.empty()) return "";
    std::error_code chyba;
    fs::create_directories(volby.slozka_mozku, chyba);
    // canonical resolves every link in the path and fails when the folder does not exist, so its
    // error also covers a create_directories that came to nothing.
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
        // File engines get no folder and keep "".
        if (!volby.roura[i]) continue;
        const std::string jmeno = jmeno_enginu(i);
        // prvni ends as the lowest index that names the same file as engine i. For /a/pbrain-x,
        // /b/pbrain-x and /a/pbrain-x again, the first and third both get pbrain-x-A and the
        // second pbrain-x-B. Were all three the same file, there would be no namesake and the
        // folder would be plain pbrain-x.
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
        // symlink_status looks at the entry itself and not at what a link points to, so a link to
        // a directory is refused too. A folder left by an earlier run passes, as create_directory
        // does not mind an existing one.
        const fs::file_status stav = fs::symlink_status(slozka, chyba);
        if (chyba || stav.type() != fs::file_type::directory)
            return "--brain-folder: " + slozka.string() + " is not a directory of its own (" +
                   (fs::is_symlink(stav) ? "a link"
                    : chyba              ? chyba.message()
                                         : "not a directory") +
                   ")";
        const std::string text = slozka.string();
        // The byte is taken as unsigned, so the bytes of UTF-8 letters above 127 don't count as
        // negative and thus as control bytes.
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
    // A word with a slash, or one that exists in the current directory, never goes through PATH.
    // It is made absolute because an engine may run in another directory.
    if (slovo.find('/') != std::string::npos || fs::exists(slovo, chyba))
        return fs::absolute(slovo).lexically_normal().string();
    const char *cesty = std::getenv("PATH");
    // Each round cuts the first entry off zbyva. For "/usr/bin:/bin" the entries are "/usr/bin"
    // and then "/bin"; at the last one find gives npos, min turns it into the length, and erase
    // empties the string and ends the loop.
    for (std::string zbyva = cesty ? cesty : ""; !zbyva.empty();) {
        const size_t dvojtecka = std::min(zbyva.find(':'), zbyva.size());
        const fs::path kandidat = fs::path(zbyva.substr(0, dvojtecka)) / slovo;
        zbyva.erase(0, dvojtecka + 1);
        // Empty and relative PATH entries give a relative candidate and are passed over; a
        // directory or a file without the right to execute does not count as a program either.
        if (kandidat.is_absolute() && fs::is_regular_file(kandidat, chyba) &&
            access(kandidat.c_str(), X_OK) == 0)
            return kandidat.string();
    }
    // Nothing found: the word is returned as it stands, and nastav_enginy hands it on to
    // chyba_enginu.
    return slovo;
}

// The word that tells a command's engine: its first pbrain-... word (so
// "wine pbrain-x.exe" is a pipe brain named pbrain-x.exe), else its program.
std::string hlavni_slovo(const std::vector<std::string> &slova) {
    for (const std::string &slovo : slova)
        if (je_mozek(slovo)) return slovo;
    // Needs at least one word; at() throws on an empty list.
    return slova.at(0);
}

// Every engine's command and settings: the positional engines, then those of
// --engine; each from the common options, then --each, then its own keys.
std::string nastav_enginy(Volby &volby) {
    // Splits --protocol at the commas: "file,pipe" gives two names. A trailing comma gives an
    // empty last name, which the check below refuses as neither file, pipe nor auto.
    std::vector<std::string> protokoly;
    for (size_t od = 0; !volby.protokoly.empty() && od <= volby.protokoly.size();) {
        const size_t carka = std::min(volby.protokoly.find(',', od), volby.protokoly.size());
        protokoly.push_back(volby.protokoly.substr(od, carka - od));
        od = carka + 1;
    }
    // The keys of --each are read once and laid over every engine in the loop below; a mistake in
    // them ends the set-up before any engine is looked at.
    VolbyEnginu kazdy;
    if (!volby.kazdy_slova.empty())
        if (std::string chyba = precti_volby_enginu(volby.kazdy_slova, true, kazdy); !chyba.empty())
            return chyba;
    // Starts with one blank entry for each positional engine, then adds those of --engine. An
    // empty prikaz in an entry is thus the mark of a positional engine, which has no keys of its
    // own.
    std::vector<VolbyEnginu> vlastni(volby.enginy.size());
    for (const std::vector<std::string> &slova : volby.engine_slova) {
        VolbyEnginu v;
        if (std::string chyba = precti_volby_enginu(slova, false, v); !chyba.empty()) return chyba;
        vlastni.push_back(v);
    }
    // The paths have to be saved, since enginy is cleared and refilled below.
    const std::vector<std::string> pozicni = volby.enginy;
    // Checked only now because the number of engines includes those of --engine. A single name
    // serves for all of them.
    if (protokoly.size() > 1 && protokoly.size() != vlastni.size())
        return "--protocol names one protocol for all engines or one for each of the " +
               std::to_string(vlastni.size());
    // Emptied together, and each turn of the loop adds one element to every one of them.
    volby.enginy.clear(), volby.prikazy.clear(), volby.nastaveni_enginu.clear();
    volby.roura.clear(), volby.popisy.clear(), volby.vlastni_jmeno.clear();
    for (size_t i = 0; i < vlastni.size(); ++i) {
        const VolbyEnginu &v = vlastni[i];
        Prikaz prikaz;
        if (i < pozicni.size()) {
            prikaz.program = pozicni[i];
        } else {
            // The first word is the program and the rest its arguments, so in "wine pbrain-x.exe"
            // wine is looked up and the brain's name is passed to it.
            prikaz.program = najdi_program(v.prikaz[0]);
            prikaz.argumenty.assign(v.prikaz.begin() + 1, v.prikaz.end());
        }
        if (std::string chyba = chyba_enginu(prikaz.program); !chyba.empty()) return chyba;
        std::string p = protokoly.empty() ? "auto" : protokoly[protokoly.size() > 1 ? i : 0];
        if (p != "file" && p != "pipe" && p != "auto")
            return "--protocol: \"" + p + "\" is not file, pipe or auto";
        // A copy of the common settings, so everything every engine shares (the rule, the line
        // ends, the stop signal) has to be in volby.nastaveni before zkontroluj is called.
        Nastaveni n = volby.nastaveni;
        n.max_pamet = volby.pamet_mb << 20;
        // The later source wins: an engine's own key replaces that of --each, which replaces the
        // common option. INFO pairs are added up instead, those of --each first. The cast gives
        // both elements of the list one type, without which the loop would not compile.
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
        // auto goes by the name: for a positional engine the path is judged, for a command the
        // word that hlavni_slovo picks. A protocol named outright overrides whatever the name
        // suggests.
        const bool roura =
            p == "pipe" || (p == "auto" && (v.prikaz.empty() ? je_mozek(prikaz.program)
                                                             : je_mozek(hlavni_slovo(v.prikaz))));
        // This word, not the program, goes into enginy. The brain folders are named after it, so a
        // brain started through wine gets a folder named after the brain.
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
            // Made absolute while the current directory is still the one the user meant.
            prikaz.adresar = fs::absolute(prikaz.adresar).string();
        }
        // What decides a game, beside the name: not the program's path, which
        // differs from one machine to another.
        std::string popis = std::string("proto=") + (roura ? "pipe" : "file") +
                            " tc=" + std::to_string(n.zapas_ms) + "/" + std::to_string(n.tah_ms) +
                            "+" + std::to_string(n.pridavek_ms) +
                            "ms tolerance=" + std::to_string(n.tolerance_ms) +
                            " memory=" + std::to_string(n.max_pamet >> 20);
        for (const std::string &a : prikaz.argumenty) popis += " arg=" + a;
        for (const auto &[k, h] : n.info) popis += " info=" + k + "=" + h;
        volby.enginy.push_back(hlavni);
        volby.prikazy.push_back(prikaz);
        volby.nastaveni_enginu.push_back(n);
        volby.roura.push_back(roura);
        volby.popisy.push_back(popis);
        volby.vlastni_jmeno.push_back(v.jmeno.has_value());
    }
    return "";
}

// Checks what the options name, before any game starts.
std::string zkontroluj(Volby &volby) {
    // Comes before the engines are counted, so a command without any has one engine below, which
    // then plays itself.
    if (volby.enginy.empty() && volby.engine_slova.empty()) volby.enginy.push_back(engine_vedle());
    for (const std::string &engine : volby.enginy)
        if (std::string chyba = chyba_enginu(engine); !chyba.empty()) return chyba;
    // At this point the engines still sit in two lists; nastav_enginy joins them only after these
    // checks.
    const size_t vsech = volby.enginy.size() + volby.engine_slova.size();
    if (!volby.clovek.empty() && volby.her != 1)
        return "a person plays single games only (--games 1)";
    if (!volby.clovek.empty() && vsech > 1)
        return "with --human, name one engine (the person's opponent)";
    if (volby.pokracovat && volby.ulozit.empty())
        return "--resume needs --save DIR, the folder of the records to go on from";
    // Two must be named outright: a lone engine playing itself is not accepted for the test.
    if (!volby.sprt.empty() && vsech != 2)
        return "--sprt tests one engine against another: name two";
    if (!volby.sprt.empty() && !volby.dil.empty())
        return "--sprt decides on all the games of a series, so it cannot play a share (--shard)";
    if (std::string chyba = nastav_enginy(volby); !chyba.empty()) return chyba;
    // The engines have their own limits by now; this sets the same value in the common settings,
    // which a series also receives.
    volby.nastaveni.max_pamet = volby.pamet_mb << 20;
    if (std::string chyba = slozky_mozku(volby); !chyba.empty()) return chyba;
    std::error_code chyba;
    // Tries the folder by writing an empty file into it, which also finds a missing folder or a
    // read-only disk. zapis_soubor returns "" on success. Failing to remove the trial file does
    // not make the folder unusable.
    const auto zapisovatelna = [](const std::string &slozka) {
        const std::string zkouska = ".gomoku-match-write-test";
        if (!spoustec::zapis_soubor(slozka, zkouska, "").empty()) return false;
        std::error_code neodstranen;
        fs::remove(fs::path(slozka) / zkouska, neodstranen);
        return true;
    };
    if (!volby.ulozit.empty()) {
        // The error is not looked at here: if the folder could not be made, the trial write right
        // after it fails and gives the message.
        fs::create_directories(volby.ulozit, chyba);
        if (!zapisovatelna(volby.ulozit)) return "cannot write records into " + volby.ulozit;
        volby.prvni_zaznam = static_cast<size_t>(dalsi_zaznam(volby.ulozit));
    }
    fs::create_directories(volby.pracovni, chyba);
    if (!zapisovatelna(volby.pracovni))
        return "cannot make working directories in " + volby.pracovni;
    // --about-names: a pipe brain without name= is asked for its own, once.
    for (size_t i = 0; volby.jmena_z_about && i < volby.prikazy.size(); ++i) {
        // A name given by name= always stands, and a file engine is not asked.
        if (!volby.roura[i] || volby.vlastni_jmeno[i]) continue;
        // A fresh directory for each question, never kept, not even with --keep.
        AdresarHry adresar(volby.pracovni, false);
        std::string jmeno;
        try {
            jmeno = jmeno_z_about(volby.prikazy[i], adresar.cesta, volby.nastaveni_enginu[i],
                                  volby.mozek);
        } catch (const Preruseni &) {
            return "stopped while asking the brains for their names";
        }
        // No name in time is no error: the user is told, and the name taken from the file stays. A
        // name that did come replaces only the one in prikazy; the brain folders were named
        // earlier and don't change with it.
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

// ELO0,ELO1[,ALPHA,BETA]: the hypotheses in Elo, the error rates (0.05).
std::optional<Sprt> precti_sprt(const std::string &text) {
    std::vector<double> cisla;
    // od may equal the length once, after a trailing comma; the empty piece read then makes "0,5,"
    // invalid instead of passing as two numbers.
    for (size_t od = 0; od <= text.size();) {
        const size_t carka = std::min(text.find(',', od), text.size());
        const std::string kus = text.substr(od, carka - od);
        char *konec = nullptr;
        const double x = std::strtod(kus.c_str(), &konec);
        // konec must stand at the end of the piece, which refuses "5x". isfinite refuses inf, nan
        // and numbers too large for a double, all of which strtod would let through.
        if (kus.empty() || *konec != '\0' || !std::isfinite(x)) return std::nullopt;
        cisla.push_back(x);
        od = carka + 1;
    }
    if (cisla.size() != 2 && cisla.size() != 4) return std::nullopt;
    Sprt test{cisla[0], cisla[1]};
    if (cisla.size() == 4) test.alfa = cisla[2], test.beta = cisla[3];
    // The bounds themselves are excluded: equal hypotheses, or an error rate of 0 or 0.5, are
    // refused.
    if (!(test.elo0 < test.elo1) || !(test.alfa > 0 && test.alfa < 0.5) ||
        !(test.beta > 0 && test.beta < 0.5))
        return std::nullopt;
    return test;
}

// A number option: plain decimal digits within the range, never wrapped.
template <typename Cislo> CLI::Validator rozsah(Cislo od, Cislo po) {
    return CLI::Validator(
        [od, po](std::string &text) -> std::string {
            // from_chars skips no spaces and takes no plus sign. "12a" stops before the end,
            // "0x10" stops at the x, and 3000000000 for an int reports an overflow, so each of
            // them is refused. An empty answer means the text is accepted.
            Cislo hodnota{};
            const auto [kde, chyba] =
                std::from_chars(text.data(), text.data() + text.size(), hodnota);
            if (text.empty() || chyba != std::errc() || kde != text.data() + text.size() ||
                hodnota < od || hodnota > po)
                return "must be a whole number from " + std::to_string(od) + " to " +
                       std::to_string(po) + ", not " + text;
            return "";
        },
        "", "");
}

// Reads the options, sets up the watching of signals and orphans, then does one of three things:
// replays a record, merges folders, or checks the engines and plays. Exit code 2 stands for a
// wrong command, 1 for a run that failed.
int hlavni(int argc, char **argv) {
    Volby volby;
    // Set before the options are declared, so --workdir can override it and the help text can show
    // the actual default.
    volby.pracovni = spoustec::misto_pro_adresare();
    // Read as text, so that an empty string can mean that no seed was given; every number in the
    // range is a valid seed.
    std::string seminko;
    CLI::App app{"gomoku-match: plays gomoku engines of the file protocol (PLOCHA.dat, tah.dat) "
                 "and brains of the pipe protocol against each other or against a person, "
                 "single games, series and tournaments. With no arguments: one demo game of "
                 "the engine built beside it against itself."};
    app.add_option("engines", volby.enginy,
                   "ENGINE_A (crosses first) and ENGINE_B; three or more play a tournament")
        ->expected(0, -1);
    // Each --engine on the command line starts a new inner list of words, so the words of one
    // engine never mix with those of the next.
    app.add_option("--engine", volby.engine_slova,
                   "one engine by KEY=VALUE words: cmd=COMMAND (with its arguments), arg=WORD, "
                   "name=NAME, dir=DIR, tc=MATCH/TURN+INC (seconds), tolerance=MS, memory=MB, "
                   "proto=file|pipe|auto, info=KEY=VALUE; repeated for more engines, after "
                   "the plain ones")
        ->expected(1, -1);
    app.add_option("--each", volby.kazdy_slova,
                   "the keys of --engine (but cmd, arg, name) for every engine, over "
                   "--turn-ms, --match-ms, --memory and --protocol")
        ->expected(1, -1);
    app.add_flag("--about-names", volby.jmena_z_about,
                 "name each pipe brain without name= by its answer to ABOUT (name=\"...\"), "
                 "asked once before the games; one that gives none in time keeps its file name");
    app.add_option("--human", volby.clovek, "a person plays this side, x or o")
        ->check(CLI::IsMember({"x", "o"}));
    // The pointer is kept because a tournament asks later whether --games was given at all; the
    // value 1 alone wouldn't tell.
    CLI::Option *her = app.add_option("--games", volby.her,
                                      "games in the series, or of each pairing in a tournament; "
                                      "colours alternate")
                           ->check(rozsah(1, 1000000));
    // Kept for the same reason: a tournament falls back to the built-in suite only when --opening
    // was not given.
    CLI::Option *zahajeni =
        app.add_option("--opening", volby.zahajeni, "random:K (K random stones) or none")
            ->check([](const std::string &text) -> std::string {
                if (text == "none") return "";
                // At least one digit must follow the colon, and the length allows three at most,
                // so stoi can't overflow. random:60 passes; random:61 and random:1000 don't.
                if (text.rfind("random:", 0) == 0 && text.size() > 7 &&
                    text.find_first_not_of("0123456789", 7) == std::string::npos &&
                    text.size() < 11 && std::stoi(text.substr(7)) <= 60)
                    return "";
                return "must be random:K with K from 0 to 60, or none";
            });
    app.add_option("--openings", volby.soubor_zahajeni,
                   "a file of openings, one a line: moves as x,y cells, the tournament "
                   "judge's dx,dy offsets from 10,10, or pos notation (k11j10: a column letter "
                   "from a, a row number from 1)");
    app.add_flag("--transform", volby.natocit,
                 "play each opening of the file or suite in its 8 orientations in turn "
                 "(rotations and reflections), so 8 times as many openings");
    app.add_option("--openings-order", volby.poradi_zahajeni,
                   "sequential (the file's order) or random (shuffled by --seed)")
        ->check(CLI::IsMember({"sequential", "random"}));
    app.add_option("--opening-rule", volby.pravidlo_zahajeni,
                   "none (the openings as given) or swap2: each game opens with the swap2 "
                   "exchange (SWAP2BOARD), the first engine of the game opening it; a file "
                   "engine answers by the bridge's fixed rule")
        ->check(CLI::IsMember({"none", "swap2"}));
    app.add_option("--seed", seminko,
                   "seed of the random openings and of --openings-order random, 0 to "
                   "18446744073709551615")
        ->check(rozsah<uint64_t>(0, UINT64_MAX));
    app.add_option("--jobs", volby.uloh, "games played at once")->check(rozsah(1, 256));
    app.add_option("--turn-ms", volby.nastaveni.tah_ms, "time per move in ms; slower engines lose")
        ->check(rozsah(1, 86400000));
    app.add_option("--match-ms", volby.nastaveni.zapas_ms,
                   "time per player per game in ms; 0: none")
        ->check(rozsah(0L, 2147483647L));
    int kod_pravidla = 0;
    bool presne_pet = false;
    // Kept so that a --rule 0 given by hand can be told from the default 0.
    CLI::Option *pravidlo =
        app.add_option("--rule", kod_pravidla,
                       "the rule by its pipe-protocol code: 0 five or more, 1 exactly five, "
                       "4 renju (crosses lose by a double three, double four or overline), "
                       "8 caro (exactly five, not shut in at both ends)")
            ->check([](const std::string &text) -> std::string {
                for (const char *k : {"0", "1", "4", "8"})
                    if (text == k) return "";
                return "must be 0 (five or more), 1 (exactly five), 4 (renju) or 8 (caro), "
                       "not " +
                       text;
            });
    app.add_flag("--exact-five", presne_pet, "only exactly five in a row wins: --rule 1");
    app.add_flag("--lf", volby.nastaveni.lf, "plain LF line ends in the files, instead of CR LF");
    app.add_option("--save", volby.ulozit,
                   "write every game into this folder as a .psq and an .sgf record and .csv "
                   "training samples, numbered on after the records already there (none is "
                   "overwritten), and its result into results.pgn there");
    app.add_option("--replay", volby.prehrat, "draw a saved .psq or .sgf game move by move");
    app.add_option("--workdir", volby.pracovni,
                   "where the engines' working directories go (default: $TMPDIR when set, else "
                   "/dev/shm when writable, else /tmp; here: " +
                       volby.pracovni + ")");
    app.add_option("--tournament", volby.turnaj,
                   "round-robin (every engine against every other) or gauntlet (the first "
                   "against each other); default openings: the built-in balanced suite")
        ->check(CLI::IsMember({"round-robin", "gauntlet"}));
    app.add_option("--sprt", volby.sprt,
                   "ELO0,ELO1[,ALPHA,BETA]: stop the series of two engines once the "
                   "sequential test decides (alpha and beta 0.05 unless given)");
    app.add_option("--shard", volby.dil, "K/N: play only the K-th of N shares of the schedule");
    app.add_flag("--resume", volby.pokracovat,
                 "play only the games of the series not yet in the --save folder");
    app.add_option("--merge", volby.sloucit,
                   "print the tables of the series saved in these folders (shares merged)")
        ->expected(1, -1);
    app.add_option("--json", volby.json, "write the results as JSON into this file");
    app.add_option("--html", volby.html, "write a page of the tables and games into this file");
    app.add_option("--protocol", volby.protokoly,
                   "file, pipe or auto (pbrain-... names are pipe brains), for all engines or "
                   "one for each, comma-separated");
    app.add_flag("--debug", volby.nastaveni.ladeni,
                 "show the DEBUG lines of pipe brains (a file engine: what it prints), and "
                 "keep them in the games' .json");
    app.add_option("--brain-folder", volby.slozka_mozku,
                   "give each pipe brain a folder of its own in this one, DIR/<its file name>, "
                   "for files it keeps between games (INFO folder)");
    app.add_flag("--suspend", volby.mozek.uspavat,
                 "stop a pipe brain (SIGSTOP) while its opponent thinks");
    app.add_option("--draw-at", volby.nastaveni.remiza,
                   "a draw once the board holds this many stones (default 400: full; the "
                   "Windows manager draws at 375)")
        ->check(rozsah(1, 400));
    app.add_option("--memory", volby.pamet_mb,
                   "memory limit of each engine in MB (its address space), announced as "
                   "max_memory; 0: none")
        ->check(rozsah(0L, 1048576L));
    app.add_flag("--no-color", volby.bez_barev, "plain characters, no colours");
    app.add_flag("--keep", volby.nastaveni.nechat, "keep the engines' working directories");
    app.add_option("--delay-ms", volby.prodleva_ms,
                   "pause after each drawn move (default: 100 on a terminal, else 0)")
        ->check(rozsah(0, 60000));
    app.set_version_flag("--version", "gomoku-match " GOMOKU_VERZE);
    try {
        // Success, which --help and --version throw, is itself a kind of ParseError, so it must be
        // caught first. Real mistakes are printed by the library, but leave with code 2 in place
        // of the library's own numbers.
        app.parse(argc, argv);
    } catch (const CLI::Success &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        app.exit(e);
        return 2;
    }
    // The two options may appear together only when they agree.
    if (presne_pet && pravidlo->count() > 0 && kod_pravidla != 1) {
        std::fprintf(stderr, "gomoku-match: --exact-five is --rule 1, not --rule %d\n",
                     kod_pravidla);
        return 2;
    }
    // value() relies on a rule existing for each code that the check on --rule lets through: 0, 1,
    // 4 and 8.
    volby.nastaveni.pravidlo =
        presne_pet ? Pravidlo::PRESNE_PET : pravidlo_s_kodem(kod_pravidla).value();
    if (!seminko.empty()) {
        // The option's check has already read the same text as a whole number in range, so the
        // result needs no second look.
        std::from_chars(seminko.data(), seminko.data() + seminko.size(), volby.seminko);
        volby.ma_seminko = true;
    }

    Hlidac hlidac("gomoku-match");
    // What an engine starts outside its group comes to us, to be killed.
    spoustec::prijimej_sirotky();
    // Must come before zkontroluj, which copies these settings for every engine; a copy made
    // earlier would lack the stop signal.
    volby.nastaveni.zastav = hlidac.zastav();
    const bool terminal = isatty(fileno(stdout));
    // Colours need both a terminal and the absence of --no-color, so output sent to a file stays
    // plain.
    const Vzhled vzhled{terminal && !volby.bez_barev};
    const int prodleva = volby.prodleva_ms >= 0 ? volby.prodleva_ms : terminal ? 100 : 0;
    int kod = 0;
    try {
        // The order of the branches decides what is checked: with --replay or --merge, zkontroluj
        // is not called and no engine is needed.
        if (!volby.prehrat.empty()) {
            kod = prehraj(volby, vzhled, prodleva);
        } else if (!volby.sloucit.empty()) {
            if (!volby.enginy.empty() || !volby.engine_slova.empty()) {
                std::fprintf(stderr, "gomoku-match: --merge reads records; it plays no engine\n");
                return 2;
            }
            kod = sluc_slozky(volby, hlidac);
        } else if (const std::string chyba = zkontroluj(volby); !chyba.empty()) {
            std::fprintf(stderr, "gomoku-match: %s\n", chyba.c_str());
            return 2;
        } else {
            ZadaniSerie zadani;
            std::optional<Sprt> test;
            // Assigns and tests in one step: an empty result means that the text could not be
            // read. With a good one, test also keeps the run from being played as a single drawn
            // game further down.
            if (!volby.sprt.empty() && !(test = precti_sprt(volby.sprt))) {
                std::fprintf(stderr,
                             "gomoku-match: --sprt %s: must be ELO0,ELO1 or ELO0,ELO1,ALPHA,BETA "
                             "with ELO0 below ELO1 and ALPHA, BETA between 0 and 0.5\n",
                             volby.sprt.c_str());
                return 2;
            }
            if (!volby.dil.empty()) zadani.dil = precti_dil(volby.dil);
            const bool swap2 = volby.pravidlo_zahajeni == "swap2";
            // Each of these options would set the stones that the exchange itself is there to set;
            // --opening is refused even when it says none.
            if (swap2 &&
                (!volby.clovek.empty() || zahajeni->count() > 0 || !volby.soubor_zahajeni.empty() ||
                 volby.natocit || volby.poradi_zahajeni != "sequential")) {
                std::fprintf(stderr, "gomoku-match: --opening-rule swap2 makes each game's "
                                     "opening: no --opening, --openings, --transform, "
                                     "--openings-order nor --human with it\n");
                return 2;
            }
            // Replaces the default random:4, so that the stone count below becomes 0 and no random
            // opening is announced.
            if (swap2) volby.zahajeni = "none";
            // Three or more engines make a tournament even without --tournament.
            const bool turnaj = !volby.turnaj.empty() || volby.enginy.size() > 2;
            if (!volby.ma_seminko) volby.seminko = std::random_device{}();
            // Opening k is played by games 2k and 2k + 1 of every pairing. A
            // tournament plays the built-in suite unless told otherwise.
            std::vector<Zahajeni> zahajeni_souboru;
            if (!volby.soubor_zahajeni.empty())
                zahajeni_souboru = nacti_zahajeni(volby.soubor_zahajeni);
            else if (turnaj && zahajeni->count() == 0 && !swap2)
                zahajeni_souboru = precti_zahajeni(vychozi_sada(), "openings/balanced-20.txt");
            // Turning and ordering need a list to work on. It is empty here unless --openings gave
            // one or the built-in suite was chosen above.
            if (zahajeni_souboru.empty() &&
                (volby.natocit || volby.poradi_zahajeni != "sequential")) {
                std::fprintf(stderr, "gomoku-match: --transform and --openings-order turn and "
                                     "order the openings of a file (--openings) or of the "
                                     "built-in suite, not random:K ones\n");
                return 2;
            }
            // Shuffled first, so each opening's orientations follow each other.
            if (volby.poradi_zahajeni == "random") zamichej(zahajeni_souboru, volby.seminko);
            if (volby.natocit) zahajeni_souboru = ve_vsech_natocenich(zahajeni_souboru, ROZMER);
            // Two games for each opening, so both engines of a pairing play it with either colour:
            // 20 openings make 40 games a pairing, and with --transform 160 openings make 320. A
            // --games given by hand is kept.
            if (turnaj && her->count() == 0 && !zahajeni_souboru.empty())
                volby.her = static_cast<int>(2 * zahajeni_souboru.size());
            // Each engine of a pairing opens the exchange once.
            if (turnaj && her->count() == 0 && swap2) volby.her = 2;
            // The check on --opening leaves only "none" and "random:K", so the text after the
            // colon is a number; "random:4" gives 4.
            const int kamenu =
                volby.zahajeni == "none"
                    ? 0
                    : std::stoi(volby.zahajeni.substr(std::string("random:").size()));
            Serie &serie = zadani.serie;
            for (const Prikaz &prikaz : volby.prikazy) serie.enginy.push_back(prikaz.jmeno);
            serie.nastaveni = volby.popisy;
            // An engine against itself appears twice in the series, under the same name and with
            // the same settings.
            if (serie.enginy.size() == 1) {
                serie.enginy.push_back(serie.enginy[0]);
                serie.nastaveni.push_back(serie.nastaveni[0]);
            }
            // A plain series of two is a round robin with a single pairing.
            serie.druh =
                volby.turnaj == "gauntlet" ? DruhTurnaje::GAUNTLET : DruhTurnaje::KAZDY_S_KAZDYM;
            serie.her_na_dvojici = volby.her;
            serie.pravidlo = volby.nastaveni.pravidlo;
            serie.swap2 = swap2;
            serie.remiza = volby.nastaveni.remiza;
            // One opening for every two games, rounded up: 5 games need openings 0, 1 and 2. When
            // the list is shorter the openings start over, so with 20 of them opening 20 is number
            // 0 again. Random ones depend on the seed and k alone among what changes here.
            for (int k = 0; 2 * k < volby.her; ++k)
                serie.zahajeni.push_back(
                    !zahajeni_souboru.empty()
                        ? zahajeni_souboru[static_cast<size_t>(k) % zahajeni_souboru.size()]
                        : nahodne_zahajeni(kamenu, volby.seminko, static_cast<uint64_t>(k)));
            // The seed is printed even when it was drawn by the program, so that the same openings
            // can be asked for again with --seed.
            if (zahajeni_souboru.empty() && kamenu > 0)
                std::printf(volby.her == 1 ? "random opening, seed %llu\n"
                                           : "random openings, seed %llu\n",
                            static_cast<unsigned long long>(volby.seminko));
            if (volby.poradi_zahajeni == "random")
                std::printf("openings in random order, seed %llu\n",
                            static_cast<unsigned long long>(volby.seminko));
            hlidac.vypis();
            // Only a plain game is drawn on the screen. A test, a share, a resumed run or a
            // summary file needs the bookkeeping of hraj_serii, even for one game.
            const bool jedna = volby.her == 1 && !turnaj && !test && volby.dil.empty() &&
                               !volby.pokracovat && volby.json.empty() && volby.html.empty();
            if (jedna) {
                kod = jedna_hra(volby, hlidac, vzhled, prodleva, serie.zahajeni[0]);
            } else {
                // The series asks for players 0 and 1, so the vectors that novy_hrac reads are
                // doubled for a lone engine. popisy needs no doubling, as the series already has
                // its own doubled copy. jedna_hra manages with index 0 and doesn't need this.
                if (volby.enginy.size() == 1) {
                    volby.enginy.push_back(volby.enginy[0]);
                    volby.roura.push_back(volby.roura[0]);
                    volby.slozky.push_back(volby.slozky[0]);
                    volby.prikazy.push_back(volby.prikazy[0]);
                    volby.nastaveni_enginu.push_back(volby.nastaveni_enginu[0]);
                }
                zadani.nastaveni = volby.nastaveni;
                zadani.uloh = volby.uloh;
                zadani.ulozit = volby.ulozit;
                zadani.pokracovat = volby.pokracovat;
                zadani.sprt = test;
                zadani.pracovni = volby.pracovni;
                // zadani is given away here, and serie refers into it, so neither may be used
                // after this call.
                kod = hraj_serii(volby, hlidac, std::move(zadani));
            }
        }
    } catch (const ChybaSpravce &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        kod = 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        kod = 2;
    }
    // Every engine is dead and every directory gone by now.
    hlidac.skonci_signalem();
    return kod;
}

} // namespace

// What escapes the run itself (the options' own set-up, memory running out)
// ends the manager with its reason and exit code 1, never as an uncaught
// exception.
int main(int argc, char **argv) {
    // Both handlers fall through to the return of 1 at the end.
    try {
        return hlavni(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "gomoku-match: an unknown failure\n");
    }
    return 1;
}
