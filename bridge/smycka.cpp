#include "smycka.h"

#include <cstdio>
#include <cstring>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <unistd.h>
#endif

namespace most {

CteniRadku::CteniRadku(CteniBloku cti_blok)
    : cti_blok_(std::move(cti_blok)), blok_(new char[VELIKOST_BLOKU]) {}

namespace {

void bez_cr(std::string_view &radek) {
    if (!radek.empty() && radek.back() == '\r') radek.remove_suffix(1);
}

} // namespace

long CteniRadku::dopln() {
    if (zacatek_ < konec_) return 1;
    const long n = cti_blok_(blok_.get(), VELIKOST_BLOKU);
    if (n > 0) zacatek_ = 0, konec_ = static_cast<size_t>(n);
    return n;
}

// The next line read anew, or run over the end of a block. Of a line
// longer than MEZ_RADKU no more than that is kept: the rest is read and
// dropped up to its end, and DLOUHY_RADEK handed out for it.
bool CteniRadku::dalsi_pres_bloky(std::string_view &radek) {
    rozdeleny_.clear();
    bool neco = false, dlouhy = false;
    for (;;) {
        const long n = dopln();
        if (n < 0) return false;
        if (n == 0) break;
        const char *zacatek = blok_.get() + zacatek_;
        const size_t zbyva = konec_ - zacatek_;
        const auto *lf = static_cast<const char *>(std::memchr(zacatek, '\n', zbyva));
        const size_t delka = lf != nullptr ? static_cast<size_t>(lf - zacatek) : zbyva;
        zacatek_ += lf != nullptr ? delka + 1 : delka;
        if (lf != nullptr && !neco) {
            radek = std::string_view(zacatek, delka);
            bez_cr(radek);
            return true;
        }
        neco = true;
        // One byte more than the cap: a CR before the LF.
        dlouhy = dlouhy || rozdeleny_.size() + delka > MEZ_RADKU + 1;
        if (!dlouhy) rozdeleny_.append(zacatek, delka);
        if (lf != nullptr) break;
    }
    radek = rozdeleny_;
    bez_cr(radek);
    if (dlouhy || radek.size() > MEZ_RADKU) {
        rozdeleny_.clear();
        radek = DLOUHY_RADEK;
    }
    return neco;
}

#ifdef _WIN32
// Through the C library's stream (binary mode, set in main), up to the end
// of a line: a block waits for no more than the command the manager sent.
long cti_standardni_vstup(char *blok, size_t velikost) {
    size_t n = 0;
    for (int znak; n < velikost && (znak = std::getc(stdin)) != EOF;) {
        blok[n++] = static_cast<char>(znak);
        if (znak == '\n') break;
    }
    return static_cast<long>(n);
}
#else
long cti_standardni_vstup(char *blok, size_t velikost) {
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, blok, velikost);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? 0 : static_cast<long>(n);
    }
}
#endif

} // namespace most
