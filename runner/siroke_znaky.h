// Windows' own calls take UTF-16; every string of ours is UTF-8 (paths,
// command lines, what an engine printed). The conversions at that border,
// written once (Windows only).
#pragma once

#ifdef _WIN32

#include <string>
#include <windows.h>

namespace spoustec {

// UTF-8 to UTF-16; a byte that is not UTF-8 becomes U+FFFD, as the system
// converts it.
inline std::wstring utf16(const std::string &text) {
    if (text.empty()) return {};
    const int delka =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring vysledek(static_cast<size_t>(delka), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), vysledek.data(),
                        delka);
    return vysledek;
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
inline std::string utf8(const std::wstring &text) {
    if (text.empty()) return {};
    const int delka = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string vysledek(static_cast<size_t>(delka), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), vysledek.data(),
                        delka, nullptr, nullptr);
    return vysledek;
}

} // namespace spoustec

#endif
