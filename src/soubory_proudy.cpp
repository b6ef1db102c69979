// The real files, through the buffered streams of <cstdio>; messages on
// standard output. The file layer of gomoku-move on Windows and in
// WebAssembly (soubory_na_disku.cpp is the one of POSIX systems).
#include "soubory.h"

#include <cstdio>

#ifndef _WIN32
#include "jinak_psane.h"

#include <cerrno>
#endif

struct SOUBOR {
    std::FILE *proud;
    bool pro_zapis;
};

namespace {

SOUBOR otevreny; // at most one file is open at a time

#ifndef _WIN32
std::FILE *otevri_jinak_psany(const char *jmeno) {
    char nalezeno[256];
    if (!najdi_jinak_psany(jmeno, nalezeno)) return nullptr;
    std::FILE *proud = std::fopen(nalezeno, "rb");
    if (proud != nullptr) zapamatuj_jinak_psany(jmeno, nalezeno);
    return proud;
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
