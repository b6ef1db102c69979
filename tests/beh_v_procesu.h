// Runs of the engine inside the test process, on files held in memory: the
// module the program runs, linked with an end that throws KONEC_BEHU (target
// analyza_v_pameti). vynuluj_stav puts the state back as a fresh process has
// it; odehraj_v_procesu plays one whole run on the files in memory.
#pragma once

#include "analyza.h"
#include "analyza_v_pameti.h"
#include "soubory_v_pameti.h"
