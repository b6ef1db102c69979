#include "hra/hrac_roura.h"

#include "posledni_slova.h"
#include "proces.h"
#include "sirotci.h"
#include "spoustec.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

namespace {

using Hodiny = std::chrono::steady_clock;

// A longer line is cut there and the rest of it, up to its line end, is
// read and dropped: a MESSAGE or DEBUG line keeps its start, an answer loses.
constexpr size_t MEZ_RADKU = 65536;
constexpr size_t MEZ_ZPRAV = 4096; // bytes of MESSAGE and DEBUG kept per move

long ms_od(Hodiny::time_point zacatek) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Hodiny::now() - zacatek).count();
}

// What a brain sent, made safe to show, and at most 200 bytes of it.
std::string ukazka(const std::string &text) {
    return spoustec::bezpecny_text(text.substr(0, 200)) + (text.size() > 200 ? "..." : "");
}

// Whether the line is the word, alone or followed by a blank and more.
bool slovo(const std::string &radek, const std::string &slovo) {
    return radek.rfind(slovo, 0) == 0 &&
           (radek.size() == slovo.size() || radek[slovo.size()] == ' ');
}

std::string zbytek(const std::string &radek, size_t od) {
    return radek.size() > od ? radek.substr(od) : "";
}

class HracRoury : public Hrac {
  public:
    HracRoury(const Prikaz &prikaz, fs::path adresar, const Nastaveni &nastaveni,
              const NastaveniMozku &mozek)
        : cesta_(fs::absolute(prikaz.program).string()), argumenty_(prikaz.argumenty),
          jmeno_(prikaz.jmeno.empty() ? fs::path(cesta_).filename().string() : prikaz.jmeno),
          adresar_(std::move(adresar)), vlastni_adresar_(prikaz.adresar), nastaveni_(nastaveni),
          mozek_(mozek), znama_(nastaveni.rozmer) {}
    ~HracRoury() override { ukonci(); }
    std::string jmeno() const override { return jmeno_; }
    std::optional<Casomira> casomira() const override { return zapas::casomira(nastaveni_); }
    Odpoved tahni(const Deska &deska, const Dotaz &dotaz) override;
    void prijat(Pole tah, char strana) override;
    OdpovedVymeny navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &kameny,
                          const Dotaz &dotaz) override;
    std::string o_sobe();
    std::string znovu() override;

  private:
    enum Cteni { RADEK, CAS, KONEC };
    // The line read: radek its first MEZ_RADKU bytes, dlouhy whether it was longer.
    std::string spust();
    bool posli(std::string_view radek) { return posli({radek}); }
    bool posli(std::initializer_list<std::string_view> kusy);
    Cteni cti_radek(std::string &radek, bool &dlouhy, Hodiny::time_point do_kdy);
    // A whole line of what was read (its first MEZ_RADKU bytes when longer,
    // the rest dropped as it comes); false while there is none.
    bool vezmi_radek(std::string &radek, bool &dlouhy);
    // One wait for more of its output until do_kdy; false with konec CAS or
    // KONEC when the wait is over.
    bool cekej_na_vystup(Hodiny::time_point do_kdy, Cteni &konec);
    Cteni odpoved_mozku(Hodiny::time_point do_kdy, std::string &radek, bool &dlouhy,
                        Odpoved &odpoved);
    bool zacni(const Dotaz &dotaz, Odpoved &odpoved);
    bool zacni_proces(const Dotaz &dotaz, Odpoved &odpoved);
    std::string prikaz_tahu(const Deska &deska, const Dotaz &dotaz) const;
    void precti_odpoved_tahu(const std::string &radek, bool dlouhy, Odpoved &odpoved);
    // The loss: the brain is killed unless it only answered wrong. False.
    bool prohra(Odpoved &odpoved, Odpoved::Druh druh, const std::string &duvod);
    static const std::string &dlouha_odpoved();
    std::string jak_skoncil();
    // What the error pipe holds now goes into the brain's last words.
    void cti_chyby();
    std::string posledni_slova() const;
    // Whether the brain's process ended before do_kdy (stav: how), waiting no
    // longer than until zastav turns readable (-1: no such descriptor).
    bool skoncil_do(Hodiny::time_point do_kdy, int zastav, siginfo_t &stav);
    void zabij();
    void ukonci();
    void uspi();
    void skupine(int signal) const {
        if (pid_ > 0) kill(-pid_, signal);
    }

    std::string cesta_;
    std::vector<std::string> argumenty_;
    std::string jmeno_;
    fs::path adresar_;
    std::string vlastni_adresar_; // given: the brain runs there, not in adresar_
    Nastaveni nastaveni_;
    NastaveniMozku mozek_;
    pid_t pid_ = -1;
    int do_mozku_ = -1, z_mozku_ = -1;
    int z_chyb_ = -1;               // its error output
    spoustec::PosledniSlova slova_; // and what it wrote there
    std::string kde_;               // the directory it was started in
    int konec_fd_ = -1;             // the brain's pidfd, where the system has them
    std::string prijato_;           // read, not yet a whole line
    bool zahazovat_ = false;        // the rest of a line that was too long is being dropped
    std::string odchozi_;           // the line being sent
    bool zacal_ = false;            // START (or RESTART) answered, the game's INFO sent
    bool bezi_ = false;             // started and answered START: RESTART may go on with it
    std::string prohral_;           // why it lost a game, if it did: it is started afresh
    Deska znama_;                   // the board as the brain knows it
    bool uspan_ = false;
};

std::string HracRoury::spust() {
    std::error_code chyba;
    fs::create_directories(adresar_, chyba);
    if (chyba) return "cannot make its working directory: " + chyba.message();
    const std::string kde = vlastni_adresar_.empty() ? adresar_.string() : vlastni_adresar_;
    const spoustec::Fd adresar(open(kde.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (adresar.fd < 0)
        return "its working directory " + spoustec::bezpecny_text(kde) + ": " +
               std::strerror(errno);
    int vstup[2], vystup[2], chyby[2];
    if (!spoustec::roura(vstup)) return std::strerror(errno);
    if (!spoustec::roura(vystup)) {
        const int e = errno;
        close(vstup[0]), close(vstup[1]);
        return std::strerror(e);
    }
    if (!spoustec::roura(chyby) || fcntl(chyby[0], F_SETFL, O_NONBLOCK) != 0) {
        const int e = errno;
        for (const int fd : {vstup[0], vstup[1], vystup[0], vystup[1]}) close(fd);
        return std::strerror(e);
    }
    std::vector<char *> argv{cesta_.data()};
    for (const std::string &a : argumenty_) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    spoustec::Proces co;
    co.program = cesta_.c_str();
    co.argv = argv.data();
    co.adresar = adresar.fd;
    co.vstup = vstup[0];
    co.vystup = vystup[1];
    co.chyby = chyby[1];
    co.pamet = nastaveni_.max_pamet;
    // It takes in its own orphans, so that what leaves its group stays below
    // it until its end and is swept up then.
    co.sirotci = true;
    const spoustec::Spusteny spusteny = spoustec::spust_proces(co);
    close(vstup[0]), close(vystup[1]), close(chyby[1]);
    if (spusteny.pid < 0) {
        close(vstup[1]), close(vystup[0]), close(chyby[0]);
        const std::string vyznam = spoustec::vyznam_kodu_shellu(spusteny.chyba == ENOENT   ? 127
                                                                : spusteny.chyba == EACCES ? 126
                                                                                           : 0);
        return spoustec::bezpecny_text(fs::path(cesta_).lexically_normal().string()) + ": " +
               std::strerror(spusteny.chyba) + (vyznam.empty() ? "" : " (" + vyznam + ")");
    }
    pid_ = spusteny.pid;
    konec_fd_ = spusteny.pidfd;
    do_mozku_ = vstup[1];
    z_mozku_ = vystup[0];
    z_chyb_ = chyby[0];
    kde_ = kde;
    if (ma_denik()) {
        std::string prikaz = cesta_;
        for (const std::string &a : argumenty_) prikaz += " " + a;
        zapis('#', "started " + prikaz + " in " + kde);
    }
    return "";
}

bool HracRoury::posli(std::initializer_list<std::string_view> kusy) {
    // One buffer for every line: a move sends without allocating.
    odchozi_.clear();
    for (const std::string_view kus : kusy) odchozi_ += kus;
    odchozi_ += '\n';
    zapis_radky('>', odchozi_);
    for (size_t hotovo = 0; hotovo < odchozi_.size();) {
        const ssize_t n = write(do_mozku_, odchozi_.data() + hotovo, odchozi_.size() - hotovo);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hotovo += static_cast<size_t>(n);
    }
    return true;
}

bool HracRoury::vezmi_radek(std::string &radek, bool &dlouhy) {
    for (;;) {
        const size_t konec = prijato_.find('\n');
        if (zahazovat_) {
            prijato_.erase(0, konec == std::string::npos ? prijato_.size() : konec + 1);
            zahazovat_ = konec == std::string::npos;
            if (zahazovat_) return false;
            continue;
        }
        if (konec == std::string::npos && prijato_.size() <= MEZ_RADKU) return false;
        dlouhy = konec == std::string::npos ? prijato_.size() > MEZ_RADKU : konec > MEZ_RADKU;
        radek.assign(prijato_, 0, std::min({konec, prijato_.size(), MEZ_RADKU}));
        prijato_.erase(0, konec == std::string::npos ? prijato_.size() : konec + 1);
        zahazovat_ = konec == std::string::npos;
        if (!dlouhy && !radek.empty() && radek.back() == '\r') radek.pop_back();
        if (ma_denik()) {
            zapis('<', radek);
            if (dlouhy)
                zapis('#', "the line above was longer than " + std::to_string(MEZ_RADKU) +
                               " bytes: the rest of it was dropped");
        }
        return true;
    }
}

bool HracRoury::cekej_na_vystup(Hodiny::time_point do_kdy, Cteni &konec) {
    const long zbyva =
        std::chrono::duration_cast<std::chrono::milliseconds>(do_kdy - Hodiny::now()).count();
    if (zbyva <= 0) return konec = CAS, false;
    // The brain's end counts even when a child of it keeps the pipe open:
    // its pidfd turns readable when it exits (without one, it is looked
    // at every 10 ms).
    // The manager's stop ends the wait too: the brain is killed and the
    // game abandoned.
    // Its error output is drained meanwhile (poll passes over a missing one).
    pollfd cekani[4] = {{z_mozku_, POLLIN, 0},
                        {nastaveni_.zastav, POLLIN, 0},
                        {konec_fd_, POLLIN, 0},
                        {z_chyb_, POLLIN, 0}};
    const int p =
        poll(cekani, 4, static_cast<int>(std::min(zbyva + 1, konec_fd_ >= 0 ? 1000L : 10L)));
    if (p < 0 && errno != EINTR) return konec = KONEC, false;
    if (p > 0 && (cekani[3].revents & (POLLIN | POLLHUP))) cti_chyby();
    if (p > 0 && (cekani[1].revents & POLLIN)) {
        zapis('#', "killed: the manager is stopping");
        zabij();
        throw Preruseni{};
    }
    if (p >= 0 && !(cekani[0].revents & (POLLIN | POLLHUP))) {
        siginfo_t stav{};
        const bool skoncil =
            (konec_fd_ >= 0 && (cekani[2].revents & POLLIN)) ||
            (konec_fd_ < 0 && waitid(P_PID, pid_, &stav, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             stav.si_pid == pid_);
        return skoncil ? (konec = KONEC, false) : true;
    }
    if (p <= 0) return true;
    char blok[4096];
    const ssize_t n = read(z_mozku_, blok, sizeof blok);
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) return konec = KONEC, false;
    prijato_.append(blok, static_cast<size_t>(n));
    return true;
}

HracRoury::Cteni HracRoury::cti_radek(std::string &radek, bool &dlouhy, Hodiny::time_point do_kdy) {
    Cteni konec = RADEK;
    while (!vezmi_radek(radek, dlouhy))
        if (!cekej_na_vystup(do_kdy, konec)) return konec;
    return RADEK;
}

// After the brain's output ended: how its process ended, waited for a
// moment; then its group is killed.
// A shell's 126 or 127 is told in words, with the command as it was
// started and where; then what it wrote to its error output.
std::string HracRoury::jak_skoncil() {
    siginfo_t stav{};
    std::string popis = "closed its output";
    if (skoncil_do(Hodiny::now() + std::chrono::milliseconds(200), -1, stav)) {
        const std::string vyznam = stav.si_code == CLD_EXITED
                                       ? spoustec::vyznam_kodu_shellu(stav.si_status)
                                       : std::string();
        popis = stav.si_code != CLD_EXITED
                    ? "crashed (signal " + std::to_string(stav.si_status) + ")"
                : vyznam.empty()
                    ? "exited (exit code " + std::to_string(stav.si_status) + ")"
                    : "exited (exit code " + std::to_string(stav.si_status) + ": " + vyznam +
                          "; started as " +
                          spoustec::bezpecny_text(fs::path(cesta_).lexically_normal().string()) +
                          " in " + spoustec::bezpecny_text(kde_) + ")";
    }
    cti_chyby();
    popis += posledni_slova();
    zabij();
    return popis;
}

void HracRoury::cti_chyby() {
    // At most 1 MB a call: a brain that never stops writing there cannot
    // hold the game.
    char blok[65536];
    for (int bloku = 0; z_chyb_ >= 0 && bloku < 16; ++bloku) {
        const ssize_t n = read(z_chyb_, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            // Closed by all that held it: it would wake every wait from now on.
            close(z_chyb_);
            z_chyb_ = -1;
        }
        if (n <= 0) return;
        slova_.pridej(std::string_view(blok, static_cast<size_t>(n)));
    }
}

std::string HracRoury::posledni_slova() const {
    return slova_.prazdne() ? "" : "; its error output: " + slova_.text();
}

bool HracRoury::skoncil_do(Hodiny::time_point do_kdy, int zastav, siginfo_t &stav) {
    for (;;) {
        stav.si_pid = 0;
        if (waitid(P_PID, pid_, &stav, WEXITED | WNOHANG | WNOWAIT) == 0 && stav.si_pid == pid_)
            return true;
        const auto zbyva = std::chrono::ceil<std::chrono::milliseconds>(do_kdy - Hodiny::now());
        if (zbyva.count() <= 0) return false;
        // Its process descriptor turns readable at its end; without one, it
        // is looked at every 2 ms.
        pollfd cekani[2] = {{zastav, POLLIN, 0}, {konec_fd_, POLLIN, 0}};
        const long cas = konec_fd_ >= 0 ? zbyva.count() : std::min(zbyva.count(), 2L);
        if (poll(cekani, 2, static_cast<int>(std::min(cas, 86400000L))) > 0 &&
            (cekani[0].revents & POLLIN))
            return false;
    }
}

void HracRoury::zabij() {
    if (pid_ <= 0) return;
    skupine(SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    spoustec::nas_proces_skoncil(pid_);
    spoustec::zabij_sirotky();
    pid_ = -1;
    cti_chyby();
    if (!slova_.prazdne()) zapis('#', "its error output: " + slova_.text());
    for (int *fd : {&konec_fd_, &do_mozku_, &z_mozku_, &z_chyb_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void HracRoury::uspi() {
    skupine(SIGSTOP);
    uspan_ = true;
    zapis('#', "stopped (SIGSTOP) while its opponent thinks");
    // kill() only queues the stop: a brain still busy on another processor
    // runs on for a moment, into its opponent's time. Its own process is
    // waited for until it stops or ends, within a bound a stuck one cannot
    // stretch.
    const auto do_kdy = Hodiny::now() + std::chrono::milliseconds(500);
    for (;;) {
        siginfo_t stav{};
        if (waitid(P_PID, pid_, &stav, WSTOPPED | WEXITED | WNOHANG | WNOWAIT) != 0 ||
            stav.si_pid == pid_ || Hodiny::now() >= do_kdy)
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
}

void HracRoury::ukonci() {
    if (pid_ <= 0) return;
    if (uspan_) skupine(SIGCONT);
    posli("END");
    close(do_mozku_);
    do_mozku_ = -1;
    // No grace when the manager must stop.
    siginfo_t stav{};
    const bool skoncil = skoncil_do(Hodiny::now() + std::chrono::milliseconds(mozek_.milost_ms),
                                    nastaveni_.zastav, stav);
    if (ma_denik())
        zapis('#', !skoncil ? "still running after END: its group killed"
                   : stav.si_code == CLD_EXITED
                       ? "exited (exit code " + std::to_string(stav.si_status) + ")"
                       : "ended by signal " + std::to_string(stav.si_status));
    zabij();
    dopis_denik();
}

// Reads lines up to the one that is not MESSAGE or DEBUG (kept in odpoved);
// dlouhy says whether that one was longer than MEZ_RADKU.
HracRoury::Cteni HracRoury::odpoved_mozku(Hodiny::time_point do_kdy, std::string &radek,
                                          bool &dlouhy, Odpoved &odpoved) {
    for (;;) {
        dlouhy = false;
        const Cteni c = cti_radek(radek, dlouhy, do_kdy);
        if (c != RADEK) return c;
        // What is kept of them is bounded, however much a brain says.
        const auto pridej = [](std::string &kam, const std::string &co) {
            if (kam.size() < MEZ_ZPRAV) kam += (kam.empty() ? "" : "\n") + ukazka(co);
        };
        if (slovo(radek, "MESSAGE")) {
            pridej(odpoved.zprava, zbytek(radek, 8));
        } else if (slovo(radek, "DEBUG")) {
            if (nastaveni_.ladeni) pridej(odpoved.vystup, zbytek(radek, 6));
        } else if (!radek.empty()) {
            return RADEK;
        }
    }
}

bool HracRoury::prohra(Odpoved &odpoved, Odpoved::Druh druh, const std::string &duvod) {
    odpoved.druh = druh;
    odpoved.duvod = duvod;
    prohral_ = duvod;
    zapis('#', "loses: " + duvod);
    if (druh != Odpoved::NEPLATNY) zabij();
    return false;
}

const std::string &HracRoury::dlouha_odpoved() {
    static const std::string text =
        "answer line longer than " + std::to_string(MEZ_RADKU) + " bytes";
    return text;
}

// The brain started and told the game's settings at its first request, or
// woken from its stop at a later one; false with odpoved its loss.
bool HracRoury::zacni(const Dotaz &dotaz, Odpoved &odpoved) {
    if (zacal_) {
        if (uspan_) {
            skupine(SIGCONT);
            uspan_ = false;
            zapis('#', "continued (SIGCONT)");
        }
        return true;
    }
    if (!bezi_ && !zacni_proces(dotaz, odpoved)) return false;
    zacal_ = true;
    std::string info;
    for (const auto &[klic, hodnota] :
         polozky_info(nastaveni_, dotaz.zbyva_ms, dotaz.souper_clovek))
        info += (info.empty() ? "INFO " : "\nINFO ") + klic + " " + hodnota;
    if (!mozek_.slozka.empty()) info += "\nINFO folder " + mozek_.slozka;
    if (!posli(info)) return prohra(odpoved, Odpoved::PAD, "INFO: " + jak_skoncil());
    return true;
}

// The process started and sent START; false with odpoved its loss.
bool HracRoury::zacni_proces(const Dotaz &dotaz, Odpoved &odpoved) {
    const long limit = dotaz.limit_ms;
    std::string radek;
    bool dlouhy = false;
    if (const std::string chyba = spust(); !chyba.empty())
        return prohra(odpoved, Odpoved::PAD, "cannot be started: " + chyba);
    const auto zacatek = Hodiny::now();
    const std::string rozmer = std::to_string(nastaveni_.rozmer);
    if (!posli({"START ", rozmer})) return prohra(odpoved, Odpoved::PAD, "START: " + jak_skoncil());
    const Cteni c =
        odpoved_mozku(zacatek + std::chrono::milliseconds(std::max(mozek_.start_ms, limit)), radek,
                      dlouhy, odpoved);
    if (c == CAS)
        return prohra(odpoved, Odpoved::CAS,
                      "no answer to START within " +
                          std::to_string(std::max(mozek_.start_ms, limit)) + " ms");
    if (c == KONEC) return prohra(odpoved, Odpoved::PAD, "START: " + jak_skoncil());
    if (dlouhy) return prohra(odpoved, Odpoved::NEPLATNY, "START: " + dlouha_odpoved());
    // ERROR to START is the protocol's way to say the size cannot be played.
    if (slovo(radek, "ERROR"))
        return prohra(odpoved, Odpoved::NEPLATNY,
                      "refused the board size " + rozmer +
                          (radek.size() > 6 ? ": " + ukazka(zbytek(radek, 6)) : ""));
    if (radek != "OK")
        return prohra(odpoved, Odpoved::NEPLATNY, "START answered \"" + ukazka(radek) + "\"");
    bezi_ = true;
    return true;
}

// The protocol's reset: RESTART, answered OK within the time START has, and
// the next game goes on from its INFO. A brain that lost, ended, answers
// anything else or too late is killed: the next game starts another.
std::string HracRoury::znovu() {
    if (!prohral_.empty() || !bezi_ || pid_ <= 0) {
        std::string proc = !prohral_.empty() ? "it lost: " + prohral_
                           : bezi_           ? "it ended"
                                             : "it was not started";
        zabij();
        return proc;
    }
    if (uspan_) skupine(SIGCONT), uspan_ = false;
    Odpoved odpoved;
    std::string radek;
    bool dlouhy = false;
    const auto do_kdy = Hodiny::now() + std::chrono::milliseconds(mozek_.start_ms);
    const Cteni c = posli("RESTART") ? odpoved_mozku(do_kdy, radek, dlouhy, odpoved) : KONEC;
    std::string proc;
    if (c == CAS)
        proc = "no answer to RESTART within " + std::to_string(mozek_.start_ms) + " ms";
    else if (c == KONEC)
        proc = "RESTART: " + jak_skoncil();
    else if (dlouhy || radek != "OK")
        proc = "RESTART answered \"" + ukazka(radek) + "\"";
    if (!proc.empty()) {
        zapis('#', "started afresh: " + proc);
        zabij();
        return proc;
    }
    zacal_ = false;
    znama_ = Deska(nastaveni_.rozmer);
    return "";
}

// BOARD with the stones in the order of play, as the protocol asks of renju
// and the field's managers send under every rule; stones the order does not
// hold (a board given without it) follow row by row.
std::string prikaz_board(const Deska &deska, const std::vector<Pole> &poradi, char strana) {
    std::string prikaz = "BOARD";
    Deska poslane(deska.rozmer());
    const auto posli_kamen = [&](Pole p) {
        if (!deska.na_plose(p) || deska[p] == '-' || poslane[p] != '-') return;
        poslane[p] = deska[p];
        prikaz += "\n" + text_pole(p) + (deska[p] == strana ? ",1" : ",2");
    };
    for (const Pole p : poradi) posli_kamen(p);
    for (int y = 0; y < deska.rozmer(); ++y)
        for (int x = 0; x < deska.rozmer(); ++x) posli_kamen({x, y});
    return prikaz + "\nDONE";
}

// The command that asks for the move: BEGIN on an empty board, TURN with the
// opponent's move when that is all the brain does not know, else BOARD.
std::string HracRoury::prikaz_tahu(const Deska &deska, const Dotaz &dotaz) const {
    if (deska.kamenu() == 0) return "BEGIN";
    const char souper = dotaz.strana == 'x' ? 'o' : 'x';
    // Both boards hold their cells column by column, '-' past the board:
    // the cells that differ are looked for eight at a time.
    const char *nove = deska.bunky.data(), *stare = znama_.bunky.data();
    const size_t bunek = deska.bunky.size();
    size_t novy = 0;
    int novych = 0;
    bool jen_pridane = true;
    for (size_t od = 0; od < bunek; od += 8) {
        const size_t po = std::min(od + 8, bunek);
        if (po - od == 8 && std::memcmp(nove + od, stare + od, 8) == 0) continue;
        for (size_t i = od; i < po; ++i)
            if (nove[i] != stare[i]) {
                novy = i, ++novych;
                jen_pridane &= stare[i] == '-';
            }
    }
    const int n = deska.rozmer();
    const Pole pole{static_cast<int>(novy) / n, static_cast<int>(novy) % n};
    if (jen_pridane && novych == 1 && nove[novy] == souper && znama_.rozmer() == n)
        return "TURN " + text_pole(pole);
    return prikaz_board(deska, dotaz.poradi, dotaz.strana);
}

// The answer line read in time: a move, or the loss it is.
void HracRoury::precti_odpoved_tahu(const std::string &radek, bool dlouhy, Odpoved &odpoved) {
    if (dlouhy) return (void)prohra(odpoved, Odpoved::NEPLATNY, dlouha_odpoved());
    if (slovo(radek, "ERROR") || slovo(radek, "UNKNOWN"))
        return (void)prohra(odpoved, Odpoved::NEPLATNY, "answered \"" + ukazka(radek) + "\"");
    Pole tah;
    if (!precti_tah(radek, tah) || radek.find_first_not_of(" \t0123456789,-") != std::string::npos)
        return (void)prohra(odpoved, Odpoved::NEPLATNY,
                            "no move in its answer \"" + ukazka(radek) + "\"");
    odpoved.tah = tah;
    odpoved.druh = Odpoved::TAH;
    dopis_denik();
}

Odpoved HracRoury::tahni(const Deska &deska, const Dotaz &dotaz) {
    const long limit = dotaz.limit_ms;
    Odpoved odpoved;
    if (!zacni(dotaz, odpoved)) return odpoved;
    // One write: the brain wakes once for the clock and the command.
    if (!posli(
            {"INFO time_left ", std::to_string(dotaz.zbyva_ms), "\n", prikaz_tahu(deska, dotaz)}))
        return prohra(odpoved, Odpoved::PAD, jak_skoncil()), odpoved;
    const auto zacatek = Hodiny::now();
    bool dlouhy = false;
    std::string radek;
    const Cteni c =
        odpoved_mozku(zacatek + std::chrono::milliseconds(limit), radek, dlouhy, odpoved);
    odpoved.ms = ms_od(zacatek);
    if (c == CAS)
        return prohra(odpoved, Odpoved::CAS, "no move within " + std::to_string(limit) + " ms"),
               odpoved;
    if (c == KONEC) return prohra(odpoved, Odpoved::PAD, jak_skoncil()), odpoved;
    znama_ = deska;
    precti_odpoved_tahu(radek, dlouhy, odpoved);
    return odpoved;
}

// The rule's command (SWAP2BOARD), the stones one X,Y a line in their
// order, DONE; the answer is SWAP or cells on one line, which the game checks.
OdpovedVymeny HracRoury::navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &kameny,
                                 const Dotaz &dotaz) {
    OdpovedVymeny odpoved;
    if (!zacni(dotaz, odpoved)) return odpoved;
    const std::string nazev = pravidlo.jmeno;
    std::string prikaz = pravidlo.prikaz;
    for (const Pole p : kameny) prikaz += "\n" + text_pole(p);
    prikaz += "\nDONE";
    if (!posli({"INFO time_left ", std::to_string(dotaz.zbyva_ms), "\n", prikaz}))
        return prohra(odpoved, Odpoved::PAD, jak_skoncil()), odpoved;
    const auto zacatek = Hodiny::now();
    bool dlouhy = false;
    std::string radek;
    const Cteni c =
        odpoved_mozku(zacatek + std::chrono::milliseconds(dotaz.limit_ms), radek, dlouhy, odpoved);
    odpoved.ms = ms_od(zacatek);
    if (c == CAS)
        return prohra(odpoved, Odpoved::CAS,
                      "no " + nazev + " answer within " + std::to_string(dotaz.limit_ms) + " ms"),
               odpoved;
    if (c == KONEC) return prohra(odpoved, Odpoved::PAD, jak_skoncil()), odpoved;
    // The game that follows starts with a BOARD of all its stones.
    znama_ = Deska(nastaveni_.rozmer);
    if (dlouhy) return prohra(odpoved, Odpoved::NEPLATNY, dlouha_odpoved()), odpoved;
    if (slovo(radek, "ERROR") || slovo(radek, "UNKNOWN"))
        return prohra(odpoved, Odpoved::NEPLATNY, "answered \"" + ukazka(radek) + "\""), odpoved;
    odpoved.text = ukazka(radek);
    const auto prvni = radek.find_first_not_of(" \t");
    const auto posledni = radek.find_last_not_of(" \t");
    const std::string slova =
        prvni == std::string::npos ? "" : radek.substr(prvni, posledni - prvni + 1);
    if (slova == "SWAP" || slova == "swap" || slova == "Swap") {
        odpoved.prohodit = true;
    } else {
        for (size_t od = 0; od < slova.size();) {
            const size_t konec = std::min(slova.find_first_of(" \t", od), slova.size());
            const std::string kus = slova.substr(od, konec - od);
            Pole p;
            if (!precti_tah(kus, p) || kus.find_first_not_of("0123456789,-") != std::string::npos)
                return prohra(odpoved, Odpoved::NEPLATNY,
                              "no " + nazev + " cells in its answer \"" + ukazka(radek) + "\""),
                       odpoved;
            odpoved.pole.push_back(p);
            od = std::min(slova.find_first_not_of(" \t", konec), slova.size());
        }
        if (odpoved.pole.empty())
            return prohra(odpoved, Odpoved::NEPLATNY, "an empty " + nazev + " answer"), odpoved;
    }
    odpoved.druh = Odpoved::TAH;
    if (mozek_.uspavat) uspi();
    dopis_denik();
    return odpoved;
}

std::string HracRoury::o_sobe() {
    if (!spust().empty()) return "";
    const auto do_kdy = Hodiny::now() + std::chrono::milliseconds(mozek_.start_ms);
    // The next line that is not MESSAGE or DEBUG, within the START time.
    const auto odpoved = [&](std::string &radek) {
        for (;;) {
            bool dlouhy = false;
            if (cti_radek(radek, dlouhy, do_kdy) != RADEK || dlouhy) return false;
            if (!slovo(radek, "MESSAGE") && !slovo(radek, "DEBUG") && !radek.empty()) return true;
        }
    };
    std::string radek, jmeno;
    if (posli({"START ", std::to_string(nastaveni_.rozmer)}) && odpoved(radek) && radek == "OK" &&
        posli("ABOUT") && odpoved(radek)) {
        const size_t od = radek.find("name=\"");
        const size_t po = od == std::string::npos ? od : radek.find('"', od + 6);
        if (po != std::string::npos) jmeno = ukazka(radek.substr(od + 6, po - od - 6));
    }
    ukonci();
    return jmeno;
}

void HracRoury::prijat(Pole tah, char strana) {
    znama_[tah] = strana;
    if (mozek_.uspavat) uspi();
}

} // namespace

bool je_mozek(const std::string &cesta) {
    return fs::path(cesta).filename().string().rfind("pbrain-", 0) == 0;
}

std::unique_ptr<Hrac> novy_mozek(const std::string &cesta, const fs::path &adresar,
                                 const Nastaveni &nastaveni, const NastaveniMozku &mozek) {
    Prikaz prikaz;
    prikaz.program = cesta;
    return std::make_unique<HracRoury>(prikaz, adresar, nastaveni, mozek);
}

std::string jmeno_z_about(const Prikaz &prikaz, const fs::path &adresar, const Nastaveni &nastaveni,
                          const NastaveniMozku &mozek) {
    HracRoury mozek_hry(prikaz, adresar, nastaveni, mozek);
    return mozek_hry.o_sobe();
}

std::unique_ptr<Hrac> novy_mozek(const Prikaz &prikaz, const fs::path &adresar,
                                 const Nastaveni &nastaveni, const NastaveniMozku &mozek) {
    return std::make_unique<HracRoury>(prikaz, adresar, nastaveni, mozek);
}

} // namespace zapas
