#include "prikaz/cesty_vysledku.h"

#include "hygiena.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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
        return dvojtecka == std::string::npos ? chyba : chyba.substr(dvojtecka + 2);
    }
    std::error_code neodstranen;
    fs::remove(fs::path(slozka) / zkouska, neodstranen);
    return "";
}

} // namespace

std::string chyba_cesty_vysledku(const std::string &volba, const std::string &cesta) {
    const std::string co = volba + " " + cesta + ": ";
    struct stat stav;
    if (stat(cesta.c_str(), &stav) == 0) {
        if (S_ISDIR(stav.st_mode)) return co + "is a directory, not a file";
        if (S_ISFIFO(stav.st_mode) || S_ISCHR(stav.st_mode))
            return access(cesta.c_str(), W_OK) == 0
                       ? ""
                       : co + "cannot be written: " + std::strerror(errno);
        if (!S_ISREG(stav.st_mode)) return co + "is neither a file, a FIFO nor a character device";
    } else if (errno != ENOENT) {
        return co + "cannot be written: " + std::strerror(errno);
    }
    const fs::path rodic = fs::path(cesta).parent_path();
    const std::string slozka = rodic.empty() ? "." : rodic.string();
    if (stat(slozka.c_str(), &stav) != 0 || !S_ISDIR(stav.st_mode))
        return co + "its folder " + slozka + " does not exist";
    if (const std::string proc = zkus_slozku(slozka); !proc.empty())
        return co + "cannot write into its folder " + slozka + ": " + proc;
    return "";
}

std::string chyba_cest_vysledku(const Volby &volby) {
    for (const auto &[volba, cesta] : {std::pair{"--json", &volby.json}, {"--html", &volby.html}})
        if (!cesta->empty())
            if (std::string chyba = chyba_cesty_vysledku(volba, *cesta); !chyba.empty())
                return chyba;
    return "";
}

} // namespace zapas
