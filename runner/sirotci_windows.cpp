// sirotci.h on Windows: nothing is swept there. Every engine runs in a Job
// Object of its own (proces.h) that lets nothing break away, so all it starts
// stays in the job and dies with it when the job is killed or closed; no
// orphan ever comes to us.
#include "sirotci.h"

namespace spoustec {

bool prijimej_sirotky() { return true; }

void nas_proces(pid_t) {}

void nas_proces_skoncil(pid_t) {}

void zabij_sirotky() {}

} // namespace spoustec
