// libFuzzer target: one input is one working directory for a whole run.
//
// Input layout: byte 0 is a header, then the contents of "tah.dat" (as many
// bytes as the header's low four bits say), then the contents of "PLOCHA.dat".
// Header bit 4 leaves "tah.dat" out, bit 5 leaves "PLOCHA.dat" out.
//
// Besides what the sanitizers catch, every run must end with one of the
// engine's exit codes, leave the board file as it was, keep "tah.dat" when the
// board is rejected and otherwise hold a move on the board in it.
#include "beh_v_procesu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr uint8_t BEZ_TAHU = 0x10;
constexpr uint8_t BEZ_PLOCHY = 0x20;

std::string adresar_behu;

// The file's bytes, or nothing when it does not exist.
bool precti(const char *jmeno, std::string &obsah) {
    std::FILE *soubor = std::fopen(jmeno, "rb");
    if (soubor == nullptr) return false;
    obsah.clear();
    char blok[4096];
    size_t n;
    while ((n = std::fread(blok, 1, sizeof blok, soubor)) > 0) obsah.append(blok, n);
    std::fclose(soubor);
    return true;
}

void priprav(const char *jmeno, bool vynechat, const uint8_t *data, size_t delka) {
    std::remove(jmeno);
    if (vynechat) return;
    std::FILE *soubor = std::fopen(jmeno, "wb");
    if (soubor == nullptr || std::fwrite(data, 1, delka, soubor) != delka ||
        std::fclose(soubor) != 0) {
        std::perror(jmeno);
        std::abort();
    }
}

[[noreturn]] void porusi(const char *co) {
    std::fprintf(stderr, "fuzz_tah: %s\n", co);
    std::abort();
}

bool je_tah_na_plose(const std::string &text) {
    int sloupec, radek;
    char zbytek;
    return std::sscanf(text.c_str(), "%d,%d%c", &sloupec, &radek, &zbytek) == 2 &&
           text == std::to_string(sloupec) + "," + std::to_string(radek) && sloupec >= 0 &&
           sloupec < ROZMER && radek >= 0 && radek < ROZMER;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // One scratch directory for the whole session, in memory where possible.
    const char *zaklad = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string vzor = std::string(zaklad) + "/fuzz-tah-XXXXXX";
    if (mkdtemp(vzor.data()) == nullptr || chdir(vzor.c_str()) != 0) {
        std::perror("fuzz_tah: scratch directory");
        std::abort();
    }
    adresar_behu = vzor;
    // The engine's messages are not what is being checked here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const uint8_t hlavicka = size > 0 ? data[0] : 0;
    const uint8_t *zbytek = size > 0 ? data + 1 : data;
    const size_t zbyva = size > 0 ? size - 1 : 0;
    const size_t delka_tahu = std::min<size_t>(hlavicka & 0x0f, zbyva);
    priprav("tah.dat", hlavicka & BEZ_TAHU, zbytek, delka_tahu);
    priprav("PLOCHA.dat", hlavicka & BEZ_PLOCHY, zbytek + delka_tahu, zbyva - delka_tahu);

    std::string plocha_pred, tah_pred, plocha_po, tah_po;
    const bool byla_plocha = precti("PLOCHA.dat", plocha_pred);
    const bool byl_tah = precti("tah.dat", tah_pred);

    const int kod = odehraj_v_procesu();
    std::fflush(stdout);

    if (kod < 0 || kod > 5) porusi("exit code outside 0..5");
    if (precti("PLOCHA.dat", plocha_po) != byla_plocha || plocha_po != plocha_pred)
        porusi("the board file changed");
    const bool je_tah = precti("tah.dat", tah_po);
    if (kod == 1) {
        if (je_tah != byl_tah || tah_po != tah_pred) porusi("a rejected board touched tah.dat");
    } else {
        if (!je_tah || !je_tah_na_plose(tah_po)) porusi("no move on the board in tah.dat");
        if (kod == 2 && tah_po != "10,10") porusi("the opening move is not 10,10");
    }
    return 0;
}
