#include "zaznamy/pgn.h"

#include "hra/soubory.h"
#include "spoustec.h"
#include "zaznamy/vzorky.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

namespace {

// A PGN tag's text: '"' and "\" escaped.
std::string tag(const std::string &text) {
    std::string vysledek;
    for (const char c : text) {
        if (c == '"' || c == '\\') vysledek += '\\';
        vysledek += c;
    }
    return vysledek;
}

// The Termination tag: how the game ended, in PGN's words.
const char *konec_hry(const Hra &hra) {
    if (hra.vitez == 0) return hra.deska.plna() ? "normal" : "adjudication";
    if (!hra.petka.empty()) return "normal";
    switch (hra.prohra) {
    case Odpoved::CAS:
        return "time forfeit";
    case Odpoved::NEPLATNY:
        return "rules infraction";
    case Odpoved::PAD:
        return "abandoned";
    default:
        return "normal";
    }
}

} // namespace

std::string pgn(const Hra &hra, int kolo, const std::string &zaznam, const std::string &datum) {
    const std::string vysledek = hra.vitez == 'x' ? "1-0" : hra.vitez == 'o' ? "0-1" : "1/2-1/2";
    std::ostringstream text;
    text << "[Event \"gomoku-match\"]\n[Site \"?\"]\n[Date \"" << datum << "\"]\n[Round \"" << kolo
         << "\"]\n[White \"" << tag(spoustec::bezpecny_text(hra.jmena[0])) << "\"]\n[Black \""
         << tag(spoustec::bezpecny_text(hra.jmena[1])) << "\"]\n";
    // The board's size, where it is not the field's 20 x 20.
    if (hra.deska.rozmer() != ROZMER)
        text << "[BoardSize \"" << hra.deska.rozmer() << 'x' << hra.deska.rozmer() << "\"]\n";
    // The rule, where it is not five or more, by its name and code.
    if (hra.pravidlo != Pravidlo::PET_A_VIC)
        text << "[Rule \"" << popis(hra.pravidlo).jmeno << "\"]\n[RuleCode \"" << kod(hra.pravidlo)
             << "\"]\n";
    text << "[Result \"" << vysledek << "\"]\n[Termination \"" << konec_hry(hra)
         << "\"]\n[PlyCount \"" << hra.tahy.size() << "\"]\n[Record \"" << tag(zaznam)
         << "\"]\n\n{";
    std::string tahy;
    for (const Tah &t : hra.tahy) tahy += (tahy.empty() ? "" : " ") + pos(t.pole);
    // A comment ends at the first "}": none can be in the words.
    std::string duvod = hra.duvod;
    std::replace(duvod.begin(), duvod.end(), '}', ')');
    text << duvod << (duvod.empty() ? "" : "; ") << "moves: " << tahy << "} " << vysledek << "\n\n";
    return text.str();
}

namespace {

std::string dnes_utc() {
    const std::time_t ted = std::time(nullptr);
    std::tm cas{};
#ifdef _WIN32
    gmtime_s(&cas, &ted);
#else
    gmtime_r(&ted, &cas);
#endif
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &cas);
    return text;
}

// Whether the file holds the line, read in blocks: results.pgn grows with
// every game, so it is not read whole. Its lines may end in CR LF, as a
// Windows editor leaves them.
bool ma_radek(const std::string &cesta, const std::string &radek) {
    const spoustec::Fd fd = spoustec::otevri_ke_cteni(cesta);
    const std::string hledam = "\n" + radek + "\n";
    std::string okno = "\n"; // what is searched: the tail of the last block, then a new one
    char blok[65536];
    for (;;) {
        const ssize_t n = read(fd.fd, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(cesta + ": cannot be read: " + std::strerror(errno));
        if (n == 0) return false;
        std::copy_if(blok, blok + n, std::back_inserter(okno), [](char c) { return c != '\r'; });
        if (okno.find(hledam) != std::string::npos) return true;
        okno.erase(0, okno.size() - std::min(okno.size(), hledam.size() - 1));
    }
}

// Appends the entry in one write, so that games ending at once do not mix.
void pripoj(const fs::path &cesta, const std::string &text) {
    static std::mutex zamek;
    std::lock_guard<std::mutex> drzim(zamek);
    // A link in the file's place is replaced, never written through: what
    // another name shares is started anew; a FIFO there is replaced, not
    // waited on.
    const int fd = otevri_pripojeni(text_cesty(cesta));
    if (fd < 0) throw std::runtime_error(text_cesty(cesta) + ": cannot be written");
    size_t od = 0;
    while (od < text.size()) {
        const ssize_t n = write(fd, text.data() + od, text.size() - od);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            throw std::runtime_error(text_cesty(cesta) + ": cannot be written");
        }
        od += static_cast<size_t>(n);
    }
    if (close(fd) != 0) throw std::runtime_error(text_cesty(cesta) + ": cannot be written");
}

} // namespace

void pripoj_pgn(const fs::path &vysledky, const Hra &hra, int kolo, const std::string &zaznam,
                bool doplnit) {
    std::error_code chyba;
    if (doplnit && fs::exists(vysledky, chyba) &&
        ma_radek(text_cesty(vysledky), "[Record \"" + tag(zaznam) + "\"]"))
        return;
    pripoj(vysledky, pgn(hra, kolo, zaznam, dnes_utc()));
}

} // namespace zapas
