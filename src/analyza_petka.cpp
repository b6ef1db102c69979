// Immediate five completion: four stones of one side and one gap in a line.
#include "analyza.h"

namespace {

struct DOPLNENI {
    const char *vzor; // positions 0 .. +4
    int mezera;       // the position of the gap, which is the move
    int kod;          // exit code: KOD_MEZERA_2 .. KOD_MEZERA_4, by the gap
    MASKA maska;
    constexpr DOPLNENI(const char *vzor_radku, int mezera_radku, int kod_radku)
        : vzor(vzor_radku), mezera(mezera_radku), kod(kod_radku),
          maska(preloz_vzor(vzor_radku, 0)) {}
};

// clang-format off
constexpr DOPLNENI doplneni[] = {
    //  0 +1 +2 +3 +4   move  exit
    {"X X _ X X",        2,    3},
    {"X X X _ X",        3,    4},
    {"X X X X _",        4,    5},
};
// clang-format on

constexpr bool vzdy_vlastni(int k) {
    for (const DOPLNENI &d : doplneni)
        if (!(d.maska.vlastni & pozice(k))) return false;
    return true;
}
static_assert(vzdy_vlastni(1), "dopln_petku passes by every line without an own stone at +1");

constexpr bool vsechna_chteji_volno_vpredu() {
    for (const DOPLNENI &d : doplneni)
        if (!chce_volno_vpredu(d.maska)) return false;
    return true;
}
static_assert(vsechna_chteji_volno_vpredu(), "the forced scans would pass by a completion");

} // namespace

template <SMER smer> void dopln_petku(int16_t p) {
    // Every row wants an own stone at +1, and most lines have none there: one
    // cell read passes them by.
    const int bx = x + kroky[smer].dx, by = y + kroky[smer].dy;
    if (static_cast<unsigned>(bx) >= ROZMER || static_cast<unsigned>(by) >= ROZMER ||
        plocha[bx][by] != static_cast<uint16_t>(p))
        return;
    const LINIE linie = precti_linii<smer, 0>(p); // the checks look no further back
    for (const DOPLNENI &d : doplneni) {
        if (!vzor_sedi(linie, d.maska)) continue;
        tah.x = static_cast<int16_t>(x + d.mezera * kroky[smer].dx);
        tah.y = static_cast<int16_t>(y + d.mezera * kroky[smer].dy);
        // The exit code stands even when the move could not be written.
        zapis_tahu();
        konec(d.kod);
    }
}

void doprava_v(int16_t p) { dopln_petku<DOPRAVA>(p); }
void doleva_v(int16_t p) { dopln_petku<DOLEVA>(p); }
void nahoru_v(int16_t p) { dopln_petku<NAHORU>(p); }
void dolu_v(int16_t p) { dopln_petku<DOLU>(p); }
void nahoru_doprava_v(int16_t p) { dopln_petku<DOPRAVA_NAHORU>(p); }
void nahoru_doleva_v(int16_t p) { dopln_petku<DOLEVA_NAHORU>(p); }
void dolu_doprava_v(int16_t p) { dopln_petku<DOPRAVA_DOLU>(p); }
void dolu_doleva_v(int16_t p) { dopln_petku<DOLEVA_DOLU>(p); }
