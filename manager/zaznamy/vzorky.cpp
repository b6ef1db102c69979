#include "zaznamy/vzorky.h"

namespace zapas {

std::string pos(Pole p) { return static_cast<char>('a' + p.x) + std::to_string(p.y + 1); }

std::string csv(const Hra &hra) {
    std::string text = "position,move,result\n";
    std::string pozice;
    for (size_t i = 0; i < hra.tahy.size(); ++i) {
        const Tah &tah = hra.tahy[i];
        if (static_cast<int>(i) >= hra.zahajeni) {
            const int vysledek = hra.vitez == 0 ? 0 : hra.vitez == tah.strana ? 1 : -1;
            text += pozice + ',' + pos(tah.pole) + ',' + std::to_string(vysledek) + '\n';
        }
        pozice += pos(tah.pole);
    }
    return text;
}

} // namespace zapas
