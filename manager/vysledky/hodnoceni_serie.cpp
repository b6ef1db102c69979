/*
 * Picks the rating by the number of engines: more than two get joint ratings and groups from one
 * list of pairings, two get a single Elo, fewer keep the defaults. elo_enginu reads that choice
 * back from the flags.
 */
#include "vysledky/hodnoceni_serie.h"

namespace zapas {

Hodnoceni hodnoceni(DruhTurnaje druh, int her_na_dvojici, const Prubezne &soucty) {
    Hodnoceni h;
    const int n = static_cast<int>(soucty.statistiky().size());
    if (n > 2) {
        h.spolecne = true;
        h.prvni_nula = druh == DruhTurnaje::GAUNTLET;
        const std::vector<Stretnuti> stretnuti = soucty.stretnuti();
        h.enginu = spolecne_hodnoceni(n, stretnuti, h.prvni_nula);
        h.skupiny = skupiny_pole(n, stretnuti);
        return h;
    }
    if (n < 2) return h;
    h.dvojice = odhad_dvojic(soucty.dvojice());
    h.z_dvojic = her_na_dvojici % 2 == 0 && h.dvojice.par > 0;
    h.elo = h.z_dvojic ? h.dvojice.elo : odhad_elo(soucty.statistiky()[0].skore());
    return h;
}

OdhadElo elo_enginu(const Hodnoceni &hodnoceni, size_t i, const Skore &skore) {
    if (hodnoceni.spolecne) return hodnoceni.enginu.at(i);
    // Turning the sign swaps the ends: A at 30 (10 to 50) makes B -30 (-50 to -10).
    if (hodnoceni.z_dvojic)
        return i == 0 ? hodnoceni.elo
                      : OdhadElo{-hodnoceni.elo.elo, -hodnoceni.elo.horni, -hodnoceni.elo.dolni};
    return odhad_elo(skore);
}

} // namespace zapas
