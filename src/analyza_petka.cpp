// Immediate five completion: four stones of one side and one gap in a line.
#include "analyza.h"

namespace {

struct DOPLNENI {
    const char *vzor; // positions 0 .. +4
    int mezera;       // the position of the gap, which is the move
    int kod;          // exit code
};

// clang-format off
const DOPLNENI doplneni[] = {
    //  0 +1 +2 +3 +4   move  exit
    {"X X _ X X",        2,    3},
    {"X X X _ X",        3,    4},
    {"X X X X _",        4,    5},
};
// clang-format on

} // namespace

void dopln_petku(SMER smer, int16_t p) {
    for (const DOPLNENI &d : doplneni) {
        if (!vzor_sedi(smer, p, d.vzor, 0)) continue;
        tah.x = static_cast<int16_t>(x + d.mezera * kroky[smer].dx);
        tah.y = static_cast<int16_t>(y + d.mezera * kroky[smer].dy);
        // The exit code stands even when the move could not be written.
        zapis_tahu();
        konec(d.kod);
    }
}

void doprava_v(int16_t p) { dopln_petku(DOPRAVA, p); }
void doleva_v(int16_t p) { dopln_petku(DOLEVA, p); }
void nahoru_v(int16_t p) { dopln_petku(NAHORU, p); }
void dolu_v(int16_t p) { dopln_petku(DOLU, p); }
void nahoru_doprava_v(int16_t p) { dopln_petku(DOPRAVA_NAHORU, p); }
void nahoru_doleva_v(int16_t p) { dopln_petku(DOLEVA_NAHORU, p); }
void dolu_doprava_v(int16_t p) { dopln_petku(DOPRAVA_DOLU, p); }
void dolu_doleva_v(int16_t p) { dopln_petku(DOLEVA_DOLU, p); }
