// The real files, through the buffered streams of <cstdio>; messages on
// standard output. Linked into gomoku-move.
#include "soubory.h"

#include <cstdio>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#endif

struct SOUBOR {
    std::FILE *proud;
    bool pro_zapis;
};

namespace {

SOUBOR otevreny; // at most one file is open at a time

#ifndef _WIN32
// The managers were written where file names ignore letter case, and spell
// the two files as they like: "PLOCHA.DAT", "Tah.dat". Here a missing file is
// looked for among the working directory's files without regard to case, and
// a file read under another spelling is written back under that spelling, so
// that the manager finds the move where it looks. Only a failed open pays for
// the search; the exact name always wins.
struct JINAK_PSANY {
    char jmeno[16];     // the name asked for
    char nalezeno[256]; // the file read in its place
};
JINAK_PSANY jinak_psane[2]; // the engine's two files
int pocet_jinak_psanych;

// The regular file of the working directory whose name equals jmeno but for
// letter case (the first in byte order when there are several), copied into
// nalezeno; false when there is none.
bool najdi_jinak_psany(const char *jmeno, char (&nalezeno)[256]) {
    if (std::strchr(jmeno, '/') != nullptr) return false;
    DIR *adresar = opendir(".");
    if (adresar == nullptr) return false;
    bool najito = false;
    while (const dirent *polozka = readdir(adresar)) {
        struct stat vlastnosti;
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

std::FILE *otevri_jinak_psany(const char *jmeno) {
    JINAK_PSANY zaznam{};
    if (std::strlen(jmeno) >= sizeof zaznam.jmeno || !najdi_jinak_psany(jmeno, zaznam.nalezeno))
        return nullptr;
    std::FILE *proud = std::fopen(zaznam.nalezeno, "rb");
    if (proud != nullptr && pocet_jinak_psanych < 2) {
        std::strcpy(zaznam.jmeno, jmeno);
        jinak_psane[pocet_jinak_psanych++] = zaznam;
    }
    return proud;
}

// The name a file asked for was read under, if it was read under another.
const char *psano_jako(const char *jmeno) {
    for (int i = 0; i < pocet_jinak_psanych; ++i)
        if (std::strcmp(jinak_psane[i].jmeno, jmeno) == 0) return jinak_psane[i].nalezeno;
    return jmeno;
}
#endif

} // namespace

SOUBOR *otevri_soubor(const char *jmeno, bool pro_zapis) {
    // Binary mode: the engine applies the text rules itself on every system.
#ifdef _WIN32
    // The file system itself ignores letter case.
    std::FILE *proud = std::fopen(jmeno, pro_zapis ? "wb" : "rb");
#else
    std::FILE *proud = std::fopen(pro_zapis ? psano_jako(jmeno) : jmeno, pro_zapis ? "wb" : "rb");
    if (proud == nullptr && !pro_zapis && errno == ENOENT) proud = otevri_jinak_psany(jmeno);
#endif
    if (proud == nullptr) return nullptr;
    // Files are read in whole blocks, which a stream buffer would only copy.
    if (!pro_zapis) std::setvbuf(proud, nullptr, _IONBF, 0);
    otevreny = SOUBOR{proud, pro_zapis};
    return &otevreny;
}

size_t cti_soubor(SOUBOR *soubor, unsigned char *blok, size_t delka) {
    return std::fread(blok, 1, delka, soubor->proud);
}

bool selhalo_cteni(SOUBOR *soubor) { return std::ferror(soubor->proud) != 0; }

void zapis_do_souboru(SOUBOR *soubor, const char *text, size_t delka) {
    // A failure shows when the buffer is written out, at the close.
    std::fwrite(text, 1, delka, soubor->proud);
}

bool zavri_soubor(SOUBOR *soubor) {
    // A write that fails shows when the buffer is flushed, and some C
    // runtimes' fclose does not pass that failure on: flush first.
    const bool vyprazdneno = !soubor->pro_zapis || std::fflush(soubor->proud) == 0;
    return std::fclose(soubor->proud) == 0 && vyprazdneno;
}

void vypis(const char *text) { std::fputs(text, stdout); }
