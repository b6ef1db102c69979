// The rule a manager announces (INFO rule, a sum of bits) and what it means
// for the bridge: the engine knows one game, five or more in a row, and plays
// by it whatever is announced; a rule of another game is said once.
#pragma once

#include <optional>
#include <string>

namespace most {

struct Pravidlo {
    std::string zapis;       // as announced, blanks around it taken off
    std::optional<int> bity; // none: not a rule value
};

Pravidlo precti_pravidlo(const std::string &hodnota);

// What the rule asks that is not the engine's game, in words ("exactly five +
// renju"); empty for the engine's own game.
std::string jina_hra(const Pravidlo &pravidlo);

// Says each announced rule of another game once: the MESSAGE line's text the
// first time a rule is announced that differs from the last one said, else
// nothing.
class HlaseniPravidla {
  public:
    std::optional<std::string> slys(const Pravidlo &pravidlo);

  private:
    std::optional<std::string> hlasene_; // the last rule said to differ
};

} // namespace most
