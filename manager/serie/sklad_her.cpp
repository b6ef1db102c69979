/*
 * Keeps a table with one entry per schedule position, saying whether its game is absent, in a
 * registered record folder or in the store's own file, and reads games back by it. A folder is
 * registered first, and its games are then marked with the index this returned. A game without a
 * saved record needs the own file open before it is written there. Lookups and the ordered walk go
 * by the table alone, so a caller gets a game the same way from either source.
 */
#include "serie/sklad_her.h"

#include "hra/soubory.h"
#include "serie/partie.h"
#include "zaznamy/zaznamy_serie.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace zapas {

SkladHer::SkladHer(const Serie &serie) : serie_(serie) {}

// Lays the table out on first use, from slozka or otevri. A later call must leave it alone, or it
// would wipe the places already marked.
void SkladHer::priprav() {
    // A series that keeps no game needs no place for one.
    if (!mista_.empty()) return;
    rozvrh_ = rozvrh_serie(serie_);
    mista_.assign(static_cast<size_t>(rozvrh_.size()), -1);
}

SkladHer::~SkladHer() {
    if (soubor_ >= 0) close(soubor_);
}

SkladHer::SkladHer(SkladHer &&jiny) noexcept { *this = std::move(jiny); }

// The file descriptor has one owner: the source is left with -1, so its destructor closes nothing.
// Atomics cannot be moved, so their values are carried over and the source's are zeroed.
SkladHer &SkladHer::operator=(SkladHer &&jiny) noexcept {
    if (this == &jiny) return *this;
    if (soubor_ >= 0) close(soubor_);
    serie_ = std::move(jiny.serie_);
    rozvrh_ = std::move(jiny.rozvrh_);
    slozky_ = std::move(jiny.slozky_);
    mista_ = std::move(jiny.mista_);
    ve_svem_ = std::move(jiny.ve_svem_);
    soubor_ = std::exchange(jiny.soubor_, -1);
    konec_ = jiny.konec_.exchange(0);
    pocet_ = jiny.pocet_.exchange(0);
    return *this;
}

int SkladHer::slozka(const std::string &slozka, int prvni) {
    priprav();
    slozky_.emplace_back(slozka, prvni);
    return static_cast<int>(slozky_.size()) - 1;
}

void SkladHer::ulozena(int poradi, int zdroj) {
    int32_t &misto = mista_.at(static_cast<size_t>(poradi));
    // A place marked again points to the newer source but is counted once.
    if (misto == -1) ++pocet_;
    misto = zdroj;
}

void SkladHer::otevri(const std::string &kde) {
    if (soubor_ >= 0) return;
    priprav();
    // Sized once here, so that pridej on several threads writes only its own element and never
    // reallocates the vector.
    ve_svem_.resize(mista_.size());
    soubor_ = otevri_docasny(kde);
    if (soubor_ < 0)
        throw std::runtime_error("cannot make a file for the games in " + kde + ": " +
                                 std::strerror(errno));
}

void SkladHer::pridej(const OdehranaHra &o) {
    int32_t &misto = mista_.at(static_cast<size_t>(o.partie.poradi));
    // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
    const std::string text = json_hry(o).dump(-1, ' ', false, json::error_handler_t::replace);
    // Reserves the game's stretch of the file before writing: games of 300 and 200 bytes get
    // offsets 0 and 300, and their threads then write without a lock.
    const uint64_t posun = konec_.fetch_add(text.size());
    for (size_t hotovo = 0; hotovo < text.size();) {
        const ssize_t n =
            zapis_na(soubor_, text.data() + hotovo, text.size() - hotovo, posun + hotovo);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(std::string("cannot keep a finished game: ") +
                                     (n < 0 ? std::strerror(errno) : "nothing written"));
        hotovo += static_cast<size_t>(n);
    }
    // Reached only once the whole text is written. After a throw above, the place keeps its old
    // value and the reserved bytes stay a gap that no entry points to.
    if (misto == -1) ++pocet_;
    misto = VLASTNI;
    ve_svem_[static_cast<size_t>(o.partie.poradi)] = {posun, static_cast<uint32_t>(text.size())};
}

bool SkladHer::ma(int poradi) const {
    return poradi >= 0 && static_cast<size_t>(poradi) < mista_.size() &&
           mista_[static_cast<size_t>(poradi)] != -1;
}

std::string SkladHer::slozka_hry(int poradi) const {
    const int32_t misto = mista_.at(static_cast<size_t>(poradi));
    return misto >= 0 ? slozky_.at(static_cast<size_t>(misto)).first : "";
}

OdehranaHra SkladHer::hra(int poradi) const {
    const int32_t misto = mista_.at(static_cast<size_t>(poradi));
    if (misto >= 0) {
        const auto &[slozka, prvni] = slozky_.at(static_cast<size_t>(misto));
        // Records are numbered on from the folder's first one: with prvni 101, position 4 is
        // record 105.
        const std::string jmeno = jmeno_zaznamu(prvni + poradi, ".json");
        return nacti_hru(text_cesty(cesta_utf8(slozka) / jmeno), jmeno, serie_, rozvrh_, prvni);
    }
    if (misto != VLASTNI)
        throw std::runtime_error("game " + std::to_string(poradi + 1) + " is not kept");
    const VeSvem kde = ve_svem_.at(static_cast<size_t>(poradi));
    std::string text(kde.delka, '\0');
    for (size_t hotovo = 0; hotovo < text.size();) {
        const ssize_t n =
            cti_na(soubor_, text.data() + hotovo, text.size() - hotovo, kde.posun + hotovo);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before delka bytes were read; without this test the loop would
        // never finish.
        if (n <= 0)
            throw std::runtime_error(std::string("cannot read a finished game back: ") +
                                     (n < 0 ? std::strerror(errno) : "the file is short"));
        hotovo += static_cast<size_t>(n);
    }
    try {
        return hra_z_json(json::parse(text), serie_.rozmer);
    } catch (const json::exception &e) {
        throw std::runtime_error(std::string("a finished game reads back wrong: ") + e.what());
    }
}

void SkladHer::projdi(const std::function<void(const OdehranaHra &)> &kam) const {
    for (size_t p = 0; p < mista_.size(); ++p)
        if (mista_[p] != -1) kam(hra(static_cast<int>(p)));
}

} // namespace zapas
