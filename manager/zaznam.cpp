#include "zaznam.h"

#include "spoustec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace zapas {

std::string psq(const Hra &hra) {
    std::ostringstream text;
    text << "Piskvorky 20x20, 11:11, 0\n";
    for (const Tah &tah : hra.tahy)
        text << tah.pole.x + 1 << ',' << tah.pole.y + 1 << ',' << tah.ms << '\n';
    // A name is one line, escaped like everything an engine shows.
    text << spoustec::bezpecny_text(hra.jmena[0]) << '\n'
         << spoustec::bezpecny_text(hra.jmena[1]) << '\n';
    text << (hra.vitez == 'x' ? 1 : hra.vitez == 'o' ? 2 : 0) << '\n';
    return text.str();
}

void uloz_psq(const Hra &hra, const fs::path &cesta) {
    const std::string chyba = spoustec::zapis_soubor(cesta.parent_path().string(),
                                                     cesta.filename().string(), psq(hra), false);
    if (!chyba.empty()) throw std::runtime_error(chyba);
}

namespace {

// The whole file, refused when larger than MEZ_PSQ: from its size before a
// byte is read, and by what is read where the size says nothing (a pipe).
std::string precti_psq(const fs::path &cesta) {
    const auto velky = [&] {
        return std::runtime_error(cesta.string() + ": larger than " + std::to_string(MEZ_PSQ) +
                                  " bytes, too large for a .psq record");
    };
    const int fd = open(cesta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(cesta.string() + ": cannot be read");
    struct stat stav;
    if (fstat(fd, &stav) == 0 && stav.st_size > static_cast<off_t>(MEZ_PSQ)) {
        close(fd);
        throw velky();
    }
    std::string text;
    char blok[65536];
    for (;;) {
        const ssize_t n = read(fd, blok, sizeof blok);
        if (n < 0 && errno == EINTR) continue;
        // A read that fails ends the text, as the end of the file would.
        if (n <= 0) break;
        text.append(blok, static_cast<size_t>(n));
        if (text.size() > MEZ_PSQ) {
            close(fd);
            throw velky();
        }
    }
    close(fd);
    return text;
}

} // namespace

Hra nacti_psq(const fs::path &cesta, Pravidlo pravidlo) {
    const std::string text = precti_psq(cesta);
    // Lines end at LF, a CR before it dropped; the last may have no end.
    std::vector<std::string> radky;
    for (size_t od = 0; od < text.size();) {
        const size_t konec = std::min(text.find('\n', od), text.size());
        std::string radek = text.substr(od, konec - od);
        if (!radek.empty() && radek.back() == '\r') radek.pop_back();
        radky.push_back(std::move(radek));
        od = konec + 1;
    }
    const auto vadny = [&](size_t i, const std::string &co) {
        return std::runtime_error(cesta.string() + ":" + std::to_string(i + 1) + ": " + co);
    };
    // The size is 20x20 exactly: "Piskvorky 20x200" is another board.
    const std::string hlava = "Piskvorky 20x20";
    if (radky.empty() || radky[0].compare(0, hlava.size(), hlava) != 0 ||
        (radky[0].size() > hlava.size() && radky[0][hlava.size()] != ','))
        throw vadny(0, "not a 20x20 .psq record (it must begin with \"Piskvorky 20x20\")");

    // The moves run up to the two names and the result. A name may look like
    // a move: when the moves would leave no room for them, the last three
    // lines are the names and the result.
    size_t n = radky.size();
    while (n > 1 && radky[n - 1].empty()) --n;
    const auto je_tah = [&](size_t j, int &x, int &y, long &ms) {
        char zbytek;
        return std::sscanf(radky[j].c_str(), "%d,%d,%ld%c", &x, &y, &ms, &zbytek) == 3;
    };
    size_t i = 1;
    for (int x, y; i < n; ++i) {
        long ms;
        if (!je_tah(i, x, y, ms)) break;
    }
    const auto je_vysledek = [](const std::string &r) { return r == "0" || r == "1" || r == "2"; };
    if (i + 3 > n && n >= 4 && i > n - 3 && je_vysledek(radky[n - 1])) i = n - 3;
    if (i + 3 > n)
        throw vadny(std::min(i, radky.size()), "the two names and the result are missing");

    Hra hra;
    for (size_t j = 1; j < i; ++j) {
        int x, y;
        long ms;
        je_tah(j, x, y, ms);
        const Pole p{x - 1, y - 1};
        if (!na_plose(p)) throw vadny(j, "move " + radky[j] + " is off the board");
        if (hra.deska[p] != '-') throw vadny(j, "move " + radky[j] + " is on an occupied cell");
        if (!hra.petka.empty()) throw vadny(j, "a move after the game was won");
        const char strana = na_tahu(hra.tahy.size());
        Posudek posudek = posud(hra.deska, p, strana, pravidlo);
        if (posudek.faul != Faul::ZADNY)
            throw vadny(j, "move " + radky[j] + " is forbidden for crosses (" +
                               text_faulu(posudek.faul) + ")");
        hra.deska[p] = strana;
        hra.tahy.push_back({p, strana, ms});
        hra.petka = std::move(posudek.petka);
    }
    hra.jmena[0] = radky[i];
    hra.jmena[1] = radky[i + 1];
    const std::string &vysledek = radky[i + 2];
    if (!je_vysledek(vysledek))
        throw vadny(i + 2, "the result must be 0, 1 or 2, not \"" + vysledek + "\"");
    hra.vitez = vysledek == "1" ? 'x' : vysledek == "2" ? 'o' : 0;
    for (size_t j = i + 3; j < radky.size(); ++j)
        if (!radky[j].empty()) throw vadny(j, "unexpected line after the result");

    // The result must be one the board allows: a five wins for its side; with
    // no five, a full board is a draw, and otherwise the side to move lost
    // (it gave no valid move or resigned).
    const auto strany = [](char s) { return std::string(s == 'x' ? "crosses" : "circles"); };
    const auto rozpor = [&](const std::string &proc) {
        return vadny(i + 2, "the result " + vysledek + " contradicts the board: " + proc);
    };
    if (!hra.petka.empty()) {
        const char strana = hra.deska[hra.petka[0]];
        if (hra.vitez != strana) throw rozpor(strany(strana) + " have five in a row");
    } else if (hra.deska.plna()) {
        if (hra.vitez != 0) throw rozpor("it is full and holds no five");
    } else if (hra.vitez == 0) {
        throw rozpor("a draw needs a full board");
    } else if (hra.vitez == na_tahu(hra.tahy.size())) {
        throw rozpor("no five, and " + strany(hra.vitez) +
                     " were to move, so only they can have lost");
    }
    hra.duvod = hra.vitez == 0
                    ? "a draw"
                    : (hra.vitez == 'x' ? "crosses (" + spoustec::bezpecny_text(hra.jmena[0])
                                        : "circles (" + spoustec::bezpecny_text(hra.jmena[1])) +
                          ") won" + (hra.petka.empty() ? "" : " with five in a row");
    return hra;
}

} // namespace zapas
