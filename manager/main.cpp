// gomoku-match: a game manager of the file protocol. It plays engines against
// each other or against a person, one game drawn on the screen or a series
// summed up in a table, and saves games as .psq records.
#include "hlidac.h"
#include "hra.h"
#include "kresba.h"
#include "spoustec.h"
#include "verze.h"
#include "zahajeni.h"
#include "zaznam.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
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

namespace {

struct Volby {
    std::vector<std::string> enginy;
    std::string clovek; // "x" or "o": the side a person plays
    int her = 1;
    std::string zahajeni = "random:4";
    std::string soubor_zahajeni;
    uint64_t seminko = 0;
    bool ma_seminko = false;
    int uloh = 1;
    Nastaveni nastaveni;
    std::string ulozit;
    size_t prvni_zaznam = 1; // records are numbered on from the folder's last one
    std::string prehrat;
    std::string pracovni; // where the working directories go
    bool bez_barev = false;
    int prodleva_ms = -1;
};

// The engine built beside this program.
std::string engine_vedle() {
    std::error_code chyba;
    const fs::path ja = fs::read_symlink("/proc/self/exe", chyba);
    return ((chyba ? fs::path(".") : ja.parent_path()) / "gomoku-move").string();
}

// The per-engine sums of a series.
struct Statistika {
    std::string jmeno;
    int her = 0, vyher = 0, proher = 0, remiz = 0, casu = 0, neplatnych = 0, padu = 0, tahu = 0;
    std::vector<long> casy;
};

struct Ukol {
    Zahajeni zahajeni;
    bool a_krizky; // engine A plays crosses
};

struct Vysledek {
    Hra hra;
    bool a_krizky;
};

void zapocitej(Statistika &s, const Hra &hra, char strana) {
    ++s.her;
    if (hra.vitez == 0) {
        ++s.remiz;
    } else if (hra.vitez == strana) {
        ++s.vyher;
    } else {
        ++s.proher;
        s.casu += hra.prohra == Odpoved::CAS;
        s.neplatnych += hra.prohra == Odpoved::NEPLATNY;
        s.padu += hra.prohra == Odpoved::PAD;
    }
    for (size_t i = static_cast<size_t>(hra.zahajeni); i < hra.tahy.size(); ++i) {
        if (hra.tahy[i].strana != strana) continue;
        ++s.tahu;
        s.casy.push_back(hra.tahy[i].ms);
    }
}

void tabulka(std::FILE *kam, const std::vector<Statistika> &statistiky) {
    std::fprintf(kam, "\n| %-24s | %5s | %4s | %6s | %5s | %8s | %7s | %7s | %10s | %9s | %6s |\n",
                 "engine", "games", "wins", "losses", "draws", "timeouts", "illegal", "crashes",
                 "moves/game", "median ms", "max ms");
    std::fprintf(kam, "|%s|\n", std::string(130, '-').c_str());
    for (Statistika s : statistiky) {
        std::sort(s.casy.begin(), s.casy.end());
        const double median =
            s.casy.empty()      ? 0
            : s.casy.size() % 2 ? static_cast<double>(s.casy[s.casy.size() / 2])
                                : (s.casy[s.casy.size() / 2 - 1] + s.casy[s.casy.size() / 2]) / 2.0;
        std::fprintf(
            kam, "| %-24s | %5d | %4d | %6d | %5d | %8d | %7d | %7d | %10.1f | %9.1f | %6ld |\n",
            s.jmeno.c_str(), s.her, s.vyher, s.proher, s.remiz, s.casu, s.neplatnych, s.padu,
            s.her ? static_cast<double>(s.tahu) / s.her : 0.0, median,
            s.casy.empty() ? 0L : s.casy.back());
    }
}

// A scratch directory of one game, removed at the end unless kept.
struct AdresarHry {
    fs::path cesta;
    bool nechat;
    AdresarHry(const std::string &kde, bool nechat_ho) : nechat(nechat_ho) {
        std::string vzor = (fs::path(kde) / "gomoku-match-XXXXXX").string();
        if (mkdtemp(vzor.data()) == nullptr)
            throw ChybaSpravce("cannot make a working directory in " + kde + ": " +
                               std::strerror(errno));
        cesta = vzor;
    }
    ~AdresarHry() {
        if (!nechat) spoustec::odstran_strom(cesta.string());
    }
};

std::string jmeno_zaznamu(size_t cislo) {
    char jmeno[32];
    std::snprintf(jmeno, sizeof jmeno, "game-%03zu.psq", cislo);
    return jmeno;
}

// The number after the last game-NNN.psq in the folder.
size_t dalsi_zaznam(const std::string &slozka) {
    size_t posledni = 0;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator(slozka, chyba)) {
        const std::string jmeno = polozka.path().filename().string();
        if (jmeno.size() < 10 || jmeno.rfind("game-", 0) != 0 ||
            jmeno.compare(jmeno.size() - 4, 4, ".psq") != 0)
            continue;
        size_t cislo = 0;
        const char *zacatek = jmeno.data() + 5, *konec = jmeno.data() + jmeno.size() - 4;
        const auto [kde, ok] = std::from_chars(zacatek, konec, cislo);
        if (ok == std::errc() && kde == konec) posledni = std::max(posledni, cislo);
    }
    return posledni + 1;
}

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

int prehraj(const Volby &volby, const Vzhled &vzhled, int prodleva) {
    const Hra hra = nacti_psq(volby.prehrat, volby.nastaveni.presne_pet);
    std::printf("%s (crosses) against %s (circles), %zu moves\n",
                spoustec::bezpecny_text(hra.jmena[0]).c_str(),
                spoustec::bezpecny_text(hra.jmena[1]).c_str(), hra.tahy.size());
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

int jedna_hra(const Volby &volby, spoustec::Hlidac &hlidac, const Vzhled &vzhled, int prodleva,
              const Zahajeni &zahajeni) {
    AdresarHry adresar(volby.pracovni, volby.nastaveni.nechat);
    std::unique_ptr<Hrac> hraci[2];
    const std::string &a = volby.enginy[0];
    const std::string &b = volby.enginy.size() > 1 ? volby.enginy[1] : volby.enginy[0];
    if (volby.clovek == "x") {
        hraci[0] = novy_clovek(0, std::cout, hlidac.zastav());
        hraci[1] = novy_engine(a, adresar.cesta / "o", volby.nastaveni);
    } else if (volby.clovek == "o") {
        hraci[0] = novy_engine(a, adresar.cesta / "x", volby.nastaveni);
        hraci[1] = novy_clovek(0, std::cout, hlidac.zastav());
    } else {
        hraci[0] = novy_engine(a, adresar.cesta / "x", volby.nastaveni);
        hraci[1] = novy_engine(b, adresar.cesta / "o", volby.nastaveni);
    }
    Hrac *ukazatele[2] = {hraci[0].get(), hraci[1].get()};
    std::printf("%s (crosses, x) against %s (circles, o)\n",
                spoustec::bezpecny_text(hraci[0]->jmeno()).c_str(),
                spoustec::bezpecny_text(hraci[1]->jmeno()).c_str());
    Hra zacatek;
    for (const Pole p : zahajeni) zacatek.tahy.push_back({p, na_tahu(zacatek.tahy.size()), 0});
    std::printf("\nopening of %zu stones\n%s", zahajeni.size(), nakresli(zacatek, vzhled).c_str());
    Hra hra;
    try {
        hra = hraj(ukazatele, zahajeni, volby.nastaveni, [&](const Hra &h, const Odpoved &o) {
            if (o.druh == Odpoved::TAH) std::printf("\n%s", nakresli(h, vzhled).c_str());
            std::printf("%s\n", popis_tahu(h, o).c_str());
            std::cout.flush();
            hlidac.vypis();
            pockej(prodleva);
        });
    } catch (const Preruseni &) {
        std::fprintf(stderr, "gomoku-match: stopped in the middle of the game\n");
        return 1;
    } catch (const ChybaSpravce &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        return 1;
    }
    std::printf("\nresult: %s\n", hra.duvod.c_str());
    if (!hra.petka.empty() || hra.vitez == 0) std::printf("%s", nakresli(hra, vzhled).c_str());
    if (!volby.ulozit.empty()) {
        const fs::path cesta = fs::path(volby.ulozit) / jmeno_zaznamu(volby.prvni_zaznam);
        try {
            uloz_psq(hra, cesta);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "gomoku-match: %s\n", e.what());
            return 1;
        }
        std::printf("saved %s\n", cesta.c_str());
    }
    if (volby.nastaveni.nechat)
        std::printf("working directories kept in %s\n", adresar.cesta.c_str());
    return hlidac.vypis() ? 0 : 1;
}

int serie(const Volby &volby, spoustec::Hlidac &hlidac, const std::vector<Ukol> &ukoly) {
    const std::string &a = volby.enginy[0];
    const std::string &b = volby.enginy.size() > 1 ? volby.enginy[1] : volby.enginy[0];
    std::vector<std::optional<Vysledek>> vysledky(ukoly.size());
    std::atomic<size_t> dalsi{0};
    std::mutex zamek;
    size_t hotovo = 0;
    int vyhry_a = 0, vyhry_b = 0, remizy = 0;
    const bool terminal = isatty(fileno(stderr));
    std::string chyba;

    const auto pracovnik = [&] {
        for (size_t i; (i = dalsi++) < ukoly.size();) {
            try {
                AdresarHry adresar(volby.pracovni, volby.nastaveni.nechat);
                const bool a_krizky = ukoly[i].a_krizky;
                auto hrac_a = novy_engine(a, adresar.cesta / "A", volby.nastaveni);
                auto hrac_b = novy_engine(b, adresar.cesta / "B", volby.nastaveni);
                Hrac *hraci[2] = {a_krizky ? hrac_a.get() : hrac_b.get(),
                                  a_krizky ? hrac_b.get() : hrac_a.get()};
                Hra hra = hraj(hraci, ukoly[i].zahajeni, volby.nastaveni);
                if (!volby.ulozit.empty())
                    uloz_psq(hra, fs::path(volby.ulozit) / jmeno_zaznamu(volby.prvni_zaznam + i));
                std::lock_guard<std::mutex> drzim(zamek);
                const char strana_a = a_krizky ? 'x' : 'o';
                vyhry_a += hra.vitez == strana_a;
                vyhry_b += hra.vitez != 0 && hra.vitez != strana_a;
                remizy += hra.vitez == 0;
                vysledky[i] = Vysledek{std::move(hra), a_krizky};
                ++hotovo;
                std::fprintf(stderr, "%sgames %zu/%zu: A %d wins, B %d wins, %d draws%s",
                             terminal ? "\r" : "", hotovo, ukoly.size(), vyhry_a, vyhry_b, remizy,
                             terminal ? "" : "\n");
            } catch (const Preruseni &) {
                dalsi = ukoly.size();
            } catch (const std::exception &e) {
                std::lock_guard<std::mutex> drzim(zamek);
                if (chyba.empty()) chyba = e.what();
                dalsi = ukoly.size();
            }
        }
    };
    std::vector<std::thread> vlakna;
    for (int j = 0; j < volby.uloh; ++j) vlakna.emplace_back(pracovnik);
    for (std::thread &vlakno : vlakna) vlakno.join();
    if (terminal) std::fprintf(stderr, "\n");

    // The table of the games that ended, whatever stopped the series.
    std::vector<Statistika> statistiky(2);
    statistiky[0].jmeno = "A: " + spoustec::bezpecny_text(fs::path(a).filename().string());
    statistiky[1].jmeno = "B: " + spoustec::bezpecny_text(fs::path(b).filename().string());
    for (const std::optional<Vysledek> &v : vysledky) {
        if (!v) continue;
        zapocitej(statistiky[0], v->hra, v->a_krizky ? 'x' : 'o');
        zapocitej(statistiky[1], v->hra, v->a_krizky ? 'o' : 'x');
    }
    const auto vypis = [&](std::FILE *kam) {
        if (hotovo < ukoly.size())
            std::fprintf(kam, "%zu of %zu games played", hotovo, ukoly.size());
        else
            std::fprintf(kam, "%zu games", ukoly.size());
        std::fprintf(kam, ", A = %s, B = %s\n", spoustec::bezpecny_text(a).c_str(),
                     spoustec::bezpecny_text(b).c_str());
        tabulka(kam, statistiky);
        if (!volby.ulozit.empty() && hotovo > 0)
            std::fprintf(kam, "records saved in %s\n", volby.ulozit.c_str());
    };
    vypis(stdout);
    // Where the output's reader went away, the table goes to the error stream.
    if (!hlidac.vypis()) vypis(stderr);
    if (!chyba.empty()) {
        std::fprintf(stderr, "gomoku-match: %s\n", chyba.c_str());
        return 1;
    }
    return 0;
}

// Checks what the options name, before any game starts.
std::string zkontroluj(Volby &volby) {
    if (volby.enginy.empty()) volby.enginy.push_back(engine_vedle());
    for (const std::string &engine : volby.enginy)
        if (std::string chyba = chyba_enginu(engine); !chyba.empty()) return chyba;
    if (!volby.clovek.empty() && volby.her != 1)
        return "a person plays single games only (--games 1)";
    if (!volby.clovek.empty() && volby.enginy.size() > 1)
        return "with --human, name one engine (the person's opponent)";
    std::error_code chyba;
    const auto zapisovatelna = [](const std::string &slozka) {
        const std::string zkouska = ".gomoku-match-write-test";
        if (!spoustec::zapis_soubor(slozka, zkouska, "").empty()) return false;
        std::error_code chyba;
        fs::remove(fs::path(slozka) / zkouska, chyba);
        return true;
    };
    if (!volby.ulozit.empty()) {
        fs::create_directories(volby.ulozit, chyba);
        if (!zapisovatelna(volby.ulozit)) return "cannot write records into " + volby.ulozit;
        volby.prvni_zaznam = dalsi_zaznam(volby.ulozit);
    }
    fs::create_directories(volby.pracovni, chyba);
    if (!zapisovatelna(volby.pracovni))
        return "cannot make working directories in " + volby.pracovni;
    return "";
}

// A number option: plain decimal digits within the range, never wrapped.
template <typename Cislo> CLI::Validator rozsah(Cislo od, Cislo po) {
    return CLI::Validator(
        [od, po](std::string &text) -> std::string {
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

} // namespace

int main(int argc, char **argv) {
    Volby volby;
    volby.pracovni = spoustec::misto_pro_adresare();
    std::string seminko;
    CLI::App app{"gomoku-match: plays gomoku engines of the file protocol (PLOCHA.dat, tah.dat) "
                 "against each other or against a person. With no arguments: one demo game of "
                 "the engine built beside it against itself."};
    app.add_option("engines", volby.enginy, "ENGINE_A (crosses first) and ENGINE_B")
        ->expected(0, 2);
    app.add_option("--human", volby.clovek, "a person plays this side, x or o")
        ->check(CLI::IsMember({"x", "o"}));
    app.add_option("--games", volby.her, "games in the series; colours alternate")
        ->check(rozsah(1, 1000000));
    app.add_option("--opening", volby.zahajeni, "random:K (K random stones) or none")
        ->check([](const std::string &text) -> std::string {
            if (text == "none") return "";
            if (text.rfind("random:", 0) == 0 && text.size() > 7 &&
                text.find_first_not_of("0123456789", 7) == std::string::npos && text.size() < 11 &&
                std::stoi(text.substr(7)) <= 60)
                return "";
            return "must be random:K with K from 0 to 60, or none";
        });
    app.add_option("--openings", volby.soubor_zahajeni,
                   "a file of openings, one a line, moves as x,y pairs");
    app.add_option("--seed", seminko, "seed of the random openings, 0 to 18446744073709551615")
        ->check(rozsah<uint64_t>(0, UINT64_MAX));
    app.add_option("--jobs", volby.uloh, "games played at once")->check(rozsah(1, 256));
    app.add_option("--turn-ms", volby.nastaveni.tah_ms, "time per move in ms; slower engines lose")
        ->check(rozsah(1, 86400000));
    app.add_option("--match-ms", volby.nastaveni.zapas_ms,
                   "time per player per game in ms; 0: none")
        ->check(rozsah(0L, 2147483647L));
    app.add_flag("--exact-five", volby.nastaveni.presne_pet, "only exactly five in a row wins");
    app.add_flag("--lf", volby.nastaveni.lf, "plain LF line ends in the files, instead of CR LF");
    app.add_option("--save", volby.ulozit,
                   "write every game into this folder as a .psq record, numbered on after the "
                   "records already there (none is overwritten)");
    app.add_option("--replay", volby.prehrat, "draw a saved .psq game move by move");
    app.add_option("--workdir", volby.pracovni,
                   "where the engines' working directories go (default: $TMPDIR when set, else "
                   "/dev/shm when writable, else /tmp; here: " +
                       volby.pracovni + ")");
    app.add_flag("--no-color", volby.bez_barev, "plain characters, no colours");
    app.add_flag("--keep", volby.nastaveni.nechat, "keep the engines' working directories");
    app.add_option("--delay-ms", volby.prodleva_ms,
                   "pause after each drawn move (default: 100 on a terminal, else 0)")
        ->check(rozsah(0, 60000));
    app.set_version_flag("--version", "gomoku-match " GOMOKU_VERZE);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &e) {
        return app.exit(e);
    } catch (const CLI::ParseError &e) {
        app.exit(e);
        return 2;
    }
    if (!seminko.empty()) {
        std::from_chars(seminko.data(), seminko.data() + seminko.size(), volby.seminko);
        volby.ma_seminko = true;
    }

    spoustec::Hlidac hlidac("gomoku-match");
    volby.nastaveni.zastav = hlidac.zastav();
    const bool terminal = isatty(fileno(stdout));
    const Vzhled vzhled{terminal && !volby.bez_barev};
    const int prodleva = volby.prodleva_ms >= 0 ? volby.prodleva_ms : terminal ? 100 : 0;
    int kod = 0;
    try {
        if (!volby.prehrat.empty()) {
            kod = prehraj(volby, vzhled, prodleva);
        } else if (const std::string chyba = zkontroluj(volby); !chyba.empty()) {
            std::fprintf(stderr, "gomoku-match: %s\n", chyba.c_str());
            return 2;
        } else {
            if (!volby.ma_seminko) volby.seminko = std::random_device{}();
            // Game i plays opening i / 2, engine A taking crosses in even games.
            std::vector<Zahajeni> zahajeni;
            if (!volby.soubor_zahajeni.empty()) zahajeni = nacti_zahajeni(volby.soubor_zahajeni);
            const int kamenu =
                volby.zahajeni == "none"
                    ? 0
                    : std::stoi(volby.zahajeni.substr(std::string("random:").size()));
            std::vector<Ukol> ukoly;
            for (int i = 0; i < volby.her; ++i) {
                const size_t k = static_cast<size_t>(i / 2);
                Zahajeni z = !zahajeni.empty() ? zahajeni[k % zahajeni.size()]
                                               : nahodne_zahajeni(kamenu, volby.seminko + k);
                ukoly.push_back({std::move(z), i % 2 == 0});
            }
            if (zahajeni.empty() && kamenu > 0)
                std::printf(volby.her == 1 ? "random opening, seed %llu\n"
                                           : "random openings, seed %llu\n",
                            static_cast<unsigned long long>(volby.seminko));
            hlidac.vypis();
            kod = volby.her == 1 ? jedna_hra(volby, hlidac, vzhled, prodleva, ukoly[0].zahajeni)
                                 : serie(volby, hlidac, ukoly);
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
