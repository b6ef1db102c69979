/*
 * Gathers the stones of one swap2 exchange from text lines, then turns them into an answer. The
 * first bad line fills chyba_, after which further lines are ignored and that text becomes the
 * answer. Otherwise the number of stones picks the case: a refusal, an opening of three stones, or
 * a board set up for white to move.
 */
#include "swap2.h"

#include "pevna_vymena.h"
#include "rozbor.h"

#include <algorithm>

namespace most {

void Swap2::radek(std::string_view radek) {
    if (!chyba_.empty()) return;
    const auto cisla_pole = cisla<2>(radek);
    if (!cisla_pole) {
        chyba_ = "SWAP2BOARD expects X,Y lines, got \"" + ukazka(radek) + "\"";
        return;
    }
    const Pole p{(*cisla_pole)[0], (*cisla_pole)[1]};
    if (!spolecne::na_plose(p)) {
        chyba_ = "SWAP2BOARD stone " + std::string(radek) + " is off the 20x20 board";
    } else if (kameny_.size() >= 5) {
        chyba_ = "SWAP2BOARD gives more than 5 stones";
    } else if (std::find(kameny_.begin(), kameny_.end(), p) != kameny_.end()) {
        chyba_ = "SWAP2BOARD puts two stones on " + spolecne::text_pole(p);
    } else {
        // The index in kameny_ is what vyhodnot derives the colour from, so stones are kept
        // strictly in order.
        kameny_.push_back(p);
    }
}

Swap2::Odpoved Swap2::vyhodnot(Deska &deska) const {
    if (!chyba_.empty()) return {chyba_, ""};
    const size_t n = kameny_.size();
    const spolecne::PevnaOdpoved odpoved = spolecne::pevna_odpoved(n);
    // Has to return before vycisti, or a refusal would wipe the board.
    if (odpoved == spolecne::PevnaOdpoved::ZADNA)
        return {"SWAP2BOARD with " + std::to_string(n) + (n == 1 ? " stone" : " stones") +
                    ": the exchange asks at 0, 3 or 5",
                ""};
    deska.vycisti();
    if (odpoved == spolecne::PevnaOdpoved::NAVRH) {
        // It holds black then: stones 1 and 3 are its own.
        deska.jsem_prvni = true;
        std::string navrh;
        for (size_t i = 0; i < 3; ++i) {
            const Pole p = spolecne::NAVRH_VYMENY[i];
            deska[p] = spolecne::cerny_kamen(i) ? MUJ : SOUPERUV;
            navrh += (i ? " " : "") + spolecne::text_pole(p);
        }
        return {"", navrh};
    }
    // It is white, the colour to move.
    deska.jsem_prvni = false;
    // Of three stones, indexes 0 and 2 become SOUPERUV and index 1 MUJ.
    for (size_t i = 0; i < n; ++i) deska[kameny_[i]] = spolecne::cerny_kamen(i) ? SOUPERUV : MUJ;
    return {"", ""};
}

} // namespace most
