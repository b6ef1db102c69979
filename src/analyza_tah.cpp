// The move driver: the fixed order of one run and the final choice.
#include "analyza.h"

void odehraj_tah() {
    nulovani_poli();
    otevri("PLOCHA.dat", 'r');
    nacti_plochu();
    zavri();
    je_prazdne();
    centralni_analyza();
}

void je_prazdne() {
    zacatek = kdo_zacina();
    // The opening rule belongs to the cross side alone.
    if (zacatek == 'x' && pocet_mezer == ROZMER * ROZMER) {
        tah.x = 10;
        tah.y = 10;
        zapis_tahu();
        konec(2);
    }
}

void centralni_analyza() {
    // Own five first, then the opponent's to block; own scores first as well.
    if (zacatek == 'x') {
        analyzuj_vynucene(KRIZEK);
        analyzuj_vynucene(KOLECKO);
        analyzuj(KRIZEK);
        analyzuj(KOLECKO);
    }
    if (zacatek == 'o') {
        analyzuj_vynucene(KOLECKO);
        analyzuj_vynucene(KRIZEK);
        analyzuj(KOLECKO);
        analyzuj(KRIZEK);
    }
    najdi_nejlepsi();
}

void analyzuj_vynucene(int16_t p1) {
    // At one cell the order of the checks decides which completion is played.
    for (y = 0; y < ROZMER; ++y) {
        for (x = 0; x < ROZMER; ++x) {
            doprava_v(p1);
            doleva_v(p1);
            nahoru_v(p1);
            dolu_v(p1);
            nahoru_doprava_v(p1);
            nahoru_doleva_v(p1);
            dolu_doprava_v(p1);
            dolu_doleva_v(p1);
        }
    }
}

void analyzuj(int16_t p) {
    for (y = 0; y < ROZMER; ++y) {
        for (x = 0; x < ROZMER; ++x) {
            doprava(p);
            doleva(p);
            nahoru(p);
            dolu(p);
            doprava_nahoru(p);
            doprava_dolu(p);
            doleva_nahoru(p);
            doleva_dolu(p);
        }
    }
}

void najdi_nejlepsi() {
    // Sums wrap modulo 65536 and compare unsigned; strictly greater keeps the
    // first cell in scan order among equals. Occupied cells never score, so
    // the board itself is not consulted here.
    auto max_priority = static_cast<uint16_t>(hra_krizek[0][0] + hra_kolecko[0][0]);
    tah.x = 0;
    tah.y = 0;
    for (y = 0; y < ROZMER; ++y) {
        for (x = 0; x < ROZMER; ++x) {
            const auto soucet = static_cast<uint16_t>(hra_krizek[x][y] + hra_kolecko[x][y]);
            if (soucet > max_priority) {
                max_priority = soucet;
                tah.x = static_cast<int16_t>(x);
                tah.y = static_cast<int16_t>(y);
            }
        }
    }
    if (max_priority == 0 && pocet_kolecek >= 1) {
        for (y = 0; y < ROZMER; ++y) {
            for (x = 0; x < ROZMER; ++x) {
                if (plocha[x][y] == PRAZDNO) {
                    tah.x = static_cast<int16_t>(x);
                    tah.y = static_cast<int16_t>(y);
                    zapis_tahu();
                    konec(5);
                }
            }
        }
    }
    zapis_tahu();
}
