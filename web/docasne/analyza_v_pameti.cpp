// Stand-in for the engine's in-process entry: one whole run in a fresh
// directory of emscripten's in-memory file system, standard output sent to a
// file there.
#include "analyza_v_pameti.h"

#include "../../tests/beh_v_procesu.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void zapis(const char *jmeno, const std::optional<std::string> &obsah) {
    std::remove(jmeno);
    if (!obsah) return;
    std::FILE *soubor = std::fopen(jmeno, "wb");
    std::fwrite(obsah->data(), 1, obsah->size(), soubor);
    std::fclose(soubor);
}

std::optional<std::string> precti(const char *jmeno) {
    std::FILE *soubor = std::fopen(jmeno, "rb");
    if (soubor == nullptr) return std::nullopt;
    std::string obsah;
    char blok[4096];
    for (size_t n; (n = std::fread(blok, 1, sizeof blok, soubor)) > 0;) obsah.append(blok, n);
    std::fclose(soubor);
    return obsah;
}

} // namespace

VYSLEDEK_BEHU odehraj_v_pameti(const std::optional<std::string> &plocha_dat,
                               const std::optional<std::string> &tah_dat) {
    mkdir("/beh", 0700);
    if (chdir("/beh") != 0) return VYSLEDEK_BEHU{"", -1, std::nullopt};
    zapis("PLOCHA.dat", plocha_dat);
    zapis("tah.dat", tah_dat);
    std::fflush(stdout);
    std::freopen("/vystup", "wb", stdout);
    const int kod = odehraj_v_procesu();
    std::fflush(stdout);
    return VYSLEDEK_BEHU{precti("/vystup").value_or(""), kod, precti("tah.dat")};
}
