/*
 * Answers the questions about terminal, arguments and program files with POSIX calls and the /proc
 * file system. Failures are returned as fallback values: width 0, folder "." or the word
 * unchanged.
 */
#include "prikaz/prostredi.h"

#include <cstdlib>
#include <filesystem>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

std::vector<std::string> argumenty_utf8(int argc, char **argv) { return {argv, argv + argc}; }

bool je_terminal(std::FILE *proud) { return isatty(fileno(proud)); }

bool umi_barvy(std::FILE *proud) { return je_terminal(proud); }

size_t sirka_terminalu() {
    winsize okno{};
    // A terminal that does not know its size may report 0 columns, which callers read as unknown
    // too.
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &okno) == 0) return okno.ws_col;
    return 0;
}

std::string jmeno_programu(const std::string &jmeno) { return jmeno; }

std::string slozka_programu() {
    std::error_code chyba;
    const fs::path ja = fs::read_symlink("/proc/self/exe", chyba);
    return chyba ? "." : ja.parent_path().string();
}

std::string najdi_program(const std::string &slovo) {
    std::error_code chyba;
    // A name that exists here wins over PATH even without "./". The path is tidied as text only,
    // so symbolic links stay unresolved.
    if (slovo.find('/') != std::string::npos || fs::exists(slovo, chyba))
        return fs::absolute(slovo).lexically_normal().string();
    const char *cesty = std::getenv("PATH");
    for (std::string zbyva = cesty ? cesty : ""; !zbyva.empty();) {
        const size_t dvojtecka = std::min(zbyva.find(':'), zbyva.size());
        const fs::path kandidat = fs::path(zbyva.substr(0, dvojtecka)) / slovo;
        zbyva.erase(0, dvojtecka + 1);
        // Empty and relative PATH entries are skipped: of "/usr/bin::bin" only /usr/bin is tried.
        if (kandidat.is_absolute() && fs::is_regular_file(kandidat, chyba) &&
            access(kandidat.c_str(), X_OK) == 0)
            return kandidat.string();
    }
    return slovo;
}

const SlovaSystemu SLOVA_SYSTEMU = {"SIGSTOP", "its address space",
                                    "$TMPDIR when set, else /dev/shm when writable, else /tmp"};

} // namespace zapas
