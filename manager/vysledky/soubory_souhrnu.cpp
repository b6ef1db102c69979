/*
 * Writes the JSON and then the page through one helper, which catches a failure, reports it and
 * clears the answer, so a failed JSON does not stop the page. In between it works out the link
 * from the page to the folder of records.
 */
#include "vysledky/soubory_souhrnu.h"

#include "hra/soubory.h"
#include "hygiena.h"
#include "vysledky/stranka_souhrnu.h"

#include <cstdio>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace zapas {

bool zapis_souhrny(const Souhrn &souhrn, const std::string &soubor_json,
                   const std::string &soubor_html, const std::string &zaznamy, int zastav) {
    bool dobre = true;
    const auto zapis = [&](const std::string &soubor,
                           const std::function<void(std::ostream &)> &obsah) {
        if (soubor.empty()) return;
        try {
            spoustec::zapis_cely(soubor, obsah, zastav);
        } catch (const std::exception &e) {
            const std::string kde = zaznamy.empty() ? "the results are on the screen only"
                                                    : "the games are in " + zaznamy;
            std::fprintf(stderr, "gomoku-match: %s; %s\n", e.what(), kde.c_str());
            dobre = false;
        }
    };
    zapis(soubor_json, [&](std::ostream &kam) { zapis_json_souhrnu(kam, souhrn); });
    // The page links each game to its record, relative to the page.
    std::string odkaz;
    if (!soubor_html.empty() && !zaznamy.empty()) {
        std::error_code chyba;
        // Both paths are made absolute first, so the link does not depend on the working
        // directory: a page in out and records in out/games give "games/".
        const fs::path stranka = fs::absolute(cesta_utf8(soubor_html)).parent_path();
        odkaz = text_cesty(fs::relative(fs::absolute(cesta_utf8(zaznamy)), stranka, chyba));
        // No relative path exists between two Windows drives, for example; the absolute one is
        // used then.
        if (chyba || odkaz.empty()) odkaz = text_cesty(fs::absolute(cesta_utf8(zaznamy)));
        odkaz += "/";
    }
    zapis(soubor_html, [&](std::ostream &kam) { zapis_html_souhrnu(kam, souhrn, odkaz); });
    return dobre;
}

} // namespace zapas
