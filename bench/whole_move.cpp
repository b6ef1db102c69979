// A whole move as a game manager sees it: start the program in a working
// directory holding the two files, wait for it to end. The programs are
// started in turn, round after round, the first of each round changing from
// round to round, with "tah.dat" reset before each start, so that all meet the
// same machine noise. The working directory lies on /dev/shm when there is
// one (a manager's best case, and no disk noise), else in the temporary folder.
//
//   whole-move POSITION_DIR ROUNDS NAME=PROGRAM...
//
// Prints "key value" lines: the directory's file system, and for each NAME its
// median wall time in microseconds (NAME_us) and what it left in "tah.dat"
// (NAME_move).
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

struct PROGRAM {
    std::string jmeno, cesta;
    std::vector<double> casy;
    std::string tah;
};

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s POSITION_DIR ROUNDS NAME=PROGRAM...\n", argv[0]);
        return 2;
    }
    const fs::path pozice = fs::absolute(argv[1]);
    const int kol = std::atoi(argv[2]);
    std::vector<PROGRAM> programy;
    for (int i = 3; i < argc; ++i) {
        const std::string slovo = argv[i];
        const size_t rovnitko = slovo.find('=');
        if (rovnitko == std::string::npos) {
            std::fprintf(stderr, "%s: not NAME=PROGRAM\n", argv[i]);
            return 2;
        }
        programy.push_back(
            {slovo.substr(0, rovnitko), fs::absolute(slovo.substr(rovnitko + 1)).string(), {}, {}});
    }

    const bool v_pameti = fs::is_directory("/dev/shm");
    const fs::path koren = v_pameti ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string vzor = (koren / "whole-move-XXXXXX").string();
    if (mkdtemp(vzor.data()) == nullptr || chdir(vzor.c_str()) != 0) {
        std::perror("scratch directory");
        return 1;
    }
    fs::copy_file(pozice / "PLOCHA.dat", "PLOCHA.dat");
    const std::string strana = precti(pozice / "tah.dat");

    const int n = static_cast<int>(programy.size());
    for (int kolo = -20; kolo < kol; ++kolo) { // the first 20 rounds warm up
        for (int i = 0; i < n; ++i) {
            PROGRAM &program = programy[(i + kolo + 20) % n];
            zapis("tah.dat", strana);
            const double cas = spust(program.cesta);
            program.tah = precti("tah.dat");
            if (kolo >= 0) program.casy.push_back(cas);
        }
    }
    fs::current_path(koren);
    fs::remove_all(vzor);

    std::printf("rounds %d\nworkdir %s\n", kol, v_pameti ? "/dev/shm" : koren.c_str());
    for (const PROGRAM &program : programy)
        std::printf("%s_us %.1f\n%s_move %s\n", program.jmeno.c_str(), median(program.casy),
                    program.jmeno.c_str(), program.tah.empty() ? "-" : program.tah.c_str());
    return 0;
}
