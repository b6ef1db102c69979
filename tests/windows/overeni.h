// What the Windows test programs share: one line a case ("ok NAME" or
// "FAIL NAME: why"), counted for the exit code, and the small file and
// system helpers each of them needs.
#pragma once

#include "siroke_znaky.h"

#include <windows.h>

#include <cstdio>
#include <string>

inline int selhalo = 0;

inline void over(bool plati, const std::string &pripad, const std::string &popis = "") {
    std::printf("%s %s%s%s\n", plati ? "ok" : "FAIL", pripad.c_str(),
                plati || popis.empty() ? "" : ": ", plati ? "" : popis.c_str());
    std::fflush(stdout);
    if (!plati) ++selhalo;
}

// Wine shows some of Windows' guarantees only in part (a job's memory
// limit, links, permissions): those cases are skipped there.
inline bool pod_wine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

inline void zapis(const std::string &cesta, const std::string &obsah) {
    const HANDLE h = CreateFileW(spoustec::utf16(cesta).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD n = 0;
    WriteFile(h, obsah.data(), static_cast<DWORD>(obsah.size()), &n, nullptr);
    CloseHandle(h);
}
