// gomoku-move: picks one move for the side named in "tah.dat" on the board in
// "PLOCHA.dat" and writes it back into "tah.dat". The exit code tells how.
#include "analyza.h"

int main() {
    odehraj_tah();
    return KOD_NEJLEPSI; // the final choice returned: no rule ended the run
}
