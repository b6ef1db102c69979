/*
 * Answers the questions about console, arguments and program files through the Windows API,
 * turning its wide strings into UTF-8 for the callers. The terminal functions share konzole, which
 * tells a real console from other streams, and umi_barvy also changes the console's mode. Failures
 * come back as fallback values, such as width 0 or folder ".".
 */
#include "prikaz/prostredi.h"

#include "hra/soubory.h"
#include "siroke_znaky.h"

#include <algorithm>
#include <filesystem>
#include <io.h>
#include <optional>
#include <shellapi.h>
#include <windows.h>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// The console behind the stream, or nullptr: a file, a pipe or the NUL
// device is none (the C runtime's isatty says yes to NUL).
HANDLE konzole(std::FILE *proud) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(proud)));
    DWORD rezim = 0;
    // GetConsoleMode succeeds only on a console handle, so its success is the test and the mode it
    // reads is dropped.
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &rezim) ? h : nullptr;
}

} // namespace

std::vector<std::string> argumenty_utf8(int argc, char **argv) {
    SetConsoleOutputCP(CP_UTF8);
    int n = 0;
    // The list is one block owned by this function, so the single LocalFree releases it after the
    // copies are made. If the split fails, argv is passed on as it came.
    wchar_t **siroke = CommandLineToArgvW(GetCommandLineW(), &n);
    if (siroke == nullptr) return {argv, argv + argc};
    std::vector<std::string> argumenty;
    for (int i = 0; i < n; ++i) argumenty.push_back(spoustec::utf8(siroke[i]));
    LocalFree(siroke);
    return argumenty;
}

bool je_terminal(std::FILE *proud) { return konzole(proud) != nullptr; }

bool umi_barvy(std::FILE *proud) {
    const HANDLE h = konzole(proud);
    DWORD rezim = 0;
    if (h == nullptr || !GetConsoleMode(h, &rezim)) return false;
    // A console already in this mode is left alone; otherwise the success of setting it is the
    // answer, and the mode stays on for the output that follows.
    return (rezim & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(h, rezim | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

size_t sirka_terminalu() {
    const HANDLE h = konzole(stdout);
    CONSOLE_SCREEN_BUFFER_INFO okno{};
    if (h == nullptr || !GetConsoleScreenBufferInfo(h, &okno)) return 0;
    // The window's edges are both inclusive, hence the + 1: Left 0 and Right 119 make 120 columns.
    // The visible window is measured, not the wider scroll buffer.
    return static_cast<size_t>(std::max(0, okno.srWindow.Right - okno.srWindow.Left + 1));
}

std::string jmeno_programu(const std::string &jmeno) { return jmeno + ".exe"; }

std::string slozka_programu() {
    std::wstring cesta(32768, L'\0');
    const DWORD delka = GetModuleFileNameW(nullptr, cesta.data(), static_cast<DWORD>(cesta.size()));
    // A path that does not fit is cut and reported with the buffer's full size, so that length
    // counts as a failure just as 0 does.
    if (delka == 0 || delka >= cesta.size()) return ".";
    cesta.resize(delka);
    return text_cesty(fs::path(cesta).parent_path());
}

std::string najdi_program(const std::string &slovo) {
    std::error_code chyba;
    const fs::path cesta = cesta_utf8(slovo);
    // As CreateProcess takes "name": with .exe when it has no ending.
    std::vector<fs::path> jmena = {cesta};
    // The word as typed is tried before the one with the ending: "brain" gives "brain", then
    // "brain.exe", in each folder.
    if (!cesta.has_extension()) jmena.push_back(cesta_utf8(slovo + ".exe"));
    const auto najdi = [&](const fs::path &slozka) -> std::optional<fs::path> {
        for (const fs::path &jmeno : jmena)
            if (fs::is_regular_file(slozka / jmeno, chyba)) return slozka / jmeno;
        return std::nullopt;
    };
    // A drive or a folder in the word: it is the path; else the folder here
    // first, as the console finds a program.
    const bool cesta_dana =
        cesta.has_root_name() || slovo.find_first_of("/\\") != std::string::npos;
    // An empty folder joined with a name is the name itself, so this looks in the current
    // directory. A word with a drive or folder is settled here even when no such file exists, and
    // PATH is not searched for it.
    if (const auto tady = najdi(fs::path()); tady || cesta_dana || fs::exists(cesta, chyba))
        return text_cesty(fs::absolute(tady.value_or(cesta)).lexically_normal());
    const wchar_t *cesty = _wgetenv(L"PATH");
    for (std::wstring zbyva = cesty ? cesty : L""; !zbyva.empty();) {
        const size_t strednik = std::min(zbyva.find(L';'), zbyva.size());
        const fs::path slozka(zbyva.substr(0, strednik));
        zbyva.erase(0, strednik + 1);
        // Relative and empty PATH entries are passed over, which keeps the result absolute when a
        // file is found.
        if (slozka.is_absolute())
            if (const auto tam = najdi(slozka)) return text_cesty(*tam);
    }
    return slovo;
}

const SlovaSystemu SLOVA_SYSTEMU = {
    "its threads suspended", "the committed memory of its job",
    "%TMPDIR% when set, else the user's temporary folder (%TMP%, %TEMP%)"};

} // namespace zapas
