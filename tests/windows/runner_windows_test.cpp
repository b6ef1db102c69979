// The runner on Windows, run under Wine or Windows. The start of an engine's
// process (proces.h): the arguments and the working directory arrive as
// given, nothing but the three handles is inherited, the job holds and kills
// all the engine starts, lets nothing break away, holds the memory limit, and
// a crash ends without a dialog box. A brain's process (mozek.h): what it
// is sent and what it answers, its deadline, the stop, its end and how, its
// last words, its stop while the opponent thinks, its kill with its job. The
// watcher (hlidac.h): Ctrl-C and
// Ctrl-Break raise the stop event with their cause, and reach no engine.
// Prints one line a case; the exit code is the number of failures.
#include "hlidac.h"
#include "mozek.h"
#include "overeni.h"
#include "proces.h"
#include "siroke_znaky.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string dite() {
    wchar_t cesta[4096];
    GetModuleFileNameW(nullptr, cesta, 4096);
    std::wstring kde(cesta);
    return spoustec::utf8(kde.substr(0, kde.find_last_of(L'\\') + 1) + L"proces-dite.exe");
}

// A started child with its standard output in a pipe.
struct Beh {
    spoustec::Spusteny s;
    HANDLE vystup = nullptr;
    ~Beh() {
        spoustec::zavri_spusteny(s);
        if (vystup != nullptr) CloseHandle(vystup);
    }
    // Up to its end, or up to the first line end when radek.
    std::string cti(bool radek = false) const {
        std::string text;
        char znak;
        DWORD n = 0;
        while (ReadFile(vystup, &znak, 1, &n, nullptr) && n == 1) {
            if (radek && znak == '\n') break;
            text += znak;
        }
        return text;
    }
};

void spust(Beh &beh, std::vector<std::string> argumenty, const std::string &adresar = "",
           long pamet = 0) {
    const std::string program = dite();
    argumenty.insert(argumenty.begin(), program);
    std::vector<char *> argv;
    for (std::string &a : argumenty) argv.push_back(a.data());
    argv.push_back(nullptr);
    HANDLE roura[2];
    spoustec::roura(roura);
    spoustec::Proces co;
    co.program = program.c_str();
    co.argv = argv.data();
    co.adresar = adresar.empty() ? nullptr : adresar.c_str();
    co.vstup = spoustec::nul(false);
    co.vystup = roura[1];
    co.chyby = spoustec::nul(true);
    co.pamet = pamet;
    beh.s = spoustec::spust_proces(co);
    CloseHandle(roura[1]);
    beh.vystup = roura[0];
}

// The C runtime's parser and the system's both give back what was sent.
void argumenty() {
    const std::vector<std::vector<std::string>> pripady = {
        {"plain"},
        {"with space"},
        {""},
        {"quote\"inside"},
        {"back\\slash"},
        {"trailing\\"},
        {"space and trailing\\"},
        {"\\\"", "\\\\\""},
        {"tab\there", "two  spaces"},
        {"a", "b c", "", "d\"e", "\"\""},
        {"\xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88"},
    };
    for (const auto &pripad : pripady) {
        std::vector<std::string> argv{"argumenty"};
        argv.insert(argv.end(), pripad.begin(), pripad.end());
        Beh beh;
        spust(beh, argv);
        std::string cekane = std::to_string(pripad.size()) + "\n";
        for (const std::string &a : pripad) cekane += std::to_string(a.size()) + ":" + a + "\n";
        const std::string vystup = beh.cti();
        std::string jmeno = "arguments";
        for (const std::string &a : pripad) jmeno += " [" + a + "]";
        over(vystup == cekane + cekane, jmeno, vystup);
    }
}

// The command line itself, by the documented rules of the C runtime.
void prikazove_radky() {
    const struct {
        std::vector<std::string> argv;
        std::string radka;
    } pripady[] = {
        {{"p", "a b"}, "p \"a b\""},
        {{"p", "x\\\\"}, "p x\\\\"},
        {{"p", "x y\\"}, "p \"x y\\\\\""},
        {{"p", "\""}, "p \"\\\"\""},
        {{"p", "a\\\"b"}, "p \"a\\\\\\\"b\""},
        {{"p", ""}, "p \"\""},
        {{"C:\\Program Files\\e.exe"}, "\"C:\\Program Files\\e.exe\""},
    };
    for (auto pripad : pripady) {
        std::vector<char *> argv;
        for (std::string &a : pripad.argv) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string radka = spoustec::prikazova_radka(argv.data());
        over(radka == pripad.radka, "command line " + pripad.radka, radka);
    }
}

void adresar() {
    wchar_t docasne[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, docasne);
    const std::string kde = spoustec::utf8(docasne) + "proces test \xc5\xbelu\xc5\xa5" +
                            std::to_string(GetCurrentProcessId());
    CreateDirectoryW(spoustec::utf16(kde).c_str(), nullptr);
    {
        Beh beh;
        spust(beh, {"adresar"}, kde);
        const std::string vystup = beh.cti(true);
        over(vystup == kde, "working directory " + kde, vystup);
    }
    RemoveDirectoryW(spoustec::utf16(kde).c_str());
}

// An inheritable event of ours: the child sets it if it got it.
void zdedene() {
    SECURITY_ATTRIBUTES dedit{sizeof dedit, nullptr, TRUE};
    HANDLE udalost = CreateEventW(&dedit, TRUE, FALSE, nullptr);
    {
        Beh beh;
        spust(beh, {"zdedene", std::to_string(reinterpret_cast<uintptr_t>(udalost))});
        beh.cti();
    }
    over(WaitForSingleObject(udalost, 0) == WAIT_TIMEOUT, "only the standard handles inherited");
    CloseHandle(udalost);
}

// What the child started dies with the job: killed, or its last handle closed.
void uloha() {
    for (const bool jen_zavrit : {false, true}) {
        Beh beh;
        spust(beh, {"vnuk"});
        const DWORD pid = static_cast<DWORD>(std::stoul("0" + beh.cti(true)));
        HANDLE vnuk = OpenProcess(SYNCHRONIZE, FALSE, pid);
        const std::string pripad = jen_zavrit ? "the job's last handle closed" : "the job killed";
        if (vnuk == nullptr) {
            over(false, pripad, "no grandchild");
            continue;
        }
        if (jen_zavrit) {
            CloseHandle(beh.s.uloha);
            beh.s.uloha = nullptr;
            over(WaitForSingleObject(beh.s.proces, 5000) == WAIT_OBJECT_0, pripad + ": the child");
        } else {
            spoustec::zavri_spusteny(beh.s);
        }
        over(WaitForSingleObject(vnuk, 5000) == WAIT_OBJECT_0, pripad + ": its child");
        CloseHandle(vnuk);
    }
    Beh beh;
    spust(beh, {"utec"});
    const std::string vystup = beh.cti(true);
    over(vystup.rfind("refused", 0) == 0, "no breakaway from the job", vystup);
}

void pamet() {
    const long mez = 64L << 20;
    for (const long limit : {0L, mez}) {
        Beh beh;
        spust(beh, {"pamet", std::to_string(4 * mez)}, "", limit);
        const std::string vystup = beh.cti(true);
        if (limit > 0 && pod_wine()) {
            std::printf("skip the memory limit: Wine does not enforce it (%s)\n", vystup.c_str());
            continue;
        }
        over(vystup == (limit > 0 ? "refused" : "allocated"),
             "256 MB committed under a limit of " + std::to_string(limit >> 20) + " MB", vystup);
    }
}

void rezim() {
    Beh beh;
    spust(beh, {"rezim"});
    std::printf("child's error mode %s, ours %u\n", beh.cti(true).c_str(), GetErrorMode());
}

void pad() {
    Beh beh;
    spust(beh, {"pad"});
    const bool skoncil = WaitForSingleObject(beh.s.proces, 10000) == WAIT_OBJECT_0;
    DWORD kod = 0;
    GetExitCodeProcess(beh.s.proces, &kod);
    over(skoncil, "a crash ends without a dialog box");
    over(kod == 0xC0000005, "a crash's exit code is its exception", std::to_string(kod));
}

void chybi() {
    spoustec::Proces co;
    const std::string program = dite() + ".none.exe";
    co.program = program.c_str();
    co.vstup = co.vystup = co.chyby = spoustec::nul(false);
    const spoustec::Spusteny s = spoustec::spust_proces(co);
    over(s.proces == nullptr && s.uloha == nullptr && s.chyba == ERROR_FILE_NOT_FOUND,
         "a missing program", spoustec::popis_chyby(s.chyba));
}

// The wait for the stop: it lasts its time when nothing is raised, and ends
// when the event is raised.
void cekani_na_zastaveni() {
    const HANDLE udalost = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const int zastav = static_cast<int>(reinterpret_cast<intptr_t>(udalost));
    const auto zacatek = std::chrono::steady_clock::now();
    const bool vcas = spoustec::zastaveno_do(zastav, 200);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - zacatek)
                        .count();
    over(!vcas && ms >= 190, "no stop: the wait lasts its 200 ms", std::to_string(ms));
    over(!spoustec::zastaveno_do(-1, 10), "no event: no stop");
    spoustec::pridej_udalost(zastav);
    over(spoustec::zastaveno_do(zastav, 0), "the stop raised: seen at once");
    spoustec::vyber_udalosti(zastav);
    over(!spoustec::zastaveno_do(zastav, 0), "the stop taken: not seen");
    CloseHandle(udalost);
}

// Ctrl-C and Ctrl-Break sent to our console's process group: each stops the
// run with its cause (the first stays), and an engine running in its own
// group goes on.
void ctrl_c(spoustec::Hlidac &hlidac) {
    Beh beh;
    spust(beh, {"spi"});
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        std::printf("skip Ctrl-C: no console to send it in (error %lu)\n", GetLastError());
        return;
    }
    over(spoustec::zastaveno_do(hlidac.zastav(), 5000), "Ctrl-C raises the stop");
    over(hlidac.signal() == SIGINT, "Ctrl-C is taken as SIGINT", std::to_string(hlidac.signal()));
    GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, 0);
    Sleep(200);
    over(hlidac.signal() == SIGINT, "the first cause stays", std::to_string(hlidac.signal()));
    over(WaitForSingleObject(beh.s.proces, 0) == WAIT_TIMEOUT, "the engine is not stopped");
}

std::string docasna_slozka() {
    wchar_t docasne[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, docasne);
    return spoustec::utf8(docasne);
}

using Hodiny = std::chrono::steady_clock;

Hodiny::time_point za(long ms) { return Hodiny::now() + std::chrono::milliseconds(ms); }

// Its output until it holds text or the wait ends otherwise.
spoustec::Mozek::Cekani cti_do(spoustec::Mozek &mozek, std::string &prijato,
                               const std::string &text, long ms, int zastav = -1) {
    const auto do_kdy = za(ms);
    for (;;) {
        const auto c = mozek.cekej(prijato, do_kdy, zastav);
        if (c != spoustec::Mozek::DALSI || prijato.find(text) != std::string::npos) return c;
    }
}

void mozek_odpovida() {
    spoustec::Mozek mozek;
    const std::string chyba = mozek.spust(dite(), {"ozvena"}, docasna_slozka(), 0);
    over(chyba.empty() && mozek.bezi(), "a brain started", chyba);
    std::string prijato;
    over(mozek.posli("START 20\nINFO x\n"), "a brain sent its commands");
    const auto c = cti_do(mozek, prijato, "INFO x\n", 5000);
    over(c == spoustec::Mozek::DALSI && prijato == "START 20\nINFO x\n", "its answer read",
         prijato);
    // Nothing more comes: the wait lasts to its deadline.
    const auto zacatek = Hodiny::now();
    const auto cas = cti_do(mozek, prijato, "never", 300);
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Hodiny::now() - zacatek).count());
    over(cas == spoustec::Mozek::CAS && ms >= 290 && ms < 2000, "silence: the wait ends on time",
         std::to_string(ms) + " ms");
    // The stop ends the wait at once.
    const HANDLE udalost = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    const int zastav = static_cast<int>(reinterpret_cast<intptr_t>(udalost));
    over(cti_do(mozek, prijato, "never", 5000, zastav) == spoustec::Mozek::ZASTAVENO,
         "the stop ends the wait");
    over(!mozek.skoncil_do(za(5000), zastav), "the stop ends the wait for its end");
    CloseHandle(udalost);
    // END: it ends by itself, with its exit code.
    mozek.posli("END\n");
    mozek.zavri_vstup();
    over(mozek.skoncil_do(za(5000), -1) && !mozek.konec().padl && mozek.konec().kod == 0,
         "END: it exits with 0", std::to_string(mozek.konec().kod));
    mozek.zabij();
    over(!mozek.bezi(), "killed, it no longer runs");
}

// An answer written just before its end is read before the end is seen.
void mozek_konci() {
    for (int kolo = 0; kolo < 20; ++kolo) {
        spoustec::Mozek mozek;
        mozek.spust(dite(), {"rekni"}, docasna_slozka(), 0);
        // As the player reads: a line is looked for after each wait that
        // did not end, so the answer must come before the end.
        std::string prijato;
        const auto odpoved = cti_do(mozek, prijato, "OK\n", 5000);
        const auto c = cti_do(mozek, prijato, "never", 5000);
        mozek.cti_chyby();
        const bool plati = odpoved == spoustec::Mozek::DALSI && c == spoustec::Mozek::KONEC &&
                           prijato == "OK\n" && mozek.skoncil_do(za(5000), -1) &&
                           !mozek.konec().padl && mozek.konec().kod == 7;
        if (!plati || kolo == 19) {
            over(plati, "an answer, then its end with exit code 7 (20 times)",
                 "round " + std::to_string(kolo) + ": [" + prijato + "] " +
                     std::to_string(mozek.konec().kod));
            mozek.zabij();
            over(mozek.slova().text() == "\"last words\"", "its last words kept",
                 mozek.slova().text());
            break;
        }
    }
    spoustec::Mozek mozek;
    mozek.spust(dite(), {"pad"}, docasna_slozka(), 0);
    std::string prijato;
    const auto c = cti_do(mozek, prijato, "never", 10000);
    over(c == spoustec::Mozek::KONEC && mozek.skoncil_do(za(5000), -1) && mozek.konec().padl &&
             mozek.konec().pricina() == "exception 0xC0000005",
         "a crash told by its exception", mozek.konec().pricina());
}

void mozek_nezacne() {
    spoustec::Mozek mozek;
    const std::string chybi = mozek.spust(dite() + ".none.exe", {}, docasna_slozka(), 0);
    over(chybi.find("(command not found)") != std::string::npos && !mozek.bezi(),
         "a missing brain: command not found", chybi);
    const std::string kde = docasna_slozka() + "none\\here";
    const std::string bez_slozky = mozek.spust(dite(), {"ozvena"}, kde, 0);
    over(bez_slozky.rfind("its working directory " + kde + ": ", 0) == 0,
         "a missing working directory", bez_slozky);
}

// Stopped, it writes nothing; continued, it counts on; killed, its child
// dies with it.
void mozek_uspany() {
    spoustec::Mozek mozek;
    mozek.spust(dite(), {"pocitej"}, docasna_slozka(), 0);
    std::string prijato;
    cti_do(mozek, prijato, "3\n", 5000);
    mozek.uspi();
    // What it wrote before its stop is still on the way.
    cti_do(mozek, prijato, "never", 100);
    const size_t predtim = prijato.size();
    cti_do(mozek, prijato, "never", 300);
    over(prijato.size() == predtim, "stopped, it writes nothing",
         std::to_string(prijato.size() - predtim) + " bytes more");
    mozek.probud();
    cti_do(mozek, prijato, "never", 300);
    over(prijato.size() > predtim, "continued, it counts on");
    mozek.zabij();
    spoustec::Mozek rodic;
    rodic.spust(dite(), {"vnuk"}, docasna_slozka(), 0);
    std::string pid;
    cti_do(rodic, pid, "\n", 5000);
    const HANDLE vnuk = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul("0" + pid)));
    rodic.zabij();
    over(vnuk != nullptr && WaitForSingleObject(vnuk, 5000) == WAIT_OBJECT_0,
         "a brain killed with its child");
    if (vnuk != nullptr) CloseHandle(vnuk);
}

// The part of a manager: an engine started in its job, its pid told, and
// then nothing until this process is killed.
int spravce() {
    Beh beh;
    spust(beh, {"spi"});
    std::printf("%lu\n", beh.s.pid);
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

// A manager killed from outside (the Task Manager's end of a process): the
// system closes its handles, the last one of the engine's job among them,
// and the engine dies.
void spravce_zabit() {
    wchar_t sam[4096];
    GetModuleFileNameW(nullptr, sam, 4096);
    std::wstring radka = L"\"" + std::wstring(sam) + L"\" spravce";
    HANDLE roura[2];
    SECURITY_ATTRIBUTES dedit{sizeof dedit, nullptr, TRUE};
    CreatePipe(&roura[0], &roura[1], &dedit, 0);
    SetHandleInformation(roura[0], HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = spoustec::nul(false);
    start.hStdOutput = roura[1];
    start.hStdError = roura[1];
    PROCESS_INFORMATION info{};
    const bool spusten = CreateProcessW(sam, radka.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &start, &info);
    CloseHandle(roura[1]);
    std::string pid;
    char znak;
    DWORD n = 0;
    while (spusten && ReadFile(roura[0], &znak, 1, &n, nullptr) && n == 1 && znak != '\n')
        pid += znak;
    CloseHandle(roura[0]);
    const HANDLE engine =
        OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul("0" + pid)));
    if (spusten) {
        TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    over(engine != nullptr && WaitForSingleObject(engine, 5000) == WAIT_OBJECT_0,
         "a manager killed from outside: its engine dies", pid);
    if (engine != nullptr) CloseHandle(engine);
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::string(argv[1]) == "spravce") return spravce();
    spoustec::Hlidac hlidac("runner-windows-test");
    prikazove_radky();
    argumenty();
    adresar();
    zdedene();
    uloha();
    pamet();
    rezim();
    pad();
    chybi();
    spravce_zabit();
    cekani_na_zastaveni();
    mozek_odpovida();
    mozek_konci();
    mozek_nezacne();
    mozek_uspany();
    ctrl_c(hlidac);
    std::printf("%d failed\n", selhalo);
    return selhalo;
}
