// gomoku-match: a game manager of the file and the pipe protocol. It plays
// engines against each other or against a person, one game drawn on the
// screen, or a series or tournament summed up in tables and ratings, and
// saves games as .psq records.
#include "hlidac.h"
#include "prikaz/beh_serie.h"
#include "prikaz/obrazovka.h"
#include "prikaz/plan_behu.h"
#include "prikaz/prostredi.h"
#include "prikaz/volby.h"
#include "sirotci.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

using namespace zapas;

namespace {

int hlavni(int argc, char **argv) {
    std::vector<std::string> argumenty = argumenty_utf8(argc, argv);
    std::vector<char *> slova;
    slova.reserve(argumenty.size() + 1);
    for (std::string &argument : argumenty) slova.push_back(argument.data());
    slova.push_back(nullptr);
    Volby precteno;
    if (const int kod = precti_volby(static_cast<int>(argumenty.size()), slova.data(), precteno);
        kod >= 0)
        return kod;
    const Volby volby = std::move(precteno);

    spoustec::Hlidac hlidac("gomoku-match");
    // What an engine starts outside its group comes to us, to be killed.
    spoustec::prijimej_sirotky();
    int kod = 0;
    try {
        PlanBehu plan;
        if (const std::string duvod = naplanuj(volby, hlidac.zastav(), plan); !duvod.empty()) {
            std::fprintf(stderr, "gomoku-match: %s\n", duvod.c_str());
            return 2;
        }
        switch (plan.rezim) {
        case Rezim::PREHRAT:
            kod = prehraj(plan);
            break;
        case Rezim::SLOUCIT:
            kod = sluc_slozky(plan, hlidac);
            break;
        case Rezim::OBRAZOVKA:
            hlidac.odesli_vystup();
            kod = hraj_na_obrazovce(plan, hlidac);
            break;
        case Rezim::SERIE:
            hlidac.odesli_vystup();
            kod = hraj_serii(plan, hlidac);
            break;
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
