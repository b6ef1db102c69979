/*
 * Judges whether a move completes a winning line, reads a move out of text, and makes text fit for
 * a terminal or for one protocol line. Nothing is kept between calls: a caller takes a row of the
 * constant rule table through pravidlo_petky and hands it to petka. Both text functions walk their
 * input once and pass unfit bytes to unik, but only bezpecny_text decodes UTF-8, through
 * tisknutelny_znak.
 */
#include "spolecne.h"

#include <climits>

namespace spolecne {

namespace {

// One byte as an escape: \r and \n by name, \t too when asked, else \xNN.
void unik(std::string &kam, unsigned char bajt, bool tab_jmenem) {
    static const char cislice[] = "0123456789abcdef";
    if (bajt == '\r') {
        kam += "\\r";
    } else if (bajt == '\n') {
        kam += "\\n";
    } else if (bajt == '\t' && tab_jmenem) {
        kam += "\\t";
    } else {
        kam += "\\x";
        kam += cislice[bajt >> 4];
        kam += cislice[bajt & 15];
    }
}

// The length of the UTF-8 sequence of a printable character at i, or 0.
size_t tisknutelny_znak(std::string_view text, size_t i) {
    const auto bajt = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length. 0xc0 and 0xc1 are left out because they could only start
    // overlong two-byte forms.
    const size_t delka = bajt >= 0xf0 && bajt <= 0xf4   ? 4
                         : bajt >= 0xe0 && bajt <= 0xef ? 3
                         : bajt >= 0xc2 && bajt <= 0xdf ? 2
                                                        : 0;
    // A sequence cut off by the end of the text fails here, which also keeps the loop below from
    // reading past the end.
    bool cely = delka > 0 && i + delka <= text.size();
    unsigned long znak = delka == 4 ? bajt & 7u : delka == 3 ? bajt & 15u : bajt & 31u;
    for (size_t k = 1; cely && k < delka; ++k) {
        const auto dalsi = static_cast<unsigned char>(text[i + k]);
        cely = (dalsi & 0xc0) == 0x80;
        znak = znak << 6 | (dalsi & 0x3fu);
    }
    // The floor of 0xa0 drops the C1 controls; surrogates, values past U+10FFFF and overlong forms
    // go too. Bytes c4 8d give 4 << 6 | 0x0d = 0x10d, which passes with length 2.
    cely = cely && znak >= 0xa0 && !(znak >= 0xd800 && znak <= 0xdfff) && znak <= 0x10ffff &&
           !(delka == 3 && znak < 0x800) && !(delka == 4 && znak < 0x10000);
    return cely ? delka : 0;
}

} // namespace

std::string text_pole(Pole p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

namespace {

// clang-format off
const PravidloPetky pravidla_petky[] = {
    // code  six x  six o  shut in wins
    {0,      true,  true,  true},  // five or more
    {1,      false, false, true},  // exactly five
    {4,      false, true,  true},  // renju: crosses exactly five, circles five or more
    {8,      true,  true,  false}, // caro with overlines winning
    {9,      false, false, false}, // caro with exactly five
};
// clang-format on

} // namespace

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// freed.
const PravidloPetky *pravidlo_petky(int kod) {
    for (const PravidloPetky &p : pravidla_petky)
        if (p.kod == kod) return &p;
    return nullptr;
}

std::vector<Pole> petka(Pole p, int rozmer, const std::function<char(Pole)> &bunka,
                        const PravidloPetky &pravidlo) {
    const auto na_desce = [rozmer](Pole q) {
        return q.x >= 0 && q.x < rozmer && q.y >= 0 && q.y < rozmer;
    };
    const char strana = bunka(p);
    // Any stone other than 'x' is judged by the circles' rule.
    const bool presah = strana == 'x' ? pravidlo.presah_krizku : pravidlo.presah_kolecek;
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const int zpusoby[2] = {1, -1}; // ahead of p, then behind it
    for (const auto &smer : smery) {
        // The stones are counted first: the line is built only when it
        // wins, and a manager asks this of every move.
        int za[2] = {0, 0};
        int zavrenych_koncu = 0;
        for (int k = 0; k < 2; ++k) {
            const int z = zpusoby[k];
            Pole q{p.x + z * smer[0], p.y + z * smer[1]};
            for (; na_desce(q) && bunka(q) == strana; q = {q.x + z * smer[0], q.y + z * smer[1]})
                ++za[k];
            // q is now the first cell past the run. Off the board or empty it adds nothing;
            // na_desce comes first so that bunka is never asked about a cell outside.
            zavrenych_koncu += na_desce(q) && bunka(q) != '-';
        }
        const int delka = 1 + za[0] + za[1];
        // With code 8, oxxxxxo has length 5 but two shut ends, so it does not win; with the
        // board's edge in place of one o it does.
        const bool vyhrava = (delka == 5 || (delka > 5 && presah)) &&
                             (zavrenych_koncu < 2 || pravidlo.zavrena_vyhrava);
        // A line that fails, such as six crosses under code 4, does not end the search: another
        // direction through p may still win.
        if (!vyhrava) continue;
        std::vector<Pole> rada{p};
        for (int k = 0; k < 2; ++k)
            for (int i = 1; i <= za[k]; ++i)
                rada.push_back({p.x + zpusoby[k] * i * smer[0], p.y + zpusoby[k] * i * smer[1]});
        return rada;
    }
    return {};
}

bool precti_tah(std::string_view text, int &x, int &y) {
    size_t i = 0;
    const auto cislo = [&](int &hodnota) {
        while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
        bool zaporne = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) zaporne = text[i++] == '-';
        const size_t cislice = i;
        long long velikost = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            velikost = velikost * 10 + (text[i] - '0');
            // One more than INT_MAX is let through so that -2147483648 can be read; the check
            // after the sign refuses +2147483648. Stopping here also keeps the product from
            // overflowing on long digit strings.
            if (velikost > static_cast<long long>(INT_MAX) + 1) return false;
        }
        if (i == cislice) return false;
        if (zaporne) velikost = -velikost;
        if (velikost > INT_MAX || velikost < INT_MIN) return false;
        hodnota = static_cast<int>(velikost);
        return true;
    };
    // Both numbers go into locals first, so "3,z" fails without having changed x.
    int px, py;
    if (!cislo(px) || i >= text.size() || text[i] != ',') return false;
    ++i;
    if (!cislo(py)) return false;
    x = px;
    y = py;
    return true;
}

std::string bezpecny_text(std::string_view text) {
    std::string vysledek;
    for (size_t i = 0; i < text.size();) {
        const auto bajt = static_cast<unsigned char>(text[i]);
        if (bajt >= 0x20 && bajt < 0x7f) {
            vysledek += static_cast<char>(bajt);
            ++i;
        } else if (const size_t delka = tisknutelny_znak(text, i); delka > 0) {
            vysledek.append(text.substr(i, delka));
            i += delka;
        } else {
            // Only one byte is consumed, so a broken sequence cannot swallow a good character
            // after it. A backslash already in the text is not escaped, so the result cannot be
            // turned back unambiguously.
            unik(vysledek, bajt, true);
            ++i;
        }
    }
    return vysledek;
}

std::string citelny_radek(std::string_view text) {
    std::string vysledek;
    for (const char znak : text) {
        // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed,
        // and would be escaped as controls.
        const auto bajt = static_cast<unsigned char>(znak);
        if (bajt < 0x20 || bajt == 0x7f)
            unik(vysledek, bajt, false);
        else
            vysledek += znak;
    }
    return vysledek;
}

} // namespace spolecne
