// Two engines on the same generated inputs, answer for answer: boards of every
// density from empty to full, with planted fours; side files of every kind
// (each side, none, unknown, carriage returns, byte 26, missing); board files in
// many layouts (line ends of both kinds, blanks, byte 26, junk, a wrong number
// of cells). Each engine runs in a fresh copy of the two files; standard output,
// the exit code and the bytes of "tah.dat" afterwards must all agree.
//
//   differential ENGINE_A ENGINE_B [CASES] [SEED]
//
// Prints the exit codes seen and the first differences; exits 1 on any.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int ROZMER = 20;

std::string precti(const fs::path &cesta) {
    std::ifstream vstup(cesta, std::ios::binary);
    return {std::istreambuf_iterator<char>(vstup), std::istreambuf_iterator<char>()};
}

void zapis(const fs::path &cesta, const std::string &obsah) {
    std::ofstream(cesta, std::ios::binary | std::ios::trunc) << obsah;
}

struct ODPOVED {
    int kod;
    std::string vystup, tah;
    bool operator!=(const ODPOVED &o) const {
        return kod != o.kod || vystup != o.vystup || tah != o.tah;
    }
};

// Runs the engine in the current directory, standard output into a file.
ODPOVED spust(const std::string &program) {
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_addopen(&akce, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&akce, 1, "vystup", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &akce, nullptr, argv, environ) != 0) {
        std::perror(program.c_str());
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&akce);
    int stav;
    waitpid(pid, &stav, 0);
    const int kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : 128 + WTERMSIG(stav);
    return {kod, precti("vystup"), fs::exists("tah.dat") ? precti("tah.dat") : "<none>"};
}

struct PRIPAD {
    std::string plocha;
    std::string strana;
    bool bez_strany;
};

// Four stones of one side and a gap, in one of the four line directions.
void zasad_ctverici(char (&deska)[ROZMER][ROZMER], std::mt19937 &los) {
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const auto &smer = smery[los() % 4];
    const int kx = static_cast<int>(los() % ROZMER), ky = static_cast<int>(los() % ROZMER);
    const int ex = kx + 4 * smer[0], ey = ky + 4 * smer[1];
    if (ex < 0 || ex >= ROZMER || ey < 0 || ey >= ROZMER) return;
    const char strana = los() % 2 ? 'x' : 'o';
    const int mezera = static_cast<int>(los() % 5);
    for (int k = 0; k < 5; ++k)
        deska[ky + k * smer[1]][kx + k * smer[0]] = k == mezera ? '-' : strana;
}

// Two fours of one side that start at the same stone, in two of the eight
// directions: which completion is played then rests on the order of the
// checks at one stone.
void zasad_dve_ctverice(char (&deska)[ROZMER][ROZMER], std::mt19937 &los) {
    const int smery[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    const int kx = static_cast<int>(los() % ROZMER), ky = static_cast<int>(los() % ROZMER);
    const char strana = los() % 2 ? 'x' : 'o';
    const int prvni = static_cast<int>(los() % 8);
    const int druhy = (prvni + 1 + static_cast<int>(los() % 7)) % 8;
    for (const int s : {prvni, druhy}) {
        const int ex = kx + 4 * smery[s][0], ey = ky + 4 * smery[s][1];
        if (ex < 0 || ex >= ROZMER || ey < 0 || ey >= ROZMER) continue;
        // A gap at +3 or +4: the same five cells seen from their far end do
        // not fit a completion, so no earlier stone plays them first.
        const int mezera = 3 + static_cast<int>(los() % 2);
        for (int k = 0; k < 5; ++k)
            deska[ky + k * smery[s][1]][kx + k * smery[s][0]] = k == mezera ? '-' : strana;
    }
}

// Whether some five cells in a line through (kx, ky) hold four stones of
// strana and one empty cell: a five to complete or to block.
bool hrozi_petka(const char (&deska)[ROZMER][ROZMER], int kx, int ky, char strana) {
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto &smer : smery) {
        for (int od = -4; od <= 0; ++od) {
            int vlastni = 0, prazdne = 0;
            for (int k = od; k < od + 5; ++k) {
                const int bx = kx + k * smer[0], by = ky + k * smer[1];
                if (bx < 0 || bx >= ROZMER || by < 0 || by >= ROZMER) break;
                vlastni += deska[by][bx] == strana;
                prazdne += deska[by][bx] == '-';
            }
            if (vlastni == 4 && prazdne == 1) return true;
        }
    }
    return false;
}

// A board of up to kamenu stones on which neither side can complete a five:
// stones go on cells in random order, each of a side that makes no such line,
// or none. Only these boards reach the scoring scans and the final choice.
void deska_bez_petky(char (&deska)[ROZMER][ROZMER], int kamenu, std::mt19937 &los) {
    int bunky[ROZMER * ROZMER];
    for (int i = 0; i < ROZMER * ROZMER; ++i) bunky[i] = i;
    std::shuffle(std::begin(bunky), std::end(bunky), los);
    for (auto &radek : deska)
        for (char &bunka : radek) bunka = '-';
    int polozeno = 0;
    for (const int bunka : bunky) {
        if (polozeno == kamenu) break;
        const int kx = bunka % ROZMER, ky = bunka / ROZMER;
        const char prvni = los() % 2 ? 'x' : 'o';
        for (const char strana : {prvni, prvni == 'x' ? 'o' : 'x'}) {
            deska[ky][kx] = strana;
            // Only the lines through the new stone change, and only its own
            // side can gain four stones and a gap there.
            const bool hrozi = hrozi_petka(deska, kx, ky, strana);
            if (!hrozi) {
                ++polozeno;
                break;
            }
            deska[ky][kx] = '-';
        }
    }
}

PRIPAD nahodny_pripad(std::mt19937 &los) {
    char deska[ROZMER][ROZMER]; // [row][column]
    if (los() % 2 == 0) {
        deska_bez_petky(deska, static_cast<int>(los() % (ROZMER * ROZMER + 1)), los);
        return {std::string(&deska[0][0], sizeof deska), los() % 2 ? "x" : "o", false};
    }
    if (los() % 4 == 0) { // a few stones around two fours from one stone
        deska_bez_petky(deska, static_cast<int>(los() % 60), los);
        zasad_dve_ctverice(deska, los);
        return {std::string(&deska[0][0], sizeof deska), los() % 2 ? "x" : "o", false};
    }
    // Densities up to a full board; the dense end is where the scans work most.
    const double hustota = los() % 4 == 0 ? std::uniform_real_distribution<double>(0.85, 1.0)(los)
                                          : std::uniform_real_distribution<double>(0.0, 0.85)(los);
    std::bernoulli_distribution kamen(hustota);
    for (auto &radek : deska)
        for (char &bunka : radek) bunka = kamen(los) ? (los() % 2 ? 'x' : 'o') : '-';
    for (int i = static_cast<int>(los() % 3); i > 0; --i) zasad_ctverici(deska, los);

    // The layout: how rows end, what lies between cells, what follows.
    static const char *const konce_radku[] = {"\n", "\r\n", "", "\r", " \n", "\n\n"};
    const char *konec_radku = konce_radku[los() % 6];
    const bool mezery = los() % 8 == 0;
    std::string plocha;
    for (auto &radek : deska) {
        for (char bunka : radek) {
            plocha += bunka;
            if (mezery) plocha += ' ';
        }
        plocha += konec_radku;
    }
    switch (los() % 16) {
    case 0:
        plocha += '\x1a';
        plocha += "xoxo";
        break; // byte 26 ends the text
    case 1:
        plocha.insert(los() % plocha.size(), "\x1a");
        break;
    case 2:
        plocha += "-";
        break; // 401 cells
    case 3:
        plocha.erase(plocha.find_last_of("-xo"), 1);
        break; // 399 cells
    case 4:
        plocha.insert(los() % plocha.size(), "junk 123\t");
        break;
    case 5:
        plocha.insert(los() % plocha.size(), "\r\r");
        break;
    default:
        break;
    }

    static const char *const strany[] = {"x", "o", "x\n",   "o\r\n", "\r\nx", "",
                                         "X", "?", "\x1ao", "xo",    "o,5"};
    PRIPAD pripad{plocha, strany[los() % 11], los() % 32 == 0};
    return pripad;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s ENGINE_A ENGINE_B [CASES] [SEED]\n", argv[0]);
        return 2;
    }
    const std::string a = fs::absolute(argv[1]).string(), b = fs::absolute(argv[2]).string();
    const long pripadu = argc > 3 ? std::atol(argv[3]) : 20000;
    std::mt19937 los(argc > 4 ? static_cast<unsigned>(std::atol(argv[4])) : 12u);

    const fs::path koren =
        fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string vzor = (koren / "differential-XXXXXX").string();
    if (mkdtemp(vzor.data()) == nullptr || chdir(vzor.c_str()) != 0) {
        std::perror("scratch directory");
        return 2;
    }

    std::map<int, long> kody;
    long rozdilu = 0;
    for (long i = 0; i < pripadu; ++i) {
        const PRIPAD pripad = nahodny_pripad(los);
        ODPOVED odpovedi[2];
        for (int e = 0; e < 2; ++e) {
            zapis("PLOCHA.dat", pripad.plocha);
            if (pripad.bez_strany)
                fs::remove("tah.dat");
            else
                zapis("tah.dat", pripad.strana);
            odpovedi[e] = spust(e == 0 ? a : b);
        }
        ++kody[odpovedi[0].kod];
        if (odpovedi[0] != odpovedi[1] && ++rozdilu <= 5) {
            std::printf("case %ld differs: exit %d / %d, stdout \"%s\" / \"%s\", tah.dat \"%s\" / "
                        "\"%s\"\n",
                        i, odpovedi[0].kod, odpovedi[1].kod, odpovedi[0].vystup.c_str(),
                        odpovedi[1].vystup.c_str(), odpovedi[0].tah.c_str(),
                        odpovedi[1].tah.c_str());
            zapis(koren / ("differential-case-" + std::to_string(i) + ".dat"), pripad.plocha);
        }
    }
    fs::current_path(koren);
    fs::remove_all(vzor);

    std::printf("%ld cases, %ld differences; exit codes of the first engine:", pripadu, rozdilu);
    for (const auto &[kod, pocet] : kody) std::printf(" %d:%ld", kod, pocet);
    std::printf("\n");
    return rozdilu == 0 ? 0 : 1;
}
