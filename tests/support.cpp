/*
 * Helpers shared by the tests: they build boards as rows of '-', 'x' and 'o', write them in the
 * layouts an engine may meet, start programs, and check the moves and records that come back.
 * Apart from spust_prikaz, which uses popen, programs are started by spust, which only forks and
 * returns the pid; spust_engine_v and spust_program then read the output until its pipe closes and
 * reap the child afterwards, so a child that prints much is not left stuck on a full pipe.
 * Processes that outlive a test are found by a marked environment variable, looked up in /proc.
 * Random boards and files draw their choices from the LosVstupu they are handed.
 */
#include "support.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

#ifndef GOMOKU_MOVE
#error "GOMOKU_MOVE must name the built engine"
#endif

// Rows come first, so a cell is kresba[y][x]; each row gets its full width here, which lets
// callers write a cell without resizing.
Kresba prazdna_kresba() {
    Kresba kresba;
    kresba.fill(std::string(ROZMER, '-'));
    return kresba;
}

std::string soubor_plochy(const Kresba &kresba) {
    std::string text;
    for (const std::string &radek : kresba) text += radek + "\n";
    return text;
}

// The drawing is indexed by row and then column, plocha by x and then y, hence the swapped
// indices. Cells are checked as they are copied, so a throw leaves the cells before the bad one
// already changed.
void nastav_plochu(const Kresba &kresba) {
    for (int ry = 0; ry < ROZMER; ++ry) {
        if (kresba[ry].size() != ROZMER) throw std::invalid_argument("row of the wrong width");
        for (int rx = 0; rx < ROZMER; ++rx) {
            const char znak = kresba[ry][rx];
            if (znak != '-' && znak != 'x' && znak != 'o')
                throw std::invalid_argument("not a cell character");
            plocha[rx][ry] = znak == 'x' ? KRIZEK : znak == 'o' ? KOLECKO : PRAZDNO;
        }
    }
}

// Turns a thrown KONEC_BEHU into the exit code it carries; nullopt means that fn returned
// normally. Other exceptions pass through to the caller.
std::optional<int> konec_behu(const std::function<void()> &fn) {
    try {
        fn();
    } catch (const KONEC_BEHU &konec) {
        return konec.kod;
    }
    return std::nullopt;
}

namespace {

// A name without a slash belongs to the files in memory, a path with one to the disk: "tah.dat" is
// looked up in memory, "/tmp/a/tah.dat" on the disk.
bool v_pameti(const std::string &cesta) { return cesta.find('/') == std::string::npos; }

} // namespace

// A missing file reads as an empty string, in memory or on disk, so a caller that must tell the
// two apart has to look for the file first. Binary mode keeps CR LF and byte 26 as they are.
std::string precti_soubor(const std::string &cesta) {
    if (v_pameti(cesta)) return soubor_v_pameti(cesta).value_or("");
    std::ifstream vstup(cesta, std::ios::binary);
    std::ostringstream obsah;
    obsah << vstup.rdbuf();
    return obsah.str();
}

void zapis_soubor(const std::string &cesta, const std::string &obsah) {
    if (v_pameti(cesta)) return nastav_soubor(cesta, obsah);
    std::ofstream vystup(cesta, std::ios::binary | std::ios::trunc);
    vystup << obsah;
}

Adresar::Adresar() {
    // mkdtemp writes the real name over the X characters in place, so it needs a writable string,
    // which then holds the path.
    std::string vzor = (std::filesystem::temp_directory_path() / "gomoku-test-XXXXXX").string();
    if (mkdtemp(vzor.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    cesta_ = vzor;
}

Adresar::~Adresar() {
    // The overload taking an error_code is used because a destructor must not throw; a failed
    // removal is ignored.
    std::error_code chyba;
    std::filesystem::remove_all(cesta_, chyba);
}

// The same two calls run before and after each test, so a test still starts from them when the
// code that ran earlier did not use this fixture.
void StavTest::SetUp() {
    vynuluj_stav();
    smaz_soubory();
}

void StavTest::TearDown() {
    vynuluj_stav();
    smaz_soubory();
}

namespace {

// The variable with a sanitizer option after its value, as NAME=VALUE;
// later options win.
std::string s_volbou(const char *promenna, const std::string &volba) {
    const char *puvodni = std::getenv(promenna);
    // With ASAN_OPTIONS=detect_leaks=0 in the environment the result is
    // ASAN_OPTIONS=detect_leaks=0:exitcode=86. An empty value counts as unset, which avoids a
    // leading colon.
    return std::string(promenna) + "=" +
           (puvodni != nullptr && *puvodni ? std::string(puvodni) + ":" + volba : volba);
}

} // namespace

// Returns as soon as the child is forked; the caller has to reap it, and keeps ownership of the
// descriptors passed in start. A failure inside the child shows only as its exit code, while one
// before or at the fork throws.
pid_t spust(const Start &start) {
    std::vector<std::string> slova = start.argv;
    // These pointers lead into slova, so that vector must not change size after this point; the
    // same holds for envp and prostredi below.
    std::vector<char *> argv;
    for (std::string &slovo : slova) argv.push_back(slovo.data());
    argv.push_back(nullptr);
    // The environment with the changes, made here: the new process may not allocate.
    std::vector<std::string> prostredi;
    for (char **p = environ; *p; ++p) {
        const std::string promenna = *p;
        const std::string jmeno = promenna.substr(0, promenna.find('='));
        bool menena = false;
        for (const std::string &zmena : start.prostredi)
            menena = menena || zmena.substr(0, zmena.find('=')) == jmeno;
        if (!menena) prostredi.push_back(promenna);
    }
    // An entry without '=' matched its variable above and is not added back here: "HOME" alone
    // removes HOME, while "HOME=/tmp" replaces it.
    for (const std::string &zmena : start.prostredi)
        if (zmena.find('=') != std::string::npos) prostredi.push_back(zmena);
    std::vector<char *> envp;
    for (std::string &p : prostredi) envp.push_back(p.data());
    envp.push_back(nullptr);
    // Becomes the child's standard input when no other is given, so a program that reads gets end
    // of file at once instead of waiting on the tests' own input.
    const int nic = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nic < 0 || argv.size() < 2) throw std::runtime_error("nothing to start");
    const pid_t dite = fork();
    if (dite < 0) throw std::runtime_error("fork failed");
    // The child works on what was prepared before the fork and leaves by _exit, so the parent's
    // buffered output is not written a second time and no exit handlers of the test program run.
    if (dite == 0) {
        if (start.skupina) setpgid(0, 0);
        // The copy made by dup2 does not inherit close-on-exec, so descriptors 0 to 2 survive the
        // exec while the O_CLOEXEC originals vanish with it.
        dup2(start.vstup >= 0 ? start.vstup : nic, 0);
        const int cile[2] = {start.vystup, start.chyby};
        // k + 1 is the descriptor: 1 for output, 2 for errors. ZAVRENY closes it, a descriptor of
        // 0 or more replaces it, and any other negative value leaves the inherited one.
        for (int k = 0; k < 2; ++k) {
            if (cile[k] == Start::ZAVRENY)
                close(k + 1);
            else if (cile[k] >= 0)
                dup2(cile[k], k + 1);
        }
        // Exit code 126 means the directory could not be entered, and 127 below that the program
        // could not be started, the numbers a shell uses for similar failures.
        if (!start.adresar.empty() && chdir(start.adresar.c_str()) != 0) _exit(126);
        if (start.rlimit_fsize >= 0) {
            // The hard limit is lowered along with the soft one, so an unprivileged program cannot
            // raise it again. It concerns files only: with a limit of 0 the program can still
            // write to its pipes.
            const rlimit mez = {static_cast<rlim_t>(start.rlimit_fsize),
                                static_cast<rlim_t>(start.rlimit_fsize)};
            setrlimit(RLIMIT_FSIZE, &mez);
            signal(SIGXFSZ, SIG_IGN); // a write past it then fails with EFBIG
        }
        // An ignored signal stays ignored across exec, so without this a child of a process that
        // ignores SIGPIPE would get EPIPE instead of being killed.
        if (start.sigpipe_vychozi) signal(SIGPIPE, SIG_DFL);
        // A pending alarm survives the exec, and SIGALRM ends a program that does not handle it.
        if (start.alarm_s > 0) alarm(start.alarm_s);
        // The program is searched for in the PATH of this process, not the one in envp, and a
        // relative path with a slash is resolved from the directory entered above.
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(nic);
    // Set from both sides, so that it holds before either goes on.
    if (start.skupina) setpgid(dite, dite);
    return dite;
}

// Gives the raw status, to be decoded with WIFEXITED and WEXITSTATUS; a wait interrupted by a
// signal is simply repeated.
int pockej(pid_t pid) {
    int stav = 0;
    while (waitpid(pid, &stav, 0) < 0 && errno == EINTR) {
    }
    return stav;
}

// Takes over fd and closes it. End of file comes only when every copy of the write end is closed,
// so the caller must close its own copy before calling.
std::string precti_do_konce(int fd) {
    std::string text;
    char blok[4096];
    for (ssize_t n; (n = read(fd, blok, sizeof blok)) != 0;) {
        if (n > 0) text.append(blok, static_cast<size_t>(n));
        if (n < 0 && errno != EINTR) break;
    }
    close(fd);
    return text;
}

Beh spust_engine_v(const std::string &adresar, bool zapis_selze) {
    int roura[2];
    if (pipe2(roura, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    Start start;
    // The built engine, or the command in GOMOKU_ENGINE (split at blanks,
    // e.g. "wine build-windows/gomoku-move.exe").
    start.argv = slova_prikazu("GOMOKU_ENGINE", GOMOKU_MOVE);
    start.adresar = adresar;
    start.vystup = roura[1];
    if (zapis_selze) start.rlimit_fsize = 0; // a write fails with EFBIG
    // In a sanitized build, a report must not pass for one of the engine's
    // own exit codes; unsanitized engines ignore these variables.
    start.prostredi = {s_volbou("ASAN_OPTIONS", "exitcode=86"),
                       s_volbou("UBSAN_OPTIONS", "exitcode=87:print_stacktrace=1")};
    start.alarm_s = 10; // a hung engine is killed and reported as such
    const pid_t dite = spust(start);
    // Without this the read below would wait forever, because this process itself would still hold
    // the write end open.
    close(roura[1]);
    Beh beh;
    beh.vystup = precti_do_konce(roura[0]);
    const int stav = pockej(dite);
    // -1 stands for death by a signal, the alarm's included, and cannot collide with an exit code,
    // which lies between 0 and 255.
    beh.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    const std::string tah_dat = adresar + "/tah.dat";
    // Checked first because a missing file would otherwise read as an empty one. The same file
    // carries the side to the engine, so if the engine leaves it alone, beh.tah is the side it was
    // given.
    if (std::filesystem::is_regular_file(tah_dat)) beh.tah = precti_soubor(tah_dat);
    return beh;
}

// nullopt leaves a file out, whereas an empty string creates an empty file. The directory goes
// when this returns, so everything of interest has to be in the Beh by then.
Beh spust_engine(const std::optional<std::string> &plocha_dat,
                 const std::optional<std::string> &strana, bool zapis_selze) {
    Adresar adresar;
    if (plocha_dat) zapis_soubor(adresar.soubor("PLOCHA.dat"), *plocha_dat);
    if (strana) zapis_soubor(adresar.soubor("tah.dat"), *strana);
    return spust_engine_v(adresar.cesta(), zapis_selze);
}

// Row 5 has crosses in columns 3, 4, 6 and 7, so a cross in column 5 completes the five from 3 to
// 7.
Kresba ctyri_s_mezerou() {
    Kresba kresba = prazdna_kresba();
    kresba[5] = "---xx-xx------------";
    return kresba;
}

// at() throws for a stone off the board; of two stones on one cell the later stays.
Kresba s_kameny(const std::vector<Kamen> &kameny) {
    Kresba kresba = prazdna_kresba();
    for (const Kamen &kamen : kameny) kresba.at(kamen.ky).at(kamen.kx) = kamen.znak;
    return kresba;
}

std::string soubor_plochy(const Kresba &kresba, const std::string &konec_radku) {
    std::string text;
    for (const std::string &radek : kresba) text += radek + konec_radku;
    return text;
}

// For each of the four lines, counts the unbroken run of equal stones through the cell, starting
// at 1 for the stone itself. With crosses in columns 3 to 7 and the cell in column 5, it adds two
// on each side and reaches 5. Longer runs count too, and an empty cell gives false.
bool v_petce(const Kresba &kresba, int kx, int ky) {
    const char kamen = kresba.at(ky).at(kx);
    if (kamen != 'x' && kamen != 'o') return false;
    const auto je = [&](int px, int py) {
        return px >= 0 && px < ROZMER && py >= 0 && py < ROZMER && kresba[py][px] == kamen;
    };
    const int cary[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto &cara : cary) {
        int delka = 1;
        for (const int z : {1, -1})
            for (int k = 1; je(kx + z * k * cara[0], ky + z * k * cara[1]); ++k) ++delka;
        if (delka >= 5) return true;
    }
    return false;
}

std::optional<std::pair<int, int>> tah_z_textu(const std::string &text) {
    int px, py;
    char zbytek;
    // The %c catches anything after the second number, so a result of 2 means that nothing
    // followed. Printing the numbers again then rejects other spellings: "07,3" scans as 7 and 3
    // but prints as "7,3". The range is not checked, so "-1,25" passes.
    if (std::sscanf(text.c_str(), "%d,%d%c", &px, &py, &zbytek) != 2) return std::nullopt;
    if (text != std::to_string(px) + "," + std::to_string(py)) return std::nullopt;
    return std::make_pair(px, py);
}

// The pid separates test programs running at once, the counter the marks within one program, and
// the clock a later program that is given the same pid.
Znacka::Znacka() {
    static int poradi = 0;
    promenna_ = "GOMOKU_TEST_ZNACKA=" + std::to_string(getpid()) + "-" + std::to_string(++poradi) +
                "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Kills whatever still carries the mark, so a test that stops early does not leave its processes
// running.
Znacka::~Znacka() {
    for (const int pid : procesy()) kill(pid, SIGKILL);
}

std::vector<int> Znacka::procesy() const {
    std::vector<int> nalezene;
    // An environ file holds NAME=VALUE entries, each ended by a zero byte. Requiring that byte
    // after the mark, and the file's start or another zero byte before it, matches whole entries
    // only, not a longer value that begins with the mark.
    const std::string hledane = promenna_ + std::string(1, '\0');
    std::error_code chyba;
    for (const auto &polozka : std::filesystem::directory_iterator("/proc", chyba)) {
        const std::string jmeno = polozka.path().filename().string();
        if (jmeno.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string prostredi = precti_soubor("/proc/" + jmeno + "/environ");
        if (prostredi.find(hledane) == 0 || prostredi.find('\0' + hledane) != std::string::npos)
            nalezene.push_back(std::stoi(jmeno));
    }
    return nalezene;
}

std::vector<int> Znacka::zbyle() const {
    std::vector<int> zive = procesy();
    // At most 50 waits of 10 ms, about half a second; it returns at once when nothing is left.
    for (int pokus = 0; pokus < 50 && !zive.empty(); ++pokus) {
        usleep(10000); // a killed process takes a moment to go
        zive = procesy();
    }
    return zive;
}

// Gathers output and errors from two pipes in one poll loop, so neither can fill up while the
// other is being read. The loop ends when both pipes are closed, not when the program exits: a
// descendant that holds one open keeps it going. The child is reaped only afterwards.
Dobehl spust_program(const Spusteni &spusteni) {
    int vystup[2], chyby[2], vstup[2];
    if (pipe2(vystup, O_CLOEXEC) != 0 || pipe2(chyby, O_CLOEXEC) != 0 ||
        pipe2(vstup, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const auto spusteno_v = std::chrono::steady_clock::now();
    Start start;
    start.argv = spusteni.argv;
    start.adresar = spusteni.adresar;
    // The write end stays open here until the loop is over, so the program sees neither data nor
    // end of file on its input. Otherwise spust gives it /dev/null.
    if (spusteni.vstup_otevreny) start.vstup = vstup[0];
    start.vystup = vystup[1];
    start.chyby = chyby[1];
    start.prostredi = spusteni.prostredi;
    start.rlimit_fsize = spusteni.rlimit_fsize;
    const pid_t dite = spust(start);
    close(vystup[1]);
    close(chyby[1]);
    close(vstup[0]);
    Dobehl dobehl;
    int fd[2] = {vystup[0], chyby[0]};
    std::string *kam[2] = {&dobehl.vystup, &dobehl.chyby};
    bool hotovo_behem = !spusteni.behem;
    while (fd[0] >= 0 || fd[1] >= 0) {
        const double ubehlo =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - spusteno_v).count();
        // The kill is sent once, and the loop goes on to collect what is still in the pipes. The
        // pid cannot have passed to another process, because the child is reaped only after the
        // loop.
        if (ubehlo > spusteni.limit_s && !dobehl.vyprselo) {
            dobehl.vyprselo = true;
            kill(dite, SIGKILL);
        }
        // A closed pipe is kept as -1, which poll skips. The 10 ms timeout lets the time limit and
        // behem have their turn while the program is silent.
        pollfd cekani[2] = {{fd[0], POLLIN, 0}, {fd[1], POLLIN, 0}};
        poll(cekani, 2, 10);
        for (int k = 0; k < 2; ++k) {
            // Any event counts, not just POLLIN: a closed write end may be reported as POLLHUP
            // alone, and the read that follows then returns 0.
            if (fd[k] < 0 || !cekani[k].revents) continue;
            char blok[65536];
            const ssize_t n = read(fd[k], blok, sizeof blok);
            if (n > 0) {
                kam[k]->append(blok, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fd[k]);
                fd[k] = -1;
            }
        }
        // Closing the read end after the first full line makes the program's next write to its
        // output fail, as when a reader such as head stops early.
        if (spusteni.zavrit_vystup_po_radku && fd[0] >= 0 &&
            dobehl.vystup.find('\n') != std::string::npos) {
            close(fd[0]);
            fd[0] = -1;
        }
        // behem is called once a round, after the reads, until it returns true; without one,
        // hotovo_behem is true from the start.
        if (!hotovo_behem) hotovo_behem = spusteni.behem(dite, dobehl.vystup);
    }
    close(vstup[1]);
    rusage spotreba{};
    // wait4 is used because it also reports the child's resource use, from which the peak memory
    // comes, in kilobytes on Linux.
    while (wait4(dite, &dobehl.stav, 0, &spotreba) < 0 && errno == EINTR) {
    }
    dobehl.max_rss_kb = spotreba.ru_maxrss;
    dobehl.sekund =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - spusteno_v).count();
    return dobehl;
}

bool obsahuje(const std::string &text, const std::string &co) {
    return text.find(co) != std::string::npos;
}

// Expects the heading, the moves as "x,y,ms", two names, the result and perhaps an end code;
// anything else gives nullopt. The shortest record has four lines and no moves.
std::optional<Zaznam> precti_zaznam(const std::string &text) {
    std::vector<std::string> radky;
    std::istringstream proud(text);
    // LF or CR LF line ends (a record written on Windows).
    for (std::string r; std::getline(proud, r);) {
        if (!r.empty() && r.back() == '\r') r.pop_back();
        radky.push_back(r);
    }
    if (radky.size() < 4 || radky[0] != "Piskvorky 20x20, 11:11, 0") return std::nullopt;
    Zaznam zaznam;
    size_t n = radky.size();
    // A record ends with the names and the result, or those and the end code
    // (0, 15 or -2 as gomoku-match writes it).
    const auto kod = [](const std::string &r) { return r == "0" || r == "15" || r == "-2"; };
    const auto vysledek = [](const std::string &r) { return r == "0" || r == "1" || r == "2"; };
    // The last line is an end code only if the line before it is a result. Ending in "one", "two",
    // "1", "0", the record has code "0" and n drops by one, so "1" becomes the last line; ending
    // in "one", "two", "1", nothing is taken off.
    if (n >= 5 && kod(radky[n - 1]) && vysledek(radky[n - 2])) zaznam.kod = radky[--n];
    for (size_t i = 1; i + 3 < n; ++i) {
        int px, py, ms;
        char zbytek;
        if (std::sscanf(radky[i].c_str(), "%d,%d,%d%c", &px, &py, &ms, &zbytek) != 3)
            return std::nullopt;
        // The file counts from 1 and the boards here from 0. Whether a move lies on the board is
        // left to kresba_zaznamu and zkontroluj_zaznam.
        zaznam.tahy.push_back({px - 1, py - 1});
        zaznam.ms.push_back(ms);
    }
    zaznam.jmena[0] = radky[n - 3];
    zaznam.jmena[1] = radky[n - 2];
    zaznam.vysledek = radky[n - 1];
    return zaznam;
}

std::optional<Kresba> kresba_zaznamu(const Zaznam &zaznam) {
    Kresba kresba = prazdna_kresba();
    for (size_t i = 0; i < zaznam.tahy.size(); ++i) {
        const auto [px, py] = zaznam.tahy[i];
        if (px < 0 || px >= ROZMER || py < 0 || py >= ROZMER || kresba[py][px] != '-')
            return std::nullopt;
        // Sides are not recorded with the moves: crosses begin, so even indices are theirs.
        kresba[py][px] = i % 2 == 0 ? 'x' : 'o';
    }
    return kresba;
}

// Replays the record and returns the first fault found, or an empty string if there is none.
// Without a five the result goes unchecked, unless jen_pet_nebo_plna asks for a full board and a
// draw.
std::string zkontroluj_zaznam(const std::string &text, bool jen_pet_nebo_plna) {
    const auto zaznam = precti_zaznam(text);
    if (!zaznam) return "not a record: " + text.substr(0, 200);
    Kresba kresba = prazdna_kresba();
    bool pet = false;
    for (size_t i = 0; i < zaznam->tahy.size(); ++i) {
        const auto [px, py] = zaznam->tahy[i];
        if (px < 0 || px >= ROZMER || py < 0 || py >= ROZMER || kresba[py][px] != '-')
            return "illegal move " + std::to_string(i + 1);
        if (pet) return "a move after a five";
        kresba[py][px] = i % 2 == 0 ? 'x' : 'o';
        // Looking through the newest stone is enough, since a five that was not there before must
        // contain it.
        pet = v_petce(kresba, px, py);
    }
    // An odd number of moves means crosses moved last, so a five then has to come with result "1".
    const char posledni = zaznam->tahy.size() % 2 == 1 ? 'x' : 'o';
    if (pet && zaznam->vysledek != (posledni == 'x' ? "1" : "2")) return "a five, but not won";
    if (!pet && jen_pet_nebo_plna && !(zaznam->tahy.size() == 400 && zaznam->vysledek == "0"))
        return "neither a five nor a full board";
    return "";
}

// ---- Programs run as a pipe-protocol manager runs the bridge ----

std::vector<std::string> slova_prikazu(const char *promenna, const std::string &vychozi) {
    // The default is kept as one word, so a path with blanks in it survives; the variable's value
    // is split at blanks and quotes have no effect.
    const char *prikaz = std::getenv(promenna);
    if (prikaz == nullptr || *prikaz == '\0') return {vychozi};
    std::vector<std::string> slova;
    std::istringstream proud(prikaz);
    for (std::string slovo; proud >> slovo;) slova.push_back(slovo);
    return slova;
}

// The path needs a slash, or the script would go to the files in memory and could not be run. It
// is returned so that it can be used directly in a command.
std::string zapis_skript(const std::string &cesta, const std::string &telo) {
    zapis_soubor(cesta, "#!/bin/sh\n" + telo + "\n");
    std::filesystem::permissions(cesta, std::filesystem::perms::owner_all);
    return cesta;
}

// The processes, other than this one, whose environment holds the mark.
static int oznacenych_ted(const std::string &znacka) {
    // environ shows what a process was started with, so a mark this process has set by setenv does
    // not show up in its own entry. A result of -1 means /proc could not be opened.
    int n = 0;
    DIR *proc = opendir("/proc");
    if (proc == nullptr) return -1;
    for (dirent *d; (d = readdir(proc)) != nullptr;) {
        if (d->d_name[0] < '0' || d->d_name[0] > '9') continue;
        std::ifstream soubor(std::string("/proc/") + d->d_name + "/environ", std::ios::binary);
        const std::string prostredi{std::istreambuf_iterator<char>(soubor), {}};
        n += prostredi.find(znacka) != std::string::npos;
    }
    closedir(proc);
    return n;
}

// The same, given a moment for the processes just killed to go.
int oznacenych(const std::string &znacka) {
    int n = 0;
    // Waits up to 100 times 10 ms, about a second, and stops early at 0 or at -1.
    for (int pokus = 0; pokus < 100 && (n = oznacenych_ted(znacka)) > 0; ++pokus)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return n;
}

// Sets the mark in this process, from which programs started later inherit it, and returns the
// NAME=VALUE text to pass to oznacenych. It has to be called inside a running test, because
// current_test_info() is null outside one.
std::string oznac_mozky(const std::string &druh) {
    const std::string hodnota = std::to_string(getpid()) + "-" + druh +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    setenv("GOMOKU_TEST_BRAIN", hodnota.c_str(), 1);
    return "GOMOKU_TEST_BRAIN=" + hodnota;
}

// Processes already started keep the mark and can still be counted.
void odznac_mozky() { unsetenv("GOMOKU_TEST_BRAIN"); }

VystupPrikazu spust_prikaz(const std::string &prikaz) {
    VystupPrikazu beh{-1, ""};
    // The parentheses make the redirections cover the whole command: in "a; b" the output and
    // errors of both are caught. The code stays -1 if the shell cannot be started or dies by a
    // signal.
    std::FILE *roura = popen(("(" + prikaz + ") 2>&1 </dev/null").c_str(), "r");
    if (roura == nullptr) return beh;
    char blok[4096];
    for (size_t n; (n = std::fread(blok, 1, sizeof blok, roura)) > 0;) beh.text.append(blok, n);
    const int stav = pclose(roura);
    beh.kod = WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
    return beh;
}

Kresba nahodna_kresba(LosVstupu &los) {
    Kresba kresba;
    // Percentages of filled cells, from an empty board to a nearly full one.
    const int hustoty[] = {0, 2, 5, 8, 12, 16, 20, 25, 30, 40, 55, 95};
    const int hustota = hustoty[los.pod(12)];
    // Mostly balanced, sometimes one side only.
    const int podil_krizku = los.procent(80) ? 50 : los.procent(50) ? 100 : 0;
    for (std::string &radek : kresba) {
        radek.assign(ROZMER, '-');
        for (char &bunka : radek)
            bunka = los.procent(hustota) ? (los.procent(podil_krizku) ? 'x' : 'o') : '-';
    }
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    // In two boards of five, tries one to three times to plant four stones of one side with a gap,
    // a shape random filling seldom gives.
    for (int i = los.procent(40) ? 1 + los.pod(3) : 0; i > 0; --i) {
        const auto &smer = smery[los.pod(4)];
        const int sx = los.pod(ROZMER), sy = los.pod(ROZMER);
        const int kx = sx + 4 * smer[0], ky = sy + 4 * smer[1];
        // The fifth cell must be on the board too: from column 17 going right it would be column
        // 21, so that try is dropped, not repeated.
        if (kx < 0 || kx >= ROZMER || ky < 0 || ky >= ROZMER) continue;
        const char strana = los.procent(50) ? 'x' : 'o';
        const int mezera = los.pod(5);
        // Overwrites whatever lay on the five cells. A gap at 0 or 4 leaves four stones in an
        // unbroken row.
        for (int k = 0; k < 5; ++k)
            kresba[sy + k * smer[1]][sx + k * smer[0]] = k == mezera ? '-' : strana;
    }
    return kresba;
}

// Writes the same cells in one of several layouts; values 10 to 19 of rozvrzeni fall to the usual
// one. nullopt stands for no file at all, unlike an empty string.
std::optional<std::string> nahodny_soubor_plochy(const Kresba &kresba, LosVstupu &los) {
    std::string bunky;
    for (const std::string &radek : kresba) bunky += radek;
    const int rozvrzeni = los.pod(20);
    std::string text;
    switch (rozvrzeni) {
    case 0: // one line, no line ends
        return bunky;
    case 1: // CR LF
    case 2:
        for (int r = 0; r < ROZMER; ++r) text += bunky.substr(r * ROZMER, ROZMER) + "\r\n";
        return text;
    case 3: // blanks between the cells and around the rows
        for (int r = 0; r < ROZMER; ++r) {
            text += "  ";
            for (int s = 0; s < ROZMER; ++s) text += std::string(1, bunky[r * ROZMER + s]) + " ";
            text += "\n";
        }
        return text;
    case 4: // byte 26 inside ends the text early
        // The position is before one of the 400 cells, so at least one cell always follows the
        // byte.
        bunky.insert(static_cast<size_t>(los.pod(400)), 1, '\x1a');
        return bunky;
    case 5: // byte 26 after the last cell, and junk after it
        return bunky + "\n\x1a" + "xxoo--\n";
    case 6: // 399 cells
        bunky.erase(static_cast<size_t>(los.pod(400)), 1);
        return bunky;
    case 7: // 401 cells
        // The added cell pushes all later ones along by one, so a reader that takes the first 400
        // sees a shifted board.
        bunky.insert(static_cast<size_t>(los.pod(400)), 1, "-xo"[los.pod(3)]);
        return bunky;
    case 8: // upper case
        for (char &z : bunky) z = z == 'x' ? 'X' : z == 'o' ? 'O' : z;
        return bunky;
    case 9: // missing, or empty
        return los.procent(50) ? std::nullopt : std::optional<std::string>("");
    default: // the usual layout: one row a line, LF
        for (int r = 0; r < ROZMER; ++r) text += bunky.substr(r * ROZMER, ROZMER) + "\n";
        return text;
    }
}

std::optional<std::string> nahodny_soubor_strany(LosVstupu &los) {
    const int druh = los.pod(24);
    switch (druh) {
    case 0:
        return std::nullopt;
    case 1:
        return std::string();
    case 2:
        return std::string("x\r\n");
    case 3:
        return std::string("o\r\n");
    case 4:
        return std::string("\x1ax");
    case 5:
        return std::string("\r\no");
    case 6:
        return std::string("X");
    case 7:
        return std::string("-");
    case 8:
        return std::string("o\x1a");
    default:
        // Values 9 to 23 arrive here: the eight odd ones give "x", the seven even ones "o".
        return std::string(druh % 2 ? "x" : "o");
    }
}

void ZapasVeSlozce::SetUp() { std::filesystem::create_directory(prace_); }

// Waits for marked processes to go before looking into the working directory. Both checks are
// EXPECT, so one failing does not hide the other.
void ZapasVeSlozce::TearDown() {
    const std::vector<int> zbyle = znacka_.zbyle();
    EXPECT_TRUE(zbyle.empty()) << zbyle.size() << " engine processes left";
    EXPECT_TRUE(std::filesystem::is_empty(prace_)) << "a working directory was left in " << prace_;
}

Dobehl ZapasVeSlozce::match(const std::vector<std::string> &argumenty,
                            std::function<bool(int, const std::string &)> behem,
                            const std::vector<std::string> &prostredi) {
    Spusteni s;
    s.argv = {GOMOKU_MATCH, "--no-color", "--delay-ms", "0", "--workdir", prace_};
    s.argv.insert(s.argv.end(), argumenty.begin(), argumenty.end());
    // The mark passes on to every process that inherits this environment, which is how TearDown
    // finds engines left behind.
    s.prostredi = {znacka_.promenna()};
    s.prostredi.insert(s.prostredi.end(), prostredi.begin(), prostredi.end());
    s.adresar = adresar_.cesta();
    s.behem = std::move(behem);
    return spust_program(s);
}

std::string ZapasVeSlozce::skriptovany_mozek(const std::string &jmeno, const std::string &tahy,
                                             const std::string &odpoved_na_start) {
    // The shell's positional parameters serve as the queue of moves: with tahy "10,10 11,11" the
    // first BEGIN, TURN or DONE prints 10,10 and shifts, the next prints 11,11. Each line received
    // is added to a log beside the script. The answer to START stands in single quotes, so it must
    // not contain one.
    return zapis_skript(adresar_.soubor(jmeno), "set -- " + tahy +
                                                    "\nwhile IFS= read -r line; do\n"
                                                    "  printf '%s\\n' \"$line\" >> \"$0.log\"\n"
                                                    "  case \"$line\" in\n"
                                                    "    START*) echo '" +
                                                    odpoved_na_start +
                                                    "' ;;\n"
                                                    "    BEGIN|TURN*|DONE) echo \"$1\"; shift ;;\n"
                                                    "    END) exit 0 ;;\n  esac\ndone");
}

std::string zaznam_bez_casu(const std::string &jmeno, std::string text) {
    // The line end is only looked at, not consumed, so it can open the match for the next line and
    // consecutive moves are all found. "10,11,523" becomes "10,11,0".
    static const std::regex tah_psq("(^|\n)(-?[0-9]+,-?[0-9]+),[0-9]+(?=\r?\n)");
    static const std::regex tah_json("(\\[\n +-?[0-9]+,\n +-?[0-9]+,\n +)[0-9]+(\n +\\])");
    static const std::regex komentar_sgf("C\\[[0-9]+ ms");
    static const std::regex na_obrazovce("\\([0-9]+ ms");
    static const std::regex datum("\\[Date \"[^\"]*\"\\]");
    static const std::regex otisk("\"sha256\": \"[0-9a-f]*\"");
    static const std::regex cesta("\"path\": \"[^\"]*\"");
    if (std::filesystem::path(jmeno).extension() == ".psq")
        text = std::regex_replace(text, tah_psq, "$1$2,0");
    text = std::regex_replace(text, tah_json, "${1}0$2");
    text = std::regex_replace(text, komentar_sgf, "C[0 ms");
    text = std::regex_replace(text, na_obrazovce, "(0 ms");
    text = std::regex_replace(text, datum, "[Date \"?\"]");
    text = std::regex_replace(text, otisk, "\"sha256\": \"\"");
    return std::regex_replace(text, cesta, "\"path\": \"\"");
}
