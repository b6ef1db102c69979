// The brain's process of mozek.h on Windows: started into a job of its own
// (proces.h), its output and error output read through overlapped named
// pipes, so that one wait sees what it wrote, its end and the stop together;
// stopped by suspending every thread of its job, killed with the job.
#include "mozek.h"

#include "proces.h"
#include "siroke_znaky.h"
#include "spoustec.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <tlhelp32.h>
#include <windows.h>

namespace fs = std::filesystem;

namespace spoustec {

namespace {

// One of the brain's outputs, read a block at a time: a read is always
// waiting on it until its end, and its event is raised when the read is done.
struct Cteni {
    HANDLE roura = INVALID_HANDLE_VALUE;
    OVERLAPPED prekryti{};
    char blok[4096];
    bool ceka = false, konec = true;

    Cteni() { prekryti.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Cteni() {
        zavri();
        CloseHandle(prekryti.hEvent);
    }
    void otevri(HANDLE h) {
        roura = h;
        konec = false;
        zacni();
    }
    void zacni() {
        if (konec || ceka) return;
        ResetEvent(prekryti.hEvent);
        // Done at once or pending, it ends with the event raised.
        if (ReadFile(roura, blok, sizeof blok, nullptr, &prekryti) ||
            GetLastError() == ERROR_IO_PENDING)
            ceka = true;
        else
            konec = true;
    }
    // What the read brought, appended; false while it is pending.
    bool vezmi(std::string &kam) {
        if (!ceka) return false;
        DWORD n = 0;
        if (!GetOverlappedResult(roura, &prekryti, &n, FALSE)) {
            if (GetLastError() == ERROR_IO_INCOMPLETE) return false;
            // ERROR_BROKEN_PIPE: every writer is gone.
            ceka = false;
            konec = true;
            return true;
        }
        ceka = false;
        kam.append(blok, n);
        zacni();
        return true;
    }
    void zavri() {
        if (ceka) {
            DWORD n;
            CancelIoEx(roura, &prekryti);
            GetOverlappedResult(roura, &prekryti, &n, TRUE);
            ceka = false;
        }
        if (roura != INVALID_HANDLE_VALUE) CloseHandle(roura);
        roura = INVALID_HANDLE_VALUE;
        konec = true;
    }
};

// A pipe whose reading end, ours, is overlapped: a named pipe of one
// instance, which only we can have opened (a second opener is refused).
bool roura_ke_cteni(HANDLE &cteni, HANDLE &zapis) {
    static std::atomic<unsigned> poradi{0};
    wchar_t jmeno[96];
    std::swprintf(jmeno, 96, L"\\\\.\\pipe\\gomoku-match-%lu-%u", GetCurrentProcessId(), poradi++);
    cteni = CreateNamedPipeW(
        jmeno, PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 65536, 0, nullptr);
    if (cteni == INVALID_HANDLE_VALUE) return false;
    zapis = CreateFileW(jmeno, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (zapis != INVALID_HANDLE_VALUE) return true;
    const DWORD chyba = GetLastError();
    CloseHandle(cteni);
    SetLastError(chyba);
    return false;
}

DWORD ms_do(std::chrono::steady_clock::time_point do_kdy, long long nejvic) {
    const auto zbyva =
        std::chrono::ceil<std::chrono::milliseconds>(do_kdy - std::chrono::steady_clock::now())
            .count();
    return static_cast<DWORD>(std::clamp<long long>(zbyva, 0, nejvic));
}

} // namespace

struct Mozek::Stav {
    Spusteny proces;
    HANDLE do_mozku = INVALID_HANDLE_VALUE;
    Cteni vystup, chyby;
    PosledniSlova slova;
    KonecMozku konec;
    std::vector<HANDLE> uspana; // the threads suspended, to be resumed

    bool skoncil() const { return WaitForSingleObject(proces.proces, 0) == WAIT_OBJECT_0; }
    void zavri_vstup() {
        if (do_mozku != INVALID_HANDLE_VALUE) CloseHandle(do_mozku);
        do_mozku = INVALID_HANDLE_VALUE;
    }
};

const char *const Mozek::USPANI = "its threads suspended";
const char *const Mozek::PROBUZENI = "its threads resumed";

std::string KonecMozku::pricina() const {
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08lX", kod);
    return text;
}

Mozek::Mozek() : stav_(std::make_unique<Stav>()) {}

Mozek::~Mozek() { zabij(); }

std::string Mozek::spust(const std::string &program, const std::vector<std::string> &argumenty,
                         const std::string &kde, long long pamet) {
    Stav &s = *stav_;
    const DWORD druh = GetFileAttributesW(utf16(kde).c_str());
    if (druh == INVALID_FILE_ATTRIBUTES || !(druh & FILE_ATTRIBUTE_DIRECTORY))
        return "its working directory " + bezpecny_text(kde) + ": " +
               popis_chyby(druh == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY);
    HANDLE vstup[2], vystup[2], chyby[2];
    // Its input holds as much as a Linux pipe before a write waits.
    if (!CreatePipe(&vstup[0], &vstup[1], nullptr, 65536)) return popis_chyby(GetLastError());
    if (!roura_ke_cteni(vystup[0], vystup[1])) {
        const DWORD e = GetLastError();
        CloseHandle(vstup[0]), CloseHandle(vstup[1]);
        return popis_chyby(e);
    }
    if (!roura_ke_cteni(chyby[0], chyby[1])) {
        const DWORD e = GetLastError();
        for (HANDLE h : {vstup[0], vstup[1], vystup[0], vystup[1]}) CloseHandle(h);
        return popis_chyby(e);
    }
    std::string cesta = program;
    std::vector<char *> argv{cesta.data()};
    for (const std::string &a : argumenty) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    Proces co;
    co.program = cesta.c_str();
    co.argv = argv.data();
    co.adresar = kde.c_str();
    co.vstup = vstup[0];
    co.vystup = vystup[1];
    co.chyby = chyby[1];
    co.pamet = pamet;
    const Spusteny spusteny = spust_proces(co);
    CloseHandle(vstup[0]), CloseHandle(vystup[1]), CloseHandle(chyby[1]);
    if (spusteny.proces == nullptr) {
        CloseHandle(vstup[1]), CloseHandle(vystup[0]), CloseHandle(chyby[0]);
        const DWORD e = spusteny.chyba;
        const std::string vyznam =
            vyznam_kodu_shellu(e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND  ? 127
                               : e == ERROR_ACCESS_DENIED || e == ERROR_BAD_EXE_FORMAT ? 126
                                                                                       : 0);
        return bezpecny_text(utf8(fs::path(utf16(program)).lexically_normal().wstring())) + ": " +
               popis_chyby(e) + (vyznam.empty() ? "" : " (" + vyznam + ")");
    }
    s.proces = spusteny;
    s.do_mozku = vstup[1];
    s.vystup.otevri(vystup[0]);
    s.chyby.otevri(chyby[0]);
    return "";
}

bool Mozek::bezi() const { return stav_->proces.proces != nullptr; }

bool Mozek::posli(std::string_view data) {
    for (size_t hotovo = 0; hotovo < data.size();) {
        DWORD n = 0;
        const DWORD kus = static_cast<DWORD>(std::min<size_t>(data.size() - hotovo, 1 << 20));
        if (!WriteFile(stav_->do_mozku, data.data() + hotovo, kus, &n, nullptr) || n == 0)
            return false;
        hotovo += n;
    }
    return true;
}

void Mozek::zavri_vstup() { stav_->zavri_vstup(); }

Mozek::Cekani Mozek::cekej(std::string &prijato, Hodiny::time_point do_kdy, int zastav) {
    Stav &s = *stav_;
    if (do_kdy <= Hodiny::now()) return CAS;
    // What it wrote is read even after its end; its end counts even when
    // a child of it keeps the pipe open. The stop ends the wait too, and
    // its error output is taken in meanwhile.
    HANDLE cekani[4] = {s.vystup.prekryti.hEvent, s.proces.proces};
    DWORD pocet = 2;
    if (!s.chyby.konec) cekani[pocet++] = s.chyby.prekryti.hEvent;
    if (zastav >= 0) cekani[pocet++] = reinterpret_cast<HANDLE>(static_cast<intptr_t>(zastav));
    const DWORD w = WaitForMultipleObjects(pocet, cekani, FALSE, ms_do(do_kdy, 1000) + 1);
    if (w == WAIT_FAILED) return KONEC;
    cti_chyby();
    if (zastav >= 0 && WaitForSingleObject(cekani[pocet - 1], 0) == WAIT_OBJECT_0) return ZASTAVENO;
    // What came is looked at before the end that may follow it.
    if (s.vystup.vezmi(prijato)) return DALSI;
    if (s.vystup.konec) return KONEC;
    return s.skoncil() ? KONEC : DALSI;
}

bool Mozek::skoncil_do(Hodiny::time_point do_kdy, int zastav) {
    Stav &s = *stav_;
    HANDLE cekani[2] = {s.proces.proces, reinterpret_cast<HANDLE>(static_cast<intptr_t>(zastav))};
    for (;;) {
        if (s.skoncil()) {
            DWORD kod = 0;
            GetExitCodeProcess(s.proces.proces, &kod);
            // An exception it did not handle ends it with its NTSTATUS.
            s.konec.padl = (kod & 0xC0000000U) == 0xC0000000U;
            s.konec.kod = kod;
            return true;
        }
        if (do_kdy <= Hodiny::now()) return false;
        if (WaitForMultipleObjects(zastav >= 0 ? 2 : 1, cekani, FALSE, ms_do(do_kdy, 86400000L)) ==
            WAIT_OBJECT_0 + 1)
            return false;
    }
}

const KonecMozku &Mozek::konec() const { return stav_->konec; }

void Mozek::uspi() {
    Stav &s = *stav_;
    if (s.proces.uloha == nullptr || !s.uspana.empty()) return;
    // Every thread of every process of its job; a suspend is queued like a
    // signal, and the thread's context read back waits until it holds.
    JOBOBJECT_BASIC_PROCESS_ID_LIST *seznam = nullptr;
    std::vector<char> pamet(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + 1024 * sizeof(ULONG_PTR));
    seznam = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST *>(pamet.data());
    if (!QueryInformationJobObject(s.proces.uloha, JobObjectBasicProcessIdList, seznam,
                                   static_cast<DWORD>(pamet.size()), nullptr) &&
        GetLastError() != ERROR_MORE_DATA)
        return;
    std::vector<DWORD> procesy(seznam->ProcessIdList,
                               seznam->ProcessIdList + seznam->NumberOfProcessIdsInList);
    const HANDLE snimek = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snimek == INVALID_HANDLE_VALUE) return;
    THREADENTRY32 vlakno{};
    vlakno.dwSize = sizeof vlakno;
    for (BOOL dalsi = Thread32First(snimek, &vlakno); dalsi;
         dalsi = Thread32Next(snimek, &vlakno)) {
        if (std::find(procesy.begin(), procesy.end(), vlakno.th32OwnerProcessID) == procesy.end())
            continue;
        const HANDLE h =
            OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, vlakno.th32ThreadID);
        if (h == nullptr) continue;
        if (SuspendThread(h) == static_cast<DWORD>(-1)) {
            CloseHandle(h);
            continue;
        }
        CONTEXT stav{};
        stav.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(h, &stav);
        s.uspana.push_back(h);
    }
    CloseHandle(snimek);
}

void Mozek::probud() {
    for (HANDLE h : stav_->uspana) {
        ResumeThread(h);
        CloseHandle(h);
    }
    stav_->uspana.clear();
}

void Mozek::cti_chyby() {
    Stav &s = *stav_;
    // At most 1 MB a call, as on POSIX.
    std::string kus;
    for (int bloku = 0; bloku < 256 && s.chyby.vezmi(kus); ++bloku) {
        s.slova.pridej(kus);
        kus.clear();
    }
}

const PosledniSlova &Mozek::slova() const { return stav_->slova; }

void Mozek::zabij() {
    Stav &s = *stav_;
    if (s.proces.proces == nullptr) return;
    probud();
    zavri_spusteny(s.proces);
    // Every writer is gone with the job: what they wrote is there to read.
    for (int bloku = 0; bloku < 256 && !s.chyby.konec; ++bloku) {
        WaitForSingleObject(s.chyby.prekryti.hEvent, 100);
        std::string kus;
        if (!s.chyby.vezmi(kus)) break;
        s.slova.pridej(kus);
    }
    s.zavri_vstup();
    s.vystup.zavri();
    s.chyby.zavri();
}

} // namespace spoustec
