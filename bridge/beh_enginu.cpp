/*
 * Turns the record of one engine run into the bridge's answer: a move with its MESSAGE line, an
 * error text, or nothing owed. The checks narrow step by step, from how the run ended to the exit
 * code, then what "tah.dat" held, then the board, and the first that fails words the error.
 */
#include "beh_enginu.h"

namespace most {

namespace {

// The engine's exit code says how it found the move, but not whose five a
// completion was; the board says that.
std::string jak_nalezen(int kod, Pole tah, const Deska &deska) {
    for (const VYZNAM_KODU &vyznam : VYZNAMY_KODU) {
        if (vyznam.kod != kod) continue;
        if (vyznam.jak) return vyznam.jak;
        // An entry without words leaves the choice to the board. Our five is tried first, so a
        // cell that makes five for both sides counts as completing.
        if (deska.dava_petku(tah, MUJ)) return DOPLNUJE_PETKU;
        if (deska.dava_petku(tah, SOUPERUV)) return BLOKUJE_PETKU;
    }
    // Also reached when the code is listed without words but the move makes five for neither side.
    return "exit code " + std::to_string(kod);
}

OdpovedNaTah chyba(std::string text) { return {OdpovedNaTah::CHYBA, std::move(text)}; }

} // namespace

OdpovedNaTah posud_tah(const BehEnginu &beh, const Deska &deska, long limit_ms) {
    // Starts with a space so it can follow any text: output "abc", cut short, gives " (engine
    // says: abc...)".
    const std::string hlaseni =
        beh.vystup.empty() ? ""
                           : " (engine says: " + beh.vystup + (beh.vystup_delsi ? "..." : "") + ")";
    switch (beh.konec) {
    case BehEnginu::PRERUSEN:
        return {OdpovedNaTah::NIC_NEDLUZI, ""};
    case BehEnginu::CHYBA:
        return chyba(beh.duvod);
    case BehEnginu::NESPUSTEN:
        return chyba("cannot start the engine " + beh.duvod);
    case BehEnginu::CAS:
        return chyba("the engine took longer than " + std::to_string(limit_ms) + " ms" + hlaseni);
    case BehEnginu::SIGNAL:
        return chyba("the engine crashed (signal " + std::to_string(beh.signal) + ")" + hlaseni);
    case BehEnginu::SKONCIL:
        break;
    }
    if (beh.kod == KOD_SPATNA_DATA) return chyba("the engine rejected the board" + hlaseni);
    if (beh.kod < 0 || beh.kod > NEJVYSSI_KOD)
        return chyba("the engine ended abnormally, exit code " + std::to_string(beh.kod) + hlaseni);
    // Must precede the next test: an unreadable file leaves tah empty too, and its reason would be
    // lost.
    if (!beh.vadny_tah.empty())
        return chyba("the engine wrote no move: tah.dat " + beh.vadny_tah + hlaseni);
    if (!beh.tah) return chyba("the engine wrote no move: tah.dat is gone" + hlaseni);
    if (!beh.pole) return chyba("the engine wrote no move: \"" + *beh.tah + "\"" + hlaseni);
    const Pole tah = *beh.pole;
    // The bounds test comes first, so deska is never indexed with a cell off the board.
    if (!spolecne::na_plose(tah) || deska[tah] != NIC)
        return chyba("the engine's move " + spolecne::text_pole(tah) + " is not on an empty cell" +
                     hlaseni);
    return {OdpovedNaTah::TAH, "MESSAGE gomoku-move: " + jak_nalezen(beh.kod, tah, deska) + hlaseni,
            tah};
}

} // namespace most
