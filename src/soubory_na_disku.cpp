// The real files, through the buffered streams of <cstdio>; messages on
// standard output. Linked into gomoku-move.
#include "soubory.h"

#include <cstdio>

struct SOUBOR {
    std::FILE *proud;
    bool pro_zapis;
};

namespace {

SOUBOR otevreny; // at most one file is open at a time

} // namespace

SOUBOR *otevri_soubor(const char *jmeno, bool pro_zapis) {
    // Binary mode: the engine applies the text rules itself on every system.
    std::FILE *proud = std::fopen(jmeno, pro_zapis ? "wb" : "rb");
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
