/*
 * Saves one game in four formats and reads games back, choosing the parser by extension or first
 * character. Saving stops at the first exception, and with the .psq written last a failed save
 * adds none. The two readers choose alike, but one returns a single game and the other a whole
 * collection.
 */
#include "zaznamy/zaznam.h"

#include "hra/soubory.h"
#include "spoustec.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// The writer reports failure as text, empty on success; thrown here, it keeps the caller's later
// steps from running.
void zapis(const fs::path &cesta, const std::string &text, bool prepsat) {
    const std::string chyba = spoustec::zapis_soubor(text_cesty(cesta.parent_path()),
                                                     text_cesty(cesta.filename()), text, prepsat);
    if (!chyba.empty()) throw std::runtime_error(chyba);
}

bool je_sgf(const fs::path &cesta) {
    std::string pripona = text_cesty(cesta.extension());
    // Lower case first, so that GAME.SGF counts too.
    std::transform(pripona.begin(), pripona.end(), pripona.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return pripona == ".sgf";
}

} // namespace

void uloz_zaznamy(const Hra &hra, const fs::path &cesta_psq, int kolo,
                  const std::vector<std::pair<int, std::string>> &zpravy, bool doplnit,
                  FormatVzorku vzorky) {
    fs::path cesta = cesta_psq;
    // replace_extension changes cesta itself, so the next call turns game-001.sgf into
    // game-001.csv, while cesta_psq keeps its name for the last two steps.
    zapis(cesta.replace_extension(".sgf"), sgf(hra, zpravy), doplnit);
    zapis(cesta.replace_extension(".csv"), csv(hra, vzorky), doplnit);
    pripoj_pgn(cesta_psq.parent_path() / "results.pgn", hra, kolo, text_cesty(cesta_psq.filename()),
               doplnit);
    uloz_psq(hra, cesta_psq, doplnit);
}

std::vector<Hra> nacti_zaznamy(const fs::path &cesta, Pravidlo pravidlo) {
    const std::string text =
        precti_zaznam(cesta, je_sgf(cesta) ? "an SGF record" : "a .psq record");
    // A file of blanks alone gives npos and goes to the .psq parser unless its extension is .sgf.
    const size_t prvni = text.find_first_not_of(" \t\r\n");
    if (je_sgf(cesta) || (prvni != std::string::npos && text[prvni] == '('))
        return sbirka_sgf(text, cesta, pravidlo);
    std::vector<Hra> hry;
    hry.push_back(psq_z_textu(text, cesta, pravidlo));
    return hry;
}

Hra nacti_zaznam(const fs::path &cesta, Pravidlo pravidlo) {
    if (je_sgf(cesta)) return nacti_sgf(cesta, pravidlo);
    const std::string text = precti_zaznam(cesta);
    const size_t prvni = text.find_first_not_of(" \t\r\n");
    if (prvni != std::string::npos && text[prvni] == '(') return sgf_z_textu(text, cesta, pravidlo);
    return psq_z_textu(text, cesta, pravidlo);
}

} // namespace zapas
