// gomoku-baseline: the simplest honest player of the file protocol, a
// yardstick for tournaments. It plays the first empty cell nearest to the
// opponent's last stone: ring by ring around it (the cells at distance 1 in
// row order, then at distance 2, ...). It finds that stone by comparing the
// board with the one it saw at its previous move, kept in "predchozi.dat" in
// its working directory; at its first move of a game, or when the comparison
// tells nothing, it looks around the centre, 10,10.
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ROZMER = 20;
char plocha[ROZMER][ROZMER]; // [x][y]: '-', 'x' or 'o'

bool nacti(const char *jmeno, char (&deska)[ROZMER][ROZMER]) {
    std::FILE *soubor = std::fopen(jmeno, "rb");
    if (soubor == nullptr) return false;
    int n = 0;
    for (int znak; n < ROZMER * ROZMER && (znak = std::fgetc(soubor)) != EOF && znak != 26;)
        if (znak == '-' || znak == 'x' || znak == 'o') {
            deska[n % ROZMER][n / ROZMER] = static_cast<char>(znak);
            ++n;
        }
    std::fclose(soubor);
    return n == ROZMER * ROZMER;
}

// The side in "tah.dat" (its first byte); EOF when there is none.
int nacti_stranu() {
    std::FILE *tah = std::fopen("tah.dat", "rb");
    const int strana = tah ? std::fgetc(tah) : EOF;
    if (tah) std::fclose(tah);
    return strana;
}

// The opponent's last stone: a cell of theirs that was empty in
// "predchozi.dat" (the last such in row order); the centre when none is known.
void posledni_tah_soupere(char souper, int &sx, int &sy) {
    sx = 10, sy = 10;
    char predchozi[ROZMER][ROZMER];
    if (!nacti("predchozi.dat", predchozi)) return;
    for (int y = 0; y < ROZMER; ++y)
        for (int x = 0; x < ROZMER; ++x)
            if (plocha[x][y] == souper && predchozi[x][y] == '-') sx = x, sy = y;
}

// The board after this move, for the comparison at the next one.
void uloz_plochu() {
    std::FILE *stara = std::fopen("predchozi.dat", "wb");
    if (!stara) return;
    for (int y = 0; y < ROZMER; ++y) {
        for (int x = 0; x < ROZMER; ++x) std::fputc(plocha[x][y], stara);
        std::fputc('\n', stara);
    }
    std::fclose(stara);
}

// Plays x,y: the board kept, the move written to "tah.dat"; the exit code.
int zahraj(int x, int y, int strana) {
    plocha[x][y] = static_cast<char>(strana);
    uloz_plochu();
    std::FILE *vystup = std::fopen("tah.dat", "wb");
    if (vystup == nullptr) return 1;
    std::fprintf(vystup, "%d,%d", x, y);
    return std::fclose(vystup) == 0 ? 0 : 1;
}

bool volne(int x, int y) {
    return x >= 0 && y >= 0 && x < ROZMER && y < ROZMER && plocha[x][y] == '-';
}

} // namespace

int main() {
    if (!nacti("PLOCHA.dat", plocha)) {
        std::printf("PLOCHA.dat holds no board");
        return 1;
    }
    const int strana = nacti_stranu();
    if (strana != 'x' && strana != 'o') {
        std::printf("tah.dat names no side");
        return 1;
    }
    int sx, sy;
    posledni_tah_soupere(strana == 'x' ? 'o' : 'x', sx, sy);
    // Ring by ring: the cells at distance d, in row order.
    for (int d = 0; d < ROZMER; ++d)
        for (int y = sy - d; y <= sy + d; ++y)
            for (int x = sx - d; x <= sx + d; ++x)
                if (volne(x, y) && (std::abs(x - sx) == d || std::abs(y - sy) == d))
                    return zahraj(x, y, strana);
    std::printf("the board is full");
    return 1;
}
