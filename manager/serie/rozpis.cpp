/*
 * Lays out the schedule and names its parts. Rozvrh stores only the pairings and computes a game's
 * place from its number on demand, so the same number gives the same game in every process that
 * builds it with the same arguments; rozpis merely lists them all. The remaining functions convert
 * shares to and from K/N and engine indices to letters.
 */
#include "serie/rozpis.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace zapas {

// Four engines give six pairings when all meet, otherwise three, each with engine 0.
Rozvrh::Rozvrh(DruhTurnaje druh, int enginu, int her_na_dvojici) : her_na_dvojici_(her_na_dvojici) {
    for (int i = 0; i < enginu; ++i)
        for (int j = i + 1; j < enginu; ++j)
            if (druh == DruhTurnaje::KAZDY_S_KAZDYM || i == 0) dvojice_.emplace_back(i, j);
}

MistoRozvrhu Rozvrh::operator[](int poradi) const {
    // Round k plays opening k: two games of every pairing in turn, or one
    // in the last round of an odd number of games a pairing.
    const int dvojic = static_cast<int>(dvojice_.size());
    // poradi must lie within the schedule. With three engines all meeting, three games a pairing,
    // game 7 has k = 7 / 6 = 1, one game per pairing left in that round, v_kole = 1 and d = 1:
    // engine 0 plays crosses against engine 2.
    const int k = poradi / (2 * dvojic);
    const int her_v_kole = std::min(2, her_na_dvojici_ - 2 * k);
    const int v_kole = poradi - 2 * k * dvojic;
    const int d = v_kole / her_v_kole;
    const bool prvni_krizky = v_kole % her_v_kole == 0;
    const auto [i, j] = dvojice_[static_cast<size_t>(d)];
    return {poradi, prvni_krizky ? i : j, prvni_krizky ? j : i, k, k * dvojic + d};
}

std::vector<MistoRozvrhu> rozpis(DruhTurnaje druh, int enginu, int her_na_dvojici) {
    const Rozvrh rozvrh(druh, enginu, her_na_dvojici);
    std::vector<MistoRozvrhu> partie;
    partie.reserve(static_cast<size_t>(rozvrh.size()));
    for (int p = 0; p < rozvrh.size(); ++p) partie.push_back(rozvrh[p]);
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
    // Letters run on like spreadsheet columns, with no zero digit, hence the n - 1: engine 25 is
    // Z, 26 is AA, 27 is AB.
    for (int n = engine + 1; n > 0; n = (n - 1) / 26)
        text.insert(text.begin(), static_cast<char>('A' + (n - 1) % 26));
    return text;
}

} // namespace zapas
