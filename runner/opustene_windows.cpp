// Working directories and half-written files that say whose they are
// (opustene.h) on Windows: <start> is the owner's creation time, as
// GetProcessTimes gives it (100 ns since 1601), which a process id reused
// later does not share; "of this user" is owned by the owner our own files
// get.
#include "opustene.h"

#include "hygiena.h"
#include "opustene_jmena.h"
#include "siroke_znaky.h"

#include <aclapi.h>
#include <cerrno>
#include <direct.h>
#include <mutex>
#include <random>
#include <vector>

namespace spoustec {

namespace {

// Said of a process that runs but will not tell when it started (another
// user's): nothing of it is swept.
constexpr unsigned long long NEZNAMY = ~0ULL;

unsigned long long cas(const FILETIME &f) {
    return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
}

// The creation time of the running process pid; 0 when no such process runs.
unsigned long long zacatek_procesu(DWORD pid) {
    const Handle h(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!h.je()) return GetLastError() == ERROR_ACCESS_DENIED ? NEZNAMY : 0;
    FILETIME vznik, konec, jadro, uzivatel;
    DWORD kod = 0;
    if (!GetProcessTimes(h.h, &vznik, &konec, &jadro, &uzivatel) || !GetExitCodeProcess(h.h, &kod))
        return NEZNAMY;
    // Ended, though a handle keeps its record.
    if (kod != STILL_ACTIVE) return 0;
    return cas(vznik);
}

unsigned long long muj_zacatek() {
    FILETIME vznik, konec, jadro, uzivatel;
    if (!GetProcessTimes(GetCurrentProcess(), &vznik, &konec, &jadro, &uzivatel)) return 0;
    return cas(vznik);
}

bool bezi(long pid, unsigned long long zacatek) {
    const unsigned long long ted = zacatek_procesu(static_cast<DWORD>(pid));
    return ted == zacatek || ted == NEZNAMY;
}

bool je_nas(PSID vlastnik) {
    for (const std::vector<unsigned char> &sid : nasi_vlastnici())
        if (vlastnik != nullptr && EqualSid(vlastnik, const_cast<unsigned char *>(sid.data())))
            return true;
    return false;
}

// Whether what stands at the path (the name itself, a link not followed) is
// owned by us.
bool moje(const std::string &cesta) {
    const Handle h(CreateFileW(utf16(cesta).c_str(), READ_CONTROL,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    PSID vlastnik = nullptr;
    PSECURITY_DESCRIPTOR popis = nullptr;
    if (!h.je() || GetSecurityInfo(h.h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &vlastnik,
                                   nullptr, nullptr, nullptr, &popis) != ERROR_SUCCESS)
        return false;
    const bool je = je_nas(vlastnik);
    LocalFree(popis);
    return je;
}

std::string spoj(const std::string &misto, const std::string &jmeno) {
    if (!misto.empty() && (misto.back() == '\\' || misto.back() == '/')) return misto + jmeno;
    return misto + "\\" + jmeno;
}

// What stands in the folder: its names (UTF-8) and attributes.
std::vector<std::pair<std::string, DWORD>> polozky(const std::string &slozka) {
    std::vector<std::pair<std::string, DWORD>> vysledek;
    WIN32_FIND_DATAW polozka;
    const HANDLE hledani = FindFirstFileExW(utf16(spoj(slozka, "*")).c_str(), FindExInfoBasic,
                                            &polozka, FindExSearchNameMatch, nullptr, 0);
    if (hledani == INVALID_HANDLE_VALUE) return vysledek;
    do vysledek.emplace_back(utf8(polozka.cFileName), polozka.dwFileAttributes);
    while (FindNextFileW(hledani, &polozka));
    FindClose(hledani);
    return vysledek;
}

std::string nahodna_pripona() {
    static std::mutex zamek;
    static std::mt19937_64 nahoda = [] {
        std::random_device zdroj;
        return std::mt19937_64((static_cast<unsigned long long>(zdroj()) << 32) ^ zdroj() ^
                               GetTickCount64());
    }();
    static const char znaky[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::lock_guard<std::mutex> drzim(zamek);
    std::string pripona(6, 'X');
    for (char &c : pripona) c = znaky[nahoda() % (sizeof znaky - 1)];
    return pripona;
}

std::string jmeno_stroje() {
    wchar_t jmeno[256] = {};
    DWORD delka = 255;
    if (!GetComputerNameExW(ComputerNameDnsHostname, jmeno, &delka) || delka == 0)
        return "localhost";
    std::string text = utf8(std::wstring(jmeno, delka));
    // Only what a file name holds well: a host name is letters, digits, '-', '.'.
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x21 ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    return text;
}

} // namespace

std::string novy_adresar(const std::string &misto, const std::string &predpona, int &chyba) {
    static const unsigned long long zacatek = muj_zacatek();
    const std::string zaklad = spoj(misto, predpona + "-" + std::to_string(GetCurrentProcessId()) +
                                               "-" + std::to_string(zacatek) + "-");
    for (int pokus = 0; pokus < 100; ++pokus) {
        const std::string cesta = zaklad + nahodna_pripona();
        // The folder for temporary files is the user's own: what is made in
        // it inherits its permissions.
        if (_wmkdir(utf16(cesta).c_str()) == 0) return cesta;
        if (errno != EEXIST) break;
    }
    chyba = errno;
    return "";
}

std::string znacka_zapisu() {
    static const std::string znacka = jmeno_stroje() + "-" + std::to_string(GetCurrentProcessId()) +
                                      "-" + std::to_string(muj_zacatek());
    return znacka;
}

size_t uklid_rozepsane(const std::string &slozka) {
    const std::string stroj = jmeno_stroje();
    size_t odstraneno = 0;
    for (const auto &[jmeno, atributy] : polozky(slozka)) {
        long pid;
        unsigned long long zacatek;
        if (!pisatel(jmeno, stroj, pid, zacatek) ||
            (atributy & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        const std::string cesta = spoj(slozka, jmeno);
        if (!moje(cesta) || bezi(pid, zacatek)) continue;
        odstraneno += DeleteFileW(utf16(cesta).c_str()) != 0;
    }
    return odstraneno;
}

size_t uklid_opustene(const std::string &misto, const std::string &predpona) {
    size_t odstraneno = 0;
    for (const auto &[jmeno, atributy] : polozky(misto)) {
        long pid;
        unsigned long long zacatek;
        if (!vlastnik(jmeno.c_str(), predpona, pid, zacatek) ||
            (atributy & FILE_ATTRIBUTE_DIRECTORY) == 0 || (atributy & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::string cesta = spoj(misto, jmeno);
        if (!moje(cesta) || bezi(pid, zacatek)) continue;
        odstraneno += odstran_strom(cesta);
    }
    return odstraneno;
}

} // namespace spoustec
