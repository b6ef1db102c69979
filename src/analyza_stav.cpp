// Game state, and the exchange with the game manager through "PLOCHA.dat",
// "tah.dat" and standard output.
#include "analyza.h"
#include "soubory.h"

#include <cstdio>
#include <cstring>

uint16_t plocha[ROZMER][ROZMER];
uint16_t hra_krizek[ROZMER][ROZMER];
uint16_t hra_kolecko[ROZMER][ROZMER];
PRIORITY tah;
uint16_t x, y;
int16_t c;
signed char zacatek;
SOUBOR *f;
uint16_t pocet_mezer, pocet_krizku, pocet_kolecek;

namespace {

constexpr int KONEC_TEXTU = 26; // Ctrl-Z
constexpr int POCET_BUNEK = ROZMER * ROZMER;

// The cell code of each byte of the board file; -1 for bytes that are no cell.
constexpr std::array<int8_t, 256> KODY_ZNAKU = [] {
    std::array<int8_t, 256> kody{};
    for (int8_t &kod : kody) kod = -1;
    kody['-'] = PRAZDNO;
    kody['x'] = KRIZEK;
    kody['o'] = KOLECKO;
    return kody;
}();

// The open file is read in blocks: one call per block instead of one per
// character keeps reading out of the cost of a move.
unsigned char blok[4096];
size_t delka_bloku, cteno_z_bloku;
bool konec_textu; // the end of the file, or a byte 26, has been reached

// The run of text that cti_znak hands out character by character.
const unsigned char *beh;
size_t delka_behu, cteno_z_behu;

bool nacti_blok() {
    delka_bloku = cti_soubor(f, blok, sizeof blok);
    cteno_z_bloku = 0;
    return delka_bloku > 0;
}

// A directory opens for reading on some systems and then fails on the first
// read; on others it does not open at all. A stream whose first read fails is
// taken as not opened, so the engine answers the same way on each.
bool zacni_cist() {
    konec_textu = false;
    return nacti_blok() || !selhalo_cteni(f);
}

// The next run of text of the open file, at most the rest of a block, ending
// before a byte 26; its length, 0 at the end of the text. Carriage returns
// are still in it.
size_t dalsi_text(const unsigned char *&text) {
    if (f == nullptr || konec_textu) return 0;
    if (cteno_z_bloku == delka_bloku && !nacti_blok()) {
        konec_textu = true;
        return 0;
    }
    text = blok + cteno_z_bloku;
    size_t delka = delka_bloku - cteno_z_bloku;
    cteno_z_bloku = delka_bloku;
    if (const void *ctrl_z = std::memchr(text, KONEC_TEXTU, delka)) {
        delka = static_cast<size_t>(static_cast<const unsigned char *>(ctrl_z) - text);
        konec_textu = true;
    }
    return delka;
}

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
        f = otevri_soubor(soubor, pro_co == 'w');
        if (f != nullptr && pro_co == 'r' && !zacni_cist()) {
            zavri_soubor(f);
            f = nullptr;
        }
        if (f == nullptr) {
            vypis("Soubor ");
            vypis(soubor);
            vypis(" se nepodarilo otevrit nebo neexistuje.");
            return 10;
        }
    }
    return 1;
}

int16_t zavri() {
    // A stream that never opened cannot be closed: that is a failed close.
    const bool uzavreno = f != nullptr && zavri_soubor(f);
    f = nullptr;
    delka_bloku = cteno_z_bloku = delka_behu = cteno_z_behu = 0;
    if (!uzavreno) {
        vypis("Soubor se nepodarilo uzavrit.");
        return 20;
    }
    return 2;
}

int16_t cti_znak() {
    for (;;) {
        if (cteno_z_behu == delka_behu) {
            delka_behu = dalsi_text(beh);
            cteno_z_behu = 0;
            if (delka_behu == 0) return -1;
        }
        const unsigned char znak = beh[cteno_z_behu++];
        if (znak != '\r') return znak;
    }
}

void nacti_plochu() {
    // This loop runs for every byte of the board file, so it works on whole
    // runs of text, counts in locals, and stores the counts, the cursor and the
    // last character once, at the end. Carriage returns are no cells, so they
    // drop out with every other byte that is not one.
    uint16_t pocty[3] = {0, 0, 0}; // by cell code: '-', 'x', 'o'
    int bunek = 0;                 // cells read so far
    int sx = 0, sy = 0;            // where the next cell goes
    int16_t posledni = -1;
    const unsigned char *text = nullptr;
    // Past 400 cells the board is rejected whatever follows, so reading stops
    // there and the 16-bit counts can never wrap back to 400.
    for (size_t delka; bunek <= POCET_BUNEK && (delka = dalsi_text(text)) > 0;) {
        for (size_t i = 0; i < delka && bunek <= POCET_BUNEK; ++i) {
            const unsigned char znak = text[i];
            const int kod = KODY_ZNAKU[znak];
            if (kod < 0) continue;
            ++pocty[kod];
            ++bunek;
            posledni = znak;
            if (sy < ROZMER) plocha[sx][sy] = static_cast<uint16_t>(kod);
            if (++sx == ROZMER) {
                sx = 0;
                ++sy;
            }
        }
    }
    c = bunek > POCET_BUNEK ? posledni : static_cast<int16_t>(-1);
    x = static_cast<uint16_t>(sx);
    y = static_cast<uint16_t>(sy);
    pocet_mezer = pocty[PRAZDNO];
    pocet_krizku = pocty[KRIZEK];
    pocet_kolecek = pocty[KOLECKO];
    if (bunek != POCET_BUNEK) {
        vypis("Spatna vstupni data!");
        konec(KOD_SPATNA_DATA);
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
    if (f != nullptr) {
        char text[16]; // two 16-bit numbers and a comma
        const int delka = std::snprintf(text, sizeof text, "%d,%d", tah.x, tah.y);
        zapis_do_souboru(f, text, static_cast<size_t>(delka));
    }
    zavri();
}

void vynuluj_stav() {
    std::memset(plocha, 0, sizeof plocha);
    std::memset(hra_krizek, 0, sizeof hra_krizek);
    std::memset(hra_kolecko, 0, sizeof hra_kolecko);
    tah = PRIORITY{};
    x = y = 0;
    c = 0;
    zacatek = 0;
    if (f != nullptr) zavri_soubor(f);
    f = nullptr;
    pocet_mezer = pocet_krizku = pocet_kolecek = 0;
    delka_bloku = cteno_z_bloku = delka_behu = cteno_z_behu = 0;
    konec_textu = false;
    beh = nullptr;
}
