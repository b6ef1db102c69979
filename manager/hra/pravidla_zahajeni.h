// The opening rules: how a game's first stones are made. Each rule is one row
// of a table, as the board's rules are (pravidla_hry.h): its name, as
// --opening-rule and a series' file ("opening_rule") write it, the command
// the pipe protocol asks its exchange with, and the exchange's steps (vymena.h
// plays them). A rule without steps opens with the schedule's opening.
//
// Swap2: the exchange's first player proposes three stones (black, white,
// black); the second answers one cell (it stays white: white's 4th stone),
// SWAP (it takes black, and the first plays white's 4th) or two cells
// (white's 4th and black's 5th), and then the first, now white, answers one
// cell or SWAP.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zapas {

enum class PravidloZahajeni { ZADNE, SWAP2 };

// One question of an exchange and the answers it takes.
struct KrokVymeny {
    int kdo;        // the player asked: 0 opens the exchange, 1 answers
    char strana;    // the colour it holds when asked, 'x' or 'o'
    size_t zustava; // cells with which it keeps that colour and the exchange ends; 0: none
    size_t dalsi;   // cells after which the next step asks; 0: none
    bool prohodit;  // it may answer SWAP: it takes black and the exchange ends
};

struct PopisZahajeni {
    PravidloZahajeni pravidlo;
    const char *jmeno;  // "none", "swap2"
    const char *prikaz; // what the pipe protocol asks with, "" for no exchange
    std::vector<KrokVymeny> kroky;
};

const PopisZahajeni &popis(PravidloZahajeni pravidlo);
std::optional<PravidloZahajeni> pravidlo_zahajeni_se_jmenem(const std::string &jmeno);
std::vector<std::string> jmena_pravidel_zahajeni(); // in the table's order
// Whether the rule's games open with an exchange, not the schedule's opening.
inline bool s_vymenou(PravidloZahajeni pravidlo) { return !popis(pravidlo).kroky.empty(); }
// Whether a game of the rule can hold n stones of the exchange: where it
// ends, or where a step is answered wrongly and the game is lost.
bool kamenu_vymeny(const PopisZahajeni &pravidlo, size_t n);

} // namespace zapas
