// How the bridge reads the text of a command: the words and numbers of the
// pipe protocol, with blanks or tabs around them and in any letter case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace most {

// The text without the blanks and tabs around it.
std::string_view orez(std::string_view text);

// Whether the text is the upper-case word in any letter case.
bool je_slovo(std::string_view text, std::string_view slovo);

// The first word of a line (up to a blank or a tab), in upper case.
std::string prvni_slovo(std::string_view radek);

// Does the line end the session (END, in any letter case)?
bool je_konec(std::string_view radek);

// The text as an answer quotes it: its first 40 bytes, "..." after them
// when there is more (the answer line escapes what it holds).
std::string ukazka(std::string_view text);

// A number of one to nine digits, with blanks or tabs around it.
std::optional<int> cislo(std::string_view text);

// "a,b" or "a,b,c": the N numbers, or nothing when the text is not such a
// list: each of one to nine digits, with blanks or tabs around it. One pass,
// no allocation.
template <size_t N> std::optional<std::array<int, N>> cisla(std::string_view text) {
    const auto mezera = [&](size_t i) { return text[i] == ' ' || text[i] == '\t'; };
    const auto cislice = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    std::array<int, N> vysledek{};
    size_t n = 0, i = 0;
    for (;;) {
        while (i < text.size() && mezera(i)) ++i;
        const size_t zacatek = i;
        int hodnota = 0;
        for (; i < text.size() && cislice(i) && i - zacatek < 9; ++i)
            hodnota = hodnota * 10 + (text[i] - '0');
        if (i == zacatek || n == N) return std::nullopt;
        vysledek[n++] = hodnota;
        while (i < text.size() && mezera(i)) ++i;
        if (i == text.size()) break;
        if (text[i++] != ',') return std::nullopt; // a tenth digit too
    }
    if (n != N) return std::nullopt;
    return vysledek;
}

} // namespace most
