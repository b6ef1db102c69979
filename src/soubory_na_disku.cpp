// The real files on POSIX systems, through the system's own calls (open,
// read, write, close): a move opens three files and prints nothing when all
// goes well, and a stream of <cstdio> would cost a buffer mapped and unmapped
// for each. What a run sees stays as a stream showed it: a read fails or ends
// as read says, a write's failure shows at the close, and the messages leave
// together when the process ends. The layer of Windows and WebAssembly is
// soubory_proudy.cpp.
#include "soubory.h"

#include "jinak_psane.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

struct SOUBOR {
    int popisovac;
    bool cteni_selhalo;
    bool zapis_selhal;
};

namespace {

SOUBOR otevreny; // at most one file is open at a time

int otevri_jinak_psany(const char *jmeno) {
    char nalezeno[256];
    if (!najdi_jinak_psany(jmeno, nalezeno)) return -1;
    const int popisovac = open(nalezeno, O_RDONLY);
    if (popisovac >= 0) zapamatuj_jinak_psany(jmeno, nalezeno);
    return popisovac;
}

// Writes the whole text; false when a write fails before it is all out.
bool zapis_vse(int popisovac, const char *text, size_t delka) {
    while (delka > 0) {
        const ssize_t zapsano = write(popisovac, text, delka);
        if (zapsano < 0 && errno == EINTR) continue;
        if (zapsano <= 0) return false;
        text += zapsano;
        delka -= static_cast<size_t>(zapsano);
    }
    return true;
}

// The messages wait, as in a stream's buffer, for the end of the process,
// after the move is written: a manager that reads both sees them in the old
// order. A failed write of them changes nothing, the exit code least of all.
char hlaseni[1024];
size_t delka_hlaseni;
bool vypise_se; // vypis_hlaseni runs at the exit

void vypis_hlaseni() {
    zapis_vse(STDOUT_FILENO, hlaseni, delka_hlaseni);
    delka_hlaseni = 0;
}

} // namespace

SOUBOR *otevri_soubor(const char *jmeno, bool pro_zapis) {
    // The flags of fopen's "rb" and "wb".
    int popisovac = pro_zapis ? open(psano_jako(jmeno), O_WRONLY | O_CREAT | O_TRUNC, 0666)
                              : open(jmeno, O_RDONLY);
    if (popisovac < 0 && !pro_zapis && errno == ENOENT) popisovac = otevri_jinak_psany(jmeno);
    if (popisovac < 0) return nullptr;
    otevreny = SOUBOR{popisovac, false, false};
    return &otevreny;
}

size_t cti_soubor(SOUBOR *soubor, unsigned char *blok, size_t delka) {
    // The caller reads on until 0: a short read needs no second call here.
    for (;;) {
        const ssize_t precteno = read(soubor->popisovac, blok, delka);
        if (precteno >= 0) return static_cast<size_t>(precteno);
        if (errno != EINTR) {
            soubor->cteni_selhalo = true;
            return 0;
        }
    }
}

bool selhalo_cteni(SOUBOR *soubor) { return soubor->cteni_selhalo; }

void zapis_do_souboru(SOUBOR *soubor, const char *text, size_t delka) {
    if (!zapis_vse(soubor->popisovac, text, delka)) soubor->zapis_selhal = true;
}

bool zavri_soubor(SOUBOR *soubor) { return close(soubor->popisovac) == 0 && !soubor->zapis_selhal; }

void vypis(const char *text) {
    if (!vypise_se) vypise_se = std::atexit(vypis_hlaseni) == 0;
    for (; *text != '\0'; ++text) {
        // A full buffer goes out at once, as a stream's would.
        if (delka_hlaseni == sizeof hlaseni) vypis_hlaseni();
        hlaseni[delka_hlaseni++] = *text;
    }
}
