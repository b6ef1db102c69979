/*
 * Writes the summary of a series as one HTML page. The engine table, the crosstable and the lines
 * between them come from the totals in souhrn.soucty, while the game list is pulled through
 * souhrn.hry and written row by row, so memory does not grow with the number of games. Names and
 * reasons pass through the escaping helper on their way to the stream. The string form runs the
 * same writer into a buffer.
 */
#include "stranka_souhrnu.h"

#include "zaznamy_serie.h"

#include <cstdio>
#include <sstream>

namespace zapas {

namespace {

// Makes text fit both for element content and for a quoted attribute, which is why both kinds of
// quote are replaced too. Control bytes become visible codes: a tab comes out as \x09.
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
            // The cast matters where char is signed: a UTF-8 byte such as 0xC5 would be negative
            // there, count as below 32 and be written as a code instead of passing through
            // unchanged.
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

std::string elo_text(double elo) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f", elo);
    return text;
}

} // namespace

// The engine count comes from souhrn.serie but indexes the totals, so soucty must have been built
// for the same engines in the same order.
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
        // Rated from this engine's own score alone; with three or more engines the figure can
        // differ from the joint ratings that tabulka_hodnoceni prints.
        const Skore skore = s[i].skore();
        const OdhadElo odhad = odhad_elo(skore);
        h << "<tr><td class=n>" << html(s[i].jmeno) << "</td><td>" << s[i].her << "</td><td>"
          << s[i].vyher << "</td><td>" << s[i].proher << "</td><td>" << s[i].remiz << "</td><td>"
          << s[i].prekroceni_casu << "</td><td>" << s[i].neplatnych << "</td><td>" << s[i].padu
          << "</td><td>" << skore.body() << "/" << skore.her() << "</td><td>" << elo_text(odhad.elo)
          << "</td><td>" << elo_text(odhad.dolni) << " to " << elo_text(odhad.horni)
          << "</td></tr>\n";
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
            // Row i seen from engine i; the diagonal and pairs that have not met keep an empty
            // cell.
            const Skore &x = k[i][j];
            h << "<td>";
            if (i != j && x.her() > 0) h << x.vyhry << "-" << x.remizy << "-" << x.prohry;
            h << "</td>";
        }
        h << "</tr>\n";
    }
    h << "</table>\n<h2>Games</h2>\n<table><tr><th>game</th><th class=n>crosses</th>"
      << "<th class=n>circles</th><th>opening</th><th>moves</th><th>result</th>"
      << "<th class=n>how it ended</th></tr>\n";
    souhrn.hry([&](const OdehranaHra &o) {
        const std::string zaznam = jmeno_zaznamu(o.zaznam);
        h << "<tr><td>";
        // Places count from 0 and are shown from 1, while record numbers are separate: place 0
        // saved as record 8 shows 1 and links to game-008.psq. The folder is joined to the name as
        // it is, so it must bring its own closing slash.
        if (slozka_zaznamu.empty() || o.zaznam <= 0)
            h << o.partie.poradi + 1;
        else
            h << "<a href=\"" << html(slozka_zaznamu + zaznam) << "\">" << o.partie.poradi + 1
              << "</a>";
        // The letters are those heading the crosstable's columns. The result is written from the
        // side of crosses, and a winner other than 'x' or 'o' reads as a draw.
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
