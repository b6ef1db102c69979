#include "mozek.h"

#include "verze.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace most {

namespace {

// The text without the blanks and tabs around it: a plain loop, not a search
// for a set of characters.
std::string_view orez(std::string_view text) {
    const auto mezera = [](char znak) { return znak == ' ' || znak == '\t'; };
    size_t zacatek = 0, konec = text.size();
    while (zacatek < konec && mezera(text[zacatek])) ++zacatek;
    while (konec > zacatek && mezera(text[konec - 1])) --konec;
    return text.substr(zacatek, konec - zacatek);
}

std::string bez_mezer(const std::string &text) { return std::string(orez(text)); }

// Whether the text is the upper-case word in any letter case.
bool je_slovo(std::string_view text, std::string_view slovo) {
    if (text.size() != slovo.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != slovo[i]) return false;
    return true;
}

std::string velkymi(std::string text) {
    for (char &znak : text)
        znak = static_cast<char>(std::toupper(static_cast<unsigned char>(znak)));
    return text;
}

std::string prvni_slovo(const std::string &radek) {
    return velkymi(radek.substr(0, radek.find_first_of(" \t")));
}

std::optional<int> cislo(std::string_view text) {
    const std::string_view t = orez(text);
    if (t.empty() || t.size() > 9) return std::nullopt;
    int hodnota = 0;
    for (const char znak : t) {
        if (!std::isdigit(static_cast<unsigned char>(znak))) return std::nullopt;
        hodnota = hodnota * 10 + (znak - '0');
    }
    return hodnota;
}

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

bool na_plose(int x, int y) { return spolecne::na_plose({x, y}); }

std::string xy(Pole p) { return spolecne::text_pole(p); }

// The bits of the rule that managers announce; a game by any of the first,
// third or fourth is not the game this engine plays.
struct BitPravidla {
    long bit;
    const char *jmeno;
    bool jina_hra;
};
const BitPravidla BITY_PRAVIDLA[] = {
    {1, "exactly five", true},
    {2, "continuous game", false},
    {4, "renju", true},
    {8, "caro", true},
};

} // namespace

bool je_konec(const std::string &radek) { return prvni_slovo(bez_mezer(radek)) == "END"; }

Mozek::Mozek(Rozhodovani rozhodni) : rozhodni_(std::move(rozhodni)) { vycisti(); }

// Every answer is one line, whatever the text it carries holds.
void Mozek::odpovez(const std::string &radek) {
    const std::string text = spolecne::citelny_radek(radek) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    odpovedel_ = true;
}

void Mozek::vycisti() {
    for (auto &sloupec : deska_) std::fill(std::begin(sloupec), std::end(sloupec), NIC);
    jsem_prvni_.reset();
}

int Mozek::pocet(Kamen kamen) const {
    int n = 0;
    for (const auto &sloupec : deska_)
        n += static_cast<int>(std::count(std::begin(sloupec), std::end(sloupec), kamen));
    return n;
}

// After a refused START there is no board to play on; says so when there is none.
bool Mozek::bez_desky() {
    if (ma_desku_) return false;
    chyba("no board: the last START was refused, only START 20 gives one");
    return true;
}

void Mozek::velikost(bool dobra, const std::string &argument) {
    vycisti();
    ma_desku_ = dobra;
    if (dobra) return odpovez("OK");
    chyba("only 20x20 boards are supported" + (argument.empty() ? "" : ", not " + argument));
}

std::optional<Pole> Mozek::pole(const std::string &argument, const char *prikaz) {
    const auto xy = cisla<2>(argument);
    if (!xy) {
        chyba(std::string(prikaz) + " expects X,Y, got \"" + argument + "\"");
        return std::nullopt;
    }
    const Pole p{(*xy)[0], (*xy)[1]};
    if (!na_plose(p.x, p.y)) {
        chyba(std::string(prikaz) + " " + argument + " is off the 20x20 board");
        return std::nullopt;
    }
    return p;
}

bool Mozek::dava_petku(int x, int y, Kamen kamen) const {
    const auto je_kamen = [&](Pole q) { return deska_[q.x][q.y] == kamen; };
    return !spolecne::petka({x, y}, je_kamen, false).empty();
}

// The engine's exit code says how it found the move, but not whose five a
// completion was; the board says that.
std::string Mozek::jak_nalezen(int kod, Pole tah) const {
    for (const VYZNAM_KODU &vyznam : VYZNAMY_KODU) {
        if (vyznam.kod != kod) continue;
        if (vyznam.jak) return vyznam.jak;
        if (dava_petku(tah.x, tah.y, MUJ)) return DOPLNUJE_PETKU;
        if (dava_petku(tah.x, tah.y, SOUPERUV)) return BLOKUJE_PETKU;
    }
    return "exit code " + std::to_string(kod);
}

long Mozek::limit_ms() const {
    const auto hodnota = info_.find("timeout_turn");
    if (hodnota == info_.end()) return VYCHOZI_LIMIT_MS;
    const std::string text = bez_mezer(hodnota->second);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return VYCHOZI_LIMIT_MS;
    // A day at most: a longer announcement is no limit, and must not overflow.
    constexpr long DEN_MS = 24L * 60 * 60 * 1000;
    long ms = 0;
    for (const char cislice : text) ms = std::min(ms * 10 + (cislice - '0'), DEN_MS);
    return ms > 0 ? ms : VYCHOZI_LIMIT_MS;
}

void Mozek::tahni() {
    const bool prvni = jsem_prvni_.value_or(true);
    const char muj = prvni ? 'x' : 'o', jeho = prvni ? 'o' : 'x';
    // The two files as a file-protocol manager writes them.
    const char znaky[3] = {'-', muj, jeho};
    const std::string plocha =
        spolecne::soubor_plochy([&](int x, int y) { return znaky[deska_[x][y]]; }, "\r\n");
    const BehEnginu beh = rozhodni_(plocha, std::string(1, muj) + "\r\n", limit_ms());

    const std::string hlaseni =
        beh.vystup.empty() ? ""
                           : " (engine says: " + beh.vystup + (beh.vystup_delsi ? "..." : "") + ")";
    switch (beh.konec) {
    case BehEnginu::PRERUSEN:
        return;
    case BehEnginu::CHYBA:
        return chyba(beh.duvod);
    case BehEnginu::NESPUSTEN:
        return chyba("cannot start the engine " + beh.duvod);
    case BehEnginu::CAS:
        return chyba("the engine took longer than " + std::to_string(limit_ms()) + " ms" + hlaseni);
    case BehEnginu::SIGNAL:
        return chyba("the engine crashed (signal " + std::to_string(beh.signal) + ")" + hlaseni);
    case BehEnginu::SKONCIL:
        break;
    }
    if (beh.kod == KOD_SPATNA_DATA) return chyba("the engine rejected the board" + hlaseni);
    if (beh.kod < 0 || beh.kod > NEJVYSSI_KOD)
        return chyba("the engine ended abnormally, exit code " + std::to_string(beh.kod) + hlaseni);
    if (!beh.vadny_tah.empty())
        return chyba("the engine wrote no move: tah.dat " + beh.vadny_tah + hlaseni);
    if (!beh.tah) return chyba("the engine wrote no move: tah.dat is gone" + hlaseni);
    if (!beh.pole) return chyba("the engine wrote no move: \"" + *beh.tah + "\"" + hlaseni);
    const Pole tah = *beh.pole;
    if (!na_plose(tah.x, tah.y) || deska_[tah.x][tah.y] != NIC)
        return chyba("the engine's move " + xy(tah) + " is not on an empty cell" + hlaseni);
    odpovez("MESSAGE gomoku-move: " + jak_nalezen(beh.kod, tah) + hlaseni);
    deska_[tah.x][tah.y] = MUJ;
    odpovez(xy(tah));
}

// A stone costs its parsing and its placing: it goes straight onto a board of
// its own, which also shows a second stone on a cell. board_kamen takes the
// usual line, "X,Y,F" with no blanks (one or two digits, one or two, then 1
// or 2) for an empty cell, at once; false for any other line, which
// board_radek reads as it comes.
bool Mozek::board_kamen(std::string_view radek) {
    const auto cislice = [&](size_t i) {
        return i < radek.size() && radek[i] >= '0' && radek[i] <= '9';
    };
    const size_t n = radek.size();
    if (n < 5 || n > 7 || radek[n - 2] != ',' || (radek[n - 1] != '1' && radek[n - 1] != '2'))
        return false;
    size_t i = 0;
    int xy[2];
    for (int &hodnota : xy) {
        if (!cislice(i)) return false;
        hodnota = radek[i++] - '0';
        if (cislice(i)) hodnota = hodnota * 10 + (radek[i++] - '0');
        if (i >= n || radek[i++] != ',') return false;
    }
    if (i != n - 1 || !na_plose(xy[0], xy[1])) return false;
    Kamen &bunka = board_deska_[xy[0]][xy[1]];
    if (bunka != NIC) return false;
    bunka = radek[n - 1] == '1' ? MUJ : SOUPERUV;
    return true;
}

void Mozek::board_radek(std::string_view radek) {
    if (!board_chyba_.empty()) return;
    const auto xyf = cisla<3>(radek);
    if (!xyf) {
        board_chyba_ = "BOARD expects X,Y,F lines, got \"" + std::string(radek) + "\"";
    } else if (!na_plose((*xyf)[0], (*xyf)[1])) {
        board_chyba_ = "BOARD stone " + std::string(radek) + " is off the 20x20 board";
    } else if ((*xyf)[2] < 1 || (*xyf)[2] > 3) {
        board_chyba_ = "BOARD stone " + std::string(radek) + ": F must be 1, 2 or 3";
    } else if ((*xyf)[2] == 3) {
        board_chyba_ = "the continuous rule (F = 3) is not supported";
    } else if (Kamen &bunka = board_deska_[(*xyf)[0]][(*xyf)[1]]; bunka != NIC) {
        board_chyba_ = "BOARD puts two stones on " + std::to_string((*xyf)[0]) + "," +
                       std::to_string((*xyf)[1]);
    } else {
        bunka = (*xyf)[2] == 1 ? MUJ : SOUPERUV;
    }
}

void Mozek::board_hotovo() {
    v_board_ = false;
    if (bez_desky()) return;
    if (!board_chyba_.empty()) return chyba(board_chyba_);
    vycisti();
    for (int bx = 0; bx < ROZMER; ++bx)
        std::copy(std::begin(board_deska_[bx]), std::end(board_deska_[bx]), deska_[bx]);
    const int moje = pocet(MUJ), jeho = pocet(SOUPERUV);
    if (moje == jeho) {
        jsem_prvni_ = true;
    } else if (jeho == moje + 1) {
        jsem_prvni_ = false;
    } else {
        vycisti();
        return chyba("broken position: " + std::to_string(moje) + " own stones and " +
                     std::to_string(jeho) + " of the opponent");
    }
    tahni();
}

void Mozek::swap2_radek(std::string_view radek) {
    if (!swap2_chyba_.empty()) return;
    const auto cisla_pole = cisla<2>(radek);
    if (!cisla_pole) {
        swap2_chyba_ = "SWAP2BOARD expects X,Y lines, got \"" + std::string(radek) + "\"";
        return;
    }
    const Pole p{(*cisla_pole)[0], (*cisla_pole)[1]};
    if (!na_plose(p.x, p.y)) {
        swap2_chyba_ = "SWAP2BOARD stone " + std::string(radek) + " is off the 20x20 board";
    } else if (swap2_kameny_.size() >= 5) {
        swap2_chyba_ = "SWAP2BOARD gives more than 5 stones";
    } else if (std::find(swap2_kameny_.begin(), swap2_kameny_.end(), p) != swap2_kameny_.end()) {
        swap2_chyba_ = "SWAP2BOARD puts two stones on " + xy(p);
    } else {
        swap2_kameny_.push_back(p);
    }
}

// The bridge's rule in the swap2 exchange, fixed so that a manager always
// gets an answer in time: it opens with the three stones of SWAP2_NAVRH, and
// asked at three or at five stones it keeps white, the colour to move, and
// plays the engine's move for white. It never swaps and never places two.
void Mozek::swap2_hotovo() {
    v_swap2_ = false;
    if (bez_desky()) return;
    if (!swap2_chyba_.empty()) return chyba(swap2_chyba_);
    const size_t n = swap2_kameny_.size();
    if (n != 0 && n != 3 && n != 5)
        return chyba("SWAP2BOARD with " + std::to_string(n) + (n == 1 ? " stone" : " stones") +
                     ": the exchange asks at 0, 3 or 5");
    vycisti();
    if (n == 0) {
        // It holds black then: stones 1 and 3 are its own.
        jsem_prvni_ = true;
        std::string odpoved;
        for (size_t i = 0; i < 3; ++i) {
            const Pole p = spolecne::SWAP2_NAVRH[i];
            deska_[p.x][p.y] = i % 2 == 0 ? MUJ : SOUPERUV;
            odpoved += (i ? " " : "") + xy(p);
        }
        return odpovez(odpoved);
    }
    // Black placed the even stones, white the odd ones, and it is white.
    jsem_prvni_ = false;
    for (size_t i = 0; i < n; ++i)
        deska_[swap2_kameny_[i].x][swap2_kameny_[i].y] = i % 2 == 0 ? SOUPERUV : MUJ;
    tahni();
}

// The engine knows one game, five or more in a row; a manager that announces
// another hears once that the bridge plays on by that one.
void Mozek::pravidlo(const std::string &hodnota) {
    std::string jine;
    if (const auto bity = cislo(hodnota); !bity) {
        jine = "not a rule value";
    } else {
        long zbyva = *bity;
        for (const BitPravidla &b : BITY_PRAVIDLA) {
            zbyva &= ~b.bit;
            if ((*bity & b.bit) && b.jina_hra)
                jine += (jine.empty() ? "" : " + ") + std::string(b.jmeno);
        }
        if (zbyva != 0) jine += (jine.empty() ? "" : " + ") + std::string("unknown bits");
    }
    if (jine.empty() || hlasene_pravidlo_ == hodnota) return;
    hlasene_pravidlo_ = hodnota;
    odpovez("MESSAGE the manager announces rule " + hodnota + " (" + jine +
            "); gomoku-move knows only five or more in a row and plays by it");
}

bool Mozek::prikaz(std::string_view vstup) {
    if (v_swap2_) {
        std::string_view radek = orez(vstup);
        if (!radek.empty() && radek.back() == '\r') radek = orez(radek.substr(0, radek.size() - 1));
        if (je_slovo(radek, "DONE"))
            swap2_hotovo();
        else if (!radek.empty())
            swap2_radek(radek);
        return true;
    }
    if (v_board_) {
        if (board_chyba_.empty() && board_kamen(vstup)) return true;
        const std::string_view radek = orez(vstup);
        if (je_slovo(radek, "DONE"))
            board_hotovo();
        else if (!radek.empty())
            board_radek(radek);
        return true;
    }
    const std::string radek(orez(vstup));
    if (radek.empty()) return true;
    const auto mezera = radek.find_first_of(" \t");
    const std::string slovo = prvni_slovo(radek);
    const std::string argument = mezera == std::string::npos ? "" : bez_mezer(radek.substr(mezera));

    if (slovo == "END") return false;
    if (slovo == "START") {
        velikost(cislo(argument) == ROZMER, argument);
    } else if (slovo == "RECTSTART") {
        const auto rozmery = cisla<2>(argument);
        velikost(rozmery && (*rozmery)[0] == ROZMER && (*rozmery)[1] == ROZMER, argument);
    } else if (slovo == "RESTART") {
        if (bez_desky()) return true;
        vycisti();
        odpovez("OK");
    } else if (slovo == "BEGIN") {
        if (bez_desky()) return true;
        if (pocet(MUJ) + pocet(SOUPERUV) != 0) return chyba("BEGIN needs an empty board"), true;
        jsem_prvni_ = true;
        tahni();
    } else if (slovo == "TURN") {
        if (bez_desky()) return true;
        const auto p = pole(argument, "TURN");
        if (!p) return true;
        if (deska_[p->x][p->y] != NIC)
            return chyba("TURN " + argument + " is on an occupied cell"), true;
        if (!jsem_prvni_) jsem_prvni_ = false; // the opponent moved first
        deska_[p->x][p->y] = SOUPERUV;
        tahni();
    } else if (slovo == "BOARD") {
        // Its stones follow in any case; the answer comes at DONE.
        v_board_ = true;
        for (auto &sloupec : board_deska_) std::fill(std::begin(sloupec), std::end(sloupec), NIC);
        board_chyba_.clear();
    } else if (slovo == "SWAP2BOARD") {
        v_swap2_ = true;
        swap2_kameny_.clear();
        swap2_chyba_.clear();
    } else if (slovo == "PLAY") {
        if (bez_desky()) return true;
        const auto p = pole(argument, "PLAY");
        if (!p) return true;
        if (deska_[p->x][p->y] != NIC)
            return chyba("PLAY " + argument + " is on an occupied cell"), true;
        deska_[p->x][p->y] = MUJ;
        odpovez(xy(*p));
    } else if (slovo == "TAKEBACK") {
        if (bez_desky()) return true;
        const auto p = pole(argument, "TAKEBACK");
        if (!p) return true;
        if (deska_[p->x][p->y] == NIC)
            return chyba("TAKEBACK " + argument + ": no stone there"), true;
        deska_[p->x][p->y] = NIC;
        odpovez("OK");
    } else if (slovo == "INFO") {
        const auto mezera_info = argument.find_first_of(" \t");
        const std::string klic = argument.substr(0, mezera_info);
        const std::string hodnota =
            mezera_info == std::string::npos ? "" : bez_mezer(argument.substr(mezera_info));
        if (klic.empty()) return true;
        info_[klic] = hodnota; // unknown keys are kept and ignored
        if (klic == "rule") pravidlo(hodnota);
    } else if (slovo == "ABOUT") {
        odpovez("name=\"pbrain-gomoku-move\", version=\"" GOMOKU_VERZE
                "\", author=\"the gomoku-move project\", country=\"n/a\"");
    } else {
        odpovez("UNKNOWN command " + slovo);
    }
    return true;
}

} // namespace most
