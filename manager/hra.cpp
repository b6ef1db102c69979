/*
 * Plays one game from its opening to a win, a loss or a draw. Each turn asks the player to move
 * with its clock's figures, judges the answer against the untouched board, and only then charges
 * the clock, tells the player and places the stone. The side to move follows from the length of
 * hra.tahy, opening stones included, so each stone placed must also be recorded there.
 */
#include "hra.h"

#include "spoustec.h"

#include <algorithm>
#include <utility>

namespace zapas {

Hra hraj(Hrac *hraci[2], const std::vector<Pole> &zahajeni, const Nastaveni &nastaveni,
         const PoTahu &po_tahu) {
    Hra hra;
    hra.jmena[0] = hraci[0]->jmeno();
    hra.jmena[1] = hraci[1]->jmeno();
    for (const Pole p : zahajeni) {
        const char strana = na_tahu(hra.tahy.size());
        hra.deska[p] = strana;
        hra.tahy.push_back({p, strana, 0});
    }
    hra.zahajeni = static_cast<int>(zahajeni.size());
    // Each player's clock by its own time control (casomira.h).
    Hodiny hodiny[2] = {Hodiny(hraci[0]->casomira().value_or(casomira(nastaveni))),
                        Hodiny(hraci[1]->casomira().value_or(casomira(nastaveni)))};

    // The cap at the full board ends the loop even when remiza is larger. An opening that already
    // has that many stones is a draw with no player asked.
    while (hra.deska.kamenu() < std::min(nastaveni.remiza, ROZMER * ROZMER)) {
        const char strana = na_tahu(hra.tahy.size());
        const int kdo = strana == 'x' ? 0 : 1;
        Dotaz dotaz;
        dotaz.strana = strana;
        dotaz.zbyva_ms = hodiny[kdo].zbyva_ms();
        dotaz.limit_ms = hodiny[kdo].limit_ms();
        dotaz.souper_clovek = hraci[1 - kdo]->je_clovek();
        Odpoved odpoved = hraci[kdo]->tahni(hra.deska, dotaz);
        Posudek posudek;
        // Every answer is checked here, before the board is touched, so that
        // no player has to get it right.
        if (odpoved.druh == Odpoved::TAH) {
            const Platnost platny = platnost(hra.deska, odpoved.tah);
            if (platny != Platnost::PLATNY) {
                odpoved.druh = Odpoved::NEPLATNY;
                odpoved.duvod =
                    "move " + text_pole(odpoved.tah) +
                    (platny == Platnost::MIMO ? " is off the board" : " is on an occupied cell");
            } else {
                // Reached only for an empty cell on the board. The verdict also carries the
                // winning line, used once the stone is placed.
                posudek = posud(hra.deska, odpoved.tah, strana, nastaveni.pravidlo);
                if (posudek.faul != Faul::ZADNY) {
                    odpoved.druh = Odpoved::NEPLATNY;
                    odpoved.duvod = std::string("forbidden: ") + text_faulu(posudek.faul) + " at " +
                                    text_pole(odpoved.tah);
                }
            }
        }
        // Takes both the player's own failures and the answers turned into NEPLATNY above. The
        // refused move is neither placed nor recorded, so po_tahu sees the board as it was before.
        if (odpoved.druh != Odpoved::TAH) {
            hra.vitez = strana == 'x' ? 'o' : 'x';
            hra.prohra = odpoved.druh;
            hra.duvod = std::string(strana == 'x' ? "crosses" : "circles") + " (" +
                        spoustec::bezpecny_text(hra.jmena[kdo]) + ") lose: " + odpoved.duvod;
            if (po_tahu) po_tahu(hra, odpoved);
            return hra;
        }
        // With 10000 ms left and an increment of 100, a move of 3000 ms leaves 7100.
        hodiny[kdo].zapocti(odpoved.ms);
        hraci[kdo]->prijat(odpoved.tah, strana);
        hra.deska[odpoved.tah] = strana;
        hra.tahy.push_back({odpoved.tah, strana, odpoved.ms});
        hra.petka = std::move(posudek.petka);
        if (!hra.petka.empty()) {
            hra.vitez = strana;
            hra.duvod = std::string(strana == 'x' ? "crosses" : "circles") + " (" +
                        spoustec::bezpecny_text(hra.jmena[kdo]) + ") win with five in a row";
        }
        // Called with the stone placed and any win already set. A draw's reason is written after
        // the loop, so the last call does not have it yet.
        if (po_tahu) po_tahu(hra, odpoved);
        if (hra.vitez) return hra;
    }
    hra.duvod = hra.deska.plna() ? "the board is full: a draw"
                                 : std::to_string(hra.deska.kamenu()) + " stones: a draw";
    return hra;
}

} // namespace zapas
