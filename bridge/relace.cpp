/*
 * Takes the session line by line and treats each as a stone of an open block, a line to drop, or a
 * command looked up by its first word. What is open decides: a refused block swallows its lines up
 * to DONE, then come the BOARD and SWAP2BOARD collectors, then the command table. A finished block
 * and the move commands meet in tahni, which has the engine decide on the board as it stands.
 */
#include "relace.h"

#include "prikazy.h"
#include "rozbor.h"

#include <cstdio>

namespace most {

// Every answer is one line, whatever the text it carries holds.
void Relace::odpovez(const std::string &radek) {
    const std::string text = spolecne::citelny_radek(radek) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    odpovedel_ = true;
}

bool Relace::odmitnuto_bez_desky() {
    if (ma_desku) return false;
    chyba("no board: the last START was refused, only START 20 gives one");
    return true;
}

void Relace::tahni() {
    const long limit_ms = oznameni.limit_tahu_ms();
    // The board changes only once the outcome is judged a move: after an error or a stop the
    // stones stand as they did before the call.
    const OdpovedNaTah odpoved =
        posud_tah(rozhodni_(deska.plocha_dat(), deska.tah_dat(), limit_ms), deska, limit_ms);
    switch (odpoved.druh) {
    case OdpovedNaTah::NIC_NEDLUZI:
        return;
    case OdpovedNaTah::CHYBA:
        return chyba(odpoved.text);
    case OdpovedNaTah::TAH:
        odpovez(odpoved.text);
        deska[odpoved.tah] = MUJ;
        odpovez(spolecne::text_pole(odpoved.tah));
    }
}

void Relace::radek_skladani_desky(std::string_view vstup) {
    const std::string_view radek = orez(vstup);
    if (je_slovo(radek, "DONE")) {
        // Moved out and reset before any return: a moved-from optional still holds a value, so
        // without the reset the next command would be read as a stone.
        const SkladaniDesky skladani = std::move(*skladani_desky_);
        skladani_desky_.reset();
        if (odmitnuto_bez_desky()) return;
        const std::string chyba_desky = skladani.poloz(deska);
        if (!chyba_desky.empty()) return chyba(chyba_desky);
        tahni();
    } else if (!radek.empty() && dalsi_kamen("BOARD")) {
        // The collector still exists here, because dalsi_kamen resets it only when it returns
        // false.
        skladani_desky_->radek(radek);
    }
}

void Relace::radek_swap2(std::string_view vstup) {
    std::string_view radek = orez(vstup);
    // orez leaves a carriage return in place, so it is cut here, with any blanks before it.
    if (!radek.empty() && radek.back() == '\r') radek = orez(radek.substr(0, radek.size() - 1));
    if (je_slovo(radek, "DONE")) {
        const Swap2 swap2 = std::move(*swap2_);
        swap2_.reset();
        if (odmitnuto_bez_desky()) return;
        const Swap2::Odpoved odpoved = swap2.vyhodnot(deska);
        if (!odpoved.chyba.empty()) return chyba(odpoved.chyba);
        if (!odpoved.navrh.empty()) return odpovez(odpoved.navrh);
        tahni();
    } else if (!radek.empty() && dalsi_kamen("SWAP2BOARD")) {
        swap2_->radek(radek);
    }
}

void Relace::odmitni_blok(const std::string &zprava) {
    skladani_desky_.reset();
    swap2_.reset();
    zahodit_blok_ = true;
    chyba(zprava);
}

bool Relace::dalsi_kamen(const char *blok) {
    // Every stone line counts, a repeated cell too: on 20 by 20 cells the 400th passes and the
    // 401st refuses the block.
    if (++kamenu_bloku_ <= static_cast<size_t>(ROZMER * ROZMER)) return true;
    // The block's own first fault, when it has one, says more.
    const std::string &vlastni = skladani_desky_ ? skladani_desky_->chyba() : swap2_->chyba();
    // The conditional makes a new string, so the message stays valid while odmitni_blok resets the
    // block that vlastni may refer into.
    odmitni_blok(!vlastni.empty() ? vlastni
                                  : std::string(blok) + " gives more stones than the " +
                                        std::to_string(ROZMER * ROZMER) + " cells of the board");
    return false;
}

bool Relace::zahazovani(std::string_view vstup) {
    if (je_slovo(orez(vstup), "DONE")) zahodit_blok_ = false;
    return true;
}

bool Relace::prikaz(std::string_view vstup) {
    if (vstup == DLOUHY_RADEK) {
        const std::string zprava = "line longer than " + std::to_string(MEZ_RADKU) + " bytes";
        // In a block it is the block's fault: refused, the rest of it dropped.
        if (skladani_desky_ || swap2_) return odmitni_blok(zprava), true;
        return chyba(zprava), true;
    }
    if (zahodit_blok_) return zahazovani(vstup);
    // Between BOARD or SWAP2BOARD and DONE (one of the two at a time) every
    // line is a stone.
    if (skladani_desky_) {
        // The usual stone line is placed at once.
        if (!skladani_desky_->ma_chybu() && skladani_desky_->kamen(vstup))
            return dalsi_kamen("BOARD"), true;
        // Left for the slower path: DONE, lines that kamen did not take, and every line once the
        // block has a fault.
        return radek_skladani_desky(vstup), true;
    }
    if (swap2_) return radek_swap2(vstup), true;
    const std::string_view radek = orez(vstup);
    if (radek.empty()) return true;
    const auto mezera = radek.find_first_of(" \t");
    const std::string slovo = prvni_slovo(radek);
    const std::string argument(mezera == std::string_view::npos ? "" : orez(radek.substr(mezera)));
    const Prikaz *znamy = najdi_prikaz(slovo);
    if (znamy == nullptr) {
        odpovez("UNKNOWN command " + ukazka(slovo));
        return true;
    }
    if (znamy->na_desce && odmitnuto_bez_desky()) return true;
    znamy->proved(*this, argument);
    return !skoncila_;
}

} // namespace most
