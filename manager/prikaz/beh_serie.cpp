/*
 * Runs a planned series or merges saved folders, and ends both by printing a table and writing the
 * JSON and HTML summaries. hraj_serii copies the plan's task, attaches callbacks for new players,
 * progress and finished games, and hands it to odehraj; sluc_slozky takes its games from sluc.
 * Both then build a Souhrn that reads the games from their store on demand, so the store must
 * outlive it. Results go to standard output, progress and failures to the error stream.
 */
#include "prikaz/beh_serie.h"

#include "prikaz/plan_behu.h"
#include "prikaz/prostredi.h"
#include "serie/slouceni.h"
#include "vysledky/hlaseni.h"
#include "vysledky/soubory_souhrnu.h"
#include "zaznamy/zaznamy_serie.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// The summary of the games in a store.
Souhrn souhrn_skladu(const Serie &serie, const Prubezne &soucty, const SkladHer &hry,
                     const std::optional<std::pair<Sprt, VerdiktSprt>> &test, int naplanovano) {
    Souhrn souhrn{serie, soucty, {}, test, naplanovano};
    // The lambda keeps a reference to the store, not a copy. Both callers hold the store in a
    // local declared before the summary, so it is destroyed after it.
    souhrn.hry = [&hry](const std::function<void(const OdehranaHra &)> &kam) { hry.projdi(kam); };
    return souhrn;
}

} // namespace

int hraj_serii(const PlanBehu &plan, spoustec::Hlidac &hlidac) {
    ZadaniSerie zadani = plan.zadani;
    zadani.novy_hrac = [&plan](int i, const fs::path &adresar, const fs::path &koren) {
        return novy_hrac(plan, static_cast<size_t>(i), adresar, koren);
    };
    for (const EngineBehu &e : plan.enginy) zadani.drzet.push_back(e.drzet);
    zadani.schovat = !plan.json.empty() || !plan.html.empty();
    const bool terminal = je_terminal(stderr);
    const bool dva = zadani.serie.enginy.size() == 2;
    zadani.prubeh = [&](const Prubezne &hotove, int celkem) {
        // One write: the error stream has no buffer.
        char radek[160];
        // Without a terminal there is no carriage return, and each report ends in a newline
        // instead of overwriting the last.
        int n = std::snprintf(radek, sizeof radek, "%sgames %d/%d", terminal ? "\r" : "",
                              hotove.her(), celkem);
        if (dva) {
            const Skore &a = hotove.a_proti_b();
            // n is the length so far and gives both the place to append and the room left. Even
            // with 11-character numbers the two parts take 30 + 59 = 89 characters, so the
            // subtraction cannot wrap.
            n += std::snprintf(radek + n, sizeof radek - static_cast<size_t>(n),
                               ": A %d wins, B %d wins, %d draws", a.vyhry, a.prohry, a.remizy);
        }
        std::fprintf(stderr, "%s%s", radek, terminal ? "" : "\n");
    };
    // A line per finished game, and the score every --rating-interval games.
    const bool oba_terminal = terminal && je_terminal(stdout) && umi_barvy(stderr);
    // The game count at which the score was last printed; -1 matches no count.
    int vypsano_pri = -1;
    zadani.hotova = [&](const OdehranaHra &o, const Prubezne &hotove) {
        // The progress line on the same terminal is cleared first; it comes
        // back after.
        if (oba_terminal) std::fputs("\r\033[K", stderr);
        std::string text = radek_hotove_hry(zadani.serie, o);
        // The test for > 0 also keeps the modulo from dividing by zero.
        if (plan.interval_hodnoceni > 0 && hotove.her() % plan.interval_hodnoceni == 0) {
            text += skore_serie(zadani.serie, hotove, zadani.sprt);
            vypsano_pri = hotove.her();
        }
        std::fputs(text.c_str(), stdout);
        hlidac.odesli_vystup();
    };
    const VysledekSerie v = odehraj(zadani);
    // On a terminal the progress line has no newline of its own, so the table would start on it.
    if (terminal) std::fprintf(stderr, "\n");
    // With an interval of 10 and 25 games, scores appear at 10 and 20 and the last one here; after
    // 20 games it is not repeated.
    if (v.soucty.her() > 0 && vypsano_pri != v.soucty.her())
        std::fputs(skore_serie(zadani.serie, v.soucty, zadani.sprt, v.verdikt).c_str(), stdout);

    std::optional<std::pair<Sprt, VerdiktSprt>> test;
    if (zadani.sprt && v.verdikt) test = std::pair{*zadani.sprt, *v.verdikt};
    const Souhrn souhrn = souhrn_skladu(zadani.serie, v.soucty, v.hry, test, v.naplanovano);
    const auto vypis = [&](std::FILE *kam) {
        vypis_souhrn(kam, souhrn, plan.siroke);
        if (!zadani.ulozit.empty() && v.soucty.her() > 0)
            std::fprintf(kam, "records saved in %s\n", zadani.ulozit.c_str());
    };
    vypis(stdout);
    // Where the output's reader went away, the table goes to the error stream.
    if (!hlidac.odesli_vystup()) vypis(stderr);
    // The summaries are written even when the series reports an error, which then still makes the
    // exit code 1.
    bool dobre = zapis_souhrny(souhrn, plan.json, plan.html, zadani.ulozit, hlidac.zastav());
    if (!v.chyba.empty()) {
        std::fprintf(stderr, "gomoku-match: %s\n", v.chyba.c_str());
        dobre = false;
    }
    return dobre ? 0 : 1;
}

int sluc_slozky(const PlanBehu &plan, spoustec::Hlidac &hlidac) {
    Sloucene hry;
    try {
        // An interrupted merge ends before any table or summary is written.
        hry = sluc(plan.slozky, plan.castecne, hlidac.zastav());
    } catch (const Preruseni &) {
        std::fprintf(stderr, "gomoku-match: stopped while reading the folders\n");
        return 1;
    }
    const Serie &serie = hry.serie;
    Souhrn souhrn = souhrn_skladu(serie, hry.soucty, hry.hry, std::nullopt, hry.naplanovano);
    souhrn.castecny = !hry.chybi.empty();
    souhrn.chybi = hry.chybi;
    souhrn.chybejici = hry.chybejici;
    vypis_souhrn(stdout, souhrn, plan.siroke);
    if (!hlidac.odesli_vystup()) vypis_souhrn(stderr, souhrn, plan.siroke);
    // The page links the games of a single folder to their records.
    return zapis_souhrny(souhrn, plan.json, plan.html,
                         plan.slozky.size() == 1 ? plan.slozky[0] : plan.zadani.ulozit,
                         hlidac.zastav())
               ? 0
               : 1;
}

} // namespace zapas
