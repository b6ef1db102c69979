#include "zaznamy/zaznam.h"

#include "spoustec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zapas {

namespace {

const char *strana_slovy(char s) { return s == 'x' ? "crosses" : "circles"; }

// "crosses (alpha)", or "crosses" for a record without names.
std::string kdo(const Hra &hra, char s) {
    const std::string &jmeno = hra.jmena[s == 'x' ? 0 : 1];
    return std::string(strana_slovy(s)) +
           (jmeno.empty() ? "" : " (" + spoustec::bezpecny_text(jmeno) + ")");
}

} // namespace

int kod_konce(const Hra &hra) {
    if (hra.vitez == 0 || !hra.petka.empty()) return 0;
    switch (hra.prohra) {
    case Odpoved::CAS:
        return 15;
    case Odpoved::NEPLATNY:
    case Odpoved::PAD:
        return -2;
    default:
        return 0; // a resignation ends the game as a five would
    }
}

std::string psq(const Hra &hra) {
    std::ostringstream text;
    const std::string n = std::to_string(hra.deska.rozmer());
    text << "Piskvorky " << n << 'x' << n << ", 11:11, 0\n";
    for (const Tah &tah : hra.tahy)
        text << tah.pole.x + 1 << ',' << tah.pole.y + 1 << ',' << tah.ms << '\n';
    // A name is one line, escaped like everything an engine shows.
    text << spoustec::bezpecny_text(hra.jmena[0]) << '\n'
         << spoustec::bezpecny_text(hra.jmena[1]) << '\n';
    text << (hra.vitez == 'x' ? 1 : hra.vitez == 'o' ? 2 : 0) << '\n';
    text << kod_konce(hra) << '\n';
    return text.str();
}

void uloz_psq(const Hra &hra, const fs::path &cesta, bool prepsat) {
    const std::string chyba = spoustec::zapis_soubor(cesta.parent_path().string(),
                                                     cesta.filename().string(), psq(hra), prepsat);
    if (!chyba.empty()) throw std::runtime_error(chyba);
}

std::string pos(Pole p) { return static_cast<char>('a' + p.x) + std::to_string(p.y + 1); }

namespace {

// SGF's SimpleText: "]" and "\" escaped.
std::string sgf_text(const std::string &text) {
    std::string vysledek;
    for (const char c : text) {
        if (c == ']' || c == '\\') vysledek += '\\';
        vysledek += c;
    }
    return vysledek;
}

// A stone-limit draw: no five, and a board that is not full.
bool remiza_mezi(const Hra &hra) { return !hra.deska.plna(); }

} // namespace

std::string sgf(const Hra &hra, const std::vector<std::pair<int, std::string>> &zpravy) {
    std::string vysledek = "0";
    if (hra.vitez != 0) {
        vysledek = hra.vitez == 'x' ? "B+" : "W+";
        if (hra.petka.empty())
            vysledek += hra.prohra == Odpoved::CAS ? "T" : hra.prohra == Odpoved::VZDAL ? "R" : "F";
    }
    std::ostringstream text;
    text << "(;FF[4]GM[4]SZ[" << hra.deska.rozmer() << "]CA[UTF-8]PB["
         << sgf_text(spoustec::bezpecny_text(hra.jmena[0])) << "]PW["
         << sgf_text(spoustec::bezpecny_text(hra.jmena[1])) << "]RE[" << vysledek << "]\n";
    for (size_t i = 0; i < hra.tahy.size(); ++i) {
        const Tah &tah = hra.tahy[i];
        std::string poznamka = std::to_string(tah.ms) + " ms";
        if (static_cast<int>(i) < hra.zahajeni) poznamka += ", opening";
        for (const auto &[n, zprava] : zpravy)
            if (n == static_cast<int>(i) + 1) poznamka += "\n" + zprava;
        text << ';' << (tah.strana == 'x' ? 'B' : 'W') << '[' << static_cast<char>('a' + tah.pole.x)
             << static_cast<char>('a' + tah.pole.y) << "]C[" << sgf_text(poznamka) << "]\n";
    }
    // A message given with no move (a loss) stays with the game.
    std::string zbytek;
    for (const auto &[n, zprava] : zpravy)
        if (n > static_cast<int>(hra.tahy.size())) zbytek += (zbytek.empty() ? "" : "\n") + zprava;
    if (!zbytek.empty()) text << ";C[" << sgf_text(zbytek) << "]\n";
    text << ")\n";
    return text.str();
}

std::string pgn(const Hra &hra, int kolo, const std::string &zaznam, const std::string &datum) {
    const auto tag = [](const std::string &text) {
        std::string vysledek;
        for (const char c : text) {
            if (c == '"' || c == '\\') vysledek += '\\';
            vysledek += c;
        }
        return vysledek;
    };
    const std::string vysledek = hra.vitez == 'x' ? "1-0" : hra.vitez == 'o' ? "0-1" : "1/2-1/2";
    std::string konec = "normal";
    if (hra.vitez == 0 && remiza_mezi(hra)) konec = "adjudication";
    if (hra.vitez != 0 && hra.petka.empty()) {
        if (hra.prohra == Odpoved::CAS) konec = "time forfeit";
        if (hra.prohra == Odpoved::NEPLATNY) konec = "rules infraction";
        if (hra.prohra == Odpoved::PAD) konec = "abandoned";
    }
    std::ostringstream text;
    text << "[Event \"gomoku-match\"]\n[Site \"?\"]\n[Date \"" << datum << "\"]\n[Round \"" << kolo
         << "\"]\n[White \"" << tag(spoustec::bezpecny_text(hra.jmena[0])) << "\"]\n[Black \""
         << tag(spoustec::bezpecny_text(hra.jmena[1])) << "\"]\n";
    // The board's size, where it is not the field's 20 x 20.
    if (hra.deska.rozmer() != ROZMER)
        text << "[BoardSize \"" << hra.deska.rozmer() << 'x' << hra.deska.rozmer() << "\"]\n";
    text << "[Result \"" << vysledek << "\"]\n[Termination \"" << konec << "\"]\n[PlyCount \""
         << hra.tahy.size() << "\"]\n[Record \"" << tag(zaznam) << "\"]\n\n{";
    std::string tahy;
    for (const Tah &tah : hra.tahy) tahy += (tahy.empty() ? "" : " ") + pos(tah.pole);
    // A comment ends at the first "}": none can be in the words.
    std::string duvod = hra.duvod;
    std::replace(duvod.begin(), duvod.end(), '}', ')');
    text << duvod << (duvod.empty() ? "" : "; ") << "moves: " << tahy << "} " << vysledek << "\n\n";
    return text.str();
}

std::string csv(const Hra &hra) {
    std::string text = "position,move,result\n";
    std::string pozice;
    for (size_t i = 0; i < hra.tahy.size(); ++i) {
        const Tah &tah = hra.tahy[i];
        if (static_cast<int>(i) >= hra.zahajeni) {
            const int vysledek = hra.vitez == 0 ? 0 : hra.vitez == tah.strana ? 1 : -1;
            text += pozice + ',' + pos(tah.pole) + ',' + std::to_string(vysledek) + '\n';
        }
        pozice += pos(tah.pole);
    }
    return text;
}

namespace {

std::string dnes_utc() {
    const std::time_t ted = std::time(nullptr);
    std::tm cas{};
    gmtime_r(&ted, &cas);
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &cas);
    return text;
}

// The whole file, refused when larger than MEZ_PSQ or not a regular file.
std::string precti_zaznam(const fs::path &cesta, const char *druh = "a .psq record") {
    return spoustec::precti_cely(cesta.string(), MEZ_PSQ, druh);
}

// Whether the file holds the line, read in blocks: results.pgn grows with
// every game, so it is not read whole.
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
        okno.append(blok, static_cast<size_t>(n));
        if (okno.find(hledam) != std::string::npos) return true;
        okno.erase(0, okno.size() - std::min(okno.size(), hledam.size() - 1));
    }
}

// Appends the entry in one write, so that games ending at once do not mix.
// A link in the file's place is replaced, never written through: what
// another name shares is started anew.
void pripoj(const fs::path &cesta, const std::string &text) {
    static std::mutex zamek;
    std::lock_guard<std::mutex> drzim(zamek);
    // Opened without blocking: a FIFO there is replaced, not waited on.
    int fd = open(cesta.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat stav;
    if (fd < 0 || fstat(fd, &stav) != 0 || !S_ISREG(stav.st_mode) || stav.st_nlink != 1) {
        if (fd >= 0) close(fd);
        unlink(cesta.c_str());
        fd = open(cesta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0644);
    }
    if (fd < 0) throw std::runtime_error(cesta.string() + ": cannot be written");
    size_t od = 0;
    while (od < text.size()) {
        const ssize_t n = write(fd, text.data() + od, text.size() - od);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            throw std::runtime_error(cesta.string() + ": cannot be written");
        }
        od += static_cast<size_t>(n);
    }
    if (close(fd) != 0) throw std::runtime_error(cesta.string() + ": cannot be written");
}

void zapis(const fs::path &cesta, const std::string &text, bool prepsat) {
    const std::string chyba = spoustec::zapis_soubor(cesta.parent_path().string(),
                                                     cesta.filename().string(), text, prepsat);
    if (!chyba.empty()) throw std::runtime_error(chyba);
}

} // namespace

void uloz_zaznamy(const Hra &hra, const fs::path &cesta_psq, int kolo,
                  const std::vector<std::pair<int, std::string>> &zpravy, bool doplnit) {
    fs::path cesta = cesta_psq;
    zapis(cesta.replace_extension(".sgf"), sgf(hra, zpravy), doplnit);
    zapis(cesta.replace_extension(".csv"), csv(hra), doplnit);
    const fs::path vysledky = cesta_psq.parent_path() / "results.pgn";
    const std::string jmeno = cesta.replace_extension(".psq").filename().string();
    bool zapsano = false;
    std::error_code chyba;
    if (doplnit && fs::exists(vysledky, chyba))
        zapsano = ma_radek(vysledky.string(), "[Record \"" + jmeno + "\"]");
    if (!zapsano) pripoj(vysledky, pgn(hra, kolo, jmeno, dnes_utc()));
    uloz_psq(hra, cesta_psq, doplnit);
}

namespace {

// The result from what a record claims and what its board shows. vitez is
// the claimed result ('x', 'o', 0 a draw), or none when the record gives
// only the end code kod (-1 also for an SGF record without RE). Returns ""
// or why the claim contradicts the board.
std::string urci_vysledek(Hra &hra, std::optional<char> vitez, int kod, bool sgf = false) {
    const char na_rade = na_tahu(hra.tahy.size());
    const char druhy = na_rade == 'x' ? 'o' : 'x';
    const bool bez_petky = hra.petka.empty();
    if (!bez_petky) {
        const char strana = hra.deska[hra.petka[0]];
        if (vitez && *vitez != strana)
            return std::string(strana_slovy(strana)) + " have five in a row";
        hra.vitez = strana;
    } else if (hra.deska.plna()) {
        if (vitez && *vitez != 0) return "it is full and holds no five";
        hra.vitez = 0;
    } else if (vitez) {
        if (*vitez == na_rade)
            return "no five, and " + std::string(strana_slovy(na_rade)) +
                   " were to move, so only they can have lost";
        hra.vitez = *vitez;
    } else if (kod == 15 || kod == -2) {
        hra.vitez = druhy;
    } else if (kod == 0) {
        hra.vitez = 0;
    } else {
        hra.vitez = 0;
        hra.duvod = kod == -1 && sgf
                        ? "none (no five, the board not full, and the record gives no result)"
                        : "none (no five, the board not full, and the record ends with end code "
                          "-1: saved from a window, or by the judge)";
        return "";
    }
    if (hra.vitez != 0 && bez_petky)
        hra.prohra = kod == 15 ? Odpoved::CAS : kod == -2 ? Odpoved::NEPLATNY : Odpoved::VZDAL;
    if (hra.vitez == 0)
        hra.duvod = hra.deska.plna()
                        ? "a draw"
                        : "a draw (stone limit: " + std::to_string(hra.deska.kamenu()) +
                              (hra.deska.kamenu() == 1 ? " stone)" : " stones)");
    else
        hra.duvod = kdo(hra, hra.vitez) + " won" +
                    (!bez_petky  ? " with five in a row"
                     : kod == 15 ? " (end code 15: " + kdo(hra, na_rade) + " ran out of time)"
                     : kod == -2 ? " (end code -2: an error of " + kdo(hra, na_rade) + ")"
                                 : "");
    return "";
}

// Puts a move on the board; "" or why it cannot be played.
std::string zahraj(Hra &hra, Pole p, long ms, Pravidlo pravidlo) {
    if (!hra.deska.na_plose(p)) return "is off the board";
    if (hra.deska[p] != '-') return "is on an occupied cell";
    if (!hra.petka.empty()) return "comes after the game was won";
    const char strana = na_tahu(hra.tahy.size());
    Posudek posudek = posud(hra.deska, p, strana, pravidlo);
    if (posudek.faul != Faul::ZADNY)
        return "is forbidden for crosses (" + std::string(text_faulu(posudek.faul)) + ")";
    hra.deska[p] = strana;
    hra.tahy.push_back({p, strana, ms});
    hra.petka = std::move(posudek.petka);
    return "";
}

bool je_vysledek(const std::string &r) { return r == "0" || r == "1" || r == "2"; }
bool je_kod(const std::string &r) { return r == "0" || r == "15" || r == "-2" || r == "-1"; }

Hra psq_z_textu(const std::string &text, const fs::path &cesta, Pravidlo pravidlo) {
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
    // "Piskvorky NxN", alone or before a comma, N from 5 to 22 in plain
    // digits, both the same: "Piskvorky 20x200" is another board.
    int rozmer = 0;
    {
        const std::string hlava = "Piskvorky ";
        const std::string &prvni = radky.empty() ? hlava : radky[0];
        size_t i = hlava.size();
        const auto cislo = [&] {
            const size_t od = i;
            int n = 0;
            while (i < prvni.size() && i - od < 3 && prvni[i] >= '0' && prvni[i] <= '9')
                n = n * 10 + (prvni[i++] - '0');
            return i > od && prvni[od] != '0' ? n : -1;
        };
        const int sirka = prvni.compare(0, hlava.size(), hlava) == 0 ? cislo() : -1;
        if (sirka > 0 && i < prvni.size() && prvni[i] == 'x') ++i, rozmer = cislo();
        if (rozmer != sirka || rozmer < NEJMENSI_ROZMER || rozmer > NEJVETSI_ROZMER ||
            (i < prvni.size() && prvni[i] != ','))
            throw vadny(0, "not a .psq record of a square board from 5x5 to 22x22 (it must "
                           "begin with \"Piskvorky NxN\", such as \"Piskvorky 20x20\")");
    }

    // The moves run up to the end: the names, our result and the end code
    // (4 lines), the names and a result or end code (3), or an end code
    // alone (1). A name may look like a move: when what follows the moves
    // fits none of these, the last 4 or 3 lines are tried.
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
    const auto sedi = [&](size_t s) {
        const size_t k = n - s;
        return (k == 1 && je_kod(radky[n - 1])) ||
               (k == 3 && (je_vysledek(radky[n - 1]) || je_kod(radky[n - 1]))) ||
               (k == 4 && je_vysledek(radky[n - 2]) && je_kod(radky[n - 1]));
    };
    // Where the end may begin, most likely first: our own four lines (a
    // name that looks like a move taken as the name), what follows the
    // moves, then the last four or three lines. The first that makes a game
    // by the rules is the record.
    std::vector<size_t> zacatky;
    const auto zkus = [&](size_t s) {
        if (s >= 1 && s <= i && sedi(s) &&
            std::find(zacatky.begin(), zacatky.end(), s) == zacatky.end())
            zacatky.push_back(s);
    };
    if (n >= 5 && radky[n - 1] != "-1") zkus(n - 4);
    zkus(i);
    if (n >= 5) zkus(n - 4);
    if (n >= 4) zkus(n - 3);
    if (zacatky.empty()) {
        const size_t s = i, k = n - s;
        if (k == 3)
            throw vadny(n - 1, "the last line must be a result (0, 1 or 2) or an end code "
                               "(0, 15, -2 or -1), not \"" +
                                   radky[n - 1] + "\"");
        if (k >= 4 && !je_vysledek(radky[s + 2]))
            throw vadny(s + 2, "the result must be 0, 1 or 2, not \"" + radky[s + 2] + "\"");
        if (k >= 4 && !je_kod(radky[s + 3]))
            throw vadny(s + 3,
                        "the end code must be 0, 15, -2 or -1, not \"" + radky[s + 3] + "\"");
        if (k > 4) throw vadny(s + 4, "unexpected line after the end code");
        throw vadny(std::min(i, radky.size()), "the two names and the result are missing");
    }
    const auto precti = [&](size_t s) {
        Hra hra;
        hra.deska = Deska(rozmer);
        for (size_t j = 1; j < s; ++j) {
            int x, y;
            long ms;
            je_tah(j, x, y, ms);
            const std::string proc = zahraj(hra, {x - 1, y - 1}, ms, pravidlo);
            if (!proc.empty())
                throw vadny(j, proc == "comes after the game was won"
                                   ? "a move after the game was won"
                                   : "move " + radky[j] + " " + proc);
        }
        if (n - s >= 3) hra.jmena[0] = radky[s], hra.jmena[1] = radky[s + 1];
        // Ours end with the result, or the result and the end code; the Windows
        // manager's and the judge's with an end code. "0" is either: a draw, or
        // a normal end, whose winner the board shows.
        std::optional<char> vitez;
        int kod = 0;
        const std::string &posledni = radky[n - 1];
        if (n - s == 4) {
            const std::string &r = radky[n - 2];
            vitez = r == "1" ? 'x' : r == "2" ? 'o' : 0;
            kod = std::stoi(posledni);
        } else if (n - s == 3 && (posledni == "1" || posledni == "2")) {
            vitez = posledni == "1" ? 'x' : 'o';
        } else {
            kod = std::stoi(posledni);
        }
        const size_t radek_vysledku = n - s == 4 ? n - 2 : n - 1;
        const std::string proc = urci_vysledek(hra, vitez, kod);
        if (!proc.empty())
            throw vadny(radek_vysledku,
                        "the result " + radky[radek_vysledku] + " contradicts the board: " + proc);
        return hra;
    };
    // A record that is none is refused for what is wrong with the first.
    std::optional<std::runtime_error> prvni;
    for (const size_t s : zacatky) {
        try {
            return precti(s);
        } catch (const std::runtime_error &e) {
            if (!prvni) prvni = e;
        }
    }
    throw *prvni;
}

// The SGF reader: the first game tree's main line, properties as
// IDENT[value][value]..., a value's "\" escaping the next character.
Hra sgf_z_textu(const std::string &text, const fs::path &cesta, Pravidlo pravidlo) {
    const auto vadny = [&](const std::string &co) {
        return std::runtime_error(cesta.string() + ": " + co);
    };
    size_t i = 0;
    const auto mezery = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    mezery();
    if (i >= text.size() || text[i] != '(')
        throw vadny("not an SGF record (it must begin with \"(\")");
    ++i;
    Hra hra;
    std::optional<char> vitez;
    int kod = -1;
    bool konec = false;
    bool tah_uzlu = false; // whether this node holds a move
    long ms_uzlu = -1;     // a time given in it before its move, or -1
    int uzlu = 0;
    while (!konec) {
        mezery();
        if (i >= text.size()) throw vadny("the game tree is not closed by \")\"");
        const char c = text[i];
        if (c == ';') {
            ++uzlu, ++i;
            tah_uzlu = false, ms_uzlu = -1;
            continue;
        }
        if (c == '(') { // the main line goes on into the first variation
            ++i;
            continue;
        }
        if (c == ')') {
            konec = true;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c)) || uzlu == 0)
            throw vadny("unexpected \"" + std::string(1, c) + "\" at byte " +
                        std::to_string(i + 1));
        std::string vlastnost;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
            if (std::isupper(static_cast<unsigned char>(text[i]))) vlastnost += text[i];
            ++i;
        }
        std::vector<std::string> hodnoty;
        for (mezery(); i < text.size() && text[i] == '['; mezery()) {
            std::string hodnota;
            for (++i; i < text.size() && text[i] != ']'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                hodnota += text[i];
            }
            if (i >= text.size()) throw vadny("property " + vlastnost + " has no closing \"]\"");
            ++i;
            hodnoty.push_back(std::move(hodnota));
        }
        if (hodnoty.empty()) throw vadny("property " + vlastnost + " has no value");
        const std::string &h = hodnoty[0];
        if (vlastnost == "GM" && h != "4") throw vadny("GM[" + h + "] is not gomoku (GM[4])");
        if (vlastnost == "SZ") {
            // SZ[N] or SZ[N:N]; a record without SZ is read as 20 x 20.
            const size_t dvojtecka = h.find(':');
            const std::string sirka = h.substr(0, dvojtecka);
            const auto velikost = [](const std::string &cislo) {
                return cislo.size() >= 1 && cislo.size() <= 2 && cislo[0] != '0' &&
                               cislo.find_first_not_of("0123456789") == std::string::npos
                           ? std::stoi(cislo)
                           : -1;
            };
            const int rozmer = velikost(sirka);
            if (rozmer < NEJMENSI_ROZMER || rozmer > NEJVETSI_ROZMER ||
                (dvojtecka != std::string::npos && velikost(h.substr(dvojtecka + 1)) != rozmer))
                throw vadny("SZ[" + h + "]: only square boards from 5 x 5 to 22 x 22 are read");
            if (!hra.tahy.empty()) throw vadny("SZ[" + h + "] comes after the first move");
            hra.deska = Deska(rozmer);
        }
        if (vlastnost == "AB" || vlastnost == "AW" || vlastnost == "AE")
            throw vadny(vlastnost + ": stones set up outside the moves are not read");
        if (vlastnost == "PB") hra.jmena[0] = h;
        if (vlastnost == "PW") hra.jmena[1] = h;
        if (vlastnost == "RE") {
            if (h.rfind("B+", 0) == 0 || h.rfind("W+", 0) == 0) {
                vitez = h[0] == 'B' ? 'x' : 'o';
                // B+T and W+T won on time, B+F and W+F by a forfeit.
                kod = h.substr(2) == "T" ? 15 : h.substr(2) == "F" ? -2 : 0;
            } else if (h == "0" || h == "Draw" || h == "D")
                vitez = 0;
            else if (h != "?" && h != "Void" && !h.empty())
                throw vadny("RE[" + h + "] is not a result (B+, W+, 0 or ?)");
        }
        // The time is a comment beginning "N ms", of the move of its node.
        if (vlastnost == "C") {
            char *konec_cisla = nullptr;
            const long ms = std::strtol(h.c_str(), &konec_cisla, 10);
            const std::string za(konec_cisla);
            if (konec_cisla != h.c_str() && std::isdigit(static_cast<unsigned char>(h[0])) &&
                za.rfind(" ms", 0) == 0 &&
                (za.size() == 3 || !std::isalnum(static_cast<unsigned char>(za[3])))) {
                if (tah_uzlu)
                    hra.tahy.back().ms = ms;
                else
                    ms_uzlu = ms;
            }
        }
        if (vlastnost == "B" || vlastnost == "W") {
            const int cislo = static_cast<int>(hra.tahy.size()) + 1;
            const char ma_byt = na_tahu(hra.tahy.size()) == 'x' ? 'B' : 'W';
            if (vlastnost[0] != ma_byt)
                throw vadny("move " + std::to_string(cislo) + " is " + vlastnost + "'s, but " +
                            ma_byt + " was to move");
            if (h.size() != 2 || !std::islower(static_cast<unsigned char>(h[0])) ||
                !std::islower(static_cast<unsigned char>(h[1])))
                throw vadny("move " + std::to_string(cislo) + " " + vlastnost + "[" + h +
                            "] is not a cell such as jj");
            const std::string proc =
                zahraj(hra, {h[0] - 'a', h[1] - 'a'}, std::max(0L, ms_uzlu), pravidlo);
            if (!proc.empty())
                throw vadny("move " + std::to_string(cislo) + " " + vlastnost + "[" + h + "] " +
                            proc);
            tah_uzlu = true;
        }
    }
    const std::string proc = urci_vysledek(hra, vitez, kod, true);
    if (!proc.empty()) throw vadny("the result contradicts the board: " + proc);
    return hra;
}

bool je_sgf(const fs::path &cesta) {
    std::string pripona = cesta.extension().string();
    std::transform(pripona.begin(), pripona.end(), pripona.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return pripona == ".sgf";
}

} // namespace

Hra nacti_psq(const fs::path &cesta, Pravidlo pravidlo) {
    return psq_z_textu(precti_zaznam(cesta), cesta, pravidlo);
}

Hra nacti_sgf(const fs::path &cesta, Pravidlo pravidlo) {
    return sgf_z_textu(precti_zaznam(cesta, "an SGF record"), cesta, pravidlo);
}

Hra nacti_zaznam(const fs::path &cesta, Pravidlo pravidlo) {
    if (je_sgf(cesta)) return nacti_sgf(cesta, pravidlo);
    const std::string text = precti_zaznam(cesta);
    const size_t prvni = text.find_first_not_of(" \t\r\n");
    if (prvni != std::string::npos && text[prvni] == '(') return sgf_z_textu(text, cesta, pravidlo);
    return psq_z_textu(text, cesta, pravidlo);
}

} // namespace zapas
