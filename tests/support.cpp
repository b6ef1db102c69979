#include "support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef GOMOKU_MOVE
#error "GOMOKU_MOVE must name the built engine"
#endif

Kresba prazdna_kresba() {
    Kresba kresba;
    kresba.fill(std::string(ROZMER, '-'));
    return kresba;
}

std::string soubor_plochy(const Kresba &kresba) {
    std::string text;
    for (const std::string &radek : kresba) text += radek + "\n";
    return text;
}

void nastav_plochu(const Kresba &kresba) {
    for (int ry = 0; ry < ROZMER; ++ry) {
        if (kresba[ry].size() != ROZMER) throw std::invalid_argument("row of the wrong width");
        for (int rx = 0; rx < ROZMER; ++rx) {
            const char znak = kresba[ry][rx];
            if (znak != '-' && znak != 'x' && znak != 'o')
                throw std::invalid_argument("not a cell character");
            plocha[rx][ry] = znak == 'x' ? KRIZEK : znak == 'o' ? KOLECKO : PRAZDNO;
        }
    }
}

std::optional<int> konec_behu(const std::function<void()> &fn) {
    try {
        fn();
    } catch (const KONEC_BEHU &konec) {
        return konec.kod;
    }
    return std::nullopt;
}

namespace {

bool v_pameti(const std::string &cesta) { return cesta.find('/') == std::string::npos; }

} // namespace

std::string precti_soubor(const std::string &cesta) {
    if (v_pameti(cesta)) return soubor_v_pameti(cesta).value_or("");
    std::ifstream vstup(cesta, std::ios::binary);
    std::ostringstream obsah;
    obsah << vstup.rdbuf();
    return obsah.str();
}

void zapis_soubor(const std::string &cesta, const std::string &obsah) {
    if (v_pameti(cesta)) return nastav_soubor(cesta, obsah);
    std::ofstream vystup(cesta, std::ios::binary | std::ios::trunc);
    vystup << obsah;
}

Adresar::Adresar() {
    std::string vzor = (std::filesystem::temp_directory_path() / "gomoku-test-XXXXXX").string();
    if (mkdtemp(vzor.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    cesta_ = vzor;
}

Adresar::~Adresar() {
    std::error_code chyba;
    std::filesystem::remove_all(cesta_, chyba);
}

void StavTest::SetUp() {
    vynuluj_stav();
    smaz_soubory();
}

void StavTest::TearDown() {
    vynuluj_stav();
    smaz_soubory();
}

namespace {

// Appends a sanitizer option to an environment variable; later ones win.
void pridej_volbu(const char *promenna, const std::string &volba) {
    const char *puvodni = std::getenv(promenna);
    const std::string hodnota =
        puvodni != nullptr && *puvodni ? std::string(puvodni) + ":" + volba : volba;
    setenv(promenna, hodnota.c_str(), 1);
}

// Replaces this process with the engine: the built one, or the command in
// GOMOKU_ENGINE (split at blanks, e.g. "wine build-windows/gomoku-move.exe").
[[noreturn]] void spust_prikaz_enginu() {
    const char *prikaz = std::getenv("GOMOKU_ENGINE");
    if (prikaz == nullptr || *prikaz == '\0') {
        execl(GOMOKU_MOVE, GOMOKU_MOVE, static_cast<char *>(nullptr));
        _exit(127);
    }
    std::vector<std::string> slova;
    std::istringstream proud(prikaz);
    for (std::string slovo; proud >> slovo;) slova.push_back(slovo);
    std::vector<char *> argv;
    for (std::string &slovo : slova) argv.push_back(slovo.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

} // namespace

Beh spust_engine_v(const std::string &adresar, bool zapis_selze) {
    int roura[2];
    if (pipe(roura) != 0) throw std::runtime_error("pipe failed");
    const pid_t dite = fork();
    if (dite < 0) throw std::runtime_error("fork failed");
    if (dite == 0) {
        const int nic = open("/dev/null", O_RDONLY);
        dup2(nic, 0);
        dup2(roura[1], 1);
        close(roura[0]);
        close(roura[1]);
        if (chdir(adresar.c_str()) != 0) _exit(126);
        if (zapis_selze) {
            const rlimit nic_zapsat = {0, 0};
            setrlimit(RLIMIT_FSIZE, &nic_zapsat);
            signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead
        }
        // In a sanitized build, a report must not pass for one of the engine's
        // own exit codes; unsanitized engines ignore these variables.
        pridej_volbu("ASAN_OPTIONS", "exitcode=86");
        pridej_volbu("UBSAN_OPTIONS", "exitcode=87:print_stacktrace=1");
        alarm(10); // a hung engine is killed and reported as such
        spust_prikaz_enginu();
    }
    close(roura[1]);
    Beh beh;
    char blok[4096];
    for (;;) {
        const ssize_t n = read(roura[0], blok, sizeof blok);
        if (n > 0) {
            beh.vystup.append(blok, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(roura[0]);
    int stav = 0;
    while (waitpid(dite, &stav, 0) < 0 && errno == EINTR) {
    }
    beh.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    const std::string tah_dat = adresar + "/tah.dat";
    if (std::filesystem::is_regular_file(tah_dat)) beh.tah = precti_soubor(tah_dat);
    return beh;
}

Beh spust_engine(const std::optional<std::string> &plocha_dat,
                 const std::optional<std::string> &strana, bool zapis_selze) {
    Adresar adresar;
    if (plocha_dat) zapis_soubor(adresar.soubor("PLOCHA.dat"), *plocha_dat);
    if (strana) zapis_soubor(adresar.soubor("tah.dat"), *strana);
    return spust_engine_v(adresar.cesta(), zapis_selze);
}

Kresba ctyri_s_mezerou() {
    Kresba kresba = prazdna_kresba();
    kresba[5] = "---xx-xx------------";
    return kresba;
}

Kresba s_kameny(const std::vector<Kamen> &kameny) {
    Kresba kresba = prazdna_kresba();
    for (const Kamen &kamen : kameny) kresba.at(kamen.ky).at(kamen.kx) = kamen.znak;
    return kresba;
}

// ---- Programs run as a pipe-protocol manager runs the bridge ----

std::vector<std::string> slova_prikazu(const char *promenna, const std::string &vychozi) {
    const char *prikaz = std::getenv(promenna);
    if (prikaz == nullptr || *prikaz == '\0') return {vychozi};
    std::vector<std::string> slova;
    std::istringstream proud(prikaz);
    for (std::string slovo; proud >> slovo;) slova.push_back(slovo);
    return slova;
}

std::string nova_znacka() {
    static int poradi = 0;
    return "GOMOKU_TEST_ZNACKA=" + std::to_string(getpid()) + "-" + std::to_string(++poradi) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::vector<int> procesy_se_znackou(const std::string &znacka) {
    std::vector<int> procesy;
    std::error_code chyba;
    for (const auto &polozka : std::filesystem::directory_iterator("/proc", chyba)) {
        const std::string jmeno = polozka.path().filename().string();
        if (jmeno.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string prostredi = precti_soubor(polozka.path().string() + "/environ");
        for (size_t zacatek = 0; zacatek < prostredi.size();) {
            size_t konec = prostredi.find('\0', zacatek);
            if (konec == std::string::npos) konec = prostredi.size();
            if (prostredi.compare(zacatek, konec - zacatek, znacka) == 0) {
                procesy.push_back(std::stoi(jmeno));
                break;
            }
            zacatek = konec + 1;
        }
    }
    return procesy;
}

std::string zapis_skript(const std::string &cesta, const std::string &telo) {
    zapis_soubor(cesta, "#!/bin/sh\n" + telo + "\n");
    std::filesystem::permissions(cesta, std::filesystem::perms::owner_all);
    return cesta;
}
