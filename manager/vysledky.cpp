/*
 * Turns series, games and summaries into JSON and HTML, and reads series and games back from a
 * directory of numbered files. A series takes a block of record numbers beginning at its first
 * one, so a game's file name follows from that number plus its place in the schedule, and loading
 * checks each game file against a schedule rebuilt from the series. Finished games can also lie in
 * a nameless temporary file, where SkladHer notes the place of each and parses it on demand. The
 * summary writers therefore pull games one at a time through a callback. Failures to read or write
 * are reported as std::runtime_error.
 */
#include "vysledky.h"

#include "spoustec.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace zapas {

namespace {

// Bytes that are not valid UTF-8, as in an engine's message, become the replacement character; the
// library's default would throw instead. The indent of one space is also what zapis_json_souhrnu
// searches for, so the two must change together.
std::string text_json(const json &j) {
    return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

// An opening becomes a list of [x, y] pairs, in the order the stones are placed; nacti_hru later
// compares that order with the game's first moves.
json json_zahajeni(const Zahajeni &z) {
    json tahy = json::array();
    for (const Pole p : z) tahy.push_back({p.x, p.y});
    return tahy;
}

// These words are part of the file format: hra_z_json finds the kind of loss again by comparing
// with them. If a word changes, files written before load as if there had been no such loss. TAH
// is not a loss and gives the empty word.
const char *slovo_prohry(Odpoved::Druh druh) {
    switch (druh) {
    case Odpoved::CAS:
        return "timeout";
    case Odpoved::NEPLATNY:
        return "illegal";
    case Odpoved::PAD:
        return "crash";
    case Odpoved::VZDAL:
        return "resigned";
    case Odpoved::TAH:
        break;
    }
    return "";
}

// Both messages begin with the path. Callers look for that beginning so as not to put the path in
// front a second time. The library's exceptions are not std::runtime_error, hence the translation.
json nacti_json(const std::string &cesta) {
    std::ifstream vstup(cesta, std::ios::binary);
    if (!vstup) throw std::runtime_error(cesta + ": cannot be read");
    try {
        return json::parse(vstup);
    } catch (const json::exception &e) {
        throw std::runtime_error(cesta + ": not a JSON document: " + e.what());
    }
}

// Infinite ends of an Elo interval are JSON's null.
json cislo(double x) { return std::isfinite(x) ? json(x) : json(nullptr); }

// Escapes both kinds of quote too, so the result may stand inside an attribute as well as in text.
// Control characters are made visible: byte 27 comes out as \x1B.
std::string html(const std::string &text) {
    std::string vysledek;
    for (const char znak : text) {
        switch (znak) {
        case '&':
            vysledek += "&amp;";
            break;
        case '<':
            vysledek += "&lt;";
            break;
        case '>':
            vysledek += "&gt;";
            break;
        case '"':
            vysledek += "&quot;";
            break;
        case '\'':
            vysledek += "&#39;";
            break;
        default:
            // Without the cast, a platform with signed char would see the bytes of a UTF-8 letter,
            // 128 and up, as negative and so below 32, and would print them as codes.
            if (static_cast<unsigned char>(znak) < 32 || znak == 127) {
                char kod[8];
                std::snprintf(kod, sizeof kod, "\\x%02X", static_cast<unsigned char>(znak));
                vysledek += kod;
            } else {
                vysledek += znak;
            }
        }
    }
    return vysledek;
}

// The sign is printed for gains too: 12.34 gives +12.3. An infinite end of an interval comes out
// as +inf or -inf here, where the JSON has null.
std::string elo_text(double elo) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", elo);
    return text;
}

} // namespace

// Settings count only when both sides have them, so a series loaded from a file without
// engine_settings still matches. Equality is therefore not transitive: two series with different
// settings both equal a third that has none. A field added here belongs in rozdil_serii as well.
bool Serie::operator==(const Serie &jina) const {
    return enginy == jina.enginy && druh == jina.druh && her_na_dvojici == jina.her_na_dvojici &&
           zahajeni == jina.zahajeni && pravidlo == jina.pravidlo && swap2 == jina.swap2 &&
           remiza == jina.remiza &&
           (nastaveni.empty() || jina.nastaveni.empty() || nastaveni == jina.nastaveni);
}

// The rule is written twice: its name for a reader, its code for serie_z_json, which prefers the
// code when it is there.
static json zaklad_serie(const Serie &serie) {
    json zahajeni = json::array();
    for (const Zahajeni &z : serie.zahajeni) zahajeni.push_back(json_zahajeni(z));
    json j = {{"engines", serie.enginy},
              {"tournament", serie.druh == DruhTurnaje::GAUNTLET ? "gauntlet" : "round-robin"},
              {"games_per_pairing", serie.her_na_dvojici},
              {"rule", popis(serie.pravidlo).jmeno},
              {"rule_code", kod(serie.pravidlo)},
              {"openings", zahajeni}};
    if (!serie.nastaveni.empty()) j["engine_settings"] = serie.nastaveni;
    // A full board, the default, is left out: such files stay as they were.
    if (serie.remiza != 400) j["draw_at"] = serie.remiza;
    return j;
}

// Gives the first difference in a fixed order, for a message such as "the games per pairing: 10
// and 20". Engines come first, so by the time settings are compared, the same index means the same
// engine on both sides. As in operator==, settings missing on one side are no difference.
std::string rozdil_serii(const Serie &a, const Serie &b) {
    const auto dvoje = [](const std::string &co, const std::string &x, const std::string &y) {
        return co + ": " + x + " and " + y;
    };
    const auto seznam = [](const std::vector<std::string> &v) {
        std::string text;
        for (const std::string &s : v) text += (text.empty() ? "" : ", ") + s;
        return text;
    };
    if (a.enginy != b.enginy) return dvoje("the engines", seznam(a.enginy), seznam(b.enginy));
    if (a.druh != b.druh) return "the kind of tournament";
    if (a.her_na_dvojici != b.her_na_dvojici)
        return dvoje("the games per pairing", std::to_string(a.her_na_dvojici),
                     std::to_string(b.her_na_dvojici));
    if (a.zahajeni != b.zahajeni) return "the openings";
    if (a.pravidlo != b.pravidlo)
        return dvoje("the rule", popis(a.pravidlo).jmeno, popis(b.pravidlo).jmeno);
    if (a.swap2 != b.swap2) return "the opening rule";
    if (a.remiza != b.remiza)
        return dvoje("the draw limit (--draw-at)", std::to_string(a.remiza),
                     std::to_string(b.remiza));
    if (!a.nastaveni.empty() && !b.nastaveni.empty() && a.nastaveni != b.nastaveni)
        for (size_t i = 0; i < a.nastaveni.size() && i < b.nastaveni.size(); ++i)
            if (a.nastaveni[i] != b.nastaveni[i])
                return dvoje("the settings of engine " + znacka(static_cast<int>(i)),
                             a.nastaveni[i], b.nastaveni[i]);
    return "";
}

// A plain series' file stays as it was before the opening rule.
json json_serie(const Serie &serie) {
    json j = zaklad_serie(serie);
    if (serie.swap2) j["opening_rule"] = "swap2";
    return j;
}

// Keys added to the format later are optional and get the meaning files had without them; the
// others are required and their absence throws. The messages carry no path, which serie_ve_slozce
// adds.
Serie serie_z_json(const json &j) {
    try {
        Serie serie;
        serie.enginy = j.at("engines").get<std::vector<std::string>>();
        const std::string druh = j.at("tournament").get<std::string>();
        if (druh != "gauntlet" && druh != "round-robin") throw std::runtime_error("kind " + druh);
        serie.druh = druh == "gauntlet" ? DruhTurnaje::GAUNTLET : DruhTurnaje::KAZDY_S_KAZDYM;
        serie.her_na_dvojici = j.at("games_per_pairing").get<int>();
        // Files from before the rule's code say only five or more, or exactly five.
        const std::optional<Pravidlo> pravidlo =
            j.contains("rule_code") ? pravidlo_s_kodem(j.at("rule_code").get<int>())
            : j.at("rule").get<std::string>() == "exactly five" ? Pravidlo::PRESNE_PET
                                                                : Pravidlo::PET_A_VIC;
        // Without a rule_code the choice above always yields a rule, so this line is reached with
        // an empty value only when the key exists, and at() finds it.
        if (!pravidlo) throw std::runtime_error("rule_code " + j.at("rule_code").dump());
        serie.pravidlo = *pravidlo;
        // Files from before the opening rule have none.
        const std::string pravidlo_zahajeni =
            j.contains("opening_rule") ? j.at("opening_rule").get<std::string>() : "none";
        // An unknown opening rule is refused; taken for a plain series, its games would be checked
        // against the wrong conditions in nacti_hru.
        if (pravidlo_zahajeni != "none" && pravidlo_zahajeni != "swap2")
            throw std::runtime_error("opening_rule " + pravidlo_zahajeni);
        serie.swap2 = pravidlo_zahajeni == "swap2";
        for (const json &z : j.at("openings")) {
            Zahajeni zahajeni;
            for (const json &p : z) zahajeni.push_back({p.at(0).get<int>(), p.at(1).get<int>()});
            serie.zahajeni.push_back(zahajeni);
        }
        if (j.contains("engine_settings"))
            serie.nastaveni = j.at("engine_settings").get<std::vector<std::string>>();
        if (j.contains("draw_at")) serie.remiza = j.at("draw_at").get<int>();
        // Settings are either absent or one for each engine, which lets other code index them by
        // the engine's number. The one message serves all three conditions.
        if (serie.enginy.size() < 2 || serie.her_na_dvojici < 1 ||
            (!serie.nastaveni.empty() && serie.nastaveni.size() != serie.enginy.size()))
            throw std::runtime_error("too few engines or games");
        return serie;
    } catch (const json::exception &e) {
        throw std::runtime_error(e.what());
    }
}

// Three digits are a minimum, not a limit: 7 gives game-007 and 1234 gives game-1234. Past 999 the
// names no longer sort as their numbers do, so projdi_hry sorts by number.
std::string jmeno_zaznamu(int cislo, const char *pripona) {
    char jmeno[48];
    std::snprintf(jmeno, sizeof jmeno, "game-%03d%s", cislo, pripona);
    return jmeno;
}

namespace {

// NNN of game-NNN.psq or game-NNN.json (pripona ".json" for the second only), or -1.
int cislo_zaznamu(const std::string &jmeno, const char *pripona = nullptr) {
    const size_t tecka = jmeno.rfind('.');
    // With "game-" taking five characters, a dot at index 5 or before leaves no room for a digit.
    if (jmeno.rfind("game-", 0) != 0 || tecka == std::string::npos || tecka <= 5) return -1;
    const std::string konec = jmeno.substr(tecka);
    if (pripona ? konec != pripona : konec != ".psq" && konec != ".json") return -1;
    int cislo = -1;
    // The number must reach exactly to the dot: "game-12a.psq" gives -1, and so does a number too
    // large for int. The minus sign is refused separately because from_chars would accept it.
    const auto [kde, chyba] = std::from_chars(jmeno.data() + 5, jmeno.data() + tecka, cislo);
    return chyba == std::errc() && kde == jmeno.data() + tecka && jmeno[5] != '-' ? cislo : -1;
}

} // namespace

// The first number free for a new series. A series that begins at 1 with 10 games scheduled and 3
// played still holds 1 to 10, so the answer is 11. An empty directory gives 1. A damaged series
// file throws through serie_ve_slozce, since its block of numbers could not be known.
int dalsi_zaznam(const std::string &slozka) {
    int posledni = 0;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator(slozka, chyba))
        posledni = std::max(posledni, cislo_zaznamu(polozka.path().filename().string()));
    // A series keeps the numbers of its whole schedule, played or not.
    for (const UlozenaSerie &s : serie_ve_slozce(slozka))
        posledni =
            std::max(posledni, s.prvni +
                                   static_cast<int>(rozpis(s.serie.druh,
                                                           static_cast<int>(s.serie.enginy.size()),
                                                           s.serie.her_na_dvojici)
                                                        .size()) -
                                   1);
    return posledni + 1;
}

// Game numbers are counted from 1 in the file and from 0 in memory; openings and engines stay
// counted from 0. A move is [x, y, ms] without its side, which follows from its position in the
// list. A loss is named only when there is a winner, since a draw has no loser.
static json zaklad_hry(const Odehrana &o) {
    json tahy = json::array();
    for (const Tah &t : o.hra.tahy) tahy.push_back({t.pole.x, t.pole.y, t.ms});
    return {{"game", o.partie.poradi + 1},
            {"record", o.zaznam > 0 ? jmeno_zaznamu(o.zaznam) : ""},
            {"crosses", o.partie.krizky},
            {"circles", o.partie.kolecka},
            {"crosses_name", o.hra.jmena[0]},
            {"circles_name", o.hra.jmena[1]},
            {"opening", o.partie.zahajeni},
            {"pair", o.partie.dvojice},
            {"opening_stones", o.hra.zahajeni},
            {"moves", tahy},
            {"winner", o.hra.vitez == 'x'   ? "crosses"
                       : o.hra.vitez == 'o' ? "circles"
                                            : "draw"},
            {"loss", o.hra.vitez ? slovo_prohry(o.hra.prohra) : ""},
            {"reason", o.hra.duvod},
            {"messages", o.zpravy},
            {"debug", o.ladeni}};
}

// The exchange is written only when there was one, and hra_z_json treats the key as optional to
// match.
json json_hry(const Odehrana &o) {
    json hra = zaklad_hry(o);
    if (!o.hra.vymena.empty()) hra["swap2"] = o.hra.vymena;
    return hra;
}

// Plays the moves onto a board again, so a file with a stone off the board or on a taken cell is
// refused. The "record" key is not read: nacti_hru works the number out from the game's place in
// the series.
Odehrana hra_z_json(const json &j) {
    try {
        Odehrana o;
        o.partie.poradi = j.at("game").get<int>() - 1;
        o.partie.krizky = j.at("crosses").get<int>();
        o.partie.kolecka = j.at("circles").get<int>();
        o.partie.zahajeni = j.at("opening").get<int>();
        o.partie.dvojice = j.at("pair").get<int>();
        o.hra.jmena[0] = j.at("crosses_name").get<std::string>();
        o.hra.jmena[1] = j.at("circles_name").get<std::string>();
        o.hra.zahajeni = j.at("opening_stones").get<int>();
        for (const json &t : j.at("moves")) {
            const Pole p{t.at(0).get<int>(), t.at(1).get<int>()};
            // The bounds come first because the board must not be indexed with a cell outside it.
            if (!na_plose(p) || o.hra.deska[p] != '-')
                throw std::runtime_error("move " + text_pole(p) + " is not on an empty cell");
            // The number of moves so far tells whose turn it is, so this must be asked before the
            // new move is appended.
            const char strana = na_tahu(o.hra.tahy.size());
            o.hra.deska[p] = strana;
            o.hra.tahy.push_back({p, strana, t.at(2).get<long>()});
        }
        const std::string vitez = j.at("winner").get<std::string>();
        if (vitez != "crosses" && vitez != "circles" && vitez != "draw")
            throw std::runtime_error("winner " + vitez);
        o.hra.vitez = vitez == "crosses" ? 'x' : vitez == "circles" ? 'o' : '\0';
        const std::string prohra = j.at("loss").get<std::string>();
        // The empty word of a game without such a loss matches none of the four kinds below, and
        // TAH stays.
        o.hra.prohra = Odpoved::TAH;
        for (const Odpoved::Druh d :
             {Odpoved::CAS, Odpoved::NEPLATNY, Odpoved::PAD, Odpoved::VZDAL})
            if (prohra == slovo_prohry(d)) o.hra.prohra = d;
        o.hra.duvod = j.at("reason").get<std::string>();
        if (j.contains("messages"))
            o.zpravy = j.at("messages").get<std::vector<std::pair<int, std::string>>>();
        if (j.contains("swap2")) o.hra.vymena = j.at("swap2").get<std::string>();
        if (j.contains("debug"))
            o.ladeni = j.at("debug").get<std::vector<std::pair<int, std::string>>>();
        // nacti_hru relies on this bound: it reads as many moves as there are opening stones
        // without checking the length of the list again.
        if (o.hra.zahajeni < 0 || o.hra.zahajeni > static_cast<int>(o.hra.tahy.size()))
            throw std::runtime_error("opening_stones out of range");
        return o;
    } catch (const json::exception &e) {
        throw std::runtime_error(e.what());
    }
}

namespace {

// A stream into a file descriptor that keeps the first write's error.
class ProudDoSouboru : public std::streambuf {
  public:
    explicit ProudDoSouboru(int fd) : fd_(fd) { setp(blok_, blok_ + sizeof blok_); }
    int chyba() const { return chyba_; }

  protected:
    // Called when the block is full: empties it, then stores the character that did not fit. An
    // end-of-file argument means there is no character to store, only the flush.
    int_type overflow(int_type znak) override {
        if (!vyprazdni()) return traits_type::eof();
        if (traits_type::eq_int_type(znak, traits_type::eof())) return traits_type::not_eof(znak);
        *pptr() = traits_type::to_char_type(znak);
        pbump(1);
        return znak;
    }
    int sync() override { return vyprazdni() ? 0 : -1; }

  private:
    // write() may take only part of the block, so the loop goes on from where it stopped, and an
    // interrupting signal only means another try. A result of 0 sets no errno, so EIO stands in
    // for it.
    bool vyprazdni() {
        for (const char *od = pbase(); chyba_ == 0 && od < pptr();) {
            const ssize_t n = write(fd_, od, static_cast<size_t>(pptr() - od));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                chyba_ = n < 0 ? errno : EIO;
            else
                od += n;
        }
        setp(blok_, blok_ + sizeof blok_);
        return chyba_ == 0;
    }
    int fd_;
    int chyba_ = 0;
    char blok_[1 << 16];
};

} // namespace

// An ordinary file is written under a temporary name beside the target and then renamed over it,
// so a reader finds the old content or the whole new one. The temporary file must be in the same
// directory because rename cannot cross file systems. If zapis throws, the target is left as it
// was and the exception goes on to the caller.
void zapis_cely(const std::string &cesta, const std::function<void(std::ostream &)> &zapis) {
    // A device or a FIFO (/dev/null, /dev/stdout, a pipe to a reader) is
    // written into as it is: a file renamed over it would put a plain file
    // in its place.
    struct stat stav;
    // A target that does not exist fails stat and takes the temporary file's way below. So does a
    // directory, where the rename then fails and gives the error.
    if (stat(cesta.c_str(), &stav) == 0 && !S_ISREG(stav.st_mode) && !S_ISDIR(stav.st_mode)) {
        const int fd = open(cesta.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) throw std::runtime_error("cannot write " + cesta + ": " + std::strerror(errno));
        ProudDoSouboru proud(fd);
        std::ostream vystup(&proud);
        try {
            zapis(vystup);
        } catch (...) {
            close(fd);
            throw;
        }
        vystup.flush();
        // Either close is called here, when the writing went well, or on the next line, when it
        // did not: once in both cases. A failing close counts as a failed write, since some file
        // systems report the error only then.
        const int chyba = proud.chyba() ? proud.chyba() : close(fd) != 0 ? errno : 0;
        if (proud.chyba()) close(fd);
        if (chyba != 0)
            throw std::runtime_error("cannot write " + cesta + ": " + std::strerror(chyba));
        return;
    }
    // mkstemp replaces the six X in place, so docasny holds the real name afterwards, for the
    // rename or the unlink.
    std::string docasny = cesta + ".XXXXXX";
    const int fd = mkstemp(docasny.data());
    if (fd < 0) throw std::runtime_error("cannot write " + cesta + ": " + std::strerror(errno));
    int chyba_zapisu = 0;
    try {
        ProudDoSouboru proud(fd);
        std::ostream vystup(&proud);
        zapis(vystup);
        vystup.flush();
        chyba_zapisu = proud.chyba();
    } catch (...) {
        close(fd);
        unlink(docasny.c_str());
        throw;
    }
    bool dobre = chyba_zapisu == 0;
    // After a failed close the rename is skipped, so errno still belongs to the step that failed
    // when it is read below.
    if (close(fd) != 0 && dobre) dobre = false;
    if (dobre && std::rename(docasny.c_str(), cesta.c_str()) != 0) dobre = false;
    if (!dobre) {
        // Taken before unlink, which may set errno itself. A write error was stored earlier
        // because close has run since and may have changed errno.
        const int chyba = chyba_zapisu ? chyba_zapisu : errno;
        unlink(docasny.c_str());
        throw std::runtime_error("cannot write " + cesta + ": " + std::strerror(chyba));
    }
}

void zapis_cely(const std::string &cesta, const std::string &text) {
    zapis_cely(cesta, [&](std::ostream &vystup) {
        vystup.write(text.data(), static_cast<std::streamsize>(text.size()));
    });
}

// Series in ascending order of their first record number, which is the number in the file name. A
// file with a fitting name but bad content throws; skipped quietly, its numbers would be given out
// again by dalsi_zaznam. A directory that cannot be opened counts as having no series.
std::vector<UlozenaSerie> serie_ve_slozce(const std::string &slozka) {
    std::vector<UlozenaSerie> vsechny;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator(slozka, chyba)) {
        const std::string jmeno = polozka.path().filename().string();
        int prvni = -1;
        // The shortest good name has 13 characters: "series-" is 7, one digit, and ".json" is 5.
        if (jmeno.rfind("series-", 0) != 0 || jmeno.size() < 13 ||
            jmeno.compare(jmeno.size() - 5, 5, ".json") != 0)
            continue;
        const auto [kde, ok] =
            std::from_chars(jmeno.data() + 7, jmeno.data() + jmeno.size() - 5, prvni);
        if (ok != std::errc() || kde != jmeno.data() + jmeno.size() - 5 || prvni < 1) continue;
        const std::string cesta = polozka.path().string();
        try {
            vsechny.push_back({prvni, serie_z_json(nacti_json(cesta))});
        } catch (const std::runtime_error &e) {
            // nacti_json has put the path in its messages already, serie_z_json has not.
            const std::string zprava = e.what();
            throw std::runtime_error(zprava.rfind(cesta, 0) == 0 ? zprava : cesta + ": " + zprava);
        }
    }
    std::sort(vsechny.begin(), vsechny.end(),
              [](const UlozenaSerie &a, const UlozenaSerie &b) { return a.prvni < b.prvni; });
    return vsechny;
}

// Returns the first record number of the series, which callers add to a game's place to get its
// record.
int zapis_serii(const std::string &slozka, const Serie &serie, bool pokracovat) {
    if (pokracovat) {
        const std::vector<UlozenaSerie> vsechny = serie_ve_slozce(slozka);
        // The list ascends, so walking it backwards finds the latest of several equal series.
        for (auto s = vsechny.rbegin(); s != vsechny.rend(); ++s)
            if (s->serie == serie) return s->prvni;
    }
    // A new series takes the numbers after every record and every series
    // already there; another run making one at the same moment is seen
    // through the name taken.
    const std::string text = text_json(json_serie(serie));
    // Each try works out the number again, and so sees the series file that took the last name. If
    // writing failed and no file of that name exists, the name was not the trouble and the error
    // is passed on at once.
    for (int pokus = 0; pokus < 100; ++pokus) {
        const int prvni = dalsi_zaznam(slozka);
        char jmeno[48];
        std::snprintf(jmeno, sizeof jmeno, "series-%03d.json", prvni);
        const std::string chyba = spoustec::zapis_soubor(slozka, jmeno, text, false);
        if (chyba.empty()) return prvni;
        std::error_code e;
        if (!fs::exists(fs::path(slozka) / jmeno, e)) throw std::runtime_error(chyba);
    }
    throw std::runtime_error("cannot name a new series in " + slozka);
}

// The record number must be the series' first plus the game's place, or nacti_hru will refuse the
// file. A run killed while writing leaves at most a name such as game-007.json.Ab12Cd, whose
// ending cislo_zaznamu does not accept, so it is never loaded as a game.
void uloz_hru(const std::string &slozka, const Odehrana &hra) {
    zapis_cely((fs::path(slozka) / jmeno_zaznamu(hra.zaznam, ".json")).string(),
               text_json(json_hry(hra)));
}

namespace {

// The game-NNN.json at cesta (its file name jmeno) of the series from
// record prvni on, checked against its place in the schedule.
Odehrana nacti_hru(const std::string &cesta, const std::string &jmeno, const Serie &serie,
                   const std::vector<Partie> &rozvrh, int prvni) {
    Odehrana o;
    try {
        o = hra_z_json(nacti_json(cesta));
    } catch (const std::runtime_error &e) {
        const std::string zprava = e.what();
        throw std::runtime_error(zprava.rfind(cesta, 0) == 0 ? zprava : cesta + ": " + zprava);
    }
    // The game's own number decides its record, and the file name must agree: in a series from 11,
    // the game with poradi 2 has record 13 and must be game-013.json. The bounds are checked
    // before the schedule is indexed.
    const int p = o.partie.poradi;
    o.zaznam = prvni + p;
    if (jmeno != jmeno_zaznamu(o.zaznam, ".json") || p < 0 || p >= static_cast<int>(rozvrh.size()))
        throw std::runtime_error(cesta + ": not a game of this series");
    const Partie &mela = rozvrh[p];
    const Zahajeni &zahajeni = serie.zahajeni.at(mela.zahajeni % serie.zahajeni.size());
    // Swap2 may have given the schedule's crosses circles, and its opening
    // is the exchange's three to six stones.
    const bool prohozeno =
        serie.swap2 && mela.krizky == o.partie.kolecka && mela.kolecka == o.partie.krizky;
    bool shoda =
        ((mela.krizky == o.partie.krizky && mela.kolecka == o.partie.kolecka) || prohozeno) &&
        mela.zahajeni == o.partie.zahajeni && mela.dvojice == o.partie.dvojice &&
        (serie.swap2 ? o.hra.zahajeni >= 3 && o.hra.zahajeni <= 6
                     : o.hra.zahajeni == static_cast<int>(zahajeni.size()));
    // Runs only while the lengths agree, which together with the check in hra_z_json keeps the
    // index inside the list of moves. With swap2 the stones come from the exchange, so there is
    // nothing to compare.
    for (size_t i = 0; shoda && !serie.swap2 && i < zahajeni.size(); ++i)
        shoda = o.hra.tahy[i].pole == zahajeni[i];
    if (!shoda) throw std::runtime_error(cesta + ": not the game the schedule has there");
    return o;
}

// The schedule is not stored but computed again from the series. The order rozpis gives must
// therefore stay the same for the same arguments, or games already saved will no longer match
// their places.
std::vector<Partie> rozvrh_serie(const Serie &serie) {
    return rozpis(serie.druh, static_cast<int>(serie.enginy.size()), serie.her_na_dvojici);
}

} // namespace

// Hands over games one at a time, so the caller decides how many stay in memory. Games not yet
// played are simply absent. In a series from 11 with 10 games, files 11 to 20 are read and the
// rest passed over.
void projdi_hry(const std::string &slozka, const Serie &serie, int prvni,
                const std::function<void(Odehrana &&)> &kam) {
    const std::vector<Partie> rozvrh = rozvrh_serie(serie);
    // Their names first, then the games in the order of their numbers: the
    // first fault found is the first in the schedule.
    std::vector<std::pair<int, std::string>> jmena;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator(slozka, chyba)) {
        std::string jmeno = polozka.path().filename().string();
        const int cislo = cislo_zaznamu(jmeno, ".json");
        // Numbers outside the series' own belong to other series.
        if (cislo < prvni || cislo >= prvni + static_cast<int>(rozvrh.size())) continue;
        jmena.emplace_back(cislo, std::move(jmeno));
    }
    // An unreadable directory must not look like a series without games, which would then be
    // played from the beginning.
    if (chyba) throw std::runtime_error(slozka + ": cannot be read: " + chyba.message());
    std::sort(jmena.begin(), jmena.end());
    for (const auto &[cislo, jmeno] : jmena)
        kam(nacti_hru((fs::path(slozka) / jmeno).string(), jmeno, serie, rozvrh, prvni));
}

// Holds all the games at once, in the order of the schedule; for a long series projdi_hry needs
// far less memory.
std::vector<Odehrana> nacti_hry(const std::string &slozka, const Serie &serie, int prvni) {
    std::map<int, Odehrana> hry;
    projdi_hry(slozka, serie, prvni,
               [&](Odehrana &&o) { hry.emplace(o.partie.poradi, std::move(o)); });
    std::vector<Odehrana> vysledek;
    vysledek.reserve(hry.size());
    for (auto &[p, o] : hry) vysledek.push_back(std::move(o));
    return vysledek;
}

// Each scheduled game has a place in mista_, told apart by zdroj: -1 means not kept, 0 and up is
// an index into slozky_, and VLASTNI means the store's own temporary file, with posun and delka
// saying where.
SkladHer::SkladHer(const Serie &serie) : serie_(serie) {}

// Runs from slozka() and otevri(), so one of them must come before ulozena() or pridej(), whose
// at() throws while there are no places. Later calls change nothing, and places already filled are
// kept.
void SkladHer::priprav() {
    // A series that keeps no game needs no place for one.
    if (!mista_.empty()) return;
    rozvrh_ = rozvrh_serie(serie_);
    mista_.resize(rozvrh_.size());
}

SkladHer::~SkladHer() {
    if (soubor_ >= 0) close(soubor_);
}

// Relies on soubor_ being initialised as negative, since the assignment first closes whatever
// descriptor this object seems to have.
SkladHer::SkladHer(SkladHer &&jiny) noexcept { *this = std::move(jiny); }

SkladHer &SkladHer::operator=(SkladHer &&jiny) noexcept {
    if (this == &jiny) return *this;
    if (soubor_ >= 0) close(soubor_);
    serie_ = std::move(jiny.serie_);
    rozvrh_ = std::move(jiny.rozvrh_);
    slozky_ = std::move(jiny.slozky_);
    mista_ = std::move(jiny.mista_);
    // The source is left with -1, so its destructor does not close the descriptor that now belongs
    // here. The fields move one after another, so no other thread may use either store meanwhile.
    soubor_ = std::exchange(jiny.soubor_, -1);
    konec_ = jiny.konec_.exchange(0);
    pocet_ = jiny.pocet_.exchange(0);
    return *this;
}

// The returned index is what ulozena() expects as zdroj.
int SkladHer::slozka(const std::string &slozka, int prvni) {
    priprav();
    slozky_.emplace_back(slozka, prvni);
    return static_cast<int>(slozky_.size()) - 1;
}

// Only notes that the game is in that directory; the file is read and checked when hra() is asked
// for it. A game noted again is not counted twice.
void SkladHer::ulozena(int poradi, int zdroj) {
    Misto &misto = mista_.at(static_cast<size_t>(poradi));
    if (misto.zdroj == -1) ++pocet_;
    misto = {zdroj, 0, 0};
}

// Does nothing when the file is open already, so it may be called before each use.
void SkladHer::otevri(const std::string &kde) {
    if (soubor_ >= 0) return;
    priprav();
    std::string vzor = (fs::path(kde) / "gomoku-match-games-XXXXXX").string();
    // Close-on-exec keeps the descriptor from programs this process starts.
    soubor_ = mkostemp(vzor.data(), O_CLOEXEC);
    if (soubor_ < 0)
        throw std::runtime_error("cannot make a file for the games in " + kde + ": " +
                                 std::strerror(errno));
    // With its name gone the file lives only as long as the descriptor, so its space is freed even
    // when the process is killed.
    unlink(vzor.c_str());
}

// Needs otevri() first. The place is filled in only after the whole text is written, so a failed
// write leaves the game as not kept, or with its earlier copy. Two calls for the same game must
// not overlap, since the place itself has no lock.
void SkladHer::pridej(const Odehrana &o) {
    Misto &misto = mista_.at(static_cast<size_t>(o.partie.poradi));
    const std::string text = json_hry(o).dump(-1, ' ', false, json::error_handler_t::replace);
    // Reserves a range of its own for each text: with the end at 0, texts of 900 and 1200 bytes
    // get offsets 0 and 900, and the end becomes 2100. As pwrite uses no shared file position,
    // calls for different games do not write over each other.
    const uint64_t posun = konec_.fetch_add(text.size());
    for (size_t hotovo = 0; hotovo < text.size();) {
        const ssize_t n = pwrite(soubor_, text.data() + hotovo, text.size() - hotovo,
                                 static_cast<off_t>(posun + hotovo));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(std::string("cannot keep a finished game: ") +
                                     (n < 0 ? std::strerror(errno) : "nothing written"));
        hotovo += static_cast<size_t>(n);
    }
    if (misto.zdroj == -1) ++pocet_;
    misto = {VLASTNI, static_cast<uint32_t>(text.size()), posun};
}

// Any number may be asked about: one outside the schedule, or asked before the places exist, is
// just not kept.
bool SkladHer::ma(int poradi) const {
    return poradi >= 0 && static_cast<size_t>(poradi) < mista_.size() &&
           mista_[static_cast<size_t>(poradi)].zdroj != -1;
}

// Empty both for a game in the store's own file and for one not kept; ma() tells the two apart.
std::string SkladHer::slozka_hry(int poradi) const {
    const Misto &misto = mista_.at(static_cast<size_t>(poradi));
    return misto.zdroj >= 0 ? slozky_.at(static_cast<size_t>(misto.zdroj)).first : "";
}

// Reads from disk at each call and caches nothing. A game from a directory passes the checks
// against the schedule every time, so a file changed since ulozena() is noticed here.
Odehrana SkladHer::hra(int poradi) const {
    const Misto &misto = mista_.at(static_cast<size_t>(poradi));
    if (misto.zdroj >= 0) {
        const auto &[slozka, prvni] = slozky_.at(static_cast<size_t>(misto.zdroj));
        const std::string jmeno = jmeno_zaznamu(prvni + poradi, ".json");
        return nacti_hru((fs::path(slozka) / jmeno).string(), jmeno, serie_, rozvrh_, prvni);
    }
    if (misto.zdroj != VLASTNI)
        throw std::runtime_error("game " + std::to_string(poradi + 1) + " is not kept");
    std::string text(misto.delka, '\0');
    for (size_t hotovo = 0; hotovo < text.size();) {
        const ssize_t n = pread(soubor_, text.data() + hotovo, text.size() - hotovo,
                                static_cast<off_t>(misto.posun + hotovo));
        if (n < 0 && errno == EINTR) continue;
        // pread gives 0 at the end of the file, which here means fewer bytes than pridej() noted.
        if (n <= 0)
            throw std::runtime_error(std::string("cannot read a finished game back: ") +
                                     (n < 0 ? std::strerror(errno) : "the file is short"));
        hotovo += static_cast<size_t>(n);
    }
    try {
        return hra_z_json(json::parse(text));
    } catch (const json::exception &e) {
        throw std::runtime_error(std::string("a finished game reads back wrong: ") + e.what());
    }
}

// Follows the schedule, not the order in which games finished, and has one parsed game in memory
// at a time.
void SkladHer::projdi(const std::function<void(const Odehrana &)> &kam) const {
    for (size_t p = 0; p < mista_.size(); ++p)
        if (mista_[p].zdroj != -1) kam(hra(static_cast<int>(p)));
}

// The callback keeps a reference to hry, not a copy, so the vector must outlive the returned
// summary. The number of scheduled games and the SPRT result are not filled in here.
Souhrn souhrn_her(const Serie &serie, const std::vector<Odehrana> &hry) {
    Souhrn souhrn;
    souhrn.serie = serie;
    souhrn.soucty = Prubezne(serie.enginy);
    for (const Odehrana &o : hry) souhrn.soucty.pridej(o);
    souhrn.hry = [&hry](const std::function<void(const Odehrana &)> &kam) {
        for (const Odehrana &o : hry) kam(o);
    };
    return souhrn;
}

namespace {

// A list of the summary written an item at a time at its place in the
// document, items hloubka spaces deep, as the library lays out the whole.
class Seznam {
  public:
    Seznam(std::ostream &kam, int hloubka) : kam_(kam), odsazeni_(hloubka, ' ') {}
    // The item is laid out as if it stood alone, then each of its line ends is followed by the
    // list's indent. Strings cannot be broken by this, because a line end inside one is written as
    // an escape.
    void pridej(const json &polozka) {
        kam_ << (prazdny_ ? "[\n" : ",\n") << odsazeni_;
        prazdny_ = false;
        const std::string text = polozka.dump(1, ' ', false, json::error_handler_t::replace);
        size_t od = 0;
        for (size_t konec; (konec = text.find('\n', od)) != std::string::npos; od = konec + 1) {
            kam_.write(text.data() + od, static_cast<std::streamsize>(konec + 1 - od));
            kam_ << odsazeni_;
        }
        kam_.write(text.data() + od, static_cast<std::streamsize>(text.size() - od));
    }
    // To be called once after the last item. The bracket stands one space less deep than the
    // items; a list without items becomes [] on the key's own line, as the library writes it.
    void zavri() {
        if (prazdny_)
            kam_ << "[]";
        else
            kam_ << "\n" << odsazeni_.substr(1) << "]";
    }

  private:
    std::ostream &kam_;
    std::string odsazeni_;
    bool prazdny_ = true;
};

} // namespace

// Builds the document with its two long lists empty, finds them in the finished text and writes
// their items in between. Only one game is thus held as JSON at a time, while the output looks as
// if it had been written in one piece.
void zapis_json_souhrnu(std::ostream &kam, const Souhrn &souhrn) {
    const int n = static_cast<int>(souhrn.serie.enginy.size());
    const std::vector<Statistika> &s = souhrn.soucty.statistiky();
    const auto &k = souhrn.soucty.krizova();
    json enginy = json::array(), tabulka = json::array();
    for (int i = 0; i < n; ++i) {
        const Skore skore = s[i].skore();
        const OdhadElo odhad = odhad_elo(skore);
        enginy.push_back({{"label", znacka(i)},
                          {"name", souhrn.serie.enginy[i]},
                          {"games", s[i].her},
                          {"wins", s[i].vyher},
                          {"losses", s[i].proher},
                          {"draws", s[i].remiz},
                          {"timeouts", s[i].casu},
                          {"illegal", s[i].neplatnych},
                          {"crashes", s[i].padu},
                          {"moves", s[i].tahu},
                          {"max_ms", s[i].casy.empty() ? 0 : s[i].casy.rbegin()->first},
                          {"points", skore.body()},
                          {"elo", cislo(odhad.elo)},
                          {"elo_low", cislo(odhad.dolni)},
                          {"elo_high", cislo(odhad.horni)}});
        json radek = json::array();
        for (int j = 0; j < n; ++j)
            radek.push_back({k[i][j].vyhry, k[i][j].remizy, k[i][j].prohry});
        tabulka.push_back(radek);
    }
    // The document without its games, which go in one at a time where its
    // empty list of games is.
    // A long series has an opening for every two games: they go in one at a
    // time too.
    Serie bez_zahajeni = souhrn.serie;
    bez_zahajeni.zahajeni.clear();
    json dokument = {{"series", json_serie(bez_zahajeni)},
                     {"games_scheduled", souhrn.her_celkem},
                     {"games_played", souhrn.soucty.her()},
                     {"engines", enginy},
                     {"crosstable", tabulka},
                     {"games", json::array()}};
    // The likelihood compares A with B, so it has a meaning only with two engines.
    if (n == 2) dokument["likelihood_of_superiority"] = prevaha(s[0].skore());
    if (souhrn.sprt) {
        const auto &[test, verdikt] = *souhrn.sprt;
        dokument["sprt"] = {{"elo0", test.elo0},
                            {"elo1", test.elo1},
                            {"alpha", test.alfa},
                            {"beta", test.beta},
                            {"llr", verdikt.llr},
                            {"lower_bound", verdikt.dolni},
                            {"upper_bound", verdikt.horni},
                            {"verdict", verdikt.stav == VerdiktSprt::H1   ? "H1"
                                        : verdikt.stav == VerdiktSprt::H0 ? "H0"
                                                                          : "continue"}};
    }
    const std::string ramec = text_json(dokument);
    // A key at depth d is the only text after a line end and d spaces (a
    // string's line end is written \n). The games come before the series.
    const std::string hry = "\n \"games\": ", zahajeni = "\n  \"openings\": ";
    // The library writes keys in alphabetical order, so "games" precedes "series" and the search
    // for the openings can begin after it. A new key must not break this order. The closing quote
    // in the pattern keeps "games_played" from matching.
    const size_t za_hrami = ramec.find(hry) + hry.size();
    const size_t za_zahajenimi = ramec.find(zahajeni, za_hrami) + zahajeni.size();
    kam.write(ramec.data(), static_cast<std::streamsize>(za_hrami));
    // Keys of the document stand at one space, so items of its lists stand at two; the openings
    // are inside the series, hence three below.
    Seznam seznam_her(kam, 2);
    souhrn.hry([&](const Odehrana &o) { seznam_her.pridej(json_hry(o)); });
    seznam_her.zavri();
    // The 2 skips the empty brackets in the frame, which seznam_her has replaced with the real
    // list.
    kam.write(ramec.data() + za_hrami + 2,
              static_cast<std::streamsize>(za_zahajenimi - za_hrami - 2));
    Seznam seznam_zahajeni(kam, 3);
    for (const Zahajeni &z : souhrn.serie.zahajeni) seznam_zahajeni.pridej(json_zahajeni(z));
    seznam_zahajeni.zavri();
    kam.write(ramec.data() + za_zahajenimi + 2,
              static_cast<std::streamsize>(ramec.size() - za_zahajenimi - 2));
}

std::string json_souhrnu(const Souhrn &souhrn) {
    std::ostringstream text;
    zapis_json_souhrnu(text, souhrn);
    return text.str();
}

// Texts that come from engines or settings pass through html() before they are written. The value
// of slozka_zaznamu is put straight before the record's name, so it must end with its own
// separator; when it is empty, games are shown without links.
void zapis_html_souhrnu(std::ostream &h, const Souhrn &souhrn, const std::string &slozka_zaznamu) {
    const int n = static_cast<int>(souhrn.serie.enginy.size());
    const std::vector<Statistika> &s = souhrn.soucty.statistiky();
    const auto &k = souhrn.soucty.krizova();
    const int her = souhrn.soucty.her();
    h << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>gomoku-match: " << her
      << " games</title>\n<style>table{border-collapse:collapse}"
      << "td,th{border:1px solid #999;padding:2px 8px;text-align:right}"
      << "td.n,th.n{text-align:left}</style></head><body>\n";
    h << "<h1>" << her << " of " << souhrn.her_celkem << " games</h1>\n";
    h << "<h2>Engines</h2>\n<table><tr><th class=n>engine</th><th>games</th><th>wins</th>"
      << "<th>losses</th><th>draws</th><th>timeouts</th><th>illegal</th><th>crashes</th>"
      << "<th>score</th><th>elo</th><th>95 % interval</th></tr>\n";
    for (int i = 0; i < n; ++i) {
        const Skore skore = s[i].skore();
        const OdhadElo odhad = odhad_elo(skore);
        h << "<tr><td class=n>" << html(s[i].jmeno) << "</td><td>" << s[i].her << "</td><td>"
          << s[i].vyher << "</td><td>" << s[i].proher << "</td><td>" << s[i].remiz << "</td><td>"
          << s[i].casu << "</td><td>" << s[i].neplatnych << "</td><td>" << s[i].padu << "</td><td>"
          << skore.body() << "/" << skore.her() << "</td><td>" << elo_text(odhad.elo) << "</td><td>"
          << elo_text(odhad.dolni) << " to " << elo_text(odhad.horni) << "</td></tr>\n";
    }
    h << "</table>\n";
    if (n == 2) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f", 100 * prevaha(s[0].skore()));
        h << "<p>likelihood of superiority of A over B: " << text << " %</p>\n";
    }
    if (souhrn.sprt) {
        const auto &[test, verdikt] = *souhrn.sprt;
        h << "<p>" << html(popis_sprt(test, verdikt)) << "</p>\n";
    }
    h << "<h2>Crosstable</h2>\n<p>wins-draws-losses of the row's engine against the "
         "column's</p>\n<table><tr><th class=n>engine</th>";
    for (int j = 0; j < n; ++j) h << "<th>" << znacka(j) << "</th>";
    h << "</tr>\n";
    for (int i = 0; i < n; ++i) {
        h << "<tr><td class=n>" << html(s[i].jmeno) << "</td>";
        for (int j = 0; j < n; ++j) {
            const Skore &x = k[i][j];
            h << "<td>";
            // The diagonal and pairs that have not met stay blank, which keeps them apart from a
            // real score.
            if (i != j && x.her() > 0) h << x.vyhry << "-" << x.remizy << "-" << x.prohry;
            h << "</td>";
        }
        h << "</tr>\n";
    }
    h << "</table>\n<h2>Games</h2>\n<table><tr><th>game</th><th class=n>crosses</th>"
      << "<th class=n>circles</th><th>opening</th><th>moves</th><th>result</th>"
      << "<th class=n>how it ended</th></tr>\n";
    souhrn.hry([&](const Odehrana &o) {
        const std::string zaznam = jmeno_zaznamu(o.zaznam);
        h << "<tr><td>";
        // A game without a record number has no file to link to, so only its number is shown,
        // counted from 1 as in the JSON.
        if (slozka_zaznamu.empty() || o.zaznam <= 0)
            h << o.partie.poradi + 1;
        else
            h << "<a href=\"" << html(slozka_zaznamu + zaznam) << "\">" << o.partie.poradi + 1
              << "</a>";
        // at() throws if a game names an engine the series does not have, where plain indexing
        // would read past the list.
        h << "</td><td class=n>" << znacka(o.partie.krizky) << ": "
          << html(souhrn.serie.enginy.at(o.partie.krizky)) << "</td><td class=n>"
          << znacka(o.partie.kolecka) << ": " << html(souhrn.serie.enginy.at(o.partie.kolecka))
          << "</td><td>" << o.partie.zahajeni + 1 << "</td><td>" << o.hra.tahy.size() << "</td><td>"
          << (o.hra.vitez == 'x'   ? "1-0"
              : o.hra.vitez == 'o' ? "0-1"
                                   : "&frac12;-&frac12;")
          << "</td><td class=n>" << html(o.hra.duvod) << "</td></tr>\n";
    });
    h << "</table>\n</body></html>\n";
}

std::string html_souhrnu(const Souhrn &souhrn, const std::string &slozka_zaznamu) {
    std::ostringstream text;
    zapis_html_souhrnu(text, souhrn, slozka_zaznamu);
    return text.str();
}

} // namespace zapas
