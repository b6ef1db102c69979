// The least a game manager of the file protocol must do per move, as the
// yardstick of gomoku-match: write the five files into the player's working
// directory (PLOCHA.dat in CR LF rows, tah.dat, TIMEOUTS.DAT, INFO.DAT, an
// empty MSG.DAT), start the engine there with standard output into a file,
// wait for it with one blocking wait, read tah.dat, check and play the move.
// It plays the engine against itself from the empty board, crosses first,
// until five or more in a row or a full board; JOBS worker processes play the
// games between them, one process per worker.
//
//   minimal-manager ENGINE GAMES JOBS [WORKDIR_ROOT]
//
// WORKDIR_ROOT defaults to /dev/shm when there is one. Prints "key value"
// lines: moves, seconds, moves_per_s, us_per_move, workdir.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int ROZMER = 20;

void zapis(const std::string &cesta, const std::string &obsah) {
    const int fd = open(cesta.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, obsah.data(), obsah.size()) != static_cast<ssize_t>(obsah.size())) {
        std::perror(cesta.c_str());
        std::exit(1);
    }
    close(fd);
}

std::string precti(const std::string &cesta) {
    std::string obsah;
    const int fd = open(cesta.c_str(), O_RDONLY);
    if (fd < 0) return obsah;
    char blok[4096];
    for (ssize_t n; (n = read(fd, blok, sizeof blok)) > 0;)
        obsah.append(blok, static_cast<size_t>(n));
    close(fd);
    return obsah;
}

struct DESKA {
    char bunky[ROZMER][ROZMER]; // [column][row]
};

bool pet_v_rade(const DESKA &deska, int kx, int ky) {
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const char strana = deska.bunky[kx][ky];
    for (const auto &smer : smery) {
        int rada = 1;
        for (const int znamenko : {1, -1}) {
            int bx = kx + znamenko * smer[0], by = ky + znamenko * smer[1];
            while (bx >= 0 && bx < ROZMER && by >= 0 && by < ROZMER &&
                   deska.bunky[bx][by] == strana) {
                ++rada;
                bx += znamenko * smer[0];
                by += znamenko * smer[1];
            }
        }
        if (rada >= 5) return true;
    }
    return false;
}

// One move of the player whose directory is adresar; false when the engine
// wrote no legal move.
bool tahni(const std::string &engine, const std::string &adresar, DESKA &deska, char strana,
           int cislo_tahu) {
    std::string plocha;
    for (int ry = 0; ry < ROZMER; ++ry) {
        for (int rx = 0; rx < ROZMER; ++rx) plocha += deska.bunky[rx][ry];
        plocha += "\r\n";
    }
    const std::string zbyva = std::to_string(1000000 - cislo_tahu);
    zapis(adresar + "/PLOCHA.dat", plocha);
    zapis(adresar + "/tah.dat", std::string(1, strana) + "\r\n");
    zapis(adresar + "/TIMEOUTS.DAT", "5\r\n" + zbyva + "\r\n");
    zapis(adresar + "/INFO.DAT", "timeout_turn 5000\r\ntimeout_match 0\r\nmax_memory 0\r\n"
                                 "time_left " +
                                     zbyva + "\r\ngame_type 1\r\nrule 0\r\n");
    zapis(adresar + "/MSG.DAT", "");

    const std::string vystup = adresar + ".out";
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_addopen(&akce, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&akce, 1, vystup.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&akce, 1, 2);
    posix_spawn_file_actions_addchdir_np(&akce, adresar.c_str());
    char *argv[] = {const_cast<char *>(engine.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, engine.c_str(), &akce, nullptr, argv, environ) != 0) {
        std::perror(engine.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&akce);
    int stav;
    waitpid(pid, &stav, 0);
    precti(vystup);
    precti(adresar + "/MSG.DAT");

    const std::string tah = precti(adresar + "/tah.dat");
    int tx, ty;
    if (std::sscanf(tah.c_str(), "%d,%d", &tx, &ty) != 2 || tx < 0 || tx >= ROZMER || ty < 0 ||
        ty >= ROZMER || deska.bunky[tx][ty] != '-')
        return false;
    deska.bunky[tx][ty] = strana;
    return !pet_v_rade(deska, tx, ty);
}

// Plays one game; the number of moves.
long hraj(const std::string &engine, const std::string &adresar) {
    const std::string hraci[2] = {adresar + "/a", adresar + "/b"};
    for (const std::string &hrac : hraci) fs::create_directories(hrac);
    DESKA deska;
    for (auto &sloupec : deska.bunky)
        for (char &bunka : sloupec) bunka = '-';
    long tahu = 0;
    while (tahu < ROZMER * ROZMER) {
        const int kdo = static_cast<int>(tahu % 2);
        const bool dal =
            tahni(engine, hraci[kdo], deska, kdo == 0 ? 'x' : 'o', static_cast<int>(tahu));
        ++tahu;
        if (!dal) break;
    }
    return tahu;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s ENGINE GAMES JOBS [WORKDIR_ROOT]\n", argv[0]);
        return 2;
    }
    const std::string engine = fs::absolute(argv[1]).string();
    const int her = std::atoi(argv[2]), uloh = std::atoi(argv[3]);
    const fs::path koren = argc == 5                      ? fs::path(argv[4])
                           : fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                          : fs::temp_directory_path();
    std::string vzor = (koren / "minimal-manager-XXXXXX").string();
    if (mkdtemp(vzor.data()) == nullptr) {
        std::perror("working directory");
        return 1;
    }

    int roura[2];
    if (pipe(roura) != 0) return 1;
    const auto zacatek = std::chrono::steady_clock::now();
    for (int u = 0; u < uloh; ++u) {
        if (fork() != 0) continue;
        long tahu = 0;
        for (int hra = u; hra < her; hra += uloh)
            tahu += hraj(engine, vzor + "/" + std::to_string(u));
        if (write(roura[1], &tahu, sizeof tahu) != sizeof tahu) _exit(1);
        _exit(0);
    }
    long tahu = 0;
    for (int u = 0; u < uloh; ++u) {
        long tahu_ulohy = 0;
        if (read(roura[0], &tahu_ulohy, sizeof tahu_ulohy) == sizeof tahu_ulohy) tahu += tahu_ulohy;
        wait(nullptr);
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - zacatek).count();
    fs::remove_all(vzor);
    std::printf("moves %ld\nseconds %.3f\nmoves_per_s %.0f\nus_per_move %.1f\nworkdir %s\n", tahu,
                s, tahu / s, 1e6 * s / tahu, koren.c_str());
    return 0;
}
