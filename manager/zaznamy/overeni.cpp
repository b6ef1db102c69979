/*
 * Rebuilds a game from its recorded moves and decides whether the result claimed for it can stand.
 * A reader feeds the moves one by one to zahraj, which fills the board, the move list and the
 * winning five, and after the last of them calls urci_vysledek, since the side to move follows
 * from the number of moves played. rozpor_hry serves a game that already has a result: it replays
 * the moves into a second Hra and compares the two. Refusals come back as text, an empty string
 * meaning success, so the caller can add the file and line.
 */
#include "zaznamy/overeni.h"

#include "hra/soubory.h"
#include "spoustec.h"

#include <algorithm>
#include <utility>

namespace fs = std::filesystem;

namespace zapas {

std::string precti_zaznam(const fs::path &cesta, const char *druh) {
    return spoustec::precti_cely(text_cesty(cesta), MEZ_PSQ, druh);
}

const char *strana_slovy(char strana) { return strana == 'x' ? "crosses" : "circles"; }

namespace {

char druha_strana(char strana) { return strana == 'x' ? 'o' : 'x'; }

// "crosses (alpha)", or "crosses" for a record without names.
std::string kdo(const Hra &hra, char s) {
    // Crosses' name is at index 0 and circles' at 1. It may come straight from a record, so it
    // goes through bezpecny_text before entering a message.
    const std::string &jmeno = hra.jmena[s == 'x' ? 0 : 1];
    return std::string(strana_slovy(s)) +
           (jmeno.empty() ? "" : " (" + spoustec::bezpecny_text(jmeno) + ")");
}

// The Windows manager's batch games end with code 0 whatever the end, and
// it declares a draw only at width x height - 25 stones: before that, a
// game with no five was lost by the side to move.
bool pred_remizou_windows(const Hra &hra) {
    const int rozmer = hra.deska.rozmer();
    // On a 20x20 board the bound is 400 - 25 = 375: with 374 stones the end code 0 still means a
    // loss, with 375 a draw.
    return hra.deska.kamenu() < rozmer * rozmer - 25;
}

// The winner by the board and the claim into hra.vitez; "" or why the claim
// contradicts the board.
std::string vitez_z_desky(Hra &hra, std::optional<char> vitez, int kod) {
    // A foul leaves no stone on the board, so it is looked at before the five and the full board.
    // A claimed draw is refused here as well, since 0 is not 'o'.
    if (hra.zakazany) {
        if (vitez && *vitez != 'o')
            return "crosses' last move " + pole_zaznamu(hra.zakazany->pole) + " is forbidden (" +
                   text_faulu(hra.faul) + "), so circles won";
        hra.vitez = 'o';
        return "";
    }
    const char na_rade = na_tahu(hra.tahy.size());
    if (!hra.petka.empty()) {
        const char strana = hra.deska[hra.petka[0]];
        if (vitez && *vitez != strana)
            return std::string(strana_slovy(strana)) + " have five in a row";
        hra.vitez = strana;
    } else if (hra.deska.plna()) {
        if (vitez && *vitez != 0) return "it is full and holds no five";
        hra.vitez = 0;
    } else if (vitez) {
        // A claimed draw passes this test, because 0 is neither side; that is how a game stopped
        // at a stone limit is accepted on a board that is not full.
        if (*vitez == na_rade)
            return "no five, and " + std::string(strana_slovy(na_rade)) +
                   " were to move, so only they can have lost";
        hra.vitez = *vitez;
    } else {
        // With no claim, these end codes mean that the side to move lost. Any other leaves '\0',
        // the same value as a draw, so vitez alone does not tell an undecided game from a drawn
        // one.
        const bool prohral = kod == 15 || kod == -2 || (kod == 0 && pred_remizou_windows(hra));
        hra.vitez = prohral ? druha_strana(na_rade) : '\0';
    }
    return "";
}

// How a game that the board and the record decide ended, in words; z_kodu
// when the record states no result, only its end code kod.
std::string slova_vysledku(const Hra &hra, int kod, bool z_kodu) {
    if (hra.vitez == 0) {
        if (hra.deska.plna()) return "a draw";
        const int kamenu = hra.deska.kamenu();
        return "a draw (stone limit: " + std::to_string(kamenu) +
               (kamenu == 1 ? " stone)" : " stones)");
    }
    const char na_rade = na_tahu(hra.tahy.size());
    std::string jak;
    // jak stays empty when a claimed win has no five and no telling end code; the sentence then
    // ends at "won".
    if (!hra.petka.empty())
        jak = " with " + rada_slovy(hra.petka.size());
    else if (kod == 15)
        jak = " (end code 15: " + kdo(hra, na_rade) + " ran out of time)";
    else if (kod == -2)
        jak = " (end code -2: an error of " + kdo(hra, na_rade) + ")";
    else if (kod == 0 && z_kodu)
        jak = " (end code 0 with no five before the Windows manager's draw at " +
              std::to_string(hra.deska.rozmer() * hra.deska.rozmer() - 25) +
              " stones: " + kdo(hra, na_rade) + ", to move, lost)";
    return kdo(hra, hra.vitez) + " won" + jak;
}

} // namespace

std::string zahraj(Hra &hra, Pole p, long ms, Pravidlo pravidlo) {
    // The bounds come first, since the later tests index the board with p. Each refusal begins
    // with a verb, so that a caller can put "move 7 " before it.
    if (!hra.deska.na_plose(p)) return "is off the board";
    if (hra.zakazany) return "comes after a forbidden move, which lost the game";
    if (hra.deska[p] != '-') return "is on an occupied cell";
    if (!hra.petka.empty()) return "comes after the game was won";
    const char strana = na_tahu(hra.tahy.size());
    // The move is judged while its cell is still empty; the stone is set below, once it is known
    // to be no foul.
    Posudek posudek = posud(hra.deska, p, strana, pravidlo);
    // The foul ends the game: the record's last move, never on the board.
    if (posudek.faul != Faul::ZADNY) {
        hra.zakazany = Tah{p, strana, ms};
        hra.faul = posudek.faul;
        return "";
    }
    hra.deska[p] = strana;
    hra.tahy.push_back({p, strana, ms});
    // Empty unless this move won, which is what makes the next call refuse any further move.
    hra.petka = std::move(posudek.petka);
    return "";
}

std::string urci_vysledek(Hra &hra, std::optional<char> vitez, int kod, bool sgf) {
    std::string proc = vitez_z_desky(hra, vitez, kod);
    if (!proc.empty()) return proc;
    const bool bez_petky = hra.petka.empty();
    if (!vitez && bez_petky && !hra.deska.plna() && kod != 0 && kod != 15 && kod != -2) {
        hra.duvod = kod == -1 && sgf
                        ? "none (no five, the board not full, and the record gives no result)"
                        : "none (no five, the board not full, and the record ends with end code "
                          "-1: saved from a window, or by the judge)";
        return "";
    }
    if (hra.zakazany) {
        hra.prohra = Odpoved::NEPLATNY;
        hra.duvod = kdo(hra, 'x') + " lose: " + zakazany_tah(hra.zakazany->pole, hra.faul);
        return "";
    }
    if (hra.vitez != 0 && bez_petky)
        hra.prohra = kod == 15 ? Odpoved::CAS : kod == -2 ? Odpoved::NEPLATNY : Odpoved::VZDAL;
    hra.duvod = slova_vysledku(hra, kod, !vitez);
    return "";
}

namespace {

// Appends the code point in UTF-8.
void pridej_utf8(std::string &text, unsigned kod) {
    if (kod < 0x80) {
        text += static_cast<char>(kod);
        return;
    }
    if (kod < 0x800) {
        // The first byte carries the top bits and each later one six more: 0x10D gives C4 8D, and
        // 0xFFFD, by the three-byte branch below, EF BF BD.
        text += static_cast<char>(0xC0 | kod >> 6);
    } else {
        if (kod < 0x10000) {
            text += static_cast<char>(0xE0 | kod >> 12);
        } else {
            text += static_cast<char>(0xF0 | kod >> 18);
            text += static_cast<char>(0x80 | (kod >> 12 & 0x3F));
        }
        text += static_cast<char>(0x80 | (kod >> 6 & 0x3F));
    }
    text += static_cast<char>(0x80 | (kod & 0x3F));
}

// "circles won (timeout)", "a draw": what a record says of its game.
std::string rekl(const Hra &hra) {
    if (hra.vitez == 0) return "a draw";
    static const char *const slova[] = {"", " (timeout)", " (an illegal answer)", " (a crash)",
                                        " (resigned)"};
    // The enum's value is the index, so the order of slova must follow that of Odpoved; a value
    // outside 0 to 4 adds no words.
    const int druh = static_cast<int>(hra.prohra);
    return std::string(strana_slovy(hra.vitez)) + " won" +
           (druh >= 0 && druh < 5 ? slova[druh] : "");
}

// The moves played again on an empty board: the opening's stones as they
// were set, every other by the rule. "" or the first that cannot stand.
std::string prehraj(const Hra &hra, Hra &znovu, Pravidlo pravidlo, int mez) {
    znovu.deska = Deska(hra.deska.rozmer());
    // The limit is tested before a stone is set: with a limit of 10, move 10 is played and move 11
    // refused.
    for (size_t i = 0; i < hra.tahy.size(); ++i) {
        const Tah &tah = hra.tahy[i];
        const std::string cislo = "move " + std::to_string(i + 1);
        // The opening's stones are all set before the game looks at the limit.
        if (static_cast<int>(i) >= hra.zahajeni && znovu.deska.kamenu() >= mez)
            return cislo + " comes after the draw limit of " + std::to_string(mez) + " stones";
        if (!znovu.petka.empty()) return cislo + " comes after five in a row";
        if (static_cast<int>(i) < hra.zahajeni) {
            if (!znovu.deska.na_plose(tah.pole) || znovu.deska[tah.pole] != '-')
                return cislo + " is not on an empty cell";
            // Opening stones bypass zahraj, so they are not judged by the rule and a five among
            // them does not set petka.
            znovu.deska[tah.pole] = na_tahu(i);
            znovu.tahy.push_back(tah);
            continue;
        }
        const std::string proc = zahraj(znovu, tah.pole, tah.ms, pravidlo);
        if (!proc.empty()) return cislo + " " + proc;
    }
    return "";
}

} // namespace

std::string rozpor_hry(const Hra &hra, Pravidlo pravidlo, int remiza) {
    const int bunek = hra.deska.rozmer() * hra.deska.rozmer();
    // A limit above the number of cells cannot be reached: 300 on a 15x15 board becomes 225, the
    // full board.
    const int mez = std::min(remiza, bunek);
    Hra znovu;
    std::string proc = prehraj(hra, znovu, pravidlo, mez);
    if (!proc.empty()) return proc;
    const std::string rika = ", but the record says " + rekl(hra);
    // The five is tested before the limit, because the stone that reaches the limit may also win.
    if (!znovu.petka.empty()) {
        const char strana = znovu.deska[znovu.petka[0]];
        if (hra.vitez != strana || hra.prohra != Odpoved::TAH)
            return std::string(strana_slovy(strana)) + " have five in a row" + rika;
        return "";
    }
    // The count may exceed the limit, as opening stones are set without regard to it, hence >= and
    // not ==.
    if (znovu.deska.kamenu() >= mez) {
        if (hra.vitez == 0) return "";
        return mez == bunek ? "the board is full with no five" + rika
                            : "the board holds " + std::to_string(mez) +
                                  " stones, the draw limit, with no five" + rika;
    }
    const std::string stav = "no five, " + std::to_string(znovu.deska.kamenu()) +
                             " stones (the draw limit " + std::to_string(mez) + ")";
    if (hra.vitez == 0) return stav + rika;
    // Odpoved::TAH stands for a win by a five, and the replay found none.
    if (hra.prohra == Odpoved::TAH) return stav + rika + " with five in a row";
    const char na_rade = na_tahu(hra.tahy.size());
    if (hra.vitez == na_rade)
        return stav + " and " + strana_slovy(na_rade) + " to move, so only they can have lost" +
               rika;
    return "";
}

std::string text_v_utf8(const std::string &text) {
    const auto zacina = [&](const char *bom) { return text.rfind(bom, 0) == 0; };
    if (zacina("\xEF\xBB\xBF")) return text.substr(3);
    const bool le = zacina("\xFF\xFE");
    if (!le && !zacina("\xFE\xFF")) return text;
    const auto jednotka = [&](size_t i) {
        // Through unsigned char, as a negative char would be sign-extended and spoil the other
        // byte's bits.
        const unsigned a = static_cast<unsigned char>(text[i]),
                       b = static_cast<unsigned char>(text[i + 1]);
        return le ? a | b << 8 : a << 8 | b;
    };
    std::string vysledek;
    // Starts after the two-byte mark; an odd byte at the end is dropped.
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
        unsigned kod = jednotka(i);
        if (kod >= 0xD800 && kod < 0xDC00 && i + 3 < text.size() && jednotka(i + 2) >= 0xDC00 &&
            jednotka(i + 2) < 0xE000) {
            // Each half of the pair gives ten bits: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The second half is then skipped, or it would be taken for a lone one.
            kod = 0x10000 + ((kod - 0xD800) << 10) + (jednotka(i + 2) - 0xDC00);
            i += 2;
        } else if (kod >= 0xD800 && kod < 0xE000) {
            kod = 0xFFFD; // half of a pair, shown as the replacement character
        }
        pridej_utf8(vysledek, kod);
    }
    return vysledek;
}

} // namespace zapas
