#include "prikazy.h"

#include "relace.h"
#include "rozbor.h"
#include "verze.h"

#include <optional>

namespace most {

namespace {

// The cell of TURN, PLAY or TAKEBACK, or nothing (said in an ERROR) when the
// argument is not a cell of the board.
std::optional<Pole> pole_prikazu(Relace &relace, const std::string &argument, const char *prikaz) {
    const auto xy = cisla<2>(argument);
    if (!xy) {
        relace.chyba(std::string(prikaz) + " expects X,Y, got \"" + ukazka(argument) + "\"");
        return std::nullopt;
    }
    const Pole p{(*xy)[0], (*xy)[1]};
    if (!spolecne::na_plose(p)) {
        relace.chyba(std::string(prikaz) + " " + argument + " is off the 20x20 board");
        return std::nullopt;
    }
    return p;
}

// START and RECTSTART: a new, empty board when the size is the engine's,
// else no board at all until a START that gives one.
void zacni_hru(Relace &relace, bool dobra_velikost, const std::string &argument) {
    relace.deska.vycisti();
    relace.ma_desku = dobra_velikost;
    if (dobra_velikost) return relace.odpovez("OK");
    relace.chyba("only 20x20 boards are supported" + (argument.empty() ? "" : ", not " + argument));
}

void start(Relace &relace, const std::string &argument) {
    zacni_hru(relace, cislo(argument) == ROZMER, argument);
}

void rectstart(Relace &relace, const std::string &argument) {
    const auto rozmery = cisla<2>(argument);
    zacni_hru(relace, rozmery && (*rozmery)[0] == ROZMER && (*rozmery)[1] == ROZMER, argument);
}

void restart(Relace &relace, const std::string &) {
    relace.deska.vycisti();
    relace.odpovez("OK");
}

void begin(Relace &relace, const std::string &) {
    if (!relace.deska.prazdna()) return relace.chyba("BEGIN needs an empty board");
    relace.deska.zacinam();
    relace.tahni();
}

void turn(Relace &relace, const std::string &argument) {
    const auto p = pole_prikazu(relace, argument, "TURN");
    if (!p) return;
    if (relace.deska[*p] != NIC)
        return relace.chyba("TURN " + argument + " is on an occupied cell");
    relace.deska.tah_soupere(*p);
    relace.tahni();
}

// Its stones follow in any case; the answer comes at DONE.
void board(Relace &relace, const std::string &) { relace.zacni_skladani_desky(); }

void swap2board(Relace &relace, const std::string &) { relace.zacni_swap2(); }

void play(Relace &relace, const std::string &argument) {
    const auto p = pole_prikazu(relace, argument, "PLAY");
    if (!p) return;
    if (relace.deska[*p] != NIC)
        return relace.chyba("PLAY " + argument + " is on an occupied cell");
    relace.deska[*p] = MUJ;
    relace.odpovez(spolecne::text_pole(*p));
}

void takeback(Relace &relace, const std::string &argument) {
    const auto p = pole_prikazu(relace, argument, "TAKEBACK");
    if (!p) return;
    if (relace.deska[*p] == NIC) return relace.chyba("TAKEBACK " + argument + ": no stone there");
    relace.deska[*p] = NIC;
    relace.odpovez("OK");
}

// Owes no answer, but for a rule of another game, said once.
void info(Relace &relace, const std::string &argument) {
    const auto mezera = argument.find_first_of(" \t");
    const std::string klic = argument.substr(0, mezera);
    const std::string hodnota =
        mezera == std::string::npos ? "" : std::string(orez(argument.substr(mezera)));
    if (klic.empty()) return;
    relace.oznameni.zapis(klic, hodnota);
    if (klic == "rule")
        if (const auto zprava = relace.hlaseni_pravidla.slys(*relace.oznameni.pravidlo))
            relace.odpovez(*zprava);
}

void about(Relace &relace, const std::string &) {
    relace.odpovez("name=\"pbrain-gomoku-move\", version=\"" GOMOKU_VERZE
                   "\", author=\"the gomoku-move project\", country=\"n/a\"");
}

void end(Relace &relace, const std::string &) { relace.ukonci(); }

const Prikaz PRIKAZY[] = {
    {"START", false, start},
    {"RECTSTART", false, rectstart},
    {"RESTART", true, restart},
    {"BEGIN", true, begin},
    {"TURN", true, turn},
    {"BOARD", false, board}, // a missing board is said at DONE
    {"SWAP2BOARD", false, swap2board},
    {"PLAY", true, play},
    {"TAKEBACK", true, takeback},
    {"INFO", false, info},
    {"ABOUT", false, about},
    {"END", false, end},
};

} // namespace

const Prikaz *najdi_prikaz(std::string_view slovo) {
    for (const Prikaz &prikaz : PRIKAZY)
        if (slovo == prikaz.slovo) return &prikaz;
    return nullptr;
}

} // namespace most
