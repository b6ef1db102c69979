// Files of the working directory found without regard to letter case.
#include "jinak_psane.h"

#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

struct JINAK_PSANY {
    char jmeno[16];     // the name asked for
    char nalezeno[256]; // the file read in its place
};
JINAK_PSANY jinak_psane[2]; // the engine's two files
// Grows only, up to 2; psano_jako searches just this many entries, oldest first.
int pocet_jinak_psanych;

} // namespace

bool najdi_jinak_psany(const char *jmeno, char (&nalezeno)[256]) {
    // Names of up to 15 characters pass, which leaves room for the terminator when
    // zapamatuj_jinak_psany copies one into jmeno[16].
    if (std::strlen(jmeno) >= sizeof jinak_psane[0].jmeno || std::strchr(jmeno, '/') != nullptr)
        return false;
    DIR *adresar = opendir(".");
    if (adresar == nullptr) return false;
    bool najito = false;
    while (const dirent *polozka = readdir(adresar)) {
        struct stat vlastnosti;
        // readdir promises no order, so a later match replaces the held one only if it sorts
        // lower: "PLOCHA.DAT" beats "plocha.dat" whichever comes first. stat runs last, for
        // surviving names only, and follows links.
        if (strcasecmp(polozka->d_name, jmeno) != 0 ||
            std::strlen(polozka->d_name) >= sizeof nalezeno ||
            (najito && std::strcmp(polozka->d_name, nalezeno) >= 0) ||
            stat(polozka->d_name, &vlastnosti) != 0 || !S_ISREG(vlastnosti.st_mode))
            continue;
        std::strcpy(nalezeno, polozka->d_name);
        najito = true;
    }
    closedir(adresar);
    return najito;
}

void zapamatuj_jinak_psany(const char *jmeno, const char *nalezeno) {
    // With both entries taken the pair is dropped, and psano_jako then gives the name back
    // unchanged.
    if (pocet_jinak_psanych >= 2) return;
    JINAK_PSANY &zaznam = jinak_psane[pocet_jinak_psanych++];
    std::strcpy(zaznam.jmeno, jmeno);
    std::strcpy(zaznam.nalezeno, nalezeno);
}

const char *psano_jako(const char *jmeno) {
    // The result points into the static table or is the caller's own pointer, so nobody frees it.
    for (int i = 0; i < pocet_jinak_psanych; ++i)
        if (std::strcmp(jinak_psane[i].jmeno, jmeno) == 0) return jinak_psane[i].nalezeno;
    return jmeno;
}
