// The bridge's command loop and the reader of its command lines, the same in
// both of its ways of deciding a move: in-process, where the loop reads
// standard input itself, and through another engine, where a thread of its
// own reads it (cizi_engine.cpp).
#pragma once

#include "relace.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace most {

// Cuts lines out of the input as it comes in blocks. A line that lies whole
// in a block is handed out where it lies: a BOARD of 380 stones is 380
// lines, and a byte at a time through a stream cost more than the stones
// themselves. A line longer than MEZ_RADKU is handed out as DLOUHY_RADEK,
// read to its end in the memory of one block and the cap.
class CteniRadku {
  public:
    // Reads the next block into blok: the count of bytes read, 0 at the end
    // of the input (or a failure to read), -1 to stop at once, the part of a
    // line read so far dropped.
    using CteniBloku = std::function<long(char *blok, size_t velikost)>;
    explicit CteniRadku(CteniBloku cti_blok);

    // The next line, its line end (LF or CR LF) taken off; false at the end
    // of the input. The line stays valid until the next call.
    bool dalsi(std::string_view &radek) {
        // A line that lies whole in the block, the usual case, at once.
        const size_t zbyva = konec_ - zacatek_;
        const char *zacatek = blok_.get() + zacatek_;
        const auto *lf =
            zbyva ? static_cast<const char *>(std::memchr(zacatek, '\n', zbyva)) : nullptr;
        if (lf == nullptr) return dalsi_pres_bloky(radek);
        radek = std::string_view(zacatek, static_cast<size_t>(lf - zacatek));
        zacatek_ += radek.size() + 1;
        if (!radek.empty() && radek.back() == '\r') radek.remove_suffix(1);
        return true;
    }

  private:
    static constexpr size_t VELIKOST_BLOKU = 65536;

    bool dalsi_pres_bloky(std::string_view &radek);
    // A block read when the last one is used up: as cti_blok, 1 when one is left.
    long dopln();

    CteniBloku cti_blok_;
    std::unique_ptr<char[]> blok_; // VELIKOST_BLOKU bytes, not cleared: read into first
    size_t zacatek_ = 0, konec_ = 0;
    std::string rozdeleny_; // a line that runs over the end of a block
};

// Standard input read as it comes (blocking), in blocks: the in-process
// bridge's reader.
long cti_standardni_vstup(char *blok, size_t velikost);

// The session over its commands: dalsi(radek) gives the next line (false at
// the end), odesli() sends what a command answered (false when the output
// failed). Ends at END, at the end of the input (0), or when an answer could
// not be sent (1).
template <class Dalsi, class Odesli>
int hraj_relaci(Relace &relace, Dalsi &&dalsi, Odesli &&odesli) {
    for (std::string_view radek; dalsi(radek);) {
        const bool dal = relace.prikaz(radek);
        // A command that answered nothing has nothing to flush, nor to fail.
        if (relace.odpovedel() && !odesli()) return 1;
        if (!dal) break;
    }
    return 0;
}

} // namespace most
