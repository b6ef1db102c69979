/*
 * Keeps a size-limited text log of what passes between the manager and the players. Entries are
 * formatted by zapis, gathered in drzeno_ by pridej and written out by dopis. A failure at any
 * stage goes to selhalo, which sets fd_ to -1; from then on the other methods do nothing, and the
 * game is not disturbed.
 */
#include "hra/denik.h"

#include "hra/soubory.h"
#include "spoustec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zapas {

namespace {

// Kept free below the limit for the notes of the cut.
constexpr size_t REZERVA = 512;
// Held bytes are written out once there are this many.
constexpr size_t DAVKA = 16384;

} // namespace

Denik::Denik(const std::filesystem::path &cesta, const std::string &hlavicka, size_t mez)
    : jmeno_(text_cesty(cesta)), mez_(mez), zacatek_(std::chrono::steady_clock::now()) {
    fd_ = otevri_zapis(jmeno_);
    if (fd_ < 0) {
        selhalo("cannot be made", errno);
        return;
    }
    // A FIFO or a device planted at the name is no log file.
    struct stat stav {};
    // A failed fstat is treated the same way, and selhalo closes the descriptor.
    if (fstat(fd_, &stav) != 0 || !S_ISREG(stav.st_mode))
        selhalo("is not a regular file", EINVAL);
    else
        zacni(hlavicka);
}

Denik::Denik(int fd, std::string jmeno, const std::string &hlavicka, size_t mez)
    : fd_(fd), jmeno_(std::move(jmeno)), mez_(mez), zacatek_(std::chrono::steady_clock::now()) {
    zacni(hlavicka);
}

Denik::~Denik() {
    if (vynechano_ > 0 && fd_ >= 0) {
        // Added straight to drzeno_, because pridej would drop it after the cut; REZERVA leaves
        // the room.
        drzeno_ += std::to_string(ms()) + " - # " + std::to_string(vynechano_) + " lines (" +
                   std::to_string(vynechano_bajtu_) + " bytes) were left out after the cut\n";
    }
    dopis();
    if (fd_ >= 0) close(fd_);
}

void Denik::zacni(const std::string &hlavicka) {
    std::string text = "# gomoku-match I/O log: MS PLAYER DIRECTION TEXT, MS since the game's "
                       "start, > sent to the player, < received from it, # the manager's note\n";
    // The <= gives a header ending in a newline one last empty "# " line; an empty header gives
    // none.
    for (size_t od = 0; od <= hlavicka.size() && !hlavicka.empty();) {
        const size_t konec = std::min(hlavicka.find('\n', od), hlavicka.size());
        text += "# " + spoustec::bezpecny_text(hlavicka.substr(od, konec - od)) + "\n";
        od = konec + 1;
    }
    pridej(text);
}

long Denik::ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 zacatek_)
        .count();
}

void Denik::zapis(std::string_view kdo, char smer, std::string_view text) {
    if (fd_ < 0) return;
    std::string radek = std::to_string(ms()) + " " + std::string(kdo) + " " + smer + " ";
    // The text is shortened before it is cleaned, so the limit counts raw bytes.
    radek += spoustec::bezpecny_text(text.substr(0, MEZ_RADKU_DENIKU));
    if (text.size() > MEZ_RADKU_DENIKU)
        radek += " [cut: " + std::to_string(text.size()) + " bytes, " +
                 std::to_string(MEZ_RADKU_DENIKU) + " kept]";
    radek += '\n';
    pridej(radek);
}

void Denik::zapis_radky(std::string_view kdo, char smer, std::string_view text) {
    // Unlike the header's loop, a newline at the end adds no entry here, while empty lines inside
    // the text do.
    for (size_t od = 0; od < text.size();) {
        const size_t konec = std::min(text.find('\n', od), text.size());
        zapis(kdo, smer, text.substr(od, konec - od));
        od = konec + 1;
    }
}

void Denik::pridej(const std::string &radek) {
    if (fd_ < 0) return;
    // zapsano_ includes bytes still held, so the limit applies before they reach the file. With
    // mez_ 10000, a line of 100 bytes fits while zapsano_ is at most 9388. Once cut, even a short
    // line is only counted, so the log has no gaps before its end.
    if (oriznuto_ || zapsano_ + radek.size() + REZERVA > mez_) {
        if (!oriznuto_) {
            oriznuto_ = true;
            const std::string poznamka =
                std::to_string(ms()) + " - # the log is cut here: it reached its limit of " +
                std::to_string(mez_) + " bytes, and what follows is not written\n";
            drzeno_ += poznamka;
            zapsano_ += poznamka.size();
            dopis();
        }
        ++vynechano_;
        vynechano_bajtu_ += radek.size();
        return;
    }
    drzeno_ += radek;
    zapsano_ += radek.size();
    if (drzeno_.size() >= DAVKA) dopis();
}

void Denik::dopis() {
    size_t hotovo = 0;
    while (fd_ >= 0 && hotovo < drzeno_.size()) {
        const ssize_t n = write(fd_, drzeno_.data() + hotovo, drzeno_.size() - hotovo);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk instead of being
        // retried forever.
        if (n <= 0) return selhalo("cannot be written", n < 0 ? errno : ENOSPC);
        hotovo += static_cast<size_t>(n);
    }
    drzeno_.clear();
}

void Denik::selhalo(const std::string &co, int chyba) {
    std::fprintf(stderr, "gomoku-match: the I/O log %s %s: %s; the game goes on without it\n",
                 spoustec::bezpecny_text(jmeno_).c_str(), co.c_str(), std::strerror(chyba));
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    // Held bytes have nowhere to go now; clearing them also leaves the destructor's dopis nothing
    // to write.
    drzeno_.clear();
}

} // namespace zapas
