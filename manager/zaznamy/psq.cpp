#include "zaznamy/psq.h"

#include "hra/soubory.h"
#include "spoustec.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace zapas {

int kod_konce(const Hra &hra) {
    if (hra.vitez == 0 || !hra.petka.empty()) return 0;
    switch (hra.prohra) {
    case Odpoved::CAS:
        return 15;
    case Odpoved::NEPLATNY:
    case Odpoved::PAD:
        return -2;
    default:
        return 0; // a resignation ends the game as a five would
    }
}

namespace {

// The line end of a .psq: CR LF on Windows, as Piskvork and the Gomocup's
// tools write their records there.
#ifdef _WIN32
constexpr const char *KONEC = "\r\n";
#else
constexpr const char *KONEC = "\n";
#endif

} // namespace

std::string psq(const Hra &hra) {
    std::ostringstream text;
    const std::string n = std::to_string(hra.deska.rozmer());
    text << "Piskvorky " << n << 'x' << n << ", 11:11, 0" << KONEC;
    for (const Tah &tah : hra.tahy)
        text << tah.pole.x + 1 << ',' << tah.pole.y + 1 << ',' << tah.ms << KONEC;
    // A forbidden move last, as played: a reader by the rule sees the foul.
    if (hra.zakazany)
        text << hra.zakazany->pole.x + 1 << ',' << hra.zakazany->pole.y + 1 << ','
             << hra.zakazany->ms << KONEC;
    // A name is one line, escaped like everything an engine shows.
    text << spoustec::bezpecny_text(hra.jmena[0]) << KONEC << spoustec::bezpecny_text(hra.jmena[1])
         << KONEC;
    text << (hra.vitez == 'x' ? 1 : hra.vitez == 'o' ? 2 : 0) << KONEC;
    text << kod_konce(hra) << KONEC;
    return text.str();
}

void uloz_psq(const Hra &hra, const fs::path &cesta, bool prepsat) {
    const std::string chyba = spoustec::zapis_soubor(
        text_cesty(cesta.parent_path()), text_cesty(cesta.filename()), psq(hra), prepsat);
    if (!chyba.empty()) throw std::runtime_error(chyba);
}

namespace {

bool je_vysledek(const std::string &r) { return r == "0" || r == "1" || r == "2"; }
bool je_kod(const std::string &r) { return r == "0" || r == "15" || r == "-2" || r == "-1"; }

// The judge's last line, "R,NAME": R its result (as ours), NAME the tournament's.
bool je_soudce(const std::string &r) {
    return r.size() >= 2 && je_vysledek(r.substr(0, 1)) && r[1] == ',';
}

// Steps over a number of the line at od (blanks and a sign before its
// digits) and the character konec after it ('\0': the line's end there);
// the number's text into cislo_text when given.
bool cislo_na(const std::string &radek, size_t &od, char konec, std::string *cislo_text = nullptr) {
    size_t i = od;
    while (i < radek.size() && std::strchr(" \t\n\v\f\r", radek[i]) && radek[i] != '\0') ++i;
    const size_t zacatek = i;
    if (i < radek.size() && (radek[i] == '+' || radek[i] == '-')) ++i;
    const size_t cislice = i;
    while (i < radek.size() && radek[i] >= '0' && radek[i] <= '9') ++i;
    if (i == cislice) return false;
    if (konec == '\0' ? i != radek.size() : i >= radek.size() || radek[i] != konec) return false;
    if (cislo_text) *cislo_text = radek.substr(zacatek, i - zacatek);
    od = i + 1;
    return true;
}

// The number of the text a move line holds, in range for T (a '+' dropped).
template <typename T> std::optional<T> cislo(std::string text) {
    if (text[0] == '+') text.erase(0, 1);
    T n{};
    const auto [kde, chyba] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (chyba != std::errc() || kde != text.data() + text.size()) return std::nullopt;
    return n;
}

// Lines end at LF, a CR before it dropped; the last may have no end.
std::vector<std::string> radky_textu(const std::string &text) {
    std::vector<std::string> radky;
    for (size_t od = 0; od < text.size();) {
        const size_t konec = std::min(text.find('\n', od), text.size());
        std::string radek = text.substr(od, konec - od);
        if (!radek.empty() && radek.back() == '\r') radek.pop_back();
        radky.push_back(std::move(radek));
        od = konec + 1;
    }
    return radky;
}

// The board's size from "Piskvorky NxN", alone or before a comma, N from 5
// to 22 in plain digits, both the same ("Piskvorky 20x200" is another
// board); -1 for any other line.
int rozmer_z_hlavy(const std::string &prvni) {
    const std::string hlava = "Piskvorky ";
    if (prvni.compare(0, hlava.size(), hlava) != 0) return -1;
    size_t i = hlava.size();
    const auto cislo = [&] {
        const size_t od = i;
        int n = 0;
        while (i < prvni.size() && i - od < 3 && prvni[i] >= '0' && prvni[i] <= '9')
            n = n * 10 + (prvni[i++] - '0');
        return i > od && prvni[od] != '0' ? n : -1;
    };
    const int sirka = cislo();
    if (sirka < 0 || i >= prvni.size() || prvni[i] != 'x') return -1;
    ++i;
    const int rozmer = cislo();
    if (rozmer != sirka || rozmer < NEJMENSI_ROZMER || rozmer > NEJVETSI_ROZMER ||
        (i < prvni.size() && prvni[i] != ','))
        return -1;
    return rozmer;
}

// A .psq's lines being read: the moves from line 1 up to the end, which is
// the names, our result and the end code (4 lines), the names and a result
// or end code (3), or an end code alone (1).
struct CteniPsq {
    std::vector<std::string> radky;
    size_t n = 0; // the lines up to the last that is not empty
    const fs::path &cesta;
    Pravidlo pravidlo;
    int rozmer = 0;

    std::runtime_error vadny(size_t i, const std::string &co) const {
        return std::runtime_error(text_cesty(cesta) + ":" + std::to_string(i + 1) + ": " + co);
    }
    // "x,y,t": three numbers, blanks and a sign allowed before each.
    bool je_tah(size_t j) const {
        size_t od = 0;
        for (int pole = 0; pole < 3; ++pole)
            if (!cislo_na(radky[j], od, pole < 2 ? ',' : '\0')) return false;
        return true;
    }
    // The move's numbers, each in range (a 4294967297 does not wrap to 1).
    bool cisla_tahu(size_t j, int &x, int &y, long &ms) const {
        size_t od = 0;
        std::string texty[3];
        for (int pole = 0; pole < 3; ++pole)
            cislo_na(radky[j], od, pole < 2 ? ',' : '\0', &texty[pole]);
        const auto sx = cislo<int>(texty[0]), sy = cislo<int>(texty[1]);
        const auto t = cislo<long>(texty[2]);
        if (!sx || !sy || !t) return false;
        x = *sx, y = *sy, ms = *t;
        return true;
    }
    // Whether the end may begin at line s.
    bool sedi(size_t s) const {
        const size_t k = n - s;
        return (k == 1 && je_kod(radky[n - 1])) ||
               (k == 3 && (je_vysledek(radky[n - 1]) || je_kod(radky[n - 1]))) ||
               (k == 4 && je_vysledek(radky[n - 2]) && je_kod(radky[n - 1])) ||
               (k == 4 && soudce());
    }
    // The judge's ending: -1, then its result line.
    bool soudce() const { return n >= 2 && radky[n - 2] == "-1" && je_soudce(radky[n - 1]); }
    size_t konec_tahu() const;
    std::vector<size_t> zacatky_konce(size_t i) const;
    [[noreturn]] void zadny_konec(size_t i) const;
    void konec_zaznamu(size_t s, std::optional<char> &vitez, int &kod) const;
    Hra precti(size_t s) const;
};

// The first line after the moves.
size_t CteniPsq::konec_tahu() const {
    size_t i = 1;
    while (i < n && je_tah(i)) ++i;
    return i;
}

// Where the end may begin, most likely first: our own four lines (a name
// that looks like a move taken as the name), what follows the moves, then
// the last four or three lines.
std::vector<size_t> CteniPsq::zacatky_konce(size_t i) const {
    std::vector<size_t> zacatky;
    const auto zkus = [&](size_t s) {
        if (s >= 1 && s <= i && sedi(s) &&
            std::find(zacatky.begin(), zacatky.end(), s) == zacatky.end())
            zacatky.push_back(s);
    };
    if (n >= 5 && radky[n - 1] != "-1") zkus(n - 4);
    zkus(i);
    if (n >= 5) zkus(n - 4);
    if (n >= 4) zkus(n - 3);
    return zacatky;
}

// Refuses a record whose end fits no shape, for what is wrong after the moves.
void CteniPsq::zadny_konec(size_t i) const {
    const size_t k = n - i;
    // More lines follow than an end holds, and the first of them begins as
    // a move does: the moves end there because that move is broken (a NUL in
    // it, a letter), and it is the fault, not the lines after it.
    const std::string &za = radky[std::min(i, radky.size() - 1)];
    if (k > 4 && !za.empty() && za[0] >= '0' && za[0] <= '9' && za.find(',') != std::string::npos)
        throw vadny(i, "move \"" + spoustec::bezpecny_text(za) + "\" is not three numbers x,y,ms");
    if (k == 3)
        throw vadny(n - 1, "the last line must be a result (0, 1 or 2) or an end code "
                           "(0, 15, -2 or -1), not \"" +
                               spoustec::bezpecny_text(radky[n - 1]) + "\"");
    if (k >= 4 && !je_vysledek(radky[i + 2]))
        throw vadny(i + 2, "the result must be 0, 1 or 2, not \"" +
                               spoustec::bezpecny_text(radky[i + 2]) + "\"");
    if (k >= 4 && !je_kod(radky[i + 3]))
        throw vadny(i + 3, "the end code must be 0, 15, -2 or -1, not \"" +
                               spoustec::bezpecny_text(radky[i + 3]) + "\"");
    if (k > 4) throw vadny(i + 4, "unexpected line after the end code");
    throw vadny(std::min(i, radky.size()), "the two names and the result are missing");
}

// What the end from line s says: the result claimed (none when only an end
// code is given) and the end code. Ours end with the result, or the result
// and the end code; the Windows manager's with an end code; the judge's with
// -1 and its result line. "0" alone is either an older draw of ours or a
// normal end of the Windows manager's, read as its.
void CteniPsq::konec_zaznamu(size_t s, std::optional<char> &vitez, int &kod) const {
    const auto strana = [](char r) { return r == '1' ? 'x' : r == '2' ? 'o' : '\0'; };
    const std::string &posledni = radky[n - 1];
    if (soudce()) {
        vitez = strana(posledni[0]);
        kod = -1;
    } else if (n - s == 4) {
        vitez = strana(radky[n - 2][0]);
        kod = std::stoi(posledni);
    } else if (n - s == 3 && (posledni == "1" || posledni == "2")) {
        vitez = strana(posledni[0]);
    } else {
        kod = std::stoi(posledni);
    }
}

// The game when its end begins at line s; throws when it is no game by the rules.
Hra CteniPsq::precti(size_t s) const {
    Hra hra;
    hra.deska = Deska(rozmer);
    hra.pravidlo = pravidlo;
    for (size_t j = 1; j < s; ++j) {
        int x = 0, y = 0;
        long ms = 0;
        if (!cisla_tahu(j, x, y, ms))
            throw vadny(j, "move " + radky[j] + ": a number out of range");
        // Any number below 1 is off the board, and is not taken 1 from.
        const Pole p{x >= 1 ? x - 1 : -1, y >= 1 ? y - 1 : -1};
        const std::string proc = zahraj(hra, p, ms, pravidlo);
        if (!proc.empty())
            throw vadny(j, proc == "comes after the game was won"
                               ? "a move after the game was won"
                               : "move " + radky[j] + " " + proc);
    }
    if (n - s >= 3) hra.jmena[0] = radky[s], hra.jmena[1] = radky[s + 1];
    std::optional<char> vitez;
    int kod = 0;
    const bool od_soudce = soudce();
    konec_zaznamu(s, vitez, kod);
    const size_t radek_vysledku = n - s == 4 && !od_soudce ? n - 2 : n - 1;
    const std::string proc = urci_vysledek(hra, vitez, kod);
    if (!proc.empty())
        throw vadny(radek_vysledku, "the result " + spoustec::bezpecny_text(radky[radek_vysledku]) +
                                        " contradicts the board: " + proc);
    return hra;
}

} // namespace

Hra psq_z_textu(const std::string &text, const fs::path &cesta, Pravidlo pravidlo) {
    CteniPsq cteni{radky_textu(text_v_utf8(text)), 0, cesta, pravidlo};
    cteni.rozmer = rozmer_z_hlavy(cteni.radky.empty() ? "" : cteni.radky[0]);
    if (cteni.rozmer < 0)
        throw cteni.vadny(0, "not a .psq record of a square board from 5x5 to 22x22 (it must "
                             "begin with \"Piskvorky NxN\", such as \"Piskvorky 20x20\")");
    cteni.n = cteni.radky.size();
    while (cteni.n > 1 && cteni.radky[cteni.n - 1].empty()) --cteni.n;
    const size_t i = cteni.konec_tahu();
    const std::vector<size_t> zacatky = cteni.zacatky_konce(i);
    if (zacatky.empty()) cteni.zadny_konec(i);
    // The first end that makes a game by the rules is the record; a record
    // that is none is refused for what is wrong with the first.
    std::optional<std::runtime_error> prvni;
    for (const size_t s : zacatky) {
        try {
            return cteni.precti(s);
        } catch (const std::runtime_error &e) {
            if (!prvni) prvni = e;
        }
    }
    throw *prvni;
}

Hra nacti_psq(const fs::path &cesta, Pravidlo pravidlo) {
    return psq_z_textu(precti_zaznam(cesta), cesta, pravidlo);
}

} // namespace zapas
