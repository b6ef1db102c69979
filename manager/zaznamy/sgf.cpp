#include "zaznamy/sgf.h"

#include "hra/soubory.h"
#include "spoustec.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// SGF's SimpleText: "]" and "\" escaped.
std::string sgf_text(const std::string &text) {
    std::string vysledek;
    for (const char c : text) {
        if (c == ']' || c == '\\') vysledek += '\\';
        vysledek += c;
    }
    return vysledek;
}

std::string re_hry(const Hra &hra) {
    if (hra.vitez == 0) return "0";
    std::string vysledek = hra.vitez == 'x' ? "B+" : "W+";
    if (hra.petka.empty())
        vysledek += hra.prohra == Odpoved::CAS ? "T" : hra.prohra == Odpoved::VZDAL ? "R" : "F";
    return vysledek;
}

} // namespace

std::string sgf(const Hra &hra, const std::vector<std::pair<int, std::string>> &zpravy) {
    std::ostringstream text;
    text << "(;FF[4]GM[4]SZ[" << hra.deska.rozmer() << "]CA[UTF-8]PB["
         << sgf_text(spoustec::bezpecny_text(hra.jmena[0])) << "]PW["
         << sgf_text(spoustec::bezpecny_text(hra.jmena[1])) << "]RE[" << re_hry(hra) << "]";
    // Five or more, the default of every reader, is left out: such records stay as they were.
    if (hra.pravidlo != Pravidlo::PET_A_VIC) text << "RU[" << popis(hra.pravidlo).sgf << "]";
    text << "\n";
    for (size_t i = 0; i < hra.tahy.size(); ++i) {
        const Tah &tah = hra.tahy[i];
        std::string poznamka = std::to_string(tah.ms) + " ms";
        if (static_cast<int>(i) < hra.zahajeni) poznamka += ", opening";
        for (const auto &[n, zprava] : zpravy)
            if (n == static_cast<int>(i) + 1) poznamka += "\n" + zprava;
        text << ';' << (tah.strana == 'x' ? 'B' : 'W') << '[' << static_cast<char>('a' + tah.pole.x)
             << static_cast<char>('a' + tah.pole.y) << "]C[" << sgf_text(poznamka) << "]\n";
    }
    // A forbidden move last, as played, its foul said beside its time.
    if (hra.zakazany)
        text << ';' << (hra.zakazany->strana == 'x' ? 'B' : 'W') << '['
             << static_cast<char>('a' + hra.zakazany->pole.x)
             << static_cast<char>('a' + hra.zakazany->pole.y) << "]C[" << hra.zakazany->ms
             << " ms, forbidden: " << text_faulu(hra.faul) << "]\n";
    // A message given with no move (a loss) stays with the game.
    std::string zbytek;
    for (const auto &[n, zprava] : zpravy)
        if (n > static_cast<int>(hra.tahy.size())) zbytek += (zbytek.empty() ? "" : "\n") + zprava;
    if (!zbytek.empty()) text << ";C[" << sgf_text(zbytek) << "]\n";
    text << ")\n";
    return text.str();
}

namespace {

// A piece of an SGF text: a node's start, a tree's start or end, or a
// property with its values.
struct Kus {
    enum Druh { UZEL, STROM, KONEC, VLASTNOST } druh;
    std::string jmeno{}; // a property's name, its capitals
    std::vector<std::string> hodnoty{};
};

// Cuts the text into pieces: properties as IDENT[value][value]..., a
// value's "\" escaping the next character.
class Lexer {
  public:
    Lexer(const std::string &text, const fs::path &cesta) : text_(text), cesta_(cesta) {}

    std::runtime_error vadny(const std::string &co) const {
        return std::runtime_error(text_cesty(cesta_) + ": " + co);
    }
    // The next piece; throws when the text ends inside the tree.
    Kus dalsi() {
        mezery();
        if (i_ >= text_.size()) throw vadny("the game tree is not closed by \")\"");
        const char c = text_[i_];
        if (c == ';' || c == '(' || c == ')') {
            ++i_;
            uzlu_ += c == ';';
            return {c == ';' ? Kus::UZEL : c == '(' ? Kus::STROM : Kus::KONEC};
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) || uzlu_ == 0)
            throw vadny("unexpected \"" + spoustec::bezpecny_text(std::string(1, c)) +
                        "\" at byte " + std::to_string(i_ + 1));
        return vlastnost();
    }
    // Whether a tree begins here, and steps over its "(".
    bool zacatek() {
        mezery();
        if (i_ >= text_.size() || text_[i_] != '(') return false;
        ++i_;
        uzlu_ = 0;
        return true;
    }

  private:
    void mezery() {
        while (i_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[i_]))) ++i_;
    }
    Kus vlastnost() {
        Kus kus{Kus::VLASTNOST};
        for (; i_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[i_])); ++i_)
            if (std::isupper(static_cast<unsigned char>(text_[i_]))) kus.jmeno += text_[i_];
        for (mezery(); i_ < text_.size() && text_[i_] == '['; mezery())
            kus.hodnoty.push_back(hodnota(kus.jmeno));
        if (kus.hodnoty.empty())
            throw vadny("property " + spoustec::bezpecny_text(kus.jmeno) + " has no value");
        return kus;
    }
    std::string hodnota(const std::string &jmeno) {
        std::string hodnota;
        for (++i_; i_ < text_.size() && text_[i_] != ']'; ++i_) {
            if (text_[i_] == '\\' && i_ + 1 < text_.size()) ++i_;
            hodnota += text_[i_];
        }
        if (i_ >= text_.size())
            throw vadny("property " + spoustec::bezpecny_text(jmeno) + " has no closing \"]\"");
        ++i_;
        return hodnota;
    }
    const std::string &text_;
    const fs::path &cesta_;
    size_t i_ = 0;
    int uzlu_ = 0;
};

// The game as its properties are read.
struct CteniSgf {
    Lexer &lexer;
    Pravidlo pravidlo;
    Hra hra{};
    std::optional<char> vitez{};
    int kod = -1;
    bool tah_uzlu = false; // whether this node holds a move
    long ms_uzlu = -1;     // a time given in it before its move, or -1
};

std::string ukaz(const std::string &h) { return spoustec::bezpecny_text(h); }

void gm(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    if (h != "4") throw c.lexer.vadny("GM[" + ukaz(h) + "] is not gomoku (GM[4])");
}

// SZ[N] or SZ[N:N]; a record without SZ is read as 20 x 20.
void sz(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    const auto velikost = [](const std::string &cislo) {
        return cislo.size() >= 1 && cislo.size() <= 2 && cislo[0] != '0' &&
                       cislo.find_first_not_of("0123456789") == std::string::npos
                   ? std::stoi(cislo)
                   : -1;
    };
    const size_t dvojtecka = h.find(':');
    const int rozmer = velikost(h.substr(0, dvojtecka));
    if (rozmer < NEJMENSI_ROZMER || rozmer > NEJVETSI_ROZMER ||
        (dvojtecka != std::string::npos && velikost(h.substr(dvojtecka + 1)) != rozmer))
        throw c.lexer.vadny("SZ[" + ukaz(h) +
                            "]: only square boards from 5 x 5 to 22 x 22 are read");
    if (!c.hra.tahy.empty()) throw c.lexer.vadny("SZ[" + ukaz(h) + "] comes after the first move");
    c.hra.deska = Deska(rozmer);
}

void pb(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    c.hra.jmena[0] = h;
}
void pw(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    c.hra.jmena[1] = h;
}

void re(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    if (h.rfind("B+", 0) == 0 || h.rfind("W+", 0) == 0) {
        c.vitez = h[0] == 'B' ? 'x' : 'o';
        // B+T and W+T won on time, B+F and W+F by a forfeit.
        c.kod = h.substr(2) == "T" ? 15 : h.substr(2) == "F" ? -2 : 0;
    } else if (h == "0" || h == "Draw" || h == "D") {
        c.vitez = 0;
    } else if (h != "?" && h != "Void" && !h.empty()) {
        throw c.lexer.vadny("RE[" + ukaz(h) + "] is not a result (B+, W+, 0 or ?)");
    }
}

// The time is a comment beginning "N ms", of the move of its node.
void komentar(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    char *konec_cisla = nullptr;
    const long ms = std::strtol(h.c_str(), &konec_cisla, 10);
    const std::string za(konec_cisla);
    if (konec_cisla == h.c_str() || !std::isdigit(static_cast<unsigned char>(h[0])) ||
        za.rfind(" ms", 0) != 0 ||
        (za.size() > 3 && std::isalnum(static_cast<unsigned char>(za[3]))))
        return;
    if (c.tah_uzlu)
        c.hra.tahy.back().ms = ms;
    else
        c.ms_uzlu = ms;
}

// RU[]: the rule the game was played by, which its moves are judged by.
void ru(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    if (!c.hra.tahy.empty()) throw c.lexer.vadny("RU[" + ukaz(h) + "] comes after the first move");
    const std::optional<Pravidlo> pravidlo = pravidlo_z_sgf(h);
    if (!pravidlo)
        throw c.lexer.vadny("RU[" + ukaz(h) + "] is not a rule read here (" + seznam_ru() + ")");
    c.pravidlo = *pravidlo;
    c.hra.pravidlo = *pravidlo;
}

void tah(CteniSgf &c, const Kus &kus) {
    const std::string &h = kus.hodnoty[0];
    const char barva = kus.jmeno[0];
    const std::string cislo = std::to_string(c.hra.tahy.size() + 1);
    const char ma_byt = na_tahu(c.hra.tahy.size()) == 'x' ? 'B' : 'W';
    const std::string jmeno(1, barva);
    if (barva != ma_byt)
        throw c.lexer.vadny("move " + cislo + " is " + jmeno + "'s, but " + ma_byt +
                            " was to move");
    if (h.size() != 2 || !std::islower(static_cast<unsigned char>(h[0])) ||
        !std::islower(static_cast<unsigned char>(h[1])))
        throw c.lexer.vadny("move " + cislo + " " + jmeno + "[" + ukaz(h) +
                            "] is not a cell such as jj");
    const std::string proc =
        zahraj(c.hra, {h[0] - 'a', h[1] - 'a'}, std::max(0L, c.ms_uzlu), c.pravidlo);
    if (!proc.empty()) throw c.lexer.vadny("move " + cislo + " " + jmeno + "[" + h + "] " + proc);
    c.tah_uzlu = true;
}

void nastaveni(CteniSgf &c, const Kus &kus) {
    throw c.lexer.vadny(kus.jmeno + ": stones set up outside the moves are not read");
}

// What each property read does with its first value; the others are passed over.
struct Obsluha {
    const char *jmeno;
    void (*obsluz)(CteniSgf &, const Kus &);
};
constexpr Obsluha OBSLUHY[] = {
    {"GM", gm}, {"SZ", sz},        {"PB", pb},        {"PW", pw},
    {"RE", re}, {"RU", ru},        {"C", komentar},   {"B", tah},
    {"W", tah}, {"AB", nastaveni}, {"AW", nastaveni}, {"AE", nastaveni},
};

void obsluz(CteniSgf &c, const Kus &kus) {
    for (const Obsluha &o : OBSLUHY)
        if (kus.jmeno == o.jmeno) o.obsluz(c, kus);
}

} // namespace

namespace {

// The game tree whose "(" the lexer has passed: its main line (a "(" inside
// it goes on into the first variation, the first ")" ends the game); the
// other variations are passed over, up to the tree's own ")".
Hra strom(Lexer &lexer, Pravidlo pravidlo) {
    CteniSgf cteni{lexer, pravidlo};
    int hloubka = 1;
    for (Kus kus = lexer.dalsi(); kus.druh != Kus::KONEC; kus = lexer.dalsi()) {
        if (kus.druh == Kus::STROM) ++hloubka;
        if (kus.druh == Kus::UZEL) cteni.tah_uzlu = false, cteni.ms_uzlu = -1;
        if (kus.druh == Kus::VLASTNOST) obsluz(cteni, kus);
    }
    for (--hloubka; hloubka > 0;) {
        const Kus::Druh druh = lexer.dalsi().druh;
        hloubka += druh == Kus::STROM ? 1 : druh == Kus::KONEC ? -1 : 0;
    }
    const std::string proc = urci_vysledek(cteni.hra, cteni.vitez, cteni.kod, true);
    if (!proc.empty()) throw lexer.vadny("the result contradicts the board: " + proc);
    return std::move(cteni.hra);
}

} // namespace

Hra sgf_z_textu(const std::string &text, const fs::path &cesta, Pravidlo pravidlo) {
    Lexer lexer(text, cesta);
    if (!lexer.zacatek()) throw lexer.vadny("not an SGF record (it must begin with \"(\")");
    return strom(lexer, pravidlo);
}

std::vector<Hra> sbirka_sgf(const std::string &text, const fs::path &cesta, Pravidlo pravidlo) {
    Lexer lexer(text, cesta);
    if (!lexer.zacatek()) throw lexer.vadny("not an SGF record (it must begin with \"(\")");
    std::vector<Hra> hry;
    do {
        try {
            hry.push_back(strom(lexer, pravidlo));
        } catch (const std::runtime_error &e) {
            if (hry.empty()) throw;
            // Which game of the collection, after the file's name.
            const std::string co = e.what();
            throw std::runtime_error(text_cesty(cesta) + ": game " +
                                     std::to_string(hry.size() + 1) +
                                     co.substr(text_cesty(cesta).size()));
        }
    } while (lexer.zacatek());
    return hry;
}

Hra nacti_sgf(const fs::path &cesta, Pravidlo pravidlo) {
    return sgf_z_textu(precti_zaznam(cesta, "an SGF record"), cesta, pravidlo);
}

} // namespace zapas
