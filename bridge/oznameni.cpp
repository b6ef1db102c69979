#include "oznameni.h"

#include <algorithm>

namespace most {

namespace {

// Digits only, as many as come: a larger number than strop counts as strop,
// so that no announcement overflows.
std::optional<long long> nezaporne(const std::string &text, long long strop) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    long long hodnota = 0;
    for (const char cislice : text) hodnota = std::min(hodnota * 10 + (cislice - '0'), strop);
    return hodnota;
}

// More than any game lasts or any machine holds, and far from overflowing.
constexpr long long STROP = 1'000'000'000'000'000;
// A day: a longer turn limit is no limit.
constexpr long DEN_MS = 24L * 60 * 60 * 1000;

} // namespace

void Oznameni::zapis(const std::string &klic, const std::string &hodnota) {
    if (klic == "timeout_turn") {
        const auto ms = nezaporne(hodnota, DEN_MS);
        tah_ms = ms ? std::optional<long>(static_cast<long>(*ms)) : std::nullopt;
    } else if (klic == "timeout_match") {
        zapas_ms = nezaporne(hodnota, STROP);
    } else if (klic == "time_left") {
        zbyva_ms = nezaporne(hodnota, STROP);
    } else if (klic == "max_memory") {
        pamet = nezaporne(hodnota, STROP);
    } else if (klic == "game_type") {
        typ_hry = nezaporne(hodnota, STROP);
    } else if (klic == "rule") {
        pravidlo = precti_pravidlo(hodnota);
    } else if (klic == "folder") {
        slozka = hodnota;
    }
}

} // namespace most
