// The child the Windows process tests start: it tells what it got (its
// arguments, its directory, a handle) or does what a hostile engine does
// (starts a child that lingers, breaks away from its job, takes memory,
// crashes), or plays a brain's part (echoes its input, answers and ends at
// once, counts on), and says so on its standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

std::string utf8(const wchar_t *text) {
    const int delka = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string vysledek(static_cast<size_t>(delka), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, vysledek.data(), delka, nullptr, nullptr);
    vysledek.pop_back();
    return vysledek;
}

// Every argument as its length and its bytes, so that a blank or an empty
// one shows; first as the C runtime split them, then as the system does.
void argumenty(int argc, wchar_t **argv) {
    std::printf("%d\n", argc - 2);
    for (int i = 2; i < argc; ++i) {
        const std::string a = utf8(argv[i]);
        std::printf("%zu:%s\n", a.size(), a.c_str());
    }
    int pocet = 0;
    wchar_t **systemove = CommandLineToArgvW(GetCommandLineW(), &pocet);
    std::printf("%d\n", pocet - 2);
    for (int i = 2; i < pocet; ++i) {
        const std::string a = utf8(systemove[i]);
        std::printf("%zu:%s\n", a.size(), a.c_str());
    }
    LocalFree(systemove);
}

// A copy of itself that sleeps, started in the job or breaking away; its pid.
int vnuk(bool utect) {
    wchar_t sam[4096];
    GetModuleFileNameW(nullptr, sam, 4096);
    std::wstring radka = L"\"" + std::wstring(sam) + L"\" spi";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(sam, radka.data(), nullptr, nullptr, FALSE,
                        utect ? CREATE_BREAKAWAY_FROM_JOB : 0, nullptr, nullptr, &start, &info)) {
        std::printf("refused %lu\n", GetLastError());
        return 0;
    }
    std::printf("%lu\n", info.dwProcessId);
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    // Line ends as written, not CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::wstring co = argc > 1 ? argv[1] : L"";
    if (co == L"argumenty") argumenty(argc, argv);
    if (co == L"adresar") {
        wchar_t kde[4096];
        GetCurrentDirectoryW(4096, kde);
        std::printf("%s\n", utf8(kde).c_str());
    }
    if (co == L"zdedene" && argc > 2) {
        // A handle value of the parent's: open here only if it was inherited.
        const auto h = reinterpret_cast<HANDLE>(std::wcstoull(argv[2], nullptr, 10));
        DWORD priznaky = 0;
        std::printf("%s\n", GetHandleInformation(h, &priznaky) ? "inherited" : "not inherited");
    }
    if (co == L"vnuk") return vnuk(false);
    if (co == L"utec") return vnuk(true);
    if (co == L"spi") Sleep(INFINITE);
    if (co == L"pamet" && argc > 2) {
        const SIZE_T bajtu = std::wcstoull(argv[2], nullptr, 10);
        void *p = VirtualAlloc(nullptr, bajtu, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        std::printf("%s\n", p != nullptr ? "allocated" : "refused");
    }
    if (co == L"ozvena") {
        // A brain's loop: every line back, until END.
        char radek[4096];
        while (std::fgets(radek, sizeof radek, stdin) != nullptr &&
               std::strcmp(radek, "END\n") != 0) {
            std::fputs(radek, stdout);
            std::fflush(stdout);
        }
        return 0;
    }
    if (co == L"rekni") {
        // An answer and the end at once: the answer must not be lost.
        std::fputs("OK\n", stdout);
        std::fflush(stdout);
        std::fputs("last words\n", stderr);
        return 7;
    }
    if (co == L"pocitej")
        for (int i = 0;; ++i) {
            std::printf("%d\n", i);
            std::fflush(stdout);
            Sleep(10);
        }
    if (co == L"rezim") std::printf("%u\n", GetErrorMode());
    if (co == L"pad") {
        std::fflush(stdout);
        volatile int *nic = nullptr;
        *nic = 1;
    }
    return 0;
}
