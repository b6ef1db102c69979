#include "pravidlo.h"

#include "rozbor.h"

namespace most {

namespace {

// The bits of the rule that managers announce; a game by any of the first,
// third or fourth is not the game this engine plays (the continuous game
// changes nothing about a move).
struct BitPravidla {
    long bit;
    const char *jmeno;
    bool jina_hra;
};
const BitPravidla BITY_PRAVIDLA[] = {
    {1, "exactly five", true},
    {2, "continuous game", false},
    {4, "renju", true},
    {8, "caro", true},
};

} // namespace

Pravidlo precti_pravidlo(const std::string &hodnota) { return {hodnota, cislo(hodnota)}; }

std::string jina_hra(const Pravidlo &pravidlo) {
    if (!pravidlo.bity) return "not a rule value";
    std::string jine;
    long zbyva = *pravidlo.bity;
    for (const BitPravidla &b : BITY_PRAVIDLA) {
        zbyva &= ~b.bit;
        if ((*pravidlo.bity & b.bit) && b.jina_hra)
            jine += (jine.empty() ? "" : " + ") + std::string(b.jmeno);
    }
    if (zbyva != 0) jine += (jine.empty() ? "" : " + ") + std::string("unknown bits");
    return jine;
}

std::optional<std::string> HlaseniPravidla::slys(const Pravidlo &pravidlo) {
    const std::string jine = jina_hra(pravidlo);
    if (jine.empty() || hlasene_ == pravidlo.zapis) return std::nullopt;
    hlasene_ = pravidlo.zapis;
    return "MESSAGE the manager announces rule " + pravidlo.zapis + " (" + jine +
           "); gomoku-move knows only five or more in a row and plays by it";
}

} // namespace most
