#include "hra/casomira.h"

#include <algorithm>

namespace zapas {

long Hodiny::zbyva_ms() const {
    return kontrola_.zapas_ms > 0 ? std::clamp(zbyva_ms_, 0L, BEZ_LIMITU) : BEZ_LIMITU;
}

long Hodiny::cas_tahu_ms() const {
    // At least 1 ms, even for a player whose match time ran out a moment
    // past its limit: it is asked, and loses by the clock, not by a rule.
    if (kontrola_.zapas_ms <= 0) return std::max(1L, kontrola_.tah_ms);
    return std::max(1L, std::min(kontrola_.tah_ms, zbyva_ms_));
}

long Hodiny::limit_ms() const {
    return std::min(cas_tahu_ms() + std::max(0L, kontrola_.tolerance_ms), BEZ_LIMITU);
}

void Hodiny::zapocti(long ms) {
    if (kontrola_.zapas_ms <= 0) return;
    zbyva_ms_ = std::min(zbyva_ms_ - ms + kontrola_.pridavek_ms, BEZ_LIMITU);
}

} // namespace zapas
