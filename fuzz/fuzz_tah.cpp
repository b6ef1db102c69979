// libFuzzer target: one input is one working directory for a whole run,
// played in-process on files held in memory.
//
// Input layout: byte 0 is a header, then the contents of "tah.dat" (as many
// bytes as the header's low four bits say), then the contents of "PLOCHA.dat".
// Header bit 4 leaves "tah.dat" out, bit 5 leaves "PLOCHA.dat" out.
//
// Besides what the sanitizers catch, every run must end with one of the
// engine's exit codes, leave the board file as it was, keep "tah.dat" when the
// board is rejected and otherwise hold a move on the board in it.
#include "analyza.h"
#include "soubory_v_pameti.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr uint8_t BEZ_TAHU = 0x10;
constexpr uint8_t BEZ_PLOCHY = 0x20;

std::optional<std::string> soubor(bool vynechat, const uint8_t *data, size_t delka) {
    if (vynechat) return std::nullopt;
    return std::string(reinterpret_cast<const char *>(data), delka);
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const uint8_t hlavicka = size > 0 ? data[0] : 0;
    const uint8_t *zbytek = size > 0 ? data + 1 : data;
    const size_t zbyva = size > 0 ? size - 1 : 0;
    const size_t delka_tahu = std::min<size_t>(hlavicka & 0x0f, zbyva);
    const auto tah_pred = soubor(hlavicka & BEZ_TAHU, zbytek, delka_tahu);
    const auto plocha_pred = soubor(hlavicka & BEZ_PLOCHY, zbytek + delka_tahu, zbyva - delka_tahu);

    // What odehraj_v_pameti does, with the board file kept to be checked.
    smaz_soubory();
    nastav_soubor("PLOCHA.dat", plocha_pred);
    nastav_soubor("tah.dat", tah_pred);
    const int kod = odehraj_v_procesu();
    const auto plocha_po = soubor_v_pameti("PLOCHA.dat");
    const auto tah_po = soubor_v_pameti("tah.dat");
    smaz_soubory();

    if (kod < 0 || kod > 5) porusi("exit code outside 0..5");
    if (plocha_po != plocha_pred) porusi("the board file changed");
    if (kod == 1) {
        if (tah_po != tah_pred) porusi("a rejected board touched tah.dat");
    } else {
        if (!tah_po || !je_tah_na_plose(*tah_po)) porusi("no move on the board in tah.dat");
        if (kod == 2 && *tah_po != "10,10") porusi("the opening move is not 10,10");
    }
    return 0;
}
