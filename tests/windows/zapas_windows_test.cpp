// The game manager's own calls on Windows (manager/hra/soubory.h,
// serie/otisk.h, prikaz/prostredi.h), run under Wine or Windows: an
// engine's SHA-256 by BCrypt against the published examples, the manager's
// files by UTF-8 paths (a log written anew, results.pgn appended to, the
// store's file read and written at offsets from several threads and gone
// once closed), what a path names, a command's program found as the console
// finds it, and no console where the output goes to a file. Prints one line a case; the exit code
// is the number of failures.
#include "../otisky_fips.h"
#include "hra/soubory.h"
#include "hygiena.h"
#include "overeni.h"
#include "prikaz/prostredi.h"
#include "serie/otisk.h"
#include "siroke_znaky.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using spoustec::utf16;

namespace {

std::string precti(const std::string &cesta) {
    const HANDLE h = CreateFileW(utf16(cesta).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string obsah;
    char blok[4096];
    DWORD n = 0;
    while (h != INVALID_HANDLE_VALUE && ReadFile(h, blok, sizeof blok, &n, nullptr) && n > 0)
        obsah.append(blok, n);
    CloseHandle(h);
    return obsah;
}

void pis(int fd, const std::string &text) {
    _write(fd, text.data(), static_cast<unsigned>(text.size()));
    _close(fd);
}

// Each of SHA-256's published examples, as an engine's file.
void otisky(const std::string &slozka) {
    for (const OtiskFips &p : otisky_fips()) {
        const std::string cesta = slozka + "\\engine \xC4\x8D.exe";
        zapis(cesta, p.obsah);
        std::string otisk;
        try {
            otisk = zapas::sha256_souboru(cesta);
        } catch (const std::exception &e) {
            otisk = e.what();
        }
        over(otisk == p.otisk, "SHA-256 of " + std::to_string(p.obsah.size()) + " bytes", otisk);
    }
    bool chyba = false;
    try {
        zapas::sha256_souboru(slozka + "\\none.exe");
    } catch (const std::runtime_error &) {
        chyba = true;
    }
    over(chyba, "SHA-256 of no file is an error");
}

void soubory(const std::string &slozka) {
    // A log written anew: what stood there is gone, bytes as given (no CR added).
    const std::string denik = slozka + "\\game-001.log";
    zapis(denik, "old old old old\n");
    pis(zapas::otevri_zapis(denik), "a\nb\n");
    over(precti(denik) == "a\nb\n", "a log is written anew, byte for byte", precti(denik));

    // results.pgn appended to, made when missing.
    const std::string pgn = slozka + "\\results.pgn";
    pis(zapas::otevri_pripojeni(pgn), "one\n");
    pis(zapas::otevri_pripojeni(pgn), "two\n");
    over(precti(pgn) == "one\ntwo\n", "results.pgn is appended to", precti(pgn));

    // The store's file: written and read at offsets from several threads,
    // gone from the folder once closed.
    const int fd = zapas::otevri_docasny(slozka);
    over(fd >= 0, "the store's file is made");
    std::vector<std::thread> vlakna;
    for (int i = 0; i < 8; ++i)
        vlakna.emplace_back([fd, i] {
            const std::string text(1000, static_cast<char>('a' + i));
            zapas::zapis_na(fd, text.data(), text.size(), static_cast<uint64_t>(i) * 1000);
        });
    for (std::thread &v : vlakna) v.join();
    bool shoda = true;
    for (int i = 7; i >= 0; --i) {
        std::string text(1000, '\0');
        shoda =
            shoda &&
            zapas::cti_na(fd, text.data(), text.size(), static_cast<uint64_t>(i) * 1000) == 1000 &&
            text == std::string(1000, static_cast<char>('a' + i));
    }
    over(shoda, "the store's games are read back from their offsets");
    char za_koncem[4];
    over(zapas::cti_na(fd, za_koncem, sizeof za_koncem, 8000) == 0,
         "a read past the store's end reads nothing");
    _close(fd);
    WIN32_FIND_DATAW nalez;
    const HANDLE hledani = FindFirstFileW(utf16(slozka + "\\gomoku-match-games-*").c_str(), &nalez);
    over(hledani == INVALID_HANDLE_VALUE, "the store's file is gone once closed");
    if (hledani != INVALID_HANDLE_VALUE) FindClose(hledani);

    // A folder of the program's own, with a name of chance.
    const std::string nova = zapas::nova_slozka(slozka, "gomoku-match-kept-");
    over(!nova.empty() && (GetFileAttributesW(utf16(nova).c_str()) & FILE_ATTRIBUTE_DIRECTORY),
         "a kept folder is made", nova);
}

void druhy(const std::string &slozka) {
    std::string duvod;
    const struct {
        std::string cesta;
        zapas::Druh druh;
        const char *popis;
    } pripady[] = {
        {slozka, zapas::Druh::SLOZKA, "a folder"},
        {slozka + "\\results.pgn", zapas::Druh::SOUBOR, "a file"},
        {slozka + "\\none.json", zapas::Druh::ZADNY, "nothing"},
        {"NUL", zapas::Druh::PROUD, "the NUL device"},
    };
    for (const auto &p : pripady)
        over(zapas::druh_cesty(p.cesta, duvod) == p.druh, std::string("a path names ") + p.popis,
             duvod);
}

// A command's program: the folder here first, then PATH, .exe added to a
// name without an ending; a word with a folder in it is that path.
void programy(const std::string &slozka) {
    const std::string tady = slozka + "\\tady", jinde = slozka + "\\na cest\xC4\x9B";
    CreateDirectoryW(utf16(tady).c_str(), nullptr);
    CreateDirectoryW(utf16(jinde).c_str(), nullptr);
    zapis(tady + "\\m\xC5\xAFj.exe", "MZ");
    zapis(jinde + "\\cizi.exe", "MZ");
    zapis(jinde + "\\m\xC5\xAFj.exe", "MZ");
    SetCurrentDirectoryW(utf16(tady).c_str());
    SetEnvironmentVariableW(L"PATH", utf16("C:\\none;relative;" + jinde).c_str());
    const struct {
        std::string slovo, cesta;
    } pripady[] = {
        {"m\xC5\xAFj", tady + "\\m\xC5\xAFj.exe"},
        {"m\xC5\xAFj.exe", tady + "\\m\xC5\xAFj.exe"},
        {"cizi", jinde + "\\cizi.exe"},
        {"cizi.exe", jinde + "\\cizi.exe"},
        {"..\\na cest\xC4\x9B\\cizi", jinde + "\\cizi.exe"},
        {"nikde", "nikde"},
    };
    for (const auto &p : pripady) {
        const std::string nalez = zapas::najdi_program(p.slovo);
        over(nalez == p.cesta, "the program " + p.slovo + " is found where the console finds it",
             nalez);
    }
    SetCurrentDirectoryW(utf16(slozka).c_str());
}

// Standard output into a file: no console, so plain text and no width.
void konzole() {
    over(!zapas::je_terminal(stdout) && !zapas::umi_barvy(stdout) && zapas::sirka_terminalu() == 0,
         "output into a file is no console: plain text, no width");
}

} // namespace

int main() {
    wchar_t docasne[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, docasne);
    // A folder whose name is not ASCII, as a user's may be.
    const std::string slozka = spoustec::utf8(docasne) + "zapas-windows-test-\xC5\xBElu\xC5\xA5-" +
                               std::to_string(GetCurrentProcessId());
    CreateDirectoryW(utf16(slozka).c_str(), nullptr);
    otisky(slozka);
    soubory(slozka);
    druhy(slozka);
    programy(slozka);
    if (_isatty(_fileno(stdout)) == 0) konzole();
    spoustec::odstran_strom(slozka);
    return selhalo;
}
