/*
 * Writes a summary of a series of games as one HTML page that holds its own style and script. The
 * stream is passed through one section writer after another, in page order: settings, ratings,
 * test, crosstable, board, games. Text that comes from the series goes through the escaping
 * helper, while numbers meant for the script go into data attributes, with more decimals than the
 * visible cells show. The figures and the board are written as empty containers, which the script
 * at the end of the page fills from those attributes. Some writers leave a tag open for their
 * caller or the next writer to close, so they cannot be reordered or called alone.
 */
#include "vysledky/stranka_souhrnu.h"

#include "serie/partie.h"

#include "hra/pravidla_hry.h"
#include "vysledky/skripty_stranky.h"
#include "zaznamy/zaznamy_serie.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace zapas {

namespace {

// Escapes text for both element content and quoted attributes, which is why both kinds of quote
// are replaced too. Bytes from 128 up pass unchanged, so UTF-8 names survive on a page declared as
// UTF-8.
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
            // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative,
            // hence below 32, and be taken for a control character. A line feed is one, so it
            // comes out as the four visible characters \x0A and not as a line break.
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

// Text for a reader, with the sign always shown: 12.34 gives "+12.3". An infinite rating is
// printed as a signed "inf", unlike in data_cislo, which leaves it empty.
std::string elo_text(double elo) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", elo);
    return text;
}

// A number for the page's script: "" for an infinite one.
std::string data_cislo(double cislo) {
    // NaN gives an empty string as well, so the script gets either a plain decimal number or
    // nothing.
    if (!std::isfinite(cislo)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", cislo);
    return text;
}

// A game's moves for the page's script: two letters a move, its column then
// its row, "a" for 0.
std::string data_tahu(const Hra &hra) {
    std::string text;
    text.reserve(2 * hra.tahy.size());
    for (const Tah &t : hra.tahy) {
        // Column 10, row 9 becomes "kj". The code stays within the letters for coordinates 0 to
        // 25; beyond that the characters run past "z".
        text += static_cast<char>('a' + t.pole.x);
        text += static_cast<char>('a' + t.pole.y);
    }
    return text;
}

// The engines' table: each one's letter, name, the settings that decide a
// game, and its file with the file's SHA-256 where the series has them.
void zapis_enginy(std::ostream &h, const Serie &serie) {
    // Opens a section that it does not close: zapis_nastaveni adds its own table and then ends the
    // section. The fourth column hangs on the same test of serie.otisky in the header and in every
    // row, so the two must change together.
    h << "<section id=\"nastaveni\"><h2>Settings</h2>\n<table class=\"nastaveni\">"
      << "<tr><th class=n>engine</th><th class=n>name</th><th class=n>settings that decide a game"
      << "</th>" << (serie.otisky.empty() ? "" : "<th class=n>its file, SHA-256</th>") << "</tr>\n";
    for (size_t i = 0; i < serie.enginy.size(); ++i) {
        h << "<tr><td class=n>" << znacka(static_cast<int>(i)) << "</td><td class=n>"
          << html(serie.enginy[i]) << "</td><td class=n>";
        // The list of settings may be shorter than the list of engines, even empty; an engine
        // beyond its end still gets its row.
        if (i < serie.nastaveni.size())
            h << "<code>" << html(serie.nastaveni[i]) << "</code>";
        else
            h << "not recorded";
        if (!serie.otisky.empty()) {
            h << "</td><td class=n>";
            // Files and hashes are checked separately, since either list may end before the
            // engines do. The cell itself is written regardless, to keep the row as wide as the
            // header.
            if (i < serie.soubory.size()) h << "<code>" << html(serie.soubory[i]) << "</code><br>";
            if (i < serie.otisky.size()) h << "<code>" << html(serie.otisky[i]) << "</code>";
        }
        h << "</td></tr>\n";
    }
    h << "</table>\n";
}

// How many openings, and their stones in a fold-out list.
void zapis_zahajeni(std::ostream &h, const ZahajeniSerie &zahajeni) {
    h << "<tr><th>openings</th><td>" << zahajeni.size();
    if (!zahajeni.empty()) {
        h << "<details><summary>their stones, crosses first (column,row from 0)</summary><ol>";
        for (const Zahajeni &z : zahajeni) {
            h << "<li>";
            // The index gives a blank before every stone but the first, as in "10,10 11,9". An
            // opening without stones writes nothing here and gets its own words below.
            for (size_t i = 0; i < z.size(); ++i) h << (i ? " " : "") << z[i].x << "," << z[i].y;
            if (z.empty()) h << "an empty board";
            h << "</li>";
        }
        h << "</ol></details>";
    }
    h << "</td></tr>\n";
}

// What the series' file holds, as rows of a table: the engines and their
// settings, the schedule, the rules, the openings, and the test.
void zapis_nastaveni(std::ostream &h, const Souhrn &souhrn) {
    const Serie &serie = souhrn.serie;
    zapis_enginy(h, serie);
    h << "<table class=\"nastaveni\">\n<tr><th>tournament</th><td>"
      << (serie.druh == DruhTurnaje::GAUNTLET ? "gauntlet" : "round-robin") << ", "
      << serie.her_na_dvojici << " games per pairing, " << souhrn.her_celkem
      << " games scheduled</td></tr>\n<tr><th>board</th><td>" << serie.rozmer << " &times; "
      << serie.rozmer << "</td></tr>\n<tr><th>rule</th><td>" << html(popis(serie.pravidlo).jmeno)
      << "</td></tr>\n<tr><th>opening rule</th><td>"
      << (s_vymenou(serie.pravidlo_zahajeni) ? popis(serie.pravidlo_zahajeni).jmeno
                                             : "none: the opening's stones, then crosses")
      << "</td></tr>\n<tr><th>draw limit</th><td>";
    // A limit that the board cannot exceed is no limit of its own: on a 20 by 20 board 400 or more
    // reads as a full board, 399 as a draw at 399 stones.
    if (serie.remiza >= serie.rozmer * serie.rozmer)
        h << "a full board";
    else
        h << "a draw at " << serie.remiza << " stones";
    h << "</td></tr>\n";
    zapis_zahajeni(h, serie.zahajeni);
    if (souhrn.sprt) {
        const Sprt &test = souhrn.sprt->first;
        char text[160];
        const char *jednotka = test.normalizovane ? "nelo" : "elo";
        // The unit is put before the 0 and the 1, giving for example "SPRT of elo0 0 against elo1
        // 5, alpha 0.05, beta 0.05". The result holds only fixed words and numbers, so it is
        // written without escaping.
        std::snprintf(text, sizeof text, "SPRT of %s0 %g against %s1 %g, alpha %g, beta %g",
                      jednotka, test.elo0, jednotka, test.elo1, test.alfa, test.beta);
        h << "<tr><th>test</th><td>" << text << "</td></tr>\n";
    }
    // Ends the table begun in this function and the section begun in zapis_enginy.
    h << "</table></section>\n";
}

// The board the games are stepped through on; the page's script fills it and
// marks a win by the series' rule (its code).
void zapis_prohlizec(std::ostream &h, int rozmer, Pravidlo pravidlo) {
    // The section starts hidden and the slider has a range of 0 to 0, so without a running script
    // the reader sees no dead controls. The board's size and rule travel as data attributes, and
    // the ids are the script's handles on the elements.
    h << "<section id=\"prohlizec\" hidden><h2>Board</h2>\n<div class=\"prohlizec\">"
      << "<div id=\"deska\" role=\"grid\" aria-label=\"the board\" data-rozmer=\"" << rozmer
      << "\" data-pravidlo=\"" << kod(pravidlo) << "\"></div>\n"
      << "<div class=\"ovladani\"><p id=\"info-hry\"></p>\n<div class=\"radek\">"
      << "<label>game <input id=\"cislo-hry\" type=\"number\" min=\"1\" value=\"1\"></label>"
      << "<button id=\"krok-zacatek\" type=\"button\" title=\"to the start\" aria-label=\"to the "
         "start\">|&#9664;</button>"
      << "<button id=\"krok-zpet\" type=\"button\" title=\"one move back\" aria-label=\"one move "
         "back\">&#9664;</button>"
      << "<button id=\"krok-vpred\" type=\"button\" title=\"one move on\" aria-label=\"one move "
         "on\">&#9654;</button>"
      << "<button id=\"krok-konec\" type=\"button\" title=\"to the end\" aria-label=\"to the "
         "end\">&#9654;|</button></div>\n"
      << "<input id=\"krok\" type=\"range\" min=\"0\" max=\"0\" value=\"0\" aria-label=\"move\">\n"
      << "<p id=\"vysledek-hry\"></p><ol id=\"tahy\"></ol></div></div></section>\n";
}

// The caption of the ratings' figure: what the ratings are relative to.
const char *popis_grafu_elo(const Hodnoceni &hodnoceni_serie, bool skupiny) {
    // Groups are tested first because the caller sets skupiny only for a joint rating, so the next
    // test would also hold for them. Each text ends in a comma, as the caller continues the
    // sentence with the interval.
    if (skupiny)
        return hodnoceni_serie.prvni_nula
                   ? "Each engine's joint rating within its group (ratings of two groups do "
                     "not compare), the first engine at 0 and every other group averaging 0,"
                   : "Each engine's joint rating within its group (ratings of two groups do "
                     "not compare), each group averaging 0,";
    if (hodnoceni_serie.spolecne)
        return hodnoceni_serie.prvni_nula ? "Each engine's joint rating, the first engine at 0,"
                                          : "Each engine's joint rating, the ratings averaging 0,";
    return hodnoceni_serie.z_dvojic ? "Each engine's rating from the pairs of games,"
                                    : "Each engine's rating against its opponents,";
}

// One engine's row of the engines' table, its rating in its data.
void radek_enginu(std::ostream &h, const Statistika &st, const OdhadElo &odhad) {
    const Skore skore = st.skore();
    // The row is left without its end tag so that zapis_enginy can append the group's cell. The
    // rating and its bounds appear twice: in the attributes with four decimals, or empty when not
    // finite, and in the cells with one.
    h << "<tr data-jmeno=\"" << html(st.jmeno) << "\" data-elo=\"" << data_cislo(odhad.elo)
      << "\" data-dolni=\"" << data_cislo(odhad.dolni) << "\" data-horni=\""
      << data_cislo(odhad.horni) << "\"><td class=n>" << html(st.jmeno) << "</td><td>" << st.her
      << "</td><td>" << st.vyher << "</td><td>" << st.proher << "</td><td>" << st.remiz
      << "</td><td>" << st.prekroceni_casu << "</td><td>" << st.neplatnych << "</td><td>" << st.padu
      << "</td><td>" << skore.body() << "/" << skore.her() << "</td><td>" << elo_text(odhad.elo)
      << "</td><td>" << elo_text(odhad.dolni) << " to " << elo_text(odhad.horni) << "</td>";
}

// The engines' table and the figure of their ratings.
void zapis_enginy(std::ostream &h, const Souhrn &souhrn) {
    const std::vector<Statistika> &s = souhrn.soucty.statistiky();
    h << "<h2>Engines</h2>\n<table id=\"enginy\"><tr><th "
         "class=n>engine</th><th>games</th><th>wins</th>"
      << "<th>losses</th><th>draws</th><th>timeouts</th><th>illegal</th><th>crashes</th>"
      << "<th>score</th><th>elo</th><th>95 % interval</th>";
    // The ratings are worked out once for the whole field, since a joint rating depends on all the
    // results; the loop below only picks out each engine's share.
    const Hodnoceni hodnoceni_serie =
        hodnoceni(souhrn.serie.druh, souhrn.serie.her_na_dvojici, souhrn.soucty);
    // A field split into groups: each engine's group, its rating within it.
    const bool skupiny = hodnoceni_serie.spolecne && !hodnoceni_serie.skupiny.spojene();
    if (skupiny) h << "<th class=n>group</th>";
    h << "</tr>\n";
    for (size_t i = 0; i < souhrn.serie.enginy.size(); ++i) {
        // Statistics, ratings and groups are all looked up by the engine's index in the series, so
        // their order must match serie.enginy.
        radek_enginu(h, s[i], elo_enginu(hodnoceni_serie, i, s[i].skore()));
        if (skupiny)
            h << "<td class=n>"
              << html(popis_skupiny(hodnoceni_serie.skupiny, hodnoceni_serie.skupiny.skupina.at(i)))
              << "</td>";
        h << "</tr>\n";
    }
    h << "</table>\n<figure><div id=\"graf-elo\"></div><figcaption>"
      << popis_grafu_elo(hodnoceni_serie, skupiny)
      << " with its 95 % interval (a dashed bar: an end beyond every score).</figcaption>"
         "</figure>\n";
}

// Two engines' likelihood of superiority, and the test with its figure.
void zapis_testy(std::ostream &h, const Souhrn &souhrn) {
    const std::vector<Statistika> &s = souhrn.soucty.statistiky();
    if (souhrn.serie.enginy.size() == 2) {
        char text[64];
        // The likelihood is a fraction taken from the first engine's score, so 0.975 is shown as
        // 97.5. It is given only for a field of exactly two.
        std::snprintf(text, sizeof text, "%.1f", 100 * prevaha(s[0].skore()));
        h << "<p>likelihood of superiority of A over B: " << text << " %</p>\n";
    }
    if (!souhrn.sprt) return;
    const auto &[test, verdikt] = *souhrn.sprt;
    // Trailing line feeds are removed before escaping, because html() would turn each into a
    // visible \x0A.
    std::string veta = popis_sprt(test, verdikt);
    while (!veta.empty() && veta.back() == '\n') veta.pop_back();
    // The container carries only the two bounds. The ratios to plot against them are in the
    // data-llr attributes that zapis_hry puts on the games' rows.
    h << "<p>" << html(veta) << "</p>\n<figure><div id=\"graf-llr\" "
      << "data-dolni=\"" << data_cislo(verdikt.dolni) << "\" data-horni=\""
      << data_cislo(verdikt.horni) << "\"></div><figcaption>The log-likelihood ratio after each "
      << "game, the games in the schedule's order (a pair counts once both its games are in), "
      << "against the bounds where the test accepts H0 and H1.</figcaption></figure>\n";
}

void zapis_krizovou(std::ostream &h, const Souhrn &souhrn) {
    const std::vector<Statistika> &s = souhrn.soucty.statistiky();
    const auto &k = souhrn.soucty.krizova();
    const int n = static_cast<int>(souhrn.serie.enginy.size());
    h << "<h2>Crosstable</h2>\n<p>wins-draws-losses of the row's engine against the "
         "column's</p>\n<table><tr><th class=n>engine</th>";
    // Columns are headed by the engines' letters alone, while the rows carry full names.
    for (int j = 0; j < n; ++j) h << "<th>" << znacka(j) << "</th>";
    h << "</tr>\n";
    for (int i = 0; i < n; ++i) {
        h << "<tr><td class=n>" << html(s[i].jmeno) << "</td>";
        for (int j = 0; j < n; ++j) {
            const Skore &x = k[i][j];
            h << "<td>";
            // The diagonal and pairings with no game yet stay empty, so an unplayed pairing is not
            // shown as 0-0-0.
            if (i != j && x.her() > 0) h << x.vyhry << "-" << x.remizy << "-" << x.prohry;
            h << "</td>";
        }
        h << "</tr>\n";
    }
    h << "</table>\n";
}

// One game's row: its number (a link to its record where there is one),
// its players, opening, length, result and how it ended.
void radek_hry(std::ostream &h, const Souhrn &souhrn, const OdehranaHra &o,
               const std::string &slozka_zaznamu) {
    // Finishes the row's start tag, which zapis_hry leaves open to add the data attributes.
    // Nothing may be written between the two that is not an attribute.
    h << "><td>";
    // Without a folder, or with a record number of 0 or less, the game's number is plain text.
    // Otherwise the folder and the record's name are joined as they are, so the folder must bring
    // its own trailing separator.
    if (slozka_zaznamu.empty() || o.zaznam <= 0)
        h << o.partie.poradi + 1;
    else
        h << "<a href=\"" << html(slozka_zaznamu + jmeno_zaznamu(o.zaznam)) << "\">"
          << o.partie.poradi + 1 << "</a>";
    // Games and openings are counted from 0 inside and shown from 1. The result is written with
    // crosses first: 1-0 when 'x' won, 0-1 when 'o' did, and halves for any other value.
    h << "</td><td class=n>" << znacka(o.partie.krizky) << ": "
      << html(souhrn.serie.enginy.at(o.partie.krizky)) << "</td><td class=n>"
      << znacka(o.partie.kolecka) << ": " << html(souhrn.serie.enginy.at(o.partie.kolecka))
      << "</td><td>" << o.partie.zahajeni + 1 << "</td><td>" << o.hra.tahy.size() << "</td><td>"
      << (o.hra.vitez == 'x'   ? "1-0"
          : o.hra.vitez == 'o' ? "0-1"
                               : "&frac12;-&frac12;")
      << "</td><td class=n>" << html(o.hra.duvod) << "</td></tr>\n";
}

void zapis_hry(std::ostream &h, const Souhrn &souhrn, const std::string &slozka_zaznamu) {
    h << "<h2>Games</h2>\n<p>A game's row shows it on the board above.</p>\n<table "
         "id=\"hry\"><tr><th>game</th><th class=n>crosses</th>"
      << "<th class=n>circles</th><th>opening</th><th>moves</th><th>result</th>"
      << "<th class=n>how it ended</th></tr>\n";
    // The test's ratio after each game, the games in the schedule's order.
    Prubezne dosud(souhrn.serie.enginy);
    // Rows are written as the games are handed over, without collecting them first. The running
    // totals in dosud carry over from one call to the next, so each ratio depends on the order of
    // the games.
    souhrn.hry([&](const OdehranaHra &o) {
        h << "<tr data-hra=\"" << o.partie.poradi + 1 << "\" data-zahajeni=\"" << o.hra.zahajeni
          << "\" data-tahy=\"" << data_tahu(o.hra) << "\"";
        if (souhrn.sprt) {
            // The game is added before the ratio is computed, so a row's value includes that row's
            // own game. Without a test neither step is done and the attribute is absent.
            dosud.pridej(o);
            h << " data-llr=\"" << data_cislo(sprt(souhrn.sprt->first, dosud.dvojice()).llr)
              << "\"";
        }
        radek_hry(h, souhrn, o, slozka_zaznamu);
    });
    h << "</table>\n";
}

} // namespace

void zapis_html_souhrnu(std::ostream &h, const Souhrn &souhrn, const std::string &slozka_zaznamu) {
    const int her = souhrn.soucty.her();
    h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      << "<title>gomoku-match: " << her << " games</title>\n<style>\n"
      << styl_stranky() << "</style></head><body>\n";
    // Shows the games played against those scheduled, so the page also makes sense for a series
    // still under way.
    h << "<h1>" << her << " of " << souhrn.her_celkem << " games</h1>\n";
    zapis_nastaveni(h, souhrn);
    // The argument's type picks the overload: a Souhrn gives the results table here, while
    // zapis_nastaveni passes a Serie to get the settings table.
    zapis_enginy(h, souhrn);
    zapis_testy(h, souhrn);
    zapis_krizovou(h, souhrn);
    // The board must come before the games, whose introduction refers to the board above.
    zapis_prohlizec(h, souhrn.serie.rozmer, souhrn.serie.pravidlo);
    zapis_hry(h, souhrn, slozka_zaznamu);
    // The script goes last because it runs as soon as it is parsed, when the elements it looks up
    // must already be in the document. Style and script are inserted unescaped, since HTML
    // entities are not decoded inside them.
    h << "<script>\n"
      << skript_stranky() << "gomokuPrehled.spust(document);\n</script>\n"
      << "</body></html>\n";
}

// Holds the entire page in memory; for a long series the stream version avoids that.
std::string html_souhrnu(const Souhrn &souhrn, const std::string &slozka_zaznamu) {
    std::ostringstream text;
    zapis_html_souhrnu(text, souhrn, slozka_zaznamu);
    return text.str();
}

} // namespace zapas
