// The commands of the pipe protocol that the bridge answers, one row a
// command: its word, whether it needs a board, and what it does.
#pragma once

#include <string>
#include <string_view>

namespace most {

class Relace;

struct Prikaz {
    const char *slovo; // upper case; the manager's may be in any case
    // Refused with an ERROR while a refused START has left no board.
    bool na_desce;
    // argument: the rest of the line, blanks around it taken off.
    void (*proved)(Relace &relace, const std::string &argument);
};

// The command of an upper-case word, or nullptr for one the bridge does not
// know.
const Prikaz *najdi_prikaz(std::string_view slovo);

} // namespace most
