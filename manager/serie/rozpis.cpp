#include "serie/rozpis.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace zapas {

std::vector<MistoRozvrhu> rozpis(DruhTurnaje druh, int enginu, int her_na_dvojici) {
    std::vector<std::pair<int, int>> dvojice;
    for (int i = 0; i < enginu; ++i)
        for (int j = i + 1; j < enginu; ++j)
            if (druh == DruhTurnaje::KAZDY_S_KAZDYM || i == 0) dvojice.emplace_back(i, j);
    std::vector<MistoRozvrhu> partie;
    int cislo_dvojice = 0;
    for (int k = 0; 2 * k < her_na_dvojici; ++k)
        for (const auto &[i, j] : dvojice) {
            for (int hra = 2 * k; hra < std::min(2 * k + 2, her_na_dvojici); ++hra) {
                const bool prvni_krizky = hra % 2 == 0;
                partie.push_back({static_cast<int>(partie.size()), prvni_krizky ? i : j,
                                  prvni_krizky ? j : i, k, cislo_dvojice});
            }
            ++cislo_dvojice;
        }
    return partie;
}

Dil precti_dil(const std::string &text) {
    Dil dil;
    const char *konec = text.data() + text.size();
    const auto [za_k, chyba_k] = std::from_chars(text.data(), konec, dil.k);
    bool dobre = chyba_k == std::errc() && za_k != konec && *za_k == '/';
    if (dobre) {
        const auto [za_n, chyba_n] = std::from_chars(za_k + 1, konec, dil.n);
        dobre = chyba_n == std::errc() && za_n == konec;
    }
    if (!dobre || text[0] == '+' || text[0] == '-')
        throw std::runtime_error("--shard " + text + ": must be K/N, such as 2/3");
    if (dil.n < 1 || dil.k < 1 || dil.k > dil.n)
        throw std::runtime_error("--shard " + text + ": K must be from 1 to N");
    return dil;
}

std::string text_dilu(Dil dil) { return std::to_string(dil.k) + "/" + std::to_string(dil.n); }

std::string znacka(int engine) {
    std::string text;
    for (int n = engine + 1; n > 0; n = (n - 1) / 26)
        text.insert(text.begin(), static_cast<char>('A' + (n - 1) % 26));
    return text;
}

} // namespace zapas
