// The start of proces.h on Windows.
#include "proces.h"

#include "siroke_znaky.h"

#include <mutex>
#include <vector>

namespace spoustec {

namespace {

// Backslashes count only before a quote (or the closing quote): there they
// are doubled, and a quote of the argument gets one more.
void pripoj_argument(std::string &radka, const std::string &argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        radka += argument;
        return;
    }
    radka += '"';
    size_t lomitek = 0;
    for (const char znak : argument) {
        if (znak == '\\') {
            ++lomitek;
            continue;
        }
        radka.append(znak == '"' ? 2 * lomitek + 1 : lomitek, '\\');
        radka += znak;
        lomitek = 0;
    }
    radka.append(2 * lomitek, '\\');
    radka += '"';
}

// No dialog box for a crash or a missing disk, in us or in what we start
// (the mode is inherited); set once, as the first start comes.
void bez_dialogu() {
    static std::once_flag jednou;
    std::call_once(jednou, [] {
        SetErrorMode(GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX |
                     SEM_NOOPENFILEERRORBOX);
    });
}

// A job that kills all it holds when its last handle closes, lets nothing
// break away, ends a crashing process at once, and holds the memory limit.
HANDLE nova_uloha(long long pamet) {
    HANDLE uloha = CreateJobObjectW(nullptr, nullptr);
    if (uloha == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION meze{};
    meze.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (pamet > 0) {
        // Each process and all of them together: what it starts shares its limit.
        meze.BasicLimitInformation.LimitFlags |=
            JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_JOB_MEMORY;
        meze.ProcessMemoryLimit = static_cast<SIZE_T>(pamet);
        meze.JobMemoryLimit = static_cast<SIZE_T>(pamet);
    }
    if (!SetInformationJobObject(uloha, JobObjectExtendedLimitInformation, &meze, sizeof meze)) {
        const DWORD chyba = GetLastError();
        CloseHandle(uloha);
        SetLastError(chyba);
        return nullptr;
    }
    return uloha;
}

// Inheritable copies of the three handles, for the list of the start alone:
// every start of ours names what it hands over, so no other start catches
// them meanwhile.
struct Dedene {
    HANDLE h[3] = {nullptr, nullptr, nullptr};
    ~Dedene() {
        for (HANDLE kopie : h)
            if (kopie != nullptr) CloseHandle(kopie);
    }
    bool priprav(const Proces &p) {
        const HANDLE puvodni[3] = {p.vstup, p.vystup, p.chyby};
        for (int i = 0; i < 3; ++i)
            if (!DuplicateHandle(GetCurrentProcess(), puvodni[i], GetCurrentProcess(), &h[i], 0,
                                 TRUE, DUPLICATE_SAME_ACCESS)) {
                h[i] = nullptr;
                return false;
            }
        return true;
    }
};

// The start itself, suspended, with the list of handles it inherits.
bool vytvor(const Proces &p, Dedene &dedene, PROCESS_INFORMATION &info) {
    SIZE_T velikost = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &velikost);
    std::vector<char> pamet_seznamu(velikost);
    auto *seznam = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(pamet_seznamu.data());
    if (!InitializeProcThreadAttributeList(seznam, 1, 0, &velikost)) return false;
    const bool hotovo = [&] {
        if (!UpdateProcThreadAttribute(seznam, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, dedene.h,
                                       sizeof dedene.h, nullptr, nullptr))
            return false;
        STARTUPINFOEXW start{};
        start.StartupInfo.cb = sizeof start;
        start.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        start.StartupInfo.hStdInput = dedene.h[0];
        start.StartupInfo.hStdOutput = dedene.h[1];
        start.StartupInfo.hStdError = dedene.h[2];
        start.lpAttributeList = seznam;
        char *const sam[] = {const_cast<char *>(p.program), nullptr};
        std::wstring radka = utf16(prikazova_radka(p.argv != nullptr ? p.argv : sam));
        const std::wstring program = utf16(p.program);
        const std::wstring adresar = p.adresar != nullptr ? utf16(p.adresar) : std::wstring();
        return CreateProcessW(program.c_str(), radka.data(), nullptr, nullptr, TRUE,
                              CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW |
                                  EXTENDED_STARTUPINFO_PRESENT,
                              nullptr, adresar.empty() ? nullptr : adresar.c_str(),
                              &start.StartupInfo, &info) != 0;
    }();
    const DWORD chyba = GetLastError();
    DeleteProcThreadAttributeList(seznam);
    SetLastError(chyba);
    return hotovo;
}

// Wine now and then loses a new process while it sets it up (the child gone
// before it ran a single instruction of its program), and reports it as
// ERROR_INTERNAL_ERROR: nothing of the program ran, so a start again is safe.
bool vytvor_znovu(const Proces &p, Dedene &dedene, PROCESS_INFORMATION &info) {
    for (int pokus = 1;; ++pokus) {
        if (vytvor(p, dedene, info)) return true;
        if (GetLastError() != ERROR_INTERNAL_ERROR || pokus == 3) return false;
        Sleep(10);
    }
}

HANDLE otevri_nul(bool zapis) {
    return CreateFileW(L"NUL", zapis ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

} // namespace

std::string prikazova_radka(char *const *argv) {
    std::string radka;
    for (char *const *a = argv; *a != nullptr; ++a) {
        if (a != argv) radka += ' ';
        pripoj_argument(radka, *a);
    }
    return radka;
}

Spusteny spust_proces(const Proces &proces) {
    Spusteny spusteny;
    bez_dialogu();
    Dedene dedene;
    HANDLE uloha = nova_uloha(proces.pamet);
    PROCESS_INFORMATION info{};
    if (uloha == nullptr || !dedene.priprav(proces) || !vytvor_znovu(proces, dedene, info)) {
        spusteny.chyba = GetLastError();
        if (uloha != nullptr) CloseHandle(uloha);
        return spusteny;
    }
    // In its job before its first instruction, or not at all.
    if (!AssignProcessToJobObject(uloha, info.hProcess)) {
        spusteny.chyba = GetLastError();
        TerminateProcess(info.hProcess, 1);
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        CloseHandle(uloha);
        return spusteny;
    }
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    spusteny.proces = info.hProcess;
    spusteny.uloha = uloha;
    spusteny.pid = info.dwProcessId;
    return spusteny;
}

void zavri_spusteny(Spusteny &spusteny) {
    if (spusteny.uloha != nullptr) {
        TerminateJobObject(spusteny.uloha, 1);
        CloseHandle(spusteny.uloha);
    }
    if (spusteny.proces != nullptr) {
        // Its end follows the kill at once; a bound all the same, so that no
        // process the system is slow to end can hold us.
        WaitForSingleObject(spusteny.proces, 10000);
        CloseHandle(spusteny.proces);
    }
    spusteny.uloha = spusteny.proces = nullptr;
    spusteny.pid = 0;
}

bool roura(HANDLE konce[2]) { return CreatePipe(&konce[0], &konce[1], nullptr, 0) != 0; }

HANDLE nul(bool zapis) {
    static const HANDLE cteni = otevri_nul(false), psani = otevri_nul(true);
    return zapis ? psani : cteni;
}

std::string popis_chyby(DWORD kod) {
    wchar_t *text = nullptr;
    const DWORD delka = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, kod, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::string popis = delka > 0 ? utf8(std::wstring(text, delka)) : std::string();
    LocalFree(text);
    // Without the line end and the full stop, as strerror says it.
    while (!popis.empty() && (popis.back() == '\n' || popis.back() == '\r' || popis.back() == ' ' ||
                              popis.back() == '.'))
        popis.pop_back();
    return popis.empty() ? "error " + std::to_string(kod) : popis;
}

} // namespace spoustec
