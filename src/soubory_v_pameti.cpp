// The files of runs inside this process: bytes in memory, and the messages
// collected in a string. No file of the file system is touched.
#include "soubory_v_pameti.h"
#include "soubory.h"

#include <algorithm>
#include <cstring>
#include <map>

struct SOUBOR {
    std::string *obsah;
    size_t cteno;
    bool pro_zapis;
};

namespace {

std::map<std::string, std::string> soubory;
std::string vystup;
SOUBOR otevreny; // at most one file is open at a time

} // namespace

SOUBOR *otevri_soubor(const char *jmeno, bool pro_zapis) {
    if (pro_zapis) {
        std::string &obsah = soubory[jmeno];
        obsah.clear();
        otevreny = SOUBOR{&obsah, 0, true};
        return &otevreny;
    }
    const auto nalezeny = soubory.find(jmeno);
    if (nalezeny == soubory.end()) return nullptr;
    otevreny = SOUBOR{&nalezeny->second, 0, false};
    return &otevreny;
}

size_t cti_soubor(SOUBOR *soubor, unsigned char *blok, size_t delka) {
    const size_t n = std::min(delka, soubor->obsah->size() - soubor->cteno);
    // A block of bytes, not a string: nothing ends it.
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
    std::memcpy(blok, soubor->obsah->data() + soubor->cteno, n);
    soubor->cteno += n;
    return n;
}

bool selhalo_cteni(SOUBOR *) { return false; }

void zapis_do_souboru(SOUBOR *soubor, const char *text, size_t delka) {
    soubor->obsah->append(text, delka);
}

bool zavri_soubor(SOUBOR *) { return true; }

void vypis(const char *text) { vystup += text; }

void nastav_soubor(const std::string &jmeno, const std::optional<std::string> &obsah) {
    if (obsah)
        soubory[jmeno] = *obsah;
    else
        soubory.erase(jmeno);
}

std::optional<std::string> soubor_v_pameti(const std::string &jmeno) {
    const auto nalezeny = soubory.find(jmeno);
    if (nalezeny == soubory.end()) return std::nullopt;
    return nalezeny->second;
}

std::string vezmi_vystup() {
    std::string vytisteno;
    vytisteno.swap(vystup);
    return vytisteno;
}

void smaz_soubory() {
    soubory.clear();
    vystup.clear();
}
