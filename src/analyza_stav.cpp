// Game state, and the exchange with the game manager through "PLOCHA.dat",
// "tah.dat" and standard output.
#include "analyza.h"

#include <cstdlib>

uint16_t plocha[ROZMER][ROZMER];
uint16_t hra_krizek[ROZMER][ROZMER];
uint16_t hra_kolecko[ROZMER][ROZMER];
PRIORITY tah;
uint16_t x, y;
int16_t c;
signed char zacatek;
std::FILE *f;
uint16_t pocet_mezer, pocet_krizku, pocet_kolecek;

namespace {

constexpr int KONEC_TEXTU = 26; // Ctrl-Z
constexpr int POCET_BUNEK = ROZMER * ROZMER;

// A directory opens for reading on some systems and then fails on the first
// read; on others it does not open at all. A stream whose first read fails is
// taken as not opened, so the engine answers the same way on each.
bool lze_cist(std::FILE *soubor) {
    const int prvni = std::getc(soubor);
    if (prvni == EOF) return !std::ferror(soubor);
    std::ungetc(prvni, soubor);
    return true;
}

// The cells read so far; never more than 401, so the 16-bit sum is exact.
uint16_t pocet_bunek() { return static_cast<uint16_t>(pocet_mezer + pocet_krizku + pocet_kolecek); }

} // namespace

void nulovani_poli() {
    for (y = 0; y < ROZMER; ++y) {
        for (x = 0; x < ROZMER; ++x) {
            plocha[x][y] = PRAZDNO;
            hra_krizek[x][y] = 0;
            hra_kolecko[x][y] = 0;
        }
    }
}

int16_t otevri(const char *soubor, char pro_co) {
    if (pro_co == 'w' || pro_co == 'r') {
        // Binary mode: the text rules are applied by cti_znak on every system.
        f = std::fopen(soubor, pro_co == 'w' ? "wb" : "rb");
        if (f != nullptr && pro_co == 'r' && !lze_cist(f)) {
            std::fclose(f);
            f = nullptr;
        }
        if (f == nullptr) {
            std::printf("Soubor %s se nepodarilo otevrit nebo neexistuje.", soubor);
            return 10;
        }
    }
    return 1;
}

int16_t zavri() {
    // A stream that never opened cannot be closed: that is a failed close.
    const int vysledek = f != nullptr ? std::fclose(f) : EOF;
    f = nullptr;
    if (vysledek == EOF) {
        std::printf("Soubor se nepodarilo uzavrit.");
        return 20;
    }
    return 2;
}

int16_t cti_znak() {
    if (f == nullptr) return -1;
    int znak;
    do {
        znak = std::getc(f);
    } while (znak == '\r');
    return znak == EOF || znak == KONEC_TEXTU ? -1 : static_cast<int16_t>(znak);
}

void nacti_plochu() {
    x = 0;
    y = 0;
    pocet_mezer = 0;
    pocet_krizku = 0;
    pocet_kolecek = 0;
    // Past 400 cells the board is rejected whatever follows, so reading stops
    // there and the 16-bit counts can never wrap back to 400.
    while (pocet_bunek() <= POCET_BUNEK && (c = cti_znak()) != -1) {
        uint16_t kod;
        if (c == '-') {
            kod = PRAZDNO;
            ++pocet_mezer;
        } else if (c == 'x') {
            kod = KRIZEK;
            ++pocet_krizku;
        } else if (c == 'o') {
            kod = KOLECKO;
            ++pocet_kolecek;
        } else {
            continue;
        }
        if (y < ROZMER) plocha[x][y] = kod;
        if (++x == ROZMER) {
            x = 0;
            ++y;
        }
    }
    if (pocet_bunek() != POCET_BUNEK) {
        std::printf("Spatna vstupni data!");
        konec(1);
    }
}

signed char kdo_zacina() {
    otevri("tah.dat", 'r');
    const auto symbol = static_cast<signed char>(cti_znak());
    zavri();
    return symbol;
}

void zapis_tahu() {
    otevri("tah.dat", 'w');
    if (f != nullptr) std::fprintf(f, "%d,%d", tah.x, tah.y);
    zavri();
}

void konec(int kod) {
#ifdef ANALYZA_KONEC_VYJIMKOU
    throw KONEC_BEHU{kod};
#else
    std::exit(kod);
#endif
}
