#include "vysledky/soubory_souhrnu.h"

#include "hygiena.h"
#include "vysledky/stranka_souhrnu.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace zapas {

bool zapis_souhrny(const Souhrn &souhrn, const std::string &soubor_json,
                   const std::string &soubor_html, const std::string &zaznamy) {
    try {
        if (!soubor_json.empty())
            spoustec::zapis_cely(soubor_json,
                                 [&](std::ostream &kam) { zapis_json_souhrnu(kam, souhrn); });
        if (!soubor_html.empty()) {
            // The page links each game to its record, relative to the page.
            std::string odkaz;
            if (!zaznamy.empty()) {
                std::error_code chyba;
                const fs::path stranka = fs::absolute(soubor_html).parent_path();
                odkaz = fs::relative(fs::absolute(zaznamy), stranka, chyba).string();
                if (chyba || odkaz.empty()) odkaz = fs::absolute(zaznamy).string();
                odkaz += "/";
            }
            spoustec::zapis_cely(
                soubor_html, [&](std::ostream &kam) { zapis_html_souhrnu(kam, souhrn, odkaz); });
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gomoku-match: %s\n", e.what());
        return false;
    }
    return true;
}

} // namespace zapas
