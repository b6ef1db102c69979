// The engine's signature: the built binary plays a fixed set of positions as a
// manager runs it, and every run's exit code, "tah.dat" bytes and standard
// output are hashed into one number. Any change of behaviour changes it.
#include "support.h"

#include <algorithm>
#include <cinttypes>
#include <filesystem>
#include <random>

// The signature of today's engine. If a change of behaviour is intended, put
// the new value here and say so in the commit message.
constexpr uint64_t SIGNATURA = 0x2810999ab90302dc;

#ifndef GOMOKU_ZDROJE
#error "GOMOKU_ZDROJE must name the source tree"
#endif

namespace {

// 64-bit FNV-1a.
class Otisk {
  public:
    void pridej(const std::string &bajty) {
        for (const unsigned char b : bajty) {
            hodnota_ ^= b;
            hodnota_ *= 0x100000001b3ULL;
        }
    }
    // A length first, so that no two sequences of fields hash as one.
    void pridej_pole(const std::string &bajty) {
        pridej(std::to_string(bajty.size()) + ":");
        pridej(bajty);
    }
    void pridej_beh(const Beh &beh) {
        pridej_pole(std::to_string(beh.kod));
        pridej_pole(beh.tah ? "tah.dat " + *beh.tah : "absent");
        pridej_pole(beh.vystup);
    }
    uint64_t hodnota() const { return hodnota_; }

  private:
    uint64_t hodnota_ = 0xcbf29ce484222325ULL;
};

// Only raw mt19937 output is used: the standard fixes its sequence, while the
// distributions differ between standard libraries.
class Los {
  public:
    explicit Los(uint32_t seminko) : gen_(seminko) {}
    int pod(int n) { return static_cast<int>(gen_() % static_cast<uint32_t>(n)); }
    bool procent(int p) { return pod(100) < p; }

  private:
    std::mt19937 gen_;
};

using Deska = std::array<std::array<char, ROZMER>, ROZMER>; // [row][column]

Deska nahodna_deska(Los &los) {
    Deska deska;
    const int hustoty[] = {0, 2, 5, 8, 12, 16, 20, 25, 30, 40, 55, 95};
    const int hustota = hustoty[los.pod(12)];
    // Mostly balanced, sometimes one side only.
    const int podil_krizku = los.procent(80) ? 50 : los.procent(50) ? 100 : 0;
    for (auto &radek : deska)
        for (char &bunka : radek)
            bunka = los.procent(hustota) ? (los.procent(podil_krizku) ? 'x' : 'o') : '-';
    // Lines of four with one gap, of either side, in any of the four lines.
    const int smery[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int i = los.procent(40) ? 1 + los.pod(3) : 0; i > 0; --i) {
        const auto &smer = smery[los.pod(4)];
        const int sx = los.pod(ROZMER), sy = los.pod(ROZMER);
        const int kx = sx + 4 * smer[0], ky = sy + 4 * smer[1];
        if (kx < 0 || kx >= ROZMER || ky < 0 || ky >= ROZMER) continue;
        const char strana = los.procent(50) ? 'x' : 'o';
        const int mezera = los.pod(5);
        for (int k = 0; k < 5; ++k)
            deska[sy + k * smer[1]][sx + k * smer[0]] = k == mezera ? '-' : strana;
    }
    return deska;
}

// The board file in one of the layouts a manager (or a hand) may write; some
// of them are not 400 cells and must be rejected.
std::optional<std::string> soubor_desky(const Deska &deska, Los &los) {
    std::string bunky;
    for (const auto &radek : deska) bunky.append(radek.data(), ROZMER);
    const int rozvrzeni = los.pod(20);
    std::string text;
    switch (rozvrzeni) {
    case 0: // one line, no line ends
        return bunky;
    case 1: // CR LF
    case 2:
        for (int r = 0; r < ROZMER; ++r) text += bunky.substr(r * ROZMER, ROZMER) + "\r\n";
        return text;
    case 3: // blanks between the cells and around the rows
        for (int r = 0; r < ROZMER; ++r) {
            text += "  ";
            for (int s = 0; s < ROZMER; ++s) text += std::string(1, bunky[r * ROZMER + s]) + " ";
            text += "\n";
        }
        return text;
    case 4: // byte 26 inside ends the text early
        bunky.insert(static_cast<size_t>(los.pod(400)), 1, '\x1a');
        return bunky;
    case 5: // byte 26 after the last cell, and junk after it
        return bunky + "\n\x1a" + "xxoo--\n";
    case 6: // 399 cells
        bunky.erase(static_cast<size_t>(los.pod(400)), 1);
        return bunky;
    case 7: // 401 cells
        bunky.insert(static_cast<size_t>(los.pod(400)), 1, "-xo"[los.pod(3)]);
        return bunky;
    case 8: // upper case
        std::transform(bunky.begin(), bunky.end(), bunky.begin(), [](char z) {
            return z == 'x' ? 'X' : z == 'o' ? 'O' : z;
        });
        return bunky;
    case 9: // missing, or empty
        return los.procent(50) ? std::nullopt : std::optional<std::string>("");
    default: // the usual layout: one row a line, LF
        for (int r = 0; r < ROZMER; ++r) text += bunky.substr(r * ROZMER, ROZMER) + "\n";
        return text;
    }
}

std::optional<std::string> soubor_strany(Los &los) {
    const int druh = los.pod(24);
    switch (druh) {
    case 0:
        return std::nullopt;
    case 1:
        return std::string();
    case 2:
        return std::string("x\r\n");
    case 3:
        return std::string("o\r\n");
    case 4:
        return std::string("\x1ax");
    case 5:
        return std::string("\r\no");
    case 6:
        return std::string("X");
    case 7:
        return std::string("-");
    case 8:
        return std::string("o\x1a");
    default:
        return std::string(druh % 2 ? "x" : "o");
    }
}

// Every example directory of the tree, in name order, run in a copy.
void hraj_adresare(const std::string &koren, Otisk &otisk, int &behu) {
    std::vector<std::filesystem::path> adresare;
    for (const auto &polozka : std::filesystem::directory_iterator(koren))
        if (polozka.is_directory()) adresare.push_back(polozka.path());
    std::sort(adresare.begin(), adresare.end());
    ASSERT_FALSE(adresare.empty()) << koren;
    for (const auto &zdroj : adresare) {
        Adresar kopie;
        for (const char *jmeno : {"PLOCHA.dat", "tah.dat"})
            if (std::filesystem::exists(zdroj / jmeno))
                std::filesystem::copy_file(zdroj / jmeno, kopie.soubor(jmeno));
        otisk.pridej_pole(zdroj.filename().string());
        otisk.pridej_beh(spust_engine_v(kopie.cesta()));
        ++behu;
    }
}

constexpr int POCET_DESEK = 2000;

TEST(Signature, TheEnginePlaysTheFixedPositionsAsBefore) {
    Otisk otisk;
    int behu = 0;
    hraj_adresare(std::string(GOMOKU_ZDROJE) + "/bench/positions", otisk, behu);
    hraj_adresare(std::string(GOMOKU_ZDROJE) + "/examples", otisk, behu);
    Los los(20261223);
    int podle_kodu[6] = {};
    for (int i = 0; i < POCET_DESEK; ++i) {
        const Deska deska = nahodna_deska(los);
        const std::optional<std::string> plocha_dat = soubor_desky(deska, los);
        const std::optional<std::string> strana = soubor_strany(los);
        const Beh beh = spust_engine(plocha_dat, strana);
        // A sanitizer report or a hang is no behaviour to sign.
        ASSERT_GE(beh.kod, 0) << "board " << i;
        ASSERT_LE(beh.kod, 5) << "board " << i;
        ++podle_kodu[beh.kod];
        otisk.pridej_beh(beh);
        ++behu;
    }
    // The set must keep reaching every way a run can end, and mostly the scans.
    for (int kod = 0; kod <= 5; ++kod) EXPECT_GT(podle_kodu[kod], 20) << "exit code " << kod;
    EXPECT_GT(podle_kodu[0] + podle_kodu[3] + podle_kodu[4] + podle_kodu[5], POCET_DESEK / 2);
    char nova[32];
    std::snprintf(nova, sizeof nova, "0x%016" PRIx64, otisk.hodnota());
    // tools/signature reads this line.
    std::printf("signature %s of %d runs\n", nova, behu);
    EXPECT_EQ(otisk.hodnota(), SIGNATURA)
        << "The signature of " << behu << " runs is now " << nova
        << ". If the behaviour change is intended, put the new value into SIGNATURA at the top "
           "of tests/signature_test.cpp and say so in the commit message.";
}

} // namespace
