#include "serie/zahajeni.h"

#include "hra/hrac.h"
#include "hygiena.h"
#include "los.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

namespace zapas {

namespace {

// Whether the side to move has a free cell in the square from od, of side
// strana_ctverce, that makes no five.
bool zbyva_misto(Deska &deska, char strana, int od, int strana_ctverce) {
    for (int x = od; x < od + strana_ctverce; ++x)
        for (int y = od; y < od + strana_ctverce; ++y) {
            if (deska[{x, y}] != '-') continue;
            deska[{x, y}] = strana;
            const bool pet = !petka(deska, {x, y}).empty();
            deska[{x, y}] = '-';
            if (!pet) return true;
        }
    return false;
}

std::runtime_error malo_mista(int k, uint64_t seminko, uint64_t poradi, size_t kamenu) {
    return std::runtime_error("random:" + std::to_string(k) + " with seed " +
                              std::to_string(seminko) +
                              (poradi > 0 ? ", opening " + std::to_string(poradi + 1) : "") +
                              ": only " + std::to_string(kamenu) +
                              " stones fit near the centre without a five; ask for fewer stones");
}

} // namespace

Zahajeni nahodne_zahajeni(int k, uint64_t seminko, uint64_t poradi, int rozmer) {
    spolecne::Los los = spolecne::Los::pro_zahajeni(seminko, poradi);
    // The square's side and first column (and row): 8 and 6 on 20 x 20,
    // where web/los.js draws the same way.
    const int strana_ctverce = std::min(8, rozmer);
    const int od = rozmer / 2 - strana_ctverce / 2;
    const auto stred = [&] {
        return od + static_cast<int>(los.pod(static_cast<uint64_t>(strana_ctverce)));
    };
    Zahajeni zahajeni;
    Deska deska(rozmer);
    for (bool overeno = false; static_cast<int>(zahajeni.size()) < k;) {
        const char strana = zahajeni.size() % 2 == 0 ? 'x' : 'o';
        if (!overeno && !(overeno = zbyva_misto(deska, strana, od, strana_ctverce)))
            throw malo_mista(k, seminko, poradi, zahajeni.size());
        const Pole p{stred(), stred()}; // the column drawn first (braces keep the order)
        if (deska[p] != '-') continue;
        deska[p] = strana;
        if (!petka(deska, p).empty()) {
            deska[p] = '-';
            continue;
        }
        zahajeni.push_back(p);
        overeno = false;
    }
    return zahajeni;
}

namespace {

// How a line of an openings file is written.
enum class Zapis {
    NEJASNY, // one move of two plain numbers: cells or offsets
    BUNKY,   // x,y cells separated by blanks
    POSUNY,  // the tournament judge's dx,dy offsets from the centre, every number after a comma
    POS      // for each stone a column letter and a row number from 1, nothing between
};

bool pismeno(char znak) { return (znak >= 'a' && znak <= 'z') || (znak >= 'A' && znak <= 'Z'); }
bool cislice(char znak) { return znak >= '0' && znak <= '9'; }

// A line is pos notation when it begins with a letter. Else the judge's
// shape: numbers (a minus allowed) with a comma between every two of them
// and blanks anywhere; it decides when it holds two or more moves or a
// negative number (no cell is negative).
Zapis zapis_radku(const std::string &radek) {
    const size_t prvni = radek.find_first_not_of(" \t");
    if (prvni != std::string::npos && pismeno(radek[prvni])) return Zapis::POS;
    int cisel = 0;
    bool carka = true, zaporne = false;
    for (size_t i = 0; i < radek.size();) {
        const char znak = radek[i];
        if (znak == ' ' || znak == '\t') {
            ++i;
        } else if (znak == ',') {
            if (carka) return Zapis::BUNKY;
            carka = true, ++i;
        } else if (znak == '-' || cislice(znak)) {
            if (!carka) return Zapis::BUNKY;
            zaporne |= znak == '-';
            ++i;
            while (i < radek.size() && cislice(radek[i])) ++i;
            carka = false, ++cisel;
        } else {
            return Zapis::BUNKY;
        }
    }
    if (carka || cisel < 2) return Zapis::BUNKY;
    return cisel > 2 || zaporne ? Zapis::POSUNY : Zapis::NEJASNY;
}

// The stones of a line of pos notation, each with its text as written.
// Throws the reason, without the file and line.
std::vector<std::pair<Pole, std::string>> tahy_pos(const std::string &radek) {
    const size_t od = radek.find_first_not_of(" \t");
    const std::string slova = radek.substr(od, radek.find_last_not_of(" \t") + 1 - od);
    for (const char znak : slova)
        if (!pismeno(znak) && !cislice(znak))
            throw std::runtime_error("pos notation holds letters and digits only, not \"" +
                                     spolecne::bezpecny_text(std::string(1, znak)) + "\"");
    std::vector<std::pair<Pole, std::string>> tahy;
    for (size_t i = 0; i < slova.size();) {
        const size_t zacatek = i++; // a letter: every digit after one is read with it
        long radek_cislo = 0;
        for (; i < slova.size() && cislice(slova[i]); ++i)
            radek_cislo = std::min(radek_cislo * 10 + (slova[i] - '0'), 999999L);
        const std::string tah = slova.substr(zacatek, i - zacatek);
        if (tah.size() == 1)
            throw std::runtime_error("\"" + tah +
                                     "\" is not a move such as k11: a column letter, then a "
                                     "row number from 1");
        const char sloupec = static_cast<char>(slova[zacatek] | 0x20); // the lower case letter
        tahy.push_back({{sloupec - 'a', static_cast<int>(radek_cislo) - 1}, tah});
    }
    return tahy;
}

// Whether the stone on p is in a row of five or more of its side.
bool v_petce(const std::vector<char> &deska, int rozmer, Pole p) {
    const auto bunka = [&](Pole q) { return deska[static_cast<size_t>(q.x * rozmer + q.y)]; };
    return !spolecne::petka(p, rozmer, bunka, *spolecne::pravidlo_petky(0)).empty();
}

} // namespace

namespace {

// The file's lines, without line ends (LF or CR LF) and comments.
std::vector<std::string> radky_textu(const std::string &text) {
    std::vector<std::string> radky;
    std::istringstream vstup(text);
    for (std::string radek; std::getline(vstup, radek);) {
        if (!radek.empty() && radek.back() == '\r') radek.pop_back();
        radky.push_back(radek.substr(0, radek.find('#')));
    }
    return radky;
}

bool prazdny(const std::string &radek) {
    return radek.find_first_not_of(" \t") == std::string::npos;
}

// How a one-move line is read: as the file's first line of cells or offsets
// that decides it; in a file of none, as cells, or offsets with posuny, and
// then *poznamka says which.
Zapis vychozi_zapis(const std::vector<std::string> &radky, bool posuny, std::string &poznamka) {
    bool jednotlive = false; // a line of one pair that the file must decide
    for (const std::string &radek : radky) {
        if (prazdny(radek)) continue;
        const Zapis zapis = zapis_radku(radek);
        if (zapis != Zapis::NEJASNY && zapis != Zapis::POS) return zapis;
        jednotlive |= zapis == Zapis::NEJASNY;
    }
    if (jednotlive)
        poznamka = posuny ? "read as offsets from the centre (--openings-notation offset)"
                          : "read as cells (--openings-notation offset reads them as offsets "
                            "from the centre)";
    return posuny ? Zapis::POSUNY : Zapis::BUNKY;
}

// The stones of a line of the judge's dx,dy offsets from the centre stred.
std::vector<std::pair<Pole, std::string>> tahy_posunu(const std::string &radek, long stred) {
    std::vector<long> cisla;
    std::string bez_mezer;
    for (const char znak : radek)
        if (znak != ' ' && znak != '\t') bez_mezer += znak;
    std::istringstream cti(bez_mezer);
    for (std::string cislo_text; std::getline(cti, cislo_text, ',');) {
        long cislo_tahu = 999999; // a number too long for a long is off the board too
        std::from_chars(cislo_text.data(), cislo_text.data() + cislo_text.size(), cislo_tahu);
        cisla.push_back(cislo_tahu);
    }
    if (cisla.size() % 2 != 0)
        throw std::runtime_error("an opening of dx,dy offsets needs an even count of numbers");
    std::vector<std::pair<Pole, std::string>> tahy;
    for (size_t i = 0; i < cisla.size(); i += 2) {
        const std::string ukazka = std::to_string(cisla[i]) + "," + std::to_string(cisla[i + 1]);
        tahy.push_back({{static_cast<int>(std::clamp(stred + cisla[i], -1L, 99L)),
                         static_cast<int>(std::clamp(stred + cisla[i + 1], -1L, 99L))},
                        "offset " + ukazka});
    }
    return tahy;
}

// The stones of a line of x,y cells separated by blanks.
std::vector<std::pair<Pole, std::string>> tahy_bunek(const std::string &radek) {
    std::vector<std::pair<Pole, std::string>> tahy;
    std::istringstream slova(radek);
    for (std::string slovo; slova >> slovo;) {
        Pole p;
        if (!precti_tah(slovo, p) || slovo.size() != text_pole(p).size())
            throw std::runtime_error("\"" + spolecne::bezpecny_text(slovo) +
                                     "\" is not a move such as 10,10");
        tahy.push_back({p, slovo});
    }
    return tahy;
}

// The opening of the stones, checked on a board of rozmer x rozmer. Throws
// the reason, without the file and line.
Zahajeni over_tahy(const std::vector<std::pair<Pole, std::string>> &tahy, int rozmer) {
    const size_t bunek = static_cast<size_t>(rozmer) * static_cast<size_t>(rozmer);
    if (tahy.size() > bunek)
        throw std::runtime_error("the opening's " + std::to_string(tahy.size()) +
                                 " stones do not fit the " + std::to_string(bunek) +
                                 " cells of a " + std::to_string(rozmer) + " x " +
                                 std::to_string(rozmer) + " board");
    Zahajeni zahajeni;
    std::vector<char> deska(bunek, '-'); // [x * rozmer + y]
    for (const auto &[p, slovo] : tahy) {
        if (p.x < 0 || p.x >= rozmer || p.y < 0 || p.y >= rozmer)
            throw std::runtime_error("move " + slovo + " is off the board");
        char &bunka = deska[static_cast<size_t>(p.x * rozmer + p.y)];
        if (bunka != '-') throw std::runtime_error("move " + slovo + " is played twice");
        bunka = zahajeni.size() % 2 == 0 ? 'x' : 'o';
        if (v_petce(deska, rozmer, p)) throw std::runtime_error("the opening already holds a five");
        zahajeni.push_back(p);
    }
    return zahajeni;
}

} // namespace

std::vector<Zahajeni> precti_zahajeni(const std::string &text, const std::string &jmeno, int rozmer,
                                      bool posuny, std::string *poznamka) {
    const std::vector<std::string> radky = radky_textu(text);
    std::string jak;
    const Zapis vychozi = vychozi_zapis(radky, posuny, jak);
    if (!jak.empty() && poznamka)
        *poznamka = jmeno +
                    ": its lines of one x,y pair do not say whether they are cells or "
                    "offsets: " +
                    jak;
    std::vector<Zahajeni> vsechna;
    for (size_t cislo = 0; cislo < radky.size(); ++cislo) {
        const std::string &radek = radky[cislo];
        if (prazdny(radek)) continue;
        Zapis zapis = zapis_radku(radek);
        if (zapis == Zapis::NEJASNY) zapis = vychozi;
        try {
            vsechna.push_back(over_tahy(zapis == Zapis::POS      ? tahy_pos(radek)
                                        : zapis == Zapis::POSUNY ? tahy_posunu(radek, rozmer / 2)
                                                                 : tahy_bunek(radek),
                                        rozmer));
        } catch (const std::runtime_error &e) {
            throw std::runtime_error(jmeno + ":" + std::to_string(cislo + 1) + ": " + e.what());
        }
    }
    if (vsechna.empty()) throw std::runtime_error(jmeno + ": holds no opening");
    return vsechna;
}

std::vector<Zahajeni> nacti_zahajeni(const std::string &soubor, int rozmer, bool posuny,
                                     std::string *poznamka) {
    return precti_zahajeni(spoustec::precti_cely(soubor, MEZ_ZAHAJENI, "an openings file"), soubor,
                           rozmer, posuny, poznamka);
}

Pole natocene(Pole p, int natoceni, int rozmer) {
    const int n = rozmer - 1;
    switch (natoceni) {
    case 1:
        return {n - p.y, p.x};
    case 2:
        return {n - p.x, n - p.y};
    case 3:
        return {p.y, n - p.x};
    case 4:
        return {n - p.x, p.y};
    case 5:
        return {p.x, n - p.y};
    case 6:
        return {p.y, p.x};
    case 7:
        return {n - p.y, n - p.x};
    default:
        return p;
    }
}

Zahajeni natocene(const Zahajeni &zahajeni, int natoceni, int rozmer) {
    Zahajeni vysledek;
    for (const Pole p : zahajeni) vysledek.push_back(natocene(p, natoceni, rozmer));
    return vysledek;
}

std::vector<Zahajeni> ve_vsech_natocenich(const std::vector<Zahajeni> &zahajeni, int rozmer) {
    std::vector<Zahajeni> vysledek;
    for (const Zahajeni &z : zahajeni)
        for (int natoceni = 0; natoceni < NATOCENI; ++natoceni)
            vysledek.push_back(natocene(z, natoceni, rozmer));
    return vysledek;
}

void zamichej(std::vector<Zahajeni> &zahajeni, uint64_t seminko) {
    spolecne::Los los = spolecne::Los::pro_poradi(seminko);
    for (size_t i = zahajeni.size(); i-- > 1;)
        std::swap(zahajeni[i], zahajeni[static_cast<size_t>(los.pod(i + 1))]);
}

ZahajeniSerie::ZahajeniSerie(std::vector<Zahajeni> seznam) {
    pocet_ = seznam.size();
    seznam_ = std::make_shared<std::vector<Zahajeni>>(std::move(seznam));
}

ZahajeniSerie::ZahajeniSerie(std::initializer_list<Zahajeni> seznam)
    : ZahajeniSerie(std::vector<Zahajeni>(seznam)) {}

ZahajeniSerie ZahajeniSerie::v_kruhu(std::vector<Zahajeni> seznam, size_t pocet) {
    ZahajeniSerie z(std::move(seznam));
    z.pocet_ = z.seznam_->empty() ? 0 : pocet;
    return z;
}

ZahajeniSerie ZahajeniSerie::nahodna(int kamenu, uint64_t seminko, size_t pocet, int rozmer) {
    ZahajeniSerie z;
    z.nahodne_ = true;
    z.kamenu_ = kamenu, z.seminko_ = seminko, z.rozmer_ = rozmer, z.pocet_ = pocet;
    return z;
}

const Zahajeni ZahajeniSerie::operator[](size_t k) const {
    if (nahodne_)
        return kamenu_ == 0
                   ? Zahajeni{}
                   : nahodne_zahajeni(kamenu_, seminko_, static_cast<uint64_t>(k), rozmer_);
    return (*seznam_)[k % seznam_->size()];
}

const Zahajeni ZahajeniSerie::at(size_t k) const {
    if (k >= pocet_)
        throw std::out_of_range("opening " + std::to_string(k + 1) + " of " +
                                std::to_string(pocet_));
    return (*this)[k];
}

void ZahajeniSerie::push_back(Zahajeni zahajeni) {
    if (!nahodne_ && seznam_ && seznam_.use_count() == 1 && pocet_ == seznam_->size()) {
        seznam_->push_back(std::move(zahajeni));
        ++pocet_;
        return;
    }
    std::vector<Zahajeni> seznam;
    seznam.reserve(pocet_ + 1);
    for (size_t k = 0; k < pocet_; ++k) seznam.push_back((*this)[k]);
    seznam.push_back(std::move(zahajeni));
    *this = ZahajeniSerie(std::move(seznam));
}

const std::vector<Zahajeni> &ZahajeniSerie::seznam() const {
    static const std::vector<Zahajeni> zadny;
    return seznam_ ? *seznam_ : zadny;
}

bool ZahajeniSerie::operator==(const ZahajeniSerie &jina) const {
    if (pocet_ != jina.pocet_) return false;
    if (nahodne_ && jina.nahodne_ && kamenu_ == jina.kamenu_ && seminko_ == jina.seminko_ &&
        rozmer_ == jina.rozmer_)
        return true;
    if (!nahodne_ && !jina.nahodne_ && seznam_ == jina.seznam_) return true;
    // Written down differently (a list against its seed, or two lists of
    // different lengths taken in turn): the same openings one by one.
    for (size_t k = 0; k < pocet_; ++k)
        if ((*this)[k] != jina[k]) return false;
    return true;
}

} // namespace zapas
