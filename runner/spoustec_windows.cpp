// One move of a file-protocol engine (spoustec.h) on Windows: the engine is
// started into a Job Object of its own (proces.h), which stands in for the
// process group: everything it starts is killed with it at the end of the
// move, finished or not. Its output comes through pipes read with overlapped
// I/O, so that one wait takes the engine's end, the limit, the caller's stop
// event and what it prints.
#include "spoustec.h"

#include "proces.h"
#include "siroke_znaky.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>

namespace spoustec {

namespace {

using Hodiny = std::chrono::steady_clock;

HANDLE udalost_zastaveni(int zastav) {
    // The stop event is a handle's value in an int (hlidac.h); -1 is none.
    return zastav == -1 ? nullptr : reinterpret_cast<HANDLE>(static_cast<intptr_t>(zastav));
}

bool nastala(HANDLE udalost) {
    return udalost != nullptr && WaitForSingleObject(udalost, 0) == WAIT_OBJECT_0;
}

// A pipe from the engine whose reading end takes overlapped reads (an
// anonymous pipe takes none): a named pipe of a name of its own, one
// instance, local clients only, its writing end opened at once by us. Our
// writing end stays open until the end of the move, so that the pipe only
// wakes us when the engine prints, never when it closes it: the end of its
// process alone ends the wait.
struct Cteni {
    Handle roura, zapis, udalost;
    OVERLAPPED o{};
    char blok[65536];
    bool ceka = false;  // a read is under way
    bool konec = false; // the pipe failed: nothing more is read
    PosledniSlova *slova = nullptr;

    std::string otevri() {
        static std::atomic<unsigned long> poradi{0};
        const std::wstring jmeno =
            L"\\\\.\\pipe\\gomoku-engine-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(poradi++) + L"-" + std::to_wstring(GetTickCount64());
        roura = Handle(CreateNamedPipeW(
            jmeno.c_str(),
            PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
            sizeof blok, 0, nullptr));
        if (roura.je())
            zapis = Handle(
                CreateFileW(jmeno.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (zapis.je()) udalost = Handle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!udalost.je()) return "cannot make a pipe: " + popis_chyby(GetLastError());
        o.hEvent = udalost.h;
        return "";
    }

    // The read under way, if any, given up and waited for: the buffer and
    // the record of the read must outlive it.
    ~Cteni() {
        if (ceka) {
            DWORD n = 0;
            CancelIoEx(roura.h, &o);
            GetOverlappedResult(roura.h, &o, &n, TRUE);
        }
    }
};

void pridej(Cteni &c, DWORD n, Vysledek &vysledek, size_t mez) {
    if (c.slova) c.slova->pridej(std::string_view(c.blok, n));
    vysledek.delka_vystupu += n;
    if (vysledek.vystup.size() < mez)
        vysledek.vystup.append(c.blok, std::min<size_t>(n, mez - vysledek.vystup.size()));
}

// Keeps the first bytes of what the engine prints, counts the rest: takes
// what the pipe holds now, at most 1 MB a call, so that a process that never
// stops printing cannot keep the caller from its limit, and leaves a read
// under way for what comes next. Its event is set when more may be there at
// once.
void precti_vystup(Cteni &c, Vysledek &vysledek, size_t mez) {
    for (int bloku = 0; bloku < 16 && !c.konec; ++bloku) {
        DWORD n = 0;
        if (!c.ceka && !ReadFile(c.roura.h, c.blok, sizeof c.blok, nullptr, &c.o)) {
            c.ceka = GetLastError() == ERROR_IO_PENDING;
            c.konec = !c.ceka;
            if (c.ceka) return;
        }
        if (!GetOverlappedResult(c.roura.h, &c.o, &n, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE) return;
            c.ceka = false;
            c.konec = true;
            return;
        }
        c.ceka = false;
        pridej(c, n, vysledek, mez);
    }
    if (!c.konec && !c.ceka) SetEvent(c.udalost.h);
}

long zbyva_ms(Hodiny::time_point konec) {
    const auto zbyva = konec - Hodiny::now();
    if (zbyva <= Hodiny::duration::zero()) return 0;
    // Rounded up, so the limit is never cut short.
    return std::chrono::duration_cast<std::chrono::milliseconds>(zbyva +
                                                                 std::chrono::microseconds(999))
        .count();
}

// The working directory made usable and held, and the files of the move
// written into it. Returns "" or the reason.
std::string priprav_adresar(const Zadani &zadani, Slozka &adresar) {
    if (std::string chyba = obnov_adresar(zadani.koren, zadani.adresar); !chyba.empty())
        return chyba;
    if (std::string chyba = adresar.otevri(zadani.adresar); !chyba.empty()) return chyba;
    for (const Soubor &soubor : zadani.soubory)
        if (std::string chyba = prepis(adresar, soubor.jmeno, soubor.obsah); !chyba.empty())
            return chyba;
    return "";
}

// The program as an absolute path: it is started in another directory.
std::string absolutni(std::string &program) {
    const std::wstring w = utf16(program);
    const DWORD delka = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    std::wstring cela(delka, L'\0');
    const DWORD n = delka == 0 ? 0 : GetFullPathNameW(w.c_str(), delka, cela.data(), nullptr);
    if (n == 0 || n >= delka) return "cannot find the program " + program;
    program = utf8(cela.substr(0, n));
    return "";
}

// How the wait for the engine ended.
struct Cekani {
    bool skoncil = false, preruseno = false;
    Hodiny::time_point konec;
};

// Waits for the end, the limit or the caller, reading the output meanwhile.
Cekani cekej(const Zadani &zadani, HANDLE proces, Cteni &vystup, Cteni &chyby, Vysledek &vysledek,
             Hodiny::time_point zacatek) {
    const auto konec_limitu = zacatek + std::chrono::milliseconds(std::max(zadani.limit_ms, 1L));
    const HANDLE stop = udalost_zastaveni(zadani.zastav);
    Cekani c;
    precti_vystup(vystup, vysledek, zadani.mez_vystupu);
    precti_vystup(chyby, vysledek, zadani.mez_vystupu);
    while (!c.skoncil) {
        const long zbyva = zbyva_ms(konec_limitu);
        if (zbyva == 0) break;
        HANDLE cekam[4] = {proces};
        DWORD kolik = 1;
        for (const HANDLE h : {stop, vystup.konec ? nullptr : vystup.udalost.h,
                               chyby.konec ? nullptr : chyby.udalost.h})
            if (h != nullptr) cekam[kolik++] = h;
        if (WaitForMultipleObjects(kolik, cekam, FALSE,
                                   static_cast<DWORD>(std::min(zbyva, 86400000L))) == WAIT_FAILED)
            break;
        precti_vystup(vystup, vysledek, zadani.mez_vystupu);
        precti_vystup(chyby, vysledek, zadani.mez_vystupu);
        if (nastala(stop)) {
            c.preruseno = true;
            break;
        }
        c.skoncil = WaitForSingleObject(proces, 0) == WAIT_OBJECT_0;
    }
    c.konec = Hodiny::now();
    return c;
}

// The numbers Linux gives the signals that Windows' exceptions stand for,
// so that a crash is told alike on both.
constexpr int SIGINT_ = 2, SIGILL_ = 4, SIGTRAP_ = 5, SIGABRT_ = 6, SIGBUS_ = 7, SIGFPE_ = 8,
              SIGSEGV_ = 11;

// Whether an exit code is the status of an exception that ended the process
// (an NTSTATUS of an error, 0xC..., or the breakpoint and misalignment
// warnings), not a code it chose: exit(-1) is 0xFFFFFFFF, no crash.
bool je_pad(DWORD kod) {
    return (kod >> 28) == 0xC || kod == static_cast<DWORD>(STATUS_BREAKPOINT) ||
           kod == static_cast<DWORD>(STATUS_DATATYPE_MISALIGNMENT);
}

int signal_padu(DWORD kod) {
    struct Pad {
        DWORD status;
        int signal;
    };
    static const Pad pady[] = {
        {static_cast<DWORD>(STATUS_ACCESS_VIOLATION), SIGSEGV_},
        {static_cast<DWORD>(STATUS_STACK_OVERFLOW), SIGSEGV_},
        {static_cast<DWORD>(STATUS_IN_PAGE_ERROR), SIGSEGV_},
        {static_cast<DWORD>(STATUS_ARRAY_BOUNDS_EXCEEDED), SIGSEGV_},
        {static_cast<DWORD>(STATUS_ILLEGAL_INSTRUCTION), SIGILL_},
        {static_cast<DWORD>(STATUS_PRIVILEGED_INSTRUCTION), SIGILL_},
        {static_cast<DWORD>(STATUS_INTEGER_DIVIDE_BY_ZERO), SIGFPE_},
        {static_cast<DWORD>(STATUS_INTEGER_OVERFLOW), SIGFPE_},
        {static_cast<DWORD>(STATUS_FLOAT_DIVIDE_BY_ZERO), SIGFPE_},
        {static_cast<DWORD>(STATUS_FLOAT_INVALID_OPERATION), SIGFPE_},
        {static_cast<DWORD>(STATUS_FLOAT_OVERFLOW), SIGFPE_},
        {static_cast<DWORD>(STATUS_FLOAT_UNDERFLOW), SIGFPE_},
        {static_cast<DWORD>(STATUS_FLOAT_INEXACT_RESULT), SIGFPE_},
        {static_cast<DWORD>(STATUS_FLOAT_DENORMAL_OPERAND), SIGFPE_},
        {static_cast<DWORD>(STATUS_FLOAT_STACK_CHECK), SIGFPE_},
        {static_cast<DWORD>(STATUS_BREAKPOINT), SIGTRAP_},
        {static_cast<DWORD>(STATUS_DATATYPE_MISALIGNMENT), SIGBUS_},
        // A failed check of the runtime (a fast fail, abort() in some), a
        // heap found broken: an abort, as glibc ends it.
        {0xC0000409, SIGABRT_},
        {0xC0000374, SIGABRT_},
        {static_cast<DWORD>(STATUS_CONTROL_C_EXIT), SIGINT_},
    };
    for (const Pad &p : pady)
        if (p.status == kod) return p.signal;
    // Another exception: its status itself.
    return static_cast<int>(kod);
}

void urci_konec(Vysledek &vysledek, const Cekani &c, DWORD kod) {
    if (c.preruseno) {
        vysledek.konec = Vysledek::PRERUSEN;
    } else if (!c.skoncil) {
        vysledek.konec = Vysledek::CAS;
    } else if (je_pad(kod)) {
        vysledek.konec = Vysledek::SIGNAL;
        vysledek.signal = signal_padu(kod);
    } else {
        vysledek.konec = Vysledek::SKONCIL;
        vysledek.kod = static_cast<int>(kod);
    }
}

bool stejna(const BY_HANDLE_FILE_INFORMATION &a, const BY_HANDLE_FILE_INFORMATION &b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// The engine's answers read back. Held, its directory could be neither
// removed nor renamed; it is still read only where it stands below the
// root, as a directory.
void precti_odpovedi(const Zadani &zadani, Slozka &adresar, Vysledek &vysledek) {
    BY_HANDLE_FILE_INFORMATION ted, drzena;
    if (!bez_odkazu(zadani.koren, zadani.adresar, ted))
        adresar.h.zavri();
    else if (!GetFileInformationByHandle(adresar.h.h, &drzena) || !stejna(ted, drzena))
        adresar.otevri(zadani.adresar);
    if (!adresar.h.je()) {
        Precteny pryc;
        pryc.stav = Precteny::VADNY;
        pryc.duvod = "cannot be read: its working directory is gone";
        vysledek.tah = vysledek.zprava = pryc;
        return;
    }
    vysledek.tah = precti_soubor(adresar, "tah.dat", zadani.mez_souboru);
    vysledek.zprava = precti_soubor(adresar, "MSG.DAT", zadani.mez_souboru);
}

} // namespace

Vysledek spust_tah(const Zadani &zadani) {
    Vysledek vysledek;
    if (nastala(udalost_zastaveni(zadani.zastav))) {
        vysledek.konec = Vysledek::PRERUSEN;
        return vysledek;
    }
    Slozka adresar;
    std::string program = zadani.program;
    Cteni vystup, chyby;
    chyby.slova = &vysledek.chyby;
    vysledek.duvod = priprav_adresar(zadani, adresar);
    if (vysledek.duvod.empty()) vysledek.duvod = absolutni(program);
    // Opened once for every move, never closed here.
    const HANDLE nula = vysledek.duvod.empty() ? nul(false) : INVALID_HANDLE_VALUE;
    if (vysledek.duvod.empty() && nula == INVALID_HANDLE_VALUE)
        vysledek.duvod = "cannot open NUL: " + popis_chyby(GetLastError());
    if (vysledek.duvod.empty()) vysledek.duvod = vystup.otevri();
    if (vysledek.duvod.empty()) vysledek.duvod = chyby.otevri();
    if (!vysledek.duvod.empty()) return vysledek;

    std::vector<char *> argv{program.data()};
    for (const std::string &a : zadani.argumenty) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    Proces co;
    co.program = program.c_str();
    co.argv = argv.data();
    co.adresar = adresar.cesta.c_str();
    co.vstup = nula;
    co.vystup = vystup.zapis.h;
    co.chyby = chyby.zapis.h;
    co.pamet = zadani.pamet;
    const auto zacatek = Hodiny::now();
    Spusteny spusteny = spust_proces(co);
    if (spusteny.proces == nullptr) {
        vysledek.konec = Vysledek::NESPUSTEN;
        vysledek.duvod = popis_chyby(spusteny.chyba);
        return vysledek;
    }
    const Cekani c = cekej(zadani, spusteny.proces, vystup, chyby, vysledek, zacatek);
    DWORD kod = 0;
    if (c.skoncil) GetExitCodeProcess(spusteny.proces, &kod);
    // The whole job killed, finished or not.
    zavri_spusteny(spusteny);
    vysledek.us = std::chrono::duration_cast<std::chrono::microseconds>(c.konec - zacatek).count();
    // What the job printed before it died; only what is there now.
    precti_vystup(vystup, vysledek, zadani.mez_vystupu);
    precti_vystup(chyby, vysledek, zadani.mez_vystupu);
    urci_konec(vysledek, c, kod);
    if (vysledek.konec != Vysledek::PRERUSEN) precti_odpovedi(zadani, adresar, vysledek);
    return vysledek;
}

} // namespace spoustec
