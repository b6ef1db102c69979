// The series modes of gomoku-match: playing a series or tournament with
// its progress line and summaries, and --merge of the folders of its shares.
#pragma once

#include "hlidac.h"

namespace zapas {

struct PlanBehu;

// Plays the series planned and shows its tables; writes --json and --html.
// The exit code: 0, or 1 when the manager itself failed.
int hraj_serii(const PlanBehu &plan, spoustec::Hlidac &hlidac);

// --merge: the tables of the games saved in the folders, as the whole run
// prints them.
int sluc_slozky(const PlanBehu &plan, spoustec::Hlidac &hlidac);

} // namespace zapas
