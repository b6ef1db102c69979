/*
 * Finds out whether the result files can be written by trying it, not by reading permissions.
 * chyba_cest_vysledku passes each path given to chyba_cesty_vysledku, which sorts it by kind; for
 * a regular or new file, zkus_slozku makes a trial file in its folder. An empty string means
 * success throughout.
 */
#include "prikaz/cesty_vysledku.h"

#include "hra/soubory.h"
#include "hygiena.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// Whether a file can be made in the folder, tried as the results will be:
// a file made there, then removed. Returns "" or the system's reason.
std::string zkus_slozku(const std::string &slozka) {
    const std::string zkouska = ".gomoku-match-write-test";
    std::string chyba = spoustec::zapis_soubor(slozka, zkouska, "");
    if (!chyba.empty()) {
        // "cannot write FOLDER/NAME: REASON": the reason alone.
        const size_t dvojtecka = chyba.rfind(": ");
        // The last ": " is sought because the folder's name may hold one too; "cannot write out/a:
        // Permission denied" gives "Permission denied".
        return dvojtecka == std::string::npos ? chyba : chyba.substr(dvojtecka + 2);
    }
    std::error_code neodstranen;
    // The error_code overload does not throw, and a failed removal is ignored: the write has
    // already succeeded.
    fs::remove(cesta_utf8(slozka) / zkouska, neodstranen);
    return "";
}

} // namespace

std::string chyba_cesty_vysledku(const std::string &volba, const std::string &cesta) {
    const std::string co = volba + " " + cesta + ": ";
    std::string duvod;
    switch (druh_cesty(cesta, duvod)) {
    case Druh::SLOZKA:
        return co + "is a directory, not a file";
    case Druh::PROUD:
        // A stream is written into directly, so its folder is not tried.
        duvod = nelze_psat(cesta);
        return duvod.empty() ? "" : co + "cannot be written: " + duvod;
    case Druh::JINY:
        return co + "is neither a file, a FIFO nor a character device";
    case Druh::CHYBA:
        return co + "cannot be written: " + duvod;
    case Druh::ZADNY:
    case Druh::SOUBOR:
        break;
    }
    const fs::path rodic = cesta_utf8(cesta).parent_path();
    // A bare "r.json" has an empty parent and means the current folder; "out/r.json" gives "out".
    const std::string slozka = rodic.empty() ? "." : text_cesty(rodic);
    if (druh_cesty(slozka, duvod) != Druh::SLOZKA)
        return co + "its folder " + slozka + " does not exist";
    if (const std::string proc = zkus_slozku(slozka); !proc.empty())
        return co + "cannot write into its folder " + slozka + ": " + proc;
    return "";
}

std::string chyba_cest_vysledku(const Volby &volby) {
    // --json comes first, so when both paths are wrong only its reason is returned.
    for (const auto &[volba, cesta] : {std::pair{"--json", &volby.json}, {"--html", &volby.html}})
        if (!cesta->empty())
            if (std::string chyba = chyba_cesty_vysledku(volba, *cesta); !chyba.empty())
                return chyba;
    return "";
}

} // namespace zapas
