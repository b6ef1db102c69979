// The end of a run, as gomoku-move ends it: the process exits with the code,
// which closes what is still open.
#include "analyza.h"

#include <cstdlib>

void konec(int kod) { std::exit(kod); }
