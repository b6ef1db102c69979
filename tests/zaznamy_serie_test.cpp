// Results for scripts and organisers: each game's .json beside its record,
// the series a folder belongs to, the summary document and the page.
#include "support.h"

#include "serie/partie.h"

#include "serie/sklad_her.h"
#include "spoustec.h"
#include "vysledky/hlaseni.h"
#include "vysledky/souhrn.h"
#include "vysledky/stranka_souhrnu.h"
#include "zaznamy/zaznamy_serie.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A series of three engines, two games a pairing, from one opening, drawn
// at 20 stones.
zapas::Serie trojice() {
    zapas::Serie serie;
    serie.enginy = {"one", "two <b>", "three"};
    serie.her_na_dvojici = 2;
    serie.zahajeni = {{{10, 10}, {11, 11}}};
    serie.remiza = 20;
    return serie;
}

// The game of the schedule at position p: the opening, then crosses play
// 0,0 1,0 ... and circles 0,5 1,5 ... until the given number of moves, and
// the result as its moves bear it out: a win with no five is the loss of
// the side to move (a move more when the winner was to move; a resignation
// unless another loss is given), and a draw goes on to the series' draw
// limit with no row of five (crosses 0,0 to 3,0, then 0,2 ...; circles
// from 0,5 on in the same way).
zapas::OdehranaHra hra(const zapas::Serie &serie, int p, int tahu, char vitez,
                       zapas::Odpoved::Druh prohra = zapas::Odpoved::TAH) {
    const auto rozvrh =
        zapas::rozpis(serie.druh, static_cast<int>(serie.enginy.size()), serie.her_na_dvojici);
    zapas::OdehranaHra o{rozvrh.at(p), {}};
    o.hra.jmena[0] = serie.enginy[o.partie.krizky];
    o.hra.jmena[1] = serie.enginy[o.partie.kolecka];
    for (const zapas::Pole z : serie.zahajeni[o.partie.zahajeni])
        o.hra.tahy.push_back({z, zapas::na_tahu(o.hra.tahy.size()), 0});
    o.hra.zahajeni = static_cast<int>(o.hra.tahy.size());
    if (vitez == 0) tahu = serie.remiza - o.hra.zahajeni;
    const bool petka = vitez == 'x' && tahu >= 9;
    if (vitez != 0 && !petka && zapas::na_tahu(static_cast<size_t>(o.hra.zahajeni + tahu)) == vitez)
        ++tahu;
    for (int i = 0; i < tahu; ++i) {
        const char strana = zapas::na_tahu(o.hra.tahy.size());
        const int k = i / 2;
        const zapas::Pole pole = vitez == 0
                                     ? zapas::Pole{k % 4, (strana == 'x' ? 0 : 5) + k / 4 * 2}
                                     : zapas::Pole{k, strana == 'x' ? 0 : 5};
        o.hra.tahy.push_back({pole, strana, 10L * i + 1});
    }
    for (const zapas::Tah &t : o.hra.tahy) o.hra.deska[t.pole] = t.strana;
    o.hra.vitez = vitez;
    o.hra.prohra =
        vitez != 0 && !petka && prohra == zapas::Odpoved::TAH ? zapas::Odpoved::VZDAL : prohra;
    o.hra.duvod = "how game " + std::to_string(p + 1) + " ended";
    o.zaznam = p + 1;
    o.zpravy = {{3, "thinking"}, {4, "a \\x1b line"}};
    o.ladeni = {{3, "depth 2"}, {5, "depth 4\nnodes 812"}};
    return o;
}

void stejne(const zapas::OdehranaHra &a, const zapas::OdehranaHra &b) {
    EXPECT_EQ(a.partie.poradi, b.partie.poradi);
    EXPECT_EQ(a.partie.krizky, b.partie.krizky);
    EXPECT_EQ(a.partie.kolecka, b.partie.kolecka);
    EXPECT_EQ(a.partie.zahajeni, b.partie.zahajeni);
    EXPECT_EQ(a.partie.par_her, b.partie.par_her);
    EXPECT_EQ(a.hra.jmena[0], b.hra.jmena[0]);
    EXPECT_EQ(a.hra.jmena[1], b.hra.jmena[1]);
    ASSERT_EQ(a.hra.tahy.size(), b.hra.tahy.size());
    for (size_t i = 0; i < a.hra.tahy.size(); ++i) {
        EXPECT_EQ(a.hra.tahy[i].pole, b.hra.tahy[i].pole);
        EXPECT_EQ(a.hra.tahy[i].ms, b.hra.tahy[i].ms);
    }
    EXPECT_EQ(a.hra.zahajeni, b.hra.zahajeni);
    EXPECT_EQ(a.hra.vitez, b.hra.vitez);
    EXPECT_EQ(a.hra.prohra, b.hra.prohra);
    EXPECT_EQ(a.hra.duvod, b.hra.duvod);
    EXPECT_EQ(a.hra.deska.bunky, b.hra.deska.bunky);
    EXPECT_EQ(a.zpravy, b.zpravy);
    EXPECT_EQ(a.ladeni, b.ladeni);
}

TEST(Results, AGameAndASeriesReadBackAsTheyWereWritten) {
    const zapas::Serie serie = trojice();
    for (const auto &[vitez, prohra] :
         {std::pair{'x', zapas::Odpoved::TAH}, std::pair{'o', zapas::Odpoved::CAS},
          std::pair{'x', zapas::Odpoved::NEPLATNY}, std::pair{'o', zapas::Odpoved::PAD},
          std::pair{'\0', zapas::Odpoved::TAH}}) {
        const zapas::OdehranaHra o = hra(serie, 3, 7, vitez, prohra);
        stejne(zapas::hra_z_json(json::parse(zapas::json_hry(o).dump())), o);
    }
    const json j = zapas::json_hry(hra(serie, 3, 7, 'o', zapas::Odpoved::CAS));
    EXPECT_EQ(j["game"], 4);
    EXPECT_EQ(j["record"], "game-004.psq");
    EXPECT_EQ(j["winner"], "circles");
    EXPECT_EQ(j["loss"], "timeout");
    EXPECT_EQ(j["moves"][2], json::parse("[0,0,1]"));
    EXPECT_TRUE(zapas::serie_z_json(json::parse(zapas::json_serie(serie).dump())) == serie);
    EXPECT_EQ(zapas::jmeno_zaznamu(1), "game-001.psq");
    EXPECT_EQ(zapas::jmeno_zaznamu(12345, ".json"), "game-12345.json");
}

TEST(Results, AFolderGivesBackTheGamesOfItsSeriesAndRefusesStrangers) {
    Adresar adresar;
    const std::string slozka = adresar.cesta();
    const zapas::Serie serie = trojice();
    // Records of earlier runs: the series numbers its games on after them.
    for (const char *jmeno : {"game-001.psq", "game-019.psq", "game-7.psq", "game-x.psq",
                              "game--30.psq", "game-040.txt"})
        zapis_soubor(adresar.soubor(jmeno), "");
    EXPECT_EQ(zapas::dalsi_zaznam(slozka), 20);
    EXPECT_EQ(zapas::zapis_serii(slozka, serie, false), 20);
    EXPECT_TRUE(fs::exists(adresar.soubor("series-020.json")));
    // The series keeps its six numbers: the next series starts at 26.
    EXPECT_EQ(zapas::dalsi_zaznam(slozka), 26);
    EXPECT_EQ(zapas::zapis_serii(slozka, serie, true), 20); // resumed: the same one
    zapas::Serie jina = serie;
    jina.her_na_dvojici = 4;
    EXPECT_EQ(zapas::zapis_serii(slozka, jina, true), 26);   // none like it: a new one
    EXPECT_EQ(zapas::zapis_serii(slozka, serie, false), 38); // not resumed: a new one
    EXPECT_EQ(zapas::zapis_serii(slozka, serie, true), 38);  // the last of its kind
    const std::vector<zapas::UlozenaSerie> vsechny = zapas::serie_ve_slozce(slozka);
    ASSERT_EQ(vsechny.size(), 3u);
    EXPECT_EQ(vsechny[0].prvni, 20);
    EXPECT_TRUE(vsechny[1].serie == jina);
    EXPECT_EQ(vsechny[2].prvni, 38);
    zapis_soubor(adresar.soubor("series-050.json"), "{\"engines\": 3}");
    try {
        zapas::serie_ve_slozce(slozka);
        ADD_FAILURE() << "a malformed series accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()).substr(0, slozka.size() + 18),
                  slozka + "/series-050.json: ");
    }
    fs::remove(adresar.soubor("series-050.json"));

    const auto ulozena = [&](int p) {
        zapas::OdehranaHra o = hra(serie, p, 5, 'x');
        o.zaznam = 20 + p;
        return o;
    };
    for (const int p : {4, 0, 2}) zapas::uloz_hru(slozka, ulozena(p));
    EXPECT_TRUE(fs::exists(adresar.soubor("game-024.json")));
    // Other files do not count: records, half-written files, notes.
    zapis_soubor(adresar.soubor("game-021.psq"), "Piskvorky 20x20, 11:11, 0\n");
    zapis_soubor(adresar.soubor("game-021.json.Ab12Cd"), "{");
    zapis_soubor(adresar.soubor("notes.json"), "{");
    const std::vector<zapas::OdehranaHra> hry = zapas::nacti_hry(slozka, serie, 20);
    ASSERT_EQ(hry.size(), 3u);
    stejne(hry[0], ulozena(0));
    stejne(hry[1], ulozena(2));
    stejne(hry[2], ulozena(4));
    EXPECT_EQ(hry[2].zaznam, 24);

    const auto chyba = [&](const std::string &jmeno, const std::string &obsah) -> std::string {
        Adresar jiny;
        zapis_soubor(jiny.soubor(jmeno), obsah);
        try {
            zapas::nacti_hry(jiny.cesta(), serie, 1);
        } catch (const std::runtime_error &e) {
            return std::string(e.what()).substr(jiny.cesta().size() + 1);
        }
        return "no error";
    };
    zapas::OdehranaHra prohozena = hra(serie, 1, 5, 'x');
    std::swap(prohozena.partie.krizky, prohozena.partie.kolecka);
    EXPECT_EQ(chyba("game-002.json", zapas::json_hry(prohozena).dump()),
              "game-002.json: not the game the schedule has there");
    zapas::OdehranaHra jinde = hra(serie, 1, 5, 'x');
    jinde.hra.tahy[1].pole = {12, 12};
    EXPECT_EQ(chyba("game-002.json", zapas::json_hry(jinde).dump()),
              "game-002.json: not the game the schedule has there");
    EXPECT_EQ(chyba("game-003.json", zapas::json_hry(hra(serie, 1, 5, 'x')).dump()),
              "game-003.json: not a game of this series");
    json mimo = zapas::json_hry(hra(serie, 1, 5, 'x'));
    mimo["game"] = 7;
    EXPECT_EQ(chyba("game-002.json", mimo.dump()), "game-002.json: not a game of this series");
    // Numbers beyond the series' six are other series' games.
    EXPECT_EQ(chyba("game-007.json", "{"), "no error");
    // A document cut short: where it ends, and what should have come.
    EXPECT_EQ(chyba("game-001.json", "{\"game\": 1"),
              "game-001.json: byte 11: unexpected end of input; expected '}'");
    EXPECT_EQ(chyba("game-001.json", "{\"game\": x}"),
              "game-001.json: byte 10: invalid literal; last read: '\"game\": x'");
    EXPECT_EQ(chyba("game-001.json", "{\"game\": 1}").substr(0, 15), "game-001.json: ");
    EXPECT_EQ(chyba("notes.json", "{"), "no error");
    json dvakrat = zapas::json_hry(hra(serie, 0, 5, 'x'));
    dvakrat["moves"][3] = dvakrat["moves"][2];
    EXPECT_EQ(chyba("game-001.json", dvakrat.dump()),
              "game-001.json: move 0,0 is not on an empty cell");
}

// A game read back is judged again from its moves by its series' rule and
// draw limit: a record edited by hand (or written wrong) that its moves do
// not bear out is refused with its file and what disagrees.
TEST(Results, AGamesStatedResultIsJudgedAgainFromItsMoves) {
    zapas::Serie serie = trojice(); // the opening 11,11 12,12; a draw at 20 stones
    const auto kamenu = [](const json &j) { return std::to_string(j.at("moves").size()); };
    // Crosses' five along row 1 with move 11 (the opening's two stones first).
    const json pet = zapas::json_hry(hra(serie, 0, 9, 'x'));
    json bez_konce = pet;
    for (int i = 0; i < 3; ++i) bez_konce["moves"].erase(bez_konce["moves"].size() - 1);
    json po_petce = pet;
    po_petce["moves"].push_back({15, 15, 1});
    const json remiza = zapas::json_hry(hra(serie, 0, 0, 0)); // 20 stones, no five
    json za_mezi = remiza;
    za_mezi["moves"].push_back({15, 15, 1});
    json pred_mezi = remiza;
    pred_mezi["moves"].erase(pred_mezi["moves"].size() - 1);
    // Crosses to move after 6 stones: only they can have lost.
    const json cas = zapas::json_hry(hra(serie, 0, 3, 'o', zapas::Odpoved::CAS));
    ASSERT_EQ(kamenu(cas), "6");
    const auto s = [](json j, const char *klic, const char *hodnota) {
        j[klic] = hodnota;
        return j;
    };
    const auto obe = [&](json j, const char *vitez, const char *prohra) {
        return s(s(std::move(j), "winner", vitez), "loss", prohra);
    };
    const std::string pet_krizku = "crosses have five in a row, but the record says ";
    const std::pair<json, std::string> pripady[] = {
        {pet, ""},
        {s(pet, "winner", "circles"), pet_krizku + "circles won"},
        {s(s(pet, "winner", "circles"), "reason", "circles (two) win with five in a row"),
         pet_krizku + "circles won"},
        {obe(pet, "draw", ""), pet_krizku + "a draw"},
        {s(pet, "loss", "timeout"), pet_krizku + "crosses won (timeout)"},
        {s(pet, "loss", "crash"), pet_krizku + "crosses won (a crash)"},
        {bez_konce, "no five, 8 stones (the draw limit 20), but the record says crosses won with "
                    "five in a row"},
        {obe(bez_konce, "crosses", "timeout"),
         "no five, 8 stones (the draw limit 20) and crosses to move, so only they can have lost, "
         "but the record says crosses won (timeout)"},
        {po_petce, "move 12 comes after five in a row"},
        {remiza, ""},
        {obe(remiza, "crosses", "illegal"),
         "the board holds 20 stones, the draw limit, with no five, but the record says crosses "
         "won (an illegal answer)"},
        {za_mezi, "move 21 comes after the draw limit of 20 stones"},
        {pred_mezi, "no five, 19 stones (the draw limit 20), but the record says a draw"},
        {cas, ""},
        {obe(cas, "circles", "illegal"), ""},
        {obe(cas, "crosses", "timeout"),
         "no five, 6 stones (the draw limit 20) and crosses to move, so only they can have lost, "
         "but the record says crosses won (timeout)"},
        {obe(cas, "draw", ""), "no five, 6 stones (the draw limit 20), but the record says a draw"},
    };
    for (const auto &[j, rozpor] : pripady) {
        SCOPED_TRACE(j.dump());
        Adresar adresar;
        zapis_soubor(adresar.soubor("game-001.json"), j.dump());
        try {
            zapas::nacti_hry(adresar.cesta(), serie, 1);
            EXPECT_EQ(rozpor, "");
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(e.what(), adresar.soubor("game-001.json") +
                                    ": the result disagrees with the moves: " + rozpor);
        }
    }
    // An opening of more stones than the draw limit is set whole, and the
    // game is a draw at once.
    {
        zapas::Serie mala = serie;
        mala.remiza = 1;
        Adresar adresar;
        json jen_zahajeni = pet; // its two opening stones alone
        while (jen_zahajeni["moves"].size() > 2)
            jen_zahajeni["moves"].erase(jen_zahajeni["moves"].size() - 1);
        zapis_soubor(adresar.soubor("game-001.json"), obe(jen_zahajeni, "draw", "").dump());
        EXPECT_EQ(zapas::nacti_hry(adresar.cesta(), mala, 1).size(), 1u);
    }
    // By the series' rule: six in a row is no five where exactly five wins.
    json sest = pet;
    sest["moves"][10] = {5, 0, 1}; // crosses' fifth stone one further: 0-3 and 5 on row 1
    sest["moves"].push_back({9, 9, 1});
    sest["moves"].push_back({4, 0, 1}); // fills the gap: six
    serie.pravidlo = zapas::Pravidlo::PRESNE_PET;
    Adresar adresar;
    zapis_soubor(adresar.soubor("game-001.json"), sest.dump());
    EXPECT_THROW(zapas::nacti_hry(adresar.cesta(), serie, 1), std::runtime_error);
    serie.pravidlo = zapas::Pravidlo::PET_A_VIC;
    EXPECT_EQ(zapas::nacti_hry(adresar.cesta(), serie, 1).size(), 1u);
}

// A swap2 series is another series than the same one without it, and its
// games may have the schedule's colours the other way round, with the
// exchange's three to six stones as the opening; a plain series' may not.
// A long series' file names its random openings by their seed, and a
// file's list once with how many are taken from it in turn: a share carries
// a few bytes, not an opening for every two games of the whole. A file that
// lists every opening, as they were written before, is the same series.
TEST(Results, ASeriesFileNamesItsOpeningsBySeedOrTheListTakenInTurn) {
    zapas::Serie nahodna = trojice();
    nahodna.her_na_dvojici = 200000;
    nahodna.zahajeni = zapas::ZahajeniSerie::nahodna(4, 7, 100000, 20);
    const json j = zapas::json_serie(nahodna);
    EXPECT_FALSE(j.contains("openings"));
    EXPECT_EQ(j["openings_random"], json::parse(R"({"stones": 4, "seed": 7, "count": 100000})"));
    EXPECT_LT(j.dump().size(), 400u);
    const zapas::Serie zpet = zapas::serie_z_json(json::parse(j.dump()));
    EXPECT_TRUE(zpet == nahodna);
    ASSERT_EQ(zpet.zahajeni.size(), 100000u);
    for (const size_t k : {size_t{0}, size_t{1}, size_t{99999}})
        EXPECT_EQ(zpet.zahajeni.at(k), zapas::nahodne_zahajeni(4, 7, k, 20)) << k;
    EXPECT_THROW(zpet.zahajeni.at(100000), std::out_of_range);

    // The same openings listed one by one are the same series; other
    // openings are another one, and the difference says so.
    zapas::Serie vypsana = trojice();
    vypsana.her_na_dvojici = 6;
    vypsana.zahajeni = zapas::ZahajeniSerie::nahodna(3, 5, 3, 20);
    json stara = zapas::json_serie(vypsana);
    stara.erase("openings_random");
    stara["openings"] = json::array();
    for (uint64_t k = 0; k < 3; ++k)
        stara["openings"].push_back(zapas::json_zahajeni(zapas::nahodne_zahajeni(3, 5, k, 20)));
    EXPECT_TRUE(zapas::serie_z_json(stara) == vypsana);
    stara["openings"][2] = json::parse("[[1, 1], [2, 2], [3, 4]]");
    EXPECT_FALSE(zapas::serie_z_json(stara) == vypsana);
    EXPECT_EQ(zapas::rozdil_serii(zapas::serie_z_json(stara), vypsana), "the openings");
    zapas::Serie jine_seminko = vypsana;
    jine_seminko.zahajeni = zapas::ZahajeniSerie::nahodna(3, 6, 3, 20);
    EXPECT_FALSE(jine_seminko == vypsana);

    // Two openings of a file for five pairs of games: a, b, a, b, a.
    const zapas::Zahajeni a = {{10, 10}}, b = {{3, 4}, {5, 6}};
    zapas::Serie v_kruhu = trojice();
    v_kruhu.her_na_dvojici = 10;
    v_kruhu.zahajeni = zapas::ZahajeniSerie::v_kruhu({a, b}, 5);
    const json k = zapas::json_serie(v_kruhu);
    EXPECT_EQ(k["openings"], json::parse("[[[10, 10]], [[3, 4], [5, 6]]]"));
    EXPECT_EQ(k["openings_count"], 5);
    const zapas::Serie kruh = zapas::serie_z_json(json::parse(k.dump()));
    EXPECT_TRUE(kruh == v_kruhu);
    const std::vector<zapas::Zahajeni> vsechna(kruh.zahajeni.begin(), kruh.zahajeni.end());
    EXPECT_EQ(vsechna, (std::vector<zapas::Zahajeni>{a, b, a, b, a}));
    zapas::Serie vsech_pet = trojice();
    vsech_pet.her_na_dvojici = 10;
    vsech_pet.zahajeni = {a, b, a, b, a};
    EXPECT_TRUE(vsech_pet == v_kruhu) << "the list written out in full";
}

TEST(Results, ASwap2SeriesIsItsOwnAndItsGamesColoursAreTheExchanges) {
    Adresar adresar;
    const std::string slozka = adresar.cesta();
    zapas::Serie prosta = trojice();
    prosta.zahajeni = {{}};
    zapas::Serie swap2 = prosta;
    swap2.pravidlo_zahajeni = zapas::PravidloZahajeni::SWAP2;
    EXPECT_FALSE(swap2 == prosta);
    const json j = zapas::json_serie(swap2);
    EXPECT_EQ(j["opening_rule"], "swap2");
    EXPECT_FALSE(zapas::json_serie(prosta).contains("opening_rule"))
        << "a plain series' file as before";
    EXPECT_TRUE(zapas::serie_z_json(json::parse(j.dump())) == swap2);
    json nazvana = zapas::json_serie(prosta);
    nazvana["opening_rule"] = "none";
    EXPECT_TRUE(zapas::serie_z_json(nazvana) == prosta);
    json divna = j;
    divna["opening_rule"] = "swap5";
    EXPECT_THROW(zapas::serie_z_json(divna), std::runtime_error);
    EXPECT_EQ(zapas::zapis_serii(slozka, prosta, true), 1);
    EXPECT_EQ(zapas::zapis_serii(slozka, swap2, true), 7) << "not resumed from the plain one";

    // Game 2 of the schedule: the exchange gave its circles crosses, with
    // four stones of its own.
    zapas::OdehranaHra o = hra(prosta, 1, 5, 'x');
    std::swap(o.partie.krizky, o.partie.kolecka);
    std::swap(o.hra.jmena[0], o.hra.jmena[1]);
    for (const zapas::Pole p : {zapas::Pole{7, 9}, {11, 11}, {12, 13}, {11, 13}}) {
        const char strana = zapas::na_tahu(o.hra.tahy.size());
        o.hra.tahy.insert(o.hra.tahy.begin() + o.hra.zahajeni, {p, strana, 0});
        ++o.hra.zahajeni;
    }
    // The moves after it keep alternating from crosses.
    for (size_t i = 0; i < o.hra.tahy.size(); ++i) o.hra.tahy[i].strana = zapas::na_tahu(i);
    o.hra.deska = {};
    for (const zapas::Tah &t : o.hra.tahy) o.hra.deska[t.pole] = t.strana;
    o.hra.vymena = "two proposed 7,9 11,11 12,13; one stayed white with 11,13";
    o.zaznam = 8;
    zapas::uloz_hru(slozka, o);
    const std::vector<zapas::OdehranaHra> hry = zapas::nacti_hry(slozka, swap2, 7);
    ASSERT_EQ(hry.size(), 1u);
    stejne(hry[0], o);
    EXPECT_EQ(hry[0].hra.vymena, o.hra.vymena);
    Adresar jiny;
    o.zaznam = 2;
    zapas::uloz_hru(jiny.cesta(), o);
    EXPECT_THROW(zapas::nacti_hry(jiny.cesta(), prosta, 1), std::runtime_error)
        << "a plain series' game has the schedule's colours and opening";
}

// A swap2 game lost at the exchange's first answer holds no stone: it is a
// game of its series all the same, read back on --resume and --merge.
TEST(Results, ASwap2GameLostAtItsFirstAnswerReadsBackWithNoStones) {
    Adresar adresar;
    zapas::Serie swap2 = trojice();
    swap2.zahajeni = {{}};
    swap2.pravidlo_zahajeni = zapas::PravidloZahajeni::SWAP2;
    zapas::OdehranaHra o = hra(swap2, 0, 0, 'o', zapas::Odpoved::NEPLATNY);
    o.hra.duvod = "crosses (one) lose in the swap2 exchange: answered SWAP where it must place "
                  "three stones";
    ASSERT_EQ(o.hra.zahajeni, 0);
    zapas::uloz_hru(adresar.cesta(), o);
    const std::vector<zapas::OdehranaHra> hry = zapas::nacti_hry(adresar.cesta(), swap2, 1);
    ASSERT_EQ(hry.size(), 1u);
    stejne(hry[0], o);
    EXPECT_EQ(hry[0].hra.duvod, o.hra.duvod);
}

TEST(Results, TheSummaryAndThePageHoldTheTablesAndLinkEveryRecord) {
    const zapas::Serie serie = trojice();
    // A beats B twice; A and C draw once, then C wins when A runs out of time.
    const std::vector<zapas::OdehranaHra> hry = {hra(serie, 0, 9, 'x'), hra(serie, 1, 6, 'o'),
                                                 hra(serie, 2, 4, 0),
                                                 hra(serie, 3, 4, 'x', zapas::Odpoved::CAS)};
    zapas::Souhrn souhrn = zapas::souhrn_her(serie, hry);
    souhrn.her_celkem = 6;
    const json j = json::parse(zapas::json_souhrnu(souhrn));
    EXPECT_EQ(j["games_scheduled"], 6);
    EXPECT_EQ(j["games_played"], 4);
    ASSERT_EQ(j["engines"].size(), 3u);
    EXPECT_EQ(j["engines"][0]["label"], "A");
    EXPECT_EQ(j["engines"][0]["wins"], 2);
    EXPECT_EQ(j["engines"][0]["draws"], 1);
    EXPECT_EQ(j["engines"][0]["losses"], 1);
    EXPECT_EQ(j["engines"][0]["timeouts"], 1);
    EXPECT_EQ(j["engines"][0]["points"], 2.5);
    // Joint ratings: B lost its only games, so the field splits in two: A
    // and C, who scored against each other, are group 1, rated between
    // themselves (A's quarter of the points against C is 400 log10 3 below
    // it, and they average 0); B alone is group 2, at 0 within it.
    EXPECT_EQ(j["rating"], json::parse(R"({"model": "joint", "anchor": "average", "groups": [
        {"group": 1, "engines": ["A", "C"], "took_every_point_from": [2],
         "lost_every_point_to": []},
        {"group": 2, "engines": ["B"], "took_every_point_from": [],
         "lost_every_point_to": [1]}]})"));
    EXPECT_NEAR(j["engines"][0]["elo"].get<double>(), -200 * std::log10(3.0), 1e-6);
    EXPECT_NEAR(j["engines"][2]["elo"].get<double>(), 200 * std::log10(3.0), 1e-6);
    EXPECT_EQ(j["engines"][1]["elo"], 0);
    EXPECT_EQ(j["engines"][1]["elo_high"], 0);
    for (const int g : {0, 1, 2}) EXPECT_EQ(j["engines"][g]["group"], g == 1 ? 2 : 1) << g;
    // Each pairing with its pairs by the lower engine's points: A-B one
    // pair won twice, A-C one pair of a draw and a loss.
    EXPECT_EQ(j["pairings"], json::parse(R"([
        {"a": "A", "b": "B", "wins": 2, "draws": 0, "losses": 0, "pentanomial": [0, 0, 0, 0, 1]},
        {"a": "A", "b": "C", "wins": 0, "draws": 1, "losses": 1, "pentanomial": [0, 1, 0, 0, 0]}])"));
    EXPECT_EQ(j["crosstable"][0][1], json::parse("[2,0,0]"));
    EXPECT_EQ(j["crosstable"][2][0], json::parse("[1,1,0]"));
    EXPECT_EQ(j["games"][3]["loss"], "timeout");
    EXPECT_FALSE(j.contains("sprt"));
    EXPECT_FALSE(j.contains("likelihood_of_superiority"));

    const std::string stranka = zapas::html_souhrnu(souhrn, "records/");
    for (const char *kus :
         {"<a href=\"records/game-001.psq\">1</a>", "<a href=\"records/game-004.psq\">4</a>",
          "<td class=n>B: two &lt;b&gt;</td>", "<td>2-0-0</td>", "<td>1-1-0</td>",
          "<td>&frac12;-&frac12;</td>", "how game 4 ended", "<h1>4 of 6 games</h1>"})
        EXPECT_NE(stranka.find(kus), std::string::npos) << kus << "\n" << stranka;
    EXPECT_EQ(stranka.find("<b>"), std::string::npos);
    EXPECT_EQ(zapas::html_souhrnu(souhrn, "").find("<a href"), std::string::npos);
    // The page draws the same joint ratings: A at -200 log10 3 = -95.4243,
    // C at +95.4243, B at 0 in its own group; the engine table names each
    // engine's group.
    for (const char *kus :
         {"data-elo=\"-95.4243\"", "data-elo=\"0.0000\"", "data-elo=\"95.4243\"",
          "<th class=n>group</th>",
          "<td class=n>group 1 of 2: above group 2, having taken every point against it</td>",
          "<td class=n>group 2 of 2: below group 1, which took every point against it</td>",
          "Each engine's joint rating within its group (ratings of two groups do not compare), "
          "each group averaging 0"})
        EXPECT_NE(stranka.find(kus), std::string::npos) << kus;

    // Two engines: the likelihood of superiority and the test's verdict.
    zapas::Serie dvou = serie;
    dvou.enginy.pop_back();
    const std::vector<zapas::OdehranaHra> hry_dvou = {hra(dvou, 0, 9, 'x'), hra(dvou, 1, 9, 'o')};
    zapas::Souhrn dva = zapas::souhrn_her(dvou, hry_dvou);
    dva.sprt = {{0, 50, 0.05, 0.05}, zapas::sprt({0, 50}, zapas::dvojice(hry_dvou))};
    const json d = json::parse(zapas::json_souhrnu(dva));
    // A won 2, lost 0: 1/2 (1 + erf((2 - 0) / sqrt(2 * 2))) = 1/2 (1 + erf 1).
    EXPECT_NEAR(d["likelihood_of_superiority"].get<double>(), 0.9213503964748574, 1e-12);
    // One pair, won: the counts 0.001, 0.001, 0.001, 0.001, 1 of pairs
    // scoring 0, 1/4 ... 1. Fitted to the mean 1/2 (Elo 0) they are p0 =
    // 0.497845, 0.001988, 0.000996, 0.000664, 0.498507; to the mean
    // 1/(1 + 10^(-50/400)) = 0.571463 (Elo 50), p1 = 0.426076, 0.002270,
    // 0.001138, 0.000759, 0.569757 (the distribution of the largest
    // likelihood with that mean, worked in 40 digits with mpmath). The ratio
    // sum n ln(p1/p0) = -0.000156 + 0.000133 + 0.000133 + 0.000133 + 0.133593
    // = 0.1338369462239125; the bounds ln(0.05/0.95) and ln(0.95/0.05) =
    // -+2.9444389791664405 are far: go on.
    EXPECT_NEAR(d["sprt"]["llr"].get<double>(), 0.1338369462239125, 1e-9);
    EXPECT_EQ(d["sprt"]["verdict"], "continue");
    EXPECT_NEAR(d["sprt"]["lower_bound"].get<double>(), -2.9444389791664405, 1e-12);
    EXPECT_NEAR(d["sprt"]["upper_bound"].get<double>(), 2.9444389791664405, 1e-12);
    EXPECT_EQ(d["sprt"]["model"], "logistic");
    EXPECT_FALSE(d["sprt"].contains("llr_at_decision"));
    // One pair, both games A's: an infinite Elo and nElo (null) from it.
    EXPECT_EQ(d["rating"]["model"], "pairs");
    EXPECT_EQ(d["rating"]["pairs"], 1);
    EXPECT_EQ(d["rating"]["pentanomial"], json::parse("[0, 0, 0, 0, 1]"));
    EXPECT_TRUE(d["rating"]["nelo"].is_null());
    EXPECT_TRUE(d["engines"][0]["elo"].is_null());
    EXPECT_NE(zapas::html_souhrnu(dva, "").find("likelihood of superiority of A over B: 92.1 %"),
              std::string::npos);
}

// A round robin of two strong engines and two weak ones that take no point
// from them: the summary shows two groups, each rated on its own. Four games
// a pairing, two openings. A and B win with crosses, so each pair between
// them is a win and a loss (no spread); A and B win every game against C
// and D; C wins both games of the first opening against D and the crosses
// win the second: 3 of 4 points, 0.75, so C is 200 log10 3 = 95.4 above the
// group's average and D as far below. Its pairs of 2 and 1 points lie 0.5
// either side of the expected 1.5: the difference's standard error is
// sqrt(2 0.5^2 c^2) / (c^2 4 0.75 0.25), c = ln 10 / 400, each engine's
// half of it, 1.96 of which is 160.5.
TEST(Results, AFieldSplitIntoGroupsShowsEachGroupRatedOnItsOwn) {
    zapas::Serie serie;
    serie.enginy = {"strong", "bridge", "weak", "random"};
    serie.her_na_dvojici = 4;
    serie.zahajeni = {{{10, 10}, {11, 11}}, {{3, 3}, {4, 4}}};
    const auto rozvrh = zapas::rozpis(serie.druh, 4, 4);
    std::vector<zapas::OdehranaHra> hry;
    for (const zapas::MistoRozvrhu &m : rozvrh) {
        const int x = m.krizky, o = m.kolecka, nizsi = std::min(x, o), vyssi = std::max(x, o);
        char vitez = 'x';
        if (nizsi < 2 && vyssi >= 2) vitez = x < 2 ? 'x' : 'o';
        if (nizsi == 2 && vyssi == 3 && m.zahajeni == 0) vitez = x == 2 ? 'x' : 'o';
        hry.push_back(hra(serie, m.poradi, 9, vitez));
    }
    zapas::Souhrn souhrn = zapas::souhrn_her(serie, hry);
    souhrn.her_celkem = static_cast<int>(rozvrh.size());

    const json j = json::parse(zapas::json_souhrnu(souhrn));
    const double polovina = 95.42425094393249, sirka = 160.50410223031432;
    const double elo[] = {0, 0, polovina, -polovina};
    const double pul[] = {0, 0, sirka, sirka};
    for (int i = 0; i < 4; ++i) {
        const json &e = j["engines"][i];
        EXPECT_EQ(e["group"], i < 2 ? 1 : 2) << i;
        EXPECT_NEAR(e["elo"].get<double>(), elo[i], 1e-6) << i;
        EXPECT_NEAR(e["elo_high"].get<double>(), elo[i] + pul[i], 1e-6) << i;
        EXPECT_NEAR(e["elo_low"].get<double>(), elo[i] - pul[i], 1e-6) << i;
    }
    EXPECT_EQ(j["rating"], json::parse(R"({"model": "joint", "anchor": "average", "groups": [
        {"group": 1, "engines": ["A", "B"], "took_every_point_from": [2],
         "lost_every_point_to": []},
         {"group": 2, "engines": ["C", "D"], "took_every_point_from": [],
         "lost_every_point_to": [1]}]})"));

    // The printed summary: the rating table group by group under a heading
    // each, and the note that says what the ratings are.
    char *buffer = nullptr;
    size_t delka = 0;
    std::FILE *kam = open_memstream(&buffer, &delka);
    ASSERT_NE(kam, nullptr);
    zapas::vypis_souhrn(kam, souhrn);
    std::fclose(kam);
    const std::string vypis(buffer, delka);
    std::free(buffer);
    const std::string tabulka =
        "\n| engine                   |    score | score % |     elo |  elo, 95 % interval |\n"
        "|--------------------------|----------|---------|---------|---------------------|\n"
        "| group 1 of 2: above group 2, having taken every point against it              |\n"
        "| A: strong                |    10/12 |    83.3 |    +0.0 |        +0.0 to +0.0 |\n"
        "| B: bridge                |    10/12 |    83.3 |    +0.0 |        +0.0 to +0.0 |\n"
        "| group 2 of 2: below group 1, which took every point against it                |\n"
        "| C: weak                  |     3/12 |    25.0 |   +95.4 |     -65.1 to +255.9 |\n"
        "| D: random                |     1/12 |     8.3 |   -95.4 |     -255.9 to +65.1 |\n"
        "elo: joint maximum-likelihood ratings over all games (Bradley-Terry, a draw half a win "
        "and half a loss), within each of 2 groups of engines that scored against each other "
        "both ways round (between two groups that met, one took every point): each group "
        "averaging 0; ratings of two groups do not compare; intervals from the pairs of games\n";
    EXPECT_NE(vypis.find(tabulka), std::string::npos) << vypis;

    // The ranked score: the top group first, each under its heading.
    const std::string skore = zapas::skore_serie(serie, souhrn.soucty, std::nullopt);
    std::vector<std::string> radky;
    std::istringstream cteni(skore);
    for (std::string r; std::getline(cteni, r);) radky.push_back(r);
    ASSERT_EQ(radky.size(), 7u) << skore;
    EXPECT_EQ(radky[1], "group 1 of 2: above group 2, having taken every point against it");
    EXPECT_EQ(radky[4], "group 2 of 2: below group 1, which took every point against it");
    const char *jmena[] = {"strong", "bridge", "weak", "random"};
    const int radek_enginu[] = {2, 3, 5, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(radky[radek_enginu[i]].substr(0, 4 + 1 + std::strlen(jmena[i])),
                  std::string(3, ' ') + std::to_string(i + 1) + " " + jmena[i])
            << skore;
    EXPECT_NE(radky[5].find("   95.4   160.5 "), std::string::npos) << radky[5];
}

TEST(Results, TheSummaryWrittenAGameAtATimeIsTheWholeDocumentsOwnLayout) {
    zapas::Serie serie = trojice();
    // A name holding what the games' place in the document looks like, and
    // openings beyond the one played, one of them empty.
    serie.enginy[2] = "three\n \"games\": []\n  \"openings\": []";
    serie.zahajeni.push_back({});
    serie.zahajeni.push_back({{1, 2}, {3, 4}, {5, 6}});
    std::vector<zapas::OdehranaHra> hry = {hra(serie, 0, 9, 'x'), hra(serie, 1, 6, 'o'),
                                           hra(serie, 2, 4, 0), hra(serie, 5, 3, 'o')};
    hry[2].hra.duvod = "a line\nend, a \"quote\" and a byte \xff";
    hry[3].zpravy.clear();
    for (const size_t her : {0u, 1u, 4u}) {
        SCOPED_TRACE(her);
        const std::vector<zapas::OdehranaHra> tyto(hry.begin(), hry.begin() + her);
        zapas::Souhrn souhrn = zapas::souhrn_her(serie, tyto);
        souhrn.her_celkem = 6;
        if (her == 4) souhrn.sprt = {{0, 50, 0.05, 0.05}, zapas::sprt({0, 50}, {})};
        const std::string text = zapas::json_souhrnu(souhrn);
        // The library's layout of the same document: one space a level.
        const json j = json::parse(text);
        EXPECT_EQ(text, j.dump(1, ' ', false, json::error_handler_t::replace) + "\n");
        ASSERT_EQ(j["games"].size(), her);
        EXPECT_EQ(j["games_played"], her);
        EXPECT_EQ(j["series"]["engines"][2], "three\n \"games\": []\n  \"openings\": []");
        EXPECT_EQ(j["series"]["openings"],
                  json::parse("[[[10,10],[11,11]],[],[[1,2],[3,4],[5,6]]]"));
        for (size_t i = 0; i < her; ++i) {
            EXPECT_EQ(j["games"][i]["game"], tyto[i].partie.poradi + 1);
            zapas::OdehranaHra cekana = tyto[i];
            // A byte that is no UTF-8 is written as U+FFFD.
            if (i == 2) cekana.hra.duvod = "a line\nend, a \"quote\" and a byte \xef\xbf\xbd";
            stejne(zapas::hra_z_json(j["games"][i]), cekana);
        }
    }
}

TEST(Results, AStoreGivesItsGamesBackInScheduleOrderFromItsFoldersAndItsOwnFile) {
    Adresar adresar;
    const zapas::Serie serie = trojice();
    const std::string slozka = adresar.soubor("records");
    fs::create_directories(slozka);
    const std::string vlastni = adresar.soubor("work");
    fs::create_directories(vlastni);
    std::vector<zapas::OdehranaHra> hry;
    for (int p = 0; p < 6; ++p) hry.push_back(hra(serie, p, 3 + p, p % 2 ? 'o' : 'x'));
    {
        zapas::SkladHer sklad(serie);
        sklad.otevri(vlastni);
        // Its own file is gone from the folder at once, whatever comes.
        EXPECT_TRUE(fs::is_empty(vlastni));
        // Games 2 and 3 saved as records 2 and 3 of a series from record
        // 1 on; 4, 1 and 6 kept, finishing out of order; 5 never played.
        const int zdroj = sklad.slozka(slozka, 1);
        for (const int p : {1, 2}) {
            zapas::uloz_hru(slozka, hry[p]);
            sklad.ulozena(p, zdroj);
        }
        for (const int p : {3, 0, 5}) {
            hry[p].zaznam = 0;
            sklad.pridej(hry[p]);
        }
        EXPECT_EQ(sklad.pocet(), 5);
        EXPECT_TRUE(sklad.ma(5));
        EXPECT_FALSE(sklad.ma(4));
        EXPECT_FALSE(sklad.ma(6));
        EXPECT_EQ(sklad.slozka_hry(2), slozka);
        EXPECT_EQ(sklad.slozka_hry(3), "");
        EXPECT_THROW(sklad.hra(4), std::runtime_error);
        zapas::SkladHer presunuty = std::move(sklad);
        std::vector<int> poradi;
        presunuty.projdi([&](const zapas::OdehranaHra &o) {
            poradi.push_back(o.partie.poradi);
            stejne(o, hry.at(static_cast<size_t>(o.partie.poradi)));
            EXPECT_EQ(o.zaznam, hry.at(static_cast<size_t>(o.partie.poradi)).zaznam);
        });
        EXPECT_EQ(poradi, (std::vector<int>{0, 1, 2, 3, 5}));
    }
    EXPECT_TRUE(fs::is_empty(vlastni));
}

TEST(Results, WholeFileWritesLeaveNothingHalfDone) {
    Adresar adresar;
    spoustec::zapis_cely(adresar.soubor("a.json"), "{}\n");
    EXPECT_EQ(precti_soubor(adresar.soubor("a.json")), "{}\n");
    spoustec::zapis_cely(adresar.soubor("a.json"), "[]\n");
    EXPECT_EQ(precti_soubor(adresar.soubor("a.json")), "[]\n");
    EXPECT_THROW(spoustec::zapis_cely(adresar.soubor("missing/a.json"), "{}"), std::runtime_error);
    // A write that fails half way leaves the file as it was.
    EXPECT_THROW(spoustec::zapis_cely(adresar.soubor("a.json"),
                                      [](std::ostream &kam) {
                                          kam << std::string(200000, '[');
                                          throw std::runtime_error("a game does not read");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(precti_soubor(adresar.soubor("a.json")), "[]\n");
    spoustec::zapis_cely(adresar.soubor("b.json"), [](std::ostream &kam) {
        for (int i = 0; i < 100000; ++i) kam << i << '\n';
    });
    EXPECT_EQ(fs::file_size(adresar.soubor("b.json")), 588890u);
    int souboru = 0;
    for ([[maybe_unused]] const auto &polozka : fs::directory_iterator(adresar.cesta())) ++souboru;
    EXPECT_EQ(souboru, 2);
}

TEST(Results, AFifoOrADeviceIsWrittenIntoNeverReplaced) {
    // --json /dev/stdout, or a FIFO a reader waits on: the text goes through,
    // and the name keeps what it was (a device takes the same way, unseen
    // here, where replacing one by mistake would harm the machine).
    Adresar adresar;
    const std::string fifo = adresar.soubor("results.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there first, without blocking: the writer then opens
    // the FIFO at once, and a FIFO replaced would leave it no writer at all.
    const int ctenar = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(ctenar, 0);
    spoustec::zapis_cely(fifo, "{\"games\": []}\n");
    std::string precteno;
    char blok[256];
    for (ssize_t n; (n = read(ctenar, blok, sizeof blok)) > 0;)
        precteno.append(blok, static_cast<size_t>(n));
    close(ctenar);
    EXPECT_EQ(precteno, "{\"games\": []}\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    int souboru = 0;
    for ([[maybe_unused]] const auto &polozka : fs::directory_iterator(adresar.cesta())) ++souboru;
    EXPECT_EQ(souboru, 1);
}

// The page (--html): the series' settings first, every game's moves for the
// board it is stepped through on, the test's ratio after each game for its
// image, the ratings for theirs, and nothing it would have to fetch.

// The value of attribute jmeno of every element of the page that has it, in
// order (the page's script, which draws such elements, left out).
std::vector<std::string> atributy(const std::string &stranka, const std::string &jmeno) {
    std::vector<std::string> hodnoty;
    const std::regex vzor(" " + jmeno + "=\"([^\"]*)\"");
    const auto konec = stranka.begin() + static_cast<long>(stranka.find("<script>"));
    for (auto i = std::sregex_iterator(stranka.begin(), konec, vzor); i != std::sregex_iterator();
         ++i)
        hodnoty.push_back((*i)[1]);
    return hodnoty;
}

std::string ctyri_mista(double cislo) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", cislo);
    return text;
}

// Two engines with their settings, two openings, four games on each pairing,
// a draw at 200 stones. In schedule order the first opening's two games are
// both won by crosses, the second's both by engine one.
struct ResultsPage : ::testing::Test {
    static zapas::Serie dvou() {
        zapas::Serie serie = trojice();
        serie.enginy.pop_back();
        serie.enginy[1] = "two <i>";
        serie.her_na_dvojici = 4;
        serie.zahajeni.push_back({{5, 5}});
        serie.nastaveni = {"proto=file tc=0/5000+0ms tolerance=0 memory=0",
                           "proto=pipe tc=60000/0+500ms tolerance=0 memory=64"};
        serie.remiza = 200;
        serie.otisky = {std::string(64, 'a'), std::string(64, 'b')};
        serie.soubory = {"/opt/one", "/opt/two"};
        return serie;
    }
    zapas::Serie serie = dvou();
    std::vector<zapas::OdehranaHra> hry = {hra(serie, 0, 3, 'x'), hra(serie, 1, 1, 'x'),
                                           hra(serie, 2, 2, 'x'), hra(serie, 3, 0, 'o')};
    zapas::Souhrn souhrn = zapas::souhrn_her(serie, hry);
    void SetUp() override { souhrn.her_celkem = 8; }
};

TEST_F(ResultsPage, TheSettingsOfTheSeriesOpenIt) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    const size_t nastaveni = stranka.find("<h2>Settings</h2>");
    ASSERT_NE(nastaveni, std::string::npos) << stranka;
    EXPECT_EQ(stranka.find("<h2>"), nastaveni);
    for (const char *kus :
         {"<td class=n>A</td><td class=n>one</td><td class=n><code>proto=file tc=0/5000+0ms "
          "tolerance=0 memory=0</code></td>",
          "<td class=n>B</td><td class=n>two &lt;i&gt;</td><td class=n><code>proto=pipe "
          "tc=60000/0+500ms tolerance=0 memory=64</code></td><td "
          "class=n><code>/opt/two</code><br><code>"
          "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb</code></td>",
          "<th>tournament</th><td>round-robin, 4 games per pairing, 8 games scheduled</td>",
          "<th>board</th><td>20 &times; 20</td>", "<th>rule</th><td>five or more</td>",
          "<th>opening rule</th><td>none", "<th>draw limit</th><td>a draw at 200 stones</td>",
          "<th>openings</th><td>2<details>", "<li>10,10 11,11</li><li>5,5</li>"})
        EXPECT_NE(stranka.find(kus), std::string::npos) << kus;
    EXPECT_EQ(stranka.find("<i>"), std::string::npos);
    EXPECT_EQ(stranka.find("<th>test</th>"), std::string::npos);

    // A series of older files without the settings, a swap2 series, a full board.
    zapas::Serie stara = serie;
    stara.nastaveni.clear();
    stara.otisky.clear();
    stara.soubory.clear();
    stara.pravidlo_zahajeni = zapas::PravidloZahajeni::SWAP2;
    stara.rozmer = 15;
    stara.remiza = 225;
    const std::string druha = zapas::html_souhrnu(zapas::souhrn_her(stara, hry), "");
    for (const char *kus :
         {"<td class=n>one</td><td class=n>not recorded</td></tr>",
          "<th>opening rule</th><td>swap2</td>", "<th>draw limit</th><td>a full board</td>",
          "<th>board</th><td>15 &times; 15</td>", "data-rozmer=\"15\""})
        EXPECT_NE(druha.find(kus), std::string::npos) << kus;
    // The page's script marks a win by the series' rule, which the board carries.
    EXPECT_NE(stranka.find("data-pravidlo=\"0\""), std::string::npos);
    stara.pravidlo = zapas::Pravidlo::CARO;
    const std::string caro = zapas::html_souhrnu(zapas::souhrn_her(stara, hry), "");
    EXPECT_NE(caro.find("<th>rule</th><td>caro</td>"), std::string::npos);
    EXPECT_NE(caro.find("data-rozmer=\"15\" data-pravidlo=\"9\""), std::string::npos);
}

TEST_F(ResultsPage, EveryGameCarriesItsMovesTwoLettersAMove) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    // The opening's stones first (10,10 is "kk", 11,11 "ll"), then crosses
    // on 0,0 1,0 ... and circles on 0,5 1,5 ...
    EXPECT_EQ(atributy(stranka, "data-tahy"),
              (std::vector<std::string>{"kkllaaafba", "kkllaa", "ffafaa", "ffaf"}));
    EXPECT_EQ(atributy(stranka, "data-zahajeni"), (std::vector<std::string>{"2", "2", "1", "1"}));
    EXPECT_EQ(atributy(stranka, "data-hra"), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(atributy(stranka, "data-llr"), std::vector<std::string>{}) << "no test, no ratio";
    EXPECT_EQ(stranka.find("id=\"graf-llr\""), std::string::npos);
}

TEST_F(ResultsPage, TheRatioAfterEachGameEndsAtTheVerdictsAndItsBoundsAreTheTests) {
    const zapas::Sprt test{0, 50, 0.05, 0.1};
    souhrn.sprt = {test, zapas::sprt(test, souhrn.soucty.dvojice())};
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    const std::vector<std::string> llr = atributy(stranka, "data-llr");
    ASSERT_EQ(llr.size(), 4u);
    // A pair counts once both its games are in: nothing after the first game,
    // the same after the third as after the second.
    EXPECT_EQ(llr[0], "0.0000");
    EXPECT_NE(llr[1], llr[0]);
    EXPECT_EQ(llr[2], llr[1]);
    EXPECT_EQ(llr[3], ctyri_mista(souhrn.sprt->second.llr));
    // The bounds where the test accepts H0 and H1: ln(beta / (1 - alpha)) and
    // ln((1 - beta) / alpha).
    EXPECT_NE(stranka.find("id=\"graf-llr\" data-dolni=\"" + ctyri_mista(std::log(0.1 / 0.95)) +
                           "\" data-horni=\"" + ctyri_mista(std::log(0.9 / 0.05)) + "\""),
              std::string::npos)
        << stranka;
    EXPECT_NE(stranka.find("<th>test</th><td>SPRT of elo0 0 against elo1 50, alpha 0.05, beta 0.1"),
              std::string::npos);
}

TEST_F(ResultsPage, EachEnginesRatingAndItsIntervalAreThereForTheImage) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    // Engine one won three of four: a score of 3/4, -400 log10(1/s - 1).
    const double elo = -400 * std::log10(1 / 0.75 - 1);
    EXPECT_EQ(atributy(stranka, "data-elo"),
              (std::vector<std::string>{ctyri_mista(elo), ctyri_mista(-elo)}));
    EXPECT_EQ(atributy(stranka, "data-jmeno"),
              (std::vector<std::string>{"A: one", "B: two &lt;i&gt;"}));
    EXPECT_NE(stranka.find("<div id=\"graf-elo\"></div>"), std::string::npos);

    // A side that lost every game has an infinite rating: empty, for the script.
    const std::vector<zapas::OdehranaHra> vse = {hra(serie, 0, 0, 'x'), hra(serie, 1, 0, 'o')};
    const std::string vyhrane = zapas::html_souhrnu(zapas::souhrn_her(serie, vse), "");
    EXPECT_EQ(atributy(vyhrane, "data-elo"), (std::vector<std::string>{"", ""}));
}

TEST_F(ResultsPage, HoldsItsScriptAndStyleAndAsksForNothing) {
    const std::string stranka = zapas::html_souhrnu(souhrn, "");
    EXPECT_EQ(stranka.find(" src="), std::string::npos);
    EXPECT_EQ(stranka.find("<link"), std::string::npos);
    EXPECT_EQ(stranka.find("<a href"), std::string::npos);
    // One script, the board's drawing and rules in it, started at the end.
    const size_t skript = stranka.find("<script>");
    ASSERT_NE(skript, std::string::npos);
    EXPECT_EQ(stranka.find("<script", skript + 1), std::string::npos);
    for (const char *kus : {"gomokuPravidla", "gomokuKresba", "function prectiTahy"})
        EXPECT_NE(stranka.find(kus, skript), std::string::npos) << kus;
    EXPECT_NE(stranka.find("gomokuPrehled.spust(document);\n</script>\n</body></html>\n"),
              std::string::npos);
    // The board's look inside the head's style.
    const size_t kamen = stranka.find("#deska .bunka.x::before");
    EXPECT_LT(stranka.find("<style>"), kamen);
    EXPECT_LT(kamen, stranka.find("</style>"));
}

} // namespace
