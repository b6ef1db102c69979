// The round trip of a pipe-protocol brain's answer to TURN, as a manager
// sees it: from writing "TURN X,Y" to reading the move. The brain is given a
// position with BOARD, then each round plays the opponent's stone with TURN
// and takes both stones back, so that every TURN meets the same position.
//
//   turn-roundtrip BRAIN POSITION_DIR ROUNDS
//
// POSITION_DIR holds PLOCHA.dat and tah.dat; the brain plays the side named
// in tah.dat. Prints "key value" lines: rounds, us (the median), move.
#include "roury_mozku.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int ROZMER = 20;

std::FILE *do_mozku, *z_mozku;

void posli(const std::string &radek) {
    std::fputs((radek + "\n").c_str(), do_mozku);
    std::fflush(do_mozku);
}

// The next line that is not a MESSAGE or DEBUG line.
std::string odpoved() {
    char radek[4096];
    for (;;) {
        if (std::fgets(radek, sizeof radek, z_mozku) == nullptr) {
            std::fprintf(stderr, "turn-roundtrip: the brain ended\n");
            std::exit(1);
        }
        radek[std::strcspn(radek, "\r\n")] = '\0';
        if (std::strncmp(radek, "MESSAGE", 7) != 0 && std::strncmp(radek, "DEBUG", 5) != 0)
            return radek;
    }
}

std::string precti(const std::string &cesta) {
    std::ifstream vstup(cesta, std::ios::binary);
    return {std::istreambuf_iterator<char>(vstup), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s BRAIN POSITION_DIR ROUNDS\n", argv[0]);
        return 2;
    }
    const std::string plocha = precti(std::string(argv[2]) + "/PLOCHA.dat");
    const char strana = precti(std::string(argv[2]) + "/tah.dat")[0];
    const int kol = std::atoi(argv[3]);

    // The stones, and the first empty cell: the opponent's move of each round.
    std::string board = "BOARD\n";
    int bunka = 0, vlastni = 0, cizi = 0, tx = -1, ty = -1;
    for (const char znak : plocha) {
        if (znak != '-' && znak != 'x' && znak != 'o') continue;
        const int bx = bunka % ROZMER, by = bunka / ROZMER;
        ++bunka;
        if (znak == '-') {
            if (tx < 0) tx = bx, ty = by;
            continue;
        }
        const bool muj = znak == strana;
        (muj ? vlastni : cizi)++;
        board += std::to_string(bx) + "," + std::to_string(by) + "," + (muj ? "1" : "2") + "\n";
    }
    if (bunka != ROZMER * ROZMER || tx < 0 || (cizi != vlastni && cizi != vlastni + 1)) {
        std::fprintf(stderr, "turn-roundtrip: %s is no position to play on\n", argv[2]);
        return 2;
    }
    board += "DONE";

    int tam, zpet;
    pid_t pid;
    if (spust_s_rourami(argv[1], &pid, &tam, &zpet) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    do_mozku = fdopen(tam, "w");
    z_mozku = fdopen(zpet, "r");
    std::signal(SIGPIPE, SIG_IGN);

    posli("START 20");
    if (odpoved() != "OK") return std::fprintf(stderr, "turn-roundtrip: START failed\n"), 1;
    posli(board);
    const std::string prvni = odpoved();
    posli("TAKEBACK " + prvni);
    odpoved();

    const std::string turn = "TURN " + std::to_string(tx) + "," + std::to_string(ty);
    std::vector<double> casy;
    std::string tah;
    for (int kolo = -10; kolo < kol; ++kolo) { // the first 10 rounds warm up
        const auto zacatek = std::chrono::steady_clock::now();
        posli(turn);
        tah = odpoved();
        const auto konec = std::chrono::steady_clock::now();
        if (kolo >= 0)
            casy.push_back(std::chrono::duration<double, std::micro>(konec - zacatek).count());
        posli("TAKEBACK " + tah);
        if (odpoved() != "OK") return std::fprintf(stderr, "turn-roundtrip: %s\n", tah.c_str()), 1;
        posli("TAKEBACK " + std::to_string(tx) + "," + std::to_string(ty));
        odpoved();
    }
    posli("END");
    std::fclose(do_mozku);
    int stav;
    waitpid(pid, &stav, 0);
    std::fclose(z_mozku);

    std::sort(casy.begin(), casy.end());
    const size_t n = casy.size();
    const double median = n % 2 ? casy[n / 2] : (casy[n / 2 - 1] + casy[n / 2]) / 2;
    std::printf("rounds %d\nus %.1f\nmove %s\n", kol, median, tah.c_str());
    return 0;
}
