#include "hra/pravidla_hry.h"

#include "hra/deska.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <stdexcept>

namespace zapas {

namespace {

// clang-format off
const std::vector<PopisPravidla> pravidla = {
    // rule                       code  name                  SGF's RU       explained
    {Pravidlo::PET_A_VIC,       0, "five or more",        "Freestyle",   "five or more", false},
    {Pravidlo::PRESNE_PET,      1, "exactly five",        "Standard",    "exactly five", false},
    {Pravidlo::RENJU,           4, "renju",               "Renju",
     "renju: crosses lose by a double three, double four or overline", true},
    {Pravidlo::CARO_S_PRESAHEM, 8, "caro with overlines", "Caro with overlines",
     "caro with overlines: five or more, not shut in at both ends", false},
    {Pravidlo::CARO,            9, "caro",                "Caro",
     "caro: exactly five, not shut in at both ends", false},
};
// clang-format on

const spolecne::PravidloPetky &petky(Pravidlo pravidlo) {
    return *spolecne::pravidlo_petky(static_cast<int>(pravidlo));
}

// The four lines through a cell, in the order the winning line is looked for.
const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// A square board of any size, as the renju test changes it: stones put on
// and taken off again while it looks ahead. Off the board reads '#'.
class Plocha {
  public:
    // Deska keeps its cells in the same order: a move's check copies them
    // at once.
    explicit Plocha(const Deska &deska)
        : n_(deska.rozmer()),
          bunky_(deska.bunky.begin(), deska.bunky.begin() + static_cast<std::ptrdiff_t>(n_) * n_) {}
    char operator()(int x, int y) const {
        return x < 0 || y < 0 || x >= n_ || y >= n_ ? '#' : bunky_[misto(x, y)];
    }
    void poloz(Pole p, char kamen) { bunky_[misto(p.x, p.y)] = kamen; }
    int rozmer() const { return n_; }
    // The line through p that wins under the rule, p's stone on it.
    std::vector<Pole> petka(Pole p, const spolecne::PravidloPetky &pravidlo) const {
        return spolecne::petka(
            p, n_, [this](Pole q) { return (*this)(q.x, q.y); }, pravidlo);
    }

  private:
    size_t misto(int x, int y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(n_) + static_cast<size_t>(y);
    }
    int n_;
    std::vector<char> bunky_;
};

// The stones of strana in one line through p (p holding one), counted on
// each side of p.
struct Rada {
    int pred = 0, za = 0; // stones behind p and ahead of it
    int delka() const { return pred + 1 + za; }
};
Rada rada(const Plocha &plocha, Pole p, const int smer[2], char strana) {
    Rada r;
    while (plocha(p.x + (r.za + 1) * smer[0], p.y + (r.za + 1) * smer[1]) == strana) ++r.za;
    while (plocha(p.x - (r.pred + 1) * smer[0], p.y - (r.pred + 1) * smer[1]) == strana) ++r.pred;
    return r;
}

// ---- Renju, for crosses (black), from the rules' definitions:
// - a five is exactly five in a row; six or more are an overline;
// - a four is four stones in a line that one more stone makes a five;
//   a straight four is a four that two different cells make a five;
// - a three is three stones in a line that one more stone, not at the same
//   time making a five and not on a forbidden cell, makes a straight four;
// - a move is forbidden when it makes two or more fours (in two lines or in
//   one), two or more threes, or an overline, unless it makes a five.
// The look-ahead puts a stone on the board for each cell it tries, so it
// ends: every level holds one stone more than the last.

// Whether the cross on p makes exactly five in some line.
bool dava_pet(const Plocha &plocha, Pole p) {
    return !plocha.petka(p, petky(Pravidlo::RENJU)).empty();
}

Faul faul(Plocha &plocha, Pole p);

// The fours through p in one line: the different sets of four crosses with
// p among them, each in five cells whose one empty cell makes exactly five.
// A straight four is one set, made five at either end.
int ctverky(const Plocha &plocha, Pole p, const int smer[2]) {
    std::vector<unsigned> sady;
    for (int od = -4; od <= 0; ++od) {
        unsigned sada = 0;
        int krizku = 0, prazdnych = 0;
        for (int i = od; i < od + 5; ++i) {
            const char c = plocha(p.x + i * smer[0], p.y + i * smer[1]);
            if (c == 'x') {
                ++krizku;
                sada |= 1u << (i + 4);
            } else if (c == '-') {
                ++prazdnych;
            }
        }
        if (krizku != 4 || prazdnych != 1) continue;
        // Exactly five: no cross right before the five cells or right after.
        if (plocha(p.x + (od - 1) * smer[0], p.y + (od - 1) * smer[1]) == 'x' ||
            plocha(p.x + (od + 5) * smer[0], p.y + (od + 5) * smer[1]) == 'x')
            continue;
        if (std::find(sady.begin(), sady.end(), sada) == sady.end()) sady.push_back(sada);
    }
    return static_cast<int>(sady.size());
}

// Whether crosses on q (empty) would be forbidden.
bool zakazany(Plocha &plocha, Pole q) {
    plocha.poloz(q, 'x');
    const bool zakaz = faul(plocha, q) != Faul::ZADNY;
    plocha.poloz(q, '-');
    return zakaz;
}

// Whether p makes a three in this line: one more cross on a cell q of the
// line, not forbidden itself and making no five (in any line), gives a
// straight four of p and q: four in a row, both ends empty, and each end
// making exactly five.
bool trojka(Plocha &plocha, Pole p, const int smer[2]) {
    for (int i = -4; i <= 4; ++i) {
        const Pole q{p.x + i * smer[0], p.y + i * smer[1]};
        if (i == 0 || plocha(q.x, q.y) != '-') continue;
        plocha.poloz(q, 'x');
        const Rada r = rada(plocha, q, smer, 'x');
        const int od = i - r.pred, po = i + r.za; // the row of q, from p
        const auto bunka = [&](int k) { return plocha(p.x + k * smer[0], p.y + k * smer[1]); };
        const bool primo = r.delka() == 4 && od <= 0 && po >= 0 && bunka(od - 1) == '-' &&
                           bunka(po + 1) == '-' && bunka(od - 2) != 'x' && bunka(po + 2) != 'x' &&
                           !dava_pet(plocha, q);
        plocha.poloz(q, '-');
        if (primo && !zakazany(plocha, q)) return true;
    }
    return false;
}

// The foul of the cross on p, when it makes no five.
Faul faul(Plocha &plocha, Pole p) {
    if (dava_pet(plocha, p)) return Faul::ZADNY;
    bool presah = false;
    for (const auto &smer : smery) presah = presah || rada(plocha, p, smer, 'x').delka() > 5;
    if (presah) return Faul::PRESAH;
    int ctverek = 0;
    bool bez_ctverky[4];
    for (int s = 0; s < 4; ++s) {
        const int v_rade = ctverky(plocha, p, smery[s]);
        ctverek += v_rade;
        bez_ctverky[s] = v_rade == 0;
    }
    if (ctverek >= 2) return Faul::DVOJITA_CTVERKA;
    int trojek = 0;
    // A line that holds a four is a four, not a three too.
    for (int s = 0; s < 4 && trojek < 2; ++s)
        if (bez_ctverky[s] && trojka(plocha, p, smery[s])) ++trojek;
    return trojek >= 2 ? Faul::DVOJITA_TROJKA : Faul::ZADNY;
}

} // namespace

const std::vector<PopisPravidla> &vsechna_pravidla() { return pravidla; }

const PopisPravidla &popis(Pravidlo pravidlo) {
    for (const PopisPravidla &p : pravidla)
        if (p.pravidlo == pravidlo) return p;
    return pravidla[0];
}

std::optional<Pravidlo> pravidlo_s_kodem(int kod) {
    for (const PopisPravidla &p : pravidla)
        if (p.kod == kod) return p.pravidlo;
    return std::nullopt;
}

std::optional<Pravidlo> pravidlo_se_jmenem(const std::string &jmeno) {
    for (const PopisPravidla &p : pravidla)
        if (p.jmeno == jmeno) return p.pravidlo;
    return std::nullopt;
}

int kod(Pravidlo pravidlo) { return popis(pravidlo).kod; }

std::optional<Pravidlo> pravidlo_z_sgf(const std::string &ru) {
    const auto male = [](std::string text) {
        for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const PopisPravidla &p : pravidla)
        if (male(p.sgf) == male(ru)) return p.pravidlo;
    return std::nullopt;
}

std::string seznam_ru() {
    std::string text;
    for (const PopisPravidla &p : pravidla) text += (text.empty() ? "" : ", ") + std::string(p.sgf);
    return text;
}

std::string seznam_pravidel(bool vysvetleni) {
    std::string text;
    for (size_t i = 0; i < pravidla.size(); ++i) {
        const PopisPravidla &p = pravidla[i];
        text += i == 0 ? "" : i + 1 == pravidla.size() ? " or " : ", ";
        text += std::to_string(p.kod) + " (" + (vysvetleni ? p.vysvetleni : p.jmeno) + ")";
    }
    return text;
}

const char *text_faulu(Faul faul) {
    switch (faul) {
    case Faul::DVOJITA_TROJKA:
        return "double three";
    case Faul::DVOJITA_CTVERKA:
        return "double four";
    case Faul::PRESAH:
        return "overline";
    case Faul::ZADNY:
        break;
    }
    return "";
}

std::string pole_zaznamu(Pole p) {
    return std::to_string(p.x + 1) + "," + std::to_string(p.y + 1) + " (" +
           static_cast<char>('a' + p.x) + std::to_string(p.y + 1) + ")";
}

std::string rada_slovy(size_t kamenu) {
    static const char *const slova[] = {"five", "six", "seven", "eight", "nine"};
    const std::string pocet =
        kamenu >= 5 && kamenu < 10 ? slova[kamenu - 5] : std::to_string(kamenu);
    return pocet + " in a row";
}

std::string zakazany_tah(Pole p, Faul faul) {
    return "forbidden move " + pole_zaznamu(p) + ", " + text_faulu(faul);
}

Posudek posud(const Deska &deska, Pole p, char strana, Pravidlo pravidlo) {
    // Off the board Deska throws already; a stone is refused as loudly.
    if (deska[p] != '-') throw std::logic_error("cell " + text_pole(p) + " is not empty");
    Plocha plocha(deska);
    plocha.poloz(p, strana);
    Posudek posudek;
    posudek.petka = plocha.petka(p, petky(pravidlo));
    if (posudek.petka.empty() && popis(pravidlo).zakazane_tahy_krizku && strana == 'x')
        posudek.faul = faul(plocha, p);
    return posudek;
}

std::vector<Pole> petka(const Deska &deska, Pole p, Pravidlo pravidlo) {
    if (deska[p] == '-') return {};
    return spolecne::petka(
        p, deska.rozmer(), [&deska](Pole q) { return deska[q]; }, petky(pravidlo));
}

} // namespace zapas
