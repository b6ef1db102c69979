#include "serie/serie.h"

#include "hra/deska.h"

#include <stdexcept>

using nlohmann::json;

namespace zapas {

json json_zahajeni(const Zahajeni &z) {
    json tahy = json::array();
    for (const Pole p : z) tahy.push_back({p.x, p.y});
    return tahy;
}

bool Serie::operator==(const Serie &jina) const { return rozdil_serii(*this, jina).empty(); }

namespace {

// Random openings by their seed (on the series' board), in a few bytes
// however long the series; a list once, and how many openings are taken
// from it in turn when they are more (random ones of no stones are one
// empty opening so). Every share of a series carries them
// so, and proves its games with them.
void zapis_zahajeni(json &j, const ZahajeniSerie &zahajeni) {
    if (zahajeni.nahodna() && zahajeni.kamenu() > 0) {
        j["openings_random"] = {{"stones", zahajeni.kamenu()},
                                {"seed", zahajeni.seminko()},
                                {"count", zahajeni.size()}};
        return;
    }
    // No stones: one empty opening, taken by every game.
    const std::vector<Zahajeni> zadne(zahajeni.empty() ? 0 : 1);
    const std::vector<Zahajeni> &vsechna = zahajeni.nahodna() ? zadne : zahajeni.seznam();
    json seznam = json::array();
    for (const Zahajeni &z : vsechna) seznam.push_back(json_zahajeni(z));
    j["openings"] = std::move(seznam);
    if (zahajeni.size() != vsechna.size()) j["openings_count"] = zahajeni.size();
}

ZahajeniSerie zahajeni_z_json(const json &j, int rozmer) {
    if (j.contains("openings_random")) {
        const json &n = j.at("openings_random");
        const int kamenu = n.at("stones").get<int>();
        if (kamenu < 0 || kamenu > rozmer * rozmer)
            throw std::runtime_error("openings_random " + n.dump());
        return ZahajeniSerie::nahodna(kamenu, n.at("seed").get<uint64_t>(),
                                      n.at("count").get<size_t>(), rozmer);
    }
    std::vector<Zahajeni> seznam;
    for (const json &z : j.at("openings")) {
        Zahajeni zahajeni;
        for (const json &p : z) zahajeni.push_back({p.at(0).get<int>(), p.at(1).get<int>()});
        seznam.push_back(zahajeni);
    }
    // A list alone, as files from before the seed was kept hold them: each once.
    const size_t pocet =
        j.contains("openings_count") ? j.at("openings_count").get<size_t>() : seznam.size();
    return ZahajeniSerie::v_kruhu(std::move(seznam), pocet);
}

} // namespace

static json zaklad_serie(const Serie &serie) {
    json j = {{"engines", serie.enginy},
              {"tournament", serie.druh == DruhTurnaje::GAUNTLET ? "gauntlet" : "round-robin"},
              {"games_per_pairing", serie.her_na_dvojici},
              {"rule", popis(serie.pravidlo).jmeno},
              {"rule_code", kod(serie.pravidlo)}};
    zapis_zahajeni(j, serie.zahajeni);
    if (!serie.nastaveni.empty()) j["engine_settings"] = serie.nastaveni;
    if (!serie.otisky.empty()) {
        json soubory = json::array();
        for (size_t i = 0; i < serie.otisky.size(); ++i)
            soubory.push_back({{"path", i < serie.soubory.size() ? serie.soubory[i] : ""},
                               {"sha256", serie.otisky[i]}});
        j["engine_files"] = soubory;
    }
    // A full board, the default, is left out, and so is the size 20 x 20:
    // such files stay as they were.
    if (serie.remiza != serie.rozmer * serie.rozmer) j["draw_at"] = serie.remiza;
    if (serie.rozmer != ROZMER) j["board_size"] = serie.rozmer;
    return j;
}

namespace {

std::string dvoje(const std::string &co, const std::string &x, const std::string &y) {
    return co + ": " + x + " and " + y;
}

std::string seznam(const std::vector<std::string> &v) {
    std::string text;
    for (const std::string &s : v) text += (text.empty() ? "" : ", ") + s;
    return text;
}

// What fixes the schedule and the games' rules.
std::string rozdil_zakladu(const Serie &a, const Serie &b) {
    if (a.rozmer != b.rozmer)
        return dvoje("the board size (--size)", std::to_string(a.rozmer), std::to_string(b.rozmer));
    if (a.enginy != b.enginy) return dvoje("the engines", seznam(a.enginy), seznam(b.enginy));
    if (a.druh != b.druh) return "the kind of tournament";
    if (a.her_na_dvojici != b.her_na_dvojici)
        return dvoje("the games per pairing", std::to_string(a.her_na_dvojici),
                     std::to_string(b.her_na_dvojici));
    if (a.zahajeni != b.zahajeni) return "the openings";
    if (a.pravidlo != b.pravidlo)
        return dvoje("the rule", popis(a.pravidlo).jmeno, popis(b.pravidlo).jmeno);
    if (a.pravidlo_zahajeni != b.pravidlo_zahajeni) return "the opening rule";
    if (a.remiza != b.remiza)
        return dvoje("the draw limit (--draw-at)", std::to_string(a.remiza),
                     std::to_string(b.remiza));
    return "";
}

// The engines' settings; a series saved before they were kept has none,
// and matches any.
std::string rozdil_nastaveni(const Serie &a, const Serie &b) {
    if (a.nastaveni.empty() || b.nastaveni.empty() || a.nastaveni == b.nastaveni) return "";
    for (size_t i = 0; i < a.nastaveni.size() && i < b.nastaveni.size(); ++i)
        if (a.nastaveni[i] != b.nastaveni[i])
            return dvoje("the settings of engine " + znacka(static_cast<int>(i)), a.nastaveni[i],
                         b.nastaveni[i]);
    return dvoje("the engines' settings", seznam(a.nastaveni), seznam(b.nastaveni));
}

// A rebuilt engine at the same path is another engine; the same one
// elsewhere is not. A series saved before the contents were kept matches any.
std::string rozdil_otisku(const Serie &a, const Serie &b) {
    if (a.otisky.empty() || b.otisky.empty() || a.otisky == b.otisky) return "";
    for (size_t i = 0; i < a.otisky.size() && i < b.otisky.size(); ++i) {
        if (a.otisky[i] == b.otisky[i]) continue;
        const auto soubor = [&](const Serie &s) {
            return "sha256 " + s.otisky[i].substr(0, 16) +
                   (i < s.soubory.size() ? " (" + s.soubory[i] + ")" : "");
        };
        return dvoje("the content of engine " + znacka(static_cast<int>(i)) + " (" +
                         (i < a.enginy.size() ? a.enginy[i] : "") + ")",
                     soubor(a), soubor(b));
    }
    return dvoje("the engines' contents", seznam(a.otisky), seznam(b.otisky));
}

} // namespace

std::string rozdil_serii(const Serie &a, const Serie &b) {
    for (const auto rozdil : {rozdil_zakladu, rozdil_nastaveni, rozdil_otisku})
        if (std::string text = rozdil(a, b); !text.empty()) return text;
    return "";
}

// A plain series' file stays as it was before the opening rule.
json json_serie(const Serie &serie) {
    json j = zaklad_serie(serie);
    if (serie.pravidlo_zahajeni != PravidloZahajeni::ZADNE)
        j["opening_rule"] = popis(serie.pravidlo_zahajeni).jmeno;
    return j;
}

// Files from before the rule's code say only five or more, or exactly five;
// those from before caro's two codes say "caro" with code 8, which was
// caro with exactly five then: today's 9.
static Pravidlo pravidlo_serie(const json &j, std::string &poznamka) {
    const std::string jmeno = j.at("rule").get<std::string>();
    if (!j.contains("rule_code"))
        return jmeno == "exactly five" ? Pravidlo::PRESNE_PET : Pravidlo::PET_A_VIC;
    const int cislo = j.at("rule_code").get<int>();
    if (cislo == kod(Pravidlo::CARO_S_PRESAHEM) && jmeno == popis(Pravidlo::CARO).jmeno) {
        poznamka = "rule_code 8 with \"caro\" is caro with exactly five as written before codes "
                   "8 and 9 were told apart: read as --rule 9";
        return Pravidlo::CARO;
    }
    const std::optional<Pravidlo> pravidlo = pravidlo_s_kodem(cislo);
    if (!pravidlo) throw std::runtime_error("rule_code " + j.at("rule_code").dump());
    return *pravidlo;
}

Serie serie_z_json(const json &j) {
    try {
        Serie serie;
        serie.enginy = j.at("engines").get<std::vector<std::string>>();
        const std::string druh = j.at("tournament").get<std::string>();
        if (druh != "gauntlet" && druh != "round-robin") throw std::runtime_error("kind " + druh);
        serie.druh = druh == "gauntlet" ? DruhTurnaje::GAUNTLET : DruhTurnaje::KAZDY_S_KAZDYM;
        serie.her_na_dvojici = j.at("games_per_pairing").get<int>();
        serie.pravidlo = pravidlo_serie(j, serie.poznamka);
        // Files from before the opening rule have none.
        const std::string jmeno_zahajeni =
            j.contains("opening_rule") ? j.at("opening_rule").get<std::string>() : "none";
        const std::optional<PravidloZahajeni> vymena = pravidlo_zahajeni_se_jmenem(jmeno_zahajeni);
        if (!vymena) throw std::runtime_error("opening_rule " + jmeno_zahajeni);
        serie.pravidlo_zahajeni = *vymena;
        if (j.contains("engine_settings"))
            serie.nastaveni = j.at("engine_settings").get<std::vector<std::string>>();
        if (j.contains("board_size")) serie.rozmer = j.at("board_size").get<int>();
        if (serie.rozmer < NEJMENSI_ROZMER || serie.rozmer > NEJVETSI_ROZMER)
            throw std::runtime_error("board_size " + std::to_string(serie.rozmer));
        serie.zahajeni = zahajeni_z_json(j, serie.rozmer);
        serie.remiza = serie.rozmer * serie.rozmer;
        if (j.contains("draw_at")) serie.remiza = j.at("draw_at").get<int>();
        if (j.contains("engine_files"))
            for (const json &soubor : j.at("engine_files")) {
                serie.soubory.push_back(soubor.at("path").get<std::string>());
                serie.otisky.push_back(soubor.at("sha256").get<std::string>());
            }
        if (serie.enginy.size() < 2 || serie.her_na_dvojici < 1 ||
            (!serie.nastaveni.empty() && serie.nastaveni.size() != serie.enginy.size()) ||
            (!serie.otisky.empty() && serie.otisky.size() != serie.enginy.size()))
            throw std::runtime_error("too few engines or games");
        return serie;
    } catch (const json::exception &e) {
        throw std::runtime_error(e.what());
    }
}

} // namespace zapas
