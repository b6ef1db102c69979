#include "cizi_engine.h"

#include "rozbor.h"
#include "smycka.h"

#include "hlidac.h"
#include "opustene.h"
#include "sirotci.h"
#include "spoustec.h"

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace most {

namespace {

// How much of the engine's output an answer shows.
constexpr size_t MEZ_VYSTUPU = 1024;
// The private directories of the moves: PREDPONA-<pid>-<start>-XXXXXX.
constexpr const char *PREDPONA_ADRESARU = "pbrain-gomoku-move";

// Reads the commands in a thread of its own, so that END, or the manager
// going away, stops a move that is still running: the engine is killed at
// once instead of when the move would have ended.
class CtenarPrikazu {
  public:
    explicit CtenarPrikazu(spoustec::Hlidac &hlidac)
        : hlidac_(hlidac), jsou_radky_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          skonci_(eventfd(0, EFD_CLOEXEC)) {
        if (jsou_radky_ < 0 || skonci_ < 0) {
            std::perror("pbrain-gomoku-move: eventfd");
            std::exit(1);
        }
        vlakno_ = std::thread([this] { cti(); });
    }
    ~CtenarPrikazu() {
        {
            std::lock_guard<std::mutex> zamek(zamek_);
            konec_cteni_ = true;
        }
        misto_.notify_all();
        spoustec::pridej_udalost(skonci_);
        vlakno_.join();
        close(jsou_radky_);
        close(skonci_);
    }
    CtenarPrikazu(const CtenarPrikazu &) = delete;
    CtenarPrikazu &operator=(const CtenarPrikazu &) = delete;

    // The next command, or nothing at the end of the input or at a signal.
    std::optional<std::string> dalsi() {
        for (;;) {
            if (hlidac_.signal() != 0) return std::nullopt;
            {
                std::lock_guard<std::mutex> zamek(zamek_);
                if (!fronta_.empty()) {
                    std::string radek = std::move(fronta_.front());
                    fronta_.pop_front();
                    if (fronta_.size() == MEZ_FRONTY / 2) misto_.notify_one();
                    return radek;
                }
                if (uzavreno_) return std::nullopt;
            }
            pollfd cekani[2] = {{jsou_radky_, POLLIN, 0}, {hlidac_.zastav(), POLLIN, 0}};
            if (poll(cekani, 2, -1) < 0 && errno != EINTR) return std::nullopt;
            if (cekani[0].revents & POLLIN) spoustec::vyber_udalosti(jsou_radky_);
        }
    }

  private:
    // Queues a line; true when it is END. A full queue (commands sent while
    // a move runs, and not taken) waits for room: no more is read meanwhile.
    bool pridej(std::string radek) {
        const bool konci = je_konec(radek);
        bool byla_prazdna;
        {
            std::unique_lock<std::mutex> zamek(zamek_);
            // Woken when half of it is taken, not at every line.
            if (fronta_.size() >= MEZ_FRONTY)
                misto_.wait(zamek,
                            [this] { return fronta_.size() <= MEZ_FRONTY / 2 || konec_cteni_; });
            if (konec_cteni_) return zastaven_ = true;
            byla_prazdna = fronta_.empty();
            fronta_.push_back(std::move(radek));
            if (konci) uzavreno_ = true;
        }
        // dalsi() sleeps only on an empty queue: a line added to one wakes it.
        if (byla_prazdna) spoustec::pridej_udalost(jsou_radky_);
        return konci;
    }
    void docteno() {
        {
            std::lock_guard<std::mutex> zamek(zamek_);
            uzavreno_ = true;
        }
        spoustec::pridej_udalost(jsou_radky_);
        hlidac_.zastav_kvuli(0); // a move still running has no one to answer to
    }
    // Standard input's next block, as soon as it comes; -1 when the reader is
    // stopped, or the wait fails.
    long cti_blok(char *blok, size_t velikost) {
        for (;;) {
            pollfd cekani[2] = {{0, POLLIN, 0}, {skonci_, POLLIN, 0}};
            if (poll(cekani, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (cekani[1].revents) {
                zastaven_ = true;
                return -1;
            }
            const ssize_t n = read(0, blok, velikost);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            return n < 0 ? 0 : static_cast<long>(n);
        }
    }
    void cti() {
        CteniRadku cteni([this](char *blok, size_t velikost) { return cti_blok(blok, velikost); });
        for (std::string_view radek; cteni.dalsi(radek);)
            if (pridej(std::string(radek))) break;
        if (!zastaven_) docteno();
    }

    spoustec::Hlidac &hlidac_;
    int jsou_radky_, skonci_;                // eventfds: lines are queued; the reader is to stop
    static constexpr size_t MEZ_FRONTY = 64; // lines of at most MEZ_RADKU bytes
    std::mutex zamek_;
    std::condition_variable misto_; // room in the queue, or the reader to end
    std::deque<std::string> fronta_;
    bool konec_cteni_ = false; // the reader is to end
    bool uzavreno_ = false;    // END or the end of the input: nothing more comes
    bool zastaven_ = false;    // the reader's own thread only
    std::thread vlakno_;
};

// One move of the engine, in a private directory made for it and removed
// after it, so that nothing of a move stays on disk between moves.
BehEnginu tah_enginem(const std::string &program, int zastav, const std::string &plocha_dat,
                      const std::string &tah_dat, long limit_ms) {
    BehEnginu beh;
    int chyba = 0;
    const std::string adresar =
        spoustec::novy_adresar(spoustec::misto_pro_adresare(), PREDPONA_ADRESARU, chyba);
    if (adresar.empty()) {
        beh.duvod = "cannot make a working directory for the engine in " +
                    spoustec::misto_pro_adresare() + ": " + std::strerror(chyba);
        return beh;
    }
    spoustec::Zadani zadani;
    zadani.program = program;
    zadani.adresar = adresar;
    zadani.soubory = {{"PLOCHA.dat", plocha_dat}, {"tah.dat", tah_dat}};
    zadani.limit_ms = limit_ms;
    zadani.zastav = zastav;
    zadani.mez_vystupu = MEZ_VYSTUPU;
    const spoustec::Vysledek vysledek = spoustec::spust_tah(zadani);
    spoustec::odstran_strom(adresar);

    beh.kod = vysledek.kod;
    beh.signal = vysledek.signal;
    beh.vystup = vysledek.vystup;
    beh.vystup_delsi = vysledek.delka_vystupu > vysledek.vystup.size();
    switch (vysledek.konec) {
    case spoustec::Vysledek::SKONCIL:
        beh.konec = BehEnginu::SKONCIL;
        break;
    case spoustec::Vysledek::CAS:
        beh.konec = BehEnginu::CAS;
        break;
    case spoustec::Vysledek::SIGNAL:
        beh.konec = BehEnginu::SIGNAL;
        break;
    case spoustec::Vysledek::NESPUSTEN:
        beh.konec = BehEnginu::NESPUSTEN;
        beh.duvod = program + " (" + vysledek.duvod + ")";
        break;
    case spoustec::Vysledek::PRERUSEN:
        beh.konec = BehEnginu::PRERUSEN;
        break;
    case spoustec::Vysledek::CHYBA_SPRAVCE:
        beh.konec = BehEnginu::CHYBA;
        beh.duvod = "the bridge cannot run the engine: " + vysledek.duvod;
        break;
    }
    switch (vysledek.tah.stav) {
    case spoustec::Precteny::CHYBI:
        break;
    case spoustec::Precteny::VADNY:
        beh.vadny_tah = vysledek.tah.duvod;
        break;
    case spoustec::Precteny::PRECTEN: {
        beh.tah = vysledek.tah.obsah;
        int x, y;
        if (spolecne::precti_tah(*beh.tah, x, y)) beh.pole = Pole{x, y};
        break;
    }
    }
    return beh;
}

} // namespace

int hraj_s_enginem(const std::string &cesta) {
    // Resolved now: the engine's runs start elsewhere.
    std::error_code chyba;
    std::string program = std::filesystem::absolute(cesta, chyba).string();
    if (chyba) program = cesta;

    // A bridge killed during a move (a manager's SIGKILL right after END)
    // left that move's directory: the next bridge takes it away.
    spoustec::uklid_opustene(spoustec::misto_pro_adresare(), PREDPONA_ADRESARU);

    // Before any other thread, which inherits its signal mask.
    spoustec::Hlidac hlidac("pbrain-gomoku-move");
    // What the engine starts outside its group comes to us, to be killed.
    spoustec::prijimej_sirotky();
    CtenarPrikazu ctenar(hlidac);
    Relace relace([&](const std::string &plocha_dat, const std::string &tah_dat, long limit_ms) {
        return tah_enginem(program, hlidac.zastav(), plocha_dat, tah_dat, limit_ms);
    });
    std::string prikaz;
    const auto dalsi = [&](std::string_view &radek) {
        auto precteny = ctenar.dalsi();
        if (!precteny) return false;
        prikaz = std::move(*precteny);
        radek = prikaz;
        return true;
    };
    // A reader gone away stops the bridge as SIGPIPE would.
    const int stav = hraj_relaci(relace, dalsi, [&] { return hlidac.odesli_vystup(); });
    hlidac.skonci_signalem();
    return stav;
}

} // namespace most
