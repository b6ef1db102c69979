#include "zaznamy/overeni.h"

#include "spoustec.h"

#include <utility>

namespace fs = std::filesystem;

namespace zapas {

std::string precti_zaznam(const fs::path &cesta, const char *druh) {
    return spoustec::precti_cely(cesta.string(), MEZ_PSQ, druh);
}

const char *strana_slovy(char strana) { return strana == 'x' ? "crosses" : "circles"; }

namespace {

char druha_strana(char strana) { return strana == 'x' ? 'o' : 'x'; }

// "crosses (alpha)", or "crosses" for a record without names.
std::string kdo(const Hra &hra, char s) {
    const std::string &jmeno = hra.jmena[s == 'x' ? 0 : 1];
    return std::string(strana_slovy(s)) +
           (jmeno.empty() ? "" : " (" + spoustec::bezpecny_text(jmeno) + ")");
}

// The winner by the board and the claim into hra.vitez; "" or why the claim
// contradicts the board.
std::string vitez_z_desky(Hra &hra, std::optional<char> vitez, int kod) {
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
        if (*vitez == na_rade)
            return "no five, and " + std::string(strana_slovy(na_rade)) +
                   " were to move, so only they can have lost";
        hra.vitez = *vitez;
    } else {
        hra.vitez = kod == 15 || kod == -2 ? druha_strana(na_rade) : 0;
    }
    return "";
}

// How a game that the board and the record decide ended, in words.
std::string slova_vysledku(const Hra &hra, int kod) {
    if (hra.vitez == 0) {
        if (hra.deska.plna()) return "a draw";
        const int kamenu = hra.deska.kamenu();
        return "a draw (stone limit: " + std::to_string(kamenu) +
               (kamenu == 1 ? " stone)" : " stones)");
    }
    const char na_rade = na_tahu(hra.tahy.size());
    std::string jak;
    if (!hra.petka.empty())
        jak = " with five in a row";
    else if (kod == 15)
        jak = " (end code 15: " + kdo(hra, na_rade) + " ran out of time)";
    else if (kod == -2)
        jak = " (end code -2: an error of " + kdo(hra, na_rade) + ")";
    return kdo(hra, hra.vitez) + " won" + jak;
}

} // namespace

std::string zahraj(Hra &hra, Pole p, long ms, Pravidlo pravidlo) {
    if (!hra.deska.na_plose(p)) return "is off the board";
    if (hra.deska[p] != '-') return "is on an occupied cell";
    if (!hra.petka.empty()) return "comes after the game was won";
    const char strana = na_tahu(hra.tahy.size());
    Posudek posudek = posud(hra.deska, p, strana, pravidlo);
    if (posudek.faul != Faul::ZADNY)
        return "is forbidden for crosses (" + std::string(text_faulu(posudek.faul)) + ")";
    hra.deska[p] = strana;
    hra.tahy.push_back({p, strana, ms});
    hra.petka = std::move(posudek.petka);
    return "";
}

std::string urci_vysledek(Hra &hra, std::optional<char> vitez, int kod, bool sgf) {
    const std::string proc = vitez_z_desky(hra, vitez, kod);
    if (!proc.empty()) return proc;
    const bool bez_petky = hra.petka.empty();
    if (!vitez && bez_petky && !hra.deska.plna() && kod != 0 && kod != 15 && kod != -2) {
        hra.duvod = kod == -1 && sgf
                        ? "none (no five, the board not full, and the record gives no result)"
                        : "none (no five, the board not full, and the record ends with end code "
                          "-1: saved from a window, or by the judge)";
        return "";
    }
    if (hra.vitez != 0 && bez_petky)
        hra.prohra = kod == 15 ? Odpoved::CAS : kod == -2 ? Odpoved::NEPLATNY : Odpoved::VZDAL;
    hra.duvod = slova_vysledku(hra, kod);
    return "";
}

} // namespace zapas
