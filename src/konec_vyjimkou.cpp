// The end of a run inside another process: KONEC_BEHU carries the exit code
// out to the caller, which can then play the next run.
#include "analyza.h"

void konec(int kod) { throw KONEC_BEHU{kod}; }
