/*
 * Turns a finished game into training rows by walking its moves once: the position grows as a
 * string of cell names, and each row is written before its own move joins that string.
 */
#include "zaznamy/vzorky.h"

namespace zapas {

std::string pos(Pole p) { return static_cast<char>('a' + p.x) + std::to_string(p.y + 1); }

std::string csv(const Hra &hra, FormatVzorku format) {
    const bool cgc = format == FormatVzorku::C_GOMOKU_CLI;
    // Its samples are of games played out: none of a game lost by a fault.
    const bool chybou = hra.vitez != 0 && hra.petka.empty() &&
                        (hra.prohra == Odpoved::CAS || hra.prohra == Odpoved::PAD ||
                         hra.prohra == Odpoved::NEPLATNY);
    if (cgc && chybou) return "";
    std::string text = cgc ? "" : "position,move,result\n";
    std::string pozice;
    for (size_t i = 0; i < hra.tahy.size(); ++i) {
        const Tah &tah = hra.tahy[i];
        if (static_cast<int>(i) >= hra.zahajeni) {
            // Take crosses as the winner: a cross's row gets 1 and a circle's -1, or 2 and 0 once
            // the other format's shift is added.
            const int vysledek = (hra.vitez == 0            ? 0
                                  : hra.vitez == tah.strana ? 1
                                                            : -1) +
                                 (cgc ? 1 : 0);
            text += pozice + ',' + pos(tah.pole) + ',' + std::to_string(vysledek) + '\n';
        }
        pozice += pos(tah.pole);
    }
    return text;
}

} // namespace zapas
