/*
 * Cuts command text into words and numbers. orez returns a view into the caller's text, valid no
 * longer than that text, while prvni_slovo and ukazka return copies. Text that is not a number
 * gives an empty optional.
 */
#include "rozbor.h"

#include <cctype>

namespace most {

// A plain loop, not a search for a set of characters.
std::string_view orez(std::string_view text) {
    const auto mezera = [](char znak) { return znak == ' ' || znak == '\t'; };
    size_t zacatek = 0, konec = text.size();
    while (zacatek < konec && mezera(text[zacatek])) ++zacatek;
    while (konec > zacatek && mezera(text[konec - 1])) --konec;
    return text.substr(zacatek, konec - zacatek);
}

bool je_slovo(std::string_view text, std::string_view slovo) {
    if (text.size() != slovo.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != slovo[i]) return false;
    return true;
}

std::string prvni_slovo(std::string_view radek) {
    // A leading blank would give an empty word, so the line must come trimmed.
    std::string slovo(radek.substr(0, radek.find_first_of(" \t")));
    // toupper is undefined for most negative values, hence the step through unsigned char.
    for (char &znak : slovo)
        znak = static_cast<char>(std::toupper(static_cast<unsigned char>(znak)));
    return slovo;
}

std::string ukazka(std::string_view text) {
    constexpr size_t UKAZKA = 40;
    if (text.size() <= UKAZKA) return std::string(text);
    return std::string(text.substr(0, UKAZKA)) + "...";
}

bool je_konec(std::string_view radek) { return prvni_slovo(orez(radek)) == "END"; }

std::optional<int> cislo(std::string_view text) {
    const std::string_view t = orez(text);
    // Nine digits, at most 999999999, fit a 32-bit int. Leading zeros count as digits, so
    // "0000000020" is refused.
    if (t.empty() || t.size() > 9) return std::nullopt;
    int hodnota = 0;
    for (const char znak : t) {
        if (!std::isdigit(static_cast<unsigned char>(znak))) return std::nullopt;
        hodnota = hodnota * 10 + (znak - '0');
    }
    return hodnota;
}

} // namespace most
