/*
 * Holds the opening rules as rows of a constant table and answers from it by linear search: a rule
 * by its value or its name, the names in table order, and the stone counts an exchange can stop
 * at.
 */
#include "hra/pravidla_zahajeni.h"

#include <stdexcept>

namespace zapas {

namespace {

// clang-format off
const PopisZahajeni pravidla[] = {
    {PravidloZahajeni::ZADNE, "none", "", {}},
    {PravidloZahajeni::SWAP2, "swap2", "SWAP2BOARD", {
        // who  holds  stays with  goes on with  SWAP
        {0,     'x',   0,          3,            false},
        {1,     'o',   1,          2,            true},
        {0,     'o',   1,          0,            true},
    }},
};
// clang-format on

} // namespace

bool kamenu_vymeny(const PopisZahajeni &pravidlo, size_t n) {
    size_t pred = 0; // the stones before the step asks
    for (const KrokVymeny &krok : pravidlo.kroky) {
        // For swap2 pred goes 0, 3, 5, so n may be 0, 3, 4, 5 or 6, while 1, 2 and 7 give false; a
        // rule without steps accepts no n.
        if (n == pred || (krok.zustava > 0 && n == pred + krok.zustava)) return true;
        pred += krok.dalsi;
    }
    return false;
}

const PopisZahajeni &popis(PravidloZahajeni pravidlo) {
    for (const PopisZahajeni &p : pravidla)
        if (p.pravidlo == pravidlo) return p;
    throw std::logic_error("an opening rule without its row");
}

std::vector<std::string> jmena_pravidel_zahajeni() {
    std::vector<std::string> jmena;
    for (const PopisZahajeni &p : pravidla) jmena.emplace_back(p.jmeno);
    return jmena;
}

std::optional<PravidloZahajeni> pravidlo_zahajeni_se_jmenem(const std::string &jmeno) {
    for (const PopisZahajeni &p : pravidla)
        if (jmeno == p.jmeno) return p.pravidlo;
    return std::nullopt;
}

} // namespace zapas
