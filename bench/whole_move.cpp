// A whole move as a game manager sees it: start the program in a working
// directory holding the two files, wait for it to end. The engine and the
// floor are started alternately, round after round, with "tah.dat" reset
// before each start, so that both meet the same machine noise.
//
//   whole-move ENGINE FLOOR POSITION_DIR [ROUNDS]
//
// Prints the median wall time of each and their ratio, as "key value" lines.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace {

std::string precti(const fs::path &cesta) {
    std::ifstream vstup(cesta, std::ios::binary);
    return {std::istreambuf_iterator<char>(vstup), std::istreambuf_iterator<char>()};
}

void zapis(const fs::path &cesta, const std::string &obsah) {
    std::ofstream(cesta, std::ios::binary | std::ios::trunc) << obsah;
}

// One start, in the current directory; the wall time in microseconds.
double spust(const std::string &program) {
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    const auto zacatek = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::perror(program.c_str());
        std::exit(1);
    }
    int stav;
    waitpid(pid, &stav, 0);
    const auto konec = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(konec - zacatek).count();
}

double median(std::vector<double> hodnoty) {
    std::sort(hodnoty.begin(), hodnoty.end());
    const size_t n = hodnoty.size();
    return n % 2 ? hodnoty[n / 2] : (hodnoty[n / 2 - 1] + hodnoty[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s ENGINE FLOOR POSITION_DIR [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string engine = fs::absolute(argv[1]).string();
    const std::string floor = fs::absolute(argv[2]).string();
    const fs::path pozice = fs::absolute(argv[3]);
    const int kol = argc == 5 ? std::atoi(argv[4]) : 400;

    std::string vzor = (fs::temp_directory_path() / "whole-move-XXXXXX").string();
    if (mkdtemp(vzor.data()) == nullptr || chdir(vzor.c_str()) != 0) {
        std::perror("scratch directory");
        return 1;
    }
    fs::copy_file(pozice / "PLOCHA.dat", "PLOCHA.dat");
    const std::string strana = precti(pozice / "tah.dat");

    std::vector<double> casy_engine, casy_floor;
    std::string tah_engine;
    for (int kolo = -20; kolo < kol; ++kolo) { // the first 20 rounds warm up
        for (int i = 0; i < 2; ++i) {
            const bool je_engine = (i == 0) == (kolo % 2 == 0);
            zapis("tah.dat", strana);
            const double cas = spust(je_engine ? engine : floor);
            if (je_engine) tah_engine = precti("tah.dat");
            if (kolo >= 0) (je_engine ? casy_engine : casy_floor).push_back(cas);
        }
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(vzor);

    const double m_engine = median(casy_engine), m_floor = median(casy_floor);
    std::printf("rounds %d\nengine_move %s\nengine_us %.1f\nfloor_us %.1f\nratio %.3f\n", kol,
                tah_engine.c_str(), m_engine, m_floor, m_engine / m_floor);
    return 0;
}
