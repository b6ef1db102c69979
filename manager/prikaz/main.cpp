// gomoku-match: a game manager of the file and the pipe protocol. It plays
// engines against each other or against a person, one game drawn on the
// screen, or a series or tournament summed up in tables and ratings, and
// saves games as .psq records.
#include "hlidac.h"
#include "prikaz/beh_serie.h"
#include "prikaz/obrazovka.h"
#include "prikaz/plan_behu.h"
#include "prikaz/volby.h"
#include "sirotci.h"

#include <cstdio>
#include <exception>
#include <unistd.h>
#include <utility>

using namespace zapas;

namespace {

int hlavni(int argc, char **argv) {
    Volby volby;
    if (const int kod = precti_volby(argc, argv, volby); kod >= 0) return kod;

    spoustec::Hlidac hlidac("gomoku-match");
    // What an engine starts outside its group comes to us, to be killed.
    spoustec::prijimej_sirotky();
    volby.nastaveni.zastav = hlidac.zastav();
    const bool terminal = isatty(fileno(stdout));
    const Vzhled vzhled{terminal && !volby.bez_barev};
    const int prodleva = volby.prodleva_ms >= 0 ? volby.prodleva_ms : terminal ? 100 : 0;
    const auto odmitni = [](const std::string &duvod) {
        std::fprintf(stderr, "gomoku-match: %s\n", duvod.c_str());
        return 2;
    };
    int kod = 0;
    try {
        if (!volby.prehrat.empty()) {
            kod = prehraj(volby, vzhled, prodleva);
        } else if (!volby.sloucit.empty()) {
            kod = sluc_slozky(volby, hlidac);
        } else if (volby.castecne) {
            return odmitni("--allow-partial goes with --merge");
        } else if (const std::string chyba = priprav_beh(volby); !chyba.empty()) {
            return odmitni(chyba);
        } else {
            PlanBehu plan;
            if (const std::string duvod = naplanuj(volby, plan); !duvod.empty())
                return odmitni(duvod);
            hlidac.odesli_vystup();
            if (plan.na_obrazovce)
                kod = hraj_na_obrazovce(volby, hlidac, vzhled, prodleva,
                                        plan.zadani.serie.zahajeni[0]);
            else
                kod = hraj_serii(volby, hlidac, std::move(plan.zadani));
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
    try {
        return hlavni(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "gomoku-match: an unknown failure\n");
    }
    return 1;
}
