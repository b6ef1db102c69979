#include "hra/hrac_roura.h"

#include "hra/soubory.h"
#include "mozek.h"
#include "spoustec.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace fs = std::filesystem;

namespace zapas {

namespace {

using Hodiny = std::chrono::steady_clock;

// A longer line is cut there and the rest of it, up to its line end, is
// read and dropped: a MESSAGE or DEBUG line keeps its start, an answer loses.
constexpr size_t MEZ_RADKU = 65536;
constexpr size_t MEZ_ZPRAV = 4096; // bytes of MESSAGE and DEBUG kept per move

long ms_od(Hodiny::time_point zacatek) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Hodiny::now() - zacatek).count();
}

// What a brain sent, made safe to show, and at most 200 bytes of it.
std::string ukazka(const std::string &text) {
    return spoustec::bezpecny_text(text.substr(0, 200)) + (text.size() > 200 ? "..." : "");
}

// Whether the line is the word, alone or followed by a blank and more.
bool slovo(const std::string &radek, const std::string &slovo) {
    return radek.rfind(slovo, 0) == 0 &&
           (radek.size() == slovo.size() || radek[slovo.size()] == ' ');
}

std::string zbytek(const std::string &radek, size_t od) {
    return radek.size() > od ? radek.substr(od) : "";
}

class HracRoury : public Hrac {
  public:
    HracRoury(const Prikaz &prikaz, fs::path adresar, const Nastaveni &nastaveni,
              const NastaveniMozku &mozek)
        : cesta_(text_cesty(fs::absolute(cesta_utf8(prikaz.program)))),
          argumenty_(prikaz.argumenty),
          jmeno_(prikaz.jmeno.empty() ? text_cesty(cesta_utf8(cesta_).filename()) : prikaz.jmeno),
          adresar_(std::move(adresar)), vlastni_adresar_(prikaz.adresar), nastaveni_(nastaveni),
          mozek_(mozek), znama_(nastaveni.rozmer) {}
    ~HracRoury() override { ukonci(); }
    std::string jmeno() const override { return jmeno_; }
    std::optional<Casomira> casomira() const override { return zapas::casomira(nastaveni_); }
    Odpoved tahni(const Deska &deska, const Dotaz &dotaz) override;
    void prijat(Pole tah, char strana) override;
    OdpovedVymeny navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &kameny,
                          const Dotaz &dotaz) override;
    std::string o_sobe();
    std::string znovu() override;

  private:
    enum Cteni { RADEK, CAS, KONEC };
    // The line read: radek its first MEZ_RADKU bytes, dlouhy whether it was longer.
    std::string spust();
    bool posli(std::string_view radek) { return posli({radek}); }
    bool posli(std::initializer_list<std::string_view> kusy);
    Cteni cti_radek(std::string &radek, bool &dlouhy, Hodiny::time_point do_kdy);
    // A whole line of what was read (its first MEZ_RADKU bytes when longer,
    // the rest dropped as it comes); false while there is none.
    bool vezmi_radek(std::string &radek, bool &dlouhy);
    // One wait for more of its output until do_kdy; false with konec CAS or
    // KONEC when the wait is over. The manager's stop kills the brain and
    // abandons the game (Preruseni).
    bool cekej_na_vystup(Hodiny::time_point do_kdy, Cteni &konec);
    Cteni odpoved_mozku(Hodiny::time_point do_kdy, std::string &radek, bool &dlouhy,
                        Odpoved &odpoved);
    bool zacni(const Dotaz &dotaz, Odpoved &odpoved);
    bool zacni_proces(const Dotaz &dotaz, Odpoved &odpoved);
    bool posli_prikaz(const Dotaz &dotaz, const std::string &prikaz, Odpoved &odpoved);
    std::string prikaz_tahu(const Deska &deska, const Dotaz &dotaz) const;
    void precti_odpoved_tahu(const std::string &radek, bool dlouhy, Odpoved &odpoved);
    // The loss: the brain is killed unless it only answered wrong. False.
    bool prohra(Odpoved &odpoved, Odpoved::Druh druh, const std::string &duvod);
    static const std::string &dlouha_odpoved();
    std::string jak_skoncil();
    std::string posledni_slova() const;
    void zabij();
    void ukonci();
    void uspi();

    std::string cesta_;
    std::vector<std::string> argumenty_;
    std::string jmeno_;
    fs::path adresar_;
    std::string vlastni_adresar_; // given: the brain runs there, not in adresar_
    Nastaveni nastaveni_;
    NastaveniMozku mozek_;
    spoustec::Mozek proces_; // its process, its pipes and its last words
    std::string kde_;        // the directory it was started in
    std::string prijato_;    // read, not yet a whole line
    bool zahazovat_ = false; // the rest of a line that was too long is being dropped
    std::string odchozi_;    // the line being sent
    std::string info_;       // the game's INFO lines, waiting for its first command
    bool zacal_ = false;     // START (or RESTART) answered, the game's INFO made
    bool bezi_ = false;      // started and answered START: RESTART may go on with it
    std::string prohral_;    // why it lost a game, if it did: it is started afresh
    Deska znama_;            // the board as the brain knows it
    bool uspan_ = false;
};

std::string HracRoury::spust() {
    std::error_code chyba;
    fs::create_directories(adresar_, chyba);
    if (chyba) return "cannot make its working directory: " + chyba.message();
    const std::string kde = vlastni_adresar_.empty() ? text_cesty(adresar_) : vlastni_adresar_;
    if (std::string proc = proces_.spust(cesta_, argumenty_, kde, nastaveni_.max_pamet);
        !proc.empty())
        return proc;
    kde_ = kde;
    if (ma_denik()) {
        std::string prikaz = cesta_;
        for (const std::string &a : argumenty_) prikaz += " " + a;
        zapis('#', "started " + prikaz + " in " + kde);
    }
    return "";
}

bool HracRoury::posli(std::initializer_list<std::string_view> kusy) {
    // One buffer for every line: a move sends without allocating.
    odchozi_.clear();
    for (const std::string_view kus : kusy) odchozi_ += kus;
    odchozi_ += '\n';
    zapis_radky('>', odchozi_);
    return proces_.posli(odchozi_);
}

bool HracRoury::vezmi_radek(std::string &radek, bool &dlouhy) {
    for (;;) {
        const size_t konec = prijato_.find('\n');
        if (zahazovat_) {
            prijato_.erase(0, konec == std::string::npos ? prijato_.size() : konec + 1);
            zahazovat_ = konec == std::string::npos;
            if (zahazovat_) return false;
            continue;
        }
        if (konec == std::string::npos && prijato_.size() <= MEZ_RADKU) return false;
        dlouhy = konec == std::string::npos ? prijato_.size() > MEZ_RADKU : konec > MEZ_RADKU;
        radek.assign(prijato_, 0, std::min({konec, prijato_.size(), MEZ_RADKU}));
        prijato_.erase(0, konec == std::string::npos ? prijato_.size() : konec + 1);
        zahazovat_ = konec == std::string::npos;
        if (!dlouhy && !radek.empty() && radek.back() == '\r') radek.pop_back();
        if (ma_denik()) {
            zapis('<', radek);
            if (dlouhy)
                zapis('#', "the line above was longer than " + std::to_string(MEZ_RADKU) +
                               " bytes: the rest of it was dropped");
        }
        return true;
    }
}

bool HracRoury::cekej_na_vystup(Hodiny::time_point do_kdy, Cteni &konec) {
    switch (proces_.cekej(prijato_, do_kdy, nastaveni_.zastav)) {
    case spoustec::Mozek::DALSI:
        return true;
    case spoustec::Mozek::CAS:
        return konec = CAS, false;
    case spoustec::Mozek::KONEC:
        return konec = KONEC, false;
    case spoustec::Mozek::ZASTAVENO:
        break;
    }
    zapis('#', "killed: the manager is stopping");
    zabij();
    throw Preruseni{};
}

HracRoury::Cteni HracRoury::cti_radek(std::string &radek, bool &dlouhy, Hodiny::time_point do_kdy) {
    Cteni konec = RADEK;
    while (!vezmi_radek(radek, dlouhy))
        if (!cekej_na_vystup(do_kdy, konec)) return konec;
    return RADEK;
}

// After the brain's output ended: how its process ended, waited for a
// moment; then its group is killed.
// A shell's 126 or 127 is told in words, with the command as it was
// started and where; then what it wrote to its error output.
std::string HracRoury::jak_skoncil() {
    std::string popis = "closed its output";
    if (proces_.skoncil_do(Hodiny::now() + std::chrono::milliseconds(200), -1)) {
        const spoustec::KonecMozku &konec = proces_.konec();
        const std::string kod = std::to_string(konec.kod);
        const std::string vyznam =
            konec.padl ? std::string() : spoustec::vyznam_kodu_shellu(static_cast<int>(konec.kod));
        popis =
            konec.padl ? "crashed (" + konec.pricina() + ")"
            : vyznam.empty()
                ? "exited (exit code " + kod + ")"
                : "exited (exit code " + kod + ": " + vyznam + "; started as " +
                      spoustec::bezpecny_text(text_cesty(cesta_utf8(cesta_).lexically_normal())) +
                      " in " + spoustec::bezpecny_text(kde_) + ")";
    }
    proces_.cti_chyby();
    popis += posledni_slova();
    zabij();
    return popis;
}

std::string HracRoury::posledni_slova() const {
    return proces_.slova().prazdne() ? "" : "; its error output: " + proces_.slova().text();
}

void HracRoury::zabij() {
    if (!proces_.bezi()) return;
    proces_.zabij();
    if (!proces_.slova().prazdne()) zapis('#', "its error output: " + proces_.slova().text());
}

void HracRoury::uspi() {
    proces_.uspi();
    uspan_ = true;
    zapis('#', std::string("stopped (") + spoustec::Mozek::USPANI + ") while its opponent thinks");
}

void HracRoury::ukonci() {
    if (!proces_.bezi()) return;
    if (uspan_) proces_.probud();
    posli("END");
    proces_.zavri_vstup();
    // No grace when the manager must stop.
    const bool skoncil = proces_.skoncil_do(
        Hodiny::now() + std::chrono::milliseconds(mozek_.milost_ms), nastaveni_.zastav);
    const spoustec::KonecMozku &konec = proces_.konec();
    if (ma_denik())
        zapis('#', !skoncil      ? "still running after END: its group killed"
                   : !konec.padl ? "exited (exit code " + std::to_string(konec.kod) + ")"
                                 : "ended by " + konec.pricina());
    zabij();
    dopis_denik();
}

// Reads lines up to the one that is not MESSAGE or DEBUG (kept in odpoved);
// dlouhy says whether that one was longer than MEZ_RADKU.
HracRoury::Cteni HracRoury::odpoved_mozku(Hodiny::time_point do_kdy, std::string &radek,
                                          bool &dlouhy, Odpoved &odpoved) {
    for (;;) {
        dlouhy = false;
        const Cteni c = cti_radek(radek, dlouhy, do_kdy);
        if (c != RADEK) return c;
        // What is kept of them is bounded, however much a brain says.
        const auto pridej = [](std::string &kam, const std::string &co) {
            if (kam.size() < MEZ_ZPRAV) kam += (kam.empty() ? "" : "\n") + ukazka(co);
        };
        if (slovo(radek, "MESSAGE")) {
            pridej(odpoved.zprava, zbytek(radek, 8));
        } else if (slovo(radek, "DEBUG")) {
            if (nastaveni_.ladeni) pridej(odpoved.vystup, zbytek(radek, 6));
        } else if (!radek.empty()) {
            return RADEK;
        }
    }
}

bool HracRoury::prohra(Odpoved &odpoved, Odpoved::Druh druh, const std::string &duvod) {
    odpoved.druh = druh;
    odpoved.duvod = duvod;
    prohral_ = duvod;
    zapis('#', "loses: " + duvod);
    if (druh != Odpoved::NEPLATNY) zabij();
    return false;
}

const std::string &HracRoury::dlouha_odpoved() {
    static const std::string text =
        "answer line longer than " + std::to_string(MEZ_RADKU) + " bytes";
    return text;
}

// The brain started and told the game's settings at its first request, or
// woken from its stop at a later one; false with odpoved its loss.
bool HracRoury::zacni(const Dotaz &dotaz, Odpoved &odpoved) {
    if (zacal_) {
        if (uspan_) {
            proces_.probud();
            uspan_ = false;
            zapis('#', std::string("continued (") + spoustec::Mozek::PROBUZENI + ")");
        }
        return true;
    }
    if (!bezi_ && !zacni_proces(dotaz, odpoved)) return false;
    zacal_ = true;
    std::string info;
    for (const auto &[klic, hodnota] :
         polozky_info(nastaveni_, dotaz.zbyva_ms, dotaz.souper_clovek))
        info += (info.empty() ? "INFO " : "\nINFO ") + klic + " " + hodnota;
    if (!mozek_.slozka.empty()) info += "\nINFO folder " + mozek_.slozka;
    // Sent with the first command: the brain wakes once for both.
    info_ = info + "\n";
    return true;
}

// The command after the clock's INFO (and the game's, before its first
// command), in one write; false with odpoved its loss.
bool HracRoury::posli_prikaz(const Dotaz &dotaz, const std::string &prikaz, Odpoved &odpoved) {
    const bool s_info = !info_.empty();
    const bool poslano =
        posli({info_, "INFO time_left ", std::to_string(dotaz.zbyva_ms), "\n", prikaz});
    info_.clear();
    // A failed write of the game's INFO is told as before, when it went alone.
    return poslano || prohra(odpoved, Odpoved::PAD, (s_info ? "INFO: " : "") + jak_skoncil());
}

// The process started and sent START; false with odpoved its loss.
bool HracRoury::zacni_proces(const Dotaz &dotaz, Odpoved &odpoved) {
    const long limit = dotaz.limit_ms;
    std::string radek;
    bool dlouhy = false;
    if (const std::string chyba = spust(); !chyba.empty())
        return prohra(odpoved, Odpoved::PAD, "cannot be started: " + chyba);
    const auto zacatek = Hodiny::now();
    const std::string rozmer = std::to_string(nastaveni_.rozmer);
    if (!posli({"START ", rozmer})) return prohra(odpoved, Odpoved::PAD, "START: " + jak_skoncil());
    const Cteni c =
        odpoved_mozku(zacatek + std::chrono::milliseconds(std::max(mozek_.start_ms, limit)), radek,
                      dlouhy, odpoved);
    if (c == CAS)
        return prohra(odpoved, Odpoved::CAS,
                      "no answer to START within " +
                          std::to_string(std::max(mozek_.start_ms, limit)) + " ms");
    if (c == KONEC) return prohra(odpoved, Odpoved::PAD, "START: " + jak_skoncil());
    if (dlouhy) return prohra(odpoved, Odpoved::NEPLATNY, "START: " + dlouha_odpoved());
    // ERROR to START is the protocol's way to say the size cannot be played.
    if (slovo(radek, "ERROR"))
        return prohra(odpoved, Odpoved::NEPLATNY,
                      "refused the board size " + rozmer +
                          (radek.size() > 6 ? ": " + ukazka(zbytek(radek, 6)) : ""));
    if (radek != "OK")
        return prohra(odpoved, Odpoved::NEPLATNY, "START answered \"" + ukazka(radek) + "\"");
    bezi_ = true;
    return true;
}

// The protocol's reset: RESTART, answered OK within the time START has, and
// the next game goes on from its INFO. A brain that lost, ended, answers
// anything else or too late is killed: the next game starts another.
std::string HracRoury::znovu() {
    if (!prohral_.empty() || !bezi_ || !proces_.bezi()) {
        std::string proc = !prohral_.empty() ? "it lost: " + prohral_
                           : bezi_           ? "it ended"
                                             : "it was not started";
        zabij();
        return proc;
    }
    if (uspan_) proces_.probud(), uspan_ = false;
    Odpoved odpoved;
    std::string radek;
    bool dlouhy = false;
    const auto do_kdy = Hodiny::now() + std::chrono::milliseconds(mozek_.start_ms);
    const Cteni c = posli("RESTART") ? odpoved_mozku(do_kdy, radek, dlouhy, odpoved) : KONEC;
    std::string proc;
    if (c == CAS)
        proc = "no answer to RESTART within " + std::to_string(mozek_.start_ms) + " ms";
    else if (c == KONEC)
        proc = "RESTART: " + jak_skoncil();
    else if (dlouhy || radek != "OK")
        proc = "RESTART answered \"" + ukazka(radek) + "\"";
    if (!proc.empty()) {
        zapis('#', "started afresh: " + proc);
        zabij();
        return proc;
    }
    zacal_ = false;
    znama_ = Deska(nastaveni_.rozmer);
    return "";
}

// BOARD with the stones in the order of play, as the protocol asks of renju
// and the field's managers send under every rule; stones the order does not
// hold (a board given without it) follow row by row.
std::string prikaz_board(const Deska &deska, const std::vector<Pole> &poradi, char strana) {
    std::string prikaz = "BOARD";
    Deska poslane(deska.rozmer());
    const auto posli_kamen = [&](Pole p) {
        if (!deska.na_plose(p) || deska[p] == '-' || poslane[p] != '-') return;
        poslane[p] = deska[p];
        prikaz += "\n" + text_pole(p) + (deska[p] == strana ? ",1" : ",2");
    };
    for (const Pole p : poradi) posli_kamen(p);
    for (int y = 0; y < deska.rozmer(); ++y)
        for (int x = 0; x < deska.rozmer(); ++x) posli_kamen({x, y});
    return prikaz + "\nDONE";
}

// The command that asks for the move: BEGIN on an empty board, TURN with the
// opponent's move when that is all the brain does not know, else BOARD.
std::string HracRoury::prikaz_tahu(const Deska &deska, const Dotaz &dotaz) const {
    if (deska.kamenu() == 0) return "BEGIN";
    const char souper = dotaz.strana == 'x' ? 'o' : 'x';
    // Both boards hold their cells column by column, '-' past the board:
    // the cells that differ are looked for eight at a time.
    const char *nove = deska.bunky.data(), *stare = znama_.bunky.data();
    const size_t bunek = deska.bunky.size();
    size_t novy = 0;
    int novych = 0;
    bool jen_pridane = true;
    for (size_t od = 0; od < bunek; od += 8) {
        const size_t po = std::min(od + 8, bunek);
        if (po - od == 8 && std::memcmp(nove + od, stare + od, 8) == 0) continue;
        for (size_t i = od; i < po; ++i)
            if (nove[i] != stare[i]) {
                novy = i, ++novych;
                jen_pridane &= stare[i] == '-';
            }
    }
    const int n = deska.rozmer();
    const Pole pole{static_cast<int>(novy) / n, static_cast<int>(novy) % n};
    if (jen_pridane && novych == 1 && nove[novy] == souper && znama_.rozmer() == n)
        return "TURN " + text_pole(pole);
    return prikaz_board(deska, dotaz.poradi, dotaz.strana);
}

// The answer line read in time: a move, or the loss it is.
void HracRoury::precti_odpoved_tahu(const std::string &radek, bool dlouhy, Odpoved &odpoved) {
    if (dlouhy) return (void)prohra(odpoved, Odpoved::NEPLATNY, dlouha_odpoved());
    if (slovo(radek, "ERROR") || slovo(radek, "UNKNOWN"))
        return (void)prohra(odpoved, Odpoved::NEPLATNY, "answered \"" + ukazka(radek) + "\"");
    Pole tah;
    if (!precti_tah(radek, tah) || radek.find_first_not_of(" \t0123456789,-") != std::string::npos)
        return (void)prohra(odpoved, Odpoved::NEPLATNY,
                            "no move in its answer \"" + ukazka(radek) + "\"");
    odpoved.tah = tah;
    odpoved.druh = Odpoved::TAH;
    dopis_denik();
}

Odpoved HracRoury::tahni(const Deska &deska, const Dotaz &dotaz) {
    const long limit = dotaz.limit_ms;
    Odpoved odpoved;
    if (!zacni(dotaz, odpoved) || !posli_prikaz(dotaz, prikaz_tahu(deska, dotaz), odpoved))
        return odpoved;
    const auto zacatek = Hodiny::now();
    bool dlouhy = false;
    std::string radek;
    const Cteni c =
        odpoved_mozku(zacatek + std::chrono::milliseconds(limit), radek, dlouhy, odpoved);
    odpoved.ms = ms_od(zacatek);
    if (c == CAS)
        return prohra(odpoved, Odpoved::CAS, "no move within " + std::to_string(limit) + " ms"),
               odpoved;
    if (c == KONEC) return prohra(odpoved, Odpoved::PAD, jak_skoncil()), odpoved;
    znama_ = deska;
    precti_odpoved_tahu(radek, dlouhy, odpoved);
    return odpoved;
}

// The rule's command (SWAP2BOARD), the stones one X,Y a line in their
// order, DONE; the answer is SWAP or cells on one line, which the game checks.
OdpovedVymeny HracRoury::navrhni(const PopisZahajeni &pravidlo, const std::vector<Pole> &kameny,
                                 const Dotaz &dotaz) {
    OdpovedVymeny odpoved;
    if (!zacni(dotaz, odpoved)) return odpoved;
    const std::string nazev = pravidlo.jmeno;
    std::string prikaz = pravidlo.prikaz;
    for (const Pole p : kameny) prikaz += "\n" + text_pole(p);
    prikaz += "\nDONE";
    if (!posli_prikaz(dotaz, prikaz, odpoved)) return odpoved;
    const auto zacatek = Hodiny::now();
    bool dlouhy = false;
    std::string radek;
    const Cteni c =
        odpoved_mozku(zacatek + std::chrono::milliseconds(dotaz.limit_ms), radek, dlouhy, odpoved);
    odpoved.ms = ms_od(zacatek);
    if (c == CAS)
        return prohra(odpoved, Odpoved::CAS,
                      "no " + nazev + " answer within " + std::to_string(dotaz.limit_ms) + " ms"),
               odpoved;
    if (c == KONEC) return prohra(odpoved, Odpoved::PAD, jak_skoncil()), odpoved;
    // The game that follows starts with a BOARD of all its stones.
    znama_ = Deska(nastaveni_.rozmer);
    if (dlouhy) return prohra(odpoved, Odpoved::NEPLATNY, dlouha_odpoved()), odpoved;
    if (slovo(radek, "ERROR") || slovo(radek, "UNKNOWN"))
        return prohra(odpoved, Odpoved::NEPLATNY, "answered \"" + ukazka(radek) + "\""), odpoved;
    odpoved.text = ukazka(radek);
    const auto prvni = radek.find_first_not_of(" \t");
    const auto posledni = radek.find_last_not_of(" \t");
    const std::string slova =
        prvni == std::string::npos ? "" : radek.substr(prvni, posledni - prvni + 1);
    if (slova == "SWAP" || slova == "swap" || slova == "Swap") {
        odpoved.prohodit = true;
    } else {
        for (size_t od = 0; od < slova.size();) {
            const size_t konec = std::min(slova.find_first_of(" \t", od), slova.size());
            const std::string kus = slova.substr(od, konec - od);
            Pole p;
            if (!precti_tah(kus, p) || kus.find_first_not_of("0123456789,-") != std::string::npos)
                return prohra(odpoved, Odpoved::NEPLATNY,
                              "no " + nazev + " cells in its answer \"" + ukazka(radek) + "\""),
                       odpoved;
            odpoved.pole.push_back(p);
            od = std::min(slova.find_first_not_of(" \t", konec), slova.size());
        }
        if (odpoved.pole.empty())
            return prohra(odpoved, Odpoved::NEPLATNY, "an empty " + nazev + " answer"), odpoved;
    }
    odpoved.druh = Odpoved::TAH;
    if (mozek_.uspavat) uspi();
    dopis_denik();
    return odpoved;
}

std::string HracRoury::o_sobe() {
    if (!spust().empty()) return "";
    const auto do_kdy = Hodiny::now() + std::chrono::milliseconds(mozek_.start_ms);
    // The next line that is not MESSAGE or DEBUG, within the START time.
    const auto odpoved = [&](std::string &radek) {
        for (;;) {
            bool dlouhy = false;
            if (cti_radek(radek, dlouhy, do_kdy) != RADEK || dlouhy) return false;
            if (!slovo(radek, "MESSAGE") && !slovo(radek, "DEBUG") && !radek.empty()) return true;
        }
    };
    std::string radek, jmeno;
    if (posli({"START ", std::to_string(nastaveni_.rozmer)}) && odpoved(radek) && radek == "OK" &&
        posli("ABOUT") && odpoved(radek)) {
        const size_t od = radek.find("name=\"");
        const size_t po = od == std::string::npos ? od : radek.find('"', od + 6);
        if (po != std::string::npos) jmeno = ukazka(radek.substr(od + 6, po - od - 6));
    }
    ukonci();
    return jmeno;
}

void HracRoury::prijat(Pole tah, char strana) {
    znama_[tah] = strana;
    if (mozek_.uspavat) uspi();
}

} // namespace

bool je_mozek(const std::string &cesta) {
    return text_cesty(cesta_utf8(cesta).filename()).rfind("pbrain-", 0) == 0;
}

std::unique_ptr<Hrac> novy_mozek(const std::string &cesta, const fs::path &adresar,
                                 const Nastaveni &nastaveni, const NastaveniMozku &mozek) {
    Prikaz prikaz;
    prikaz.program = cesta;
    return std::make_unique<HracRoury>(prikaz, adresar, nastaveni, mozek);
}

std::string jmeno_z_about(const Prikaz &prikaz, const fs::path &adresar, const Nastaveni &nastaveni,
                          const NastaveniMozku &mozek) {
    HracRoury mozek_hry(prikaz, adresar, nastaveni, mozek);
    return mozek_hry.o_sobe();
}

std::unique_ptr<Hrac> novy_mozek(const Prikaz &prikaz, const fs::path &adresar,
                                 const Nastaveni &nastaveni, const NastaveniMozku &mozek) {
    return std::make_unique<HracRoury>(prikaz, adresar, nastaveni, mozek);
}

} // namespace zapas
