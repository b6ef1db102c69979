/*
 * Keeps series of games in a folder as JSON, one file of settings for a series and one for each
 * game. zapis_serii finds the series to resume or starts a new one, and returns its first number.
 * That number plus a game's place in the schedule is the number in the game's file name, and by it
 * projdi_hry tells the series' games from others in the same folder. A game read back is held
 * against the schedule, the opening and its own moves before it is passed on; a mismatch is thrown
 * as std::runtime_error.
 */
#include "zaznamy/zaznamy_serie.h"

#include "hra/soubory.h"
#include "serie/partie.h"
#include "zaznamy/overeni.h"

#include "hygiena.h"
#include "opustene.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace fs = std::filesystem;
using nlohmann::json;

namespace zapas {

namespace {

// These words are part of the file format: hra_z_json finds the kind of loss by comparing with
// them, so a changed word would make files already saved read as TAH.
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

// "byte N: what was expected", from the JSON library's words: its message
// ends with what it found and expected, after the place it names.
std::string chyba_json(const json::parse_error &e) {
    std::string co = e.what();
    for (const char *za : {" - ", ": "}) {
        const size_t kde = co.rfind(za);
        if (kde != std::string::npos) {
            co = co.substr(kde + std::strlen(za));
            break;
        }
    }
    return "byte " + std::to_string(e.byte) + ": " + spolecne::bezpecny_text(co);
}

// mez is the size limit and also picks the noun for the error, so a third kind of file with a
// limit of its own would be called a game's file.
json nacti_json(const std::string &cesta, size_t mez) {
    const std::string text =
        spoustec::precti_cely(cesta, mez, mez == MEZ_SERIE ? "a series file" : "a game's file");
    try {
        return json::parse(text);
    } catch (const json::parse_error &e) {
        throw std::runtime_error(cesta + ": " + chyba_json(e));
    }
}

} // namespace

std::string text_json(const json &j) {
    // Bytes that are not valid UTF-8 become the replacement character. The library's default would
    // throw, and one stray byte in a player's message would then keep the game from being saved.
    return j.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string jmeno_zaznamu(int cislo, const char *pripona) {
    char jmeno[48];
    // Three digits are the least, not the most: 7 gives game-007 and 1234 gives game-1234, so past
    // 999 the order of names is no longer the order of numbers.
    std::snprintf(jmeno, sizeof jmeno, "game-%03d%s", cislo, pripona);
    return jmeno;
}

namespace {

// NNN of game-NNN.psq or game-NNN.json (pripona ".json" for the second only), or -1.
int cislo_zaznamu(const std::string &jmeno, const char *pripona = nullptr) {
    const size_t tecka = jmeno.rfind('.');
    // "game-" is five characters long, so a dot at index 5 leaves no room for a number.
    if (jmeno.rfind("game-", 0) != 0 || tecka == std::string::npos || tecka <= 5) return -1;
    const std::string konec = jmeno.substr(tecka);
    if (pripona ? konec != pripona : konec != ".psq" && konec != ".json") return -1;
    int cislo = -1;
    // The number must reach right up to the dot, which refuses game-12a.psq. from_chars takes a
    // minus sign, so that is refused apart. Leading zeros do not matter: game-012.json and
    // game-12.json both give 12.
    const auto [kde, chyba] = std::from_chars(jmeno.data() + 5, jmeno.data() + tecka, cislo);
    return chyba == std::errc() && kde == jmeno.data() + tecka && jmeno[5] != '-' ? cislo : -1;
}

} // namespace

// The first number free for a new record. Foreign names give -1 and change nothing, and an empty
// folder gives 1. A series that starts at 4 with 10 games holds 4 to 13 even when none is played,
// so the answer is then 14.
int dalsi_zaznam(const std::string &slozka) {
    int posledni = 0;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator(cesta_utf8(slozka), chyba))
        posledni = std::max(posledni, cislo_zaznamu(text_cesty(polozka.path().filename())));
    // A series keeps the numbers of its whole schedule, played or not.
    for (const UlozenaSerie &s : serie_ve_slozce(slozka))
        posledni = std::max(posledni, s.prvni + rozvrh_serie(s.serie).size() - 1);
    return posledni + 1;
}

// Games are counted from 1 in the file but from 0 in poradi. Cells stay as in memory, from 0,
// unlike those of the .psq. A move's side is not written, since it follows from the move's place
// in the list.
static json zaklad_hry(const OdehranaHra &o) {
    json tahy = json::array();
    for (const Tah &t : o.hra.tahy) tahy.push_back({t.pole.x, t.pole.y, t.ms});
    return {{"game", o.partie.poradi + 1},
            {"record", o.zaznam > 0 ? jmeno_zaznamu(o.zaznam) : ""},
            {"crosses", o.partie.krizky},
            {"circles", o.partie.kolecka},
            {"crosses_name", o.hra.jmena[0]},
            {"circles_name", o.hra.jmena[1]},
            {"opening", o.partie.zahajeni},
            {"pair", o.partie.par_her},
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

json json_hry(const OdehranaHra &o) {
    json hra = zaklad_hry(o);
    // Written only when there is something to say; hra_z_json accepts a file without these keys.
    if (!o.hra.vymena.empty()) hra["swap2"] = o.hra.vymena;
    if (!o.mozky.empty()) hra["brains"] = o.mozky;
    return hra;
}

// Checks what the file can show by itself: cells, the winner's word and the number of opening
// stones. The schedule and the result are left to nacti_hru, which also fills in zaznam.
OdehranaHra hra_z_json(const json &j, int rozmer) {
    try {
        OdehranaHra o;
        o.hra.deska = Deska(rozmer);
        o.partie.poradi = j.at("game").get<int>() - 1;
        o.partie.krizky = j.at("crosses").get<int>();
        o.partie.kolecka = j.at("circles").get<int>();
        o.partie.zahajeni = j.at("opening").get<int>();
        o.partie.par_her = j.at("pair").get<int>();
        o.hra.jmena[0] = j.at("crosses_name").get<std::string>();
        o.hra.jmena[1] = j.at("circles_name").get<std::string>();
        o.hra.zahajeni = j.at("opening_stones").get<int>();
        for (const json &t : j.at("moves")) {
            const Pole p{t.at(0).get<int>(), t.at(1).get<int>()};
            // na_plose has to come first, so that deska is not asked for a cell outside the board.
            if (!o.hra.deska.na_plose(p) || o.hra.deska[p] != '-')
                throw std::runtime_error("move " + text_pole(p) + " is not on an empty cell");
            // The side comes from the number of moves so far, so it is taken before this one is
            // added.
            const char strana = na_tahu(o.hra.tahy.size());
            o.hra.deska[p] = strana;
            o.hra.tahy.push_back({p, strana, t.at(2).get<long>()});
        }
        const std::string vitez = j.at("winner").get<std::string>();
        if (vitez != "crosses" && vitez != "circles" && vitez != "draw")
            throw std::runtime_error("winner " + vitez);
        o.hra.vitez = vitez == "crosses" ? 'x' : vitez == "circles" ? 'o' : '\0';
        const std::string prohra = j.at("loss").get<std::string>();
        // TAH stands for no fault and stays when the word is empty, as in a draw.
        o.hra.prohra = Odpoved::TAH;
        for (const Odpoved::Druh d :
             {Odpoved::CAS, Odpoved::NEPLATNY, Odpoved::PAD, Odpoved::VZDAL})
            if (prohra == slovo_prohry(d)) o.hra.prohra = d;
        o.hra.duvod = j.at("reason").get<std::string>();
        if (j.contains("messages"))
            o.zpravy = j.at("messages").get<std::vector<std::pair<int, std::string>>>();
        if (j.contains("swap2")) o.hra.vymena = j.at("swap2").get<std::string>();
        if (j.contains("brains")) o.mozky = j.at("brains").get<std::vector<std::string>>();
        if (j.contains("debug"))
            o.ladeni = j.at("debug").get<std::vector<std::pair<int, std::string>>>();
        // nacti_hru relies on this bound when it compares the opening's stones with the first
        // moves.
        if (o.hra.zahajeni < 0 || o.hra.zahajeni > static_cast<int>(o.hra.tahy.size()))
            throw std::runtime_error("opening_stones out of range");
        return o;
    } catch (const json::exception &e) {
        // A missing key or a value of the wrong type arrives as the library's own exception, which
        // is not a std::runtime_error; callers catch only the latter.
        throw std::runtime_error(e.what());
    }
}

namespace {

// The shares a series file records ("shards": ["2/4"]), none in one saved
// before they were kept. Throws std::runtime_error.
std::vector<Dil> dily_serie(const json &j) {
    std::vector<Dil> dily;
    if (!j.contains("shards")) return dily;
    try {
        for (const json &d : j.at("shards")) dily.push_back(precti_dil(d.get<std::string>()));
    } catch (const json::exception &e) {
        throw std::runtime_error(std::string("shards: ") + e.what());
    }
    if (dily.empty()) throw std::runtime_error("shards: none named");
    // One split for the whole list is what lets pokracuj_v_serii judge it by its first share.
    for (const Dil &d : dily)
        if (d.n != dily[0].n) throw std::runtime_error("shards of different splits");
    return dily;
}

json json_dilu(const std::vector<Dil> &dily) {
    json seznam = json::array();
    for (const Dil &d : dily) seznam.push_back(text_dilu(d));
    return seznam;
}

std::string jmeno_serie(int prvni) {
    char jmeno[48];
    std::snprintf(jmeno, sizeof jmeno, "series-%03d.json", prvni);
    return jmeno;
}

} // namespace

// One malformed series file fails the whole call. The result is sorted by first number because a
// directory is listed in no particular order, and zapis_serii searches from the end to meet the
// latest series first.
std::vector<UlozenaSerie> serie_ve_slozce(const std::string &slozka) {
    std::vector<UlozenaSerie> vsechny;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator(cesta_utf8(slozka), chyba)) {
        const std::string jmeno = text_cesty(polozka.path().filename());
        int prvni = -1;
        // "series-" and ".json" make 12 characters, so 13 is the shortest name with a digit in it.
        if (jmeno.rfind("series-", 0) != 0 || jmeno.size() < 13 ||
            jmeno.compare(jmeno.size() - 5, 5, ".json") != 0)
            continue;
        const auto [kde, ok] =
            std::from_chars(jmeno.data() + 7, jmeno.data() + jmeno.size() - 5, prvni);
        if (ok != std::errc() || kde != jmeno.data() + jmeno.size() - 5 || prvni < 1) continue;
        const std::string cesta = text_cesty(polozka.path());
        try {
            const json j = nacti_json(cesta, MEZ_SERIE);
            vsechny.push_back({prvni, serie_z_json(j), dily_serie(j)});
            if (!vsechny.back().serie.poznamka.empty())
                std::fprintf(stderr, "gomoku-match: %s: %s\n", cesta.c_str(),
                             vsechny.back().serie.poznamka.c_str());
        } catch (const std::runtime_error &e) {
            const std::string zprava = e.what();
            // nacti_json puts the path before a parse error, while the checks of the shares do
            // not; the test keeps the path from being named twice.
            throw std::runtime_error(zprava.rfind(cesta, 0) == 0 ? zprava : cesta + ": " + zprava);
        }
    }
    std::sort(vsechny.begin(), vsechny.end(),
              [](const UlozenaSerie &a, const UlozenaSerie &b) { return a.prvni < b.prvni; });
    return vsechny;
}

namespace {

// The share dil taken up in the saved series s of the folder: its first
// number, the file recording the share when it is new there. A series from
// before the shares were kept may hold any games: it stays so, and so does
// one that holds the whole series. The whole taken up over a share holds
// every share; another share of the same split joins the list.
int pokracuj_v_serii(const std::string &slozka, const UlozenaSerie &s, Dil dil) {
    // With 1/4 and 2/4 recorded, resuming 2/4 changes nothing, 3/4 is added to the list and 3/5 is
    // refused. Resuming the whole empties the list first, so that only the whole remains.
    std::vector<Dil> dily = s.dily;
    if (dily.empty() || dily[0].n == 1) return s.prvni;
    if (dil.n == 1) dily.clear();
    for (const Dil &d : dily) {
        if (d.n != dil.n)
            throw std::runtime_error(slozka + " holds share " + text_dilu(d) +
                                     " of this series: --shard " + text_dilu(dil) +
                                     " is of another split; give each share a folder of its own");
        if (d.k == dil.k) return s.prvni;
    }
    dily.push_back(dil);
    const std::string cesta = text_cesty(cesta_utf8(slozka) / jmeno_serie(s.prvni));
    // The file is read again and only its shares are replaced, so its other keys are carried over
    // as they stand.
    json j = nacti_json(cesta, MEZ_SERIE);
    j["shards"] = json_dilu(dily);
    spoustec::zapis_cely(cesta, text_json(j));
    return s.prvni;
}

// --resume of a series the folder holds but for what no series may be
// resumed over: an engine's content (its games were played by another
// engine, and none of them may count for this one), or the board's size
// (its openings' cells and a full board's draw limit move with the size).
void over_jinou_serii(const std::string &slozka, const std::vector<UlozenaSerie> &vsechny,
                      const Serie &serie) {
    for (auto s = vsechny.rbegin(); s != vsechny.rend(); ++s) {
        Serie bez_otisku = s->serie;
        bez_otisku.otisky.clear();
        if (bez_otisku == serie)
            throw std::runtime_error(
                "--resume: the series in " + slozka + " was played with another engine (" +
                rozdil_serii(s->serie, serie) + "): a rebuilt engine is another engine");
    }
    // A draw limit equal to the number of cells, 225 on 15 x 15 or 400 on 20 x 20, counts as the
    // same setting on both boards. A limit of 150 is compared as it is, so two series that differ
    // in it are different ones.
    const auto plna = [](const Serie &t) { return t.remiza == t.rozmer * t.rozmer; };
    for (const UlozenaSerie &s : vsechny) {
        Serie jinde = s.serie;
        jinde.rozmer = serie.rozmer;
        jinde.zahajeni = serie.zahajeni;
        if (plna(s.serie) && plna(serie)) jinde.remiza = serie.remiza;
        if (s.serie.rozmer != serie.rozmer && jinde == serie) {
            const std::string n = std::to_string(s.serie.rozmer);
            throw std::runtime_error("--resume: " + slozka + " holds this series on a board of " +
                                     n + " x " + n + ", not " + std::to_string(serie.rozmer) +
                                     " x " + std::to_string(serie.rozmer) + " (--size " + n +
                                     " goes on with it)");
        }
    }
}

// A new series takes the numbers after every record and every series
// already there; another run making one at the same moment is seen through
// the name taken. It says which share of the series the folder holds, for
// --merge to prove the whole.
int nova_serie(const std::string &slozka, const Serie &serie, Dil dil) {
    // The name is claimed by writing without overwriting. If another run took it first, the next
    // pass counts that series in dalsi_zaznam and moves on to a later number.
    json j = json_serie(serie);
    j["shards"] = json_dilu({dil});
    const std::string text = text_json(j);
    for (int pokus = 0; pokus < 100; ++pokus) {
        const int prvni = dalsi_zaznam(slozka);
        const std::string jmeno = jmeno_serie(prvni);
        const std::string chyba = spoustec::zapis_soubor(slozka, jmeno, text, false);
        if (chyba.empty()) return prvni;
        std::error_code e;
        // With no file of that name there, the write failed for another reason, and trying again
        // under a new number would only hide it.
        if (!fs::exists(cesta_utf8(slozka) / jmeno, e)) throw std::runtime_error(chyba);
    }
    throw std::runtime_error("cannot name a new series in " + slozka);
}

} // namespace

// Resuming takes the latest series equal to this one. If there is none, over_jinou_serii either
// throws or lets the call fall through to a new series, so pokracovat alone does not promise that
// an old one is continued.
int zapis_serii(const std::string &slozka, const Serie &serie, bool pokracovat, Dil dil) {
    // What writers killed mid-write left goes first.
    spoustec::uklid_rozepsane(slozka);
    if (pokracovat) {
        const std::vector<UlozenaSerie> vsechny = serie_ve_slozce(slozka);
        for (auto s = vsechny.rbegin(); s != vsechny.rend(); ++s)
            if (s->serie == serie) return pokracuj_v_serii(slozka, *s, dil);
        over_jinou_serii(slozka, vsechny, serie);
    }
    return nova_serie(slozka, serie, dil);
}

void uloz_hru(const std::string &slozka, const OdehranaHra &hra) {
    // The file is named by zaznam, but nacti_hru works the number out again as the series' first
    // number plus poradi. The two must agree, or the game is refused when read.
    spoustec::zapis_cely(text_cesty(cesta_utf8(slozka) / jmeno_zaznamu(hra.zaznam, ".json")),
                         text_json(json_hry(hra)));
}

OdehranaHra nacti_hru(const std::string &cesta, const std::string &jmeno, const Serie &serie,
                      const Rozvrh &rozvrh, int prvni) {
    OdehranaHra o;
    try {
        o = hra_z_json(nacti_json(cesta, MEZ_HRY), serie.rozmer);
    } catch (const std::runtime_error &e) {
        const std::string zprava = e.what();
        throw std::runtime_error(zprava.rfind(cesta, 0) == 0 ? zprava : cesta + ": " + zprava);
    }
    const int p = o.partie.poradi;
    o.zaznam = prvni + p;
    // In a series starting at 4, a file with "game" 3 has p = 2 and must be called game-006.json.
    // A copy under another number fails here, and so does game-6.json, whose number is right but
    // whose spelling is not.
    if (jmeno != jmeno_zaznamu(o.zaznam, ".json") || p < 0 || p >= rozvrh.size())
        throw std::runtime_error(cesta + ": not a game of this series");
    const MistoRozvrhu mela = rozvrh[p];
    // Openings are used in turn when the schedule has more places than the list: with 10 of them,
    // place 12 takes number 2. The list must hold at least one.
    const Zahajeni zahajeni =
        serie.zahajeni.at(static_cast<size_t>(mela.zahajeni) % serie.zahajeni.size());
    // An exchange may have given the schedule's crosses circles, and its
    // opening is the exchange's stones.
    const bool vymena = s_vymenou(serie.pravidlo_zahajeni);
    const bool prohozeno =
        vymena && mela.krizky == o.partie.kolecka && mela.kolecka == o.partie.krizky;
    // Without an exchange the stones must be as many as the opening has. With one, only their
    // number is checked against what the exchange allows, and the colours may be swapped.
    bool shoda =
        ((mela.krizky == o.partie.krizky && mela.kolecka == o.partie.kolecka) || prohozeno) &&
        mela.zahajeni == o.partie.zahajeni && mela.par_her == o.partie.par_her &&
        (vymena ? o.hra.zahajeni >= 0 && kamenu_vymeny(popis(serie.pravidlo_zahajeni),
                                                       static_cast<size_t>(o.hra.zahajeni))
                : o.hra.zahajeni == static_cast<int>(zahajeni.size()));
    // shoda in the condition guards the index: it means the opening's length equals the stones
    // recorded, which hra_z_json has already held to the number of moves.
    for (size_t i = 0; shoda && !vymena && i < zahajeni.size(); ++i)
        shoda = o.hra.tahy[i].pole == zahajeni[i];
    if (!shoda) throw std::runtime_error(cesta + ": not the game the schedule has there");
    const std::string rozpor = rozpor_hry(o.hra, serie.pravidlo, serie.remiza);
    if (!rozpor.empty())
        throw std::runtime_error(cesta + ": the result disagrees with the moves: " + rozpor);
    return o;
}

// The schedule is not stored: it is worked out from the settings each time, so the number of
// players, the kind or the games a pair must not change once games are saved.
Rozvrh rozvrh_serie(const Serie &serie) {
    return {serie.druh, static_cast<int>(serie.enginy.size()), serie.her_na_dvojici};
}

// Games are read and handed over one at a time, so a large series need not fit in memory. An
// exception at a later game comes after kam has already received the earlier ones.
void projdi_hry(const std::string &slozka, const Serie &serie, int prvni,
                const std::function<void(OdehranaHra &&)> &kam) {
    const Rozvrh rozvrh = rozvrh_serie(serie);
    // Their names first, then the games in the order of their numbers: the
    // first fault found is the first in the schedule.
    std::vector<std::pair<int, std::string>> jmena;
    std::error_code chyba;
    for (const auto &polozka : fs::directory_iterator(cesta_utf8(slozka), chyba)) {
        std::string jmeno = text_cesty(polozka.path().filename());
        const int cislo = cislo_zaznamu(jmeno, ".json");
        // Numbers outside the series' own belong to other series.
        if (cislo < prvni || cislo >= prvni + rozvrh.size()) continue;
        jmena.emplace_back(cislo, std::move(jmeno));
    }
    // A folder that cannot be opened gives an empty loop, which would otherwise pass for a series
    // with no games played.
    if (chyba) throw std::runtime_error(slozka + ": cannot be read: " + chyba.message());
    std::sort(jmena.begin(), jmena.end());
    for (const auto &[cislo, jmeno] : jmena)
        kam(nacti_hru(text_cesty(cesta_utf8(slozka) / jmeno), jmeno, serie, rozvrh, prvni));
}

// Games not played leave no gap in the result, so an index in it is not a place in the schedule;
// use each game's poradi for that.
std::vector<OdehranaHra> nacti_hry(const std::string &slozka, const Serie &serie, int prvni) {
    std::map<int, OdehranaHra> hry;
    projdi_hry(slozka, serie, prvni,
               [&](OdehranaHra &&o) { hry.emplace(o.partie.poradi, std::move(o)); });
    std::vector<OdehranaHra> vysledek;
    vysledek.reserve(hry.size());
    for (auto &[p, o] : hry) vysledek.push_back(std::move(o));
    return vysledek;
}

} // namespace zapas
